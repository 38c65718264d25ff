// The type list: building from definitions, leaf ids and paths of generated
// lists against independently worked-out paths, the byte format (round trip,
// dependency order, damaged data), limits, copies and compatible roots.
#include <cctype>
#include <cstring>
#include <gtest/gtest.h>

#include "DataTypeList.h"
#include "support/TypeListGen.h"

using namespace typegen;

namespace {

constexpr uint32_t NF = ITagDataTypeLeaf::LEAF_ID_NOT_FOUND;

// Writes the type-list format by hand.
struct Bytes {
    // Bytes written so far; each writer appends to it and returns *this, so calls chain in record
    // order.
    std::vector<uint8_t> b;
    Bytes& u8(uint8_t v)
    {
        b.push_back(v);
        return *this;
    }
    Bytes& u32(uint32_t v)
    {
        // Little-endian: byte i carries bits 8i to 8i+7, so 0x00000102 is written as 02 01 00 00,
        // the same order recordNames reads back.
        for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(v >> (8 * i)));
        return *this;
    }
    Bytes& str(const std::string& s)
    {
        // Strings carry a length prefix and no terminator: a u32 byte count, then the raw bytes.
        // So "" takes four zero bytes and an embedded NUL is kept.
        u32(static_cast<uint32_t>(s.size()));
        b.insert(b.end(), s.begin(), s.end());
        return *this;
    }
    // kind, type, name, notes, length, rw flag
    Bytes& head(uint8_t kind, uint32_t type, const std::string& name)
    {
        // Notes are always empty and the length always zero here. The kind byte decides which
        // trailing fields a reader expects, and the caller appends those after head.
        return u8(kind).u32(type).str(name).str("").u32(0).u32(2);
    }
};

// Reads the record names of a stored list in order (independent of the list).
std::vector<std::string> recordNames(const std::vector<uint8_t>& b, std::string* mainName = nullptr)
{
    // The walk keeps its own cursor. Byte and u32 reads go through at(), so a header cut short
    // throws instead of reading past the end.
    size_t p = 0;
    auto u32 = [&] {
        uint32_t v = 0;
        for (int i = 0; i < 4; ++i) v |= static_cast<uint32_t>(b.at(p++)) << (8 * i);
        return v;
    };
    auto str = [&] {
        const uint32_t n = u32();
        std::string s(b.begin() + p, b.begin() + p + n);
        p += n;
        return s;
    };
    // Layout: the main type name, the record count, then that many records, each opening with the
    // six header fields that Bytes::head writes.
    const std::string main = str();
    if (mainName) *mainName = main;
    const uint32_t count = u32();
    std::vector<std::string> names;
    for (uint32_t r = 0; r < count; ++r) {
        const uint8_t kind = b.at(p++);
        // Only each record's name is kept; the type code, notes, length and flag are read and
        // dropped.
        u32();
        names.push_back(str());
        str();
        u32();
        u32();
        // Kind 1 is an array: element type name, dimension count, then two 4-byte bounds per
        // dimension, hence 8 * dims. Kinds 3 and 4 carry one referenced type name, and any other
        // kind has only the header.
        if (kind == 1) {
            str();
            const uint32_t dims = u32();
            p += 8 * dims;
        } else if (kind == 2) {
            const uint32_t members = u32();
            // Each struct member is written as a name, a type name, notes and one u32.
            for (uint32_t m = 0; m < members; ++m) {
                str();
                str();
                str();
                u32();
            }
        } else if (kind == 3 || kind == 4) {
            str();
        }
    }
    // Every byte must be used up, so a writer that adds trailing data fails here.
    EXPECT_EQ(p, b.size());
    return names;
}

// ---- generated lists -------------------------------------------------------

struct GenCase {
    // Shown in failure traces and, once non-alphanumerics become underscores, used as the test
    // name.
    const char* what;
    Options options;
    // Seeds 1 through this value are each run, so a case covers that many different generated
    // lists.
    int seeds;
};

// Only these six fields are set; every other Options field keeps its default.
Options opts(int depth, int members, unsigned quoted, unsigned arrayOfArray, unsigned pointer, unsigned alias)
{
    Options o;
    o.maxDepth = depth;
    o.maxMembers = members;
    o.quotedPercent = quoted;
    o.arrayOfArrayPercent = arrayOfArray;
    o.pointerPercent = pointer;
    o.aliasPercent = alias;
    return o;
}

class GeneratedLists : public ::testing::TestWithParam<GenCase> {};

