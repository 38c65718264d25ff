// Tag tree: building, navigation, labels, path look-up and leaf ids.
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

#include "DataTypeList.h"
#include "ITagDataType.h"
#include "StringConvert.h"
#include "TagDataTypeAndVariable.h"
#include "TreeNodeMessage.h"
#include "TreeVisitor.h"
#include "VirtualTree.h"
#include "test_tagstore_fixtures.h"

using namespace fixtures;

namespace {

// Checks that every leaf of the tree has the id the type list gives its full
// path, that the type list names the id with the same path (where it names
// it at all), and that the leaves are exactly the list's leaves.
void expectIdsAgree(const InteriorDataTypeList& list, const VirtualTree* root)
{
    const std::vector<const VirtualTree*> leaves = leavesOf(root);
    EXPECT_EQ(leaves.size(), list.getLeafCount());
    uint32_t expectedNext = 0;
    for (const VirtualTree* leaf : leaves) {
        const std::string path = leaf->getLabelFullName();
        SCOPED_TRACE(path);
        uint32_t id = 0;
        // _GetLeafID answering 0 means the node is a leaf with an id.
        ASSERT_EQ(leaf->_GetLeafID(id), 0);
        EXPECT_EQ(id, list.getTagID(path));
        // Leaves come depth first, so ids run 0, 1, 2, ...
        EXPECT_EQ(id, expectedNext);
        ++expectedNext;
        const std::string back = list.getPath(id);
        const DataType_t kind = treeKindOf(leaf->getDataTypePtr());
        // The round trip from id back to path is compared only for leaves that are neither
        // pointers nor aliases.
        if (kind != DT_POINTER && kind != DT_ALIAS) {
            EXPECT_EQ(back, path);
        }
        // Look-up from the root must land on this exact node.
        EXPECT_EQ(root->GetTree(path), leaf);
    }
}

}  // namespace

TEST(TagTree, BottomUpBuilderCountsNodesAndLeaves)
{
    auto list = smallList();
    ASSERT_TRUE(list);
    TreeVisitor visitor(list);
    uint32_t nodes = 0, leaves = 0;
    // smallList gives 7 nodes (root, a, a.x, a.y, b, b[1], b[2]) and 4 leaves (a.x, a.y, b[1],
    // b[2]).
    auto root = visitor.makeTreeButtomToUp(nodes, leaves);
    ASSERT_TRUE(root);
    EXPECT_EQ(nodes, 7u);
    EXPECT_EQ(leaves, 4u);
    // The counters are added to.
    nodes = 10;
    leaves = 20;
    ASSERT_TRUE(visitor.makeTreeButtomToUp(nodes, leaves));
    // 10 + 7 and 20 + 4.
    EXPECT_EQ(nodes, 17u);
    EXPECT_EQ(leaves, 24u);
    // Nodes of this builder carry no name pointer: names come from the parent type.
    EXPECT_EQ(root->getChild(0)->getLabelName(), "a");
    EXPECT_EQ(root->getChild(1)->getChild(1)->getLabelName(), "[2]");
}

