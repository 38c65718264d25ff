/*
 * Implements the String text operations over std::string, the byte case tables, blank trimming and
 * two splitters. Case mapping goes through __Upper and __Lower, which makeTables builds at compile
 * time and the row macros copy element by element into plain const arrays; only ASCII letters
 * change. The utils trimmers treat only space and tab as blank, while CUtils::STR uses isspace.
 * Serialization is handed to the length-prefixed string primitives of serializex.
 */
#include "vexastring.h"

#include <cctype>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "serializex.h"

namespace utils {

namespace {

struct CaseTables {
    int upper[256];
    int lower[256];
};

// Evaluated at compile time; every entry maps to its own index except the 26 letters of each case,
// e.g. upper['q'] is 'Q' (113 becomes 81).
constexpr CaseTables makeTables()
{
    CaseTables t{};
    for (int i = 0; i < 256; ++i) {
        t.upper[i] = (i >= 'a' && i <= 'z') ? i - 'a' + 'A' : i;
        t.lower[i] = (i >= 'A' && i <= 'Z') ? i - 'A' + 'a' : i;
    }
    return t;
}

constexpr CaseTables kTables = makeTables();

bool isBlank(char c)
{
    return c == ' ' || c == '\t';
}

}  // namespace

// Expands to sixteen consecutive elements of t, so VARNEL_TABLE lists all 256 in order as a brace
// initializer for the const arrays.
#define VARNEL_ROW16(t, b)                                                                                             \
  t[b + 0], t[b + 1], t[b + 2], t[b + 3], t[b + 4], t[b + 5], t[b + 6], t[b + 7], t[b + 8], t[b + 9], t[b + 10],       \
      t[b + 11], t[b + 12], t[b + 13], t[b + 14], t[b + 15]
#define VARNEL_TABLE(t)                                                                                                \
  {                                                                                                                    \
    VARNEL_ROW16(t, 0), VARNEL_ROW16(t, 16), VARNEL_ROW16(t, 32), VARNEL_ROW16(t, 48), VARNEL_ROW16(t, 64),            \
        VARNEL_ROW16(t, 80), VARNEL_ROW16(t, 96), VARNEL_ROW16(t, 112), VARNEL_ROW16(t, 128), VARNEL_ROW16(t, 144),    \
        VARNEL_ROW16(t, 160), VARNEL_ROW16(t, 176), VARNEL_ROW16(t, 192), VARNEL_ROW16(t, 208), VARNEL_ROW16(t, 224),  \
        VARNEL_ROW16(t, 240)                                                                                           \
  }

const int __Upper[256] = VARNEL_TABLE(kTables.upper);
const int __Lower[256] = VARNEL_TABLE(kTables.lower);

#undef VARNEL_TABLE
#undef VARNEL_ROW16

const char* __TrimLeft(const char* text)
{
    if (text == nullptr) return nullptr;
    while (isBlank(*text)) ++text;
    return text;
}

const char* __TrimRight(const char* begin, const char* end)
{
    if (begin == nullptr || end == nullptr) return begin;
    while (end > begin && isBlank(end[-1])) --end;
    return end;
}

int String::compare_no_case(const char* text) const
{
    // A null argument makes this string compare greater.
    if (text == nullptr) return 1;
    const unsigned char* a = reinterpret_cast<const unsigned char*>(c_str());
    const unsigned char* b = reinterpret_cast<const unsigned char*>(text);
    for (;; ++a, ++b) {
        const int ua = __Upper[*a];
        const int ub = __Upper[*b];
        // The loop ends at this string's terminator or at the first mismatch; if text ends first,
        // ub is 0, so the result is positive, e.g. "abc" against "AB" gives 'C' - 0 = 67.
        if (ua != ub || *a == 0) return ua - ub;
    }
}

int String::compare_no_case(const String& text) const
{
    return compare_no_case(text.c_str());
}

int String::reverse_find(char c) const
{
    const size_type pos = rfind(c);
    return pos == npos ? -1 : static_cast<int>(pos);
}

String String::left(unsigned n) const
{
    return String(substr(0, n));
}

String String::right(unsigned n) const
{
    const size_type len = size();
    // Clamping n keeps len - take from wrapping, so right(10) of "abc" is the whole "abc".
    const size_type take = n < len ? n : len;
    return String(substr(len - take));
}

String String::mid(unsigned pos, unsigned n) const
{
    // Answering empty here keeps substr from throwing out_of_range when pos is past the end.
    if (n == 0 || pos >= size()) return String();
    return String(substr(pos, n));
}

String String::mid(unsigned pos) const
{
    if (pos >= size()) return String();
    return String(std::string(c_str() + pos));
}

String& String::trim_left()
{
    size_type i = 0;
    while (i < size() && isBlank((*this)[i])) ++i;
    erase(0, i);
    return *this;
}

String& String::trim_right()
{
    size_type n = size();
    while (n > 0 && isBlank((*this)[n - 1])) --n;
    erase(n);
    return *this;
}

String& String::trim()
{
    trim_right();
    return trim_left();
}

String& String::format(const char* fmt, ...)
{
    if (fmt == nullptr) {
        clear();
        return *this;
    }
    // vsnprintf keeps at most 1023 characters plus the terminator, so longer output is cut rather
    // than overflowing the buffer.
    char buffer[1024] = {};
    va_list args;
    va_start(args, fmt);
    std::vsnprintf(buffer, sizeof buffer, fmt, args);
    va_end(args);
    assign(buffer);
    return *this;
}

void String::serialize(imemorywrite* writer) const
{
    utils::Serialize(writer, static_cast<const std::string&>(*this));
}

bool String::deserialize(imemoryread* reader)
{
    return utils::Deserialize(reader, static_cast<std::string&>(*this));
}

char* String::_unshared_data()
{
    // Null for empty text; upper and lower then run zero iterations, so the pointer is never
    // dereferenced.
    return empty() ? nullptr : &(*this)[0];
}

String& String::upper()
{
    char* p = _unshared_data();
    for (size_type i = 0; i < size(); ++i) p[i] = static_cast<char>(__Upper[static_cast<unsigned char>(p[i])]);
    return *this;
}

String& String::lower()
{
    char* p = _unshared_data();
    for (size_type i = 0; i < size(); ++i) p[i] = static_cast<char>(__Lower[static_cast<unsigned char>(p[i])]);
    return *this;
}

std::vector<std::string> split(const std::string& text, const std::string& separator)
{
    std::vector<std::string> pieces;
    if (text.empty()) return pieces;
    // This early return covers only an empty separator; a non-empty one always moves start forward
    // by its full length.
    if (separator.empty()) {
        // Nothing to cut at: the text is the one piece (and the scan below
        // would never advance).
        pieces.push_back(text);
        return pieces;
    }
    std::string::size_type start = 0;
    for (;;) {
        const std::string::size_type hit = text.find(separator, start);
        if (hit == std::string::npos) {
            if (start < text.size()) pieces.push_back(text.substr(start));
            break;
        }
        pieces.push_back(text.substr(start, hit - start));
        // start moves past the whole separator, e.g. "a,,b" split at "," gives "a", "" and "b",
        // while "a," gives only "a" because start then equals the size.
        start = hit + separator.size();
    }
    return pieces;
}

}  // namespace utils

namespace CUtils {
namespace STR {

std::string getTrimmed(const char* begin, const char* end)
{
    // begin >= end also covers a reversed range, which would otherwise make the string constructor
    // read backwards.
    if (begin == nullptr || end == nullptr || begin >= end) return std::string();
    while (begin < end && std::isspace(static_cast<unsigned char>(*begin))) ++begin;
    while (end > begin && std::isspace(static_cast<unsigned char>(end[-1]))) --end;
    return std::string(begin, end);
}

std::vector<std::string> getSplit(const char* text)
{
    std::vector<std::string> parts;
    if (text == nullptr) return parts;
    const char* start = text;
    // The terminator closes the last piece, so "a," gives "a" and "", and an empty text gives one
    // empty piece.
    for (const char* p = text;; ++p) {
        if (*p == ',' || *p == '\0') {
            parts.push_back(getTrimmed(start, p));
            if (*p == '\0') break;
            start = p + 1;
        }
    }
    return parts;
}

}  // namespace STR
}  // namespace CUtils