TEST_P(GeneratedLists, IdsAndPathsAgreeAndBytesRoundTrip)
{
    const GenCase& c = GetParam();
    for (int seed = 1; seed <= c.seeds; ++seed) {
        Options o = c.options;
        o.seed = static_cast<uint64_t>(seed);
        const Generated g = generate(o);
        // The trace names the case and the seed, so a failing list can be rebuilt from the same
        // Options.
        SCOPED_TRACE(std::string(c.what) + " seed " + std::to_string(seed));
        std::unique_ptr<InteriorDataTypeList> list = compile(g);
        ASSERT_NE(list, nullptr);
        // The generator works out leafPaths apart from the list, indexed by leaf id, so ids and
        // paths are checked against an outside answer.
        ASSERT_EQ(list->getLeafCount(), g.leafPaths.size());
        ASSERT_TRUE(hasPathSafeNames(*list));
        for (uint32_t id = 0; id < g.leafPaths.size(); ++id) {
            const std::string path = list->getPath(id);
            ASSERT_EQ(path, g.leafPaths[id]) << "id " << id;
            if (path.empty()) continue;  // a leaf without a path (pointer)
            // A named leaf's path must lead back to the same id, and lookup by id and by path must
            // return the same type node.
            ASSERT_EQ(list->getTagID(path), id) << path;
            const ITagDataType* t = list->getTagType(id);
            ASSERT_NE(t, nullptr);
            EXPECT_EQ(t->getDataTypeName(), g.leafTypes[id]);
            EXPECT_EQ(list->getTagType(path), t);
        }
        // One past the last id is out of range and gives an empty path instead of failing.
        EXPECT_EQ(list->getPath(static_cast<uint32_t>(g.leafPaths.size())), "");

        // serialize -> deserialize -> serialize gives the same bytes, and the
        // list read back answers every id with the same path.
        const std::vector<uint8_t> bytes = toBytes(*list);
        std::unique_ptr<InteriorDataTypeList> back = fromBytes(bytes);
        ASSERT_NE(back, nullptr);
        EXPECT_EQ(toBytes(*back), bytes);
        ASSERT_EQ(back->getLeafCount(), list->getLeafCount());
        for (uint32_t id = 0; id < g.leafPaths.size(); ++id) ASSERT_EQ(back->getPath(id), g.leafPaths[id]);
        // The copy must write identical bytes, which checks that it keeps every node and every
        // reference between nodes.
        std::unique_ptr<InteriorDataTypeList> copy(InteriorDataTypeList::copyOf(list.get()));
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(toBytes(*copy), bytes);
    }
}

INSTANTIATE_TEST_SUITE_P(TypeList, GeneratedLists,
                         ::testing::Values(GenCase{"structs and arrays", opts(4, 5, 0, 0, 0, 0), 40},
                                           GenCase{"quoted names", opts(4, 6, 40, 0, 0, 0), 40},
                                           GenCase{"arrays of arrays", opts(5, 4, 10, 40, 0, 0), 40},
                                           GenCase{"pointers and aliases", opts(4, 5, 10, 10, 15, 15), 40},
                                           GenCase{"deep and narrow", opts(12, 2, 10, 10, 0, 0), 20},
                                           GenCase{"wide root",
                                                   [] {
                                                       // The root gets 300 members and maxLeaves is raised
                                                       // to 20000, which is why only three seeds run.
                                                       Options o = opts(2, 3, 10, 0, 0, 0);
                                                       o.rootMembers = 300;
                                                       o.maxLeaves = 20000;
                                                       return o;
                                                   }(),
                                                   3}),
                         [](const ::testing::TestParamInfo<GenCase>& info) {
                             // gtest parameter names may hold only letters, digits and
                             // underscores, so "structs and arrays" becomes "structs_and_arrays".
                             std::string n = info.param.what;
                             for (char& ch : n)
                                 if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                             return n;
                         });

