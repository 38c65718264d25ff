// The channel rebinding commands on a device with channels on the simulated
// PLC: rebound channels are scanned with the new tags' values, a failure in
// the middle of a range applies nothing, repeated rebinding does not
// accumulate, and every result code is written to its variable.
#include "commands_fixture.h"

namespace {

using cmdtest::DeviceFixture;
using cmdtest::setSimValue;

constexpr double kUntouched = 99;

// Channel numbers (1-based) of the configuration below.
enum {
    A1 = 1,
    A2,
    A3,
    SPEED,
    NAME,
    M12,
    RPM,
    kChannels = RPM
};

class Rebind : public DeviceFixture {
protected:
    void SetUp() override
    {
        m_channels = {"PLC.DB1.Arr[1]", "PLC.DB1.Arr[2]", "PLC.DB1.Arr[3]",   "PLC.DB1.Speed",
                      "PLC.DB1.Name",   "PLC.DB1.M[1,2]", "PLC.DB1.Motor.Rpm"};
        DeviceFixture::SetUp();
        m_rtdb.setChannelType(NAME - 1, DATATYPE_STRING);
        m_rtdb.defineInt("R", static_cast<int>(kUntouched));
        m_rtdb.defineString("Member", "DB2");
        m_rtdb.defineString("Tag", "Plant.DB2.Speed");
        m_rtdb.defineInt("First", 1);
        m_rtdb.defineDouble("Offset", 2);
        std::vector<int> refs(kChannels, 1);
        ASSERT_EQ(m_dev->ChannelRefChange(refs.data(), kChannels), 0);
    }

