// CDevServer and the text-to-number converters: see DevServer.h.
#include "DevServer.h"

#include <cctype>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <iconv.h>

namespace {

// Sentinel that variableType answers for any name the host does not type as a variable; the
// getters then read the name as a literal.
constexpr DATATYPE kTypeUnknown = static_cast<DATATYPE>(-2);

bool isVariableType(DATATYPE t)
{
    return t >= DATATYPE_INT && t <= DATATYPE_STRING;
}

// The host type of name, or kTypeUnknown when the host knows no such
// variable (or the device has no type callback).
DATATYPE variableType(VEXA_DATA& data, const CString& name)
{
    if (data.pfnGetParamType == nullptr) return kTypeUnknown;
    DATATYPE type = kTypeUnknown;
    // A nonzero callback answer and a type outside the variable range both come back as
    // kTypeUnknown.
    if (data.pfnGetParamType(data, name, type) != 0 || !isVariableType(type)) return kTypeUnknown;
    return type;
}

// Digits of the given base, the whole text, at least one; the value must not
// exceed limit. Answers false for anything else.
bool parseDigits(const char* text, int base, uint64_t limit, uint64_t& value)
{
    const char* p = text;
    // The 0x or 0X prefix is optional and taken only in base 16; "0x" alone is then refused as
    // empty.
    if (base == 16 && p[0] == '0' && (p[1] == 'x' || p[1] == 'X')) p += 2;
    if (*p == '\0') return false;
    uint64_t v = 0;
    for (; *p; ++p) {
        int digit;
        unsigned char c = static_cast<unsigned char>(*p);
        if (c >= '0' && c <= '9') {
            digit = c - '0';
        } else if (base == 16 && std::isxdigit(c)) {
            digit = std::tolower(c) - 'a' + 10;
        } else {
            return false;
        }
        if (digit >= base) return false;
        v = v * static_cast<uint64_t>(base) + static_cast<uint64_t>(digit);
        // Checked after each digit against a limit of at most UINT32_MAX, so v never wraps;
        // "4294967296" with that limit fails on its last digit.
        if (v > limit) return false;
    }
    value = v;
    return true;
}

// A decimal floating-point text, the whole of it, finite.
bool parseReal(const char* text, double& value)
{
    unsigned char first = static_cast<unsigned char>(text[0]);
    // Leading blanks, signs, inf and nan, all of which strtod would accept, are refused here by
    // the first-character test.
    if (!(std::isdigit(first) || (first == '.' && std::isdigit(static_cast<unsigned char>(text[1]))))) return false;
    errno = 0;
    char* end = nullptr;
    double v = std::strtod(text, &end);
    if (end == text || *end != '\0' || !std::isfinite(v)) return false;
    // ERANGE with a magnitude of 1 or more is overflow; an underflow such as 1e-400 keeps its tiny
    // or zero value.
    if (errno == ERANGE && v != 0.0 && std::fabs(v) >= 1.0) return false;  // overflow
    value = v;
    return true;
}

int signedInt32(const CString& text, void* out, bool positive)
{
    uint64_t v = 0;
    // The negative limit is one higher so that "-2147483648", arriving as "2147483648" with
    // positive false, fits.
    if (!parseDigits(text, 10, positive ? uint64_t(INT32_MAX) : uint64_t(INT32_MAX) + 1u, v)) return kNumberRefused;
    // Negating in 64 bits keeps 2147483648 from overflowing before it narrows to INT32_MIN.
    int32_t result = positive ? static_cast<int32_t>(v) : static_cast<int32_t>(-static_cast<int64_t>(v));
    std::memcpy(out, &result, sizeof result);
    return 0;
}

int unsigned32(const CString& text, void* out, int base)
{
    uint64_t v = 0;
    // One 32-bit limit for every base: hex "FFFFFFFF" stores 4294967295, and "100000000" is
    // refused.
    if (!parseDigits(text, base, UINT32_MAX, v)) return kNumberRefused;
    uint32_t result = static_cast<uint32_t>(v);
    std::memcpy(out, &result, sizeof result);
    return 0;
}

}  // namespace

int cstringToInt(const CString& text, void* out, bool positive)
{
    return signedInt32(text, out, positive);
}

int cstringToUInt(const CString& text, void* out, bool positive)
{
    if (!positive) return kNumberRefused;
    return unsigned32(text, out, 10);
}

int cstringToLong(const CString& text, void* out, bool positive)
{
    return signedInt32(text, out, positive);
}

int cstringToHex(const CString& text, void* out, bool)
{
    // The sign is ignored, so "-ff" stores 255.
    return unsigned32(text, out, 16);
}

int cstringToOct(const CString& text, void* out, bool)
{
    return unsigned32(text, out, 8);
}

int cstringToFloat(const CString& text, void* out, bool positive)
{
    double v = 0.0;
    // The bound applies to the magnitude before the sign is restored, so both signs share it and a
    // larger value never reaches the float cast.
    if (!parseReal(text, v) || std::fabs(v) > static_cast<double>(3.4028234663852886e38)) return kNumberRefused;
    float result = static_cast<float>(positive ? v : -v);
    std::memcpy(out, &result, sizeof result);
    return 0;
}

int cstringToDouble(const CString& text, void* out, bool positive)
{
    double v = 0.0;
    if (!parseReal(text, v)) return kNumberRefused;
    double result = positive ? v : -v;
    std::memcpy(out, &result, sizeof result);
    return 0;
}