TEST(TypeListBuild, DefinitionNameOrderDoesNotMatter)
{
    // References run against the name order (Z <- Y <- X ... A) and with it.
    std::vector<Tag::TagDataType> against = {basicDef("INT", DT_INT, 2)};
    // Each struct has a leaf v and a member next of the type made just before it, so every chain
    // from a main type ends at INT.
    std::string prev = "INT";
    for (char c = 'Z'; c >= 'A'; --c) {
        const std::string name(1, c);
        against.push_back(structDef(name, {{"v", "INT"}, {"next", prev}}));
        prev = name;
    }
    std::vector<Tag::TagDataType> along = {basicDef("INT", DT_INT, 2)};
    prev = "INT";
    for (char c = 'A'; c <= 'Z'; ++c) {
        const std::string name(1, c);
        along.push_back(structDef(name, {{"v", "INT"}, {"next", prev}}));
        prev = name;
    }
    // Main A heads the first chain and main Z the second; both reach 26 structs deep before INT.
    InteriorDataTypeList a, b;
    ASSERT_EQ(a.initDataTypeList(listOf(against), "A"), 0);
    ASSERT_EQ(b.initDataTypeList(listOf(along), "Z"), 0);
    // 27 leaves = 26 v leaves + the INT at the end. The paths are v, next.v, next.next.v and so
    // on, identical in both lists although the type names differ.
    ASSERT_EQ(a.getLeafCount(), 27u);
    ASSERT_EQ(b.getLeafCount(), 27u);
    for (uint32_t id = 0; id < 27; ++id) {
        EXPECT_EQ(a.getPath(id), b.getPath(id));
        EXPECT_EQ(a.getTagID(a.getPath(id)), id);
    }
    // Written with every dependency before its user, read back alike.
    const std::vector<uint8_t> bytes = toBytes(a);
    std::unique_ptr<InteriorDataTypeList> back = fromBytes(bytes);
    ASSERT_NE(back, nullptr);
    // Id 26 is the INT reached through all 26 next members. Its path survives only if every
    // struct's next type was already read when that struct was.
    EXPECT_EQ(back->getPath(26), a.getPath(26));
}

TEST(TypeListBuild, CyclesAndMissingTypes)
{
    // A and B reach each other through pointers: nothing of the cycle waits
    // any longer, all is made in name order (A, B, Main, PA, PB), and each
    // reference to a type not yet made stays empty: A.p and B.p.
    auto defs = listOf({basicDef("INT", DT_INT, 2), structDef("A", {{"x", "INT"}, {"p", "PB"}}),
                        structDef("B", {{"y", "INT"}, {"p", "PA"}}), pointerDef("PA", "A"), pointerDef("PB", "B"),
                        structDef("Main", {{"a", "A"}, {"b", "B"}, {"lost", "Nowhere"}})});
    InteriorDataTypeList list;
    ASSERT_EQ(list.initDataTypeList(defs, "Main"), 0);
    // Only a.x and b.y are leaves: each p names a pointer type that did not exist yet and stays
    // null, and lost has no definition.
    EXPECT_EQ(list.getLeafCount(), 2u);
    EXPECT_EQ(list.getPath(0), "a.x");
    EXPECT_EQ(list.getPath(1), "b.y");
    EXPECT_EQ(list.find("A")->getMemberDataType(1), nullptr);
    EXPECT_EQ(list.find("B")->getMemberDataType(1), nullptr);
    // The pointer types are made after A and B, so they do point at them.
    EXPECT_EQ(dynamic_cast<PointerType*>(list.find("PA"))->getPointType(), list.find("A"));
    EXPECT_EQ(dynamic_cast<PointerType*>(list.find("PB"))->getPointType(), list.find("B"));
    EXPECT_EQ(list.find("Main")->getMemberDataType(2), nullptr);

    // A struct holding a pointer to itself: written as an empty name, read as null.
    InteriorDataTypeList self;
    // PS sorts before S, so it is made first and its target stays null.
    ASSERT_EQ(self.initDataTypeList(listOf({basicDef("INT", DT_INT, 2), structDef("S", {{"v", "INT"}, {"me", "PS"}}),
                                            pointerDef("PS", "S")}),
                                    "S"),
              0);
    std::unique_ptr<InteriorDataTypeList> back = fromBytes(toBytes(self));
    ASSERT_NE(back, nullptr);
    auto* ps = dynamic_cast<PointerType*>(back->find("PS"));
    ASSERT_NE(ps, nullptr);
    EXPECT_EQ(dynamic_cast<PointerType*>(self.find("PS"))->getPointType(), nullptr);  // made before S
    EXPECT_EQ(ps->getPointType(), nullptr);
    // Two leaves: v, and the pointer member me, which is set because PS existed when S was made.
    EXPECT_EQ(back->getLeafCount(), 2u);
    // The read-back list writes the same bytes, so the null target is stored and restored
    // unchanged.
    EXPECT_EQ(toBytes(*back), toBytes(self));

    // Null definitions are refused with -1.
    EXPECT_EQ(list.initDataTypeList(nullptr, "Main"), -1);
    InteriorDataTypeList noMain;
    // An unknown main type name is no error: the types are built, but the list has no root and no
    // leaves.
    ASSERT_EQ(noMain.initDataTypeList(defs, "NoSuchType"), 0);
    EXPECT_EQ(noMain.getMainDataType(), nullptr);
    EXPECT_EQ(noMain.getLeafCount(), 0u);
}

