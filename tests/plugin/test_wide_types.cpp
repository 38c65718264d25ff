// The wide tag types and their list: kinds, members, element names, leaf ids
// and paths, and the cases where they must count as the tag library does.
#include <gtest/gtest.h>

#include "DataTypeListWide.h"
#include "ITagDataType.h"
#include "support/WideFixtures.h"

using namespace widefx;
using namespace typegen;
using DEVICE::ITagDataTypeWide;

namespace {

// The id that the wide list and its types return for a path naming no leaf.
constexpr uint32_t NOT_FOUND = DEVICE::ITagDataTypeLeafWide::LEAF_ID_NOT_FOUND;

// Holds the narrow list together with the wide list converted from it, so a test can compare both
// models on the same types.
struct Compiled {
    std::shared_ptr<InteriorDataTypeList> narrow;
    std::unique_ptr<CDataTypeListWide> wide;
};

// Compiles defs with main as the root type, then converts the result to the wide model.
Compiled compiled(const std::vector<Tag::TagDataType>& defs, const std::string& main = "Root")
{
    Compiled c;
    c.narrow = compile(defs, main);
    c.wide = wideOf(*c.narrow);
    return c;
}

TEST(WideTypes, ArrayElementNamesAndFind)
{
    // Arr is 2×3 (rows 1..2, columns 0..2), stored row by row with the last index fastest: [2,1]
    // is (2-1)*3 + (1-0) = 4.
    Compiled c = compiled({arrayDef("Arr", "Int", {{1, 2}, {0, 2}}), structDef("Root", {{"a", "Arr"}})});
    const ITagDataTypeWide* arr = c.wide->find(W("Arr"));
    ASSERT_NE(nullptr, arr);
    EXPECT_EQ(1001, arr->getDataType());
    EXPECT_EQ(6u, arr->getSubItemCount());
    const struct {
        uint32_t index;
        const char* name;
    } names[] = {{0, "[1,0]"}, {2, "[1,2]"}, {3, "[2,0]"}, {5, "[2,2]"}};
    for (const auto& n : names) EXPECT_EQ(n.name, N(arr->getMemberName(n.index))) << n.index;
    const struct {
        const char* text;
        int index;
    } finds[] = {{"[2,1]", 4}, {"[1,0]", 0},    {"[3,0]", -1},  {"[2,1", -1},   {"[2,1]x", -1},
                 {"[2]", -1},  {"[1,0,0]", -1}, {"[+1,0]", -1}, {"[1, 0]", -1}, {"[4294967297,0]", -1}};
    // Only exact bracket text is found: out of range, unclosed, trailing text, the wrong number of
    // indices, a plus sign, a space, or 4294967297 (which would become 1 if cut to 32 bits) all
    // give -1.
    for (const auto& f : finds) EXPECT_EQ(f.index, arr->find(W(f.text))) << f.text;
    // All elements share one element type object.
    EXPECT_EQ(arr->getMemberDataType(0), arr->getMemberDataType(5));
    EXPECT_EQ(W("Int"), arr->getMemberDataType(3)->getDataTypeName());
}

TEST(WideTypes, SignedBoundsNameAndFindElements)
{
    // Arr spans -5..5 (11 leaves, ids 0..10), so [-2] is element -2 - (-5) = 3; Big's two elements
    // follow at ids 11 and 12, and an index below INT32_MIN names nothing.
    Compiled c = compiled({arrayDef("Arr", "Int", {{-5, 5}}), arrayDef("Big", "Int", {{INT32_MIN, INT32_MIN + 1}}),
                           structDef("Root", {{"d", "Arr"}, {"e", "Big"}})});
    const ITagDataTypeWide* arr = c.wide->find(W("Arr"));
    EXPECT_EQ(3, arr->find(W("[-2]")));
    EXPECT_EQ("[-5]", N(arr->getMemberName(0)));
    EXPECT_EQ(3u, c.wide->getTagID(W("d[-2]")));
    EXPECT_EQ("d[-2]", N(c.wide->getPath(3)));
    EXPECT_EQ(NOT_FOUND, c.wide->getTagID(W("d[-6]")));
    EXPECT_EQ(12u, c.wide->getTagID(W("e[-2147483647]")));
    EXPECT_EQ("e[-2147483648]", N(c.wide->getPath(11)));
    EXPECT_EQ(NOT_FOUND, c.wide->getTagID(W("e[-2147483649]")));
}

TEST(WideTypes, StructLeafIdsAndPaths)
{
    Compiled c =
        compiled({arrayDef("B2", "Int", {{0, 1}}), structDef("Root", {{"a", "Int"}, {"b", "B2"}, {"c", "Real"}})});
    const auto* root = c.wide->getRoot();
    ASSERT_NE(nullptr, root);
    EXPECT_EQ(1000, root->getDataType());
    EXPECT_EQ(4u, root->getLeafCount());
    // leafSum is the running leaf total through each member: a gives 1, b gives 1 + 2 = 3, c gives
    // 4.
    const uint64_t sums[] = {1, 3, 4};
    for (uint32_t i = 0; i < 3; ++i) EXPECT_EQ(sums[i], root->getSubItem(i)->leafSum);
    EXPECT_EQ(nullptr, root->getSubItem(3));
    EXPECT_EQ(2u, c.wide->getTagID(W("b[1]")));
    EXPECT_EQ(3u, c.wide->getTagID(W("c")));
    EXPECT_EQ(1u, c.wide->getTagID(W("b")));  // a struct or array names its first leaf
    EXPECT_EQ("b[1]", N(c.wide->getPath(2)));
    EXPECT_EQ("c", N(c.wide->getPath(3)));
    // Id 4 equals the leaf count, so it has no path.
    EXPECT_EQ("", N(c.wide->getPath(4)));
    // Elements are reached only with brackets, never with a dot.
    EXPECT_EQ(NOT_FOUND, c.wide->getTagID(W("b.1")));
    EXPECT_EQ(W("Real"), c.wide->getTagType(3)->getDataTypeName());
    EXPECT_EQ(W("Int"), c.wide->getTagType(W("b[0]"))->getDataTypeName());
    EXPECT_EQ(nullptr, c.wide->getTagType(W("z")));
    // Appending: getPath adds to what out holds.
    CString out = W("pre:");
    EXPECT_EQ(0, root->getPath(2, out));
    EXPECT_EQ("pre:b[1]", N(out));
}

TEST(WideTypes, NestedStructPathsStepInWithDot)
{
    Compiled c = compiled({structDef("S", {{"x", "Int"}, {"y", "Real"}}), structDef("Root", {{"s", "S"}, {"t", "S"}})});
    // Ids run s.x 0, s.y 1, t.x 2, t.y 3.
    EXPECT_EQ("s.x", N(c.wide->getPath(0)));
    EXPECT_EQ("t.y", N(c.wide->getPath(3)));
    EXPECT_EQ(3u, c.wide->getTagID(W("t.y")));
    // A trailing dot after t is accepted and names t's first leaf.
    EXPECT_EQ(2u, c.wide->getTagID(W("t.")));
    // The same narrow type used by two members is converted once.
    EXPECT_EQ(c.wide->getRoot()->getMemberDataType(0), c.wide->getRoot()->getMemberDataType(1));
}

TEST(WideTypes, PointersAndAliasesAreBasicWithTheLibrarysLeaves)
{
    // p, as, ai, an and u are one leaf each, including AN, an alias of a type absent from the
    // list, and U, an unknown basic type.
    Compiled c = compiled({pointerDef("P", "Int"), structDef("S", {{"x", "Int"}, {"y", "Int"}}), aliasDef("AS", "S"),
                           aliasDef("AI", "Int"), aliasDef("AN", "Nowhere"), basicDef("U", DT_UNKNOWN, 0),
                           structDef("Root", {{"p", "P"}, {"as", "AS"}, {"ai", "AI"}, {"an", "AN"}, {"u", "U"}})});
    const ITagDataTypeWide* p = c.wide->find(W("P"));
    EXPECT_EQ(0u, p->getSubItemCount());
    // A pointer has no members and kind -1.
    EXPECT_EQ(-1, p->getDataType());
    // An alias of a struct is one leaf (the tag library dispatches on the
    // alias, not on the struct it forwards to).
    const ITagDataTypeWide* as = c.wide->find(W("AS"));
    EXPECT_EQ(0u, as->getSubItemCount());
    EXPECT_EQ(5u, c.wide->getLeafCount());
    EXPECT_EQ(c.narrow->getLeafCount(), c.wide->getLeafCount());
    // An alias of a basic type takes that type's kind.
    EXPECT_EQ(getTagDataType(DT_INT), c.wide->find(W("AI"))->getDataType());
    // Each leaf: id by name, and a path exactly where the tag library has one.
    const char* names[] = {"p", "as", "ai", "an", "u"};
    for (uint32_t id = 0; id < 5; ++id) {
        EXPECT_EQ(id, c.wide->getTagID(W(names[id]))) << names[id];
        EXPECT_EQ(c.narrow->getPath(id), N(c.wide->getPath(id))) << id;
        EXPECT_EQ(c.narrow->getTagType(id) == nullptr, c.wide->getTagType(id) == nullptr) << id;
    }
    EXPECT_EQ("", N(c.wide->getPath(0)));   // a pointer's leaf has an id but no path
    EXPECT_EQ("u", N(c.wide->getPath(4)));  // an unknown type's leaf has both
}

TEST(WideTypes, ArraysWithoutDimensionsAndEmptyDimensions)
{
    // NoDim has one element "[]", and Empty's upper bound below its lower gives no elements, so
    // the leaves are n[] (0) and z (1).
    Compiled c = compiled({arrayDef("NoDim", "Int", {}), arrayDef("Empty", "Int", {{3, 2}}),
                           structDef("Root", {{"n", "NoDim"}, {"e", "Empty"}, {"z", "Int"}})});
    const ITagDataTypeWide* noDim = c.wide->find(W("NoDim"));
    EXPECT_EQ(1u, noDim->getSubItemCount());
    EXPECT_EQ("[]", N(noDim->getMemberName(0)));
    const ITagDataTypeWide* empty = c.wide->find(W("Empty"));
    EXPECT_EQ(0u, empty->getSubItemCount());
    // A member index past the end gives an empty name.
    EXPECT_EQ("", N(empty->getMemberName(0)));
    EXPECT_EQ(c.narrow->getLeafCount(), c.wide->getLeafCount());
    EXPECT_EQ(2u, c.wide->getLeafCount());
    EXPECT_EQ(0u, c.wide->getTagID(W("n[]")));
    EXPECT_EQ("n[]", N(c.wide->getPath(0)));
    EXPECT_EQ(NOT_FOUND, c.wide->getTagID(W("e")));  // a member without leaves names none
    EXPECT_EQ(1u, c.wide->getTagID(W("z")));
}

TEST(WideTypes, RepeatedMemberNamesKeepTheFirst)
{
    // The second "a" is dropped, leaving a (Int), b and c, with c as leaf 2.
    Tag::TagDataType root = structDef("Root", {{"a", "Int"}, {"b", "Real"}, {"a", "Real"}, {"c", "Int"}});
    Compiled c = compiled({root});
    EXPECT_EQ(c.narrow->getLeafCount(), c.wide->getLeafCount());
    EXPECT_EQ(3u, c.wide->getRoot()->getSubItemCount());
    EXPECT_EQ(W("Int"), c.wide->getTagType(W("a"))->getDataTypeName());
    EXPECT_EQ(2u, c.wide->getTagID(W("c")));
    // addMember refuses a name a second time.
    StructTypeWide s(W("S"), CString());
    // addMember works on a wide struct directly, outside any list.
    EXPECT_EQ(0, CDataTypeListWide::addMember(&s, DEVICE::TagSubItemWide{W("m"), nullptr, CString(), 0}));
    EXPECT_EQ(-1, CDataTypeListWide::addMember(&s, DEVICE::TagSubItemWide{W("m"), nullptr, CString(), 0}));
}

TEST(WideTypes, QuotedNamesAndNamesHoldingSeparators)
{
    // Quoted names holding dots and brackets are single names; ids run "My.Tag[1]".v 0, a.b 1, a.v
    // 2, p.q.v 3.
    Compiled c = compiled({structDef("S", {{"v", "Int"}}),
                           structDef("Root", {{"\"My.Tag[1]\"", "S"}, {"a.b", "Int"}, {"a", "S"}, {"p.q", "S"}})});
    EXPECT_EQ(0u, c.wide->getTagID(W("\"My.Tag[1]\".v")));
    EXPECT_EQ("\"My.Tag[1]\".v", N(c.wide->getPath(0)));
    EXPECT_EQ(2u, c.wide->getTagID(W("a.v")));
    // "a" is found first and commits, as in the tag library: a.b names nothing.
    EXPECT_EQ(NOT_FOUND, c.wide->getTagID(W("a.b")));
    EXPECT_EQ(c.narrow->getTagID("a.b"), c.wide->getTagID(W("a.b")));
    // No member is named p, so the path reaches the member p.q and its v, leaf 3.
    EXPECT_EQ(3u, c.wide->getTagID(W("p.q.v")));
    for (uint32_t id = 0; id < 4; ++id) EXPECT_EQ(c.narrow->getPath(id), N(c.wide->getPath(id)));
}

TEST(WideTypes, ExtraAttributesOnlyForArrays)
{
    Compiled c = compiled({arrayDef("Arr", "Int", {{-1, 2}, {0, 0}}), structDef("Root", {{"a", "Arr"}})});
    const ITagDataTypeWide* arr = c.wide->find(W("Arr"));
    ASSERT_NE(nullptr, arr->getExtraAttr());
    EXPECT_EQ(0, arr->getExtraAttr()->getAttrType());
    // Seeded with {7,7} to show that getArrayRanges replaces the vector's contents with the
    // array's ranges.
    std::vector<Tag::TagArrayIndex> ranges{{7, 7}};
    EXPECT_EQ(0, arr->getExtraAttr()->getArrayRanges(ranges));
    EXPECT_EQ((std::vector<Tag::TagArrayIndex>{{-1, 2}, {0, 0}}), ranges);
    // A struct and a basic type have no extra attributes.
    EXPECT_EQ(nullptr, c.wide->getRoot()->getExtraAttr());
    EXPECT_EQ(nullptr, c.wide->find(W("Int"))->getExtraAttr());
}

TEST(WideTypes, SettersRefuseTheWrongKind)
{
    BasicTypeWide basic(W("B"), CString(), DT_INT);
    ArrayTypeWide array(W("A"), CString());
    // The static setters check the target's kind: element type and ranges are refused on a basic
    // type, members on an array, each with -1.
    EXPECT_EQ(-1, CDataTypeListWide::setElementType(&basic, &basic));
    EXPECT_EQ(-1, CDataTypeListWide::setRanges(&basic, {{0, 1}}));
    EXPECT_EQ(-1, CDataTypeListWide::addMember(&array, DEVICE::TagSubItemWide{W("m"), nullptr, CString(), 0}));
    EXPECT_EQ(0, CDataTypeListWide::setElementType(&array, &basic));
    EXPECT_EQ(0, CDataTypeListWide::setRanges(&array, {{0, 3}}));
    // Ranges 0..3 give four elements, each named by its index.
    EXPECT_EQ(4u, array.initLeafCount());
    EXPECT_EQ("[2]", N(array.getMemberName(2)));
    EXPECT_EQ(getTagDataType(DT_INT), basic.getDataType());
}

TEST(WideTypes, ListWithoutRootAnswersNotFound)
{
    auto narrow = compile({structDef("Root", {{"a", "Int"}})}, "Root");
    const std::vector<ITagDataType*> nodes = narrow->getDataTypeList();
    // Built with a null root: lookups by path or id answer not found, empty, zero or null, but
    // types stay findable by name until clear.
    CDataTypeListWide wide(std::vector<const ITagDataType*>(nodes.begin(), nodes.end()), nullptr);
    EXPECT_EQ(nullptr, wide.getRoot());
    EXPECT_EQ(NOT_FOUND, wide.getTagID(W("a")));
    EXPECT_EQ("", N(wide.getPath(0)));
    EXPECT_EQ(0u, wide.getLeafCount());
    EXPECT_EQ(nullptr, wide.getTagType(0u));
    EXPECT_NE(nullptr, wide.find(W("Root")));
    EXPECT_FALSE(wide.getDataTypes().empty());
    wide.clear();
    EXPECT_EQ(nullptr, wide.find(W("Root")));
    EXPECT_TRUE(wide.getDataTypes().empty());
}

TEST(WideTypes, PathsWithNulOrOutsideAsciiInGroupsNameNothing)
{
    Compiled c = compiled({arrayDef("Arr", "Int", {{0, 3}, {0, 3}}), structDef("Root", {{"d", "Arr"}})});
    CString withNul = W("d[1,1]");
    // The trailing NUL counts as part of the path; without it, d[1,1] is 1*4 + 1 = 5.
    withNul += XCHAR(0);
    EXPECT_EQ(NOT_FOUND, c.wide->getTagID(withNul));
    // A non-ASCII comma inside the brackets is not taken as a separator.
    EXPECT_EQ(NOT_FOUND, c.wide->getTagID(W("d[1\xEF\xBC\x8C"
                                            "1]")));  // a full-width comma
    EXPECT_EQ(5u, c.wide->getTagID(W("d[1,1]")));
}

// Nesting far beyond the model's limit, built from narrow nodes directly (a
// type list refuses it): the conversion neither recurses nor links it, and
// the list answers nothing, as the tag library does for such a list.
TEST(WideTypes, DeepNestingIsBoundedWithoutRecursion)
{
    // Each S i holds one member m of the type built before it, so owned.back() is the outermost of
    // 200000 levels.
    const uint32_t depth = 200000;
    std::vector<std::unique_ptr<BasicType>> owned;
    owned.push_back(std::make_unique<BasicType>("Int", "", DT_INT, 2));
    for (uint32_t i = 0; i < depth; ++i) {
        auto s = std::make_unique<StructType>("S" + std::to_string(i), "", DT_STRUCT, 0);
        s->addSubItem(StructType::TagSubItem("m", owned.back().get()));
        owned.push_back(std::move(s));
    }
    std::vector<const ITagDataType*> nodes;
    for (const auto& n : owned) nodes.push_back(n.get());
    CDataTypeListWide wide(nodes, owned.back().get());
    EXPECT_EQ(nullptr, wide.getRoot());
    // The conversion keeps at most kMaxTypeDepth types and links no root.
    EXPECT_LE(wide.getTypeCount(), static_cast<size_t>(BasicType::kMaxTypeDepth));
    EXPECT_EQ(NOT_FOUND, wide.getTagID(W("m.m.m")));
    // Just within the limit the list has its root and its one leaf.
    std::vector<const ITagDataType*> within(nodes.begin(), nodes.begin() + BasicType::kMaxTypeDepth);
    CDataTypeListWide ok(within, within.back());
    ASSERT_NE(nullptr, ok.getRoot());
    EXPECT_EQ(1u, ok.getLeafCount());
    std::string path;
    // The first kMaxTypeDepth nodes are Int and kMaxTypeDepth - 1 structs, so the path has
    // kMaxTypeDepth - 1 segments "m" joined by dots.
    for (uint32_t i = 0; i + 1 < BasicType::kMaxTypeDepth; ++i) path += i ? ".m" : "m";
    EXPECT_EQ(path, N(ok.getPath(0)));
    EXPECT_EQ(0u, ok.getTagID(W(path)));
}

// Types that the tag library refuses to count (more than 0xFFFFFFFF leaves)
// give a list without root.
TEST(WideTypes, LeafCountBeyondTheLimitGivesNoRoot)
{
    // Big holds 65536 × 65537 = 4295032832 elements, above 0xFFFFFFFF = 4294967295.
    BasicType element("Int", "", DT_INT, 2);
    ArrayType big("Big", "", DT_ARRAY, 0);
    big.setElementType(&element);
    big.setArrayIndex({{0, 65535}, {0, 65536}});
    StructType root("Root", "", DT_STRUCT, 0);
    root.addSubItem(StructType::TagSubItem("b", &big));
    CDataTypeListWide wide({&element, &big, &root}, &root);
    EXPECT_EQ(nullptr, wide.getRoot());
    EXPECT_EQ(0u, wide.getLeafCount());
}

}  // namespace
