// Conversion of imported variable paths into type definitions and a root.
#include <gtest/gtest.h>

#include "ConvertDataType.h"
#include "DataTypeList.h"
#include "support/TypeListGen.h"

using namespace typegen;

namespace {

// Leaf id that getTagID returns for a path with no leaf.
constexpr uint32_t NF = ITagDataTypeLeaf::LEAF_ID_NOT_FOUND;

// Builds a variable whose name is the path Convert splits; fullPath gets a "PLC." prefix and the
// comment defaults to empty.
Tag::TagVariable var(const std::string& name, const std::string& type, const std::string& comment = std::string())
{
    Tag::TagVariable v;
    v.name = name;
    v.fullPath = "PLC." + name;
    v.dataTypeName = type;
    v.comment = comment;
    return v;
}

// Four basic types with byte lengths REAL 4, BOOL 1, INT 2 and DINT 4. Convert inserts its
// generated definitions into this same list, which is why the tests look them up here afterwards.
std::shared_ptr<Tag::DataTypeList> basics()
{
    return listOf({basicDef("REAL", DT_REAL, 4), basicDef("BOOL", DT_BOOL, 1), basicDef("INT", DT_INT, 2),
                   basicDef("DINT", DT_DINT, 4)});
}

Tag::TagDataType get(const std::shared_ptr<Tag::DataTypeList>& types, const std::string& name)
{
    Tag::TagDataType t;
    // On a miss the failure names the type and a default-constructed definition is returned, so
    // the test goes on.
    EXPECT_TRUE(types->getDataType(name, t)) << name;
    return t;
}

// Converts and compiles; the list must answer every variable's path with its id.
std::unique_ptr<InteriorDataTypeList> convertAndCompile(const std::shared_ptr<Tag::DataTypeList>& types,
                                                        std::vector<Tag::TagVariable> vars)
{
    const std::string root = ConvertDataType::Convert(types, vars, false);
    std::unique_ptr<InteriorDataTypeList> list(new InteriorDataTypeList());
    // initDataTypeList returns 0 on success.
    EXPECT_EQ(list->initDataTypeList(types, root), 0);
    EXPECT_NE(list->getMainDataType(), nullptr);
    return list;
}

TEST(ConvertDataTypeTest, StructMembersFromDottedPaths)
{
    auto types = basics();
    std::vector<Tag::TagVariable> vars = {var("Motor.Speed", "REAL", "speed"), var("Motor.On", "BOOL")};
    const std::string root = ConvertDataType::Convert(types, vars, false);
    EXPECT_EQ(root, "VEXA_ROOT");
    const Tag::TagDataType r = get(types, root);
    EXPECT_EQ(r.name, "VEXA_ROOT");
    EXPECT_EQ(r.type, DT_STRUCT);
    // 5 is Speed's REAL 4 plus On's BOOL 1; the root has the same length because Motor is its only
    // member.
    EXPECT_EQ(r.length, 5u);
    ASSERT_EQ(r.members.size(), 1u);
    EXPECT_EQ(r.members[0].name, "Motor");
    EXPECT_EQ(r.members[0].typeName, "Motor");
    const Tag::TagDataType motor = get(types, "Motor");
    EXPECT_EQ(motor.type, DT_STRUCT);
    EXPECT_EQ(motor.length, 5u);
    ASSERT_EQ(motor.members.size(), 2u);
    // Members keep the order the variables came in, and each variable's comment is carried onto
    // its member.
    EXPECT_EQ(motor.members[0], Tag::TagSubItem("Speed", "REAL", "speed", 0));
    EXPECT_EQ(motor.members[1], Tag::TagSubItem("On", "BOOL", "", 0));
}

TEST(ConvertDataTypeTest, ArraysOfBasicsAndOfStructs)
{
    auto types = basics();
    std::vector<Tag::TagVariable> vars = {var("Data[0]", "INT"), var("Data[1]", "INT"), var("Data[2]", "INT"),
                                          var("Items[0].A", "DINT"), var("Items[1].A", "DINT")};
    const std::string root = ConvertDataType::Convert(types, vars, false);
    const Tag::TagDataType r = get(types, root);
    ASSERT_EQ(r.members.size(), 2u);
    // The index range is the smallest to largest index seen, and an element struct takes the name
    // of its path segment.
    EXPECT_EQ(r.members[0].typeName, "array [0..2] OF INT");
    EXPECT_EQ(r.members[1].typeName, "array [0..1] OF Items");
    const Tag::TagDataType data = get(types, "array [0..2] OF INT");
    EXPECT_EQ(data.type, DT_ARRAY);
    EXPECT_EQ(data.arrayInfo.name, "INT");
    EXPECT_EQ(data.arrayInfo.indices, (std::vector<Tag::TagArrayIndex>{{0, 2}}));
    // Three INT elements at 2 bytes each.
    EXPECT_EQ(data.length, 6u);
    EXPECT_TRUE(data.members.empty());
    const Tag::TagDataType items = get(types, "Items");
    EXPECT_EQ(items.type, DT_STRUCT);
    ASSERT_EQ(items.members.size(), 1u);
    EXPECT_EQ(items.members[0].name, "A");
    // Data's 6 plus Items' two DINT elements at 4 bytes each.
    EXPECT_EQ(r.length, 6u + 8u);

    InteriorDataTypeList list;
    ASSERT_EQ(list.initDataTypeList(types, root), 0);
    // Leaf ids follow the variable order, in both directions.
    for (uint32_t id = 0; id < vars.size(); ++id) {
        EXPECT_EQ(list.getPath(id), vars[id].name);
        EXPECT_EQ(list.getTagID(vars[id].name), id);
    }
}

TEST(ConvertDataTypeTest, SignedAndMultiDimensionalIndices)
{
    auto types = basics();
    std::vector<Tag::TagVariable> vars;
    // i runs -2..1 and j runs 3..4, giving 4 x 2 = 8 Grid variables.
    for (int i = -2; i <= 1; ++i)
        for (int j = 3; j <= 4; ++j)
            vars.push_back(var("Grid[" + std::to_string(i) + "," + std::to_string(j) + "].v", "INT"));
    // Only -7 and -9 are listed, so the range is -9..-7 and the unlisted -8 still gets a leaf: 8 +
    // 3 leaves.
    vars.push_back(var("Neg[-7]", "INT"));
    vars.push_back(var("Neg[-9]", "INT"));
    const std::string root = ConvertDataType::Convert(types, vars, false);
    EXPECT_TRUE(types->find("array [-2..1,3..4] OF Grid"));
    EXPECT_TRUE(types->find("array [-9..-7] OF INT"));
    InteriorDataTypeList list;
    ASSERT_EQ(list.initDataTypeList(types, root), 0);
    EXPECT_EQ(list.getLeafCount(), 8u + 3u);
    for (uint32_t id = 0; id < 8; ++id) EXPECT_EQ(list.getPath(id), vars[id].name);
    // Leaves run in index order: Neg[-9] is 8, Neg[-8] is 9 and Neg[-7] is 10.
    EXPECT_EQ(list.getTagID("Neg[-7]"), 10u);
    // The sign is part of the path, so Neg[7] has no leaf.
    EXPECT_EQ(list.getTagID("Neg[7]"), NF);
    EXPECT_EQ(list.getPath(8), "Neg[-9]");
}

TEST(ConvertDataTypeTest, ArrayIndexTexts)
{
    struct Case {
        const char* text;
        std::vector<int32_t> expected;
    };
    // A prefix before the first bracket is allowed, and adjacent brackets are read as one list.
    // Any space, trailing text, empty slot, doubled sign, missing bracket or value outside int32
    // gives an empty result.
    const Case cases[] = {
        {"[3]", {3}},
        {"[1,2]", {1, 2}},
        {"Data[-1]", {-1}},
        {"Data12", {}},
        {"Arr[4294967297]", {}},
        {"Arr[-1]", {-1}},
        {"[1][2]", {1, 2}},
        {"[1]x", {}},
        {"[ 1]", {}},
        {"[1, 2]", {}},
        {"[2147483647]", {INT32_MAX}},
        {"[-2147483648]", {INT32_MIN}},
        {"[2147483648]", {}},
        {"[]", {}},
        {"[1,]", {}},
        {"[--1]", {}},
        {"[1", {}},
    };
    for (const Case& c : cases) EXPECT_EQ(ConvertDataType::getArrayIndex(c.text), c.expected) << c.text;
}

TEST(ConvertDataTypeTest, RepeatedStructNamesAreNumbered)
{
    auto types = basics();
    std::vector<std::string> names;
    // Twelve different one-member structs, all named Motor.
    for (int k = 0; k < 12; ++k) {
        Tag::TagDataType t = structDef("Motor", {{"m" + std::to_string(k), "INT"}});
        // Renames t in place when a different definition already holds the name. It has to run
        // before insertDataType so that each later round sees the names already taken.
        ConvertDataType::checkDataTypeRepeat(types, t, 1);
        types->insertDataType(t.name, t);
        names.push_back(t.name);
    }
    EXPECT_EQ(names[0], "Motor");
    EXPECT_EQ(names[1], "Motor1");
    EXPECT_EQ(names[2], "Motor2");
    EXPECT_EQ(names[9], "Motor9");
    EXPECT_EQ(names[10], "Motor10");
    // The expected names pin the exact sequence the numbering produces from suffix 1, including
    // the twelfth.
    EXPECT_EQ(names[11], "Motor111");
    // Same single member m0 of INT as the first Motor.
    Tag::TagDataType same = structDef("Motor", {{"m0", "INT"}});
    ConvertDataType::checkDataTypeRepeat(types, same, 1);
    EXPECT_EQ(same.name, "Motor");  // an equal definition is shared

    // Through Convert: two different Motor structs and an equal one.
    auto t2 = basics();
    // A.Motor and C.Motor are both {x INT} and share one definition; B.Motor is {y INT} and gets a
    // numbered name.
    std::vector<Tag::TagVariable> vars = {var("A.Motor.x", "INT"), var("B.Motor.y", "INT"), var("C.Motor.x", "INT")};
    const std::string root = ConvertDataType::Convert(t2, vars, false);
    EXPECT_EQ(get(t2, "A").members[0].typeName, "Motor");
    EXPECT_EQ(get(t2, "B").members[0].typeName, "Motor1");
    EXPECT_EQ(get(t2, "C").members[0].typeName, "Motor");
}

TEST(ConvertDataTypeTest, RootNameAvoidsTakenNamesAndIsTheRootsOwnName)
{
    auto types = basics();
    // VEXA_ROOT and VEXA_ROOT0 are both taken, so the expected root name is VEXA_ROOT01.
    types->insertDataType("VEXA_ROOT", basicDef("VEXA_ROOT", DT_INT, 2));
    types->insertDataType("VEXA_ROOT0", basicDef("VEXA_ROOT0", DT_INT, 2));
    std::vector<Tag::TagVariable> vars = {var("a", "INT"), var("b", "REAL")};
    const std::string root = ConvertDataType::Convert(types, vars, false);
    EXPECT_EQ(root, "VEXA_ROOT01");
    EXPECT_EQ(get(types, root).name, root);
    InteriorDataTypeList list;
    ASSERT_EQ(list.initDataTypeList(types, root), 0);
    ASSERT_NE(list.getMainDataType(), nullptr);
    EXPECT_EQ(list.getMainDataTypeName(), root);
    // b is the second variable, so its leaf id is 1.
    EXPECT_EQ(list.getTagID("b"), 1u);

    auto one = basics();
    one->insertDataType("VEXA_ROOT", basicDef("VEXA_ROOT", DT_INT, 2));
    // With only VEXA_ROOT taken, the first numbered name is used.
    EXPECT_EQ(ConvertDataType::Convert(one, vars, false), "VEXA_ROOT0");
    // Without a type list there is no root, and the result is an empty string.
    EXPECT_EQ(ConvertDataType::Convert(nullptr, vars, false), "");
}

TEST(ConvertDataTypeTest, FlagTakesTheVariablesAsTheyAre)
{
    auto types = basics();
    // With the flag set, names are not split at dots or brackets, and a type unknown to the list
    // such as Whatever is still taken.
    std::vector<Tag::TagVariable> vars = {var("x.y[3]", "INT", "c1"), var("PLC", "Whatever"), var("x.y[3]", "REAL")};
    const std::string root = ConvertDataType::Convert(types, vars, true);
    const Tag::TagDataType r = get(types, root);
    EXPECT_EQ(r.type, DT_STRUCT);
    // No length is worked out in this mode.
    EXPECT_EQ(r.length, 0u);
    ASSERT_EQ(r.members.size(), 3u);
    EXPECT_EQ(r.members[0], Tag::TagSubItem("x.y[3]", "INT", "c1", 0));
    EXPECT_EQ(r.members[1].typeName, "Whatever");
    // Compiled, the repeated name keeps its first member only.
    InteriorDataTypeList list;
    ASSERT_EQ(list.initDataTypeList(types, root), 0);
    // The definition holds three members, but compiling drops the second x.y[3], so its REAL type
    // is lost.
    EXPECT_EQ(list.getMainDataType()->getSubItemCount(), 2u);
    EXPECT_EQ(list.getTagType(std::string("x.y[3]"))->getDataTypeName(), "INT");
}

TEST(ConvertDataTypeTest, RepeatedLeafAndUnknownTypes)
{
    auto types = basics();
    // S.a appears twice with different types and comments; S.b and U.z name types that are not in
    // the list.
    std::vector<Tag::TagVariable> vars = {var("S.a", "INT", "first"), var("S.a", "REAL", "second"),
                                          var("S.b", "NoSuchType"), var("S.c", "DINT"), var("U.z", "Lost")};
    std::unique_ptr<InteriorDataTypeList> list = convertAndCompile(types, vars);
    const Tag::TagDataType s = get(types, "S");
    ASSERT_EQ(s.members.size(), 3u);
    // The first S.a wins: INT with comment "first".
    EXPECT_EQ(s.members[0], Tag::TagSubItem("a", "INT", "first", 0));
    // A member of an unknown type leaves the struct a struct: a and c keep
    // their tags, b has none.
    EXPECT_EQ(s.type, DT_STRUCT);
    // INT 2 plus DINT 4; b adds nothing.
    EXPECT_EQ(s.length, 6u);
    EXPECT_EQ(get(types, "U").type, DT_STRUCT);
    // Only S.a and S.c get leaves, so their ids are 0 and 1; U.z gets none.
    EXPECT_EQ(list->getLeafCount(), 2u);
    EXPECT_EQ(list->getTagID("S.a"), 0u);
    EXPECT_EQ(list->getTagID("S.c"), 1u);
    EXPECT_EQ(list->getTagID("S.b"), NF);
}

TEST(ConvertDataTypeTest, QuotedNamesKeepTheirDotsAndBrackets)
{
    auto types = basics();
    // Dots and brackets inside double quotes are not split on, and the quotes stay in member and
    // type names.
    std::vector<Tag::TagVariable> vars = {var("\"My.DB\".Value", "INT"), var("\"My.DB\".\"a[1]\"", "REAL"),
                                          var("\"Arr.x\"[0].v", "INT"),  var("\"Arr.x\"[1].v", "INT"),
                                          var("S.\"q.r\"[2]", "BOOL"),   var("S.\"q.r\"[3]", "BOOL")};
    std::unique_ptr<InteriorDataTypeList> list = convertAndCompile(types, vars);
    const Tag::TagDataType r = get(types, "VEXA_ROOT");
    // The three members are "My.DB", "Arr.x" and S.
    ASSERT_EQ(r.members.size(), 3u);
    EXPECT_EQ(r.members[0].name, "\"My.DB\"");
    EXPECT_EQ(r.members[1].name, "\"Arr.x\"");
    EXPECT_TRUE(types->find("array [0..1] OF \"Arr.x\""));
    ASSERT_EQ(list->getLeafCount(), vars.size());
    for (uint32_t id = 0; id < vars.size(); ++id) {
        EXPECT_EQ(list->getPath(id), vars[id].name);
        EXPECT_EQ(list->getTagID(vars[id].name), id);
    }
}

TEST(ConvertDataTypeTest, ArrayListedBeforeItsElementsIsStillAnArray)
{
    auto types = basics();
    // Declaring Data with its array type first must not add a leaf beside its two elements.
    std::vector<Tag::TagVariable> vars = {var("Data", "array [0..1] OF INT"), var("Data[0]", "INT"),
                                          var("Data[1]", "INT")};
    std::unique_ptr<InteriorDataTypeList> list = convertAndCompile(types, vars);
    EXPECT_EQ(list->getLeafCount(), 2u);
    EXPECT_EQ(list->getPath(1), "Data[1]");
}

TEST(ConvertDataTypeTest, ExtraIndicesAreIgnored)
{
    auto types = basics();
    // The first variable sets a single dimension, so the second index of A[1,5] does not make the
    // array two-dimensional.
    std::vector<Tag::TagVariable> vars = {var("A[0]", "INT"), var("A[1,5]", "INT"), var("A[2]", "INT")};
    const std::string root = ConvertDataType::Convert(types, vars, false);
    EXPECT_TRUE(types->find("array [0..2] OF INT"));

    Tag::TagDataType elem = basicDef("INT", DT_INT, 2);
    std::vector<Tag::TagVariable> bad = {var("B[0]", "INT"), var("B", "INT")};
    // convert_arrayType returns the element count, or 0 when a variable lacks an index, as the
    // bare "B" does. The name is left alone, but the range from B[0] has already been written.
    EXPECT_EQ(ConvertDataType::convert_arrayType(bad, "B", elem), 0);
    EXPECT_EQ(elem.name, "INT");  // keeps its old name
    EXPECT_EQ(elem.arrayInfo.indices, (std::vector<Tag::TagArrayIndex>{{0, 0}}));
    std::vector<Tag::TagVariable> noIndex = {var("Cx", "INT")};
    // Cx has no bracket after the prefix C.
    EXPECT_EQ(ConvertDataType::convert_arrayType(noIndex, "C", elem), 0);
    std::vector<Tag::TagVariable> huge = {var("D[-2147483648]", "INT"), var("D[2147483647]", "INT")};
    Tag::TagDataType e2 = basicDef("INT", DT_INT, 2);
    // The range -2^31..2^31-1 holds 2^32 elements, one more than a uint32 can count.
    EXPECT_EQ(ConvertDataType::convert_arrayType(huge, "D", e2), 0);
    std::vector<Tag::TagVariable> ok = {var("E[-1,2]", "INT"), var("E[1,0]", "INT")};
    Tag::TagDataType e3 = basicDef("INT", DT_INT, 2);
    // The dimensions are -1..1 and 0..2, so 3 x 3 = 9 elements and 9 x INT 2 = 18 bytes.
    EXPECT_EQ(ConvertDataType::convert_arrayType(ok, "E", e3), 9);
    EXPECT_EQ(e3.name, "array [-1..1,0..2] OF INT");
    EXPECT_EQ(e3.arrayInfo.name, "INT");
    EXPECT_EQ(e3.length, 18u);
}

TEST(ConvertDataTypeTest, EmptyAndTooDeepVariableLists)
{
    auto types = basics();
    std::vector<Tag::TagVariable> none;
    // An empty list still yields a struct root, just with no leaves.
    std::unique_ptr<InteriorDataTypeList> list = convertAndCompile(types, none);
    EXPECT_EQ(get(types, "VEXA_ROOT").type, DT_STRUCT);
    EXPECT_EQ(list->getLeafCount(), 0u);

    std::string deep = "a";
    // 2001 segments, deeper than Convert accepts.
    for (int i = 0; i < 2000; ++i) deep += ".a";
    std::vector<Tag::TagVariable> vars = {var(deep, "INT")};
    auto t2 = basics();
    // A path that is too deep makes Convert return an empty string.
    EXPECT_EQ(ConvertDataType::Convert(t2, vars, false), "");
}

// Random structures written as flat variable lists convert back into a list
// whose leaf i is variable i.
TEST(ConvertDataTypeTest, GeneratedVariableListsRoundTrip)
{
    for (uint64_t seed = 1; seed <= 40; ++seed) {
        Options o;
        o.seed = seed;
        o.maxDepth = 4;
        // Odd seeds quote about 30 percent of the names; even seeds quote none.
        o.quotedPercent = seed % 2 ? 30 : 0;
        const Generated g = generate(o);
        std::vector<Tag::TagVariable> vars = variablesOf(g);
        // A fresh list from addBasicTypes, not basics(), so that it matches the generator's types.
        auto types = std::make_shared<Tag::DataTypeList>();
        addBasicTypes(*types);
        SCOPED_TRACE("seed " + std::to_string(seed));
        std::unique_ptr<InteriorDataTypeList> list = convertAndCompile(types, vars);
        ASSERT_EQ(list->getLeafCount(), vars.size());
        for (uint32_t id = 0; id < vars.size(); ++id) {
            ASSERT_EQ(list->getPath(id), vars[id].name);
            ASSERT_EQ(list->getTagID(vars[id].name), id);
            // Each leaf's type name must equal its variable's type.
            ASSERT_EQ(list->getTagType(id)->getDataTypeName(), vars[id].dataTypeName);
        }
    }
}

TEST(ConvertDataTypeTest, FifoMapIteratesInFirstInsertionOrder)
{
    ConvertDataType::fifo_map level;
    ConvertDataType::stConvertNode n;
    for (const char* k : {"zeta", "alpha", "mid", "alpha"}) {
        // Static, so the pointer stored in n outlives each round; every entry points to this one
        // object.
        static Tag::TagVariable v;
        v.name = k;
        n.variable = &v;
        // The second insert of "alpha" adds no entry and does not move the first one.
        level.insert(k, n);
    }
    std::vector<std::string> keys;
    for (auto& e : level) keys.push_back(e.first);
    EXPECT_EQ(keys, (std::vector<std::string>{"zeta", "alpha", "mid"}));
    EXPECT_EQ(level.find("absent"), nullptr);
    ASSERT_NE(level.find("mid"), nullptr);
}

}  // namespace
