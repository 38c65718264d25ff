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

struct Spec {
    std::string flags;
    int width = -1;      // -1: none
    int precision = -1;  // -1: none
    Length length = Length::none;
    XCHAR conversion = 0;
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

// Parses the spec after '%' (p points past it); false for an unknown form.
bool readSpec(const XCHAR*& p, va_list& args, Spec& spec)
{
    while (*p == '-' || *p == '+' || *p == ' ' || *p == '0' || *p == '#') spec.flags.push_back(static_cast<char>(*p++));
    if (*p == '*') {
        ++p;
        spec.width = va_arg(args, int);
        if (spec.width < 0) {
            spec.flags.push_back('-');
            spec.width = spec.width == -2147483647 - 1 ? 2147483647 : -spec.width;
        }
    } else if (isDigit(*p)) {
        spec.width = readNumber(p);
    }
    if (*p == '.') {
        ++p;
        if (*p == '*') {
            ++p;
            spec.precision = va_arg(args, int);
            if (spec.precision < 0) spec.precision = -1;
        } else {
            spec.precision = readNumber(p);
        }
    }
    spec.length = readLength(p);
    spec.conversion = *p;
    if (spec.conversion == 0) return false;
    ++p;
    return true;
}

void pad(CString::StringType& out, const CString::StringType& body, const Spec& spec)
{
    const size_t width = spec.width > 0 ? static_cast<size_t>(spec.width) : 0;
    const size_t fill = body.size() < width ? width - body.size() : 0;
    if (!spec.leftAlign()) out.append(fill, ' ');
    out += body;
    if (spec.leftAlign()) out.append(fill, ' ');
}

// The text argument as XCHAR units, cut to the precision.
CString::StringType textArgument(const Spec& spec, bool wide, va_list& args)
{
    CString::StringType body;
    const size_t max = spec.precision >= 0 ? static_cast<size_t>(spec.precision) : static_cast<size_t>(-1);
    if (wide) {
        const XCHAR* s = va_arg(args, const XCHAR*);
        if (s == nullptr) s = _T("(null)");
        for (; *s != 0 && body.size() < max; ++s) body.push_back(*s);
    } else {
        const char* s = va_arg(args, const char*);
        if (s == nullptr) s = "(null)";
        for (; *s != 0 && body.size() < max; ++s) body.push_back(static_cast<XCHAR>(static_cast<unsigned char>(*s)));
    }
    return body;
}

// The C library's spec for a number: flags, width, precision, length, conversion.
std::string numberSpec(const Spec& spec, const char* length, char conversion)
{
    std::string f = "%" + spec.flags;
    if (spec.width >= 0) f += std::to_string(spec.width);
    if (spec.precision >= 0) f += "." + std::to_string(spec.precision);
    return f + length + conversion;
}

template <class T> CString::StringType formatNumber(const std::string& f, T value)
{
    char small[64];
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

CString::StringType integerArgument(const Spec& spec, va_list& args)
{
    const char c = static_cast<char>(spec.conversion);
    const bool isSigned = c == 'd' || c == 'i';
    switch (spec.length) {
        case Length::ll:
        case Length::j:
            return isSigned ? formatNumber(numberSpec(spec, "ll", c), va_arg(args, long long))
                            : formatNumber(numberSpec(spec, "ll", c), va_arg(args, unsigned long long));
        case Length::l:
            return isSigned ? formatNumber(numberSpec(spec, "l", c), va_arg(args, long))
                            : formatNumber(numberSpec(spec, "l", c), va_arg(args, unsigned long));
        case Length::z:
        case Length::t:
            return isSigned
                       ? formatNumber(numberSpec(spec, "ll", c), static_cast<long long>(va_arg(args, ptrdiff_t)))
                       : formatNumber(numberSpec(spec, "ll", c), static_cast<unsigned long long>(va_arg(args, size_t)));
        case Length::h:
            return isSigned ? formatNumber(numberSpec(spec, "", c), static_cast<short>(va_arg(args, int)))
                            : formatNumber(numberSpec(spec, "", c), static_cast<unsigned short>(va_arg(args, int)));
        case Length::hh:
            return isSigned ? formatNumber(numberSpec(spec, "", c), static_cast<signed char>(va_arg(args, int)))
                            : formatNumber(numberSpec(spec, "", c), static_cast<unsigned char>(va_arg(args, int)));
        default:
            return isSigned ? formatNumber(numberSpec(spec, "", c), va_arg(args, int))
                            : formatNumber(numberSpec(spec, "", c), va_arg(args, unsigned int));
    }
}

CString::StringType floatArgument(const Spec& spec, va_list& args)
{
    const char c = static_cast<char>(spec.conversion);
    if (spec.length == Length::L) return formatNumber(numberSpec(spec, "L", c), va_arg(args, long double));
    return formatNumber(numberSpec(spec, "", c), va_arg(args, double));
}

// One conversion into out; false for an unknown conversion letter.
bool convert(const Spec& spec, va_list& args, CString::StringType& out)
{
    switch (spec.conversion) {
        case '%':
            out.push_back('%');
            return true;
        case 'd':
        case 'i':
        case 'u':
        case 'o':
        case 'x':
        case 'X':
            out += integerArgument(spec, args);
            return true;
        case 'f':
        case 'F':
        case 'e':
        case 'E':
        case 'g':
        case 'G':
        case 'a':
        case 'A':
            out += floatArgument(spec, args);
            return true;
        case 'p': {
            Spec plain = spec;
            plain.flags.clear();
            pad(out, formatNumber(numberSpec(Spec(), "", 'p'), va_arg(args, void*)), plain);
            return true;
        }
        case 'c':
        case 'C': {
            const bool wide = spec.conversion == 'c' ? spec.length != Length::h : spec.length == Length::l;
            const int ch = va_arg(args, int);
            const XCHAR unit = wide ? static_cast<XCHAR>(ch) : static_cast<XCHAR>(static_cast<unsigned char>(ch));
            pad(out, CString::StringType(1, unit), spec);
            return true;
        }
        case 's':
        case 'S': {
            const bool wide = spec.conversion == 's' ? spec.length != Length::h : spec.length == Length::l;
            pad(out, textArgument(spec, wide, args), spec);
            return true;
        }
        default:
            return false;
    }
}

}  // namespace

void CString::FormatV(const XCHAR* format, va_list args)
{
    StringType out;
    va_list ap;
    va_copy(ap, args);
    for (const XCHAR* p = format; p != nullptr && *p != 0;) {
        if (*p != '%') {
            out.push_back(*p++);
            continue;
        }
        const XCHAR* start = p++;
        Spec spec;
        if (!readSpec(p, ap, spec) || !convert(spec, ap, out)) out.append(start, p);  // unknown: copied as it is
    }
    va_end(ap);
    m_str.swap(out);
}