// ---- the byte format -------------------------------------------------------

TEST(TypeListFormat, SharedTypeIsWrittenOnceBeforeItsUsers)
{
    InteriorDataTypeList list;
    ASSERT_EQ(list.initDataTypeList(
                  listOf({basicDef("INT", DT_INT, 2), structDef("Shared", {{"v", "INT"}}),
                          basicDef("Unused", DT_REAL, 4), structDef("Main", {{"a", "Shared"}, {"b", "Shared"}})}),
                  "Main"),
              0);
    std::string mainName;
    // Record names are read by the independent reader above, not by the list itself.
    const std::vector<std::string> names = recordNames(toBytes(list), &mainName);
    EXPECT_EQ(mainName, "Main");
    // The main type with what it needs first, then the rest in creation order.
    ASSERT_EQ(names.size(), 4u);
    // Shared is written once even though Main uses it twice.
    EXPECT_EQ(names[0], "INT");
    EXPECT_EQ(names[1], "Shared");
    EXPECT_EQ(names[2], "Main");
    EXPECT_EQ(names[3], "Unused");
}

TEST(TypeListFormat, EmptyListIsEightBytes)
{
    InteriorDataTypeList list;
    const std::vector<uint8_t> bytes = toBytes(list);
    // Eight zero bytes: the empty main name's length and a record count of zero.
    EXPECT_EQ(bytes, std::vector<uint8_t>(8, 0));
    std::unique_ptr<InteriorDataTypeList> back = fromBytes(bytes);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->getMainDataType(), nullptr);
    // With no main type, no path resolves to a leaf.
    EXPECT_EQ(back->getTagID("x"), NF);
    EXPECT_EQ(back->getPath(0), "");
    EXPECT_EQ(back->getLeafCount(), 0u);
    // Both calls refuse a null stream with -1.
    EXPECT_EQ(list.serialize(nullptr), -1);
    EXPECT_EQ(list.deserialize(nullptr), -1);
}

TEST(TypeListFormat, HandWrittenRecords)
{
    // Kind 9 reads a basic record; bounds are signed patterns; the main type
    // name may name no record.
    Bytes b;
    // The main name "Main" is followed by four records.
    b.str("Main").u32(4);
    b.head(9, DT_INT, "INT");
    // One dimension with bounds -2 and 2, the -2 given as its 32-bit pattern, so A has five
    // elements, -2 through 2.
    b.head(1, DT_ARRAY, "A").str("INT").u32(1).u32(static_cast<uint32_t>(-2)).u32(2);
    // Main's member d has notes "n" and type A. Member gone names Missing, which has no record.
    b.head(2, DT_STRUCT, "Main").u32(2).str("d").str("A").str("n").u32(0).str("gone").str("Missing").str("").u32(8);
    // The alias names the type "", which matches nothing.
    b.head(4, DT_ALIAS, "AL").str("");
    std::unique_ptr<InteriorDataTypeList> list = fromBytes(b.b);
    ASSERT_NE(list, nullptr);
    // Five leaves, all from d; gone adds none because its type is null.
    EXPECT_EQ(list->getLeafCount(), 5u);
    // Ids follow index order from the lower bound: d[-2] is id 0 and d[2] is id 4.
    EXPECT_EQ(list->getTagID("d[-2]"), 0u);
    EXPECT_EQ(list->getPath(4), "d[2]");
    EXPECT_EQ(list->find("INT")->getDataType(), DT_INT);
    EXPECT_EQ(list->find("Main")->getMemberDataType(1), nullptr);
    EXPECT_EQ(dynamic_cast<AliasType*>(list->find("AL"))->getAliasType(), nullptr);

    // "No main type" is written as an empty name; a node named "" is never
    // taken for it, so such a list reads back and writes the same bytes.
    Bytes unnamed;
    // The main name is empty. There is a basic record named "", and a struct S whose only member a
    // has the type name "".
    unnamed.str("").u32(2).head(0, DT_INT, "").head(2, DT_STRUCT, "S").u32(1).str("a").str("").str("").u32(0);
    std::unique_ptr<InteriorDataTypeList> noName = fromBytes(unnamed.b);
    ASSERT_NE(noName, nullptr);
    EXPECT_EQ(noName->getMainDataType(), nullptr);
    EXPECT_EQ(noName->find("S")->getMemberDataType(0), nullptr);  // "" names no type
    // Writing, reading and writing again gives the same bytes, so the unnamed record survives
    // without becoming the main type.
    EXPECT_EQ(toBytes(*noName), toBytes(*fromBytes(toBytes(*noName))));

    Bytes other;
    // The main name Elsewhere matches no record; the single record is INT.
    other.str("Elsewhere").u32(1).head(0, DT_INT, "INT");
    std::unique_ptr<InteriorDataTypeList> noMain = fromBytes(other.b);
    ASSERT_NE(noMain, nullptr);
    EXPECT_EQ(noMain->getMainDataType(), nullptr);
    // Type names are not paths, and with no root even INT names no leaf.
    EXPECT_EQ(noMain->getTagID("INT"), NF);
    EXPECT_EQ(noMain->getPath(0), "");
    EXPECT_EQ(noMain->getLeafCount(), 0u);
}