    // One scan of the (single) group: its status.
    int scan()
    {
        std::vector<int> flags(kChannels, 1);
        return m_dev->CollectDevData(flags.data(), kChannels);
    }
    // The value the last scan handed to the host for channel c (1-based).
    double chl(int c) { return m_rtdb.channel(c - 1).d; }
    std::string chlText(int c) { return m_rtdb.channel(c - 1).s; }
    std::string name(int c) { return devData().m_vecChannels[static_cast<size_t>(c - 1)].getName(); }
    double r() { return number("R"); }
};

TEST_F(Rebind, ShiftedChannelsReadTheNewTagsAndDoNotAccumulate)
{
    ASSERT_EQ(scan(), 0);
    EXPECT_EQ(chl(A1), 11);
    EXPECT_EQ(chl(A3), 13);
    for (int round = 0; round < 2; ++round) {
        EXPECT_EQ(cmd("SetChlTag(1, 3, 2, 0, R)"), 0);
        EXPECT_EQ(r(), 0);
        EXPECT_EQ(name(A1), "Plant.DB1.Arr[3]");
        EXPECT_EQ(name(A3), "Plant.DB1.Arr[5]");
        ASSERT_EQ(scan(), 0);
        EXPECT_EQ(chl(A1), 13);
        EXPECT_EQ(chl(A2), 14);
        EXPECT_EQ(chl(A3), 15);
    }
    // Arguments from host variables.
    m_rtdb.defineDouble("Offset", 1);
    EXPECT_EQ(cmd("setchltag(First, 2, Offset, 0, R)"), 0);
    ASSERT_EQ(scan(), 0);
    EXPECT_EQ(chl(A1), 12);
    EXPECT_EQ(chl(A2), 13);
    EXPECT_EQ(chl(A3), 15);  // outside the range: still the earlier binding
    // Back to the configured tags.
    EXPECT_EQ(cmd("SetChlTag(1, 3, 0, 0, R)"), 0);
    ASSERT_EQ(scan(), 0);
    EXPECT_EQ(chl(A1), 11);
    EXPECT_EQ(chl(A3), 13);
}

TEST_F(Rebind, EveryCommandRebindsBeforeAndAfterTheFirstScan)
{
    // Before any scan the group has no accesses yet: they are built from the
    // rebound paths.
    EXPECT_EQ(cmd("SetChlTagEx(1, 1, 5, 0, R)"), 0);
    EXPECT_EQ(cmd("SetChlTag(6, 1, 1, 2, R)"), 0);  // M[1,2] -> M[1,3]
    ASSERT_EQ(scan(), 0);
    EXPECT_EQ(chl(A1), 15);
    EXPECT_EQ(chl(M12), 13);
    EXPECT_EQ(name(M12), "Plant.DB1.M[1,3]");

    // After a scan the group's accesses are rebuilt in place.
    EXPECT_EQ(cmd("SetChlTagStrs(1, 3, 2, Member, R)"), 0);
    EXPECT_EQ(cmd("SetChlTagString(4, Tag, R)"), 0);
    EXPECT_EQ(cmd("SetChlTagString(5, PLC.DB2.Name, R)"), 0);
    EXPECT_EQ(cmd("SetChlTagStrsEx(7, 1, DB1, DB2, ., R)"), 0);
    ASSERT_EQ(scan(), 0);
    EXPECT_EQ(chl(A1), 21);
    EXPECT_EQ(chl(A2), 22);
    EXPECT_EQ(chl(A3), 23);
    EXPECT_EQ(chl(SPEED), 1.5);
    EXPECT_EQ(chlText(NAME), "fan");
    EXPECT_EQ(chl(RPM), 900);
    EXPECT_EQ(chl(M12), 13);
    EXPECT_EQ(r(), 0);

    // The new tags are also written through the channels.
    double v = 2.75;
    EXPECT_EQ(m_dev->WriteChannel(SPEED - 1, DATATYPE_DOUBLE, &v), 0);
    EXPECT_EQ(cmdtest::simValue("DB2.Speed"), "2.75");
    EXPECT_EQ(cmdtest::simValue("DB1.Speed"), "12.5");

    // A changed value of the new tag arrives with the next scan.
    setSimValue("DB2.Arr[1]", "-7");
    ASSERT_EQ(scan(), 0);
    EXPECT_EQ(chl(A1), -7);
}

struct RefusalCase {
    const char* command;
    int answer;
    double result;
};

TEST_F(Rebind, RefusalsChangeNothing)
{
    const double U = kUntouched;
    const RefusalCase cases[] = {
        // Range codes: 100000 + first + count - n (n = 7).
        {"SetChlTag(0, 1, 1, 0, R)", 100000 + 0 + 1 - 7, 100000 + 0 + 1 - 7},
        {"SetChlTag(7, 2, 1, 0, R)", 100000 + 7 + 2 - 7, 100000 + 7 + 2 - 7},
        {"SetChlTag(-1, 3, 1, 0, R)", 100000 - 1 + 3 - 7, 100000 - 1 + 3 - 7},
        {"SetChlTag(9, 0, 1, 0, R)", 100000 + 9 + 0 - 7, 100000 + 9 + 0 - 7},
        {"SetChlTag(2, -2, 1, 0, R)", 100000 + 2 - 2 - 7, 100000 + 2 - 2 - 7},
        {"SetChlTagStrs(1, 8, 2, DB2, R)", 100000 + 1 + 8 - 7, 100000 + 1 + 8 - 7},
        {"SetChlTagStrsEx(0, 2, DB1, DB2, ., R)", 100000 + 0 + 2 - 7, 100000 + 0 + 2 - 7},
        {"SetChlTagString(8, Plant.DB2.Speed, R)", 100008, 100008},
        {"SetChlTagString(0, Plant.DB2.Speed, R)", 100000, 100000},
        {"SetChlTagString(-3, Plant.DB2.Speed, R)", 99997, 99997},
        // 300000 + c: no path, not a leaf of the tree, no node of the PLC.
        {"SetChlTag(1, 3, 3, 0, R)", 300003, 300003},  // Arr[6] does not exist
        {"SetChlTag(4, 1, 1, 0, R)", 300004, 300004},  // Speed has no index
        {"SetChlTag(1, 1, 1, 2, R)", 300001, 300001},  // Arr[1] has one dimension
        {"SetChlTag(1, 1, 1, -1, R)", 300001, 300001},
        {"SetChlTagEx(6, 1, 2, 1, R)", 300006, 300006},  // M[2] is no leaf
        {"SetChlTagStrs(1, 1, 2, DB9, R)", 300001, 300001},
        {"SetChlTagString(4, Plant.DB9.Speed, R)", 300004, 300004},
        {"SetChlTagString(4, , R)", 300004, 300004},
        {"SetChlTagString(4, Plant.DB1.Motor, R)", 300004, 300004},  // a struct, no leaf
        {"SetChlTagString(7, Plant.DB2.Motor, R)", 300007, 300007},
        {"SetChlTagString(4, Plant.DB1.Arr, R)", 300004, 300004},
        {"SetChlTagString(4, Plant.DB4.Pumps[0], R)", 300004, 300004},  // an element of an array of structs
        {"SetChlTagString(1, Plant.DB1.Arr[02], R)", 300001, 300001},   // not the tree's spelling
        // 200000 + c: the value class differs.
        {"SetChlTagString(4, Plant.DB1.Name, R)", 200004, 200004},
        {"SetChlTagString(5, Plant.DB2.Speed, R)", 200005, 200005},
        {"SetChlTagStrsEx(4, 2, Speed, Name, ., R)", 200004, 200004},
        // -5: argument count or numbers; the result variable is not written.
        {"SetChlTag(1, 3, 2, R)", -5, U},
        {"SetChlTag(1, 3, 2, 0, R, X)", -5, U},
        {"SetChlTag(1, x, 2, 0, R)", -5, U},
        {"SetChlTag(1, Member, 2, 0, R)", -5, U},
        {"SetChlTag(1, 3, 2, 1e20, R)", -5, U},
        {"SetChlTag(1, 3, 2, , R)", -5, U},
        {"SetChlTagEx(1, 3, 2, 0)", -5, U},
        {"SetChlTagStrs(1, 3, 2, R)", -5, U},
        {"SetChlTagStrsEx(1, 3, A, B, R)", -5, U},
        {"SetChlTagString(4, R)", -5, U},
        {"SetChlTagString(x, Plant.DB2.Speed, R)", -5, U},
        {"SetChlTag 1, 3, 2, 0, R", -5, U},
    };
    ASSERT_EQ(scan(), 0);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command);
        m_rtdb.defineInt("R", static_cast<int>(kUntouched));
        EXPECT_EQ(cmd(c.command), c.answer);
        EXPECT_EQ(r(), c.result);
        for (int ch = 1; ch <= kChannels; ++ch)
            EXPECT_EQ(devData().m_vecChannels[static_cast<size_t>(ch - 1)].m_nOffsetId, -1) << "channel " << ch;
        ASSERT_EQ(scan(), 0);
        EXPECT_EQ(chl(A1), 11);
        EXPECT_EQ(chl(A2), 12);
        EXPECT_EQ(chl(SPEED), 12.5);
    }
}