TEST(TagTree, NavigationAndPathLookup)
{
    auto list = smallList();
    auto root = TreeVisitor(list).makeTree(static_cast<TreeNodeMessage*>(nullptr));
    ASSERT_TRUE(root);
    // The root has two children, a and b. Indices outside 0..1, negative ones included, give null.
    ASSERT_EQ(root->getChildCount(), 2);
    EXPECT_EQ(root->getParent(), nullptr);
    EXPECT_EQ(root->getLabel(), static_cast<const DEVICE::ILabel*>(root.get()));
    EXPECT_EQ(root->getChild(-1), nullptr);
    EXPECT_EQ(root->getChild(2), nullptr);
    const VirtualTree* a = root->getChild(0);
    const VirtualTree* b = root->getChild(1);
    EXPECT_EQ(a->getParent(), root.get());

    struct Case {
        const char* path;
        const VirtualTree* want;
    };
    // Each path is tried through both GetTree and find, which must agree. b's elements are
    // numbered from 1, so b[0] and b[3] fall outside. Unclosed brackets, empty brackets, trailing
    // text, a trailing dot and members of the wrong node all find nothing.
    const Case cases[] = {
        {"a", a},           {"a.x", a->getChild(0)},  {"a.y", a->getChild(1)},
        {"b", b},           {"b[1]", b->getChild(0)}, {"b[2]", b->getChild(1)},
        {"b[3]", nullptr},  {"b[0]", nullptr},        {"b[]", nullptr},
        {"b.x", nullptr},   {"a.z", nullptr},         {"a.", nullptr},
        {"", nullptr},      {"c", nullptr},           {"b[1", nullptr},
        {"b[1]x", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(root->GetTree(c.path), c.want);
        EXPECT_EQ(root->find(c.path), c.want);
    }
    // GetTree also works from an inner node, with a path relative to that node.
    EXPECT_EQ(a->GetTree("x"), a->getChild(0));

    // A default-constructed node has no children, type or names. Its getDataType answers -1, it
    // counts as an unknown type, and setAddr refuses.
    VirtualTree bare;
    EXPECT_EQ(bare.getChildCount(), 0);
    EXPECT_EQ(bare.getChild(0), nullptr);
    EXPECT_EQ(bare.GetTree("a"), nullptr);
    EXPECT_EQ(bare.getDataType(), -1);
    EXPECT_EQ(bare.getLabelName(), "");
    EXPECT_EQ(bare.getLabelComment(), "");
    EXPECT_EQ(bare.getDataTypeName(), "");
    EXPECT_TRUE(bare._IsUnknownType());
    EXPECT_FALSE(bare.setAddr(1));
}

TEST(TagTree, MemberNamesWithSeparatorsAndQuotes)
{
    Defs d;
    d.add(structOf("PQ", {{"r", "INT"}}));
    d.add(structOf("Q", {{"v", "INT"}, {"w", "DINT"}}));
    // Member names may themselves contain a dot or quotes, so a path cannot simply be split at
    // every dot.
    d.add(structOf("ROOT", {{"p.q", "PQ"}, {"\"My.Tag\"", "Q"}, {"e", "INT"}}));
    auto list = d.compile("ROOT");
    ASSERT_TRUE(list);
    auto root = TreeVisitor(list).makeTree(static_cast<TreeNodeMessage*>(nullptr));
    ASSERT_TRUE(root);
    const VirtualTree* pq = root->getChild(0);
    const VirtualTree* quoted = root->getChild(1);
    EXPECT_EQ(root->GetTree("p.q"), pq);                 // the whole path as one name
    EXPECT_EQ(root->GetTree("p.q.r"), pq->getChild(0));  // retried at the second "."
    EXPECT_EQ(root->GetTree("\"My.Tag\""), quoted);
    EXPECT_EQ(root->GetTree("\"My.Tag\".w"), quoted->getChild(1));
    // After a quoted name only a dot or the end of the path may follow, and an unclosed quote
    // finds nothing.
    EXPECT_EQ(root->GetTree("\"My.Tag\"w"), nullptr);
    EXPECT_EQ(root->GetTree("\"My.Tag"), nullptr);
    // The full name keeps the quotes as part of the member name.
    EXPECT_EQ(quoted->getChild(1)->getLabelFullName(), "\"My.Tag\".w");
    expectIdsAgree(*list, root.get());
}

TEST(TagTree, FullPathsCommentsAndArrays)
{
    Defs d;
    d.add(structOf("E", {{"c", "INT", "note c"}, {"d", "REAL", "note d"}}, "elem"));
    d.add(arrayOf("AE", "E", {dim(1, 2)}, "array of E"));
    // AI is 2 by 3 (0..1 by 0..2), six elements with the last index running fastest. Child 5 is
    // [1,2] (1*3+2) and child 3 is [1,0].
    d.add(arrayOf("AI", "INT", {dim(0, 1), dim(0, 2)}, "matrix"));
    d.add(structOf("ROOT", {{"b", "AE", "member b"}, {"m", "AI", "member m"}, {"k", "INT", "member k"}}, "root notes"));
    auto list = d.compile("ROOT");
    ASSERT_TRUE(list);
    auto root = TreeVisitor(list).makeTree(static_cast<TreeNodeMessage*>(nullptr));
    ASSERT_TRUE(root);
    const VirtualTree* b = root->getChild(0);
    const VirtualTree* b1 = b->getChild(0);
    const VirtualTree* c = b1->getChild(0);
    const VirtualTree* m = root->getChild(1);
    const VirtualTree* k = root->getChild(2);

    // The root's full name is empty, so top-level paths start with the member name and no leading
    // dot.
    EXPECT_EQ(root->getLabelFullName(), "");
    EXPECT_EQ(b->getLabelFullName(), "b");
    EXPECT_EQ(b1->getLabelFullName(), "b[1]");
    EXPECT_EQ(c->getLabelFullName(), "b[1].c");
    // Link and channel names equal the full path here.
    EXPECT_EQ(c->getLinkName(), "b[1].c");
    EXPECT_EQ(c->getChannelName(), "b[1].c");
    EXPECT_EQ(m->getChild(5)->getLabelFullName(), "m[1,2]");
    EXPECT_EQ(root->GetTree("m[1,2]"), m->getChild(5));
    EXPECT_EQ(root->GetTree("b[2].d"), b->getChild(1)->getChild(1));

    EXPECT_TRUE(c->isArray());  // a struct member inside an array element
    EXPECT_TRUE(b->isArray());
    EXPECT_FALSE(k->isArray());
    EXPECT_FALSE(root->isArray());
    EXPECT_TRUE(b->_IsArrayType());
    EXPECT_TRUE(b1->_IsStructType());
    EXPECT_TRUE(k->_IsBasicType());

    EXPECT_EQ(root->getLabelComment(), "root notes");
    EXPECT_EQ(b->getLabelComment(), "member b");
    EXPECT_EQ(b1->getLabelComment(), "member b");  // elements share the array's comment
    EXPECT_EQ(c->getLabelComment(), "note c");
    // Matrix elements also take the member's comment, not the array type's.
    EXPECT_EQ(m->getChild(3)->getLabelComment(), "member m");
    EXPECT_EQ(k->getDataTypeName(), "INT");
    EXPECT_EQ(k->getDataType(), getTagDataType(DT_INT));
    // A structured node has no host kind and answers -1, while a basic one answers the kind of its
    // type.
    EXPECT_EQ(b->getDataType(), -1);
    expectIdsAgree(*list, root.get());
}

TEST(TagTree, NodeTextsOverrideComments)
{
    auto list = smallList();
    // Texts keyed by full path replace the comment of the node at that path. A key that matches no
    // node, such as "nowhere", has no effect.
    TreeNodeMessage texts;
    texts.SetMessageItem("a.x", "override x");
    texts.SetMessageItem("b[2]", "second element");
    texts.SetMessageItem("nowhere", "unused");
    auto root = TreeVisitor(list).makeTree(&texts);
    ASSERT_TRUE(root);
    const VirtualTree* x = root->GetTree("a.x");
    const VirtualTree* y = root->GetTree("a.y");
    EXPECT_EQ(x->getLabelComment(), "override x");
    EXPECT_EQ(y->getLabelComment(), "note y");
    EXPECT_EQ(root->GetTree("b[2]")->getLabelComment(), "second element");
    // An element that is not overridden keeps the member's comment.
    EXPECT_EQ(root->GetTree("b[1]")->getLabelComment(), "member b");
}

TEST(TagTree, SignedArrayBounds)
{
    Defs d;
    // A spans -5..5, which is 11 elements. Child i has index i - 5, so child 3 is [-2] and child
    // 10 is [5].
    d.add(arrayOf("A", "INT", {dim(-5, 5)}));
    // M has rows -2..-1 and columns -1..1. [-1,-1] is row 1, column 0, so it is child 1*3+0 = 3.
    d.add(arrayOf("M", "INT", {dim(-2, -1), dim(-1, 1)}));
    d.add(structOf("ROOT", {{"arr", "A"}, {"mat", "M"}}));
    auto list = d.compile("ROOT");
    ASSERT_TRUE(list);
    auto root = TreeVisitor(list).makeTree(static_cast<TreeNodeMessage*>(nullptr));
    ASSERT_TRUE(root);
    const VirtualTree* arr = root->getChild(0);
    ASSERT_EQ(arr->getChildCount(), 11);
    EXPECT_EQ(arr->getChild(0)->getLabelName(), "[-5]");
    EXPECT_EQ(arr->getChild(3)->getLabelFullName(), "arr[-2]");
    EXPECT_EQ(root->GetTree("arr[-2]"), arr->getChild(3));
    EXPECT_EQ(root->GetTree("arr[5]"), arr->getChild(10));
    EXPECT_EQ(root->GetTree("mat[-1,-1]"), root->getChild(1)->getChild(3));
    // Indices outside the bounds or 32 bits, and stray characters, find nothing.
    for (const char* bad : {"arr[-6]", "arr[6]", "arr[4294967294]", "arr[-4294967298]", "arr[2147483648]", "arr[1x]",
                            "arr[+1]", "arr[ 1]", "arr[--1]", "arr[1,]", "mat[-1]"}) {
        SCOPED_TRACE(bad);
        EXPECT_EQ(root->GetTree(bad), nullptr);
        EXPECT_EQ(list->getTagID(bad), ITagDataTypeLeaf::LEAF_ID_NOT_FOUND);
    }
    expectIdsAgree(*list, root.get());
}

// An alias answers the kind of what it aliases, but it is one leaf, as in the
// type list; its tree node has no children and its id is the list's.
TEST(TagTree, AliasesArePlainLeaves)
{
    Defs d;
    d.add(structOf("S", {{"u", "INT"}, {"v", "INT"}, {"w", "INT"}}));
    d.add(refTo("AS", DT_ALIAS, "S"));
    d.add(refTo("AI", DT_ALIAS, "INT"));
    d.add(arrayOf("AA", "AS", {dim(0, 2)}));
    d.add(structOf("ROOT", {{"s1", "S"}, {"al", "AS"}, {"ai", "AI"}, {"arr", "AA"}, {"tail", "INT"}}));
    auto list = d.compile("ROOT");
    ASSERT_TRUE(list);
    // 3 for s1's members, 1 each for al and ai (an alias is a single leaf), 3 for arr's elements
    // and 1 for tail: 9 in all.
    ASSERT_EQ(list->getLeafCount(), 3u + 1 + 1 + 3 + 1);

    // The same expectations hold for both builders.
    for (bool bottomUp : {false, true}) {
        SCOPED_TRACE(bottomUp);
        uint32_t nodes = 0, leaves = 0;
        TreeVisitor visitor(list);
        auto root = bottomUp ? visitor.makeTreeButtomToUp(nodes, leaves)
                             : visitor.makeTree(static_cast<TreeNodeMessage*>(nullptr));
        ASSERT_TRUE(root);
        const VirtualTree* al = root->getChild(1);
        EXPECT_EQ(al->getChildCount(), 0);
        EXPECT_EQ(al->getDataType(), -1);  // an alias of a struct has no host kind
        EXPECT_EQ(root->getChild(2)->getDataType(), getTagDataType(DT_INT));
        EXPECT_EQ(root->GetTree("al.u"), nullptr);
        uint32_t id = 0;
        ASSERT_EQ(root->getChild(4)->_GetLeafID(id), 0);
        // tail is the last of the 9 leaves, so its id is 8. arr starts after ids 0..4 (s1's three,
        // al, ai), so arr[2] is 5 + 2 = 7.
        EXPECT_EQ(id, 8u);
        id = 0;
        ASSERT_EQ(root->GetTree("arr[2]")->_GetLeafID(id), 0);
        EXPECT_EQ(id, 7u);
        EXPECT_EQ(list->getTagID("arr[2]"), 7u);
        if (bottomUp) {
            // Only the bottom-up builder reports counters; the full agreement check runs on the
            // tree from makeTree.
            EXPECT_EQ(leaves, 9u);
        } else {
            expectIdsAgree(*list, root.get());
        }
    }
}

TEST(TagTree, PointersInBothBuilders)
{
    Defs d;
    d.add(structOf("S", {{"u", "INT"}, {"v", "INT"}}));
    d.add(refTo("PI", DT_POINTER, "INT"));
    d.add(refTo("PS", DT_POINTER, "S"));
    d.add(structOf("ROOT", {{"pi", "PI"}, {"ps", "PS"}, {"k", "INT"}}));
    auto list = d.compile("ROOT");
    ASSERT_TRUE(list);

    auto named = TreeVisitor(list).makeTree(static_cast<TreeNodeMessage*>(nullptr));
    ASSERT_TRUE(named);
    // A pointer to a basic type answers the pointee's kind, and a pointer to a struct answers -1.
    EXPECT_EQ(named->getChild(0)->getDataType(), getTagDataType(DT_INT));
    EXPECT_EQ(named->getChild(1)->getDataType(), -1);  // a pointer to a struct
    EXPECT_TRUE(named->getChild(0)->_IsPointerType());
    EXPECT_EQ(named->getChild(0)->getChildCount(), 0);  // not descended here
    expectIdsAgree(*list, named.get());

    uint32_t nodes = 0, leaves = 0;
    // The bottom-up builder does descend through pointers, adding a "^" node for each pointee.
    auto full = TreeVisitor(list).makeTreeButtomToUp(nodes, leaves);
    ASSERT_TRUE(full);
    // The pointed-to node follows its pointer directly in a path; paths do
    // not lead through pointers.
    const VirtualTree* target = full->getChild(1)->getChild(0);
    ASSERT_NE(target, nullptr);
    EXPECT_EQ(target->getLabelFullName(), "ps^");
    EXPECT_EQ(target->getChild(1)->getLabelFullName(), "ps^.v");
    EXPECT_EQ(target->getChildCount(), 2);
    // Look-up does not cross a pointer, so "ps^" finds nothing even though the node exists.
    EXPECT_EQ(full->GetTree("ps^"), nullptr);
    EXPECT_EQ(nodes, 8u);           // root, pi, pi^, ps, ps^, u, v, k
    EXPECT_EQ(leaves, 1u + 2 + 1);  // INT under pi, u and v under ps, k
    uint32_t id = 0;
    // A node below a pointer has no leaf id, and _GetLeafID answers -1.
    EXPECT_EQ(full->getChild(0)->getChild(0)->_GetLeafID(id), -1);  // below a pointer
}

TEST(TagTree, LeafAddressesFromIdsNeverReadPastTheEnd)
{
    auto list = smallList();  // leaves: a.x, a.y, b[1], b[2]
    TreeVisitor visitor(list);
    std::unique_ptr<uint32_t[]> ids(new uint32_t[4]{100, 101, 102, 103});

    uint32_t nodes = 0, leaves = 0;
    // Ids are passed as a begin and end range and taken in depth-first leaf order, so a.y (the
    // second leaf) gets 101 and b[2] (the fourth) gets 103.
    auto root = visitor.makeTreeButtomToUp(nodes, leaves, ids.get(), ids.get() + 4);
    ASSERT_TRUE(root);
    EXPECT_EQ(nodes, 7u);
    EXPECT_EQ(leaves, 4u);
    uint32_t addr = 0;
    ASSERT_TRUE(root->GetTree("a.y")->getAddr(addr));
    EXPECT_EQ(addr, 101u);
    ASSERT_TRUE(root->GetTree("b[2]")->getAddr(addr));
    EXPECT_EQ(addr, 103u);
    // A non-leaf node neither reports an address nor accepts one.
    EXPECT_FALSE(root->GetTree("a")->getAddr(addr));
    EXPECT_FALSE(const_cast<VirtualTree*>(root->GetTree("a"))->setAddr(5));

    // Too few ids: refused, counters untouched, nothing read beyond the array
    // (the sanitizer watches the exact-size heap block).
    for (uint32_t have : {0u, 1u, 3u}) {
        SCOPED_TRACE(have);
        std::unique_ptr<uint32_t[]> few(new uint32_t[have + 1]);
        for (uint32_t i = 0; i < have; ++i) few[i] = i;
        nodes = leaves = 0;
        // The builder is offered only `have` ids, fewer than the 4 leaves, and must fail before it
        // touches the counters.
        EXPECT_EQ(visitor.makeTreeButtomToUp(nodes, leaves, few.get(), few.get() + have), nullptr);
        EXPECT_EQ(nodes, 0u);
        EXPECT_EQ(leaves, 0u);
    }
    // A null begin, a null end, or an end before the begin is refused as well.
    EXPECT_EQ(visitor.makeTreeButtomToUp(nodes, leaves, nullptr, ids.get()), nullptr);
    EXPECT_EQ(visitor.makeTreeButtomToUp(nodes, leaves, ids.get(), nullptr), nullptr);
    EXPECT_EQ(visitor.makeTreeButtomToUp(nodes, leaves, ids.get() + 2, ids.get()), nullptr);
}

TEST(TagTree, BuildersNeedAMainType)
{
    // A list with no main type and a missing list both make every builder return null.
    auto empty = std::make_shared<InteriorDataTypeList>();
    TreeVisitor visitor(empty);
    uint32_t nodes = 0, leaves = 0;
    EXPECT_EQ(visitor.makeTreeButtomToUp(nodes, leaves), nullptr);
    EXPECT_EQ(visitor.makeTree(static_cast<TreeNodeMessage*>(nullptr)), nullptr);
    EXPECT_EQ(nodes, 0u);
    TreeVisitor none(std::shared_ptr<InteriorDataTypeList>{});
    EXPECT_EQ(none.makeTree(static_cast<TreeNodeMessage*>(nullptr)), nullptr);
    std::vector<Tag::TagVariable> vars;
    EXPECT_EQ(none.makeTree(vars), nullptr);  // no definitions to convert
}

TEST(TagTree, HugeTreesAreRefusedBeforeBuilding)
{
    Defs d;
    // An upper bound of 1 << 24 gives 16777217 elements. countTreeNodes reports more than
    // MAX_TREE_NODES, so both builders refuse.
    d.add(arrayOf("BIG", "INT", {dim(0, 1 << 24)}));
    d.add(structOf("ROOT", {{"big", "BIG"}}));
    auto list = d.compile("ROOT");
    ASSERT_TRUE(list);
    EXPECT_GT(TreeVisitor::countTreeNodes(list->getMainDataType(), false), TreeVisitor::MAX_TREE_NODES);
    uint32_t nodes = 0, leaves = 0;
    EXPECT_EQ(TreeVisitor(list).makeTreeButtomToUp(nodes, leaves), nullptr);
    EXPECT_EQ(TreeVisitor(list).makeTree(static_cast<TreeNodeMessage*>(nullptr)), nullptr);
    // The list itself still answers.
    EXPECT_EQ(list->getTagID("big[16777216]"), 16777216u);
}

TEST(TagTree, DeepNestingBuildsAndFreesWithoutRecursion)
{
    Defs d;
    d.add(structOf("L0", {{"v", "INT"}}));
    // 200 levels of nesting: each Li holds n of type L(i-1) plus w, and L0 holds v.
    const int depth = 200;
    for (int i = 1; i <= depth; ++i)
        d.add(structOf("L" + std::to_string(i), {{"n", "L" + std::to_string(i - 1)}, {"w", "INT"}}));
    auto list = d.compile("L" + std::to_string(depth));
    ASSERT_TRUE(list);
    auto root = TreeVisitor(list).makeTree(static_cast<TreeNodeMessage*>(nullptr));
    ASSERT_TRUE(root);
    std::string path;
    // Joins 200 "n" with dots and no leading one, then adds ".v".
    for (int i = 0; i < depth; ++i) path += path.empty() ? "n" : ".n";
    path += ".v";
    const VirtualTree* v = root->GetTree(path);
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->getLabelFullName(), path);
    expectIdsAgree(*list, root.get());
}

