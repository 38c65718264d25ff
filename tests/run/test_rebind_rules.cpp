// New-path rules of the channel rebinding commands and the preparation of a
// channel range, without a device.
#include <climits>
#include <gtest/gtest.h>
#include <map>
#include <set>

#include "ChannelRebind.h"

using namespace ChlRebind;

// Each row gives a path, an offset, a dimension and the expected path, and an empty expected path
// means ShiftIndex refuses. Dimensions count every index across all bracket lists from 1, and 0
// picks the last index. In "a[1].b[2,3]", dim 2 is the 2 and dim 3 or 0 is the 3. An empty slot
// counts as 0, so "arr[,]" shifted by 4 at dim 1 gives "arr[4,]". A result just past the int
// range, such as 2147483647 + 1, is refused, while landing exactly on 2147483647 is kept.
TEST(RebindRules, ShiftIndex)
{
    struct {
        const char* path;
        int64_t offset;
        int dim;
        const char* out;
    } cases[] = {
        {"P1.DB1.arr[3]", 2, 0, "P1.DB1.arr[5]"},
        {"P1.DB1.m[1,4]", 1, 2, "P1.DB1.m[1,5]"},
        {"P1.DB1.m[1,4]", 1, 1, "P1.DB1.m[2,4]"},
        {"P1.DB1.m[1,4]", 1, 0, "P1.DB1.m[1,5]"},
        {"P1.DB1.m[1,4]", 1, 3, ""},
        {"P1.DB1.a[1].b[2,3]", 10, 3, "P1.DB1.a[1].b[2,13]"},
        {"P1.DB1.a[1].b[2,3]", 10, 2, "P1.DB1.a[1].b[12,3]"},
        {"P1.DB1.a[1].b[2,3].c", -1, 0, "P1.DB1.a[1].b[2,2].c"},
        {"P1.DB1.arr[-2]", -3, 0, "P1.DB1.arr[-5]"},
        {"P1.DB1.arr[2]", -4, 0, "P1.DB1.arr[-2]"},
        {"P1.DB1.arr[]", 4, 0, "P1.DB1.arr[4]"},
        {"P1.DB1.arr[,]", 4, 1, "P1.DB1.arr[4,]"},
        {"P1.DB1.x", 1, 0, ""},
        {"P1.DB1.arr[3]", 1, -1, ""},
        {"P1.DB1.arr[x]", 1, 0, ""},
        {"P1.DB1.arr[3", 1, 0, ""},
        {"P1.DB1.arr3]", 1, 0, ""},
        {"P1.DB1.arr[[3]]", 1, 0, ""},
        {"P1.DB1.arr[2147483647]", 1, 0, ""},
        {"P1.DB1.arr[-2147483648]", -1, 0, ""},
        {"P1.DB1.arr[99999999999999999999]", 0, 0, ""},
        {"P1.DB1.arr[0]", 2147483647, 0, "P1.DB1.arr[2147483647]"},
        // Quoted names hold no brackets or separators.
        {"P1.\"Data[1]\".arr[3]", 1, 1, "P1.\"Data[1]\".arr[4]"},
        {"P1.\"Data]\".arr[3]", 1, 0, "P1.\"Data]\".arr[4]"},
        {"P1.\"Data[1]", 1, 0, ""},
    };
    for (const auto& c : cases) {
        // Names the row in the failure output, since all rows share one EXPECT.
        SCOPED_TRACE(std::string(c.path) + " offset " + std::to_string(c.offset) + " dim " + std::to_string(c.dim));
        EXPECT_EQ(ShiftIndex(c.path, c.offset, c.dim), c.out);
    }
}

// SetIndex replaces a whole bracket list by one value, so "m[1,4]" becomes "m[7]". Here the
// dimension counts bracket lists rather than single indices, from 1, with 0 for the last list.
// "a[1].b[2,3]" at dim 2 becomes "b[-9]". A dimension past the last list, a negative dimension,
// unmatched brackets and a value above INT_MAX all give "".
TEST(RebindRules, SetIndex)
{
    struct {
        const char* path;
        int64_t value;
        int dim;
        const char* out;
    } cases[] = {
        {"P1.DB1.m[1,4]", 7, 0, "P1.DB1.m[7]"},
        {"P1.DB1.m[1,4]", 7, 1, "P1.DB1.m[7]"},
        {"P1.DB1.m[1,4]", 7, 2, ""},
        {"P1.DB1.a[1].b[2,3]", 9, 1, "P1.DB1.a[9].b[2,3]"},
        {"P1.DB1.a[1].b[2,3]", -9, 2, "P1.DB1.a[1].b[-9]"},
        {"P1.DB1.a[1].b[2,3].c", 0, 0, "P1.DB1.a[1].b[0].c"},
        {"P1.DB1.arr[]", 5, 0, "P1.DB1.arr[5]"},
        {"P1.DB1.x", 5, 0, ""},
        {"P1.DB1.a[1].b[", 5, 0, ""},
        {"P1.DB1.a]1[", 5, 0, ""},
        {"P1.DB1.arr[3]", 5, -2, ""},
        {"P1.DB1.arr[3]", int64_t(INT_MAX) + 1, 0, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.path) + " value " + std::to_string(c.value) + " dim " + std::to_string(c.dim));
        EXPECT_EQ(SetIndex(c.path, c.value, c.dim), c.out);
    }
}

