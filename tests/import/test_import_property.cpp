// Property: whatever PLC is selected, every leaf path that the parser's
// output yields through the tag library's store names a node of the symbol
// tree (the simulator's look-up by path), and the store has as many leaves
// as the PLC has elementary values; also with Chinese names, quoted names
// holding "." and "[", and member names that differ only in letter case.
#include <gtest/gtest.h>

#include "DeviceTagAddress.h"
#include "ImportFixture.h"
#include "IntfTagWide.h"
#include "S7PlusTagLoad.h"
#include "SiemensS7PlusFileparser.h"
#include "VirtualTreeWide.h"
#include "WinStringConvert.h"

using namespace importtest;
using SiemensS7Plus::SiemensS7PlusFileparser;

namespace {

// Three PLCs, one of them inside a folder, so the loop below runs three times. The types mix
// arrays with negative and two-dimensional bounds, arrays of user types, nested anonymous structs,
// the structs x, y and z that differ only in one member's type, and a data block built on a user
// type, marked outdated, with a member of its own.
const char* kProject = R"(AGLSIM-PROJECT 1
version 17
folder "Line 1" {
  plc "Press" {
    types {
      udt "Valve" { Bool open
                    Array[0..1] of Int pos
                    Struct { Real p
                             DTL at } last }
      udt "Station" { "Valve" v
                      Array[-1..1] of "Valve" more
                      WString[8] label }
    }
    db "Cell" {
      "Station" s1
      Array[1..2, -1..0] of "Station" grid
      Struct { Int a
               Int b } x
      Struct { Int a
               Int b } y
      Struct { Int a
               LInt b } z
      Array[0..3] of Struct { Byte k
                              Array[2..3] of Char c } rows
      String[20] note
      Date_And_Time when
    }
    db "Old" of "Valve" outdated { Bool open
                                   Real extra }
    tags { Bool "Emergency stop"
           Counter c1
           S5Time t1 }
  }
}
plc "Packer" {
  db "D" { Array[-3..3] of LReal curve
           Struct { Struct { Struct { USInt deep } c } b } a }
}
plc "站1" {
  db "数据块" { Int "温度"
               Real "a.b"
               Bool "c[1"
               Array[0..1] of Int "d[0]"
               Int speed
               Int Speed
               Struct { Int x
                        Int X
                        Real "x.y" } "阀门" }
  tags { Bool "急停" }
}
)";

// Elementary values below a node, arrays counted whole.
uint64_t leavesOf(const AGL_PluginFunctionTable& fn, int node)
{
    // h starts at -1, so a failed type query matches no hierarchy and the node counts 0 through
    // the check below.
    int h = -1;
    fn.AGL_Symbolic_GetHierarchyType(node, &h);
    if (h == AGL40_HIERARCHY_ELEMENTARY) return 1;
    int count = 0;
    fn.AGL_Symbolic_GetChildCount(node, &count);
    if (h == AGL40_HIERARCHY_ARRAY) {
        int first = 0;
        fn.AGL_Symbolic_GetChild(node, 0, &first);
        // Every element is counted as shaped like the first. For example, Array[0..3] of Struct {
        // Byte k; Array[2..3] of Char c } gives 4 × (1 + 2 × 1) = 12, and Array[-3..3] of LReal
        // gives 7 × 1 = 7.
        return static_cast<uint64_t>(count) * leavesOf(fn, first);
    }
    if (h != AGL40_HIERARCHY_STRUCT) return 0;  // folders hold no values
    uint64_t sum = 0;
    for (int i = 0; i < count; ++i) {
        int child = 0;
        fn.AGL_Symbolic_GetChild(node, i, &child);
        sum += leavesOf(fn, child);
    }
    return sum;
}

// The parameter is the name-synchronising flag handed to selectPlc, so every PLC is checked once
// with it off and once with it on.
class Property : public ::testing::TestWithParam<bool> {};

