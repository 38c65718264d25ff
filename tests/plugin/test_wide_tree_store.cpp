// The plug-in's tag address store: its wide tree, wide tag interface, the
// on-demand narrow tree over a GB18030 copy, node texts, and keeping trees
// for a dialog across rebuilds.
#include <gtest/gtest.h>

#include "DeviceTagAddressImpl.h"
#include "IntfTagWide.h"
#include "TreeNodeMessage.h"
#include "VirtualTree.h"
#include "VirtualTreeWide.h"
#include "WideStoreViews.h"
#include "WinStringConvert.h"
#include "support/WideFixtures.h"

using namespace widefx;
using namespace typegen;
using DevTagAddressNS::DeviceTagAddress;

namespace {

// Null-tolerant step down the tree: a missing parent gives null instead of a crash, so a chain
// such as child(a, 0) fails at the ASSERT on its result; getChild itself gives null past the last
// child.
const DEVICE::ITreeWide* child(const DEVICE::ITreeWide* node, uint32_t i)
{
    return node ? node->getChild(i) : nullptr;
}

// A set form of a store holding `defs` and the node texts {key, text}.
utils::MemoryBuffer setFormWithTexts(const std::vector<Tag::TagDataType>& defs,
                                     const std::vector<std::pair<std::string, std::string>>& texts)
{
    // EXPECT rather than ASSERT because gtest's fatal assertions only work in functions returning
    // void; texts are keyed by full path, set after the tree exists, and a key need not name any
    // node.
    DeviceTagAddress store;
    EXPECT_EQ(0, store.initParsedTree(compile(defs, "Root")));
    for (const auto& t : texts) store.impl()->nodeTexts()->SetMessageItem(t.first, t.second);
    utils::MemoryBuffer form;
    EXPECT_EQ(0, store.serializeSet(&form));
    return form;
}

// A fresh store answers through its wide tag interface with empty results (0 leaves, 0xFFFFFFFF
// for any path, an empty path for id 0) while it has neither a wide nor a narrow tree.
TEST(WideStore, NewStoreHasTheWideInterfaceButNoTree)
{
    DeviceTagAddress store;
    ASSERT_NE(nullptr, store.getIntfTagWide());
    EXPECT_EQ(0u, store.getIntfTagWide()->getLeafCount());
    EXPECT_EQ(0xFFFFFFFFu, store.getIntfTagWide()->getTagID(W("a")));
    EXPECT_EQ(CString(), store.getIntfTagWide()->getPath(0));
    EXPECT_EQ(nullptr, store.getIntfTreeWide());
    // Seeded with one null so the check after the failing call (-1) shows the vector is neither
    // cleared nor appended to.
    std::vector<const DEVICE::ITagDataTypeWide*> types{nullptr};
    EXPECT_EQ(-1, store.getWideDataTypeList(types));
    EXPECT_EQ(1u, types.size());
    EXPECT_EQ(nullptr, store.getIntfTree());
    EXPECT_NE(nullptr, DevTagAddressNS::WideStoreViews::of(store));
}

TEST(WideStore, TreeOfASmallList)
{
    // As used here, smallTree() has a struct member a holding x (note x) and an array member b of
    // Int with elements [0] and [1] (note b); a.x is the first leaf and b[1] is id 2.
    auto store = storeOf(compile(smallTree(), "Root"));
    const DEVICE::ITreeWide* root = store->getIntfTreeWide();
    ASSERT_NE(nullptr, root);
    EXPECT_EQ(2, root->getChildCount());
    EXPECT_EQ(nullptr, root->getParent());
    const DEVICE::ITreeWide* a = child(root, 0);
    const DEVICE::ITreeWide* b = child(root, 1);
    const DEVICE::ITreeWide* x = child(a, 0);
    ASSERT_NE(nullptr, x);
    EXPECT_EQ(root, a->getParent());
    EXPECT_EQ(nullptr, child(root, 2));
    // GetTree takes a path relative to the node it is called on; an index past b's last element or
    // an unknown member gives null, not the nearest node.
    const DEVICE::ITreeWide* b1 = root->GetTree(W("b[1]"));
    EXPECT_EQ(child(b, 1), b1);
    EXPECT_EQ(x, root->GetTree(W("a.x")));
    EXPECT_EQ(b, root->GetTree(W("b")));
    EXPECT_EQ(nullptr, root->GetTree(W("b[2]")));
    EXPECT_EQ(nullptr, root->GetTree(W("a.z")));

    // The root has an empty name and full name; structs report kind 1000 and arrays 1001; an
    // element's name is only its bracket part, and isArray holds for the array and its elements
    // alike.
    const struct {
        const DEVICE::ITreeWide* node;
        const char* name;
        const char* full;
        int kind;
        bool array;
        const char* typeName;
    } rows[] = {
        {root, "", "", 1000, false, "Root"},
        {a, "a", "a", 1000, false, "A"},
        {x, "x", "a.x", getTagDataType(DT_INT), false, "Int"},
        {b, "b", "b", 1001, true, "B"},
        {b1, "[1]", "b[1]", getTagDataType(DT_INT), true, "Int"},
    };
    // Link and channel names must equal the full path, and the label's type name must match the
    // type object it hands out.
    for (const auto& r : rows) {
        const DEVICE::ILabelWide* label = r.node->getLabel();
        EXPECT_EQ(r.name, N(label->getLabelName())) << r.full;
        EXPECT_EQ(r.full, N(label->getLabelFullName())) << r.full;
        EXPECT_EQ(r.full, N(label->getLinkName())) << r.full;
        EXPECT_EQ(r.full, N(label->getChannelName())) << r.full;
        EXPECT_EQ(r.kind, label->getDataType()) << r.full;
        EXPECT_EQ(r.array, label->isArray()) << r.full;
        EXPECT_EQ(r.typeName, N(label->getDataTypeName())) << r.full;
        EXPECT_EQ(r.typeName, N(label->getTagDataType()->getDataTypeName())) << r.full;
    }
    // Comments: a member's notes from its struct; an element shares its array's.
    EXPECT_EQ("note x", N(x->getLabel()->getLabelComment()));
    // The element b[1] shows b's note, though it is no struct member itself.
    EXPECT_EQ("note b", N(b1->getLabel()->getLabelComment()));
    std::vector<const DEVICE::ITagDataTypeWide*> types;
    EXPECT_EQ(0, store->getWideDataTypeList(types));
    EXPECT_GE(types.size(), 3u);
    EXPECT_EQ(2u, store->getIntfTagWide()->getTagID(W("b[1]")));
    // The tag interface gives no leaf comment for id 2, although the tree label of b[1] carries
    // note b.
    EXPECT_EQ(CString(), store->getIntfTagWide()->getLeafComment(2));
}

TEST(WideStore, MembersInsideArrayElementsAreInArrays)
{
    // Arr spans -1..0 over struct E, so arr[-1].v is the first leaf (id 0) and arr[0].v the
    // second.
    auto store = storeOf(
        compile({structDef("E", {{"v", "Int"}}), arrayDef("Arr", "E", {{-1, 0}}), structDef("Root", {{"arr", "Arr"}})},
                "Root"));
    const DEVICE::ITreeWide* v = store->getIntfTreeWide()->GetTree(W("arr[-1].v"));
    ASSERT_NE(nullptr, v);
    // A member reached through an array element counts as in an array, though its own type is a
    // plain Int.
    EXPECT_TRUE(v->getLabel()->isArray());
    EXPECT_EQ("arr[-1].v", N(v->getLabel()->getLabelFullName()));
    EXPECT_EQ(0u, store->getIntfTagWide()->getTagID(v->getLabel()->getLabelFullName()));
}

// Every node is found by its own full path, in the wide and in the narrow
// tree, also the one element "[]" of an array without dimensions (and what
// lies inside it).
TEST(WideStore, EveryNodeIsFoundByItsOwnPath)
{
    // NoDim and NoDimE have no dimensions and so one element "[]"; Two is 2×2 with bounds 0..1 and
    // -1..0, giving t[0,-1], t[0,0], t[1,-1] and t[1,0].
    auto store = storeOf(compile({structDef("E", {{"v", "Int"}}), arrayDef("NoDim", "Int", {}),
                                  arrayDef("NoDimE", "E", {}), arrayDef("Two", "Int", {{0, 1}, {-1, 0}}),
                                  structDef("Root", {{"n", "NoDim"}, {"m", "NoDimE"}, {"t", "Two"}, {"z", "Int"}})},
                                 "Root"));
    const DEVICE::ITreeWide* root = store->getIntfTreeWide();
    ASSERT_NE(nullptr, root);
    std::vector<const DEVICE::ITreeWide*> pending{root};
    int checked = 0;
    while (!pending.empty()) {
        const DEVICE::ITreeWide* node = pending.back();
        pending.pop_back();
        // Children are pushed before the root is skipped, so the whole tree is visited; the root's
        // full name is empty and is not looked up.
        for (int i = 0; i < node->getChildCount(); ++i) pending.push_back(node->getChild(static_cast<uint32_t>(i)));
        if (node == root) continue;
        const CString path = node->getLabel()->getLabelFullName();
        EXPECT_EQ(node, root->GetTree(path)) << N(path);
        // the narrow tree's node of the same path has the same name
        const DEVICE::ITree* narrow = store->getIntfTree()->GetTree(N(path));
        // Both trees must resolve every node's path, the narrow one through the converted path.
        ASSERT_NE(nullptr, narrow) << N(path);
        EXPECT_EQ(N(path), narrow->getLabel()->getLabelFullName());
        ++checked;
    }
    EXPECT_EQ(11, checked);  // n, n[], m, m[], m[].v, t and its four elements, z
    // A dimensioned array has no "[]" element, and a dimensionless one has no numbered element.
    EXPECT_EQ(nullptr, root->GetTree(W("t[]")));
    EXPECT_EQ(nullptr, root->GetTree(W("n[0]")));
}

TEST(WideStore, NodeTextsInTheWideAndTheNarrowTree)
{
    const std::string text = "\xE6\xB8\xA9\xE5\xBA\xA6";  // a Chinese comment (UTF-8)
    // The "nowhere" key names no node; loading the set form must still succeed and attach the
    // other text.
    utils::MemoryBuffer form = setFormWithTexts(smallTree(), {{"a.x", text}, {"nowhere", "lost"}});
    DeviceTagAddress store;
    ASSERT_EQ(0, store.deserializeSet(&form));
    const DEVICE::ITreeWide* x = store.getIntfTreeWide()->GetTree(W("a.x"));
    ASSERT_NE(nullptr, x);
    // The node text for a.x replaces the struct's note x, while b, with no text, keeps its type's
    // note.
    EXPECT_EQ(text, N(x->getLabel()->getLabelComment()));
    EXPECT_EQ("note b", N(store.getIntfTreeWide()->GetTree(W("b"))->getLabel()->getLabelComment()));

    const DEVICE::ITree* narrow = store.getIntfTree();
    ASSERT_NE(nullptr, narrow);
    // The narrow tree is built on first request, and the same object comes back afterwards.
    EXPECT_EQ(narrow, store.getIntfTree());  // built once
    const DEVICE::ITree* nx = narrow->GetTree("a.x");
    ASSERT_NE(nullptr, nx);
    std::string gb;
    ASSERT_EQ(TEXT_CONVERT_OK, Utf8ToGb18030(text, gb));
    // The narrow tree carries the comment converted from UTF-8 to GB18030.
    EXPECT_EQ(gb, nx->getLabel()->getLabelComment());
    // After a clear the next call builds it again.
    store.impl()->clearTypeList();
    // clearTypeList drops both trees and empties the tag interface; reloading the same set form
    // builds them again.
    EXPECT_EQ(nullptr, store.getIntfTree());
    EXPECT_EQ(nullptr, store.getIntfTreeWide());
    EXPECT_EQ(0u, store.getIntfTagWide()->getLeafCount());
    ASSERT_EQ(0, store.deserializeSet(&form));
    ASSERT_NE(nullptr, store.getIntfTree());
    EXPECT_NE(nullptr, store.getIntfTree()->GetTree("b[1]"));
}

TEST(WideStore, NarrowTreeCarriesGb18030Names)
{
    const std::string name = "\xE7\x94\xB5\xE6\x9C\xBA";  // a Chinese member name (UTF-8)
    std::string gbName;
    ASSERT_EQ(TEXT_CONVERT_OK, Utf8ToGb18030(name, gbName));
    // initParsedTree takes a list as GB18030 and keeps it in UTF-8.
    DeviceTagAddress store;
    // The single member is named in GB18030 on input; it is then found by its UTF-8 name through
    // the wide interface and by its GB18030 name in the narrow tree.
    ASSERT_EQ(0, store.initParsedTree(compile({structDef("Root", {{gbName, "Int"}})}, "Root")));
    EXPECT_EQ(0u, store.getIntfTagWide()->getTagID(W(name)));
    ASSERT_NE(nullptr, store.getIntfTree());
    EXPECT_NE(nullptr, store.getIntfTree()->GetTree(gbName));
    EXPECT_EQ(name, N(store.getIntfTreeWide()->getChild(0)->getLabel()->getLabelName()));
}

TEST(WideStore, KeptTreesOutliveRebuilds)
{
    auto store = storeOf(compile(smallTree(), "Root"));
    // Keeping is turned on before the rebuild, so oldRoot and oldX stay usable after
    // initParsedTree replaces the list; it is switched off again at the end.
    ASSERT_EQ(0, store->setModuleDataSave(true));
    const DEVICE::ITreeWide* oldRoot = store->getIntfTreeWide();
    const DEVICE::ITreeWide* oldX = oldRoot->GetTree(W("a.x"));
    ASSERT_EQ(0, store->initParsedTree(compile({structDef("Root", {{"z", "Int"}})}, "Root")));
    // The rebuild gives a new root, and the new list's only leaf z takes id 0.
    EXPECT_NE(oldRoot, store->getIntfTreeWide());
    // The kept tree, its types and texts are still whole (AddressSanitizer
    // would see a freed node here).
    EXPECT_EQ("a.x", N(oldX->getLabel()->getLabelFullName()));
    EXPECT_EQ("Int", N(oldX->getLabel()->getDataTypeName()));
    EXPECT_EQ("note x", N(oldX->getLabel()->getLabelComment()));
    EXPECT_EQ(0u, store->getIntfTagWide()->getTagID(W("z")));
    ASSERT_EQ(0, store->setModuleDataSave(false));
}

TEST(WideStore, ARootHeldByItsOwnerKeepsItsListAndTexts)
{
    auto store = storeOf(compile(smallTree(), "Root"));
    // The caller's shared pointer keeps the tree, the types its labels use and its texts alive
    // past clearTypeList, though the store then reports no tree.
    std::shared_ptr<VirtualTreeWide> held = DevTagAddressNS::WideStoreViews::of(*store)->wideTree();
    store->impl()->clearTypeList();
    EXPECT_EQ(nullptr, store->getIntfTreeWide());
    ASSERT_NE(nullptr, held->GetTree(W("b[0]")));
    EXPECT_EQ("Int", N(held->GetTree(W("b[0]"))->getLabel()->getDataTypeName()));
}

TEST(WideStore, AListBeyondTheNodeLimitIsRefusedAndTheStoreStaysAsItWas)
{
    // Root, big and its elements: at the limit the tree is built, one node
    // more (or 2^25 elements) and the store keeps what it held.
    auto bigOf = [](uint64_t elements) {
        // For 2^25 elements the upper bound is 33554431, which fits in int32_t.
        return compile({arrayDef("Big", "Int", {{0, int32_t(elements - 1)}}), structDef("Root", {{"big", "Big"}})},
                       "Root");
    };
    // Root and big take two nodes, so MAX_NODES - 2 elements fill the limit exactly.
    const uint64_t atLimit = VirtualTreeWide::MAX_NODES - 2;
    auto store = storeOf(bigOf(atLimit));
    const DEVICE::ITreeWide* root = store->getIntfTreeWide();
    ASSERT_NE(nullptr, root);
    EXPECT_NE(nullptr, root->GetTree(W("big[" + std::to_string(atLimit - 1) + "]")));
    for (uint64_t elements : {atLimit + 1, uint64_t(1) << 25}) {
        SCOPED_TRACE(elements);
        // A refused list returns STORE_NO_CONVERSION and leaves the old root and its leaf count in
        // place.
        EXPECT_EQ(DevTagAddressNS::STORE_NO_CONVERSION, store->initParsedTree(bigOf(elements)));
        EXPECT_EQ(root, store->getIntfTreeWide());
        EXPECT_EQ(atLimit, store->getIntfTagWide()->getLeafCount());
        // Its run form is refused too.
        DevTagAddressNS::DeviceTagAddressImpl plain(nullptr);
        // A bare impl accepts the oversized list and writes its run form, which the store then
        // refuses while keeping its old tree.
        ASSERT_EQ(0, plain.initParsedTree(bigOf(elements)));
        utils::MemoryBuffer run;
        plain.serializeRun(&run);
        utils::memoryRef view(run.data(), run.size());
        EXPECT_EQ(DevTagAddressNS::STORE_BAD_TYPE_LIST, store->deserializeRun(&view));
        EXPECT_EQ(root, store->getIntfTreeWide());
    }
}

}  // namespace