TEST(TypeListFormat, EmbeddedNulAndOversizedPathsNameNothing)
{
    Options o;
    // Seed 7 with default options gives a list whose first leaf has a path, as the next assertion
    // requires.
    o.seed = 7;
    const Generated g = generate(o);
    std::unique_ptr<InteriorDataTypeList> list = compile(g);
    ASSERT_NE(list, nullptr);
    ASSERT_FALSE(g.leafPaths[0].empty());
    // A valid path followed by a NUL and more text must not match on its leading part.
    std::string withNul = g.leafPaths[0];
    withNul += '\0';
    withNul += "junk";
    EXPECT_EQ(list->getTagID(withNul), NF);
    EXPECT_EQ(list->getTagType(withNul), nullptr);
    // A path of 100000 brackets names nothing and returns NF instead of failing.
    EXPECT_EQ(list->getTagID(std::string(100000, '[')), NF);
}

// Damaged data fails the whole read with -1 and leaves the list as it was.
TEST(TypeListFormat, DamagedDataIsRefusedAndChangesNothing)
{
    const Generated g = generate(Options());
    std::unique_ptr<InteriorDataTypeList> good = compile(g);
    ASSERT_NE(good, nullptr);
    const std::vector<uint8_t> bytes = toBytes(*good);
    const uint32_t leaves = good->getLeafCount();

    // Every truncation of a valid list is refused (the last byte belongs to a record).
    for (size_t n = 0; n < bytes.size(); ++n) {
        std::vector<uint8_t> cut(bytes.begin(), bytes.begin() + n);
        InteriorDataTypeList list;
        utils::memoryRef r(cut.data(), cut.size());
        ASSERT_EQ(list.deserialize(&r), -1) << "cut at " << n;
        ASSERT_EQ(list.getNodeCount(), 0u);
        ASSERT_EQ(list.getMainDataType(), nullptr);
    }

    struct Case {
        const char* what;
        Bytes bytes;
    };
    std::vector<Case> cases;
    // The count claims 1000 records, but none follow.
    cases.push_back({"count beyond the bytes", Bytes().str("M").u32(1000)});
    // The count is 0xFFFFFFFF, with only one record present.
    cases.push_back({"huge count", Bytes().str("M").u32(0xFFFFFFFF).head(0, DT_INT, "INT")});
    // The struct claims 0x10000000 members, and none follow.
    cases.push_back({"huge member count", Bytes().str("M").u32(1).head(2, DT_STRUCT, "M").u32(0x10000000)});
    // 0x20000000 dimensions at 8 bytes each would far exceed the data.
    cases.push_back({"huge dimension count", Bytes().str("M").u32(1).head(1, DT_ARRAY, "A").str("").u32(0x20000000)});
    // The name length is 0x7FFFFFFF after a kind and type code, with no name bytes.
    cases.push_back({"string longer than the data", Bytes().str("M").u32(1).u8(0).u32(DT_INT).u32(0x7FFFFFFF)});
    cases.push_back(
        {"short member", Bytes().str("M").u32(1).head(2, DT_STRUCT, "M").u32(2).str("a").str("").str("").u32(0)});
    // In the next five cases the kind byte and type code disagree. Each is refused, although kind
    // 9 with DT_INT was read as basic above.
    cases.push_back({"struct record of another type", Bytes().str("M").u32(1).head(2, DT_INT, "M").u32(0)});
    cases.push_back({"array record of another type", Bytes().str("M").u32(1).head(1, DT_STRUCT, "A").str("").u32(0)});
    cases.push_back({"pointer record of another type", Bytes().str("M").u32(1).head(3, DT_INT, "P").str("")});
    cases.push_back({"basic record claiming struct", Bytes().str("M").u32(1).head(0, DT_STRUCT, "S")});
    cases.push_back({"basic record claiming array", Bytes().str("M").u32(1).head(7, DT_ARRAY, "S")});
    // The first record is valid and the second stops after its first member's name. The whole read
    // is refused and nothing of the first record is kept.
    cases.push_back({"second record damaged",
                     Bytes().str("M").u32(2).head(0, DT_INT, "INT").head(2, DT_STRUCT, "M").u32(1).str("a")});
    // Bounds INT32_MIN to -1 give 2^31 elements in a single array.
    cases.push_back({"more elements than an array may have", Bytes()
                                                                 .str("M")
                                                                 .u32(2)
                                                                 .head(0, DT_INT, "INT")
                                                                 .head(1, DT_ARRAY, "A")
                                                                 .str("INT")
                                                                 .u32(1)
                                                                 .u32(static_cast<uint32_t>(INT32_MIN))
                                                                 .u32(static_cast<uint32_t>(-1))});
    // 65536 elements in each of two dimensions makes 2^32 in all.
    cases.push_back({"2^32 elements in two dimensions", Bytes()
                                                            .str("M")
                                                            .u32(2)
                                                            .head(0, DT_INT, "INT")
                                                            .head(1, DT_ARRAY, "A")
                                                            .str("INT")
                                                            .u32(2)
                                                            .u32(0)
                                                            .u32(65535)
                                                            .u32(0)
                                                            .u32(65535)});
    {
        // Leaves that do not fit 32 bits: 65536 x 65536 through two arrays.
        Bytes b;
        // A holds 65536 INT, and B holds 65536 of A.
        b.str("M").u32(3).head(0, DT_INT, "INT");
        b.head(1, DT_ARRAY, "A").str("INT").u32(1).u32(0).u32(65535);
        b.head(1, DT_ARRAY, "B").str("A").u32(1).u32(0).u32(65535);
        cases.push_back({"2^32 leaves", b});
    }
    {
        // Each struct holds two of the one before it: 2^40 leaves.
        Bytes b;
        // Dbl k has 2^(k+1) leaves, so the main type Dbl39 has 2^40. The 41 records are INT plus
        // 40 structs.
        b.str("Dbl39").u32(41).head(0, DT_INT, "INT");
        std::string prev = "INT";
        for (int k = 0; k < 40; ++k) {
            const std::string name = "Dbl" + std::to_string(k);
            b.head(2, DT_STRUCT, name).u32(2).str("a").str(prev).str("").u32(0).str("b").str(prev).str("").u32(0);
            prev = name;
        }
        cases.push_back({"doubling chain beyond 32 bits", b});
    }
    {
        // Nested deeper than the model walks.
        Bytes b;
        // INT plus depth-1 structs, each holding the one before it in m, nests the main type
        // kMaxTypeDepth + 1 levels deep, one more than LargestAcceptedLists accepts.
        const uint32_t depth = BasicType::kMaxTypeDepth + 1;
        // (Names unlike the generated ones: appended records resolve names
        // to nodes the list has already.)
        b.str("Deep" + std::to_string(depth - 2)).u32(depth).head(0, DT_INT, "INT");
        std::string prev = "INT";
        for (uint32_t k = 0; k + 1 < depth; ++k) {
            const std::string name = "Deep" + std::to_string(k);
            b.head(2, DT_STRUCT, name).u32(1).str("m").str(prev).str("").u32(0);
            prev = name;
        }
        cases.push_back({"too deep", b});
    }

    for (const Case& c : cases) {
        // Into an empty list and into one that holds a list already.
        InteriorDataTypeList empty;
        utils::memoryRef r1(c.bytes.b.data(), c.bytes.b.size());
        EXPECT_EQ(empty.deserialize(&r1), -1) << c.what;
        EXPECT_EQ(empty.getNodeCount(), 0u) << c.what;

        // full is read fresh from the valid bytes each time, so a refused read into it can be
        // checked for changes.
        std::unique_ptr<InteriorDataTypeList> full = fromBytes(bytes);
        ASSERT_NE(full, nullptr);
        const size_t nodes = full->getNodeCount();
        utils::memoryRef r2(c.bytes.b.data(), c.bytes.b.size());
        EXPECT_EQ(full->deserialize(&r2), -1) << c.what;
        EXPECT_EQ(full->getNodeCount(), nodes) << c.what;
        EXPECT_EQ(full->getLeafCount(), leaves) << c.what;
        // Identical bytes show that no node, name or reference changed, not only the counts.
        EXPECT_EQ(toBytes(*full), bytes) << c.what;
    }
}

