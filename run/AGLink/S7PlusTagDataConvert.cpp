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

// Matches the text dateAndTimeText builds: four-digit year, then two digits each for month, day,
// hour, minute and second, then the fraction. The separators are "-", "-", "-", ":", ":" and ".".
const char* const kDTFormat = "%04hu-%02hhu-%02hhu-%02hhu:%02hhu:%02hhu.%03hu";

// Rounds half away from zero into 64 bits; false for NaN, infinities and
// values beyond the signed 64-bit range.
bool roundToInt64(double d, int64_t& out)
{
    // Both bounds are 2^63: exactly 2^63 is rejected, and -2^63 is accepted. llround rounds halves
    // away from zero, so 2.5 gives 3 and -2.5 gives -3.
    if (!std::isfinite(d) || d >= 9223372036854775808.0 || d < -9223372036854775808.0) return false;
    out = std::llround(d);
    return true;
}

// The 64-bit pattern of an unsigned 64-bit element: also takes the values
// from 2^63 to 2^64 that no signed rounding can hold.
bool roundToUInt64(double d, uint64_t& out)
{
    // Values in [2^63, 2^64) are converted directly. Anything else takes the signed path, so -1.0
    // gives the pattern of all 64 bits set.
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
    // The lower bound of -1 exclusive lets -0.5 truncate to 0. Example: 4294967295.9 gives
    // 4294967295, while 4294967296.0 is rejected.
    if (!std::isfinite(d) || d <= -1.0 || d >= 4294967296.0) return false;
    out = static_cast<uint32_t>(d);
    return true;
}

// Appends v in decimal, padded with zeros to at least width digits (what
// printf's "%0<width>u" gives).
void appendPadded(std::string& out, unsigned int v, int width)
{
    // Twelve places hold the ten decimal digits of any 32-bit unsigned value.
    char digits[12];
    int n = 0;
    do {
        digits[n++] = static_cast<char>('0' + v % 10);
        v /= 10;
    } while (v != 0);
    // Only pads, never truncates: v 7 with width 3 gives "007", and v 12345 with width 4 gives
    // "12345".
    for (int i = n; i < width; ++i) out += '0';
    while (n > 0) out += digits[--n];
}

// The text kDTFormat makes of the parts (the weekday is not shown).
std::string dateAndTimeText(uint16_t year, uint8_t month, uint8_t day, uint8_t hour, uint8_t minute, uint8_t second,
                            uint16_t ms)
{
    // Built without printf; the widest parts are the four-digit year and three-digit milliseconds,
    // e.g. ms 7 becomes ".007". Reserving 24 characters covers the usual 23-character result.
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
    // Without the unsigned cast a signed char byte 0xFF would become -1; here it becomes 255.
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
    // The element is read at offset 0 of the access buffer; a non-zero getter answer leaves number
    // unchanged.
    if (get(h, buf, size, 0, &v) != 0) return false;
    number = widen(v);
    return true;
}

// Writes the low bits of n that fit an element of type T through the given
// AGLink setter (two's complement wrap for signed types).
template <typename T, typename Setter> bool writeInteger(Setter set, int h, void* buf, int size, int64_t n)
{
    using Bits = typename std::make_unsigned<T>::type;
    // Going through the unsigned type of the same width keeps the low bits: 300 into uint8_t gives
    // 44, -1 into uint16_t gives 65535, 40000 into int16_t gives -25536.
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
    // At most three digits count, so ".1234" gives 123 ms; the loop stops early at the first
    // non-digit.
    for (std::size_t i = dot + 1; i < text.size() && digits < 3; ++i, ++digits) {
        if (text[i] < '0' || text[i] > '9') break;
        ms = ms * 10 + static_cast<unsigned int>(text[i] - '0');
    }
    // Pads the digits read up to milliseconds: ".5" reads 5, then becomes 50 and 500.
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
    // A NUL byte or any byte of 0x80 or above sends the text to the converter; only pure 7-bit
    // text without NUL is copied as it is.
    for (unsigned char c : gbk) ascii = ascii && c != 0 && c < 0x80;
    if (ascii) {
        utf8 = gbk;
        return true;
    }
    if (utils::tryGbkToUtf8(gbk, utf8)) return true;
    // A failed conversion still counts as success when it produced some bytes, or when the text
    // starts with a NUL byte.
    return !utf8.empty() || gbk[0] == '\0';
}

enum ValueClass {
    kUntyped,
    kNumber,
    kText
};

