// CString::FormatV: a printf engine over XCHAR texts. Numbers are formatted
// by the C library's snprintf (their output is ASCII); texts and characters
// are copied here, so wide and narrow arguments behave alike on every build.
#include <cstdio>
#include <cwchar>
#include <string>

#include "AfxString.h"

namespace {

enum class Length {
    none,
    hh,
    h,
    l,
    ll,
    j,
    z,
    t,
    L
};

// One parsed %-form; flags are kept as narrow characters so that numberFormat can paste them into
// a snprintf format.
struct Directive {
    std::string flags;
    int width = -1;      // -1: none
    int precision = -1;  // -1: none
    Length length = Length::none;
    XCHAR conversion = 0;
    // True for an explicit '-' and also for a negative width from '*', which readDirective turns
    // into '-'.
    bool leftAlign() const { return flags.find('-') != std::string::npos; }
};

bool isDigit(XCHAR c)
{
    return c >= '0' && c <= '9';
}

// A decimal number at p (advancing p); saturates instead of overflowing.
int readNumber(const XCHAR*& p)
{
    long n = 0;
    while (isDigit(*p)) {
        // Digits stop accumulating once n reaches 100000000, so the result stays below 1000000000
        // and fits an int; the remaining digits are still consumed.
        if (n < 100000000) n = n * 10 + (*p - '0');
        ++p;
    }
    return static_cast<int>(n);
}

Length readLength(const XCHAR*& p)
{
    switch (*p) {
        case 'h':
            ++p;
            if (*p == 'h') return ++p, Length::hh;
            return Length::h;
        case 'l':
            ++p;
            if (*p == 'l') return ++p, Length::ll;
            return Length::l;
        case 'w':
            return ++p, Length::l;
        case 'j':
            return ++p, Length::j;
        case 'z':
            return ++p, Length::z;
        case 't':
            return ++p, Length::t;
        case 'L':
            return ++p, Length::L;
        case 'I':
            if (p[1] == '6' && p[2] == '4') return p += 3, Length::ll;
            if (p[1] == '3' && p[2] == '2') return p += 3, Length::none;
            return ++p, Length::z;
        default:
            return Length::none;
    }
}

// Parses the directive after '%' (p points past it); false for an unknown form.
bool readDirective(const XCHAR*& p, va_list& args, Directive& directive)
{
    // Flags may come in any order and may repeat; each one is kept.
    while (*p == '-' || *p == '+' || *p == ' ' || *p == '0' || *p == '#')
        directive.flags.push_back(static_cast<char>(*p++));
    if (*p == '*') {
        ++p;
        // A '*' width takes an int argument before the value, in C's order.
        directive.width = va_arg(args, int);
        if (directive.width < 0) {
            directive.flags.push_back('-');
            // A negative width means left alignment with its magnitude (-5 gives '-' and width 5);
            // INT_MIN cannot be negated in an int, so it becomes INT_MAX.
            directive.width = directive.width == -2147483647 - 1 ? 2147483647 : -directive.width;
        }
    } else if (isDigit(*p)) {
        directive.width = readNumber(p);
    }
    if (*p == '.') {
        ++p;
        if (*p == '*') {
            ++p;
            directive.precision = va_arg(args, int);
            // A negative precision from '*' counts as no precision, as in C.
            if (directive.precision < 0) directive.precision = -1;
        } else {
            // A lone '.' without digits gives precision 0, because readNumber returns 0.
            directive.precision = readNumber(p);
        }
    }
    directive.length = readLength(p);
    directive.conversion = *p;
    // A NUL here means the format ended inside the directive; p is left on the terminator.
    if (directive.conversion == 0) return false;
    ++p;
    return true;
}

void pad(CString::StringType& out, const CString::StringType& body, const Directive& directive)
{
    // Pads with spaces only, so a '0' flag has no effect on texts; width 5 and body "ab" give
    // three spaces before it, or after it with '-'.
    const size_t width = directive.width > 0 ? static_cast<size_t>(directive.width) : 0;
    const size_t fill = body.size() < width ? width - body.size() : 0;
    if (!directive.leftAlign()) out.append(fill, ' ');
    out += body;
    if (directive.leftAlign()) out.append(fill, ' ');
}

// The text argument as XCHAR units, cut to the precision.
CString::StringType textArgument(const Directive& directive, bool wide, va_list& args)
{
    CString::StringType body;
    // With no precision, max is SIZE_MAX, so only the terminator ends the copy.
    const size_t max = directive.precision >= 0 ? static_cast<size_t>(directive.precision) : static_cast<size_t>(-1);
    if (wide) {
        const XCHAR* s = va_arg(args, const XCHAR*);
        if (s == nullptr) s = _T("(null)");
        for (; *s != 0 && body.size() < max; ++s) body.push_back(*s);
    } else {
        const char* s = va_arg(args, const char*);
        if (s == nullptr) s = "(null)";
        // Bytes are widened through unsigned char, so byte 0xE9 becomes the unit U+00E9 (Latin-1).
        for (; *s != 0 && body.size() < max; ++s) body.push_back(static_cast<XCHAR>(static_cast<unsigned char>(*s)));
    }
    return body;
}

// The C library's directive for a number: flags, width, precision, length, conversion.
std::string numberFormat(const Directive& directive, const char* length, char conversion)
{
    // Width and precision are written in as digits, including those taken from '*' arguments, so
    // snprintf never reads more than the value itself.
    std::string f = "%" + directive.flags;
    if (directive.width >= 0) f += std::to_string(directive.width);
    if (directive.precision >= 0) f += "." + std::to_string(directive.precision);
    return f + length + conversion;
}

template <class T> CString::StringType formatNumber(const std::string& f, T value)
{
    char small[64];
    // snprintf returns the full length even when it truncates, so longer output such as "%200d" is
    // formatted again into a buffer of exactly n + 1 bytes; a negative return gives an empty text.
    int n = std::snprintf(small, sizeof small, f.c_str(), value);
    if (n < 0) return CString::StringType();
    std::string big;
    const char* text = small;
    if (static_cast<size_t>(n) >= sizeof small) {
        big.resize(static_cast<size_t>(n) + 1);
        n = std::snprintf(&big[0], big.size(), f.c_str(), value);
        text = big.c_str();
    }
    return CString::StringType(text, text + n);
}

CString::StringType integerArgument(const Directive& directive, va_list& args)
{
    const char c = static_cast<char>(directive.conversion);
    // Only d and i are signed; u, o, x and X read the unsigned type of the same width.
    const bool isSigned = c == 'd' || c == 'i';
    switch (directive.length) {
        case Length::ll:
        case Length::j:
            return isSigned ? formatNumber(numberFormat(directive, "ll", c), va_arg(args, long long))
                            : formatNumber(numberFormat(directive, "ll", c), va_arg(args, unsigned long long));
        case Length::l:
            return isSigned ? formatNumber(numberFormat(directive, "l", c), va_arg(args, long))
                            : formatNumber(numberFormat(directive, "l", c), va_arg(args, unsigned long));
        case Length::z:
        case Length::t:
            // ptrdiff_t and size_t are widened to long long so that the "ll" format matches
            // whatever width they have on the platform.
            return isSigned
                       ? formatNumber(numberFormat(directive, "ll", c), static_cast<long long>(va_arg(args, ptrdiff_t)))
                       : formatNumber(numberFormat(directive, "ll", c),
                                      static_cast<unsigned long long>(va_arg(args, size_t)));
        case Length::h:
            // The value arrives as an int by default promotion, is cut to the short width, and is
            // promoted again, so no modifier is needed: %hx of 0x12345 prints 2345 and %hhd of 200
            // prints -56.
            return isSigned
                       ? formatNumber(numberFormat(directive, "", c), static_cast<short>(va_arg(args, int)))
                       : formatNumber(numberFormat(directive, "", c), static_cast<unsigned short>(va_arg(args, int)));
        case Length::hh:
            return isSigned
                       ? formatNumber(numberFormat(directive, "", c), static_cast<signed char>(va_arg(args, int)))
                       : formatNumber(numberFormat(directive, "", c), static_cast<unsigned char>(va_arg(args, int)));
        default:
            // Also covers I32 and any length that has no integer meaning, such as L.
            return isSigned ? formatNumber(numberFormat(directive, "", c), va_arg(args, int))
                            : formatNumber(numberFormat(directive, "", c), va_arg(args, unsigned int));
    }
}

CString::StringType floatArgument(const Directive& directive, va_list& args)
{
    const char c = static_cast<char>(directive.conversion);
    // Every length except L reads a double, which is what float arguments are promoted to.
    if (directive.length == Length::L) return formatNumber(numberFormat(directive, "L", c), va_arg(args, long double));
    return formatNumber(numberFormat(directive, "", c), va_arg(args, double));
}

// One conversion into out; false for an unknown conversion letter.
bool convert(const Directive& directive, va_list& args, CString::StringType& out)
{
    switch (directive.conversion) {
        // Flags and width are ignored, so "%5%" gives a single "%".
        case '%':
            out.push_back('%');
            return true;
        case 'd':
        case 'i':
        case 'u':
        case 'o':
        case 'x':
        case 'X':
            out += integerArgument(directive, args);
            return true;
        case 'f':
        case 'F':
        case 'e':
        case 'E':
        case 'g':
        case 'G':
        case 'a':
        case 'A':
            out += floatArgument(directive, args);
            return true;
        case 'p': {
            // The pointer goes to snprintf as a plain "%p", so its spelling follows the C library;
            // only the width is applied, and with the flags cleared the padding is always on the
            // left.
            Directive plain = directive;
            plain.flags.clear();
            pad(out, formatNumber(numberFormat(Directive(), "", 'p'), va_arg(args, void*)), plain);
            return true;
        }
        case 'c':
        case 'C': {
            // %c is wide unless h is given; %C is wide only with l (or w). So %hc and %C take the
            // low byte as Latin-1.
            const bool wide =
                directive.conversion == 'c' ? directive.length != Length::h : directive.length == Length::l;
            const int ch = va_arg(args, int);
            // A wide character keeps only the low 16 bits of the int.
            const XCHAR unit = wide ? static_cast<XCHAR>(ch) : static_cast<XCHAR>(static_cast<unsigned char>(ch));
            pad(out, CString::StringType(1, unit), directive);
            return true;
        }
        case 's':
        case 'S': {
            const bool wide =
                directive.conversion == 's' ? directive.length != Length::h : directive.length == Length::l;
            pad(out, textArgument(directive, wide, args), directive);
            return true;
        }
        // An unknown letter returns before reading any argument.
        default:
            return false;
    }
}

}  // namespace

void CString::FormatV(const XCHAR* format, va_list args)
{
    StringType out;
    va_list ap;
    // The helpers take this copy by reference, so each va_arg moves one shared position, and the
    // caller's list is left as it was.
    va_copy(ap, args);
    // A null format gives the empty text.
    for (const XCHAR* p = format; p != nullptr && *p != 0;) {
        if (*p != '%') {
            out.push_back(*p++);
            continue;
        }
        // start stays on the '%', so a failed directive is copied as written: "%q" stays "%q", and
        // a trailing "50%" keeps its "%" because p stops on the terminator.
        const XCHAR* start = p++;
        Directive directive;
        if (!readDirective(p, ap, directive) || !convert(directive, ap, out))
            out.append(start, p);  // unknown: copied as it is
    }
    va_end(ap);
    // m_str changes only at the end, so the format may point into this string's own text, and an
    // exception thrown while building leaves the old text in place.
    m_str.swap(out);
}