// The level counts dotted names from 1, and the bracket suffix of the replaced name is kept, so
// "x[2]" becomes "z[2]". Level 0 acts as level 1, a level past the end hits the last name, and a
// negative level gives "". A quoted name such as "My.DB" is one level despite its dot. A malformed
// suffix such as "]x[1]" is dropped, and so is the suffix of "alone[3]" when level 2 lies past its
// single name.
TEST(RebindRules, ReplaceMember)
{
    struct {
        const char* path;
        int level;
        const char* member;
        const char* out;
    } cases[] = {
        {"P1.DB1.x[2]", 2, "DB7", "P1.DB7.x[2]"}, {"P1.DB1.y", 2, "DB7", "P1.DB7.y"},
        {"P1.DB1.x[2]", 3, "z", "P1.DB1.z[2]"},   {"P1.DB1.y", 3, "z", "P1.DB1.z"},
        {"P1.DB1.y", 9, "z", "P1.DB1.z"},         {"P1.DB1.y", 0, "P2", "P2.DB1.y"},
        {"P1.DB1.y", 1, "P2", "P2.DB1.y"},        {"P1.DB1.m[1,4].v", 3, "n", "P1.DB1.n[1,4].v"},
        {"P1.DB1.m]x[1]", 3, "n", "P1.DB1.n"},    {"alone", 2, "other", "other"},
        {"alone[3]", 2, "other", "other"},        {"P1.DB1.y", -1, "z", ""},
        {"P1.\"My.DB\".y", 2, "DB7", "P1.DB7.y"}, {"P1.\"My.DB\".y", 3, "z", "P1.\"My.DB\".z"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.path) + " level " + std::to_string(c.level));
        EXPECT_EQ(ReplaceMember(c.path, c.level, c.member), c.out);
    }
}

// oldText is replaced only where it fills a whole field bounded by a delims character or by an end
// of the path. In "P1.A.AB.A" both lone "A"s change but "AB" stays. With empty delims, only a path
// equal to oldText as a whole changes. An empty newText leaves both delimiters, giving "P1..x".
TEST(RebindRules, ReplaceDelimited)
{
    struct {
        const char* path;
        const char* oldText;
        const char* newText;
        const char* delims;
        const char* out;
    } cases[] = {
        {"P1.A.AB.A", "A", "B", ".", "P1.B.AB.B"},
        {"A", "A", "B", ".", "B"},
        {"A.A.A", "A", "AA", ".", "AA.AA.AA"},
        {"AAA", "A", "B", ".", "AAA"},
        {"P1.DB1.x[1]", "1", "2", "[]", "P1.DB1.x[2]"},
        {"P1.DB1.x[1]", "1", "2", ".[]", "P1.DB1.x[2]"},
        {"P1.DB1.x[1]", "DB1", "DB2", "", "P1.DB1.x[1]"},
        {"DB1", "DB1", "DB2", "", "DB2"},
        {"P1.DB1.x", "DB1", "", ".", "P1..x"},
        // An empty old text replaces nothing (and ends).
        {"P1.DB1.x", "", "Z", ".", "P1.DB1.x"},
        {"", "", "Z", ".", ""},
        {"", "A", "B", ".", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.path) + " " + c.oldText + "->" + c.newText);
        EXPECT_EQ(ReplaceDelimited(c.path, c.oldText, c.newText, c.delims), c.out);
    }
}