ValueClass classOf(int valueType, int systemType)
{
    // System types decide first: counter and timer types are numbers and date-and-time is text,
    // whatever their value type says.
    switch (systemType) {
        case AGL40_ST_COUNTER:
        case AGL40_ST_S5TIME:
        case AGL40_ST_TIMER:
            return kNumber;
        case AGL40_ST_DATE_AND_TIME:
            return kText;
        default:
            break;
    }
    // These ranges rest on the numeric order of the VT constants in AGLink40.h: the text range
    // runs from STRING8 to S7_DATETIME, and the number range from UINT8 to S7_NUMBER plus both
    // float types.
    if (valueType >= AGL40_VT_STRING8 && valueType <= AGL40_VT_S7_DATETIME) return kText;
    if ((valueType >= AGL40_VT_UINT8 && valueType <= AGL40_VT_S7_NUMBER) || valueType == AGL40_VT_FLOAT32 ||
        valueType == AGL40_VT_FLOAT64)
        return kNumber;
    return kUntyped;
}

// The holder's type fits a value of class cls (a number read into an
// integer holder turns it into a double holder, except for a boolean).
bool holderTakesRead(TagRWData& a, ValueClass cls, int st)
{
    const DATATYPE holder = a.GetChanlDataType();
    switch (cls) {
        case kText:
            return holder == DATATYPE_STRING;
        case kUntyped:
            return holder == DATATYPE_NONE;
        case kNumber:
            // The comparison below uses the holder type read before this change, so an integer
            // holder answers true after becoming a double holder. Boolean elements keep the
            // integer holder.
            if (holder == DATATYPE_INT && st != AGL40_ST_BOOL) a.SetChanlDataType(DATATYPE_DOUBLE);
            return holder == DATATYPE_INT || holder == DATATYPE_DOUBLE;
    }
    return false;
}

// Puts one DTL part's value into its field (part numbers above 7 are
// skipped).
void putDTLPart(SymDataParse::DTLParts& p, SymDataParse::DTLParts_t part, unsigned int v)
{
    // Each value is cast to the field's width: a year wraps at 16 bits and the other byte fields
    // at 8; the nanosecond field takes the value as it is.
    switch (part) {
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

}  // namespace

// Only integer and double holders count as numeric; any other holder leaves value at HeldNumber's
// default. An integer held value is widened to double.
S7PlusTagDataParse::HeldNumber S7PlusTagDataParse::heldNumber(const TagRWData& a)
{
    HeldNumber held;
    const DATATYPE holder = a.GetChanlDataType();
    held.numeric = holder == DATATYPE_INT || holder == DATATYPE_DOUBLE;
    if (holder == DATATYPE_DOUBLE) {
        a.GetChanlValue(held.value);
    } else if (holder == DATATYPE_INT) {
        int64_t n = 0;
        a.GetChanlIntValue(n);
        held.value = static_cast<double>(n);
    }
    return held;
}

void S7PlusTagDataParse::_VtMatchError(const TagRWData& access)
{
    // Sixteen bytes hold any int that %d prints, sign and NUL included.
    char text[16];
    std::snprintf(text, sizeof text, "%d", access.GetIndex());
    printLog("VT-MATCH-ERR", text);
}

// Always answers 0; failures show only as error flags on the accesses. Null entries are skipped.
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
    // Order matters: DTL variables are taken before the holder check, since they fill the DTL map
    // rather than a channel value. The holder is checked and possibly turned into a double before
    // any getter runs.
    int vt = AGL40_TYPE_UNKNOWN;
    int st = AGL40_TYPE_UNKNOWN;
    if (!a.GetElementTypes(vt, st)) return false;
    if (st == AGL40_ST_DTL) return _ReadDTLParts(a, dtlOnly);
    // A pass limited to DTL variables leaves every other access untouched and unflagged.
    if (dtlOnly) return true;
    if (!holderTakesRead(a, classOf(vt, st), st)) return false;
    bool done = false;
    const bool ok = _ReadBySystemType(a, st, done);
    if (done) return ok;
    return _ReadByValueType(a, vt);
}

bool S7PlusTagDataParse::_ReadDTLParts(TagRWData& a, bool dtlOnly)
{
    auto it = m_mapDTL.find(a.GetIndex());
    if (it == m_mapDTL.end()) return dtlOnly;  // a DTL variable gives no channel value
    SymDataParse::DTLParts& p = it->second;
    // Fills the DTL parts kept under the access's index, so later part accesses and writes of the
    // same variable see the values just read.
    return AGLFn(m_agl.get())
               .AGL_Symbolic_GetAccessBufferS7_DTLParts(a.GetHandle(), a.GetBuffer(), a.GetBufferSize(), 0, &p.year,
                                                        &p.month, &p.day, &p.weekday, &p.hour, &p.minute, &p.second,
                                                        &p.nanosecond) == 0;
}

