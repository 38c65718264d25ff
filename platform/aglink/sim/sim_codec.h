// Value encodings as the PLC sends them: big-endian numbers, BCD for
// S5Time, Counter and Date_And_Time, length-prefixed strings, DTL parts.
// Also the text form of values used by descriptions and the control API.
#pragma once

#include <cstdint>
#include <string>

#include "sim_model.h"

namespace aglsim {

inline uint16_t getBE16(const uint8_t* p)
{
    return static_cast<uint16_t>((p[0] << 8) | p[1]);
}
inline uint32_t getBE32(const uint8_t* p)
{
    return (static_cast<uint32_t>(p[0]) << 24) | (static_cast<uint32_t>(p[1]) << 16) |
           (static_cast<uint32_t>(p[2]) << 8) | p[3];
}
inline uint64_t getBE64(const uint8_t* p)
{
    return (static_cast<uint64_t>(getBE32(p)) << 32) | getBE32(p + 4);
}
inline void putBE16(uint8_t* p, uint16_t v)
{
    p[0] = static_cast<uint8_t>(v >> 8);
    p[1] = static_cast<uint8_t>(v);
}
inline void putBE32(uint8_t* p, uint32_t v)
{
    putBE16(p, static_cast<uint16_t>(v >> 16));
    putBE16(p + 2, static_cast<uint16_t>(v));
}
inline void putBE64(uint8_t* p, uint64_t v)
{
    putBE32(p, static_cast<uint32_t>(v >> 32));
    putBE32(p + 4, static_cast<uint32_t>(v));
}

// Calendar helpers (proleptic Gregorian).
bool validDate(int year, int month, int day);
int weekdayS7(int year, int month, int day);          // 1 = Sunday ... 7 = Saturday
int64_t daysFromCivil(int year, int month, int day);  // days since 1970-01-01
void civilFromDays(int64_t days, int& year, int& month, int& day);

// S5Time: 2 bytes, time base in bits 12-13 (10 ms, 100 ms, 1 s, 10 s),
// three BCD digits below. Encode answers AGL40_E_VALUE_RANGE when ms does
// not fit (or, without rounding, is not exact).
int encodeS5Time(uint32_t ms, bool round, uint8_t* out);
int decodeS5Time(const uint8_t* in, uint32_t* ms);

// Counter: 2 bytes, three BCD digits 0..999.
int encodeCounter(uint16_t value, uint8_t* out);
int decodeCounter(const uint8_t* in, uint16_t* value);

// Date_And_Time: 8 bytes BCD: year (90..99 = 1990s, 00..89 = 2000s), month,
// day, hour, minute, second, three digits of milliseconds and the weekday
// (1 = Sunday) in the last nibble.
struct DtParts {
    int year = 1990, month = 1, day = 1, hour = 0, minute = 0, second = 0, ms = 0, weekday = 0;
};
int encodeDT(const DtParts& p, uint8_t* out);  // weekday is computed
int decodeDT(const uint8_t* in, DtParts& p);

// DTL: 12 bytes: year u16, month, day, weekday, hour, minute, second u8,
// nanosecond u32, all big-endian.
struct DtlParts {
    int year = 1970, month = 1, day = 1, weekday = 0, hour = 0, minute = 0, second = 0;
    uint32_t nanosecond = 0;
};
int encodeDTL(const DtlParts& p, uint8_t* out);  // weekday is computed
void decodeDTL(const uint8_t* in, DtlParts& p);
int validateDTL(const uint8_t* in);

// Checks that the bytes of one value of type t (elementary, DTL or an
// array of them) form a valid value.
int validateValue(const TypeDef& t, const uint8_t* in);

// Writes the default value of t (all zero, with string headers, the DT
// 1990-01-01 and the DTL 1970-01-01).
void initDefault(const TypeDef& t, uint8_t* out);

// Text form of one elementary or DTL value.
int valueFromText(const TypeDef& t, const std::string& text, uint8_t* out);
std::string valueToText(const TypeDef& t, const uint8_t* in);

// UTF-8 <-> UTF-16 (for WString and WChar values).
bool utf8ToUtf16(const std::string& in, std::u16string& out);
std::string utf16ToUtf8(const std::u16string& in);

}  // namespace aglsim