// CheckRange(first, count, n) answers 0 when channels first to first + count - 1 lie within 1 to
// n, and 100000 + first + count - n otherwise, so (10, 2, 10) gives 100002.
TEST(RebindRules, RangeCodes)
{
    // n = 10 channels.
    EXPECT_EQ(CheckRange(1, 10, 10), 0);
    EXPECT_EQ(CheckRange(10, 1, 10), 0);
    EXPECT_EQ(CheckRange(0, 1, 10), 100000 + 0 + 1 - 10);
    EXPECT_EQ(CheckRange(10, 2, 10), 100000 + 10 + 2 - 10);
    EXPECT_EQ(CheckRange(1, 11, 10), 100000 + 1 + 11 - 10);
    // Negative or zero first channels and negative counts are refused with
    // the same formula.
    EXPECT_EQ(CheckRange(-3, 2, 10), 100000 - 3 + 2 - 10);
    EXPECT_EQ(CheckRange(3, -2, 10), 100000 + 3 - 2 - 10);
    EXPECT_EQ(CheckRange(0, 0, 10), 100000 + 0 + 0 - 10);
    // A count of 0 is nothing to rebind, unless the first channel lies
    // beyond the range itself.
    EXPECT_EQ(CheckRange(3, 0, 10), 0);
    EXPECT_EQ(CheckRange(11, 0, 10), 0);
    EXPECT_EQ(CheckRange(12, 0, 10), 100000 + 12 + 0 - 10);
    // A refusal never reads as success or as another negative answer.
    EXPECT_EQ(CheckRange(-100000, 1, 1), 1);
    EXPECT_EQ(CheckRange(INT_MIN, INT_MIN, 10), 1);
    EXPECT_EQ(CheckRange(INT_MAX, INT_MAX, 10), INT_MAX);
    // With n = 0 even channel 1 is refused: 100000 + 1 + 1 - 0.
    EXPECT_EQ(CheckRange(1, 1, 0), 100002);

    // CheckChannel(ch, n) answers 0 for 1 to n and 100000 + ch otherwise, so -7 gives 99993, and a
    // result of 0 is raised to 1 as for ranges.
    EXPECT_EQ(CheckChannel(1, 3), 0);
    EXPECT_EQ(CheckChannel(3, 3), 0);
    EXPECT_EQ(CheckChannel(4, 3), 100004);
    EXPECT_EQ(CheckChannel(0, 3), 100000);
    EXPECT_EQ(CheckChannel(-7, 3), 99993);
    EXPECT_EQ(CheckChannel(-100000, 3), 1);
}

namespace {

// A device of six channels over a small symbol table.
struct FakeDevice {
    // Configured path of each channel by 0-based index. The sixth is empty.
    std::vector<std::string> configured = {"P1.DB1.arr[1]", "P1.DB1.arr[2]", "P1.DB1.arr[3]",
                                           "P1.DB1.s",      "P1.DB2.arr[1]", ""};
    // P1.DB9.arr[9] is only a leaf and P1.DB3.arr[1] is only a node, so the leaf check and the
    // node check can each fail alone.
    std::set<std::string> leaves = {"P1.DB1.arr[1]", "P1.DB1.arr[2]", "P1.DB1.arr[3]", "P1.DB1.arr[4]",
                                    "P1.DB1.s",      "P1.DB2.arr[1]", "P1.DB2.s",      "P1.DB9.arr[9]"};
    std::set<std::string> nodes = {"P1.DB1.arr[1]", "P1.DB1.arr[2]", "P1.DB1.arr[3]", "P1.DB1.arr[4]",
                                   "P1.DB1.s",      "P1.DB2.arr[1]", "P1.DB2.s",      "P1.DB3.arr[1]"};
    // A path missing from this map is class 1. A type conflict is a difference of class.
    std::map<std::string, int> valueClass = {{"P1.DB1.s", 2}, {"P1.DB2.s", 2}};
    // Each callback appends its check and arguments here, so the order of the checks can be
    // compared.
    std::vector<std::string> calls;

    Checks checks()
    {
        Checks c;
        c.basePath = [this](int i) { return configured.at(static_cast<size_t>(i)); };
        c.isLeaf = [this](const std::string& p) {
            calls.push_back("leaf " + p);
            return leaves.count(p) > 0;
        };
        c.isNodeExist = [this](const std::string& p) {
            calls.push_back("node " + p);
            return nodes.count(p) > 0;
        };
        c.isDataTypeConflict = [this](const std::string& a, const std::string& b) {
            calls.push_back("conflict " + a + " " + b);
            auto cls = [this](const std::string& p) { return valueClass.count(p) ? valueClass[p] : 1; };
            return cls(a) != cls(b);
        };
        return c;
    }
};

}  // namespace

