// Compiled type nodes: members, leaf counts, leaf ids, paths and types by id
// and by path, signed array bounds, limits of counts.
#include <cctype>
#include <gtest/gtest.h>
#include <memory>

#include "DataTypeList.h"
#include "ITagDataType.h"
#include "support/TypeListGen.h"

using namespace typegen;

namespace {

// The not-found sentinel that every path and id lookup in these tests expects when no leaf
// matches.
constexpr uint32_t NF = ITagDataTypeLeaf::LEAF_ID_NOT_FOUND;

// A struct with members A (INT), B (array 1..3 of a struct {X BOOL, Y REAL})
// and C (DINT): 1 + 3 x 2 + 1 = 8 leaves.
class ExampleStruct : public ::testing::Test {
protected:
    // Registers four basic types, the element struct XY, the one-dimensional array of XY and Main,
    // then compiles them with Main as the root. A fatal failure here stops the test before its
    // body, so the test bodies never see a null main.
    void SetUp() override
    {
        Tag::TagDataType xy = structDef("XY", {{"X", "BOOL"}, {"Y", "REAL"}});
        // This is the element length that array member offsets are taken from: element index 2
        // sits at 2 × 5 = 10, as MembersAndLeafSums checks.
        xy.length = 5;
        auto defs = listOf({basicDef("INT", DT_INT, 2), basicDef("BOOL", DT_BOOL, 1), basicDef("REAL", DT_REAL, 4),
                            basicDef("DINT", DT_DINT, 4), xy, arrayDef("array [1..3] OF XY", "XY", {{1, 3}}),
                            structDef("Main", {{"A", "INT"}, {"B", "array [1..3] OF XY"}, {"C", "DINT"}})});
        ASSERT_EQ(list.initDataTypeList(defs, "Main"), 0);
        // dynamic_cast yields null if the root is not a StructType, which the next assertion
        // catches.
        main = dynamic_cast<StructType*>(list.getMainDataType());
        ASSERT_NE(main, nullptr);
    }

