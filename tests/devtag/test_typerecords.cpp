// Imported type and variable records: equality, predicates, the definition
// list by name, variables and leaf comments.
#include <functional>
#include <gtest/gtest.h>

#include "TagDataTypeAndVariable.h"
#include "support/TypeListGen.h"

using namespace typegen;

namespace {

// Sets notes and length to non-default values so that changing either field is visible to
// equality.
Tag::TagDataType motor()
{
    Tag::TagDataType t = structDef("Motor", {{"Speed", "Real"}, {"On", "Bool"}});
    t.notes = "a motor";
    t.length = 5;
    return t;
}

}  // namespace

TEST(TagDataTypeRecord, EqualityLooksAtEveryFieldAndMemberOrder)
{
    // Equality compares every field and the members in order; each Change below alters exactly one
    // field of a copy.
    const Tag::TagDataType a = motor();
    Tag::TagDataType b = a;
    EXPECT_TRUE(a == b);

    b.members[1].offset += 1;  // differs only in one member's offset
    EXPECT_FALSE(a == b);

    b = a;
    std::swap(b.members[0], b.members[1]);  // same members, other order
    EXPECT_FALSE(a == b);

    struct Change {
        const char* what;
        std::function<void(Tag::TagDataType&)> apply;
    };
    const Change changes[] = {
        {"name", [](Tag::TagDataType& t) { t.name += "x"; }},
        {"notes", [](Tag::TagDataType& t) { t.notes += "x"; }},
        {"type", [](Tag::TagDataType& t) { t.type = DT_ARRAY; }},
        {"length", [](Tag::TagDataType& t) { t.length += 1; }},
        {"element", [](Tag::TagDataType& t) { t.arrayInfo.name = "Int"; }},
        {"index",
         [](Tag::TagDataType& t) {
             t.arrayInfo.indices.push_back({-1, 1});
         }},
        {"member notes", [](Tag::TagDataType& t) { t.members[0].notes = "?"; }},
        {"member type", [](Tag::TagDataType& t) { t.members[0].typeName = "LReal"; }},
        {"target", [](Tag::TagDataType& t) { t.targetTypeName = "Int"; }},
    };
    for (const Change& c : changes) {
        Tag::TagDataType x = a;
        c.apply(x);
        EXPECT_FALSE(a == x) << c.what;
    }

    // Bounds differ only in sign: different dimensions.
    EXPECT_FALSE((Tag::TagArrayIndex{-1, 1}) == (Tag::TagArrayIndex{1, 1}));
}

TEST(TagDataTypeRecord, CopyAndMoveKeepEverything)
{
    const Tag::TagDataType a = motor();
    Tag::TagDataType copy(a);
    Tag::TagDataType moved(std::move(copy));
    EXPECT_EQ(moved, a);
    Tag::TagDataType assigned;
    assigned = moved;
    EXPECT_EQ(assigned, a);
    Tag::TagSubItem item("x", "Int", "n", 7);
    Tag::TagSubItem& self = item;
    // Assigning an item to itself through a reference must leave its fields intact.
    item = self;
    EXPECT_EQ(item, Tag::TagSubItem("x", "Int", "n", 7));
}

TEST(TagDataTypeRecord, PredicatesLookAtTheVectorsNotTheCode)
{
    // The predicates look only at the members and indices vectors. A default record and a pointer
    // both have neither, so both count as basic.
    Tag::TagDataType def;
    EXPECT_EQ(def.type, DT_UNKNOWN);
    EXPECT_EQ(def.length, 0u);
    EXPECT_TRUE(def.isBasicType());
    EXPECT_FALSE(def.isArrayType());
    EXPECT_FALSE(def.isStructType());

    const Tag::TagDataType ptr = pointerDef("P", "Int");
    EXPECT_TRUE(ptr.isPointerType());
    EXPECT_TRUE(ptr.isBasicType());  // a pointer counts as basic by its vectors

    const Tag::TagDataType arr = arrayDef("A", "Int", {{-5, 5}, {INT32_MIN, INT32_MIN + 1}});
    EXPECT_TRUE(arr.isArrayType());
    EXPECT_FALSE(arr.isBasicType());
    const auto range = arr.getArrayRange();
    ASSERT_EQ(range.size(), 2u);
    EXPECT_EQ(range[0], std::make_pair(-5, 5));
    EXPECT_EQ(range[1], std::make_pair(INT32_MIN, INT32_MIN + 1));
    EXPECT_TRUE(motor().getArrayRange().empty());
    EXPECT_TRUE(motor().isStructType());

    // The size is upper - lower + 1 in 64 bits: the full int32 range gives 2^32, and reversed
    // bounds give 0.
    EXPECT_EQ((Tag::TagArrayIndex{-5, 5}).size(), 11u);
    EXPECT_EQ((Tag::TagArrayIndex{INT32_MIN, INT32_MAX}).size(), 0x100000000ull);
    EXPECT_EQ((Tag::TagArrayIndex{3, 2}).size(), 0u);
}

TEST(DataTypeListRecords, InsertKeepsTheFirstAndLookUpsCopy)
{
    Tag::DataTypeList list;
    // A second insert under the same name returns false and keeps the first record's notes.
    EXPECT_TRUE(list.insertDataType("Motor", motor()));
    Tag::TagDataType other = motor();
    other.notes = "second";
    EXPECT_FALSE(list.insertDataType("Motor", other));
    EXPECT_EQ(list.getDataTypeCount(), 1u);

    Tag::TagDataType out;
    ASSERT_TRUE(list.getDataType("Motor", out));
    EXPECT_EQ(out.notes, "a motor");
    out.notes = "untouched";
    // A miss leaves out unchanged, and a hit copies the record, so editing out never touches the
    // list.
    EXPECT_FALSE(list.getDataType("motor", out));  // exact names only
    EXPECT_EQ(out.notes, "untouched");
    EXPECT_TRUE(list.find("Motor"));
    EXPECT_FALSE(list.find("MOTOR"));

    list.clear();
    EXPECT_EQ(list.getDataTypeCount(), 0u);
    EXPECT_TRUE(list.begin() == list.end());
}