bool S7PlusTagDataParse::_ReadBySystemType(TagRWData& a, int st, bool& done)
{
    const AGL_PanelFunctionTable& fn = AGLFn(m_agl.get());
    const int h = a.GetHandle();
    const void* buf = a.GetBuffer();
    const int size = a.GetBufferSize();
    // done stays true for every handled system type, even when its getter fails, so the caller
    // does not try a value-type getter as well.
    done = true;
    switch (st) {
        case AGL40_ST_BOOL: {
            uint8_t v = 0;
            if (fn.AGL_Symbolic_GetAccessBufferUInt8(h, buf, size, 0, &v) != 0) return false;
            // A boolean keeps an integer holder when it has one; otherwise it is stored as 0.0 or
            // 1.0.
            if (a.GetChanlDataType() == DATATYPE_INT) return a.SetChanlIntValue(v) == 0;
            return a.SetChanlValue(static_cast<double>(v)) == 0;
        }
        case AGL40_ST_S5TIME:
        case AGL40_ST_TIMER: {
            uint32_t ms = 0;
            if (fn.AGL_Symbolic_GetAccessBufferS7_S5TimeMs(h, buf, size, 0, &ms) != 0) return false;
            // The S5TIME and TIMER system types share one getter and store the duration in
            // milliseconds as a number.
            return a.SetChanlValue(static_cast<double>(ms)) == 0;
        }
        case AGL40_ST_COUNTER: {
            uint16_t v = 0;
            if (fn.AGL_Symbolic_GetAccessBufferS7_Counter(h, buf, size, 0, &v) != 0) return false;
            return a.SetChanlValue(static_cast<double>(v)) == 0;
        }
        case AGL40_ST_DATE_AND_TIME: {
            uint16_t year = 0;
            uint8_t month = 0, day = 0, weekday = 0, hour = 0, minute = 0, second = 0;
            uint16_t ms = 0;
            if (fn.AGL_Symbolic_GetAccessBufferS7_Date_and_TimeParts(h, buf, size, 0, &year, &month, &day, &weekday,
                                                                     &hour, &minute, &second, &ms) != 0) {
                return false;
            }
            // The weekday read from the PLC is dropped from the text.
            return a.SetChanlValue(dateAndTimeText(year, month, day, hour, minute, second, ms)) == 0;
        }
        default:
            // Any other system type is left to the value-type getters.
            done = false;
            return false;
    }
}

bool S7PlusTagDataParse::_ReadByValueType(TagRWData& a, int vt)
{
    const AGL_PanelFunctionTable& fn = AGLFn(m_agl.get());
    const int h = a.GetHandle();
    const void* buf = a.GetBuffer();
    const int size = a.GetBufferSize();
    double number = 0.0;
    bool got = false;
    switch (vt) {
        case AGL40_VT_UINT8:
            got = readNumber<uint8_t>(fn.AGL_Symbolic_GetAccessBufferUInt8, h, buf, size, number);
            break;
        case AGL40_VT_UINT16:
            got = readNumber<uint16_t>(fn.AGL_Symbolic_GetAccessBufferUInt16, h, buf, size, number);
            break;
        case AGL40_VT_UINT32:
            got = readNumber<uint32_t>(fn.AGL_Symbolic_GetAccessBufferUInt32, h, buf, size, number);
            break;
        case AGL40_VT_UINT64:
            got = readNumber<uint64_t>(fn.AGL_Symbolic_GetAccessBufferUInt64, h, buf, size, number);
            break;
        case AGL40_VT_INT8:
            got = readNumber<int8_t>(fn.AGL_Symbolic_GetAccessBufferInt8, h, buf, size, number);
            break;
        case AGL40_VT_INT16:
            got = readNumber<int16_t>(fn.AGL_Symbolic_GetAccessBufferInt16, h, buf, size, number);
            break;
        case AGL40_VT_INT32:
            got = readNumber<int32_t>(fn.AGL_Symbolic_GetAccessBufferInt32, h, buf, size, number);
            break;
        case AGL40_VT_INT64:
            got = readNumber<int64_t>(fn.AGL_Symbolic_GetAccessBufferInt64, h, buf, size, number);
            break;
        case AGL40_VT_CHAR8:
            got = readNumber<char>(fn.AGL_Symbolic_GetAccessBufferChar8, h, buf, size, number);
            break;
        case AGL40_VT_CHAR16:
            got = readNumber<uint16_t>(fn.AGL_Symbolic_GetAccessBufferChar16, h, buf, size, number);
            break;
        case AGL40_VT_FLOAT32:
            got = readNumber<float>(fn.AGL_Symbolic_GetAccessBufferFloat32, h, buf, size, number);
            break;
        case AGL40_VT_FLOAT64:
            got = readNumber<double>(fn.AGL_Symbolic_GetAccessBufferFloat64, h, buf, size, number);
            break;
        case AGL40_VT_STRING8:
            return _ReadString8(a);
        case AGL40_VT_STRING16:
            return _ReadString16(a);
        default:  // S7_NUMBER, S7_DATETIME and anything else: no getter fits
            _VtMatchError(a);
            return false;
    }
    // A failing getter leaves the holder untouched and the access gets flagged.
    if (!got) return false;
    if (a.GetChanlDataType() == DATATYPE_INT) return a.SetChanlIntValue(static_cast<int64_t>(number)) == 0;
    return a.SetChanlValue(number) == 0;
}

