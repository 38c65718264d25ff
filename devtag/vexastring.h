// The library's own string class and the splitting / trimming helpers of the
// run-time command parser.
#pragma once

#include <string>
#include <vector>

#include "memorybuffer.h"

namespace utils {

// Case tables indexed by a byte value: __Upper maps 'a'..'z' to 'A'..'Z',
// __Lower 'A'..'Z' to 'a'..'z'; every other entry is its own index.
extern const int __Upper[256];
extern const int __Lower[256];

// First non-blank position of text (blank = space or tab).
const char* __TrimLeft(const char* text);
// End of the last non-blank character of [begin, end) (begin when all blank).
const char* __TrimRight(const char* begin, const char* end);

// A std::string value with a few text operations.
class String : public std::string {
public:
    using std::string::string;
    String() = default;
    String(const std::string& s) : std::string(s) {}
    String(std::string&& s) : std::string(std::move(s)) {}

    // 1 for null; otherwise the difference of the upper-cased bytes at the
    // first difference (0 when equal).
    int compare_no_case(const char* text) const;
    int compare_no_case(const String& text) const;
    // Index of the last c; -1 when absent.
    int reverse_find(char c) const;
    String left(unsigned n) const;
    String right(unsigned n) const;
    // Empty when n is 0 or pos >= length; else at most n characters from pos.
    String mid(unsigned pos, unsigned n) const;
    // Empty when pos >= length; else from pos up to the first NUL.
    String mid(unsigned pos) const;
    // Remove runs of spaces and tabs, in place.
    String& trim_left();
    String& trim_right();
    String& trim();
    // vsnprintf into 1024 bytes (at most 1023 characters kept); empty for a
    // null format.
    String& format(const char* fmt, ...)
#if defined(__GNUC__)
        __attribute__((format(printf, 2, 3)))
#endif
        ;
    // u32 length + bytes.
    void serialize(imemorywrite* writer) const;
    // false on short input (text unchanged); the text is cut at its first NUL.
    bool deserialize(imemoryread* reader);
    String& upper();
    String& lower();

private:
    char* _unshared_data();
};

// Pieces of text between occurrences of the whole separator: a separator at
// the start gives an empty first piece, adjacent separators an empty piece, a
// separator at the very end no empty last piece. Empty text: no pieces. An
// empty separator cuts nothing: the whole text is the one piece.
std::vector<std::string> split(const std::string& text, const std::string& separator);

}  // namespace utils

namespace CUtils {
namespace STR {
// [begin, end) without leading and trailing isspace characters; empty for a
// null pointer, begin == end or an all-blank range.
std::string getTrimmed(const char* begin, const char* end);
// text cut at every comma, each piece trimmed; the piece after the last comma
// is always included. Null text: no pieces.
std::vector<std::string> getSplit(const char* text);
}  // namespace STR
}  // namespace CUtils
