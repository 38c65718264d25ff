// Mapping between the PLC's own name and the device's root name "PLC".
#include <gtest/gtest.h>

#include "S7PlcNameHelper.h"

// The configured name "PLCX" is swapped for "PLC" by fromOriginalName, and back by toOriginalName.
// Both swap it only when it is the whole first segment and a "." follows it, and the match is
// case-sensitive. So "PLCXY.DB1.a", a bare "PLCX", "plc.DB1.a" and a name in a later segment all
// stay unchanged. "PLCX." does become "PLC.".
TEST(S7PlcNameHelper, MapsOnlyAWholeLeadingName)
{
    S7PlcNameHelper h("PLCX");
    struct {
        const char* in;
        const char* from;  // fromOriginalName
        const char* to;    // toOriginalName
    } cases[] = {
        {"PLCX.DB1.a", "PLC.DB1.a", "PLCX.DB1.a"},
        {"PLCXY.DB1.a", "PLCXY.DB1.a", "PLCXY.DB1.a"},
        {"PLC.DB1.a", "PLC.DB1.a", "PLCX.DB1.a"},
        {"PLCX", "PLCX", "PLCX"},
        {"PLC", "PLC", "PLC"},
        {"plc.DB1.a", "plc.DB1.a", "plc.DB1.a"},
        {"", "", ""},
        {"PLCX.", "PLC.", "PLCX."},
        {"DB1.PLCX.a", "DB1.PLCX.a", "DB1.PLCX.a"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.in);
        std::string a = c.in, b = c.in;
        h.fromOriginalName(a);
        h.toOriginalName(b);
        EXPECT_EQ(a, c.from);
        EXPECT_EQ(b, c.to);
    }
    // A path with an array index survives fromOriginalName followed by toOriginalName unchanged.
    std::string round = "PLCX.DB1.arr[3]";
    h.fromOriginalName(round);
    h.toOriginalName(round);
    EXPECT_EQ(round, "PLCX.DB1.arr[3]");
}

// A default-constructed helper has an empty PLC name and maps nothing in either direction. After
// SetPlcName it maps like a helper constructed with that name.
TEST(S7PlcNameHelper, EmptyNameMapsNothing)
{
    S7PlcNameHelper h;
    EXPECT_EQ(UniquePlcName, "PLC");
    std::string a = "PLC.DB1.a", b = "S7.DB1.a";
    h.toOriginalName(a);
    h.fromOriginalName(b);
    EXPECT_EQ(a, "PLC.DB1.a");
    EXPECT_EQ(b, "S7.DB1.a");
    h.SetPlcName("S7");
    h.fromOriginalName(b);
    EXPECT_EQ(b, "PLC.DB1.a");
    EXPECT_EQ(h.GetPlcName(), "S7");
}