TEST(TypeListLimits, LargestAcceptedLists)
{
    // 2^31 leaves through a doubling chain of 31 structs.
    Bytes b;
    // S k holds two of S(k-1), so S k has 2^(k+1) leaves and S30, the main type, has 2^31 =
    // 0x80000000.
    b.str("S30").u32(32).head(0, DT_INT, "INT");
    std::string prev = "INT";
    for (int k = 0; k < 31; ++k) {
        const std::string name = "S" + std::to_string(k);
        b.head(2, DT_STRUCT, name).u32(2).str("a").str(prev).str("").u32(0).str("b").str(prev).str("").u32(0);
        prev = name;
    }
    std::unique_ptr<InteriorDataTypeList> list = fromBytes(b.b);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->getLeafCount(), 0x80000000u);
    // The last id, 0x7FFFFFFF, still maps to a path and back at this size.
    const std::string last = list->getPath(0x7FFFFFFF);
    EXPECT_EQ(list->getTagID(last), 0x7FFFFFFFu);
    // Rewriting gives exactly the hand-written bytes, so INT, S0 … S30 is also the writer's order.
    EXPECT_EQ(toBytes(*list), b.b);

    // Nesting exactly as deep as allowed.
    Bytes d;
    const uint32_t depth = BasicType::kMaxTypeDepth;
    // The same chain as the "too deep" case, one level shorter. The leaf's path is m repeated
    // depth-1 times, joined by dots.
    d.str("S" + std::to_string(depth - 2)).u32(depth).head(0, DT_INT, "INT");
    prev = "INT";
    std::string path;
    for (uint32_t k = 0; k + 1 < depth; ++k) {
        const std::string name = "S" + std::to_string(k);
        d.head(2, DT_STRUCT, name).u32(1).str("m").str(prev).str("").u32(0);
        prev = name;
        // The first step is "m", each later one ".m".
        path += k ? ".m" : "m";
    }
    std::unique_ptr<InteriorDataTypeList> deep = fromBytes(d.b);
    ASSERT_NE(deep, nullptr);
    EXPECT_EQ(deep->getLeafCount(), 1u);
    EXPECT_EQ(deep->getPath(0), path);
    EXPECT_EQ(deep->getTagID(path), 0u);

    // The same limits hold for imported definitions: the list stays as it was.
    std::vector<Tag::TagDataType> defs = {basicDef("INT", DT_INT, 2)};
    prev = "INT";
    // depth structs over INT make one level more than accepted.
    for (uint32_t k = 0; k < depth; ++k) {
        defs.push_back(structDef("S" + std::to_string(1000 + k), {{"m", prev}}));
        prev = defs.back().name;
    }
    InteriorDataTypeList imported;
    ASSERT_EQ(imported.initDataTypeList(listOf({basicDef("INT", DT_INT, 2), structDef("Old", {{"v", "INT"}})}), "Old"),
              0);
    // The import is refused, and the earlier list stays: two nodes, root Old, and leaf v at id 0.
    EXPECT_EQ(imported.initDataTypeList(listOf(defs), prev), -1);
    EXPECT_EQ(imported.getNodeCount(), 2u);
    EXPECT_EQ(imported.getMainDataTypeName(), "Old");
    EXPECT_EQ(imported.getTagID("v"), 0u);
    // Bounds 0 to INT32_MAX give 2^31 elements, refused here just as when read from bytes.
    EXPECT_EQ(imported.initDataTypeList(listOf({basicDef("INT", DT_INT, 2), arrayDef("A", "INT", {{0, INT32_MAX}}),
                                                structDef("M", {{"a", "A"}})}),
                                        "M"),
              -1);
    EXPECT_EQ(imported.getNodeCount(), 2u);
}