// A path binds a channel only when it names a leaf: one that names a
// structure or an array is refused as one that names no tag, by the channel
// (nothing changes) and by the device's look-up by name. What the path names
// counts, not its text.
TEST_F(Rebind, APathBindsOnlyALeaf)
{
    const struct {
        const char* path;
        const char* leaf;  // the path the channel then has; null: refused
    } cases[] = {
        {"Plant.DB1.Motor", nullptr},
        {"Plant.DB1.Arr", nullptr},
        {"Plant.DB1.M", nullptr},
        {"Plant.DB4.Pumps", nullptr},
        {"Plant.DB4.Pumps[0]", nullptr},
        {"Plant.DB1.Nope", nullptr},
        {"Plant.DB1.Arr[01]", "Plant.DB1.Arr[1]"},
        {"Plant.DB4.Pumps[1].B", "Plant.DB4.Pumps[1].B"},
        {"Plant.DB1.Motor.Rpm", "Plant.DB1.Motor.Rpm"},
    };
    SChlInfo& channel = devData().m_vecChannels[0];
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        channel.m_nOffsetId = -1;
        if (c.leaf == nullptr) {
            EXPECT_EQ(channel.setOffsetName(c.path), -1);
            EXPECT_EQ(channel.m_nOffsetId, -1);
            EXPECT_EQ(m_dev->idOf(c.path), -1);
        } else {
            EXPECT_EQ(channel.setOffsetName(c.path), 0);
            EXPECT_EQ(name(A1), c.leaf);
            EXPECT_EQ(m_dev->idOf(c.path), channel.m_nOffsetId);
        }
    }
}

