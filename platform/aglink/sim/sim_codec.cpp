/*
 * Converts between PLC values held as big-endian byte buffers and host numbers or text. Calendar
 * helpers count days from 1970-01-01 and feed the weekday fields of Date_And_Time and DTL and the
 * day count of DATE. S5Time, counters and Date_And_Time use BCD digits, while DTL is plain binary.
 * validateValue and initDefault walk arrays by element size and structs by member offset, handling
 * DTL as one unit. valueFromText and valueToText choose a case first by system type, then fall
 * back to the raw value type for plain numbers.
 */
#include "sim_codec.h"

#include <cerrno>
#include <cinttypes>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace aglsim {

// ---- Calendar ----------------------------------------------------------------

namespace {

// Gregorian rule: 2000 is a leap year, 1900 is not.
bool leap(int y)
{
    return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}

// Expects m in 1..12 because it indexes d[m - 1]; validDate checks the month before calling.
int daysInMonth(int y, int m)
{
    static const int d[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return (m == 2 && leap(y)) ? 29 : d[m - 1];
}

// A byte is valid BCD only when both nibbles are 0..9; for example, 0x5A fails.
bool isBcdByte(uint8_t b)
{
    return (b >> 4) <= 9 && (b & 0x0F) <= 9;
}
// Expects v in 0..99; for example, 59 becomes 0x59.
uint8_t toBcd(int v)
{
    return static_cast<uint8_t>(((v / 10) << 4) | (v % 10));
}
int fromBcd(uint8_t b)
{
    return (b >> 4) * 10 + (b & 0x0F);
}

}  // namespace

bool validDate(int year, int month, int day)
{
    return month >= 1 && month <= 12 && day >= 1 && day <= daysInMonth(year, month);
}

// Returns days relative to 1970-01-01 by counting years from March, so the leap day falls at the
// end of a year; Jan and Feb count toward the year before. Example 1970-03-01: era 4, yoe 370, doy
// 0, doe 135139, giving 584388 + 135139 - 719468 = 59.
int64_t daysFromCivil(int y, int m, int d)
{
    y -= m <= 2;
    // Floors the division for negative years so that era stays correct before year 0.
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int64_t yoe = y - era * 400;
    const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

// Inverse of daysFromCivil: z is a day count from 1970-01-01, shifted first to an epoch that
// starts on March 1 of year 0.
void civilFromDays(int64_t z, int& year, int& month, int& day)
{
    z += 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const int64_t doe = z - era * 146097;
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int64_t mp = (5 * doy + 2) / 153;
    day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    year = static_cast<int>(yoe + era * 400 + (month <= 2));
}

int weekdayS7(int year, int month, int day)
{
    // 1970-01-01 was a Thursday (5 in the PLC's numbering, Sunday = 1).
    int64_t days = daysFromCivil(year, month, day);
    // Day 0 maps to 4 (Thursday when 0 is Sunday). C++ % can be negative, so 1969-12-31 gives -1 +
    // 4 = 3 (Wednesday) and reports 4.
    int64_t w = (days + 4) % 7;  // 0 = Sunday
    if (w < 0) w += 7;
    return static_cast<int>(w) + 1;
}

// ---- S5Time and Counter -------------------------------------------------------

int encodeS5Time(uint32_t ms, bool round, uint8_t* out)
{
    // Tries the bases 10 ms, 100 ms, 1 s and 10 s in that order, so the finest base whose value
    // fits in three digits wins. Example: 12345 ms with rounding gives 1235 (too big) at base 10,
    // then 123 at base 100, so the word is 0x1123 and decodes to 12300 ms. Without rounding, 12345
    // divides evenly by no base and fails.
    static const uint32_t bases[] = {10, 100, 1000, 10000};
    for (uint16_t code = 0; code < 4; ++code) {
        uint32_t base = bases[code];
        uint64_t v;
        if (round) {
            v = (static_cast<uint64_t>(ms) + base / 2) / base;
        } else {
            if (ms % base != 0) continue;
            v = ms / base;
        }
        if (v > 999) continue;
        // Bits 12-13 hold the base code, and the low 12 bits hold three BCD digits.
        uint16_t word = static_cast<uint16_t>((code << 12) | ((v / 100) << 8) | (((v / 10) % 10) << 4) | (v % 10));
        putBE16(out, word);
        return AGL40_SUCCESS;
    }
    return AGL40_E_VALUE_RANGE;
}

int decodeS5Time(const uint8_t* in, uint32_t* ms)
{
    uint16_t w = getBE16(in);
    // The two top bits must be clear, and bits 12-13 then pick the base.
    if (w & 0xC000) return AGL40_E_INVALID_DATA;
    int d2 = (w >> 8) & 0xF, d1 = (w >> 4) & 0xF, d0 = w & 0xF;
    if (d2 > 9 || d1 > 9 || d0 > 9) return AGL40_E_INVALID_DATA;
    static const uint32_t bases[] = {10, 100, 1000, 10000};
    *ms = static_cast<uint32_t>(d2 * 100 + d1 * 10 + d0) * bases[(w >> 12) & 3];
    return AGL40_SUCCESS;
}

int encodeCounter(uint16_t value, uint8_t* out)
{
    // Three BCD digits with a zero top nibble; for example, 123 becomes 0x0123.
    if (value > 999) return AGL40_E_VALUE_RANGE;
    putBE16(out, static_cast<uint16_t>(((value / 100) << 8) | (((value / 10) % 10) << 4) | (value % 10)));
    return AGL40_SUCCESS;
}

int decodeCounter(const uint8_t* in, uint16_t* value)
{
    uint16_t w = getBE16(in);
    if (w & 0xF000) return AGL40_E_INVALID_DATA;
    int d2 = (w >> 8) & 0xF, d1 = (w >> 4) & 0xF, d0 = w & 0xF;
    if (d2 > 9 || d1 > 9 || d0 > 9) return AGL40_E_INVALID_DATA;
    *value = static_cast<uint16_t>(d2 * 100 + d1 * 10 + d0);
    return AGL40_SUCCESS;
}

// ---- Date_And_Time and DTL ----------------------------------------------------

int encodeDT(const DtParts& p, uint8_t* out)
{
    // The two-digit year only covers 1990..2089, matching the century split in decodeDT.
    if (p.year < 1990 || p.year > 2089 || !validDate(p.year, p.month, p.day) || p.hour < 0 || p.hour > 23 ||
        p.minute < 0 || p.minute > 59 || p.second < 0 || p.second > 59 || p.ms < 0 || p.ms > 999)
        return AGL40_E_VALUE_RANGE;
    out[0] = toBcd(p.year % 100);
    out[1] = toBcd(p.month);
    out[2] = toBcd(p.day);
    out[3] = toBcd(p.hour);
    out[4] = toBcd(p.minute);
    out[5] = toBcd(p.second);
    // Byte 6 holds the hundreds and tens of ms. Byte 7 holds the units in its high nibble and the
    // weekday in its low nibble. Example: ms 123 gives 0x12 and 0x3w.
    out[6] = toBcd(p.ms / 10);
    // The weekday always comes from the date; any weekday the caller put in p is ignored.
    out[7] = static_cast<uint8_t>(((p.ms % 10) << 4) | weekdayS7(p.year, p.month, p.day));
    return AGL40_SUCCESS;
}

int decodeDT(const uint8_t* in, DtParts& p)
{
    // Bytes 0..6 must be full BCD. In byte 7 only the high nibble is a digit, and the low nibble
    // is checked below as a weekday.
    for (int i = 0; i < 7; ++i)
        if (!isBcdByte(in[i])) return AGL40_E_INVALID_DATA;
    if ((in[7] >> 4) > 9) return AGL40_E_INVALID_DATA;
    int yy = fromBcd(in[0]);
    // 90..99 map to the 1990s and 00..89 to the 2000s.
    p.year = yy >= 90 ? 1900 + yy : 2000 + yy;
    p.month = fromBcd(in[1]);
    p.day = fromBcd(in[2]);
    p.hour = fromBcd(in[3]);
    p.minute = fromBcd(in[4]);
    p.second = fromBcd(in[5]);
    p.ms = fromBcd(in[6]) * 10 + (in[7] >> 4);
    p.weekday = in[7] & 0x0F;
    // The weekday is range-checked only, not compared against the date.
    if (!validDate(p.year, p.month, p.day) || p.hour > 23 || p.minute > 59 || p.second > 59 || p.weekday < 1 ||
        p.weekday > 7)
        return AGL40_E_INVALID_DATA;
    return AGL40_SUCCESS;
}

namespace {

bool dtlInRange(const DtlParts& p)
{
    // nanosecond is compared against 999999999 only, and the weekday is not checked.
    return p.year >= 1970 && p.year <= 2262 && validDate(p.year, p.month, p.day) && p.hour >= 0 && p.hour <= 23 &&
           p.minute >= 0 && p.minute <= 59 && p.second >= 0 && p.second <= 59 && p.nanosecond <= 999999999u;
}

}  // namespace

int encodeDTL(const DtlParts& p, uint8_t* out)
{
    if (!dtlInRange(p)) return AGL40_E_VALUE_RANGE;
    // The 12-byte layout is: year BE16, then month, day, weekday, hour, minute and second at bytes
    // 2..7, then nanoseconds BE32 at byte 8.
    putBE16(out, static_cast<uint16_t>(p.year));
    out[2] = static_cast<uint8_t>(p.month);
    out[3] = static_cast<uint8_t>(p.day);
    out[4] = static_cast<uint8_t>(weekdayS7(p.year, p.month, p.day));
    out[5] = static_cast<uint8_t>(p.hour);
    out[6] = static_cast<uint8_t>(p.minute);
    out[7] = static_cast<uint8_t>(p.second);
    putBE32(out + 8, p.nanosecond);
    return AGL40_SUCCESS;
}

// Copies fields without any checks; validateDTL adds the range test.
void decodeDTL(const uint8_t* in, DtlParts& p)
{
    p.year = getBE16(in);
    p.month = in[2];
    p.day = in[3];
    p.weekday = in[4];
    p.hour = in[5];
    p.minute = in[6];
    p.second = in[7];
    p.nanosecond = getBE32(in + 8);
}

int validateDTL(const uint8_t* in)
{
    DtlParts p;
    decodeDTL(in, p);
    return dtlInRange(p) ? AGL40_SUCCESS : AGL40_E_INVALID_DATA;
}

// ---- Whole values ----------------------------------------------------------------

namespace {

// Only types with restricted encodings are checked; any byte pattern passes for the other
// elementary types.
int validateElementary(const TypeDef& t, const uint8_t* in)
{
    switch (t.systemType) {
        case AGL40_ST_S5TIME:
        case AGL40_ST_TIMER: {
            uint32_t ms;
            return decodeS5Time(in, &ms);
        }
        case AGL40_ST_COUNTER: {
            uint16_t v;
            return decodeCounter(in, &v);
        }
        case AGL40_ST_DATE_AND_TIME: {
            DtParts p;
            return decodeDT(in, p);
        }
        case AGL40_ST_STRING:
            // Only the current length in byte 1 is checked against maxLen; byte 0 is not
            // inspected.
            return in[1] <= t.maxLen ? AGL40_SUCCESS : AGL40_E_INVALID_DATA;
        case AGL40_ST_WSTRING:
            return getBE16(in + 2) <= t.maxLen ? AGL40_SUCCESS : AGL40_E_INVALID_DATA;
        case AGL40_ST_TIME_OF_DAY:
            // Time of day is in milliseconds since midnight, so it must stay below 24 h.
            return getBE32(in) < 86400000u ? AGL40_SUCCESS : AGL40_E_INVALID_DATA;
        default:
            return AGL40_SUCCESS;
    }
}

}  // namespace

int validateValue(const TypeDef& t, const uint8_t* in)
{
    // A DTL struct is checked as one value before the form switch, so its members are not visited
    // one by one.
    if (t.systemType == AGL40_ST_DTL && t.form == Form::Struct) return validateDTL(in);
    switch (t.form) {
        case Form::Elementary:
            return validateElementary(t, in);
        case Form::Array:
            // Elements are contiguous at element->size strides, and the first failing element's
            // code is returned.
            for (uint64_t i = 0; i < t.count; ++i) {
                int rc = validateValue(*t.element, in + i * t.element->size);
                if (rc != AGL40_SUCCESS) return rc;
            }
            return AGL40_SUCCESS;
        case Form::Struct:
            for (const Member& m : t.members) {
                // Members without a value take up no checked bytes.
                if (!m.hasValue) continue;
                int rc = validateValue(*m.type, in + m.offset);
                if (rc != AGL40_SUCCESS) return rc;
            }
            return AGL40_SUCCESS;
    }
    return AGL40_E_INVALID_DATA;
}

void initDefault(const TypeDef& t, uint8_t* out)
{
    // Types that don't need initialisation keep whatever bytes the buffer already holds.
    if (!t.needsInit) return;
    if (t.systemType == AGL40_ST_DTL && t.form == Form::Struct) {
        // A DTL is filled as one unit from DtlParts' default values.
        encodeDTL(DtlParts(), out);
        return;
    }
    switch (t.form) {
        case Form::Elementary:
            if (t.systemType == AGL40_ST_STRING) {
                // Sets the maximum length and an empty current length, leaving the character bytes
                // untouched.
                out[0] = static_cast<uint8_t>(t.maxLen);
                out[1] = 0;
            } else if (t.systemType == AGL40_ST_WSTRING) {
                putBE16(out, static_cast<uint16_t>(t.maxLen));
                putBE16(out + 2, 0);
            } else if (t.systemType == AGL40_ST_DATE_AND_TIME) {
                encodeDT(DtParts(), out);
            }
            return;
        case Form::Array:
            for (uint64_t i = 0; i < t.count; ++i) initDefault(*t.element, out + i * t.element->size);
            return;
        case Form::Struct:
            for (const Member& m : t.members)
                if (m.hasValue) initDefault(*m.type, out + m.offset);
            return;
    }
}

// ---- UTF-8 / UTF-16 -----------------------------------------------------------------

bool utf8ToUtf16(const std::string& in, std::u16string& out)
{
    // Fails on a bad lead byte, a cut-off sequence, a non-continuation byte, an overlong form, a
    // surrogate code point or anything above U+10FFFF; out keeps the partial result on failure.
    out.clear();
    size_t i = 0;
    while (i < in.size()) {
        unsigned char c = static_cast<unsigned char>(in[i]);
        uint32_t cp;
        int extra;
        if (c < 0x80) {
            cp = c;
            extra = 0;
        } else if ((c & 0xE0) == 0xC0) {
            cp = c & 0x1F;
            extra = 1;
        } else if ((c & 0xF0) == 0xE0) {
            cp = c & 0x0F;
            extra = 2;
        } else if ((c & 0xF8) == 0xF0) {
            cp = c & 0x07;
            extra = 3;
        } else
            return false;
        // Example: a lone 0xC3 at the end has i 0, extra 1, and 1 >= 1, so it is rejected.
        if (i + extra >= in.size()) return false;
        for (int k = 1; k <= extra; ++k) {
            unsigned char cc = static_cast<unsigned char>(in[i + k]);
            if ((cc & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (cc & 0x3F);
        }
        static const uint32_t minCp[] = {0, 0x80, 0x800, 0x10000};
        // minCp rejects overlong forms; for example, C0 80 decodes to 0, which is below 0x80.
        if (cp < minCp[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
        // Example: U+1F600 becomes 0xF600, then high unit 0xD83D and low unit 0xDE00.
        if (cp >= 0x10000) {
            cp -= 0x10000;
            out += static_cast<char16_t>(0xD800 + (cp >> 10));
            out += static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
        } else {
            out += static_cast<char16_t>(cp);
        }
        i += extra + 1;
    }
    return true;
}

// Never fails: valid pairs are joined and a lone surrogate becomes U+FFFD.
std::string utf16ToUtf8(const std::u16string& in)
{
    std::string out;
    for (size_t i = 0; i < in.size(); ++i) {
        uint32_t cp = in[i];
        if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < in.size() && in[i + 1] >= 0xDC00 && in[i + 1] <= 0xDFFF) {
            // Example: D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
            cp = 0x10000 + ((cp - 0xD800) << 10) + (in[i + 1] - 0xDC00);
            ++i;
        } else if (cp >= 0xD800 && cp <= 0xDFFF) {
            cp = 0xFFFD;  // lone surrogate
        }
        if (cp < 0x80) {
            out += static_cast<char>(cp);
        } else if (cp < 0x800) {
            out += static_cast<char>(0xC0 | (cp >> 6));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else if (cp < 0x10000) {
            out += static_cast<char>(0xE0 | (cp >> 12));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (cp >> 18));
            out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        }
    }
    return out;
}

// ---- Text form ------------------------------------------------------------------------

namespace {

// The prefix "16#" selects hex, so "16#FF" is 255. A sign or leading space is rejected before
// strtoull, which would otherwise accept them. Since the size must exceed 3, the text "16#" alone
// is read as decimal and fails on '#'.
bool parseUnsigned(const std::string& s, uint64_t max, uint64_t& v)
{
    const char* p = s.c_str();
    int base = 10;
    if (s.size() > 3 && s[0] == '1' && s[1] == '6' && s[2] == '#') {
        p += 3;
        base = 16;
    }
    if (*p == '\0' || *p == '-' || *p == '+' || *p == ' ') return false;
    errno = 0;
    char* end = nullptr;
    unsigned long long r = std::strtoull(p, &end, base);
    // errno catches overflow inside strtoull, and max enforces the target type's range.
    if (errno != 0 || *end != '\0' || r > max) return false;
    v = r;
    return true;
}

bool parseSigned(const std::string& s, int64_t min, int64_t max, int64_t& v)
{
    const char* p = s.c_str();
    // Decimal only; a leading '-' is allowed, and a '+' or leading space is rejected.
    if (*p == '\0' || *p == '+' || *p == ' ') return false;
    errno = 0;
    char* end = nullptr;
    long long r = std::strtoll(p, &end, 10);
    if (errno != 0 || *end != '\0' || r < min || r > max) return false;
    v = r;
    return true;
}

// Reads exactly `digits` decimal digits (or 1..digits when flexible).
bool readNum(const char*& p, int minDigits, int maxDigits, int& v)
{
    // Stops after maxDigits even if more digits follow, so the caller's separator check then fails
    // on the extra digit.
    int n = 0;
    v = 0;
    while (n < maxDigits && *p >= '0' && *p <= '9') {
        v = v * 10 + (*p - '0');
        ++p;
        ++n;
    }
    return n >= minDigits;
}

// "YYYY-MM-DD-hh:mm:ss[.f...]" with 1..maxFrac fraction digits as a decimal
// fraction; frac receives the fraction scaled to maxFrac digits.
bool parseDateTime(const std::string& s, int maxFrac, int& y, int& mo, int& d, int& h, int& mi, int& sec, int64_t& frac)
{
    const char* p = s.c_str();
    // The year here takes 1..4 digits, unlike parseDate, which needs exactly 4.
    if (!readNum(p, 1, 4, y) || *p++ != '-') return false;
    if (!readNum(p, 1, 2, mo) || *p++ != '-') return false;
    if (!readNum(p, 1, 2, d) || *p++ != '-') return false;
    if (!readNum(p, 1, 2, h) || *p++ != ':') return false;
    if (!readNum(p, 1, 2, mi) || *p++ != ':') return false;
    if (!readNum(p, 1, 2, sec)) return false;
    frac = 0;
    if (*p == '.') {
        ++p;
        int n = 0;
        // Digits beyond maxFrac are not consumed, so the final '\0' test rejects them.
        while (*p >= '0' && *p <= '9' && n < maxFrac) {
            frac = frac * 10 + (*p - '0');
            ++p;
            ++n;
        }
        if (n == 0) return false;
        // Pads to maxFrac digits. Example: ".5" gives 500 ms with maxFrac 3, or 500000000 ns with
        // maxFrac 9.
        for (; n < maxFrac; ++n) frac *= 10;
    }
    // No range checks here; the encoders that receive these fields check them.
    return *p == '\0';
}

bool parseDate(const std::string& s, int& y, int& mo, int& d)
{
    const char* p = s.c_str();
    if (!readNum(p, 4, 4, y) || *p++ != '-') return false;
    if (!readNum(p, 1, 2, mo) || *p++ != '-') return false;
    if (!readNum(p, 1, 2, d)) return false;
    return *p == '\0' && validDate(y, mo, d);
}

// Output is cut at 127 characters, which is enough for the fixed formats used below.
std::string fmt(const char* f, ...)
{
    char buf[128];
    va_list ap;
    va_start(ap, f);
    std::vsnprintf(buf, sizeof buf, f, ap);
    va_end(ap);
    return buf;
}

}  // namespace

int valueFromText(const TypeDef& t, const std::string& text, uint8_t* out)
{
    if (t.form == Form::Struct && t.systemType == AGL40_ST_DTL) {
        DtlParts p;
        int64_t frac;
        // A text that doesn't parse gives AGL40_E_PARAMETER, while out-of-range fields give
        // AGL40_E_VALUE_RANGE from encodeDTL.
        if (!parseDateTime(text, 9, p.year, p.month, p.day, p.hour, p.minute, p.second, frac)) return AGL40_E_PARAMETER;
        p.nanosecond = static_cast<uint32_t>(frac);
        return encodeDTL(p, out);
    }
    if (t.form != Form::Elementary) return AGL40_E_NO_VALUE;
    uint64_t u = 0;
    int64_t s = 0;
    switch (t.systemType) {
        case AGL40_ST_BOOL:
            // Only these exact spellings are accepted; "True" is rejected.
            if (text == "true" || text == "TRUE" || text == "1")
                out[0] = 1;
            else if (text == "false" || text == "FALSE" || text == "0")
                out[0] = 0;
            else
                return AGL40_E_PARAMETER;
            return AGL40_SUCCESS;
        case AGL40_ST_CHAR:
            // One byte only, so a multi-byte UTF-8 character is rejected.
            if (text.size() != 1) return AGL40_E_PARAMETER;
            out[0] = static_cast<uint8_t>(text[0]);
            return AGL40_SUCCESS;
        case AGL40_ST_WCHAR: {
            std::u16string w;
            // Must be one UTF-16 unit, so a character needing a surrogate pair is rejected.
            if (!utf8ToUtf16(text, w) || w.size() != 1) return AGL40_E_PARAMETER;
            putBE16(out, static_cast<uint16_t>(w[0]));
            return AGL40_SUCCESS;
        }
        case AGL40_ST_STRING:
            // Length is in bytes. The layout is max length, current length, then maxLen bytes,
            // zero-padded past the text.
            if (text.size() > t.maxLen) return AGL40_E_STRING_TOO_LONG;
            out[0] = static_cast<uint8_t>(t.maxLen);
            out[1] = static_cast<uint8_t>(text.size());
            std::memset(out + 2, 0, t.maxLen);
            std::memcpy(out + 2, text.data(), text.size());
            return AGL40_SUCCESS;
        case AGL40_ST_WSTRING: {
            std::u16string w;
            if (!utf8ToUtf16(text, w)) return AGL40_E_PARAMETER;
            // Length counts UTF-16 units. The layout is BE16 max, BE16 current, then maxLen BE16
            // units, zero-padded.
            if (w.size() > t.maxLen) return AGL40_E_STRING_TOO_LONG;
            putBE16(out, static_cast<uint16_t>(t.maxLen));
            putBE16(out + 2, static_cast<uint16_t>(w.size()));
            std::memset(out + 4, 0, 2u * t.maxLen);
            for (size_t i = 0; i < w.size(); ++i) putBE16(out + 4 + 2 * i, static_cast<uint16_t>(w[i]));
            return AGL40_SUCCESS;
        }
        case AGL40_ST_S5TIME:
        case AGL40_ST_TIMER:
            // Milliseconds are rounded to the chosen base; for example, "12345" is stored as
            // 12300.
            if (!parseUnsigned(text, 0xFFFFFFFFu, u)) return AGL40_E_PARAMETER;
            return encodeS5Time(static_cast<uint32_t>(u), true, out);
        case AGL40_ST_COUNTER:
            // Any parse failure here, even non-numeric text, reports AGL40_E_VALUE_RANGE rather
            // than AGL40_E_PARAMETER.
            if (!parseUnsigned(text, 999, u)) return AGL40_E_VALUE_RANGE;
            return encodeCounter(static_cast<uint16_t>(u), out);
        case AGL40_ST_DATE_AND_TIME: {
            DtParts p;
            int64_t frac;
            if (!parseDateTime(text, 3, p.year, p.month, p.day, p.hour, p.minute, p.second, frac))
                return AGL40_E_PARAMETER;
            p.ms = static_cast<int>(frac);
            return encodeDT(p, out);
        }
        case AGL40_ST_DATE: {
            int y, m, d;
            if (!parseDate(text, y, m, d)) return AGL40_E_PARAMETER;
            // Stored as a 16-bit count of days from 1990-01-01; for example, "1990-01-02" is 1,
            // and earlier dates are rejected.
            int64_t days = daysFromCivil(y, m, d) - daysFromCivil(1990, 1, 1);
            if (days < 0 || days > 0xFFFF) return AGL40_E_VALUE_RANGE;
            putBE16(out, static_cast<uint16_t>(days));
            return AGL40_SUCCESS;
        }
        case AGL40_ST_TIME_OF_DAY:
            // Text is milliseconds since midnight, 0..86399999.
            if (!parseUnsigned(text, 86399999u, u)) return AGL40_E_VALUE_RANGE;
            putBE32(out, static_cast<uint32_t>(u));
            return AGL40_SUCCESS;
        default:
            break;
    }
    // Types not handled above fall back to their raw value type. Signed values are stored as two's
    // complement, big-endian.
    switch (t.valueType) {
        case AGL40_VT_UINT8:
            if (!parseUnsigned(text, 0xFF, u)) return AGL40_E_VALUE_RANGE;
            out[0] = static_cast<uint8_t>(u);
            return AGL40_SUCCESS;
        case AGL40_VT_UINT16:
            if (!parseUnsigned(text, 0xFFFF, u)) return AGL40_E_VALUE_RANGE;
            putBE16(out, static_cast<uint16_t>(u));
            return AGL40_SUCCESS;
        case AGL40_VT_UINT32:
            if (!parseUnsigned(text, 0xFFFFFFFFu, u)) return AGL40_E_VALUE_RANGE;
            putBE32(out, static_cast<uint32_t>(u));
            return AGL40_SUCCESS;
        case AGL40_VT_UINT64:
            if (!parseUnsigned(text, UINT64_MAX, u)) return AGL40_E_VALUE_RANGE;
            putBE64(out, u);
            return AGL40_SUCCESS;
        case AGL40_VT_INT8:
            if (!parseSigned(text, INT8_MIN, INT8_MAX, s)) return AGL40_E_VALUE_RANGE;
            out[0] = static_cast<uint8_t>(s);
            return AGL40_SUCCESS;
        case AGL40_VT_INT16:
            if (!parseSigned(text, INT16_MIN, INT16_MAX, s)) return AGL40_E_VALUE_RANGE;
            putBE16(out, static_cast<uint16_t>(s));
            return AGL40_SUCCESS;
        case AGL40_VT_INT32:
            if (!parseSigned(text, INT32_MIN, INT32_MAX, s)) return AGL40_E_VALUE_RANGE;
            putBE32(out, static_cast<uint32_t>(s));
            return AGL40_SUCCESS;
        case AGL40_VT_INT64:
            if (!parseSigned(text, INT64_MIN, INT64_MAX, s)) return AGL40_E_VALUE_RANGE;
            putBE64(out, static_cast<uint64_t>(s));
            return AGL40_SUCCESS;
        case AGL40_VT_FLOAT32:
        case AGL40_VT_FLOAT64: {
            if (text.empty() || text[0] == ' ') return AGL40_E_PARAMETER;
            errno = 0;
            char* end = nullptr;
            double d = std::strtod(text.c_str(), &end);
            if (*end != '\0') return AGL40_E_PARAMETER;
            if (t.valueType == AGL40_VT_FLOAT32) {
                // Finite values beyond the largest float are rejected, while infinities and NaN
                // from strtod pass through.
                if (std::isfinite(d) && std::fabs(d) > 3.4028234663852886e38) return AGL40_E_VALUE_RANGE;
                float f = static_cast<float>(d);
                uint32_t bits;
                std::memcpy(&bits, &f, 4);
                putBE32(out, bits);
            } else {
                uint64_t bits;
                std::memcpy(&bits, &d, 8);
                putBE64(out, bits);
            }
            return AGL40_SUCCESS;
        }
        default:
            return AGL40_E_NO_VALUE;
    }
}

std::string valueToText(const TypeDef& t, const uint8_t* in)
{
    // DTL is printed without range checks, always with nine fraction digits.
    if (t.form == Form::Struct && t.systemType == AGL40_ST_DTL) {
        DtlParts p;
        decodeDTL(in, p);
        return fmt("%04d-%02d-%02d-%02d:%02d:%02d.%09u", p.year, p.month, p.day, p.hour, p.minute, p.second,
                   p.nanosecond);
    }
    // Non-elementary types other than DTL have no text form and give an empty string.
    if (t.form != Form::Elementary) return std::string();
    switch (t.systemType) {
        case AGL40_ST_BOOL:
            // Any nonzero byte reads as true.
            return in[0] ? "true" : "false";
        case AGL40_ST_CHAR:
            return std::string(1, static_cast<char>(in[0]));
        case AGL40_ST_WCHAR:
            return utf16ToUtf8(std::u16string(1, static_cast<char16_t>(getBE16(in))));
        case AGL40_ST_STRING: {
            // The length is clamped to maxLen so reading stays inside the value's buffer.
            size_t n = in[1] <= t.maxLen ? in[1] : t.maxLen;
            return std::string(reinterpret_cast<const char*>(in + 2), n);
        }
        case AGL40_ST_WSTRING: {
            size_t n = getBE16(in + 2);
            if (n > t.maxLen) n = t.maxLen;
            std::u16string w;
            for (size_t i = 0; i < n; ++i) w += static_cast<char16_t>(getBE16(in + 4 + 2 * i));
            return utf16ToUtf8(w);
        }
        case AGL40_ST_S5TIME:
        case AGL40_ST_TIMER: {
            uint32_t ms = 0;
            // Encodings that don't decode produce the text "invalid" rather than an error code.
            if (decodeS5Time(in, &ms) != AGL40_SUCCESS) return "invalid";
            return std::to_string(ms);
        }
        case AGL40_ST_COUNTER: {
            uint16_t v = 0;
            if (decodeCounter(in, &v) != AGL40_SUCCESS) return "invalid";
            return std::to_string(v);
        }
        case AGL40_ST_DATE_AND_TIME: {
            DtParts p;
            if (decodeDT(in, p) != AGL40_SUCCESS) return "invalid";
            // Three fraction digits match what valueFromText accepts for Date_And_Time.
            return fmt("%04d-%02d-%02d-%02d:%02d:%02d.%03d", p.year, p.month, p.day, p.hour, p.minute, p.second, p.ms);
        }
        case AGL40_ST_DATE: {
            int y, m, d;
            // Inverse of the text parse: 1990-01-01 plus the stored day count.
            civilFromDays(daysFromCivil(1990, 1, 1) + getBE16(in), y, m, d);
            return fmt("%04d-%02d-%02d", y, m, d);
        }
        default:
            break;
    }
    switch (t.valueType) {
        case AGL40_VT_UINT8:
            return std::to_string(in[0]);
        case AGL40_VT_UINT16:
            return std::to_string(getBE16(in));
        case AGL40_VT_UINT32:
            return std::to_string(getBE32(in));
        case AGL40_VT_UINT64:
            return std::to_string(getBE64(in));
        case AGL40_VT_INT8:
            return std::to_string(static_cast<int8_t>(in[0]));
        case AGL40_VT_INT16:
            return std::to_string(static_cast<int16_t>(getBE16(in)));
        case AGL40_VT_INT32:
            return std::to_string(static_cast<int32_t>(getBE32(in)));
        case AGL40_VT_INT64:
            return std::to_string(static_cast<int64_t>(getBE64(in)));
        case AGL40_VT_FLOAT32: {
            uint32_t bits = getBE32(in);
            float f;
            std::memcpy(&f, &bits, 4);
            // %.9g and %.17g print enough digits for a float and a double to parse back to the
            // same bits.
            return fmt("%.9g", static_cast<double>(f));
        }
        case AGL40_VT_FLOAT64: {
            uint64_t bits = getBE64(in);
            double d;
            std::memcpy(&d, &bits, 8);
            return fmt("%.17g", d);
        }
        default:
            return std::string();
    }
}

}  // namespace aglsim
