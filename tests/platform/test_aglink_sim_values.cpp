// Values through the simulated AGLink library: every data type read with the
// typed getters after a mixed read, written with the typed setters and a
// mixed write, and read back; the PLC's byte encodings (big-endian, BCD);
// DTL parts; arrays; the getters' and setters' checks; read-only variables
// and invalid buffers refused without change.
#include <cmath>
#include <functional>

#include "test_aglink_sim_fixture.h"

using namespace aglsimtest;

namespace {

// Fixture for the value tests. Each test starts with a connected PLC, so the fixture's access,
// read, write and tagValue helpers can be used straight away. The get helper turns one buffer
// element into text, so that the expected values can be written as strings.
class Values : public SimFixture {
protected:
    void SetUp() override
    {
        // The base SetUp runs first so that connectPlc works on the state the base fixture has
        // prepared.
        SimFixture::SetUp();
        connectPlc();
    }

    // Decodes element `index` of the buffer with the getter that fits the
    // access's element type, as text.
    std::string get(int acc, const std::vector<uint8_t>& b, int index = 0)
    {
        // Both start at -1 so that a failed type query matches no system-type case, and then falls
        // through to "no getter" in the value-type switch.
        int st = -1, vt = -1;
        // EXPECT rather than ASSERT, because gtest's ASSERT macros can only be used in functions
        // that return void, and this one returns a string.
        EXPECT_EQ(AGL_Symbolic_GetAccessElementSystemType(acc, &st), AGL40_SUCCESS);
        EXPECT_EQ(AGL_Symbolic_GetAccessElementValueType(acc, &vt), AGL40_SUCCESS);
        const void* p = b.data();
        const int n = static_cast<int>(b.size());
        // 128 bytes is enough for the longest text built here, the DTL form
        // "2024-02-29(5)-23:59:58.123456789", which is 32 characters.
        char out[128];
        int rc = -1;
        // The system type is checked first. DTL, Date_and_Time, S5Time, Timer and Counter each
        // have their own part getters, so they are decoded before the value type is looked at.
        switch (st) {
            case AGL40_ST_DTL: {
                uint16_t y;
                uint8_t mo, d, wd, h, mi, s;
                uint32_t ns;
                rc = AGL_Symbolic_GetAccessBufferS7_DTLParts(acc, p, n, index, &y, &mo, &d, &wd, &h, &mi, &s, &ns);
                // The weekday goes in parentheses between the date and the time, so the tests also
                // check that the weekday the library reports is correct.
                std::snprintf(out, sizeof out, "%04u-%02u-%02u(%u)-%02u:%02u:%02u.%09u", y, mo, d, wd, h, mi, s, ns);
                // A failure becomes "error N", so tests can expect a particular error code as
                // text. One test expects "error " plus AGL40_E_INDEX for an index past the end of
                // an array.
                return rc == 0 ? out : "error " + std::to_string(rc);
            }
            case AGL40_ST_DATE_AND_TIME: {
                uint16_t y, ms;
                uint8_t mo, d, wd, h, mi, s;
                rc = AGL_Symbolic_GetAccessBufferS7_Date_and_TimeParts(acc, p, n, index, &y, &mo, &d, &wd, &h, &mi, &s,
                                                                       &ms);
                std::snprintf(out, sizeof out, "%04u-%02u-%02u(%u)-%02u:%02u:%02u.%03u", y, mo, d, wd, h, mi, s, ms);
                return rc == 0 ? out : "error " + std::to_string(rc);
            }
            case AGL40_ST_S5TIME:
            // A Timer shares the S5Time getter and reads out as whole milliseconds.
            case AGL40_ST_TIMER: {
                uint32_t ms;
                rc = AGL_Symbolic_GetAccessBufferS7_S5TimeMs(acc, p, n, index, &ms);
                return rc == 0 ? std::to_string(ms) : "error " + std::to_string(rc);
            }
            // Counters have their own getter, and the result is shown as a plain number.
            case AGL40_ST_COUNTER: {
                uint16_t v;
                rc = AGL_Symbolic_GetAccessBufferS7_Counter(acc, p, n, index, &v);
                return rc == 0 ? std::to_string(v) : "error " + std::to_string(rc);
            }
            default:
                break;
        }
        std::string r;
        switch (vt) {
            case AGL40_VT_UINT8: {
                uint8_t v;
                rc = AGL_Symbolic_GetAccessBufferUInt8(acc, p, n, index, &v);
                r = std::to_string(v);
                break;
            }
            case AGL40_VT_UINT16: {
                uint16_t v;
                rc = AGL_Symbolic_GetAccessBufferUInt16(acc, p, n, index, &v);
                r = std::to_string(v);
                break;
            }
            case AGL40_VT_UINT32: {
                uint32_t v;
                rc = AGL_Symbolic_GetAccessBufferUInt32(acc, p, n, index, &v);
                r = std::to_string(v);
                break;
            }
            case AGL40_VT_UINT64: {
                uint64_t v;
                rc = AGL_Symbolic_GetAccessBufferUInt64(acc, p, n, index, &v);
                r = std::to_string(v);
                break;
            }
            case AGL40_VT_INT8: {
                int8_t v;
                rc = AGL_Symbolic_GetAccessBufferInt8(acc, p, n, index, &v);
                r = std::to_string(v);
                break;
            }
            case AGL40_VT_INT16: {
                int16_t v;
                rc = AGL_Symbolic_GetAccessBufferInt16(acc, p, n, index, &v);
                r = std::to_string(v);
                break;
            }
            case AGL40_VT_INT32: {
                int32_t v;
                rc = AGL_Symbolic_GetAccessBufferInt32(acc, p, n, index, &v);
                r = std::to_string(v);
                break;
            }
            case AGL40_VT_INT64: {
                int64_t v;
                rc = AGL_Symbolic_GetAccessBufferInt64(acc, p, n, index, &v);
                r = std::to_string(v);
                break;
            }
            case AGL40_VT_FLOAT32: {
                float v;
                rc = AGL_Symbolic_GetAccessBufferFloat32(acc, p, n, index, &v);
                std::snprintf(out, sizeof out, "%g", v);
                r = out;
                break;
            }
            case AGL40_VT_FLOAT64: {
                double v;
                rc = AGL_Symbolic_GetAccessBufferFloat64(acc, p, n, index, &v);
                std::snprintf(out, sizeof out, "%g", v);
                r = out;
                break;
            }
            case AGL40_VT_CHAR8: {
                char v;
                rc = AGL_Symbolic_GetAccessBufferChar8(acc, p, n, index, &v);
                r = std::string(1, v);
                break;
            }
            case AGL40_VT_CHAR16: {
                uint16_t v;
                rc = AGL_Symbolic_GetAccessBufferChar16(acc, p, n, index, &v);
                // The code unit is shown after "U+" in decimal, not hex. So 0x4E2D appears as
                // "U+20013".
                r = "U+" + std::to_string(v);
                break;
            }
            case AGL40_VT_STRING8: {
                char t[300] = {};
                int len = -1;
                rc = AGL_Symbolic_GetAccessBufferString8(acc, p, n, index, t, n, &len);
                // If len is not positive, the result is empty. That happens when it is left at -1
                // by a failure, or is 0 for an empty string.
                r = std::string(t, len > 0 ? static_cast<size_t>(len) : 0);
                break;
            }
            case AGL40_VT_STRING16: {
                uint16_t t[300] = {};
                int len = -1;
                rc = AGL_Symbolic_GetAccessBufferString16(acc, p, n, index, t, n, &len);
                // The code units are joined with spaces, each one in decimal. For example, "wide "
                // followed by one more character reads "U+119 U+105 U+100 U+101 U+32 U+23383".
                for (int i = 0; i < len; ++i) r += (i ? " U+" : "U+") + std::to_string(t[i]);
                break;
            }
            default:
                // Any other value type has no getter here. It returns at once, without the error
                // wrapping below.
                return "no getter";
        }
        // Every value-type branch shares this check. On failure, r may hold a value the getter
        // never set, so it is replaced by the error text.
        return rc == 0 ? r : "error " + std::to_string(rc);
    }
};

// Every type: what the getter gives after a read, a value written through
// the fitting setter, and the PLC's value afterwards.
struct TypeCase {
    const char* path;     // below PLC_1.Data
    const char* initial;  // getter text after the first read
    // Takes the access handle and its buffer, and encodes the new value in place with one typed
    // setter. It returns the setter's code, which must be AGL40_SUCCESS before the write.
    std::function<int(int, std::vector<uint8_t>&)> set;
    const char* after;  // SIM_GetTagValue afterwards
};

// For each type: create an access, read it, check the getter text, set a new value, write it,
// check the simulator's text, then read again and compare the bytes. The test ends with a mixed
// write of the tag table's timer, counter and quoted Bool, and checks the write log.
TEST_F(Values, EveryTypeRoundTripsThroughAccessesAndMixedJobs)
{
    // The setters take the buffer length as an int, so this turns the vector's size into one.
    auto buf = [](std::vector<uint8_t>& b) { return static_cast<int>(b.size()); };
    // Several rows write a type's extreme value (INT32_MIN, INT64_MIN, UINT64_MAX, 0xFFFFFFFF) to
    // show that the whole range survives the encoding. Bool, Byte and USInt share the UInt8
    // setter. Date is written as a day count with the UInt16 setter, so 0 shows as "1990-01-01".
    // The S5Time row passes 1 as its last argument, which lets the value be rounded.
    const TypeCase cases[] = {
        {"b", "1", [&](int a, std::vector<uint8_t>& b) { return AGL_Symbolic_SetAccessBufferUInt8(a, b.data(), buf(b), 0, 0); }, "false"},
        {"by", "127", [&](int a, std::vector<uint8_t>& b) { return AGL_Symbolic_SetAccessBufferUInt8(a, b.data(), buf(b), 0, 0x80); }, "128"},
        {"c", "A", [&](int a, std::vector<uint8_t>& b) { return AGL_Symbolic_SetAccessBufferChar8(a, b.data(), buf(b), 0, 'z'); }, "z"},
        {"wc", "U+20013", [&](int a, std::vector<uint8_t>& b) { return AGL_Symbolic_SetAccessBufferChar16(a, b.data(), buf(b), 0, 0x6587); }, "文"},
        {"si", "-5", [&](int a, std::vector<uint8_t>& b) { return AGL_Symbolic_SetAccessBufferInt8(a, b.data(), buf(b), 0, -128); }, "-128"},
        {"usi", "200", [&](int a, std::vector<uint8_t>& b) { return AGL_Symbolic_SetAccessBufferUInt8(a, b.data(), buf(b), 0, 255); }, "255"},
        {"i", "-1234", [&](int a, std::vector<uint8_t>& b) { return AGL_Symbolic_SetAccessBufferInt16(a, b.data(), buf(b), 0, 32767); }, "32767"},
        {"ui", "60000", [&](int a, std::vector<uint8_t>& b) { return AGL_Symbolic_SetAccessBufferUInt16(a, b.data(), buf(b), 0, 1); }, "1"},
        {"w", "48879", [&](int a, std::vector<uint8_t>& b) { return AGL_Symbolic_SetAccessBufferUInt16(a, b.data(), buf(b), 0, 0x1234); }, "4660"},
        {"di", "-100000", [&](int a, std::vector<uint8_t>& b) { return AGL_Symbolic_SetAccessBufferInt32(a, b.data(), buf(b), 0, INT32_MIN); }, "-2147483648"},
        {"udi", "4000000000", [&](int a, std::vector<uint8_t>& b) { return AGL_Symbolic_SetAccessBufferUInt32(a, b.data(), buf(b), 0, 7); }, "7"},
        {"dw", "3735928559", [&](int a, std::vector<uint8_t>& b) { return AGL_Symbolic_SetAccessBufferUInt32(a, b.data(), buf(b), 0, 0xFFFFFFFFu); }, "4294967295"},
        {"li", "-9000000000", [&](int a, std::vector<uint8_t>& b) { return AGL_Symbolic_SetAccessBufferInt64(a, b.data(), buf(b), 0, INT64_MIN); }, "-9223372036854775808"},
        {"uli", "18000000000000000000", [&](int a, std::vector<uint8_t>& b) { return AGL_Symbolic_SetAccessBufferUInt64(a, b.data(), buf(b), 0, UINT64_MAX); }, "18446744073709551615"},
        {"lw", "81985529216486895", [&](int a, std::vector<uint8_t>& b) { return AGL_Symbolic_SetAccessBufferUInt64(a, b.data(), buf(b), 0, 1); }, "1"},
        {"r", "2.5", [&](int a, std::vector<uint8_t>& b) { return AGL_Symbolic_SetAccessBufferFloat32(a, b.data(), buf(b), 0, -0.75f); }, "-0.75"},
        {"lr", "-1.25e+100", [&](int a, std::vector<uint8_t>& b) { return AGL_Symbolic_SetAccessBufferFloat64(a, b.data(), buf(b), 0, 0.5); }, "0.5"},
        {"s", "hello", [&](int a, std::vector<uint8_t>& b) { return AGL_Symbolic_SetAccessBufferString8(a, b.data(), buf(b), 0, "0123456789", 10); }, "0123456789"},
        {"ws", "U+119 U+105 U+100 U+101 U+32 U+23383", [&](int a, std::vector<uint8_t>& b) {
             // The two code units are handed over as UTF-16. The simulator shows them as the text
             // "中文".
             const uint16_t t[] = {0x4E2D, 0x6587};
             // The length is a count of code units, not bytes.
             return AGL_Symbolic_SetAccessBufferString16(a, b.data(), buf(b), 0, t, 2); }, "中文"},
        {"d", "12448", [&](int a, std::vector<uint8_t>& b) { return AGL_Symbolic_SetAccessBufferUInt16(a, b.data(), buf(b), 0, 0); }, "1990-01-01"},
        {"t", "-5000", [&](int a, std::vector<uint8_t>& b) { return AGL_Symbolic_SetAccessBufferInt32(a, b.data(), buf(b), 0, 86400000); }, "86400000"},
        {"tod", "3600000", [&](int a, std::vector<uint8_t>& b) { return AGL_Symbolic_SetAccessBufferUInt32(a, b.data(), buf(b), 0, 86399999); }, "86399999"},
        {"lt", "123456789", [&](int a, std::vector<uint8_t>& b) { return AGL_Symbolic_SetAccessBufferInt64(a, b.data(), buf(b), 0, -1); }, "-1"},
        {"ldt", "1700000000000000000", [&](int a, std::vector<uint8_t>& b) { return AGL_Symbolic_SetAccessBufferUInt64(a, b.data(), buf(b), 0, 5); }, "5"},
        {"s5", "1500", [&](int a, std::vector<uint8_t>& b) { return AGL_Symbolic_SetAccessBufferS7_S5TimeMs(a, b.data(), buf(b), 0, 9990000, 1); }, "9990000"},
        {"dt", "2024-01-31(4)-08:05:09.007", [&](int a, std::vector<uint8_t>& b) {
             // The weekday is passed as 0. The simulator's text for Date_and_Time leaves the
             // weekday out, while the getter's text includes it.
             return AGL_Symbolic_SetAccessBufferS7_Date_and_TimeParts(a, b.data(), buf(b), 0, 2089, 12, 31, 0, 23, 59, 59, 999); },
         "2089-12-31-23:59:59.999"},
        {"dtl", "2024-02-29(5)-23:59:58.123456789", [&](int a, std::vector<uint8_t>& b) {
             // Sets the DTL to midnight at the start of 1970, with weekday 0 and 0 nanoseconds.
             return AGL_Symbolic_SetAccessBufferS7_DTLParts(a, b.data(), buf(b), 0, 1970, 1, 1, 0, 0, 0, 0, 0); },
         "1970-01-01-00:00:00.000000000"},
    };
    for (const TypeCase& c : cases) {
        std::string path = std::string("PLC_1.Data.") + c.path;
        SCOPED_TRACE(path);
        // Each case gets a fresh access built from the full path. The handle is freed at the end
        // of the loop body.
        int acc = access(path);
        // bufferOf sizes the buffer to fit the access, so the getter and setter are given the
        // exact length.
        std::vector<uint8_t> b = bufferOf(acc);
        ASSERT_EQ(read(acc, b), AGL40_SUCCESS);
        EXPECT_EQ(get(acc, b), c.initial);
        // The setter only changes b. Nothing reaches the PLC until the write on the next line.
        ASSERT_EQ(c.set(acc, b), AGL40_SUCCESS);
        ASSERT_EQ(write(acc, b), AGL40_SUCCESS);
        // The simulator's tag path is the same path without the "PLC_1." prefix, so "Data." is
        // added back here.
        EXPECT_EQ(tagValue("PLC_1", (std::string("Data.") + c.path).c_str()), c.after);
        // A fresh read gives back what was written.
        std::vector<uint8_t> again = bufferOf(acc);
        ASSERT_EQ(read(acc, again), AGL40_SUCCESS);
        // Comparing whole buffers also covers length bytes and padding. Those must come back
        // exactly as they were written.
        EXPECT_EQ(again, b);
        // Freeing each access stops open handles from building up across the cases.
        EXPECT_EQ(AGL_Symbolic_FreeHandle(acc), AGL40_SUCCESS);
    }
    // The tag table's timer, counter and quoted name.
    int t1 = access("PLC_1.T1"), c1 = access("PLC_1.C1"), start = access("PLC_1.\"Start button\"");
    std::vector<uint8_t> bt = bufferOf(t1), bc = bufferOf(c1), bs = bufferOf(start);
    // S5Time and Counter take two bytes each, so the length is given as 2. 250 ms is exactly 25 ×
    // 10 ms, so no rounding is needed and the last argument can be 0.
    ASSERT_EQ(AGL_Symbolic_SetAccessBufferS7_S5TimeMs(t1, bt.data(), 2, 0, 250, 0), AGL40_SUCCESS);
    ASSERT_EQ(AGL_Symbolic_SetAccessBufferS7_Counter(c1, bc.data(), 2, 0, 999), AGL40_SUCCESS);
    ASSERT_EQ(AGL_Symbolic_SetAccessBufferUInt8(start, bs.data(), 1, 0, 7), AGL40_SUCCESS);
    EXPECT_EQ(bs[0], 1);  // a Bool takes 0 or 1
    // Zero-initialised, so the fields not set in the loop below start at zero.
    SymbolicRW_t recs[3] = {};
    // handles and bufs are kept in step, so that record i pairs each access with its own buffer.
    int handles[3] = {t1, c1, start};
    std::vector<uint8_t>* bufs[3] = {&bt, &bc, &bs};
    for (int i = 0; i < 3; ++i) {
        recs[i].AccessHandle = handles[i];
        recs[i].Buffer = bufs[i]->data();
        recs[i].BufferLen = static_cast<int32_t>(bufs[i]->size());
    }
    int result = -1;
    ASSERT_EQ(AGL_Symbolic_WriteMixEx(conn_, recs, 3, &result, 1, 0), AGL40_SUCCESS);
    // A result of 0 means every record in the job succeeded.
    EXPECT_EQ(result, 0);
    EXPECT_EQ(tagValue("PLC_1", "T1"), "250");
    EXPECT_EQ(tagValue("PLC_1", "C1"), "999");
    EXPECT_EQ(tagValue("PLC_1", "\"Start button\""), "true");
    std::string log;
    {
        char text[4096];
        int len = 0;
        // The log holds every write made since the simulator was set up. len gives how much of
        // text is filled in.
        ASSERT_EQ(SIM_GetWriteLog(text, sizeof text, &len), AGL40_SUCCESS);
        log.assign(text, static_cast<size_t>(len));
    }
    // The three records are logged one per line, in the order they were in the job, as path=value
    // in the simulator's text form.
    EXPECT_NE(log.find("PLC_1.T1=250\nPLC_1.C1=999\nPLC_1.\"Start button\"=true\n"), std::string::npos) << log;
    // The loop's write of 32767 to Data.i is in the same log, so the log covers the single writes
    // as well as the mixed job.
    EXPECT_NE(log.find("PLC_1.Data.i=32767\n"), std::string::npos);
}

// Reads the raw bytes of several types, to show that buffers hold the PLC's own encoding and not
// host byte order. Then the S5Time and Counter setters are checked for their encoding choices and
// their range limits.
TEST_F(Values, BuffersCarryThePlcsEncoding)
{
    struct Raw {
        const char* path;
        std::vector<uint8_t> bytes;
    };
    // Each row holds the bytes the simulated PLC has at the start. DTL is a two-byte year, then
    // month, day, weekday, hour, minute, second, then four bytes of nanoseconds, in plain binary.
    // A String has its maximum length, its current length, then its text, padded with zeros up to
    // the maximum. A WString has the same layout, with two bytes per field and per character.
    const Raw cases[] = {
        {"i", {0xFB, 0x2E}},                                       // -1234, big-endian
        {"udi", {0xEE, 0x6B, 0x28, 0x00}},                         // 4000000000
        {"r", {0x40, 0x20, 0x00, 0x00}},                           // 2.5f
        {"s5", {0x01, 0x50}},                                      // 150 x 10 ms, BCD
        {"dt", {0x24, 0x01, 0x31, 0x08, 0x05, 0x09, 0x00, 0x74}},  // BCD, 7 ms, Wednesday
        {"dtl", {0x07, 0xE8, 2, 29, 5, 23, 59, 58, 0x07, 0x5B, 0xCD, 0x15}},
        {"s", {10, 5, 'h', 'e', 'l', 'l', 'o', 0, 0, 0, 0, 0}},  // max, length, text
        {"ws", {0, 8, 0, 6, 0, 'w', 0, 'i', 0, 'd', 0, 'e', 0, ' ', 0x5B, 0x57, 0, 0, 0, 0}},
        {"d", {0x30, 0xA0}},  // days since 1990-01-01
    };
    for (const Raw& c : cases) {
        SCOPED_TRACE(c.path);
        int acc = access(std::string("PLC_1.Data.") + c.path);
        std::vector<uint8_t> b = bufferOf(acc);
        ASSERT_EQ(read(acc, b), AGL40_SUCCESS);
        // The whole buffer is compared, so the length bytes and the zero padding must also match.
        EXPECT_EQ(b, c.bytes);
    }
    // S5Time picks the finest time base that holds the value; Counter is BCD.
    int s5 = access("PLC_1.Data.s5");
    std::vector<uint8_t> b = bufferOf(s5);
    // Rounding is off (last argument 0). 123000 ms would be 12300 counts at 10 ms and 1230 counts
    // at 100 ms, both over 999. At 1 s it is exactly 123, so time base 2 in the high nibble and
    // BCD 123 follow.
    ASSERT_EQ(AGL_Symbolic_SetAccessBufferS7_S5TimeMs(s5, b.data(), 2, 0, 123000, 0), AGL40_SUCCESS);
    EXPECT_EQ(b, (std::vector<uint8_t>{0x21, 0x23}));  // 123 x 1 s
    // 12345 ms is not a whole count at any time base that fits in 999. 100 ms would give 123.45,
    // so with rounding off it is refused.
    EXPECT_EQ(AGL_Symbolic_SetAccessBufferS7_S5TimeMs(s5, b.data(), 2, 0, 12345, 0), AGL40_E_VALUE_RANGE);
    // With rounding allowed, 12345 becomes 123 counts of 100 ms, that is 12300 ms, and the high
    // nibble becomes time base 1.
    ASSERT_EQ(AGL_Symbolic_SetAccessBufferS7_S5TimeMs(s5, b.data(), 2, 0, 12345, 1), AGL40_SUCCESS);
    EXPECT_EQ(b, (std::vector<uint8_t>{0x11, 0x23}));  // rounded to 123 x 100 ms
    // Even with rounding, 9995000 ms comes to 999.5 counts of 10 s, which rounds past 999. 9990000
    // is accepted in the round-trip test.
    EXPECT_EQ(AGL_Symbolic_SetAccessBufferS7_S5TimeMs(s5, b.data(), 2, 0, 9995000, 1), AGL40_E_VALUE_RANGE);
    int c1 = access("PLC_1.C1");
    std::vector<uint8_t> c = bufferOf(c1);
    // The counter is stored as three BCD digits, so 907 becomes the bytes 0x09 0x07.
    ASSERT_EQ(AGL_Symbolic_SetAccessBufferS7_Counter(c1, c.data(), 2, 0, 907), AGL40_SUCCESS);
    EXPECT_EQ(c, (std::vector<uint8_t>{0x09, 0x07}));
    // 1000 needs four digits, so it is refused.
    EXPECT_EQ(AGL_Symbolic_SetAccessBufferS7_Counter(c1, c.data(), 2, 0, 1000), AGL40_E_VALUE_RANGE);
}

// Each call changes one thing from a valid call. This shows which check answers which mistake: the
// value type, a null output, the length, the index, a null buffer, an unknown handle, or a handle
// that is not an access.
TEST_F(Values, GettersAndSettersCheckHandleSizeIndexAndType)
{
    int i = access("PLC_1.Data.i");
    std::vector<uint8_t> b = bufferOf(i);
    int16_t v16;
    int32_t v32;
    // The baseline: a 2-byte Int read with the matching getter succeeds. The calls after it differ
    // from this one in a single argument.
    EXPECT_EQ(AGL_Symbolic_GetAccessBufferInt16(i, b.data(), 2, 0, &v16), AGL40_SUCCESS);
    // The getter's type must match the element type exactly. A wider Int32 getter is refused, even
    // though the value would fit.
    EXPECT_EQ(AGL_Symbolic_GetAccessBufferInt32(i, b.data(), 2, 0, &v32), AGL40_E_TYPE_MISMATCH);
    EXPECT_EQ(AGL_Symbolic_GetAccessBufferInt16(i, b.data(), 2, 0, nullptr), AGL40_E_PARAMETER);
    // A length of 1 is below the Int's 2 bytes.
    EXPECT_EQ(AGL_Symbolic_GetAccessBufferInt16(i, b.data(), 1, 0, &v16), AGL40_E_BUFFER_TOO_SMALL);
    // The access is a single value, so the only valid element index is 0.
    EXPECT_EQ(AGL_Symbolic_GetAccessBufferInt16(i, b.data(), 2, 1, &v16), AGL40_E_INDEX);
    EXPECT_EQ(AGL_Symbolic_GetAccessBufferInt16(i, nullptr, 2, 0, &v16), AGL40_E_PARAMETER);
    // An offset that matches no open access gives a handle error.
    EXPECT_EQ(AGL_Symbolic_GetAccessBufferInt16(i + 100000, b.data(), 2, 0, &v16), AGL40_E_HANDLE);
    EXPECT_EQ(AGL_Symbolic_GetAccessBufferInt16(sym_, b.data(), 2, 0, &v16), AGL40_E_HANDLE);  // a node, no access
    // Setters check the type in the same way as getters.
    EXPECT_EQ(AGL_Symbolic_SetAccessBufferFloat32(i, b.data(), 2, 0, 1.0f), AGL40_E_TYPE_MISMATCH);
    uint32_t ms;
    // The S5Time getter also checks the system type, so it refuses a plain Int.
    EXPECT_EQ(AGL_Symbolic_GetAccessBufferS7_S5TimeMs(i, b.data(), 2, 0, &ms), AGL40_E_TYPE_MISMATCH);

    // Strings: at most their maximum; a NUL ends the text; the length fits
    // the destination or nothing is copied.
    int s = access("PLC_1.Data.s");
    std::vector<uint8_t> sb = bufferOf(s);
    // 12 bytes: two header bytes and room for a maximum of 10 characters.
    ASSERT_EQ(sb.size(), 12u);
    // 11 characters is one more than the maximum of 10.
    EXPECT_EQ(AGL_Symbolic_SetAccessBufferString8(s, sb.data(), 12, 0, "01234567890", 11), AGL40_E_STRING_TOO_LONG);
    // Given length 1, but the text is only a NUL. Text ends at the NUL, so the stored length is 0.
    ASSERT_EQ(AGL_Symbolic_SetAccessBufferString8(s, sb.data(), 12, 0, "", 1), AGL40_SUCCESS);
    EXPECT_EQ(sb[1], 0);
    // The text stops at the embedded NUL, so only "ab" is stored and the length byte is 2.
    ASSERT_EQ(AGL_Symbolic_SetAccessBufferString8(s, sb.data(), 12, 0, "ab\0cd", 5), AGL40_SUCCESS);
    EXPECT_EQ(sb[1], 2);
    char small[2];
    int len = -1;
    // The destination holds 1 character and the text needs 2, so the call fails. len still reports
    // 2, which lets a caller size the destination and try again.
    EXPECT_EQ(AGL_Symbolic_GetAccessBufferString8(s, sb.data(), 12, 0, small, 1, &len), AGL40_E_BUFFER_TOO_SMALL);
    EXPECT_EQ(len, 2);
    sb[1] = 11;  // longer than its maximum: no valid string
    char text[16];
    EXPECT_EQ(AGL_Symbolic_GetAccessBufferString8(s, sb.data(), 12, 0, text, 16, &len), AGL40_E_INVALID_DATA);

    int ws = access("PLC_1.Data.ws");
    std::vector<uint8_t> wb = bufferOf(ws);
    // Nine code units are one more than the WString's maximum of 8.
    const uint16_t nine[9] = {'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h', 'i'};
    EXPECT_EQ(AGL_Symbolic_SetAccessBufferString16(ws, wb.data(), static_cast<int>(wb.size()), 0, nine, 9),
              AGL40_E_STRING_TOO_LONG);
    // A lone NUL is an empty string, and it is accepted.
    const uint16_t empty[1] = {0};
    EXPECT_EQ(AGL_Symbolic_SetAccessBufferString16(ws, wb.data(), static_cast<int>(wb.size()), 0, empty, 1),
              AGL40_SUCCESS);

    // Dates out of their type's range are refused.
    int dt = access("PLC_1.Data.dt");
    std::vector<uint8_t> db = bufferOf(dt);
    // 30 February never exists.
    EXPECT_EQ(AGL_Symbolic_SetAccessBufferS7_Date_and_TimeParts(dt, db.data(), 8, 0, 2024, 2, 30, 0, 0, 0, 0, 0),
              AGL40_E_VALUE_RANGE);
    // 1989 is before the Date_and_Time range, which starts in 1990.
    EXPECT_EQ(AGL_Symbolic_SetAccessBufferS7_Date_and_TimeParts(dt, db.data(), 8, 0, 1989, 1, 1, 0, 0, 0, 0, 0),
              AGL40_E_VALUE_RANGE);
    // Hour 24 is out of range. The last valid hour is 23.
    EXPECT_EQ(AGL_Symbolic_SetAccessBufferS7_Date_and_TimeParts(dt, db.data(), 8, 0, 2024, 1, 1, 0, 24, 0, 0, 0),
              AGL40_E_VALUE_RANGE);
    int dtl = access("PLC_1.Data.dtl");
    std::vector<uint8_t> lb = bufferOf(dtl);
    // 2023 is not a leap year, so 29 February is refused. 2024-02-29 is accepted as the starting
    // value.
    EXPECT_EQ(AGL_Symbolic_SetAccessBufferS7_DTLParts(dtl, lb.data(), 12, 0, 2023, 2, 29, 0, 0, 0, 0, 0),
              AGL40_E_VALUE_RANGE);
    // Nanoseconds must stay below one second, 999999999.
    EXPECT_EQ(AGL_Symbolic_SetAccessBufferS7_DTLParts(dtl, lb.data(), 12, 0, 2023, 1, 1, 0, 0, 0, 0, 1000000000u),
              AGL40_E_VALUE_RANGE);
}

TEST_F(Values, ArraysReadAsWholeOrByElement)
{
    // arr is declared from -5 to 5, and the simulator addresses it by these declared indices.
    ASSERT_EQ(SIM_SetTagValue("PLC_1", "Data.arr[-5]", "-1"), AGL40_SUCCESS);
    ASSERT_EQ(SIM_SetTagValue("PLC_1", "Data.arr[5]", "5"), AGL40_SUCCESS);
    ASSERT_EQ(SIM_SetTagValue("PLC_1", "Data.m[2,3]", "8.5"), AGL40_SUCCESS);
    // Index 6 is past the upper bound of 5, so the path names no element.
    EXPECT_EQ(SIM_SetTagValue("PLC_1", "Data.arr[6]", "1"), AGL40_E_PATH_NOT_FOUND);

    int whole = access("PLC_1.Data.arr");
    std::vector<uint8_t> b = bufferOf(whole);
    // 11 Int elements (-5 to 5) × 2 bytes = 22.
    ASSERT_EQ(b.size(), 22u);
    ASSERT_EQ(read(whole, b), AGL40_SUCCESS);
    // The getter's index is the zero-based position in the buffer. Position 0 is arr[-5] and
    // position 10 is arr[5].
    EXPECT_EQ(get(whole, b, 0), "-1");
    EXPECT_EQ(get(whole, b, 10), "5");
    // Position 11 is past the last of the 11 elements.
    EXPECT_EQ(get(whole, b, 11), "error " + std::to_string(AGL40_E_INDEX));

    // A single-element access by declared index. Its buffer holds one Int, at position 0.
    int elem = access("PLC_1.Data.arr[-2]");
    std::vector<uint8_t> e = bufferOf(elem);
    ASSERT_EQ(AGL_Symbolic_SetAccessBufferInt16(elem, e.data(), 2, 0, -2), AGL40_SUCCESS);
    ASSERT_EQ(write(elem, e), AGL40_SUCCESS);
    EXPECT_EQ(tagValue("PLC_1", "Data.arr[-2]"), "-2");

    // A multi-dimensional element, addressed by both indices, with a buffer of one Real.
    int m = access("PLC_1.Data.m[2,3]");
    std::vector<uint8_t> mb = bufferOf(m);
    ASSERT_EQ(read(m, mb), AGL40_SUCCESS);
    EXPECT_EQ(get(m, mb), "8.5");

    int names = access("PLC_1.Data.names");
    std::vector<uint8_t> nb = bufferOf(names);
    ASSERT_EQ(nb.size(), 18u);  // three String[4]
    // Position 2 is the third string. Each element is set separately inside the shared buffer.
    ASSERT_EQ(AGL_Symbolic_SetAccessBufferString8(names, nb.data(), 18, 2, "xyz", 3), AGL40_SUCCESS);
    // 7 characters is over the element maximum of 4, so element 1 is left as it was.
    EXPECT_EQ(AGL_Symbolic_SetAccessBufferString8(names, nb.data(), 18, 1, "toolong", 7), AGL40_E_STRING_TOO_LONG);
    // The whole-array access writes all three elements from nb, including the ones that were never
    // set.
    ASSERT_EQ(write(names, nb), AGL40_SUCCESS);
    EXPECT_EQ(tagValue("PLC_1", "Data.names[2]"), "xyz");
    EXPECT_EQ(tagValue("PLC_1", "Data.names[0]"), "");

    // A member of a data type instance inside an array.
    int speed = access("PLC_1.Data.motors[1].speed");
    std::vector<uint8_t> sp = bufferOf(speed);
    ASSERT_EQ(AGL_Symbolic_SetAccessBufferFloat32(speed, sp.data(), 4, 0, 1450.0f), AGL40_SUCCESS);
    ASSERT_EQ(write(speed, sp), AGL40_SUCCESS);
    EXPECT_EQ(tagValue("PLC_1", "Data.motors[1].speed"), "1450");
    // The neighbouring instance keeps its value, so the write reached only motors[1].
    EXPECT_EQ(tagValue("PLC_1", "Data.motors[0].speed"), "0");
}

// Checks the DTL parts as accesses of their own. A part is read on its own; writing it changes
// only that field. A part that would make the date invalid is refused. Parts written together are
// judged together, and the weekday is worked out from the date.
TEST_F(Values, DtlPartsAreNodesOfTheirOwn)
{
    int hour = access("PLC_1.Data.dtl.HOUR");
    std::vector<uint8_t> h = bufferOf(hour);
    // HOUR is a single byte inside the 12-byte DTL.
    ASSERT_EQ(h.size(), 1u);
    ASSERT_EQ(read(hour, h), AGL40_SUCCESS);
    EXPECT_EQ(get(hour, h), "23");
    int year = access("PLC_1.Data.dtl.YEAR");
    std::vector<uint8_t> y = bufferOf(year);
    ASSERT_EQ(read(year, y), AGL40_SUCCESS);
    // YEAR has a 16-bit value type, so get picks the UInt16 getter for it.
    EXPECT_EQ(get(year, y), "2024");

    ASSERT_EQ(AGL_Symbolic_SetAccessBufferUInt8(hour, h.data(), 1, 0, 5), AGL40_SUCCESS);
    ASSERT_EQ(write(hour, h), AGL40_SUCCESS);
    // Only the hour changed. The date, minutes, seconds and nanoseconds are kept from the starting
    // value.
    EXPECT_EQ(tagValue("PLC_1", "Data.dtl"), "2024-02-29-05:59:58.123456789");

    // A part that makes the date invalid is refused and changes nothing;
    // both parts in one job are judged together.
    int day = access("PLC_1.Data.dtl.DAY");
    int month = access("PLC_1.Data.dtl.MONTH");
    std::vector<uint8_t> d = bufferOf(day), m = bufferOf(month);
    // Day 31 is set directly in the buffer. With the month still 2 this is an invalid date.
    d[0] = 31;
    EXPECT_EQ(write(day, d), AGL40_E_VALUE_RANGE);
    EXPECT_EQ(tagValue("PLC_1", "Data.dtl"), "2024-02-29-05:59:58.123456789");
    m[0] = 3;
    // Month 3 and day 31 go in one job. After both are applied, 31 March is valid, so the pair is
    // accepted even though day 31 alone was refused.
    SymbolicRW_t recs[2] = {};
    recs[0].AccessHandle = month;
    recs[0].Buffer = m.data();
    recs[0].BufferLen = 1;
    recs[1].AccessHandle = day;
    recs[1].Buffer = d.data();
    recs[1].BufferLen = 1;
    int result;
    ASSERT_EQ(AGL_Symbolic_WriteMixEx(conn_, recs, 2, &result, 1, 0), AGL40_SUCCESS);
    EXPECT_EQ(tagValue("PLC_1", "Data.dtl"), "2024-03-31-05:59:58.123456789");
    // The weekday follows the date (2024-03-31 was a Sunday).
    int whole = access("PLC_1.Data.dtl");
    std::vector<uint8_t> w = bufferOf(whole);
    ASSERT_EQ(read(whole, w), AGL40_SUCCESS);
    // Weekdays count from 1 for Sunday, so the starting 2024-02-29, a Thursday, read 5.
    EXPECT_EQ(get(whole, w), "2024-03-31(1)-05:59:58.123456789");
    EXPECT_EQ(tagValue("PLC_1", "Data.dtl.WEEKDAY"), "1");

    // DTLs inside an array inside a structure.
    ASSERT_EQ(SIM_SetTagValue("PLC_1", "Data.st.stamps[1]", "2000-01-01-12:00:00"), AGL40_SUCCESS);
    int sh = access("PLC_1.Data.st.stamps[1].HOUR");
    std::vector<uint8_t> shb = bufferOf(sh);
    ASSERT_EQ(read(sh, shb), AGL40_SUCCESS);
    EXPECT_EQ(shb[0], 12);
    // The simulator's own setter checks part ranges as well.
    EXPECT_EQ(SIM_SetTagValue("PLC_1", "Data.st.stamps[1].MONTH", "13"), AGL40_E_VALUE_RANGE);
}

// Writes that fail must leave the PLC unchanged, whether refused for read-only, invalid BCD or a
// short buffer. Mixed reads still fill the records they can.
TEST_F(Values, RefusedWritesChangeNothing)
{
    int ro = access("PLC_1.Data.ro");
    int i = access("PLC_1.Data.i");
    int locked = access("PLC_1.Locked.x");
    int s5 = access("PLC_1.Data.s5");
    std::vector<uint8_t> rb = bufferOf(ro), ib = bufferOf(i), lb = bufferOf(locked), sb = bufferOf(s5);
    ASSERT_EQ(AGL_Symbolic_SetAccessBufferInt16(i, ib.data(), 2, 0, 99), AGL40_SUCCESS);
    // Setting the buffer succeeds even for a read-only variable. The refusal only comes at the
    // write.
    ASSERT_EQ(AGL_Symbolic_SetAccessBufferInt16(ro, rb.data(), 2, 0, 99), AGL40_SUCCESS);
    SymbolicRW_t recs[2] = {};
    recs[0].AccessHandle = i;
    recs[0].Buffer = ib.data();
    recs[0].BufferLen = 2;
    recs[1].AccessHandle = ro;
    recs[1].Buffer = rb.data();
    recs[1].BufferLen = 2;
    int result = 0;
    // The job returns the first failing record's code. Each record's Result shows which one
    // failed.
    EXPECT_EQ(AGL_Symbolic_WriteMixEx(conn_, recs, 2, &result, 1, 0), AGL40_E_READ_ONLY);
    // Record 0 would have been written, but the failure in record 1 stops the whole job.
    EXPECT_EQ(recs[0].Result, AGL40_SUCCESS);
    EXPECT_EQ(recs[1].Result, AGL40_E_READ_ONLY);
    EXPECT_EQ(result, AGL40_E_READ_ONLY);
    EXPECT_EQ(tagValue("PLC_1", "Data.i"), "-1234");  // all or nothing
    EXPECT_EQ(tagValue("PLC_1", "Data.ro"), "7");
    EXPECT_EQ(write(locked, lb), AGL40_E_READ_ONLY);  // the whole data block is read-only

    sb[0] = 0x0A;  // no BCD digit
    // The whole write is refused, so the simulator keeps its earlier 1500.
    EXPECT_EQ(write(s5, sb), AGL40_E_INVALID_DATA);
    EXPECT_EQ(tagValue("PLC_1", "Data.s5"), "1500");
    std::vector<uint8_t> shortBuf(1);
    // A 1-byte buffer is below the Int's 2 bytes.
    EXPECT_EQ(write(i, shortBuf), AGL40_E_BUFFER_TOO_SMALL);

    // Reads fill what they can and report the first failure.
    SymbolicRW_t r[2] = {};
    // 123456 is an unknown access handle.
    r[0].AccessHandle = 123456;
    r[0].Buffer = ib.data();
    r[0].BufferLen = 2;
    r[1].AccessHandle = ro;
    r[1].Buffer = rb.data();
    r[1].BufferLen = 2;
    // The call returns the handle error from record 0, yet record 1 is still read.
    EXPECT_EQ(AGL_Symbolic_ReadMixEx(conn_, r, 2, &result, 1, 0), AGL40_E_HANDLE);
    EXPECT_EQ(r[1].Result, AGL40_SUCCESS);
    // ro holds 7. As a big-endian Int, its low byte is the second byte.
    EXPECT_EQ(rb[1], 7);
    // An empty job is fine; a negative count or a missing array is not.
    EXPECT_EQ(AGL_Symbolic_ReadMixEx(conn_, nullptr, 0, &result, 1, 0), AGL40_SUCCESS);
    EXPECT_EQ(AGL_Symbolic_ReadMixEx(conn_, nullptr, 1, &result, 1, 0), AGL40_E_PARAMETER);
    EXPECT_EQ(AGL_Symbolic_ReadMixEx(conn_, r, -1, &result, 1, 0), AGL40_E_PARAMETER);
    // An offset connection handle matches no open connection.
    EXPECT_EQ(AGL_Symbolic_ReadMixEx(conn_ + 50, r, 1, &result, 1, 0), AGL40_E_CONNECTION_HANDLE);
}

TEST_F(Values, AccessesNeedAValue)
{
    int h = 0, pos = 0;
    EXPECT_EQ(AGL_Symbolic_CreateAccessByPath(sym_, "PLC_1.Data.motor", &h, &pos), AGL40_E_NO_VALUE);  // a structure
    EXPECT_EQ(AGL_Symbolic_CreateAccessByPath(sym_, "PLC_1.Data.p", &h, &pos), AGL40_E_NO_VALUE);      // Pointer
    // The PLC node itself has no value.
    EXPECT_EQ(AGL_Symbolic_CreateAccessByPath(sym_, "PLC_1", &h, &pos), AGL40_E_NO_VALUE);
    // A member of a data type definition, as opposed to an instance, has no storage to access.
    EXPECT_EQ(AGL_Symbolic_CreateAccessByPath(sym_, "PLC_1.\"PLC data types\".Motor.speed", &h, &pos),
              AGL40_E_NO_VALUE);
    EXPECT_EQ(AGL_Symbolic_CreateAccessByPath(sym_, "PLC_1.Data.nothing", &h, &pos), AGL40_E_PATH_NOT_FOUND);
    // pos is the offset where the path stopped matching. "PLC_1.Data." is 11 characters, so it
    // points at "nothing".
    EXPECT_EQ(pos, 11);
    // None of the failed calls left an access open.
    EXPECT_EQ(SIM_GetOpenHandleCount(SIM_HANDLES_ACCESSES), 0);
}

// Reloads the PLC with a changed program. Accesses built from the old symbols must then be refused
// rather than read wrongly.
TEST_F(Values, SymbolsThatNoLongerFitThePlcAreRefused)
{
    int i = access("PLC_1.Data.i");
    std::vector<uint8_t> b = bufferOf(i);
    // The first read works with the symbols as they were loaded.
    ASSERT_EQ(read(i, b), AGL40_SUCCESS);
    // The PLC is loaded again with another program: Data.i is now a DInt.
    const char* changed = R"(AGLSIM-PLC 1
plc "PLC_1" { address 192.168.0.10 slot 1 db "Data" { DInt i = 5 } })";
    char err[128];
    // err receives the load error text, which is shown if the load fails.
    ASSERT_EQ(SIM_LoadPlcText(changed, err, sizeof err), AGL40_SUCCESS) << err;
    // Disconnecting and connecting again, with the access i kept across, tests whether old
    // accesses are checked against the new program.
    ASSERT_EQ(AGL_PLCDisconnect(conn_, 1, 0), AGL40_SUCCESS);
    ASSERT_EQ(AGL_PLCConnectEx(0, 0, 0, 1, &conn_, 1, 0), AGL40_SUCCESS);
    // Data.i was an Int and is now a DInt, so the access no longer fits.
    EXPECT_EQ(read(i, b), AGL40_E_SYMBOLS_OUTDATED);
    // The access is still built from the symbols in hand, which list Data.r. The reloaded PLC has
    // no r, so the read is refused in the same way.
    int gone = access("PLC_1.Data.r");
    std::vector<uint8_t> g = bufferOf(gone);
    EXPECT_EQ(read(gone, g), AGL40_E_SYMBOLS_OUTDATED);
}

}  // namespace