TEST(TagTree, BuildingFromVariables)
{
    Defs d;
    std::vector<Tag::TagVariable> vars(3);
    vars[0].name = "Motor.Speed";
    vars[0].dataTypeName = "REAL";
    vars[1].name = "Motor.On";
    vars[1].dataTypeName = "BOOL";
    vars[2].name = "Level";
    vars[2].dataTypeName = "INT";

    // makeDataTypes wraps the variables in a generated root type, and the dotted names become
    // nested members. That gives 3 leaves, with Motor.On at id 1 after Motor.Speed.
    auto list = TreeVisitor::makeDataTypes(d.defs(), vars, false);
    ASSERT_TRUE(list);
    EXPECT_EQ(list->getMainDataTypeName(), "VEXA_ROOT");
    EXPECT_EQ(list->getLeafCount(), 3u);
    EXPECT_EQ(list->getTagID("Motor.On"), 1u);
    // Without definitions, makeDataTypes returns null.
    EXPECT_EQ(TreeVisitor::makeDataTypes(nullptr, vars, false), nullptr);

    Defs d2;
    auto target = std::make_shared<InteriorDataTypeList>();
    // Given definitions and a target list, makeTree(vars) fills the target, and the target must
    // then agree with the tree it built.
    TreeVisitor visitor(d2.defs(), target);
    auto root = visitor.makeTree(vars);
    ASSERT_TRUE(root);
    EXPECT_EQ(root->GetTree("Motor.Speed")->getLabelFullName(), "Motor.Speed");
    expectIdsAgree(*target, root.get());

    Defs d3;
    uint32_t nodes = 0, leaves = 0;
    auto target3 = std::make_shared<InteriorDataTypeList>();
    TreeVisitor v3(d3.defs(), target3);
    ASSERT_TRUE(v3.makeTreeButtomToUp(vars, nodes, leaves));
    // 5 nodes: root, Motor, Speed, On and Level.
    EXPECT_EQ(nodes, 5u);
    EXPECT_EQ(leaves, 3u);
}