    InteriorDataTypeList list;
    StructType* main = nullptr;
};

// Leaf ids are numbered depth first in member order. For example, "B[2].Y": A takes id 0 and B[1]
// takes 1 and 2, so B[2] starts at 3 and Y is its second leaf, id 4. A path that stops at an
// interior node ("B", "B[2]", "B[2].") gives that node's first leaf. "A." fails because A has no
// members. Out-of-range or signed indices, a missing dot or bracket, an unknown member and two
// indices on a one-dimensional array all give NF.
TEST_F(ExampleStruct, LeafIdsOfPaths)
{
    EXPECT_EQ(main->getLeafCount(), 8u);
    struct Case {
        const char* path;
        uint32_t id;
    };
    const Case cases[] = {
        {"A", 0},        {"B[1].X", 1}, {"B[1].Y", 2}, {"B[2].X", 3},    {"B[2].Y", 4},  {"B[3].Y", 6},
        {"C", 7},        {"B[2]", 3},   {"B", 1},      {"B[2].", 3},     {"B[0].X", NF}, {"B[4].X", NF},
        {"B.X", NF},     {"D", NF},     {"", NF},      {"A.", NF},       {"B[2]X", NF},  {"B[2].Z", NF},
        {"B[-1].X", NF}, {"B[2]]", NF}, {"C[1]", NF},  {"B[2,1].X", NF},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(main->getLeafID(c.path), c.id) << c.path;
        // The list resolves the same path from its root, so both entry points must agree on every
        // case.
        EXPECT_EQ(list.getTagID(c.path), c.id) << c.path;
    }
}

// getPath appends to the string it is given rather than replacing it, while the list returns a
// fresh string. For any id at or past the leaf count, including NF, the node returns -1 and the
// list returns an empty string.
TEST_F(ExampleStruct, PathsAndTypesOfIds)
{
    const char* expected[] = {"A", "B[1].X", "B[1].Y", "B[2].X", "B[2].Y", "B[3].X", "B[3].Y", "C"};
    for (uint32_t id = 0; id < 8; ++id) {
        std::string out = "prefix:";
        ASSERT_EQ(main->getPath(id, out), 0);
        EXPECT_EQ(out, std::string("prefix:") + expected[id]);
        EXPECT_EQ(list.getPath(id), expected[id]);
    }
    std::string out;
    EXPECT_EQ(main->getPath(8, out), -1);
    EXPECT_EQ(list.getPath(8), "");
    EXPECT_EQ(list.getPath(NF), "");

    // Lookup by id gives a leaf's type. Lookup by path also reaches interior nodes: B[2] is the
    // element struct XY and B is the array type itself.
    EXPECT_EQ(list.getTagType(4u)->getDataTypeName(), "REAL");
    EXPECT_EQ(list.getTagType(7u)->getDataTypeName(), "DINT");
    EXPECT_EQ(list.getTagType(8u), nullptr);
    // The explicit std::string selects the path overload instead of the numeric-id one.
    EXPECT_EQ(list.getTagType(std::string("B[2].Y"))->getDataTypeName(), "REAL");
    EXPECT_EQ(list.getTagType(std::string("B[2]"))->getDataTypeName(), "XY");
    EXPECT_EQ(list.getTagType(std::string("B"))->getDataTypeName(), "array [1..3] OF XY");
    EXPECT_EQ(list.getTagType(std::string("B[4]")), nullptr);
    // Both lookups return the same node pointer, not an equal copy.
    EXPECT_EQ(main->getType("B[2].Y"), list.getTagType(std::string("B[2].Y")));
}

TEST_F(ExampleStruct, MembersAndLeafSums)
{
    // getLeafSum(i) is the running leaf total through member i: A gives 1, B gives 1 + 3 × 2 = 7
    // and C gives 8. Past the last member it gives 0. find is case-sensitive, and any out-of-range
    // member index gives "", null, 0xFFFFFFFF or null.
    EXPECT_EQ(main->getSubItemCount(), 3u);
    EXPECT_EQ(main->find("B"), 1);
    EXPECT_EQ(main->find("b"), -1);
    EXPECT_EQ(main->getMemberName(2), "C");
    EXPECT_EQ(main->getMemberName(3), "");
    ASSERT_NE(main->getMemberNamePtr(0), nullptr);
    EXPECT_EQ(*main->getMemberNamePtr(0), "A");
    EXPECT_EQ(main->getMemberNamePtr(3), nullptr);
    EXPECT_EQ(main->getMemberNotes(1), "note B");
    EXPECT_EQ(main->getMemberOffset(2), 4u);
    EXPECT_EQ(main->getMemberOffset(3), 0xFFFFFFFFu);
    EXPECT_EQ(main->getMemberDataType(3), nullptr);
    EXPECT_EQ(main->getLeafSum(0), 1u);
    EXPECT_EQ(main->getLeafSum(1), 7u);
    EXPECT_EQ(main->getLeafSum(2), 8u);
    EXPECT_EQ(main->getLeafSum(3), 0u);

    auto* arr = dynamic_cast<ArrayType*>(main->getMemberDataType(1));
    ASSERT_NE(arr, nullptr);
    EXPECT_EQ(arr->getSubItemCount(), 3u);
    EXPECT_EQ(arr->getMemberName(0), "[1]");  // lower bounds appear in names
    EXPECT_EQ(arr->getMemberName(3), "[1]");  // beyond the count the index wraps
    // The element type ignores the index, so even 99 yields XY.
    EXPECT_EQ(arr->getMemberDataType(99), list.find("XY"));
    EXPECT_EQ(arr->getMemberOffset(2), 10u);  // 2 x the element's length
}

// ---- arrays ----------------------------------------------------------------

struct ArrayFixture {
    InteriorDataTypeList list;
    ArrayType* arr = nullptr;
    StructType* main = nullptr;