// Rows match the whole format text without regard to case: "%LF" picks the double converter, and
// "%d" never matches "%ld".
const stConvertTable convert_table[7] = {
    {"%d", cstringToInt, "c string to int number"},       {"%u", cstringToUInt, "c string to unsigned int number"},
    {"%ld", cstringToLong, "c string to long number"},    {"%x", cstringToHex, "c string to hex number"},
    {"%o", cstringToOct, "c string to oct number"},       {"%f", cstringToFloat, "c string to float number"},
    {"%lf", cstringToDouble, "c string to float number"},
};

int cstringToNumeric(CString text, CString format, void* out)
{
    if (out == nullptr) return kNumberRefused;
    bool positive = true;
    // Only one minus is taken: "--5" arrives as "-5" and "+5" as it is, and every converter
    // refuses both.
    if (text.GetLength() > 0 && text[0] == '-') {
        positive = false;
        text = text.Mid(1);
    }
    for (const stConvertTable& row : convert_table) {
        if (format.CompareNoCase(row.format) == 0) return row.converter(text, out, positive);
    }
    return kFormatUnknown;
}

int CDevServer::Double2Int(double& v)
{
    if (std::isnan(v)) return 0;
    if (v > 0) {
        // Half away from zero: 2.5 gives 3, and 2.4 gives 2.
        double r = v + 0.5;
        // Saturates at 4294967295; above INT_MAX the result keeps the bits, so 3000000000.0 gives
        // -1294967296.
        uint32_t u = r >= 4294967296.0 ? UINT32_MAX : static_cast<uint32_t>(r);
        int result;
        std::memcpy(&result, &u, sizeof result);
        return result;
    }
    // Zero and negatives: -2.5 gives -3, and 0.0 becomes -0.5, which truncates to 0.
    double r = v - 0.5;
    // Only values whose truncation would fall below INT_MIN saturate; an r of -2147483648.7 still
    // truncates to INT_MIN.
    if (r <= -2147483649.0) return INT_MIN;
    return static_cast<int>(r);
}

int CDevServer::SvrSetParaValue(VEXA_DATA& data, CString& name, double& v)
{
    DATATYPE type = variableType(data, name);
    if (data.pfnSetParamValue == nullptr) return 0;
    if (type == DATATYPE_INT) {
        int n = Double2Int(v);
        // The setter's answer is not checked: a typed integer or double variable with a setter
        // always answers 1.
        data.pfnSetParamValue(data, name, DATATYPE_INT, &n);
        return 1;
    }
    if (type == DATATYPE_DOUBLE) {
        double d = v;
        data.pfnSetParamValue(data, name, DATATYPE_DOUBLE, &d);
        return 1;
    }
    return 0;
}

int CDevServer::SvrGetParaValue(VEXA_DATA& data, CString& name, CString& out)
{
    out = "";
    DATATYPE type = variableType(data, name);
    if (type == kTypeUnknown) {
        // A name the host does not know stands for itself as literal text.
        out = name;
        return 1;
    }
    if (type != DATATYPE_STRING || data.pfnGetParamValue == nullptr) return 0;
    CString text;
    if (data.pfnGetParamValue(data, name, DATATYPE_STRING, &text) != 0) return 0;
    out = text;
    return 1;
}

int CDevServer::SvrGetParaValue(VEXA_DATA& data, CString& name, double& out)
{
    out = 0.0;
    DATATYPE type = variableType(data, name);
    if (type == DATATYPE_DOUBLE || type == DATATYPE_INT) {
        if (data.pfnGetParamValue == nullptr) return 0;
        if (type == DATATYPE_DOUBLE) {
            double d = 0.0;
            if (data.pfnGetParamValue(data, name, DATATYPE_DOUBLE, &d) != 0) return 0;
            out = d;
        } else {
            int n = 0;
            if (data.pfnGetParamValue(data, name, DATATYPE_INT, &n) != 0) return 0;
            out = n;
        }
        return 1;
    }
    if (type == DATATYPE_STRING) return 0;
    // A trimmed copy, leaving name untouched; " -2.5 " becomes -2.5 through cstringToNumeric's
    // minus handling.
    CString literal(name);
    literal.Trim();
    double value = 0.0;
    // Strict parsing: "12abc", "+1" or an empty text answer 0 with out still 0.
    if (cstringToNumeric(literal, "%lf", &value) != 0) return 0;
    out = value;
    return 1;
}

int CDevServer::ConvertCode(const char* from, const char* to, char* input, std::size_t inLength, char* output,
                            std::size_t& outLength)
{
    if (from == nullptr || to == nullptr || output == nullptr || (input == nullptr && inLength != 0))
        return kConvertFailed;
    iconv_t cd = iconv_open(to, from);
    if (cd == reinterpret_cast<iconv_t>(-1)) return kConvertFailed;
    // The whole room is zeroed, so the converted bytes are followed by zeros when room remains.
    std::memset(output, 0, outLength);
    char* in = input;
    std::size_t inLeft = inLength;
    char* outPtr = output;
    // iconv lowers outLength by the bytes written, which gives the caller the room left; inLeft is
    // not reported back.
    std::size_t r = iconv(cd, &in, &inLeft, &outPtr, &outLength);
    iconv_close(cd);
    // A refusal keeps any bytes converted before it in output; any other result, including a count
    // of irreversible conversions, is success.
    return r == static_cast<std::size_t>(-1) ? kConvertFailed : 0;
}
