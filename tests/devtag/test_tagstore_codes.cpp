// Tag address store: every result code, each reached by the case it stands
// for, and what the store holds afterwards.
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "DeviceTagAddress.h"
#include "DeviceTagAddressImpl.h"
#include "ITagDataType.h"
#include "TagAddrHandler.h"
#include "TagAddrMap.h"
#include "TreeNodeMessage.h"
#include "test_tagstore_fixtures.h"

using namespace fixtures;
using DevTagAddressNS::DeviceTagAddress;
using DevTagAddressNS::ParsedTagAddr;
using DevTagAddressNS::TagAddrData;

namespace {

// ROOT { a: S { x INT, y REAL }, b: array [1..2] of INT }: 4 leaves.
void loadSmall(DeviceTagAddress& store)
{
    // ASSERT_EQ inside a helper leaves only this helper on failure, so the calling test goes on.
    // The failure is still recorded.
    ASSERT_EQ(store.initParsedTree(smallList()), 0);
}

// Builds a parser with the elementary definitions from Defs and one INT variable per name, in the
// given order. No node texts are set.
std::shared_ptr<FakeParser> parserOf(std::vector<std::string> names)
{
    auto p = std::make_shared<FakeParser>();
    p->types = Defs().defs();
    for (const auto& n : names) {
        Tag::TagVariable v;
        v.name = n;
        v.dataTypeName = "INT";
        p->variables.push_back(v);
    }
    return p;
}

// The fixed bit, register type and flag values (1, 2, 3) let AddressRecords check that
// initParsedAddrs copies each field, not only the address.
ParsedTagAddr addr(const std::string& path, uint32_t address)
{
    ParsedTagAddr a;
    a.path = path;
    a.address = address;
    a.addressBit = 1;
    a.registerType = 2;
    a.rwFlag = 3;
    return a;
}

// Takes the run form of a freshly loaded small store and splits it into sections. It drops the
// listed ids first, then writes each change over it or adds it. A change for a dropped id is
// therefore still written. Example: {{1, 19999}} keeps every section but replaces the version.
Bytes formWith(std::map<uint32_t, Bytes> changes, std::vector<uint32_t> drop = {})
{
    DeviceTagAddress store;
    loadSmall(store);
    auto s = sectionsOf(runForm(store));
    for (uint32_t id : drop) s.erase(id);
    for (auto& c : changes) s[c.first] = c.second;
    return containerOf(s);
}

// Gives the store a memory buffer holding the form and returns deserializeRun's result code
// unchanged.
int readRun(DeviceTagAddress& store, const Bytes& form)
{
    utils::MemoryBuffer in = bufferOf(form);
    return store.deserializeRun(&in);
}

}  // namespace