// ---- copies, compatible roots, encodings -----------------------------------

TEST(TypeListOther, CopyDropsTheFormatter)
{
    // The formatter replaces every index suffix with "<x>", whatever the indices are.
    InteriorDataTypeList list([](const std::vector<int32_t>&) { return std::string("<x>"); });
    ASSERT_EQ(list.initDataTypeList(
                  listOf({basicDef("INT", DT_INT, 2), arrayDef("A", "INT", {{1, 2}}), structDef("Main", {{"a", "A"}})}),
                  "Main"),
              0);
    // A has elements 1 and 2, and leaf 1 is a followed by the formatter's text.
    EXPECT_EQ(list.getPath(1), "a<x>");
    std::unique_ptr<InteriorDataTypeList> copy(InteriorDataTypeList::copyOf(&list));
    ASSERT_NE(copy, nullptr);
    // The copy formats indices the default way, so the same leaf reads a[2].
    EXPECT_EQ(copy->getPath(1), "a[2]");
    EXPECT_EQ(copy->getLeafCount(), 2u);
    EXPECT_EQ(InteriorDataTypeList::copyOf(nullptr), nullptr);
}

TEST(TypeListOther, CompatibleRoot)
{
    auto defs = listOf({basicDef("INT", DT_INT, 2), structDef("Main", {{"a", "INT"}, {"b", "INT"}}),
                        structDef("Other", {{"a", "INT"}})});
    InteriorDataTypeList list;
    ASSERT_EQ(list.initDataTypeList(defs, "Main"), 0);
    // -1 whenever the list already has a main type, even when given its own Main.
    EXPECT_EQ(list.fromCompatibleRoot(list.find("Main")), -1);  // has a main type

    InteriorDataTypeList noMain;
    // The empty main name leaves this list without a root.
    ASSERT_EQ(noMain.initDataTypeList(defs, ""), 0);
    EXPECT_EQ(noMain.fromCompatibleRoot(nullptr), -1);
    // A basic type is refused with -1.
    EXPECT_EQ(noMain.fromCompatibleRoot(noMain.find("INT")), -1);  // not a struct
    // A struct of another list that matches member by member (same member
    // type nodes) is taken by its twin; one whose members differ is not.
    StructType twin("Main", "", DT_STRUCT, 0);
    twin.addSubItem(StructType::TagSubItem("a", noMain.find("INT"), "note a", 0));
    twin.addSubItem(StructType::TagSubItem("b", noMain.find("INT"), "note b", 2));
    StructType stranger("Main", "", DT_STRUCT, 0);
    stranger.addSubItem(StructType::TagSubItem("a", noMain.find("INT"), "note a", 0));
    stranger.addSubItem(StructType::TagSubItem("b", nullptr, "note b", 2));
    // stranger's member b has no type, so it does not match and -2 is returned.
    EXPECT_EQ(noMain.fromCompatibleRoot(&stranger), -2);
    EXPECT_EQ(noMain.fromCompatibleRoot(&twin), 0);
    // The root becomes noMain's own Main node, not the twin that was passed in.
    EXPECT_EQ(noMain.getMainDataType(), noMain.find("Main"));

    InteriorDataTypeList own;
    ASSERT_EQ(own.initDataTypeList(defs, ""), 0);
    // A struct from the list itself is accepted directly, and Other becomes the root.
    EXPECT_EQ(own.fromCompatibleRoot(own.find("Other")), 0);
    EXPECT_EQ(own.getMainDataTypeName(), "Other");
}

