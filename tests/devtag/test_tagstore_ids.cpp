// Leaf ids over generated type lists: the tree's ids, the type list's ids and
// the store's IntfTag agree, through the import and through the run form.
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "DeviceTagAddress.h"
#include "ITagDataType.h"
#include "TreeNodeMessage.h"
#include "TreeVisitor.h"
#include "support/TypeListGen.h"
#include "test_tagstore_fixtures.h"

using namespace fixtures;
using DevTagAddressNS::DeviceTagAddress;

namespace {

// One generator configuration for the checks to run over; `what` and the seed label every
// assertion that fails inside it.
struct Variant {
    const char* what;
    typegen::Options options;
};

// Builds 24 configurations, two for each seed from 1 to 12. The plain one is capped at 600 leaves.
// The rich one uses seed + 100 (101 to 112) and also asks for pointers, aliases, arrays of arrays,
// extreme bounds and quoted names, so the two kinds never share a seed.
std::vector<Variant> variants()
{
    std::vector<Variant> out;
    for (uint64_t seed = 1; seed <= 12; ++seed) {
        typegen::Options plain;
        plain.seed = seed;
        plain.maxLeaves = 600;
        out.push_back({"plain", plain});

        typegen::Options rich = plain;
        rich.seed = seed + 100;
        rich.pointerPercent = 10;
        rich.aliasPercent = 10;
        rich.arrayOfArrayPercent = 15;
        rich.extremeBoundsPercent = 20;
        rich.quotedPercent = 30;
        out.push_back({"pointers, aliases, arrays of arrays", rich});
    }
    return out;
}

// Only configurations with no pointers and no arrays of arrays go through the parsed-tree import.
// With the list from variants() that keeps every plain variant and drops every rich one, since the
// rich ones set both percentages above zero.
bool importable(const typegen::Options& o)
{
    return o.pointerPercent == 0 && o.arrayOfArrayPercent == 0;
}

// The path of leaf i of the generated list, or empty when it has none.
void expectStoreAnswers(const DeviceTagAddress& store, const typegen::Generated& g)
{
    // Checks the store's IntfTag against the generated list. Each leaf with a path must map to its
    // own index and back, have a type that its path finds too, and carry an empty comment.
    const DevTagAddressNS::IntfTag* tag = store.getIntfTag();
    ASSERT_NE(tag, nullptr);
    ASSERT_EQ(tag->getLeafCount(), g.leafPaths.size());
    for (uint32_t i = 0; i < g.leafPaths.size(); ++i) {
        const std::string& path = g.leafPaths[i];
        if (path.empty()) continue;  // a leaf without a path (a pointer)
        ASSERT_EQ(tag->getTagID(path), i) << path;
        ASSERT_EQ(tag->getPath(i), path);
        ASSERT_NE(tag->getTagType(i), nullptr) << path;
        ASSERT_EQ(tag->getTagType(path), tag->getTagType(i)) << path;
        ASSERT_EQ(tag->getLeafComment(i), "");
    }
    // One past the last id is out of range: the path comes back empty and the type null. For
    // example, with 600 leaves, id 600 finds nothing.
    EXPECT_EQ(tag->getPath(static_cast<uint32_t>(g.leafPaths.size())), "");
    EXPECT_EQ(tag->getTagType(static_cast<uint32_t>(g.leafPaths.size())), nullptr);
}

}  // namespace

TEST(TagStoreIds, TreeAndTypeListAgreeOnEveryLeaf)
{
    // Counts of the awkward cases met across all variants. They are checked at the end to show
    // that the generator settings do exercise them.
    size_t withoutPath = 0, quoted = 0, negative = 0, aliases = 0;
    for (const Variant& v : variants()) {
        SCOPED_TRACE(std::string(v.what) + " seed " + std::to_string(v.options.seed));
        typegen::Generated g = typegen::generate(v.options);
        // compile hands back sole ownership, which moves into a shared_ptr because the TreeVisitor
        // below takes the list in that form.
        std::shared_ptr<InteriorDataTypeList> list(typegen::compile(g).release());
        ASSERT_TRUE(list);
        ASSERT_EQ(list->getLeafCount(), g.leafPaths.size());

        // makeTree also has a form that takes variables, so the null texts are cast to pick the
        // TreeNodeMessage form. With no texts, comments come from the types.
        auto root = TreeVisitor(list).makeTree(static_cast<TreeNodeMessage*>(nullptr));
        ASSERT_TRUE(root);
        const std::vector<const VirtualTree*> leaves = leavesOf(root.get());
        ASSERT_EQ(leaves.size(), g.leafPaths.size());
        for (uint32_t i = 0; i < leaves.size(); ++i) {
            uint32_t id = 0;
            // _GetLeafID answers 0 for a leaf and writes its id through the argument.
            ASSERT_EQ(leaves[i]->_GetLeafID(id), 0);
            ASSERT_EQ(id, i);  // depth first, as the list numbers them
            const std::string path = leaves[i]->getLabelFullName();
            ASSERT_EQ(list->getTagID(path), i) << path;
            // Leaves without a generated path still get their ids checked, but they are not
            // compared with a generated path below.
            withoutPath += g.leafPaths[i].empty();
            quoted += path.find('"') != std::string::npos;
            negative += path.find("[-") != std::string::npos;
            aliases += treeKindOf(leaves[i]->getDataTypePtr()) == DT_ALIAS;
            if (!g.leafPaths[i].empty()) {
                ASSERT_EQ(path, g.leafPaths[i]);
                // GetTree from the root must return this very node object, not merely an equal
                // one.
                ASSERT_EQ(root->GetTree(path), leaves[i]) << path;
            }
        }
    }
    // The variants did reach the awkward cases.
    EXPECT_GT(withoutPath, 0u);
    // All four counters must be above zero once every variant has run.
    EXPECT_GT(quoted, 0u);
    EXPECT_GT(negative, 0u);
    EXPECT_GT(aliases, 0u);
}

