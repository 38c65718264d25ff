// The symbol parser over a scripted AGLink: trees the simulator's format
// refuses (cycles, 10,000 levels, long names, texts without a NUL, counts
// that disagree, calls failing mid-walk), a PLC behind a member that is left
// out, and the PLC search that does not enter arrays.
#include <gtest/gtest.h>

#include "ParserDump.h"
#include "ScriptedAGLink.h"
#include "SiemensS7PlusFileparser.h"
#include "WinStringConvert.h"

using namespace importtest;
using SiemensS7Plus::SiemensS7PlusFileparser;

namespace {

// Root -> PLC "P" -> data block "DB" (segment 2) with an Int member.
struct SmallTree {
    ScriptedAGLink script;
    int root = 0;
    int plc = 0;
    int db = 0;
    SmallTree()
    {
        ScriptNode r;
        r.systemType = 1106;
        root = script.add(r);
        plc = script.addChild(root, "P", 1107, AGL40_HIERARCHY_STRUCT);
        db = script.addChild(plc, "DB", 1108, AGL40_HIERARCHY_STRUCT);
        script.node(db).segment = AGL40_SEGMENT_DATABLOCK;
        script.addChild(db, "x", 1060, AGL40_HIERARCHY_ELEMENTARY, AGL40_VT_INT16);
    }
};

// The parser holds its binding weakly: it lives for the parse.
int parse(ScriptedAGLink& script, SiemensS7PlusFileparser& parser, int root)
{
    const std::shared_ptr<AGL_SymbolLoad> binding = script.binding();
    parser.setSymbolLoad(binding);
    int handle = root;
    return parser.parseSymbols(&handle);
}

TEST(HostileTrees, ASmallTreeParses)
{
    SmallTree t;
    SiemensS7PlusFileparser parser;
    auto binding = t.script.binding();
    parser.setSymbolLoad(binding);
    int handle = t.root;
    ASSERT_EQ(parser.parseSymbols(&handle), 0);
    EXPECT_EQ(DumpTypes(*parser.getDataTypeList()), "P { DB:P.DB; }\nP.DB { x:Int; }\n");
    EXPECT_EQ(parser.selectPlc(_T("P"), false), 0);
    EXPECT_EQ(parser.checkTypeWithPlc(t.db, "P.DB"), 0);
    EXPECT_EQ(parser.checkTypeWithPlc(t.db, "Int"), -300);
    EXPECT_EQ(parser.checkTypeWithPlc(t.db, "nothing"), -1);
    EXPECT_EQ(parser.checkTypeWithPlc(t.db, ""), -1);
}

TEST(HostileTrees, DeepAndCyclicTreesAnswerMinusOne)
{
    struct Case {
        const char* what;
        int levels;
        bool cycle;
    };
    for (const Case c : {Case{"10,000 levels", 10000, false}, Case{"a child that is its ancestor", 3, true}}) {
        SCOPED_TRACE(c.what);
        SmallTree t;
        int parent = t.db;
        for (int i = 0; i < c.levels; ++i) parent = t.script.addChild(parent, "s", 1088, AGL40_HIERARCHY_STRUCT);
        if (c.cycle) t.script.link(parent, t.plc);
        SiemensS7PlusFileparser parser;
        EXPECT_EQ(parse(t.script, parser, t.root), -1);
        EXPECT_TRUE(parser.getTagVariables().empty());
        EXPECT_TRUE(parser.getPlcNames().empty());
    }
    // A type link that leads back to the node: a typed reference to itself.
    SmallTree t;
    const int timer = t.script.addChild(t.db, "t", 1091, AGL40_HIERARCHY_ELEMENTARY, AGL40_VT_S7_NUMBER);
    t.script.node(timer).typeNode = timer;
    SiemensS7PlusFileparser parser;
    EXPECT_EQ(parse(t.script, parser, t.root), 0);
    EXPECT_EQ(DumpTypes(*parser.getDataTypeList()), "P { DB:P.DB; }\nP.DB { x:Int; }\n");  // no type name: left out
}

TEST(HostileTrees, LongNamesGrowTheBufferAndTextsWithoutNulAreBounded)
{
    SmallTree t;
    const std::string longName(300, 'n');
    t.script.addChild(t.db, longName, 1082, AGL40_HIERARCHY_ELEMENTARY, AGL40_VT_FLOAT32);
    // Two long paths that share their first 255 bytes stay apart.
    const int a = t.script.addChild(t.db, longName + "A", 1088, AGL40_HIERARCHY_STRUCT);
    t.script.addChild(a, "i", 1060, AGL40_HIERARCHY_ELEMENTARY);
    const int b = t.script.addChild(t.db, longName + "B", 1088, AGL40_HIERARCHY_STRUCT);
    t.script.addChild(b, "j", 1060, AGL40_HIERARCHY_ELEMENTARY);
    SiemensS7PlusFileparser parser;
    ASSERT_EQ(parse(t.script, parser, t.root), 0);
    const Tag::TagDataType* db = parser.getDataTypeList()->peekDataType("P.DB");
    ASSERT_NE(db, nullptr);
    ASSERT_EQ(db->members.size(), 4u);
    EXPECT_EQ(db->members[1].name, longName);
    EXPECT_NE(db->members[2].typeName, db->members[3].typeName);
    EXPECT_EQ(db->members[3].typeName, "P.DB." + longName + "B");

    t.script.setNoTerminator(true);
    SiemensS7PlusFileparser bounded;
    EXPECT_EQ(parse(t.script, bounded, t.root), 0);  // every text is cut at its buffer, none overread
}

TEST(HostileTrees, CountsThatDisagreeAndCallsFailingMidWalk)
{
    {
        SmallTree t;
        t.script.node(t.db).reportedCount = 5;  // one child only
        SiemensS7PlusFileparser parser;
        EXPECT_EQ(parse(t.script, parser, t.root), -1);
        t.script.node(t.db).reportedCount = 2000000000;
        EXPECT_EQ(parse(t.script, parser, t.root), -1);
    }
    SmallTree probe;
    SiemensS7PlusFileparser counter;
    ASSERT_EQ(parse(probe.script, counter, probe.root), 0);
    const long calls = probe.script.calls();
    for (long n = 1; n <= calls; ++n) {
        SmallTree t;
        t.script.failFromCall(n);
        SiemensS7PlusFileparser parser;
        const int r = parse(t.script, parser, t.root);
        ASSERT_TRUE(r == 0 || r == -1) << n;
        if (r == -1) {
            EXPECT_TRUE(parser.getTagVariables().empty()) << n;
            EXPECT_EQ(parser.getDataTypeList()->getDataTypeCount(), 0u) << n;
        } else {
            const int s = parser.selectPlc(_T("P"), false);
            EXPECT_TRUE(s == 0 || s == -1) << n;
        }
    }
}

// A group folder whose first child gives no member: the PLC is found by its
// identity, not by the child index.
TEST(HostileTrees, SelectPlcBehindAMemberThatIsLeftOut)
{
    ScriptedAGLink script;
    ScriptNode r;
    const int root = script.add(r);
    const int group = script.addChild(root, "G", 1102, AGL40_HIERARCHY_STRUCT);
    script.addChild(group, "bad", 1080, AGL40_HIERARCHY_ELEMENTARY);  // Pointer: no type name, left out
    const int x = script.addChild(group, "PLC_X", 1107, AGL40_HIERARCHY_STRUCT);
    const int y = script.addChild(group, "PLC_Y", 1107, AGL40_HIERARCHY_STRUCT);
    script.addChild(x, "a", 1060, AGL40_HIERARCHY_ELEMENTARY);
    script.addChild(y, "b", 1082, AGL40_HIERARCHY_ELEMENTARY);
    SiemensS7PlusFileparser parser;
    ASSERT_EQ(parse(script, parser, root), 0);
    EXPECT_EQ(parser.getDataTypeList()->peekDataType("G")->members.size(), 2u);
    ASSERT_EQ(parser.selectPlc(_T("PLC_X"), false), 0);
    const Tag::TagDataType* g = parser.getDataTypeList()->peekDataType("G");
    ASSERT_EQ(g->members.size(), 1u);
    EXPECT_EQ(g->members[0].name, "PLC_X");
    EXPECT_EQ(g->members[0].typeName, "G.PLC_X");
}

// The PLC search does not enter arrays: a million elements cost nothing there.
TEST(HostileTrees, ThePlcSearchDoesNotEnterArrays)
{
    SmallTree t;
    const int array = t.script.addChild(t.db, "big", 1082, AGL40_HIERARCHY_ARRAY);
    t.script.node(array).dims = {{0, 999999}};
    const int element = t.script.addChild(array, "[0]", 1082, AGL40_HIERARCHY_ELEMENTARY, AGL40_VT_FLOAT32);
    t.script.node(array).children.assign(1000000, element);
    SiemensS7PlusFileparser parser;
    parser.setVisitLimit(1000);  // far fewer than the elements
    ASSERT_EQ(parse(t.script, parser, t.root), 0);
    EXPECT_NE(parser.getDataTypeList()->peekDataType("ARRAY [0..999999] of Real"), nullptr);
}

// A common, type or system folder ends the PLC search of its level.
TEST(HostileTrees, AFolderEndsThePlcSearchOfItsLevel)
{
    for (int folder : {1103, 1104, 1105}) {
        SCOPED_TRACE(folder);
        ScriptedAGLink script;
        const int root = script.add(ScriptNode());
        const int group = script.addChild(root, "G", 1102, AGL40_HIERARCHY_STRUCT);
        script.addChild(group, "F", folder, AGL40_HIERARCHY_FOLDER);
        const int hidden = script.addChild(group, "Hidden", 1107, AGL40_HIERARCHY_STRUCT);
        script.addChild(hidden, "x", 1060, AGL40_HIERARCHY_ELEMENTARY);
        const int seen = script.addChild(root, "Seen", 1107, AGL40_HIERARCHY_STRUCT);
        script.addChild(seen, "y", 1060, AGL40_HIERARCHY_ELEMENTARY);
        SiemensS7PlusFileparser parser;
        ASSERT_EQ(parse(script, parser, root), 0);
        const std::vector<CString> names = parser.getPlcNames();
        ASSERT_EQ(names.size(), 1u);
        EXPECT_EQ(names[0], CString(_T("Seen")));
    }
}

// Structures of the data block segment below the root are stored only when
// AGLink gives them the linear index 0; a folder at the root (common data)
// parses as an empty structure.
TEST(HostileTrees, RootDataBlockStructuresNeedTheLinearIndexZero)
{
    ScriptedAGLink script;
    const int root = script.add(ScriptNode());
    const struct {
        const char* name;
        int linearIndex;
        bool stored;
    } blocks[] = {{"A", 0, true}, {"B", 3, false}, {"C", -1, false}};
    for (const auto& b : blocks) {
        const int db = script.addChild(root, b.name, 1108, AGL40_HIERARCHY_STRUCT);
        script.node(db).segment = AGL40_SEGMENT_DATABLOCK;
        script.node(db).linearIndex = b.linearIndex;
        script.addChild(db, "x", 1060, AGL40_HIERARCHY_ELEMENTARY, AGL40_VT_INT16);
    }
    script.addChild(root, "Common", 1103, AGL40_HIERARCHY_FOLDER);
    SiemensS7PlusFileparser parser;
    ASSERT_EQ(parse(script, parser, root), 0);
    for (const auto& b : blocks)
        EXPECT_EQ(parser.getDataTypeList()->peekDataType(b.name) != nullptr, b.stored) << b.name;
    const Tag::TagDataType* common = parser.getDataTypeList()->peekDataType("Common");
    ASSERT_NE(common, nullptr);
    EXPECT_TRUE(common->members.empty());
    EXPECT_EQ(parser.getTagVariables().size(), 4u);
}

TEST(HostileTrees, NegativeBoundsNameTheArray)
{
    SmallTree t;
    const int array = t.script.addChild(t.db, "m", 1060, AGL40_HIERARCHY_ARRAY);
    t.script.node(array).dims = {{-3, -1}, {-2147483647 - 1, -2147483647 - 1}};
    const int e = t.script.addChild(array, "[-3,-2147483648]", 1060, AGL40_HIERARCHY_ELEMENTARY, AGL40_VT_INT16);
    t.script.node(array).children.assign(3, e);
    SiemensS7PlusFileparser parser;
    ASSERT_EQ(parse(t.script, parser, t.root), 0);
    EXPECT_NE(parser.getDataTypeList()->peekDataType("ARRAY [-3..-1,-2147483648..-2147483648] of Int"), nullptr);
    // Bounds the wrong way round make no type: the member is left out.
    t.script.node(array).dims = {{2, 1}};
    ASSERT_EQ(parse(t.script, parser, t.root), 0);
    EXPECT_EQ(parser.getDataTypeList()->peekDataType("P.DB")->members.size(), 1u);
}

}  // namespace