TEST_P(Property, EveryLeafPathResolvesAndLeafCountsMatch)
{
    const bool syncName = GetParam();
    // The simulator is reset on entry and again at the end, so nothing one parameter's run leaves
    // in it reaches the other's.
    SIM_Reset();
    TempDir dir;
    ASSERT_TRUE(WriteText(dir.file("line.ap17"), kProject));
    auto agl = LoadSim();
    const AGL_PluginFunctionTable& fn = agl->GetFunctions();
    S7PlusTagLoad loader(agl);
    const CString path = dir.wfile("line.ap17");
    ASSERT_EQ(loader.loadTiaProject(path.GetString(), false), 0);
    // This parser only lists the PLC names. Each PLC below is parsed again by a parser of its own
    // and selected there.
    SiemensS7PlusFileparser probe;
    probe.setSymbolLoad(agl);
    ASSERT_EQ(probe.parseSymbols(loader.handleAddress()), 0);
    const std::vector<CString> plcs = probe.getPlcNames();
    // kProject holds Press, Packer and 站1.
    ASSERT_EQ(plcs.size(), 3u);
    for (const CString& plcName : plcs) {
        std::string plc;
        WideToUtf8(plcName, plc);
        SCOPED_TRACE(plc);
        auto parser = std::make_shared<SiemensS7PlusFileparser>();
        parser->setSymbolLoad(agl);
        ASSERT_EQ(parser->parseSymbols(loader.handleAddress()), 0);
        ASSERT_EQ(parser->selectPlc(plcName, syncName), 0);
        // The first tag variable is the root of the parsed tree. Its name is either the literal
        // PLC, the PLC's own name (plain or quoted), or a path the PLC sits under, as the else
        // branch resolves root + "." + plc.
        const std::string root = parser->getTagVariables().front().name;
        std::string own;
        WideToUtf8(parser->getSelectedPlcName(), own);

        DevTagAddressNS::DeviceTagAddress store;
        ASSERT_EQ(store.initParsedTree(parser, 1), 0);
        const DevTagAddressNS::IntfTag* tags = store.getIntfTag();
        ASSERT_NE(tags, nullptr);
        int plcNode = 0;
        int pos = 0;
        // The PLC node: the root variable's path, down the one kept member.
        const std::string aglinkPlc = root == "PLC" ? own : root;
        ASSERT_EQ(fn.AGL_Symbolic_GetNodeByPath(loader.getHandle(), aglinkPlc.c_str(), &plcNode, &pos), 0);
        // Leaf ids run densely from 0 to count - 1, which the loop below relies on. A count of 0
        // would let every check in it pass vacuously.
        const uint32_t count = tags->getLeafCount();
        ASSERT_GT(count, 0u);
        uint64_t expected = 0;
        // When the root stands for the PLC itself, the expected leaves are those of the PLC node.
        // Otherwise the store covers only the PLC below the root, so the count comes from that
        // child node.
        if (root == "PLC" || root == plc || root == "\"" + plc + "\"") {
            expected = leavesOf(fn, plcNode);
        } else {
            int inner = 0;
            ASSERT_EQ(fn.AGL_Symbolic_GetNodeByPath(loader.getHandle(), (root + "." + plc).c_str(), &inner, &pos), 0);
            expected = leavesOf(fn, inner);
        }
        EXPECT_EQ(count, expected);
        const DEVICE::ITreeWide* tree = store.getIntfTreeWide();
        ASSERT_NE(tree, nullptr);
        for (uint32_t id = 0; id < count; ++id) {
            std::string leaf = tags->getPath(id);
            ASSERT_FALSE(leaf.empty()) << id;
            // Path to id and id to path must round-trip for every leaf, so case twins such as
            // speed and Speed, or x and X, cannot share an id.
            ASSERT_EQ(tags->getTagID(leaf), id) << leaf;
            // The plug-in's wide view: the same id, and the tree's node of that path.
            const CString wide = WideOf(leaf);
            EXPECT_EQ(store.getIntfTagWide()->getTagID(wide), id) << leaf;
            const DEVICE::ITreeWide* item = tree->GetTree(wide);
            ASSERT_NE(item, nullptr) << leaf;
            EXPECT_EQ(Utf8Of(item->getLabel()->getLabelFullName()), leaf);
            // With a root named PLC, the store's paths begin with those three letters where the
            // simulator expects the PLC's own name. For 站1, PLC.数据块.speed becomes 站1.数据块.speed.
            if (root == "PLC") leaf = own + leaf.substr(3);
            int node = 0;
            ASSERT_EQ(fn.AGL_Symbolic_GetNodeByPath(loader.getHandle(), leaf.c_str(), &node, &pos), 0) << leaf;
            int h = -1;
            fn.AGL_Symbolic_GetHierarchyType(node, &h);
            // Each stored leaf must be an elementary node, so no array or struct is stored as a
            // single leaf.
            EXPECT_EQ(h, AGL40_HIERARCHY_ELEMENTARY) << leaf;
        }
    }
    SIM_Reset();
}

INSTANTIATE_TEST_SUITE_P(SyncName, Property, ::testing::Bool());

}  // namespace
