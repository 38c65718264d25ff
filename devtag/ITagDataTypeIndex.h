// Array index texts of tag paths: the bracket group that names an array
// element ([3], [1,2], [-5,0], [] for an array without dimensions) and the
// index lists of imported variable names (Data[3], Data[1,2], Data[1][2]).
// Indices are signed 32-bit decimal numbers; a number that does not fit, a
// stray character or a missing bracket makes the text name no element.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace TagIndexText {

// Recognises a bracket group at the start of text: "[" followed by a run of
// digits, minus signs and one separator character (the first other character
// met; never "["), ended by "]". Answers the position after the "]", or 0 when the text
// does not start with such a group. [3], [1,2], [-1] and [] are groups;
// [1, 2] is not (the blank is a second separator).
size_t groupEnd(std::string_view text);

// Reads a whole group text strictly: "[" v ("," v)* "]" or "[]", where v is an
// optional "-" and decimal digits that fit a signed 32-bit number. False (out
// unspecified) for anything else.
bool parseGroup(std::string_view text, std::vector<int32_t>& out);

// Reads the index list of an imported variable's name part: any text without
// "[" followed by one or more groups "[" v ("," v)* "]" up to the end of the
// text; the values of all groups in order. False (out empty) for a text
// without groups, with an empty group, a number that does not fit or any
// character after the last "]".
bool parseIndexList(std::string_view text, std::vector<int32_t>& out);

// Appends the decimal text of v (with "-" when negative).
void appendInt(std::string& out, int64_t v);

}  // namespace TagIndexText
