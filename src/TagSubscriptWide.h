// Bracket groups of UTF-16 tag paths ([3], [1,2], [-5,0], []), read by the
// tag library's own rules (devtag/ITagDataTypeIndex.h) so that the wide and
// the narrow model recognise the same groups and indices: signed 32-bit
// indices, and a number that does not fit or a stray character names no
// element. A character outside ASCII never belongs to a group (in UTF-8 it
// would be several bytes, which no group holds).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "AfxTypes.h"

namespace TagSubscriptWide {

using View = std::basic_string_view<XCHAR>;

// The position after the "]" of a group at the start of text, or 0.
size_t groupEnd(View text);

// Reads a whole group text strictly ("[" v ("," v)* "]" or "[]"); false for
// anything else.
bool parseGroup(View text, std::vector<int32_t>& out);

}  // namespace TagSubscriptWide