// PrepareRange fills out with one ChlTagRename per channel, holding the 0-based channel and the
// new path. On any refusal it returns a code and leaves out empty.
TEST(RebindPrepare, WholeRangeOrNothing)
{
    FakeDevice dev;
    std::vector<ChlTagRename> out;
    Rule shiftBy1 = [](const std::string& p) { return ShiftIndex(p, 1, 0); };
    ASSERT_EQ(PrepareRange(1, 3, 6, shiftBy1, dev.checks(), out), 0);
    ASSERT_EQ(out.size(), 3u);
    EXPECT_EQ(out[0].nChannel, 0);
    EXPECT_EQ(out[0].strPath, "P1.DB1.arr[2]");
    EXPECT_EQ(out[2].nChannel, 2);
    EXPECT_EQ(out[2].strPath, "P1.DB1.arr[4]");

    // Channel 4 (P1.DB1.s) has no index: the third channel of the range fails.
    out.push_back(ChlTagRename{99, nullptr, "stale"});
    // The range is channels 2 to 4. P1.DB1.s has no index, so ShiftIndex gives "" and the code is
    // 300000 + the 1-based channel. The stale entry is gone afterwards, so out is cleared on
    // failure too.
    EXPECT_EQ(PrepareRange(2, 3, 6, shiftBy1, dev.checks(), out), 300000 + 4);
    EXPECT_TRUE(out.empty());

    // Not a leaf of the tree / not a node of the symbol table.
    Rule db3 = [](const std::string& p) { return ReplaceMember(p, 2, "DB3"); };
    // P1.DB3.arr[1] is a node but not a leaf. P1.DB9.arr[1] is neither, and P1.DB9.arr[9] is only
    // a leaf. Each of these refusals reads 300001 for channel 1.
    EXPECT_EQ(PrepareRange(1, 1, 6, db3, dev.checks(), out), 300001);
    Rule db9 = [](const std::string& p) { return ReplaceMember(p, 2, "DB9"); };
    Rule to99 = [](const std::string& p) { return SetIndex(ReplaceMember(p, 2, "DB9"), 9, 0); };
    EXPECT_EQ(PrepareRange(1, 1, 6, db9, dev.checks(), out), 300001);
    EXPECT_EQ(PrepareRange(1, 1, 6, to99, dev.checks(), out), 300001);
    EXPECT_TRUE(out.empty());
}

TEST(RebindPrepare, ChecksRunInOrder)
{
    FakeDevice dev;
    std::vector<ChlTagRename> out;
    // DB1.s -> DB2.s passes; DB2.arr[1] -> DB2.s conflicts (number vs text).
    Rule db2s = [](const std::string& p) { return std::string("P1.DB2.s"); };
    // Channel 4 passes because both ".s" paths are class 2. Channel 5 goes from P1.DB2.arr[1],
    // class 1, to a class-2 path, so a type conflict gives 200000 + 5. The type check receives the
    // configured path first.
    EXPECT_EQ(PrepareRange(4, 2, 6, db2s, dev.checks(), out), 200005);
    EXPECT_TRUE(out.empty());
    std::vector<std::string> expected = {
        "leaf P1.DB2.s", "node P1.DB2.s", "conflict P1.DB1.s P1.DB2.s",
        "leaf P1.DB2.s", "node P1.DB2.s", "conflict P1.DB2.arr[1] P1.DB2.s",
    };
    EXPECT_EQ(dev.calls, expected);
}

TEST(RebindPrepare, RangeRefusalsAskNothing)
{
    FakeDevice dev;
    std::vector<ChlTagRename> out;
    int ruleCalls = 0;
    Rule counting = [&](const std::string& p) {
        ++ruleCalls;
        return p;
    };
    // A refused range answers with the CheckRange formula, here 100000 + 0 + 2 - 6 = 99996, before
    // the rule or any check runs.
    EXPECT_EQ(PrepareRange(0, 2, 6, counting, dev.checks(), out), 100000 + 0 + 2 - 6);
    EXPECT_EQ(PrepareRange(6, 2, 6, counting, dev.checks(), out), 100000 + 6 + 2 - 6);
    EXPECT_EQ(PrepareRange(-1, 2, 6, counting, dev.checks(), out), 100000 - 1 + 2 - 6);
    EXPECT_EQ(PrepareRange(1, -5, 6, counting, dev.checks(), out), 100000 + 1 - 5 - 6);
    EXPECT_EQ(ruleCalls, 0);
    EXPECT_TRUE(dev.calls.empty());
    // A count of 0: nothing to rebind, nothing asked, nothing prepared.
    out.push_back(ChlTagRename{});
    EXPECT_EQ(PrepareRange(1, 0, 6, counting, dev.checks(), out), 0);
    EXPECT_TRUE(out.empty());
    EXPECT_EQ(ruleCalls, 0);
    EXPECT_TRUE(dev.calls.empty());
    // A channel without a configured path cannot be rebound.
    EXPECT_EQ(PrepareRange(6, 1, 6, counting, dev.checks(), out), 300006);
    EXPECT_EQ(ruleCalls, 0);
}
