#include "TagSubscriptWide.h"

#include <string>

#include "ITagDataTypeIndex.h"

namespace TagSubscriptWide {

namespace {

// The ASCII text of units, or false when one lies outside ASCII.
bool toAscii(View text, std::string& out)
{
    out.clear();
    out.reserve(text.size());
    for (XCHAR c : text) {
        if (static_cast<uint32_t>(c) >= 0x80) return false;
        out += static_cast<char>(c);
    }
    return true;
}

}  // namespace

size_t groupEnd(View text)
{
    if (text.empty() || text[0] != '[') return 0;
    // A group ends at the first "]"; a "[" before it ends the candidate.
    size_t close = 1;
    while (close < text.size() && text[close] != ']' && text[close] != '[') ++close;
    if (close == text.size() || text[close] != ']') return 0;
    std::string ascii;
    if (!toAscii(text.substr(0, close + 1), ascii)) return 0;
    return TagIndexText::groupEnd(ascii);
}

bool parseGroup(View text, std::vector<int32_t>& out)
{
    std::string ascii;
    if (!toAscii(text, ascii)) {
        out.clear();
        return false;
    }
    return TagIndexText::parseGroup(ascii, out);
}

}  // namespace TagSubscriptWide