// The synchronous read follows a rebinding: it reads the channel's new tag,
// before and after the group's first scan, and the configured one again once
// the channel is bound back.
TEST_F(Rebind, SyncReadAfterARebinding)
{
    const auto readSync = [this](const std::vector<int>& channels, std::vector<double>& numbers) {
        std::vector<stValue> values(channels.size(), stValue(DATATYPE_DOUBLE));
        const int r = m_dev->ReadChannelSync(channels, values);
        numbers.clear();
        for (const stValue& v : values) numbers.push_back(v.dValue);
        return r;
    };
    std::vector<double> numbers;
    EXPECT_EQ(cmd("SetChlTag(1, 3, 2, 0, R)"), 0);
    ASSERT_EQ(readSync({A1 - 1, A2 - 1, A3 - 1}, numbers), 0);
    EXPECT_EQ(numbers, (std::vector<double>{13, 14, 15}));
    ASSERT_EQ(scan(), 0);
    EXPECT_EQ(cmd("SetChlTagString(4, Plant.DB2.Speed, R)"), 0);
    ASSERT_EQ(readSync({SPEED - 1, A1 - 1}, numbers), 0);
    EXPECT_EQ(numbers, (std::vector<double>{1.5, 13}));
    EXPECT_EQ(cmd("SetChlTag(1, 1, 0, 0, R)"), 0);
    ASSERT_EQ(readSync({A1 - 1, A2 - 1}, numbers), 0);
    EXPECT_EQ(numbers, (std::vector<double>{11, 14}));
}

TEST_F(Rebind, ACountOfZeroRebindsNothingAndAnswersZero)
{
    ASSERT_EQ(scan(), 0);
    for (const char* command :
         {"SetChlTag(2, 0, 1, 0, R)", "SetChlTagEx(1, 0, 3, 0, R)", "SetChlTagStrs(1, 0, 2, DB2, R)",
          "SetChlTagStrsEx(7, 0, DB1, DB2, ., R)", "SetChlTagStrsEx(8, 0, DB1, DB2, ., R)"}) {
        SCOPED_TRACE(command);
        m_rtdb.defineInt("R", static_cast<int>(kUntouched));
        EXPECT_EQ(cmd(command), 0);
        EXPECT_EQ(r(), 0);
        for (int ch = 1; ch <= kChannels; ++ch)
            EXPECT_EQ(devData().m_vecChannels[static_cast<size_t>(ch - 1)].m_nOffsetId, -1) << "channel " << ch;
    }
}

// A delimiter argument of a lone "[" or a double quote is the text it is,
// not the start of a bracket group or a quoted name.
TEST_F(Rebind, LiteralBracketAndQuoteDelimiters)
{
    EXPECT_EQ(cmd("SetChlTagStrsEx(1, 1, 1], 4], [, R)"), 0);
    EXPECT_EQ(r(), 0);
    EXPECT_EQ(name(A1), "Plant.DB1.Arr[4]");
    m_rtdb.defineInt("R", static_cast<int>(kUntouched));
    EXPECT_EQ(cmd("SetChlTagStrsEx(2, 1, Arr, Arr, \", R)"), 0);  // "Arr" is bounded by "." and "[" only
    EXPECT_EQ(r(), 0);
    EXPECT_EQ(name(A2), "Plant.DB1.Arr[2]");
    EXPECT_EQ(cmd("SetChlTagStrsEx(4, 1, DB1, DB2, \", R)"), 0);
    EXPECT_EQ(name(SPEED), "Plant.DB1.Speed");
    ASSERT_EQ(scan(), 0);
    EXPECT_EQ(chl(A1), 14);
}