bool S7PlusTagDataParse::_ReadString8(TagRWData& a)
{
    const int size = a.GetBufferSize();
    // The buffer is one element longer than the size offered to the getter, so its last byte stays
    // NUL whatever the getter writes.
    std::vector<char> dest(static_cast<std::size_t>(size) + 1, '\0');
    int length = 0;
    if (AGLFn(m_agl.get())
            .AGL_Symbolic_GetAccessBufferString8(a.GetHandle(), a.GetBuffer(), size, 0, dest.data(), size, &length) !=
        0) {
        return false;
    }
    std::string utf8;
    if (length > 0) {
        // The length is clipped to the offered size, so a longer reported length never reads past
        // the buffer.
        const std::size_t n = std::min(static_cast<std::size_t>(length), dest.size() - 1);
        if (!gbkTextToUtf8(std::string(dest.data(), n), utf8)) {
            ++m_nTextConversionFailures;  // a failed read, not an empty text
            return false;
        }
    }
    // A length of 0 stores an empty text, which counts as a good read.
    return a.SetChanlValue(utf8) == 0;
}

bool S7PlusTagDataParse::_ReadString16(TagRWData& a)
{
    const int size = a.GetBufferSize();
    std::vector<uint16_t> dest(static_cast<std::size_t>(size) + 1, 0);
    int length = 0;
    if (AGLFn(m_agl.get())
            .AGL_Symbolic_GetAccessBufferString16(a.GetHandle(), a.GetBuffer(), size, 0, dest.data(), size, &length) !=
        0) {
        return false;
    }
    std::string utf8;
    if (length > 0) {
        const std::size_t n = std::min(static_cast<std::size_t>(length), dest.size() - 1);
        utils::UnicodeToUtf8(std::u16string(dest.begin(), dest.begin() + static_cast<std::ptrdiff_t>(n)), utf8);
        const std::size_t nul = utf8.find('\0');
        // Cuts the text at its first NUL, so zero units inside the returned length do not reach
        // the holder.
        if (nul != std::string::npos) utf8.resize(nul);
    }
    return a.SetChanlValue(utf8) == 0;
}

// Answers how many accesses carry the error flag afterwards, including those flagged before this
// call. Null entries are neither written nor counted.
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
    int vt = AGL40_TYPE_UNKNOWN;
    int st = AGL40_TYPE_UNKNOWN;
    if (!a.GetElementTypes(vt, st)) return false;
    // The held number is taken once and shared by the system-type and value-type paths.
    const HeldNumber held = heldNumber(a);
    bool done = false;
    const bool ok = _WriteBySystemType(a, st, held, done);
    if (done) return ok;
    const ValueClass cls = classOf(vt, st);
    const DATATYPE holder = a.GetChanlDataType();
    // A numeric element needs an integer or double holder, a text element a string holder, and an
    // untyped element an empty holder; any mismatch is flagged without touching the buffer.
    if (cls == kNumber && !held.numeric) return false;
    if (cls == kText && holder != DATATYPE_STRING) return false;
    if (cls == kUntyped && holder != DATATYPE_NONE) return false;
    return _WriteByValueType(a, vt, held.value);
}

