// Anonymous structures share a stored type exactly when the type check of
// the node against it answers 0: over random alike and unlike structures
// (member names, elementary types, array bounds, nested structures), every
// anonymous node matches exactly one stored anonymous type, the one its
// member names.
#include <gtest/gtest.h>
#include <random>
#include <set>

#include "ScriptedAGLink.h"
#include "SiemensS7PlusFileparser.h"

using namespace importtest;
using SiemensS7Plus::SiemensS7PlusFileparser;

namespace {

// A random member below parent; anonymous structures are recorded.
void addMember(ScriptedAGLink& s, std::mt19937& rnd, int parent, const std::string& name, int depth,
               std::vector<int>& anonymous)
{
    // Four kinds while depth is below 2, else three: a nested structure can appear only at depth
    // 1, so the test's structures nest at most one level deep.
    const int kind = static_cast<int>(rnd() % (depth < 2 ? 4 : 3));
    if (kind == 0) {
        s.addChild(parent, name, 1060, AGL40_HIERARCHY_ELEMENTARY, AGL40_VT_INT16);
    } else if (kind == 1) {
        s.addChild(parent, name, 1082, AGL40_HIERARCHY_ELEMENTARY, AGL40_VT_FLOAT32);
    } else if (kind == 2) {
        const int array = s.addChild(parent, name, 1060, AGL40_HIERARCHY_ARRAY);
        // The lower bound is 0 or -1, so the one dimension spans two elements, [0..1] or [-1..0],
        // and the element is named by that lower bound.
        const int lo = -static_cast<int>(rnd() % 2);
        s.node(array).dims = {{lo, lo + 1}};
        const int e =
            s.addChild(array, "[" + std::to_string(lo) + "]", 1060, AGL40_HIERARCHY_ELEMENTARY, AGL40_VT_INT16);
        // The same element node is appended again so the array lists one child per index of its
        // two-element range.
        s.node(array).children.push_back(e);
    } else {
        const int st = s.addChild(parent, name, 1088, AGL40_HIERARCHY_STRUCT);
        // Nested structures are recorded like the top-level ones, so they too are looked up among
        // the stored types.
        anonymous.push_back(st);
        const int members = 1 + static_cast<int>(rnd() % 2);
        for (int m = 0; m < members; ++m)
            addMember(s, rnd, st, std::string(1, static_cast<char>('a' + m)), depth + 1, anonymous);
    }
}

TEST(AnonymousStructures, ShareATypeExactlyWhenTheCheckAnswersZero)
{
    for (unsigned seed = 1; seed <= 20; ++seed) {
        SCOPED_TRACE(seed);
        std::mt19937 rnd(seed);
        ScriptedAGLink s;
        const int root = s.add(ScriptNode());
        const int plc = s.addChild(root, "P", 1107, AGL40_HIERARCHY_STRUCT);
        const int db = s.addChild(plc, "DB", 1108, AGL40_HIERARCHY_STRUCT);
        s.node(db).segment = AGL40_SEGMENT_DATABLOCK;
        std::vector<int> anonymous;
        // Forty top-level structures get one to three members named a, b, c, drawn from few kinds,
        // so identical layouts recur and some must share a type.
        for (int i = 0; i < 40; ++i) {
            const int st = s.addChild(db, "s" + std::to_string(i), 1088, AGL40_HIERARCHY_STRUCT);
            anonymous.push_back(st);
            const int members = 1 + static_cast<int>(rnd() % 3);
            for (int m = 0; m < members; ++m)
                addMember(s, rnd, st, std::string(1, static_cast<char>('a' + m)), 1, anonymous);
        }
        // The binding is kept in a local so it outlives parseSymbols and the checkTypeWithPlc
        // calls below.
        const auto binding = s.binding();
        SiemensS7PlusFileparser parser;
        parser.setSymbolLoad(binding);
        int handle = root;
        ASSERT_EQ(parser.parseSymbols(&handle), 0);
        const Tag::DataTypeList& types = *parser.getDataTypeList();
        std::set<std::string> stored;  // the anonymous types that were stored
        for (int node : anonymous)
            if (types.find(s.node(node).path)) stored.insert(s.node(node).path);
        // A structure identical to an earlier one is not stored under its own path, so stored can
        // be smaller than anonymous, but it must not be empty.
        ASSERT_FALSE(stored.empty());
        size_t shared = 0;
        const Tag::TagDataType* block = types.peekDataType("P.DB");
        ASSERT_NE(block, nullptr);
        for (size_t i = 0; i < block->members.size(); ++i) {
            // The i-th member of P.DB is taken to be the i-th child of the data block, s0 to s39
            // in order.
            const int node = s.node(db).children[i];
            const std::string& typeName = block->members[i].typeName;
            std::set<std::string> matching;
            for (const std::string& candidate : stored)
                if (parser.checkTypeWithPlc(node, candidate) == 0) matching.insert(candidate);
            // Of all stored anonymous types, only the one the member names may pass the check; no
            // match, two matches or a different match fails, with the node's path in the message.
            EXPECT_EQ(matching, std::set<std::string>({typeName})) << s.node(node).path;
            // A type name other than the node's own path means the member reuses an earlier
            // structure's type.
            if (typeName != s.node(node).path) ++shared;
        }
        EXPECT_GT(shared, 0u);
    }
}

}  // namespace