TEST(DataTypeListRecords, NoCaseLookUpTakesTheFirstInByteOrder)
{
    Tag::DataTypeList list;
    Tag::TagDataType upper = motor();
    upper.name = "MOTOR_T";
    upper.notes = "upper";
    Tag::TagDataType mixed = motor();
    mixed.name = "Motor_t";
    mixed.notes = "mixed";
    // The no-case lookup takes the first match in byte order, and ASCII 'O' (0x4F) sorts before
    // 'o' (0x6F). The whole name must match, so prefixes and trailing spaces fail.
    list.insertDataType(mixed.name, mixed);
    list.insertDataType(upper.name, upper);

    Tag::TagDataType out;
    ASSERT_TRUE(list.getDataTypeNoCase("Motor_T", out));
    EXPECT_EQ(out.notes, "upper");  // "MOTOR_T" sorts before "Motor_t"
    EXPECT_FALSE(list.getDataTypeNoCase("Motor", out));
    EXPECT_FALSE(list.getDataTypeNoCase("Motor_T ", out));
}

TEST(DataTypeListRecords, ExistenceCheckOfReferencedTypes)
{
    struct Case {
        const char* what;
        std::vector<Tag::TagDataType> defs;
        bool expected;
    };
    // Missing struct member types and array element types make the check fail. Pointer and alias
    // targets are not checked, and an empty list or a struct with no members passes.
    const Case cases[] = {
        {"empty list", {}, true},
        {"struct without members", {structDef("S", {})}, true},
        {"complete", {basicDef("Int", DT_INT, 2), structDef("S", {{"a", "Int"}}), arrayDef("A", "S", {{0, 1}})}, true},
        {"array element missing", {arrayDef("A", "Missing", {{0, 1}})}, false},
        {"member type missing", {basicDef("Int", DT_INT, 2), structDef("S", {{"a", "Int"}, {"b", "Nope"}})}, false},
        {"pointer target not checked", {pointerDef("P", "Nowhere"), aliasDef("L", "Nowhere")}, true},
    };
    for (const Case& c : cases) EXPECT_EQ(listOf(c.defs)->checkDataTypeIsExist(), c.expected) << c.what;
}

TEST(TagVariableRecord, DefaultsAndGetters)
{
    Tag::TagVariable v;
    EXPECT_EQ(v.getDataType(), -1);  // code 21 has no host kind
    EXPECT_FALSE(v.isArray());
    EXPECT_EQ(v.reserved1, 0u);
    EXPECT_EQ(v.reserved2, 2u);
    EXPECT_EQ(v.reserved3, -1);
    EXPECT_EQ(v.reserved4, -1);

    // Several getters return the same stored field under different names, and the code DT_REAL
    // maps to host kind 9.
    v.name = "Motor.Speed";
    v.fullPath = "PLC.Motor.Speed";
    v.comment = "speed";
    v.dataTypeName = "Real";
    v.dataType = DT_REAL;
    v.arrayFlag = true;
    const Tag::TagVariable c = v;
    EXPECT_EQ(c.getLabelName(), "Motor.Speed");
    EXPECT_EQ(c.getVarKey(), "Motor.Speed");
    for (const std::string& s : {c.getLinkName(), c.getChannelName(), c.getLabelFullName(), c.getFullPath()})
        EXPECT_EQ(s, "PLC.Motor.Speed");
    EXPECT_EQ(c.getLabelComment(), "speed");
    EXPECT_EQ(c.getDataTypeName(), "Real");
    EXPECT_EQ(c.getTypeKey(), "Real");
    EXPECT_EQ(c.getDataType(), 9);
    EXPECT_TRUE(c.isArray());
}

TEST(LeafCommentListRecords, WalkVisitsAllInPathOrderAndAnswersTheLast)
{
    // setComment replaces a path's text in place. The walk visits paths in sorted order and does
    // not stop on nonzero results; it returns the last one (5, 0, 7 gives 7). An empty list never
    // calls the callback, even a null one, while a non-empty list with an empty function throws.
    Tag::LeafCommentList list;
    EXPECT_EQ(list.forEachItem(nullptr), 0);  // empty: nothing called
    list.setComment("b", "second");
    list.setComment("a", "first");
    list.setComment("c", "third");
    list.setComment("a", "replaced");
    EXPECT_EQ(list.count(), 3u);
    EXPECT_EQ(list.getComment("a"), "replaced");
    EXPECT_EQ(list.getComment("zz"), "");

    std::vector<std::string> seen;
    const int results[] = {5, 0, 7};
    const int r = list.forEachItem([&](const std::string& path, const std::string&) {
        seen.push_back(path);
        return results[seen.size() - 1];
    });
    EXPECT_EQ(r, 7);
    EXPECT_EQ(seen, (std::vector<std::string>{"a", "b", "c"}));

    EXPECT_THROW(list.forEachItem(Tag::LeafCommentFn()), std::bad_function_call);
    // erase returns 0 whether or not the path exists.
    EXPECT_EQ(list.erase("b"), 0);
    EXPECT_EQ(list.erase("nothing"), 0);
    EXPECT_EQ(list.count(), 2u);
}