bool S7PlusTagDataParse::_WriteBySystemType(TagRWData& a, int st, const HeldNumber& held, bool& done)
{
    const AGL_PanelFunctionTable& fn = AGLFn(m_agl.get());
    const int h = a.GetHandle();
    void* buf = a.GetBuffer();
    const int size = a.GetBufferSize();
    done = true;
    switch (st) {
        case AGL40_ST_DTL:
            return _WriteDTLParts(a, held);
        case AGL40_ST_COUNTER: {
            uint32_t u = 0;
            if (!held.numeric || !truncToUInt32(held.value, u)) return false;
            // Truncated, then cut to its low 16 bits: 70000 becomes 4464, and 12.9 becomes 12.
            return fn.AGL_Symbolic_SetAccessBufferS7_Counter(h, buf, size, 0, static_cast<uint16_t>(u & 0xFFFFu)) == 0;
        }
        case AGL40_ST_S5TIME:
        case AGL40_ST_TIMER: {
            uint32_t u = 0;
            if (!held.numeric || !truncToUInt32(held.value, u)) return false;
            return fn.AGL_Symbolic_SetAccessBufferS7_S5TimeMs(h, buf, size, 0, u, 1) == 0;
        }
        case AGL40_ST_DATE_AND_TIME:
            return _WriteDateAndTime(a);
        default:
            done = false;
            return false;
    }
}

bool S7PlusTagDataParse::_WriteDTLParts(TagRWData& a, const HeldNumber& held)
{
    auto it = m_mapDTL.find(a.GetIndex());
    if (it == m_mapDTL.end()) return false;  // no part to write
    SymDataParse::DTLParts& p = it->second;
    // The parts map pairs each index with its part and value. Only the part of the access being
    // written takes the held value; the other parts keep what was stored for them.
    auto own = p.parts.find(a.GetIndex());
    if (own != p.parts.end()) {
        int64_t n = 0;
        // A non-numeric holder, or a value that does not round into 64 bits, writes nothing and
        // leaves the stored part unchanged.
        if (!held.numeric || !roundToInt64(held.value, n)) return false;
        own->second.second = static_cast<unsigned int>(n);
    }
    // Every stored part is copied into the fields before the write, so the whole DTL is sent with
    // one setter call.
    for (const auto& part : p.parts) putDTLPart(p, part.second.first, part.second.second);
    return AGLFn(m_agl.get())
               .AGL_Symbolic_SetAccessBufferS7_DTLParts(a.GetHandle(), a.GetBuffer(), a.GetBufferSize(), 0, p.year,
                                                        p.month, p.day, p.weekday, p.hour, p.minute, p.second,
                                                        p.nanosecond) == 0;
}

bool S7PlusTagDataParse::_WriteDateAndTime(TagRWData& a)
{
    if (a.GetChanlDataType() != DATATYPE_STRING) return false;
    std::string text;
    a.GetChanlValue(text);
    if (!isDTStringFormatOk(text)) return false;
    // Without a fraction the format's last field would find nothing; ".0" gives it a value. The
    // value is replaced just below anyway.
    if (text.find('.') == std::string::npos) text += ".0";
    unsigned short year = 0, ms = 0;
    unsigned char month = 0, day = 0, hour = 0, minute = 0, second = 0;
    std::sscanf(text.c_str(), kDTFormat, &year, &month, &day, &hour, &minute, &second, &ms);
    // sscanf reads ".5" as 5; the fraction rule gives 500, the milliseconds meant.
    ms = fractionMilliseconds(text);
    // The weekday is passed as 0 whatever the text says.
    return AGLFn(m_agl.get())
               .AGL_Symbolic_SetAccessBufferS7_Date_and_TimeParts(a.GetHandle(), a.GetBuffer(), a.GetBufferSize(), 0,
                                                                  year, month, day, 0, hour, minute, second, ms) == 0;
}