TEST(TagStoreCodes, EveryCodeByItsCase)
{
    // One expected result code, the trace text naming the case, and the action run against a store
    // that starts empty.
    struct Case {
        int code;
        const char* what;
        std::function<int(DeviceTagAddress&)> run;
    };
    const std::vector<Case> cases = {
        {0, "a run form", [](DeviceTagAddress& s) { return readRun(s, formWith({})); }},
        {101, "serializeRun without writer", [](DeviceTagAddress& s) { return s.serializeRun(nullptr); }},
        {101, "serializeSet without writer", [](DeviceTagAddress& s) { return s.serializeSet(nullptr); }},
        {101, "deserializeRun without reader", [](DeviceTagAddress& s) { return s.deserializeRun(nullptr); }},
        {101, "deserializeSet without reader", [](DeviceTagAddress& s) { return s.deserializeSet(nullptr); }},
        {103, "not a section container", [](DeviceTagAddress& s) { return readRun(s, Bytes(40, 0x9C)); }},
        {104, "version below 20000",
         [](DeviceTagAddress& s) {
             // Only the version section changes, so 104 comes from the value alone.
             // VersionAndMissingAddressMap shows that 20000 and above are accepted.
             return readRun(s, formWith({{1, valueBytes<uint32_t>(19999)}}));
         }},
        {104, "section 1 missing", [](DeviceTagAddress& s) { return readRun(s, formWith({}, {1})); }},
        {106, "type list missing", [](DeviceTagAddress& s) { return readRun(s, formWith({}, {3})); }},
        {107, "type list unreadable",
         [](DeviceTagAddress& s) {
             // Section 3 is replaced by five bytes the type list reader cannot parse. Section 3 is
             // present, so the code is 107 rather than 106.
             return readRun(s, formWith({{3, {1, 0, 0, 0, 'x'}}}));
         }},
        {108, "address map unreadable",
         [](DeviceTagAddress& s) {
             // This 8-byte section 4 is shorter than the 12-byte map header (version, record size,
             // byte count) that NewStoreRunForm shows a store writing.
             return readRun(s, formWith({{4, {0x20, 0x4E, 0, 0, 0, 0, 0, 0}}}));
         }},
        {1000, "null parser", [](DeviceTagAddress& s) { return s.initParsedTree(std::shared_ptr<Fileparser>(), 0); }},
        {1000, "parser without a data type list",
         [](DeviceTagAddress& s) {
             // A parser that has variables but whose data type list is reset to null gets the same
             // 1000 as a null parser.
             auto p = parserOf({"a"});
             p->types.reset();
             return s.initParsedTree(p, 0);
         }},
        {1000, "null list",
         [](DeviceTagAddress& s) { return s.initParsedTree(std::shared_ptr<InteriorDataTypeList>()); }},
        {1001, "the conversion produces no list",
         [](DeviceTagAddress& s) {
             // Nested deeper than the type model takes.
             std::string deep = "a";
             // One variable path of 301 dotted parts. It has no type problem, so only the nesting
             // depth makes the conversion fail.
             for (int i = 0; i < 300; ++i) deep += ".a";
             // Flag 0, as every import here uses unless it tests flag bit 0.
             return s.initParsedTree(parserOf({deep}), 0);
         }},
        {1002, "addresses without a main type",
         [](DeviceTagAddress& s) { return s.initParsedAddrs({addr("a.x", 1)}); }},
        {1003, "one path not found",
         [](DeviceTagAddress& s) {
             loadSmall(s);
             // There are four paths for four leaves, so the counts match. The one unknown path
             // alone yields 1003.
             return s.initParsedAddrs({addr("a.x", 1), addr("a.nothing", 2), addr("b[1]", 3), addr("b[2]", 4)});
         }},
        {1004, "more paths than leaves",
         [](DeviceTagAddress& s) {
             loadSmall(s);
             // Every path exists, but five are given for four leaves, with b[1] twice. So 1004
             // comes from the count alone.
             return s.initParsedAddrs(
                 {addr("a.x", 1), addr("a.y", 2), addr("b[1]", 3), addr("b[2]", 4), addr("b[1]", 5)});
         }},
        {1005, "fewer paths than leaves",
         [](DeviceTagAddress& s) {
             loadSmall(s);
             // One path for four leaves is reported as 1005, not as a success that leaves three
             // leaves unset.
             return s.initParsedAddrs({addr("a.x", 1)});
         }},
        {1100, "setTagAddress without a main type",
         [](DeviceTagAddress& s) { return s.setTagAddress("a.x", TagAddrData()); }},
        {1100, "initAddrs with null records",
         [](DeviceTagAddress& s) {
             loadSmall(s);
             // With a tree loaded, null records are refused as bad arguments (1100) before any
             // length check.
             return s.initAddrs(nullptr, 24);
         }},
        {1100, "initAddrs with length 0",
         [](DeviceTagAddress& s) {
             loadSmall(s);
             const uint8_t r[6] = {};
             // A length of 0 counts as a bad argument even with a valid pointer.
             return s.initAddrs(r, 0);
         }},
        {1101, "initAddrs without a main type",
         [](DeviceTagAddress& s) {
             const uint8_t r[6] = {};
             // These records are well formed: one 6-byte record. Only the missing tree makes this
             // 1101.
             return s.initAddrs(r, 6);
         }},
        {1102, "initAddrs one byte short",
         [](DeviceTagAddress& s) {
             loadSmall(s);
             const std::vector<uint8_t> r(23, 0);
             // 23 is one byte short of 6 bytes times 4 leaves, which is 24.
             return s.initAddrs(r.data(), 23);
         }},
        {1103, "setTagAddress of an unknown path",
         [](DeviceTagAddress& s) {
             loadSmall(s);
             // The same call without a tree gives 1100. With a tree loaded, only the unknown path
             // gives 1103.
             return s.setTagAddress("a.q", TagAddrData());
         }},
        {1200, "toEncoding without a type list",
         [](DeviceTagAddress& s) { return s.impl()->toEncoding(DEVICE::ENCODING_GBK); }},
        {1201, "toEncoding to an unknown encoding",
         [](DeviceTagAddress& s) {
             loadSmall(s);
             // A value cast into Encoding_t that the store does not know. The tree is loaded, so
             // the error is not 1200.
             return s.impl()->toEncoding(static_cast<DEVICE::Encoding_t>(7));
         }},
        {1201, "a run form with encoding 2",
         [](DeviceTagAddress& s) {
             // The encoding section carries a value other than 0 or 1. The read fails with the
             // same code as a direct unknown conversion.
             return readRun(s, formWith({{2, valueBytes<uint32_t>(2)}}));
         }},
        {1001, "an older list whose names become unusable",
         [](DeviceTagAddress& s) {
             Defs d;
             d.add(structOf("ROOT", {{"ok", "INT"}, {"\x81", "INT"}}));  // a lead byte alone
             // The list overload takes names as GBK. A name left empty by conversion gets 1001,
             // the same code as a failed conversion.
             return s.initParsedTree(d.compile("ROOT"));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DeviceTagAddress store;
        // Each case starts from a new store, so no case depends on another's leftovers.
        EXPECT_EQ(c.run(store), c.code);
    }
}

TEST(TagStoreCodes, FailedLoadsLeaveTheStoreAsItWas)
{
    DeviceTagAddress store;
    loadSmall(store);
    // Gives leaf b[2] (ID 3) address 9, so the checks below can see whether a failed load kept the
    // records.
    ASSERT_EQ(store.setTagAddress("b[2]", TagAddrData{9, 0, 0, 1, 2, 3}), 0);
    // The set form covers the tree, encoding, records and node texts, so byte equality shows that
    // nothing at all changed.
    const Bytes before = setForm(store);

    // Four loads, each failing at a different stage: a null parser, a conversion, an unreadable
    // type list, and an unknown encoding value. formWith builds its own store and does not touch
    // this one.
    std::vector<std::function<int()>> failing = {
        [&] { return store.initParsedTree(std::shared_ptr<Fileparser>(), 0); },
        [&] {
            std::string deep = "a";
            for (int i = 0; i < 300; ++i) deep += ".a";
            return store.initParsedTree(parserOf({deep}), 0);
        },
        [&] {
            return readRun(store, formWith({{3, {1, 0, 0, 0, 'x'}}}));
        },
        [&] {
            return readRun(store, formWith({{2, valueBytes<uint32_t>(5)}}));
        },
    };
    for (size_t i = 0; i < failing.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_NE(failing[i](), 0);
        EXPECT_EQ(setForm(store), before);
        // Even if the bytes matched, these checks confirm that the handle still answers from the
        // kept list.
        EXPECT_EQ(store.getIntfTag()->getTagID("b[2]"), 3u);
        EXPECT_EQ(store.getIntfAddress()->getAddress(3), 9u);
    }
}

TEST(TagStoreCodes, AddressRecords)
{
    DeviceTagAddress store;
    loadSmall(store);
    // An import leaves the map without records until addresses are given.
    EXPECT_EQ(store.impl()->addrMap()->count(), 0u);
    // zzz is the only unknown path. The result is 1003, yet the three found paths are still
    // stored.
    EXPECT_EQ(store.initParsedAddrs({addr("a.x", 10), addr("zzz", 11), addr("b[2]", 12), addr("a.y", 13)}), 1003);
    // The map holds one record per leaf (4) once addresses are given, whether or not a path was
    // missing.
    EXPECT_EQ(store.impl()->addrMap()->count(), 4u);
    // Leaf order is a.x 0, a.y 1, b[1] 2, b[2] 3. So a.x holds 10 and b[2] holds 12.
    EXPECT_EQ(store.getIntfAddress()->getAddress(0), 10u);  // the found ones are still set
    EXPECT_EQ(store.getIntfAddress()->getAddress(3), 12u);
    EXPECT_EQ(store.getIntfAddress()->getAddressBit(3), 1u);
    EXPECT_EQ(store.getIntfAddress()->getRegisterType(3), 2u);
    EXPECT_EQ(store.getIntfAddress()->getRWFlag(3), 3u);
    EXPECT_EQ(store.getIntfAddress()->getDataType(3), 0xFFFFFFFFu);  // not stored by the default layout
    // b[1] was given no path, so its address reads as the unset value. Index 4 is past the last
    // leaf and reads the same.
    EXPECT_EQ(store.getIntfAddress()->getAddress(2), 0xFFFFFFFFu);
    EXPECT_EQ(store.getIntfAddress()->getAddress(4), 0xFFFFFFFFu);
    // An empty list is fewer paths than leaves, so it gets 1005.
    EXPECT_EQ(store.initParsedAddrs({}), 1005);

    // initAddrs takes exactly 6 x leaves bytes and changes nothing otherwise.
    const std::vector<uint8_t> bytes(24, 0x11);
    // A short buffer is refused before anything is written. The next line shows record 0 keeping
    // address 10.
    EXPECT_EQ(store.initAddrs(bytes.data(), 23), 1102);
    EXPECT_EQ(store.getIntfAddress()->getAddress(0), 10u);
    EXPECT_EQ(store.initAddrs(bytes.data(), 24), 0);
    // With every byte 0x11, the 32-bit address reads 0x11111111. This shows that the 24 bytes
    // replaced the records.
    EXPECT_EQ(store.getIntfAddress()->getAddress(0), 0x11111111u);

    // A new handler drops the records.
    store.initTagAddrHandler(nullptr);
    // A null handler is ignored, and the four records stay.
    EXPECT_EQ(store.impl()->addrMap()->count(), 4u);
    store.initTagAddrHandler(std::make_shared<DevTagAddressNS::TagAddrHandlerDefault>());
    // Installing a real handler drops every record. Addresses then read as unset.
    EXPECT_EQ(store.impl()->addrMap()->count(), 0u);
    EXPECT_EQ(store.getIntfAddress()->getAddress(0), 0xFFFFFFFFu);
}

TEST(TagStoreCodes, EncodingConversionIsAllOrNothing)
{
    DeviceTagAddress store;
    Defs d;
    d.add(structOf("ROOT", {{"plain", "INT"}, {"\xB5\xE7", "INT"}}));  // 电 in GBK
    auto list = d.compile("ROOT");
    // The list overload takes names as GBK. Member 1's name is looked up below in its UTF-8 form.
    ASSERT_EQ(store.initParsedTree(list), 0);  // taken as GBK and converted
    // The name member 1 must have once the store holds UTF-8.
    const std::string utf8 = "\xE7\x94\xB5";
    EXPECT_EQ(store.getIntfTag()->getTagID(utf8), 1u);
    DevTagAddressNS::DeviceTagAddressImpl& impl = *store.impl();
    // Converting to the encoding already held succeeds and changes nothing.
    EXPECT_EQ(impl.toEncoding(DEVICE::ENCODING_UTF8), 0);  // already UTF-8
    EXPECT_EQ(impl.toEncoding(DEVICE::ENCODING_GBK), 0);
    EXPECT_EQ(impl.encoding(), DEVICE::ENCODING_GBK);
    // After conversion to GBK, the tag is found by its GBK bytes.
    EXPECT_EQ(store.getIntfTag()->getTagID("\xB5\xE7"), 1u);
    EXPECT_EQ(impl.toEncoding(DEVICE::ENCODING_UTF8), 0);
    EXPECT_EQ(impl.encoding(), DEVICE::ENCODING_UTF8);
    EXPECT_EQ(store.getIntfTag()->getPath(1), utf8);
    // Only the impl converts. The handle's toEncoding returns -1 and the encoding stays UTF-8.
    EXPECT_EQ(store.toEncoding(DEVICE::ENCODING_GBK), -1);  // the handle does not convert
    EXPECT_EQ(impl.encoding(), DEVICE::ENCODING_UTF8);

    // A list whose names become unusable (empty, or two the same) is
    // refused whole, and stays untouched.
    for (const std::vector<Tag::TagSubItem>& members : std::vector<std::vector<Tag::TagSubItem>>{
             {{"fine", "INT"}, {"\x81", "INT"}},              // a lead byte alone: nothing left
             {{"a\x81", "INT"}, {"a", "INT"}},                // both become "a"
             {{"\xB5\xE7\xFF", "INT"}, {"\xB5\xE7", "INT"}},  // both become 电
         }) {
        Defs bad;
        bad.add(structOf("ROOT", members));
        auto badList = bad.compile("ROOT");
        const Bytes badBefore = listBytes(*badList);
        const Bytes storeBefore = setForm(store);
        // Each bad list gets 1001. The two checks after it show that the caller's list bytes and
        // the store's set form are unchanged.
        EXPECT_EQ(store.initParsedTree(badList), 1001);
        EXPECT_EQ(listBytes(*badList), badBefore);
        EXPECT_EQ(setForm(store), storeBefore);
    }
}

// Bytes that do not convert are dropped, as the converters drop them: a stray
// byte in a note or inside a name costs that byte, not the list.
TEST(TagStoreCodes, UnconvertibleBytesAreDropped)
{
    DeviceTagAddress store;
    Defs d;
    // Member 1's name carries a stray 0xFF after two convertible bytes. The note of member 0 and
    // the root's note each carry one stray byte too.
    d.add(structOf("ROOT", {{"plain", "INT", "note \xFF with a stray byte"}, {"\xB5\xE7\xFF", "INT", "\xB5\xE7"}},
                   "root \x81"));
    // The stray bytes make neither a name empty nor two names equal, so the load succeeds.
    ASSERT_EQ(store.initParsedTree(d.compile("ROOT")), 0);
    EXPECT_EQ(store.getIntfTag()->getTagID("plain"), 0u);
    EXPECT_EQ(store.getIntfTag()->getTagID("\xE7\x94\xB5"), 1u);  // 电
    const ITagDataType* root = store.impl()->typeList()->getMainDataType();
    ASSERT_NE(root, nullptr);
    // Only the stray byte goes, so the two spaces around it now sit side by side.
    EXPECT_EQ(root->getMemberNotes(0), "note  with a stray byte");
    EXPECT_EQ(root->getMemberNotes(1), "\xE7\x94\xB5");
}

TEST(TagStoreCodes, MovedHandles)
{
    DeviceTagAddress a;
    loadSmall(a);
    DeviceTagAddress b(std::move(a));
    // A moved-from handle has no impl and no interfaces. It answers -1 to any call, even before
    // checking a null reader.
    EXPECT_EQ(a.impl(), nullptr);
    EXPECT_EQ(a.getIntfTag(), nullptr);
    EXPECT_EQ(a.deserializeRun(nullptr), -1);
    EXPECT_EQ(b.getIntfTag()->getLeafCount(), 4u);
    DeviceTagAddress c;
    c = std::move(b);
    EXPECT_EQ(c.getIntfTag()->getLeafCount(), 4u);
    DeviceTagAddress& same = c;
    // Self move assignment keeps the content; the leaf count is still 4.
    c = std::move(same);
    EXPECT_EQ(c.getIntfTag()->getLeafCount(), 4u);
    // With wide views built in, the checks below would not hold, so the test stops here.
    if (utils::kHasWideView) return;  // the plug-in configuration's views are tested with them
    // The run-time configuration adds no views.
    EXPECT_EQ(c.getIntfTree(), nullptr);
    EXPECT_EQ(c.getIntfTreeWide(), nullptr);
    EXPECT_EQ(c.getIntfTagWide(), nullptr);
    std::vector<const DEVICE::ITagDataTypeWide*> wide;
    // -1 signals that wide data types are not available.
    EXPECT_EQ(c.getWideDataTypeList(wide), -1);
    // Setting the module save flag still reports success without views.
    EXPECT_EQ(c.setModuleDataSave(true), 0);
}

TEST(TagStoreCodes, ClearTypeListDropsEverythingButEncodingAndVersion)
{
    DeviceTagAddress store;
    loadSmall(store);
    ASSERT_EQ(store.setTagAddress("a.y", TagAddrData{5, 0, 0, 0, 0, 0}), 0);
    std::shared_ptr<InteriorDataTypeList> old = store.impl()->typeList();
    store.impl()->clearTypeList();
    EXPECT_EQ(store.getIntfTag()->getLeafCount(), 0u);
    EXPECT_EQ(store.getIntfTag()->getTagID("a.y"), ITagDataTypeLeaf::LEAF_ID_NOT_FOUND);
    EXPECT_EQ(store.getIntfTag()->getPath(0), "");
    // Leaf 1 had address 5. With no leaves, it reads as unset.
    EXPECT_EQ(store.getIntfAddress()->getAddress(1), 0xFFFFFFFFu);
    EXPECT_EQ(store.impl()->typeList()->getMainDataType(), nullptr);
    EXPECT_EQ(store.impl()->addrMap()->count(), 0u);
    EXPECT_TRUE(store.impl()->nodeTexts()->GetMessageMap().empty());
    EXPECT_EQ(store.impl()->encoding(), DEVICE::ENCODING_UTF8);
    // The encoding and version keep their defaults, so the written form is that of a new store.
    EXPECT_EQ(store.impl()->version(), 20000u);
    EXPECT_EQ(old->getTagID("a.y"), 1u);
    // A cleared store writes what a new one writes.
    EXPECT_EQ(runForm(store), runForm(DeviceTagAddress()));
}