    // Builds INT, a two-INT struct E, the array ARR of the chosen element with the given
    // dimensions, and Main whose only member Data is ARR. A failed compile is recorded
    // non-fatally, so arr and main may then be null.
    explicit ArrayFixture(const std::vector<Tag::TagArrayIndex>& dims, const std::string& element = "INT")
    {
        auto defs = listOf({basicDef("INT", DT_INT, 2), structDef("E", {{"v", "INT"}, {"w", "INT"}}),
                            arrayDef("ARR", element, dims), structDef("Main", {{"Data", "ARR"}})});
        EXPECT_EQ(list.initDataTypeList(defs, "Main"), 0);
        main = dynamic_cast<StructType*>(list.getMainDataType());
        arr = dynamic_cast<ArrayType*>(list.find("ARR"));
    }
};

TEST(ArrayNodes, TwoByThreeIntArray)
{
    // Elements run with the last index fastest, so [i,j] maps to i × 3 + j: [1,1] is 4 and [1,2]
    // is 5, at byte 5 × 2 = 10. A single index on two dimensions fails. Elements carry the array's
    // own notes and store no name, so the name pointer is null.
    ArrayFixture f({{0, 1}, {0, 2}});
    EXPECT_EQ(f.arr->getSubItemCount(), 6u);
    EXPECT_EQ(f.arr->getLeafCount(), 6u);
    EXPECT_EQ(f.arr->getLeafID("[1,2]"), 5u);
    EXPECT_EQ(f.arr->getLeafID("[1,3]"), NF);
    EXPECT_EQ(f.arr->getLeafID("[1]"), NF);
    EXPECT_EQ(f.arr->getMemberName(4), "[1,1]");
    EXPECT_EQ(f.arr->find("[1,1]"), 4);
    EXPECT_EQ(f.arr->find("[7"), -1);  // no closing bracket
    EXPECT_EQ(f.list.getTagID("Data[1,2]"), 5u);
    EXPECT_EQ(f.list.getPath(5), "Data[1,2]");
    EXPECT_EQ(f.arr->getMemberOffset(5), 10u);
    EXPECT_EQ(f.arr->getMemberOffset(6), 0xFFFFFFFFu);
    EXPECT_EQ(f.arr->getMemberNotes(3), f.arr->getDataTypeNotes());
    EXPECT_EQ(f.arr->getMemberNamePtr(0), nullptr);
    // A struct path with an open bracket names no element: it is looked up
    // as a member called "Data[1".
    EXPECT_EQ(f.list.getTagID("Data[1"), NF);
}

TEST(ArrayNodes, SignedBoundsAreReadAndWrittenSigned)
{
    // With bounds -5..5 the id is value + 5: -2 gives 3 and 0 gives 5. Only an optional minus sign
    // followed by digits is parsed, so "-0" and leading zeros are accepted. Values past int32 are
    // rejected rather than truncated; truncated, 4294967297 would wrap to 1, an in-range id.
    ArrayFixture f({{-5, 5}});
    EXPECT_EQ(f.arr->getSubItemCount(), 11u);
    EXPECT_EQ(f.arr->getMemberName(0), "[-5]");
    EXPECT_EQ(f.arr->getMemberName(10), "[5]");
    struct Case {
        const char* path;
        uint32_t id;
    };
    const Case cases[] = {
        {"Data[-5]", 0},          {"Data[-2]", 3},          {"Data[-1]", 4},          {"Data[0]", 5},
        {"Data[1]", 6},           {"Data[5]", 10},          {"Data[-6]", NF},         {"Data[6]", NF},
        {"Data[4294967297]", NF}, {"Data[4294967295]", NF}, {"Data[2147483648]", NF}, {"Data[-0]", 5},
        {"Data[1x]", NF},         {"Data[ 1]", NF},         {"Data[+1]", NF},         {"Data[--1]", NF},
        {"Data[1-]", NF},         {"Data[-]", NF},          {"Data[]", NF},           {"Data[1,]", NF},
        {"Data[00001]", 6},       {"Data[1][1]", NF},
    };
    for (const Case& c : cases) EXPECT_EQ(f.list.getTagID(c.path), c.id) << c.path;
    // Every printed path parses back to its own id.
    for (uint32_t id = 0; id < 11; ++id) EXPECT_EQ(f.list.getTagID(f.list.getPath(id)), id);
    EXPECT_EQ(f.list.getPath(3), "Data[-2]");
}

TEST(ArrayNodes, BoundsAtTheEndsOfTheRange)
{
    // Dimensions [MIN..MIN+1] × [-1..0] give four ids as (first - MIN) × 2 + (second + 1):
    // [MIN+1,-1] is 2 and [MIN+1,0] is 3. -2147483649 lies below int32 and must fail, not wrap to
    // an in-range value.
    ArrayFixture low({{INT32_MIN, INT32_MIN + 1}, {-1, 0}});
    EXPECT_EQ(low.list.getPath(0), "Data[-2147483648,-1]");
    EXPECT_EQ(low.list.getPath(3), "Data[-2147483647,0]");
    EXPECT_EQ(low.list.getTagID("Data[-2147483647,-1]"), 2u);
    EXPECT_EQ(low.list.getTagID("Data[-2147483649,-1]"), NF);

    ArrayFixture high({{INT32_MAX - 1, INT32_MAX}});
    EXPECT_EQ(high.list.getPath(1), "Data[2147483647]");
    EXPECT_EQ(high.list.getTagID("Data[2147483647]"), 1u);
}

TEST(ArrayNodes, ArraysOfStructsAndArraysOfArrays)
{
    // Four E elements of two leaves each give 8 leaves. [0,3] is element (1,1), index 3, owning
    // leaves 6 and 7, so .w is 7.
    ArrayFixture f({{-1, 0}, {2, 3}}, "E");
    EXPECT_EQ(f.list.getLeafCount(), 8u);
    EXPECT_EQ(f.list.getPath(7), "Data[0,3].w");
    EXPECT_EQ(f.list.getTagID("Data[0,3].w"), 7u);
    EXPECT_EQ(f.list.getTagID("Data[0,3]w"), NF);  // no stray text after the group
    EXPECT_EQ(f.list.getTagID("Data[0,3]"), 6u);   // the element's first leaf

    // Inner holds 3 INTs (-1..1) and Outer holds 2 Inners, for 6 leaves. M[1][0] is 1 × 3 + (0 +
    // 1) = 4. Nested brackets must follow each other directly, so a dot between them fails.
    auto defs = listOf({basicDef("INT", DT_INT, 2), arrayDef("Inner", "INT", {{-1, 1}}),
                        arrayDef("Outer", "Inner", {{0, 1}}), structDef("Main", {{"M", "Outer"}})});
    InteriorDataTypeList l;
    ASSERT_EQ(l.initDataTypeList(defs, "Main"), 0);
    EXPECT_EQ(l.getLeafCount(), 6u);
    EXPECT_EQ(l.getPath(4), "M[1][0]");
    EXPECT_EQ(l.getTagID("M[1][0]"), 4u);
    EXPECT_EQ(l.getTagID("M[1].[0]"), NF);
}

TEST(ArrayNodes, ArrayWithoutDimensionsHasOneElementNamedByEmptyBrackets)
{
    // With no dimensions there is exactly one element, and its name and path use bare brackets.
    ArrayFixture f({});
    EXPECT_EQ(f.arr->getSubItemCount(), 1u);
    EXPECT_EQ(f.arr->getMemberName(0), "[]");
    EXPECT_EQ(f.list.getPath(0), "Data[]");
    EXPECT_EQ(f.list.getTagID("Data[]"), 0u);
}

TEST(ArrayNodes, EmptyAndOversizedArraysHaveNoElements)
{
    // A lower bound above the upper bound gives zero elements, zero leaves and no names.
    ArrayFixture empty({{3, 2}});
    EXPECT_EQ(empty.arr->getSubItemCount(), 0u);
    EXPECT_EQ(empty.arr->getMemberName(0), "");
    EXPECT_EQ(empty.list.getLeafCount(), 0u);
    EXPECT_EQ(empty.list.getTagID("Data"), NF);  // no leaf: not the id after it

    // Built by hand (a type list refuses them): 2^31 and 2^32 elements.
    ArrayType big("big", "", DT_ARRAY, 0);
    // The raw count keeps the full 64-bit product, while the element count reports 0 once it
    // reaches 2^31. 1..INT32_MAX (2^31 - 1 elements) still fits, and its last element is index
    // 0x7FFFFFFE.
    big.setArrayIndex({{INT32_MIN, -1}});
    EXPECT_EQ(big.getRawElementCount(), 0x80000000ull);
    EXPECT_EQ(big.getSubItemCount(), 0u);
    EXPECT_EQ(big.find("[-1]"), -1);
    ArrayType bigger("bigger", "", DT_ARRAY, 0);
    bigger.setArrayIndex({{0, 65535}, {0, 65535}});
    EXPECT_EQ(bigger.getRawElementCount(), 0x100000000ull);
    EXPECT_EQ(bigger.getSubItemCount(), 0u);
    ArrayType largest("largest", "", DT_ARRAY, 0);
    largest.setArrayIndex({{1, INT32_MAX}});
    EXPECT_EQ(largest.getSubItemCount(), 0x7FFFFFFFu);
    EXPECT_EQ(largest.find("[2147483647]"), 0x7FFFFFFE);
    EXPECT_EQ(largest.getMemberName(0x7FFFFFFE), "[2147483647]");
}

// ---- structs ---------------------------------------------------------------

TEST(StructNodes, MemberNamesHoldingSeparators)
{
    // Quoted member names may contain dots, brackets and commas, and paths must quote them the
    // same way. Ids run: a.b is 0, "My.Tag[1]" is 1–2, the two-element array of In is 3–6 and c is
    // 7. "Arr, x"[1]."q.r" is 3 + 2 + 1 = 6.
    auto defs =
        listOf({basicDef("INT", DT_INT, 2), structDef("In", {{"x", "INT"}, {"\"q.r\"", "INT"}}),
                arrayDef("ARR", "In", {{0, 1}}),
                structDef("Main", {{"a.b", "INT"}, {"\"My.Tag[1]\"", "In"}, {"\"Arr, x\"", "ARR"}, {"c", "INT"}})});
    InteriorDataTypeList list;
    ASSERT_EQ(list.initDataTypeList(defs, "Main"), 0);
    struct Case {
        const char* path;
        uint32_t id;
    };
    const Case cases[] = {
        {"a.b", 0},
        {"\"My.Tag[1]\".x", 1},
        {"\"My.Tag[1]\".\"q.r\"", 2},
        {"\"My.Tag[1]\"", 1},
        {"\"Arr, x\"[1].\"q.r\"", 6},
        {"\"Arr, x\"[0].x", 3},
        {"c", 7},
        {"\"My.Tag[1]\"x", NF},
        {"\"Nope\".x", NF},
    };
    for (const Case& c : cases) EXPECT_EQ(list.getTagID(c.path), c.id) << c.path;
    // The round trip shows getPath writes the quoting that getTagID reads back, for every leaf.
    for (uint32_t id = 0; id < list.getLeafCount(); ++id)
        EXPECT_EQ(list.getTagID(list.getPath(id)), id) << list.getPath(id);
}

TEST(StructNodes, RepeatedMemberNameKeepsTheFirstEverywhere)
{
    StructType s("S", "", DT_STRUCT, 0);
    BasicType i("INT", "", DT_INT, 2), r("REAL", "", DT_REAL, 4);
    // addSubItem returns false for a name already present and keeps the first member untouched.
    EXPECT_TRUE(s.addSubItem(StructType::TagSubItem("v", &i, "first", 0)));
    EXPECT_FALSE(s.addSubItem(StructType::TagSubItem("v", &r, "second", 4)));
    EXPECT_TRUE(s.addSubItem(StructType::TagSubItem("w", &r)));
    EXPECT_EQ(s.getSubItemCount(), 2u);
    EXPECT_EQ(s.initLeafCount(), 2u);
    EXPECT_EQ(s.getMemberNotes(0), "first");
    EXPECT_EQ(s.getLeafID("w"), 1u);
    std::string p;
    EXPECT_EQ(s.getPath(1, p), 0);
    EXPECT_EQ(p, "w");

    // Names that become equal when converted keep the first member too.
    StructType t("T", "", DT_STRUCT, 0);
    t.addSubItem(StructType::TagSubItem("abc", &i, "lower"));
    t.addSubItem(StructType::TagSubItem("ABC", &r, "upper"));
    t.addSubItem(StructType::TagSubItem("d", &r, "d"));
    // convEncoding rewrites member names and notes through the callback. Members that become equal
    // after conversion keep only the first, so "abc"/"ABC" leaves one "ABC" with notes "LOWER",
    // followed by "D". A null callback returns -1.
    ASSERT_EQ(t.convEncoding([](const std::string& in, std::string& out) {
        out = in;
        for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        return 0;
    }),
              0);
    EXPECT_EQ(t.getDataTypeName(), "T");
    EXPECT_EQ(t.getSubItemCount(), 2u);
    EXPECT_EQ(t.find("ABC"), 0);
    EXPECT_EQ(t.getMemberNotes(0), "LOWER");
    EXPECT_EQ(t.getMemberName(1), "D");
    EXPECT_EQ(t.initLeafCount(), 2u);
    EXPECT_EQ(t.convEncoding(nullptr), -1);
}

TEST(StructNodes, MembersWithoutLeavesOrTypes)
{
    // The empty struct e has no leaves and the member gone has no type, so neither takes an id. x
    // and y are numbered 0 and 1, and "e" must not fall through to x's id.
    auto defs = listOf({basicDef("INT", DT_INT, 2), structDef("Empty", {}),
                        structDef("Main", {{"e", "Empty"}, {"x", "INT"}, {"gone", "Missing"}, {"y", "INT"}})});
    InteriorDataTypeList list;
    ASSERT_EQ(list.initDataTypeList(defs, "Main"), 0);
    EXPECT_EQ(list.getLeafCount(), 2u);
    EXPECT_EQ(list.getTagID("e"), NF);  // not x's id
    EXPECT_EQ(list.getTagID("e."), NF);
    EXPECT_EQ(list.getTagID("gone"), NF);
    EXPECT_EQ(list.getTagID("x"), 0u);
    EXPECT_EQ(list.getTagID("y"), 1u);
    EXPECT_EQ(list.getPath(1), "y");
    EXPECT_EQ(list.getTagType(std::string("e")), nullptr);
    EXPECT_EQ(list.getMainDataType()->getMemberDataType(2), nullptr);
}

TEST(StructNodes, LookUpsBeforeCountingFindNothing)
{
    // On a hand-built node, ids resolve only after initLeafCount; before that, the count is 0 and
    // lookups give NF.
    BasicType i("INT", "", DT_INT, 2);
    StructType s("S", "", DT_STRUCT, 0);
    s.addSubItem(StructType::TagSubItem("a", &i));
    EXPECT_EQ(s.getLeafCount(), 0u);
    EXPECT_EQ(s.getLeafID("a"), NF);
    EXPECT_EQ(s.initLeafCount(), 1u);
    EXPECT_EQ(s.getLeafID("a"), 0u);
}

// Each struct holds two members of the struct before it: 2^k leaves. Every
// node is counted once, so this is quick; leaf ids and paths reach the bottom.
TEST(StructNodes, DoublingChainIsCountedOncePerNode)
{
    // Each of 31 levels holds two members of the level below, so the top has 2^31 leaves. The last
    // leaf, 0x7FFFFFFF, is reached by choosing b at every level, which gives a path of 31 "b"
    // parts.
    std::vector<std::unique_ptr<StructType>> chain;
    BasicType leaf("INT", "", DT_INT, 2);
    ITagDataType* below = &leaf;
    for (int k = 0; k < 31; ++k) {
        chain.emplace_back(new StructType("S" + std::to_string(k), "", DT_STRUCT, 0));
        chain.back()->addSubItem(StructType::TagSubItem("a", below));
        chain.back()->addSubItem(StructType::TagSubItem("b", below));
        below = chain.back().get();
    }
    StructType& top = *chain.back();
    EXPECT_EQ(top.initLeafCount(), 0x80000000u);
    std::string path;
    ASSERT_EQ(top.getPath(0x7FFFFFFFu, path), 0);
    std::string expected;
    for (int k = 0; k < 31; ++k) expected += k ? ".b" : "b";
    EXPECT_EQ(path, expected);
    EXPECT_EQ(top.getLeafID(path.c_str()), 0x7FFFFFFFu);

    // Two more levels: 2^33 leaves do not fit; ids above 32 bits find nothing.
    StructType s31("S31", "", DT_STRUCT, 0), s32("S32", "", DT_STRUCT, 0);
    // s32 has 2^33 leaves, so its count saturates. Under s32 a leading "b" already starts at id
    // 2^32, beyond 32 bits, so that lookup gives NF. The path "a.a." adds 0 twice and keeps
    // 0x7FFFFFFF.
    s31.addSubItem(StructType::TagSubItem("a", &top));
    s31.addSubItem(StructType::TagSubItem("b", &top));
    s32.addSubItem(StructType::TagSubItem("a", &s31));
    s32.addSubItem(StructType::TagSubItem("b", &s31));
    EXPECT_EQ(s32.initLeafCount(), 0xFFFFFFFFu);  // saturated
    EXPECT_EQ(s32.getLeafID(("b." + expected).c_str()), NF);
    EXPECT_EQ(s32.getLeafID(("a.a." + expected).c_str()), 0x7FFFFFFFu);
}

// ---- pointers, aliases, basic ----------------------------------------------

TEST(OtherNodes, PointerAliasAndBasicAnswers)
{
    auto defs =
        listOf({basicDef("INT", DT_INT, 2), structDef("XY", {{"x", "INT"}, {"y", "INT"}}), pointerDef("PXY", "XY"),
                aliasDef("AXY", "XY"), aliasDef("AINT", "INT"), aliasDef("ANONE", "Missing"),
                structDef("Main", {{"p", "PXY"}, {"s", "AXY"}, {"i", "AINT"}, {"n", "ANONE"}})});
    InteriorDataTypeList list;
    ASSERT_EQ(list.initDataTypeList(defs, "Main"), 0);
    // Each lookup returns the compiled node, so p, axy, aint and anone can be compared by pointer
    // below.
    ITagDataType* p = list.find("PXY");
    ITagDataType* axy = list.find("AXY");
    ITagDataType* aint = list.find("AINT");
    ITagDataType* anone = list.find("ANONE");

    // A pointer has one member "^" at every index and offset 0, whose type is the target, and it
    // is not basic.
    EXPECT_EQ(p->getSubItemCount(), 1u);
    EXPECT_EQ(p->find("^"), 0);
    EXPECT_EQ(p->find("x"), -1);
    EXPECT_EQ(p->getMemberName(5), "^");
    EXPECT_EQ(p->getMemberDataType(3), list.find("XY"));
    EXPECT_EQ(p->getMemberOffset(9), 0u);
    EXPECT_FALSE(BasicType::isBasic(p));

    // The alias reports its target's kind but keeps DT_ALIAS as its original. It answers member
    // queries from XY without a stored name pointer and counts as a single leaf. An alias with no
    // target stays DT_ALIAS with no members and counts as basic.
    EXPECT_EQ(axy->getDataType(), DT_STRUCT);
    EXPECT_EQ(axy->getOriginalDataType(), DT_ALIAS);
    EXPECT_EQ(axy->getSubItemCount(), 2u);
    EXPECT_EQ(axy->find("y"), 1);
    EXPECT_EQ(axy->getMemberNamePtr(0), nullptr);
    EXPECT_EQ(dynamic_cast<ITagDataTypeLeaf*>(axy)->getLeafCount(), 1u);
    EXPECT_EQ(anone->getDataType(), DT_ALIAS);
    EXPECT_EQ(anone->getSubItemCount(), 0u);
    EXPECT_EQ(anone->getMemberOffset(0), 0xFFFFFFFFu);
    EXPECT_TRUE(BasicType::isBasic(aint));
    EXPECT_TRUE(BasicType::isBasic(anone));

    // Four leaves; the pointer and the alias of a struct have ids but no path.
    EXPECT_EQ(list.getLeafCount(), 4u);
    // The pointer and the struct alias occupy ids 0 and 1, but their reverse lookups give an empty
    // path and a null type.
    EXPECT_EQ(list.getTagID("p"), 0u);
    EXPECT_EQ(list.getPath(0), "");
    EXPECT_EQ(list.getTagType(0u), nullptr);
    EXPECT_EQ(list.getTagID("s"), 1u);
    EXPECT_EQ(list.getPath(1), "");
    EXPECT_EQ(list.getPath(2), "i");
    EXPECT_EQ(list.getTagType(2u), aint);
    EXPECT_EQ(list.getPath(3), "n");

    // A basic node is one leaf with no sub-paths. A failed getPath leaves the output string as it
    // was, and a null name or a null callback returns NF or -1.
    BasicType b("INT", "n", DT_INT, 2);
    EXPECT_EQ(b.initLeafCount(), 1u);
    EXPECT_EQ(b.getLeafCount(), 1u);
    EXPECT_EQ(b.getLeafID("x"), NF);
    EXPECT_EQ(b.getLeafID(static_cast<const char*>(nullptr)), NF);
    std::string out = "keep";
    EXPECT_EQ(b.getPath(0, out), -1);
    EXPECT_EQ(out, "keep");
    EXPECT_EQ(b.getType(0u), nullptr);
    EXPECT_EQ(b.getRWFlag(), 2u);
    EXPECT_EQ(b.serialize(nullptr), -1);
    EXPECT_EQ(b.convEncoding(nullptr), -1);
}

TEST(OtherNodes, FormatterNamesElements)
{
    // The formatter replaces the bracket naming of elements. For example, element 1 of [-1..0] ×
    // [5..6] is (-1, 6), handed over as {6, -1}.
    InteriorDataTypeList list([](const std::vector<int32_t>& v) {
        std::string s = "<";
        for (int32_t x : v) s += std::to_string(x) + ";";
        return s + ">";
    });
    ASSERT_EQ(list.initDataTypeList(listOf({basicDef("INT", DT_INT, 2), arrayDef("A", "INT", {{-1, 0}, {5, 6}}),
                                            structDef("Main", {{"d", "A"}})}),
                                    "Main"),
              0);
    // The formatter gets the values last dimension first.
    EXPECT_EQ(list.find("A")->getMemberName(1), "<6;-1;>");
}

}  // namespace