TEST_F(Rebind, EmptyOldTextReplacesNothing)
{
    EXPECT_EQ(cmd("SetChlTagStrsEx(1, 2, , DB2, ., R)"), 0);
    EXPECT_EQ(r(), 0);
    EXPECT_EQ(name(A1), "Plant.DB1.Arr[1]");
    ASSERT_EQ(scan(), 0);
    EXPECT_EQ(chl(A1), 11);
    // Occurrences that are not whole delimited pieces are skipped.
    EXPECT_EQ(cmd("SetChlTagStrsEx(1, 1, DB, DB2, ., R)"), 0);
    EXPECT_EQ(name(A1), "Plant.DB1.Arr[1]");
    EXPECT_EQ(cmd("SetChlTagStrsEx(1, 1, 1, 4, [], R)"), 0);
    EXPECT_EQ(name(A1), "Plant.DB1.Arr[4]");
}

TEST_F(Rebind, AFailedAccessRebuildAppliesNothing)
{
    ASSERT_EQ(scan(), 0);
    const int accesses = SIM_GetOpenHandleCount(SIM_HANDLES_ACCESSES);
    // The first new access cannot be built.
    SIM_InjectError("AGL_Symbolic_CreateAccessByPath", 1, AGL40_E_SYMBOLS_OUTDATED);
    EXPECT_EQ(cmd("SetChlTag(1, 3, 2, 0, R)"), 300001);
    EXPECT_EQ(r(), 300001);
    // The second: the first one's new access is given back.
    SIM_InjectError("AGL_Symbolic_CreateAccessByPath", 2, AGL40_E_SYMBOLS_OUTDATED);
    EXPECT_EQ(cmd("SetChlTag(1, 3, 2, 0, R)"), 300002);
    EXPECT_EQ(SIM_GetOpenHandleCount(SIM_HANDLES_ACCESSES), accesses);
    for (int ch = A1; ch <= A3; ++ch) EXPECT_EQ(name(ch), "Plant.DB1.Arr[" + std::to_string(ch) + "]");
    // The group keeps reading, with the old tags.
    ASSERT_EQ(scan(), 0);
    EXPECT_EQ(chl(A1), 11);
    EXPECT_EQ(chl(A3), 13);
    // And rebinding works again afterwards.
    EXPECT_EQ(cmd("SetChlTag(1, 3, 2, 0, R)"), 0);
    ASSERT_EQ(scan(), 0);
    EXPECT_EQ(chl(A1), 13);
    EXPECT_EQ(SIM_GetOpenHandleCount(SIM_HANDLES_ACCESSES), accesses);
}

TEST_F(Rebind, RenewAccessByChannelIndex)
{
    // No group holds a built access yet: nothing to renew.
    EXPECT_EQ(m_dev->_RenewTagAccessByChlIndex(0), 0);
    ASSERT_EQ(scan(), 0);
    ASSERT_EQ(devData().m_vecChannels[0].setOffsetName("Plant.DB1.Arr[5]"), 0);
    EXPECT_EQ(m_dev->_RenewTagAccessByChlIndex(0), 0);
    ASSERT_EQ(scan(), 0);
    EXPECT_EQ(chl(A1), 15);
    // A failure keeps the old access.
    ASSERT_EQ(devData().m_vecChannels[0].setOffsetName("Plant.DB1.Arr[4]"), 0);
    SIM_InjectError("AGL_Symbolic_GetAccessBufferSize", 1, AGL40_E_HANDLE);
    EXPECT_EQ(m_dev->_RenewTagAccessByChlIndex(0), -1);
    ASSERT_EQ(scan(), 0);
    EXPECT_EQ(chl(A1), 15);
    EXPECT_EQ(m_dev->_RenewTagAccessByChlIndex(-1), 0);
    EXPECT_EQ(m_dev->_RenewTagAccessByChlIndex(kChannels), 0);
}

}  // namespace