bool S7PlusTagDataParse::_WriteByValueType(TagRWData& a, int vt, double d)
{
    const AGL_PanelFunctionTable& fn = AGLFn(m_agl.get());
    const int h = a.GetHandle();
    void* buf = a.GetBuffer();
    const int size = a.GetBufferSize();
    int64_t n = 0;
    const bool integer =
        (vt >= AGL40_VT_UINT8 && vt <= AGL40_VT_UINT32) || (vt >= AGL40_VT_INT8 && vt <= AGL40_VT_CHAR16);
    // For these types one signed rounding serves all; out-of-range and non-finite values write
    // nothing. The 64-bit types round in their own cases.
    if (integer && !roundToInt64(d, n)) return false;
    switch (vt) {
        case AGL40_VT_UINT8:
            return writeInteger<uint8_t>(fn.AGL_Symbolic_SetAccessBufferUInt8, h, buf, size, n);
        case AGL40_VT_UINT16:
            return writeInteger<uint16_t>(fn.AGL_Symbolic_SetAccessBufferUInt16, h, buf, size, n);
        case AGL40_VT_UINT32:
            return writeInteger<uint32_t>(fn.AGL_Symbolic_SetAccessBufferUInt32, h, buf, size, n);
        case AGL40_VT_UINT64: {
            uint64_t u = 0;
            if (!roundToUInt64(d, u)) return false;
            return fn.AGL_Symbolic_SetAccessBufferUInt64(h, buf, size, 0, u) == 0;
        }
        case AGL40_VT_INT8:
            return writeInteger<int8_t>(fn.AGL_Symbolic_SetAccessBufferInt8, h, buf, size, n);
        case AGL40_VT_INT16:
            return writeInteger<int16_t>(fn.AGL_Symbolic_SetAccessBufferInt16, h, buf, size, n);
        case AGL40_VT_INT32:
            return writeInteger<int32_t>(fn.AGL_Symbolic_SetAccessBufferInt32, h, buf, size, n);
        case AGL40_VT_INT64: {
            if (!roundToInt64(d, n)) return false;
            return fn.AGL_Symbolic_SetAccessBufferInt64(h, buf, size, 0, n) == 0;
        }
        case AGL40_VT_CHAR8:
            return writeInteger<char>(fn.AGL_Symbolic_SetAccessBufferChar8, h, buf, size, n);
        case AGL40_VT_CHAR16:
            return writeInteger<uint16_t>(fn.AGL_Symbolic_SetAccessBufferChar16, h, buf, size, n);
        case AGL40_VT_FLOAT32: {
            // Finite values beyond float range, e.g. 3.5e38, write nothing; NaN and infinities
            // pass to the setter as they are.
            if (std::isfinite(d) && std::fabs(d) > static_cast<double>(FLT_MAX)) return false;
            return fn.AGL_Symbolic_SetAccessBufferFloat32(h, buf, size, 0, static_cast<float>(d)) == 0;
        }
        case AGL40_VT_FLOAT64:
            // The double goes out unchanged, NaN and infinities included.
            return fn.AGL_Symbolic_SetAccessBufferFloat64(h, buf, size, 0, d) == 0;
        case AGL40_VT_STRING8:
            return _WriteString8(a);
        case AGL40_VT_STRING16:
            return _WriteString16(a);
        default:  // S7_NUMBER, S7_DATETIME and anything else: no setter fits
            _VtMatchError(a);
            return false;
    }
}

bool S7PlusTagDataParse::_WriteString8(TagRWData& a)
{
    const AGL_PanelFunctionTable& fn = AGLFn(m_agl.get());
    std::string text;
    a.GetChanlValue(text);
    if (text.empty())
        return fn.AGL_Symbolic_SetAccessBufferString8(a.GetHandle(), a.GetBuffer(), a.GetBufferSize(), 0, "", 1) == 0;
    std::string gbk;
    // Text that cannot be converted to GB18030 writes nothing, and the access is flagged.
    if (!utils::tryUtf8ToGbk(text, gbk)) return false;
    return fn.AGL_Symbolic_SetAccessBufferString8(a.GetHandle(), a.GetBuffer(), a.GetBufferSize(), 0, gbk.data(),
                                                  static_cast<int>(gbk.size())) == 0;
}

bool S7PlusTagDataParse::_WriteString16(TagRWData& a)
{
    const AGL_PanelFunctionTable& fn = AGLFn(m_agl.get());
    std::string text;
    a.GetChanlValue(text);
    if (text.empty()) {
        const uint16_t zero = 0;
        // An empty value is written as a single zero unit.
        return fn.AGL_Symbolic_SetAccessBufferString16(a.GetHandle(), a.GetBuffer(), a.GetBufferSize(), 0, &zero, 1) ==
               0;
    }
    std::u16string units;
    // UTF-8 that does not convert to UTF-16 writes nothing, and the access is flagged.
    if (!utils::tryUtf8ToUnicode(text, units)) return false;
    std::vector<uint16_t> data(units.begin(), units.end());
    return fn.AGL_Symbolic_SetAccessBufferString16(a.GetHandle(), a.GetBuffer(), a.GetBufferSize(), 0, data.data(),
                                                   static_cast<int>(data.size())) == 0;
}
