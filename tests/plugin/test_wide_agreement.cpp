// The wide tag model against the tag library, over generated type lists:
// nested structs, arrays of structs and of arrays, multi-dimensional arrays
// with signed (and extreme) bounds, strings, quoted names, pointers, aliases
// of basic types and of structs, repeated member names. For every leaf the
// wide getTagID/getPath agree with the tag library's; every node of the wide
// tree resolves, by its full path, to the id the run-time driver's store
// (loaded from the plug-in store's run form) gives the same path.
#include <gtest/gtest.h>

#include "DeviceTagAddressImpl.h"
#include "IntfTagWide.h"
#include "VirtualTreeWide.h"
#include "support/WideFixtures.h"

using namespace widefx;

namespace {

typegen::Options optionsFor(uint64_t seed)
{
    typegen::Options o;
    o.seed = seed;
    o.maxDepth = 2 + static_cast<int>(seed % 4);
    o.maxMembers = 2 + static_cast<int>(seed % 5);
    o.maxDims = 1 + static_cast<int>(seed % 3);
    o.extremeBoundsPercent = 10;
    o.quotedPercent = 20;
    o.sharePercent = 30;
    o.arrayOfArrayPercent = seed % 3 == 0 ? 20 : 0;
    o.pointerPercent = seed % 4 == 1 ? 10 : 0;
    o.aliasPercent = 15;
    o.maxLeaves = 1500;
    return o;
}

// Every node of a wide tree, without recursion.
std::vector<const DEVICE::ITreeWide*> nodesOf(const DEVICE::ITreeWide* root)
{
    std::vector<const DEVICE::ITreeWide*> all, pending{root};
    while (!pending.empty()) {
        const DEVICE::ITreeWide* n = pending.back();
        pending.pop_back();
        all.push_back(n);
        for (int i = n->getChildCount(); i-- > 0;) pending.push_back(n->getChild(static_cast<uint32_t>(i)));
    }
    return all;
}

// Variations of a path that may or may not name something: both models must
// answer them alike.
std::vector<std::string> probesOf(const std::string& path)
{
    std::vector<std::string> probes{path + ".", path + "[0]", path + "x", "." + path, path.substr(0, path.size() / 2)};
    std::string shifted = path;
    for (char& c : shifted)
        if (c >= '0' && c <= '8') {
            ++c;
            break;
        }
    probes.push_back(shifted);
    std::string negated = path;
    const size_t bracket = negated.find('[');
    if (bracket != std::string::npos) negated.insert(bracket + 1, "-");
    probes.push_back(negated);
    return probes;
}

void checkAgreement(uint64_t seed, bool hardCases)
{
    typegen::Generated g = typegen::generate(optionsFor(seed));
    std::string anAlias;  // one alias of a struct the root holds
    if (hardCases) {
        // Repeated member names and aliases of structs, which the generator
        // does not make: a struct gets a second member of an existing name
        // (with another type), and the root members whose types alias
        // generated structs.
        auto types = std::make_shared<Tag::DataTypeList>(*g.types);
        typegen::Generated h = g;
        h.types = types;
        typegen::Rng rng(seed * 7919 + 1);
        std::vector<std::string> structs;
        for (auto& entry : *types) {
            Tag::TagDataType& t = entry.second;
            if (t.type != DT_STRUCT || t.members.empty()) continue;
            if (t.name != g.mainName) structs.push_back(t.name);
            if (rng.chance(30)) {
                const Tag::TagSubItem twin = t.members[rng.range(0, static_cast<int64_t>(t.members.size()) - 1)];
                t.members.insert(t.members.begin() + rng.range(0, static_cast<int64_t>(t.members.size())),
                                 Tag::TagSubItem(twin.name, "LReal", "repeated"));
            }
        }
        Tag::TagDataType root;
        ASSERT_TRUE(types->getDataType(g.mainName, root));
        for (size_t i = 0; i < structs.size() && i < 3; ++i) {
            const std::string alias = "AliasOf_" + structs[i];
            types->insertDataType(alias, typegen::aliasDef(alias, structs[i]));
            root.members.emplace_back("alias" + std::to_string(i), alias, "an alias of a struct");
            anAlias = alias;
        }
        Tag::TagDataType* stored = nullptr;
        for (auto& entry : *types) {
            if (entry.first == g.mainName) stored = &entry.second;
        }
        ASSERT_NE(nullptr, stored);
        *stored = root;
        g = h;
    }
    std::shared_ptr<InteriorDataTypeList> narrow = compile(g.types, g.mainName);
    ASSERT_NE(nullptr, narrow->getMainDataType()) << seed;
    if (!anAlias.empty()) {
        ASSERT_NE(nullptr, narrow->find(anAlias)) << seed;
    }
    std::unique_ptr<CDataTypeListWide> wide = wideOf(*narrow);
    auto store = storeOf(compile(g.types, g.mainName));
    const DevTagAddressNS::IntfTagWide* tagWide = store->getIntfTagWide();
    std::unique_ptr<DevTagAddressNS::DeviceTagAddress> runtime = runtimeStoreOf(*store);
    const DevTagAddressNS::IntfTag* tagRun = runtime->getIntfTag();

    const uint32_t leaves = narrow->getLeafCount();
    ASSERT_EQ(leaves, wide->getLeafCount()) << seed;
    ASSERT_EQ(leaves, tagWide->getLeafCount()) << seed;
    ASSERT_EQ(leaves, tagRun->getLeafCount()) << seed;
    for (uint32_t id = 0; id <= leaves + 1; ++id) {
        const std::string path = narrow->getPath(id);
        ASSERT_EQ(path, N(wide->getPath(id))) << "seed " << seed << " id " << id;
        ASSERT_EQ(path, N(tagWide->getPath(id))) << "seed " << seed << " id " << id;
        const ITagDataType* type = narrow->getTagType(id);
        const DEVICE::ITagDataTypeWide* wideType = wide->getTagType(id);
        ASSERT_EQ(type == nullptr, wideType == nullptr) << "seed " << seed << " id " << id;
        if (type) {
            EXPECT_EQ(type->getDataTypeName(), N(wideType->getDataTypeName()));
        }
        if (path.empty()) continue;
        ASSERT_EQ(narrow->getTagID(path), wide->getTagID(W(path))) << "seed " << seed << " " << path;
        ASSERT_EQ(id, tagWide->getTagID(W(path))) << "seed " << seed << " " << path;
        for (const std::string& probe : probesOf(path)) {
            ASSERT_EQ(narrow->getTagID(probe), wide->getTagID(W(probe))) << "seed " << seed << " " << probe;
        }
    }

    const DEVICE::ITreeWide* root = store->getIntfTreeWide();
    ASSERT_NE(nullptr, root);
    for (const DEVICE::ITreeWide* node : nodesOf(root)) {
        const CString full = node->getLabel()->getLabelFullName();
        if (full.IsEmpty()) continue;
        const uint32_t id = tagWide->getTagID(full);
        ASSERT_EQ(tagRun->getTagID(N(full)), id) << "seed " << seed << " " << N(full);
        ASSERT_EQ(narrow->getTagID(N(full)), id) << "seed " << seed << " " << N(full);
        // A node found by its own path is the node (names are unambiguous
        // unless they hold separators).
        const DEVICE::ITreeWide* found = root->GetTree(full);
        ASSERT_NE(nullptr, found) << "seed " << seed << " " << N(full);
        EXPECT_EQ(full, found->getLabel()->getLabelFullName());
    }
}

TEST(WideAgreement, GeneratedTypeLists)
{
    for (uint64_t seed = 1; seed <= 60; ++seed) {
        SCOPED_TRACE(seed);
        checkAgreement(seed, false);
        if (HasFatalFailure()) return;
    }
}

TEST(WideAgreement, GeneratedTypeListsWithRepeatedNamesAndStructAliases)
{
    for (uint64_t seed = 101; seed <= 160; ++seed) {
        SCOPED_TRACE(seed);
        checkAgreement(seed, true);
        if (HasFatalFailure()) return;
    }
}

}  // namespace