TEST(TagStoreIds, RunFormTurnsEveryPathIntoItsIdAndBack)
{
    // Wraps the compiled list in a run form built by hand, loads it into a fresh store and expects
    // that writing it out again gives the same bytes.
    for (const Variant& v : variants()) {
        SCOPED_TRACE(std::string(v.what) + " seed " + std::to_string(v.options.seed));
        typegen::Generated g = typegen::generate(v.options);
        auto list = typegen::compile(g);
        ASSERT_TRUE(list);
        // A run form as the plug-in writes it (UTF-8 names).
        const Bytes form = containerOf({{1, valueBytes<uint32_t>(20000)},
                                        {2, valueBytes<uint32_t>(1)},
                                        {3, listBytes(*list)},
                                        {4, {0x20, 0x4E, 0, 0, 6, 0, 0, 0, 0, 0, 0, 0}}});
        DeviceTagAddress panel;
        utils::MemoryBuffer in = bufferOf(form);
        // deserializeRun answers 0 on success.
        ASSERT_EQ(panel.deserializeRun(&in), 0);
        expectStoreAnswers(panel, g);
        // Byte equality with the input shows that loading and writing back neither lose nor add
        // anything.
        EXPECT_EQ(runForm(panel), form);
    }
}

TEST(TagStoreIds, ImportedVariablesKeepTheirIdsOnThePanel)
{
    for (const Variant& v : variants()) {
        if (!importable(v.options)) continue;
        SCOPED_TRACE(std::string(v.what) + " seed " + std::to_string(v.options.seed));
        typegen::Generated g = typegen::generate(v.options);
        auto parser = std::make_shared<FakeParser>();
        // The fake parser gets its own copy of the generated types, so g.types stays as it was for
        // the checks that follow.
        parser->types = std::make_shared<Tag::DataTypeList>(*g.types);
        parser->variables = typegen::variablesOf(g);

        DeviceTagAddress plugin;
        // initParsedTree builds the store from the parser's types and variables, and the ids must
        // match the generated list straight after the import.
        ASSERT_EQ(plugin.initParsedTree(parser, 0), 0);
        expectStoreAnswers(plugin, g);

        DeviceTagAddress panel;
        utils::MemoryBuffer in;
        // The plug-in store writes this buffer and the panel reads the same buffer, so the run
        // form alone has to carry the ids across.
        ASSERT_EQ(plugin.serializeRun(&in), 0);
        ASSERT_EQ(panel.deserializeRun(&in), 0);
        expectStoreAnswers(panel, g);

        DeviceTagAddress reloaded;
        utils::MemoryBuffer set;
        // The set form is a second serialisation: reloading it must give the same ids, and writing
        // the reloaded store must reproduce the bytes.
        ASSERT_EQ(plugin.serializeSet(&set), 0);
        ASSERT_EQ(reloaded.deserializeSet(&set), 0);
        expectStoreAnswers(reloaded, g);
        EXPECT_EQ(setForm(reloaded), bytesOf(set));
    }
}

TEST(TagStoreIds, LargeRegularLists)
{
    // A regular list far above the 600-leaf cap of the generated variants, imported through the
    // parser path.
    typegen::Generated g = typegen::makeArrayBlocks(20, 50, 7);  // 7000 leaves
    auto parser = std::make_shared<FakeParser>();
    parser->types = std::make_shared<Tag::DataTypeList>(*g.types);
    parser->variables = typegen::variablesOf(g);
    DeviceTagAddress store;
    ASSERT_EQ(store.initParsedTree(parser, 0), 0);
    expectStoreAnswers(store, g);
}
