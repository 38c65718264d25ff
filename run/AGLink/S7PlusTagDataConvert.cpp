// S7PlusTagDataParse: conversions between access buffers and value holders.
#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <type_traits>
#include <vector>

#include "AGLCall.h"
#include "S7PlusTagDataParse.h"
#include "StringConvert.h"
#include "TagRWData.h"

namespace {

const char* const kDTFormat = "%04hu-%02hhu-%02hhu-%02hhu:%02hhu:%02hhu.%03hu";

// Rounds half away from zero into 64 bits; false for NaN, infinities and
// values beyond the signed 64-bit range.
bool roundToInt64(double d, int64_t& out)
{
    if (!std::isfinite(d) || d >= 9223372036854775808.0 || d < -9223372036854775808.0) return false;
    out = std::llround(d);
    return true;
}

// The 64-bit pattern of an unsigned 64-bit element: also takes the values
// from 2^63 to 2^64 that no signed rounding can hold.
bool roundToUInt64(double d, uint64_t& out)
{
    if (std::isfinite(d) && d >= 9223372036854775808.0 && d < 18446744073709551616.0) {
        out = static_cast<uint64_t>(d);
        return true;
    }
    int64_t n = 0;
    if (!roundToInt64(d, n)) return false;
    out = static_cast<uint64_t>(n);
    return true;
}

// Truncation toward zero into an unsigned 32-bit integer; false when the
// value has no such truncation.
bool truncToUInt32(double d, uint32_t& out)
{
    if (!std::isfinite(d) || d <= -1.0 || d >= 4294967296.0) return false;
    out = static_cast<uint32_t>(d);
    return true;
}

// Appends v in decimal, padded with zeros to at least width digits (what
// printf's "%0<width>u" gives).
void appendPadded(std::string& out, unsigned int v, int width)
{
    char digits[12];
    int n = 0;
    do {
        digits[n++] = static_cast<char>('0' + v % 10);
        v /= 10;
    } while (v != 0);
    for (int i = n; i < width; ++i) out += '0';
    while (n > 0) out += digits[--n];
}

// The text kDTFormat makes of the parts (the weekday is not shown).
std::string dateAndTimeText(uint16_t year, uint8_t month, uint8_t day, uint8_t hour, uint8_t minute, uint8_t second,
                            uint16_t ms)
{
    std::string text;
    text.reserve(24);
    appendPadded(text, year, 4);
    text += '-';
    appendPadded(text, month, 2);
    text += '-';
    appendPadded(text, day, 2);
    text += '-';
    appendPadded(text, hour, 2);
    text += ':';
    appendPadded(text, minute, 2);
    text += ':';
    appendPadded(text, second, 2);
    text += '.';
    appendPadded(text, ms, 3);
    return text;
}

// An element as a channel number; a character counts as its unsigned code.
double widen(char c)
{
    return static_cast<unsigned char>(c);
}
template <typename T> double widen(T v)
{
    return static_cast<double>(v);
}

// Reads the element of type T through the given AGLink getter; false when
// the getter fails.
template <typename T, typename Getter> bool readNumber(Getter get, int h, const void* buf, int size, double& number)
{
    T v{};
    if (get(h, buf, size, 0, &v) != 0) return false;
    number = widen(v);
    return true;
}

// Writes the low bits of n that fit an element of type T through the given
// AGLink setter (two's complement wrap for signed types).
template <typename T, typename Setter> bool writeInteger(Setter set, int h, void* buf, int size, int64_t n)
{
    using Bits = typename std::make_unsigned<T>::type;
    return set(h, buf, size, 0, static_cast<T>(static_cast<Bits>(n))) == 0;
}

// Milliseconds of the fraction of a date-and-time text that passed
// isDTStringFormatOk: the digits after the "." are a decimal fraction of a
// second, so ".5" is 500 ms, ".05" 50 ms and ".005" 5 ms; no fraction is 0.
uint16_t fractionMilliseconds(const std::string& text)
{
    const std::size_t dot = text.find('.');
    if (dot == std::string::npos) return 0;
    unsigned int ms = 0;
    int digits = 0;
    for (std::size_t i = dot + 1; i < text.size() && digits < 3; ++i, ++digits) {
        if (text[i] < '0' || text[i] > '9') break;
        ms = ms * 10 + static_cast<unsigned int>(text[i] - '0');
    }
    for (; digits < 3; ++digits) ms *= 10;
    return static_cast<uint16_t>(ms);
}

// A String8 value from GB18030 to UTF-8. Bytes that do not convert are
// dropped; false when a non-empty text gives nothing at all (no GB18030
// converter on this system, or no convertible byte). Plain ASCII needs no
// converter.
bool gbkTextToUtf8(const std::string& gbk, std::string& utf8)
{
    bool ascii = true;
    for (unsigned char c : gbk) ascii = ascii && c != 0 && c < 0x80;
    if (ascii) {
        utf8 = gbk;
        return true;
    }
    if (utils::tryGbkToUtf8(gbk, utf8)) return true;
    return !utf8.empty() || gbk[0] == '\0';
}

enum ValueClass {
    kUntyped,
    kNumber,
    kText
};

ValueClass classOf(int valueType, int systemType)
{
    switch (systemType) {
        case S7PlusTagDataParse::kSysCounter:
        case S7PlusTagDataParse::kSysS5Time:
        case S7PlusTagDataParse::kSysTimer:
            return kNumber;
        case S7PlusTagDataParse::kSysDateAndTime:
            return kText;
        default:
            break;
    }
    if (valueType >= 12 && valueType <= 14) return kText;
    if ((valueType >= 1 && valueType <= 11) || valueType == 15 || valueType == 16) return kNumber;
    return kUntyped;
}

}  // namespace

