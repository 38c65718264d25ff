/*
 * Checks and reads the bracket index texts of tag paths. groupEnd only finds where a group ends.
 * parseGroup and parseIndexList read the values strictly. Both use readGroup, which reads numbers
 * through readInt32.
 */
#include "ITagDataTypeIndex.h"

#include <string>

namespace TagIndexText {

static bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Only the shape is checked here, not the numbers. For example, "[1,2].x" answers 5, and "[1;2]"
// passes because any one separator is allowed. The strict reading is left to parseGroup.
size_t groupEnd(std::string_view text)
{
    if (text.empty() || text[0] != '[') return 0;
    char separator = 0;
    for (size_t i = 1; i < text.size(); ++i) {
        const char c = text[i];
        if (c == ']') return i + 1;
        if (c == '[') return 0;  // groups do not nest; stopping here keeps scans linear
        if (isDigit(c) || c == '-') continue;
        if (separator == 0)
            separator = c;
        else if (c != separator)
            return 0;
    }
    return 0;
}

// One signed decimal number at text[pos...]; advances pos past it.
static bool readInt32(std::string_view text, size_t& pos, int32_t& value)
{
    bool negative = false;
    if (pos < text.size() && text[pos] == '-') {
        negative = true;
        ++pos;
    }
    const size_t start = pos;
    int64_t v = 0;
    while (pos < text.size() && isDigit(text[pos])) {
        v = v * 10 + (text[pos] - '0');
        // The limit is one above INT32_MAX, so "-2147483648" can be read. A positive 2147483648
        // gets through this loop and is refused after the sign is applied.
        if (v > static_cast<int64_t>(INT32_MAX) + 1)
            return false;  // does not fit; stop before the product can overflow
        ++pos;
    }
    if (pos == start) return false;
    if (negative) v = -v;
    if (v < INT32_MIN || v > INT32_MAX) return false;
    value = static_cast<int32_t>(v);
    return true;
}

// "[" v ("," v)* "]" at text[pos...], values appended; "[]" only when allowEmpty.
static bool readGroup(std::string_view text, size_t& pos, std::vector<int32_t>& out, bool allowEmpty)
{
    if (pos >= text.size() || text[pos] != '[') return false;
    ++pos;
    // "[]" ends the group at once. Only parseGroup allows it; parseIndexList refuses an empty
    // group.
    if (pos < text.size() && text[pos] == ']') {
        ++pos;
        return allowEmpty;
    }
    for (;;) {
        int32_t v = 0;
        if (!readInt32(text, pos, v)) return false;
        out.push_back(v);
        if (pos >= text.size()) return false;
        if (text[pos] == ']') {
            ++pos;
            return true;
        }
        if (text[pos] != ',') return false;
        ++pos;
    }
}

bool parseGroup(std::string_view text, std::vector<int32_t>& out)
{
    out.clear();
    size_t pos = 0;
    return readGroup(text, pos, out, true) && pos == text.size();
}

// Text before the first "[" is skipped. The groups must then follow each other up to the end, so
// "Data[1][2]" gives {1, 2}, while "Data[1]x" fails because readGroup finds no "[" at "x".
bool parseIndexList(std::string_view text, std::vector<int32_t>& out)
{
    out.clear();
    size_t pos = text.find('[');
    if (pos == std::string_view::npos) return false;
    while (pos < text.size()) {
        if (!readGroup(text, pos, out, false)) {
            out.clear();
            return false;
        }
    }
    return true;
}

void appendInt(std::string& out, int64_t v)
{
    out += std::to_string(v);
}

}  // namespace TagIndexText