TEST(TypeListOther, ConvertedNamesKeepTheFirstNode)
{
    InteriorDataTypeList list;
    // "int" and "INT" are different types that both become "INT" under upper.
    ASSERT_EQ(list.initDataTypeList(listOf({basicDef("int", DT_INT, 2), basicDef("INT", DT_DINT, 4),
                                            structDef("Main", {{"a", "int"}, {"b", "INT"}})}),
                                    "Main"),
              0);
    auto upper = [](const std::string& in, std::string& out) {
        out = in;
        for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        return 0;
    };
    // Whichever node was made first keeps the converted name INT, and find returns it instead of
    // the later one.
    const ITagDataType* firstMade = list.getDataTypeList()[0];
    ASSERT_EQ(list.convEncoding(upper), 0);
    EXPECT_EQ(list.find("INT"), firstMade);
    EXPECT_EQ(list.find("MAIN"), list.getMainDataType());
    // Member names are converted too: a becomes A (id 0) and b becomes B (id 1).
    EXPECT_EQ(list.getTagID("A"), 0u);
    EXPECT_EQ(list.getPath(1), "B");
    // A null converter is refused with -1.
    EXPECT_EQ(list.convEncoding(nullptr), -1);
}

TEST(TypeListOther, ClearDeletesEverything)
{
    std::unique_ptr<InteriorDataTypeList> list = compile(generate(Options()));
    ASSERT_NE(list, nullptr);
    list->clear();
    EXPECT_EQ(list->getNodeCount(), 0u);
    EXPECT_EQ(list->getMainDataType(), nullptr);
    EXPECT_EQ(list->getMainDataTypeName(), "");
    EXPECT_EQ(list->find("ROOT"), nullptr);
    EXPECT_EQ(list->getTagType(0u), nullptr);
    // finalInit on an emptied list succeeds with 0.
    EXPECT_EQ(list->finalInit(), 0);
}

}  // namespace