void S7PlusTagDataParse::_VtMatchError(const TagRWData& access)
{
    char text[16];
    std::snprintf(text, sizeof text, "%d", access.GetIndex());
    printLog("VT-MATCH-ERR", text);
}

int S7PlusTagDataParse::GetDataBySymRWBuffer(std::vector<std::shared_ptr<TagRWData>>& accesses, bool dtlOnly)
{
    for (const std::shared_ptr<TagRWData>& access : accesses) {
        if (access && !_ReadOne(*access, dtlOnly)) access->SetError(true);
    }
    return 0;
}

// false: the access gets the error flag (no good value in its holder).
bool S7PlusTagDataParse::_ReadOne(TagRWData& a, bool dtlOnly)
{
    int vt = -1;
    int st = -1;
    if (!a.GetElementTypes(vt, st)) return false;
    const AGL_PanelFunctionTable& fn = AGLFn(m_agl.get());
    const int h = a.GetHandle();
    const void* buf = a.GetBuffer();
    const int size = a.GetBufferSize();

    if (st == kSysDTL) {
        auto it = m_mapDTL.find(a.GetIndex());
        if (it == m_mapDTL.end()) return dtlOnly;  // a DTL variable gives no channel value
        SymDataParse::DTLParts& p = it->second;
        return fn.AGL_Symbolic_GetAccessBufferS7_DTLParts(h, buf, size, 0, &p.year, &p.month, &p.day, &p.weekday,
                                                          &p.hour, &p.minute, &p.second, &p.nanosecond) == 0;
    }
    if (dtlOnly) return true;

    const ValueClass cls = classOf(vt, st);
    const DATATYPE holder = a.GetChanlDataType();
    switch (cls) {
        case kText:
            if (holder != DATATYPE_STRING) return false;
            break;
        case kUntyped:
            if (holder != DATATYPE_NONE) return false;
            break;
        case kNumber:
            if (holder == DATATYPE_INT && st != kSysBool) a.SetChanlDataType(DATATYPE_DOUBLE);
            if (holder != DATATYPE_INT && holder != DATATYPE_DOUBLE) return false;
            break;
    }

    switch (st) {
        case kSysBool: {
            uint8_t v = 0;
            if (fn.AGL_Symbolic_GetAccessBufferUInt8(h, buf, size, 0, &v) != 0) return false;
            if (a.GetChanlDataType() == DATATYPE_INT) return a.SetChanlIntValue(v) == 0;
            return a.SetChanlValue(static_cast<double>(v)) == 0;
        }
        case kSysS5Time:
        case kSysTimer: {
            uint32_t ms = 0;
            if (fn.AGL_Symbolic_GetAccessBufferS7_S5TimeMs(h, buf, size, 0, &ms) != 0) return false;
            return a.SetChanlValue(static_cast<double>(ms)) == 0;
        }
        case kSysCounter: {
            uint16_t v = 0;
            if (fn.AGL_Symbolic_GetAccessBufferS7_Counter(h, buf, size, 0, &v) != 0) return false;
            return a.SetChanlValue(static_cast<double>(v)) == 0;
        }
        case kSysDateAndTime: {
            uint16_t year = 0;
            uint8_t month = 0, day = 0, weekday = 0, hour = 0, minute = 0, second = 0;
            uint16_t ms = 0;
            if (fn.AGL_Symbolic_GetAccessBufferS7_Date_and_TimeParts(h, buf, size, 0, &year, &month, &day, &weekday,
                                                                     &hour, &minute, &second, &ms) != 0) {
                return false;
            }
            return a.SetChanlValue(dateAndTimeText(year, month, day, hour, minute, second, ms)) == 0;
        }
        default:
            break;
    }

    double number = 0.0;
    bool got = false;
    switch (vt) {
        case 1:
            got = readNumber<uint8_t>(fn.AGL_Symbolic_GetAccessBufferUInt8, h, buf, size, number);
            break;
        case 2:
            got = readNumber<uint16_t>(fn.AGL_Symbolic_GetAccessBufferUInt16, h, buf, size, number);
            break;
        case 3:
            got = readNumber<uint32_t>(fn.AGL_Symbolic_GetAccessBufferUInt32, h, buf, size, number);
            break;
        case 4:
            got = readNumber<uint64_t>(fn.AGL_Symbolic_GetAccessBufferUInt64, h, buf, size, number);
            break;
        case 5:
            got = readNumber<int8_t>(fn.AGL_Symbolic_GetAccessBufferInt8, h, buf, size, number);
            break;
        case 6:
            got = readNumber<int16_t>(fn.AGL_Symbolic_GetAccessBufferInt16, h, buf, size, number);
            break;
        case 7:
            got = readNumber<int32_t>(fn.AGL_Symbolic_GetAccessBufferInt32, h, buf, size, number);
            break;
        case 8:
            got = readNumber<int64_t>(fn.AGL_Symbolic_GetAccessBufferInt64, h, buf, size, number);
            break;
        case 9:
            got = readNumber<char>(fn.AGL_Symbolic_GetAccessBufferChar8, h, buf, size, number);
            break;
        case 10:
            got = readNumber<uint16_t>(fn.AGL_Symbolic_GetAccessBufferChar16, h, buf, size, number);
            break;
        case 15:
            got = readNumber<float>(fn.AGL_Symbolic_GetAccessBufferFloat32, h, buf, size, number);
            break;
        case 16:
            got = readNumber<double>(fn.AGL_Symbolic_GetAccessBufferFloat64, h, buf, size, number);
            break;
        case 12: {
            std::vector<char> dest(static_cast<std::size_t>(size) + 1, '\0');
            int length = 0;
            if (fn.AGL_Symbolic_GetAccessBufferString8(h, buf, size, 0, dest.data(), size, &length) != 0) {
                return false;
            }
            std::string utf8;
            if (length > 0) {
                const std::size_t n = std::min(static_cast<std::size_t>(length), dest.size() - 1);
                if (!gbkTextToUtf8(std::string(dest.data(), n), utf8)) {
                    ++m_nTextConversionFailures;  // a failed read, not an empty text
                    return false;
                }
            }
            return a.SetChanlValue(utf8) == 0;
        }
        case 13: {
            std::vector<uint16_t> dest(static_cast<std::size_t>(size) + 1, 0);
            int length = 0;
            if (fn.AGL_Symbolic_GetAccessBufferString16(h, buf, size, 0, dest.data(), size, &length) != 0) {
                return false;
            }
            std::string utf8;
            if (length > 0) {
                const std::size_t n = std::min(static_cast<std::size_t>(length), dest.size() - 1);
                utils::UnicodeToUtf8(std::u16string(dest.begin(), dest.begin() + static_cast<std::ptrdiff_t>(n)), utf8);
                const std::size_t nul = utf8.find('\0');
                if (nul != std::string::npos) utf8.resize(nul);
            }
            return a.SetChanlValue(utf8) == 0;
        }
        default:  // 11, 14 and anything else: no getter fits
            _VtMatchError(a);
            return false;
    }
    if (!got) return false;
    if (a.GetChanlDataType() == DATATYPE_INT) return a.SetChanlIntValue(static_cast<int64_t>(number)) == 0;
    return a.SetChanlValue(number) == 0;
}

int S7PlusTagDataParse::SetDataToSymRWBuffer(std::vector<std::shared_ptr<TagRWData>>& accesses)
{
    int flagged = 0;
    for (const std::shared_ptr<TagRWData>& access : accesses) {
        if (!access) continue;
        if (!_WriteOne(*access)) access->SetError(true);
        if (access->IsError()) ++flagged;
    }
    return flagged;
}

// false: nothing fit for sending was put into the buffer; the access gets
// the error flag so that no mixed write sends it.
bool S7PlusTagDataParse::_WriteOne(TagRWData& a)
{
    int vt = -1;
    int st = -1;
    if (!a.GetElementTypes(vt, st)) return false;
    const AGL_PanelFunctionTable& fn = AGLFn(m_agl.get());
    const int h = a.GetHandle();
    void* buf = a.GetBuffer();
    const int size = a.GetBufferSize();
    const DATATYPE holder = a.GetChanlDataType();
    const bool numeric = holder == DATATYPE_INT || holder == DATATYPE_DOUBLE;
    double d = 0.0;
    if (holder == DATATYPE_DOUBLE) {
        a.GetChanlValue(d);
    } else if (holder == DATATYPE_INT) {
        int64_t n = 0;
        a.GetChanlIntValue(n);
        d = static_cast<double>(n);
    }

    switch (st) {
        case kSysDTL: {
            auto it = m_mapDTL.find(a.GetIndex());
            if (it == m_mapDTL.end()) return false;  // no part to write
            SymDataParse::DTLParts& p = it->second;
            auto own = p.parts.find(a.GetIndex());
            if (own != p.parts.end()) {
                int64_t n = 0;
                if (!numeric || !roundToInt64(d, n)) return false;
                own->second.second = static_cast<unsigned int>(n);
            }
            for (const auto& part : p.parts) {
                const unsigned int v = part.second.second;
                switch (part.second.first) {
                    case SymDataParse::DTL_YEAR:
                        p.year = static_cast<uint16_t>(v);
                        break;
                    case SymDataParse::DTL_MONTH:
                        p.month = static_cast<uint8_t>(v);
                        break;
                    case SymDataParse::DTL_DAY:
                        p.day = static_cast<uint8_t>(v);
                        break;
                    case SymDataParse::DTL_WEEKDAY:
                        p.weekday = static_cast<uint8_t>(v);
                        break;
                    case SymDataParse::DTL_HOUR:
                        p.hour = static_cast<uint8_t>(v);
                        break;
                    case SymDataParse::DTL_MINUTE:
                        p.minute = static_cast<uint8_t>(v);
                        break;
                    case SymDataParse::DTL_SECOND:
                        p.second = static_cast<uint8_t>(v);
                        break;
                    case SymDataParse::DTL_NANOSECOND:
                        p.nanosecond = v;
                        break;
                    default:
                        break;
                }
            }
            return fn.AGL_Symbolic_SetAccessBufferS7_DTLParts(h, buf, size, 0, p.year, p.month, p.day, p.weekday,
                                                              p.hour, p.minute, p.second, p.nanosecond) == 0;
        }
        case kSysCounter: {
            uint32_t u = 0;
            if (!numeric || !truncToUInt32(d, u)) return false;
            return fn.AGL_Symbolic_SetAccessBufferS7_Counter(h, buf, size, 0, static_cast<uint16_t>(u & 0xFFFFu)) == 0;
        }
        case kSysS5Time:
        case kSysTimer: {
            uint32_t u = 0;
            if (!numeric || !truncToUInt32(d, u)) return false;
            return fn.AGL_Symbolic_SetAccessBufferS7_S5TimeMs(h, buf, size, 0, u, 1) == 0;
        }
        case kSysDateAndTime: {
            if (holder != DATATYPE_STRING) return false;
            std::string text;
            a.GetChanlValue(text);
            if (!isDTStringFormatOk(text)) return false;
            if (text.find('.') == std::string::npos) text += ".0";
            unsigned short year = 0, ms = 0;
            unsigned char month = 0, day = 0, hour = 0, minute = 0, second = 0;
            std::sscanf(text.c_str(), kDTFormat, &year, &month, &day, &hour, &minute, &second, &ms);
            ms = fractionMilliseconds(text);
            return fn.AGL_Symbolic_SetAccessBufferS7_Date_and_TimeParts(h, buf, size, 0, year, month, day, 0, hour,
                                                                        minute, second, ms) == 0;
        }
        default:
            break;
    }

    const ValueClass cls = classOf(vt, st);
    if (cls == kNumber && !numeric) return false;
    if (cls == kText && holder != DATATYPE_STRING) return false;
    if (cls == kUntyped && holder != DATATYPE_NONE) return false;

    int64_t n = 0;
    const bool integer = (vt >= 1 && vt <= 3) || (vt >= 5 && vt <= 10);
    if (integer && !roundToInt64(d, n)) return false;
    switch (vt) {
        case 1:
            return writeInteger<uint8_t>(fn.AGL_Symbolic_SetAccessBufferUInt8, h, buf, size, n);
        case 2:
            return writeInteger<uint16_t>(fn.AGL_Symbolic_SetAccessBufferUInt16, h, buf, size, n);
        case 3:
            return writeInteger<uint32_t>(fn.AGL_Symbolic_SetAccessBufferUInt32, h, buf, size, n);
        case 4: {
            uint64_t u = 0;
            if (!roundToUInt64(d, u)) return false;
            return fn.AGL_Symbolic_SetAccessBufferUInt64(h, buf, size, 0, u) == 0;
        }
        case 5:
            return writeInteger<int8_t>(fn.AGL_Symbolic_SetAccessBufferInt8, h, buf, size, n);
        case 6:
            return writeInteger<int16_t>(fn.AGL_Symbolic_SetAccessBufferInt16, h, buf, size, n);
        case 7:
            return writeInteger<int32_t>(fn.AGL_Symbolic_SetAccessBufferInt32, h, buf, size, n);
        case 8: {
            if (!roundToInt64(d, n)) return false;
            return fn.AGL_Symbolic_SetAccessBufferInt64(h, buf, size, 0, n) == 0;
        }
        case 9:
            return writeInteger<char>(fn.AGL_Symbolic_SetAccessBufferChar8, h, buf, size, n);
        case 10:
            return writeInteger<uint16_t>(fn.AGL_Symbolic_SetAccessBufferChar16, h, buf, size, n);
        case 15: {
            if (std::isfinite(d) && std::fabs(d) > static_cast<double>(FLT_MAX)) return false;
            return fn.AGL_Symbolic_SetAccessBufferFloat32(h, buf, size, 0, static_cast<float>(d)) == 0;
        }
        case 16:
            return fn.AGL_Symbolic_SetAccessBufferFloat64(h, buf, size, 0, d) == 0;
        case 12: {
            std::string text;
            a.GetChanlValue(text);
            if (text.empty()) return fn.AGL_Symbolic_SetAccessBufferString8(h, buf, size, 0, "", 1) == 0;
            std::string gbk;
            if (!utils::tryUtf8ToGbk(text, gbk)) return false;
            return fn.AGL_Symbolic_SetAccessBufferString8(h, buf, size, 0, gbk.data(), static_cast<int>(gbk.size())) ==
                   0;
        }
        case 13: {
            std::string text;
            a.GetChanlValue(text);
            if (text.empty()) {
                const uint16_t zero = 0;
                return fn.AGL_Symbolic_SetAccessBufferString16(h, buf, size, 0, &zero, 1) == 0;
            }
            std::u16string units;
            if (!utils::tryUtf8ToUnicode(text, units)) return false;
            std::vector<uint16_t> data(units.begin(), units.end());
            return fn.AGL_Symbolic_SetAccessBufferString16(h, buf, size, 0, data.data(),
                                                           static_cast<int>(data.size())) == 0;
        }
        default:  // 11, 14 and anything else: no setter fits
            _VtMatchError(a);
            return false;
    }
}
