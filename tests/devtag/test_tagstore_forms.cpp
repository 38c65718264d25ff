// Tag address store: its run and set forms, written and read back, and the
// malformed forms it refuses.
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "DeviceTagAddress.h"
#include "DeviceTagAddressImpl.h"
#include "ITagDataType.h"
#include "TagAddrMap.h"
#include "TreeNodeMessage.h"
#include "test_tagstore_fixtures.h"

using namespace fixtures;
using DevTagAddressNS::DeviceTagAddress;
using DevTagAddressNS::TagAddrData;

namespace {

// The full path gets a "PLC." prefix while the name stays as given. The tests then look tags up by
// the name without the prefix.
Tag::TagVariable variable(const std::string& name, const std::string& type)
{
    Tag::TagVariable v;
    v.name = name;
    v.fullPath = "PLC." + name;
    v.dataTypeName = type;
    return v;
}

// Motor.Speed, Motor.On, Level, Data[0..2], with a node text and addresses.
void loadSample(DeviceTagAddress& store)
{
    auto parser = std::make_shared<FakeParser>();
    parser->types = Defs().defs();
    // Six leaves in this order: Motor.Speed 0, Motor.On 1, Level 2, Data[0] 3, Data[1] 4, Data[2]
    // 5. Later checks rely on these IDs.
    parser->variables = {variable("Motor.Speed", "REAL"), variable("Motor.On", "BOOL"), variable("Level", "INT"),
                         variable("Data[0]", "INT"),      variable("Data[1]", "INT"),   variable("Data[2]", "INT")};
    // Node texts are keyed by tag path. The first text's bytes are read back as UTF-16 in
    // SetFormRoundTripsByteForByte.
    parser->comments = {{"Motor.Speed", "\xE9\x80\x9F\xE5\xBA\xA6"}, {"Level", "level"}};
    ASSERT_EQ(store.initParsedTree(parser, 0), 0);
    TagAddrData data;
    data.address = 0x1234;
    data.addressBit = 3;
    data.registerType = 7;
    data.rwFlag = 1;
    // Data[1] is leaf 4. Its four fields are checked after the round trips and in the malformed
    // table.
    ASSERT_EQ(store.setTagAddress("Data[1]", data), 0);
}

// A different store: Other.X and Other.Y.
Bytes otherSetForm()
{
    // A separate store with two leaves, Other.X 0 and Other.Y 1. Tests can then tell which list a
    // store holds.
    DeviceTagAddress other;
    auto parser = std::make_shared<FakeParser>();
    parser->types = Defs().defs();
    parser->variables = {variable("Other.X", "INT"), variable("Other.Y", "DINT")};
    // EXPECT rather than ASSERT, because gtest's ASSERT macros need a function returning void.
    EXPECT_EQ(other.initParsedTree(parser, 0), 0);
    return setForm(other);
}

// zlib streams of the node-text block {count 0} and {1, "Other.X", "text of x"}.
const Bytes kPackedEmpty = {0x78, 0x9c, 0x63, 0x60, 0x60, 0x60, 0x00, 0x00, 0x00, 0x04, 0x00, 0x01};
// Cases pair this with 28 in section 6 and 33, this array's size, in section 7.
const Bytes kPackedOne = {0x78, 0x9c, 0x63, 0x64, 0x60, 0x60, 0x60, 0x07, 0x62, 0xff, 0x92,
                          0x8c, 0xd4, 0x22, 0xbd, 0x08, 0x4e, 0x20, 0xb3, 0x24, 0xb5, 0xa2,
                          0x44, 0x21, 0x3f, 0x4d, 0xa1, 0x02, 0x00, 0x3e, 0x46, 0x05, 0xec};
// This is the only section 6 value the texts cases accept next to kPackedOne. 27 and 29 are both
// refused.
const uint64_t kPlainOne = 28;

}  // namespace

TEST(TagStoreForms, NewStoreRunForm)
{
    DeviceTagAddress store;
    const Bytes form = runForm(store);
    const auto sections = sectionsOf(form);
    // A new store writes sections 1 to 4 and no node-text sections.
    ASSERT_EQ(sections.size(), 4u);
    EXPECT_EQ(sections.at(1), valueBytes<uint32_t>(20000));
    // Encoding 1 is the value that OlderGbkListsAreConvertedToUtf8 shows being kept as UTF-8.
    EXPECT_EQ(sections.at(2), valueBytes<uint32_t>(1));
    Bytes emptyList = valueBytes<uint32_t>(0);  // empty main name, no records
    Bytes zero = valueBytes<uint32_t>(0);
    emptyList.insert(emptyList.end(), zero.begin(), zero.end());
    EXPECT_EQ(sections.at(3), emptyList);
    Bytes map = valueBytes<uint32_t>(20000);
    // The map header after the version is the record size (6) and then the byte count of the
    // records (0). The malformed table's mapOf cases treat the second word as bytes, not records.
    for (uint32_t w : {6u, 0u}) {
        Bytes b = valueBytes(w);
        map.insert(map.end(), b.begin(), b.end());
    }
    EXPECT_EQ(sections.at(4), map);

    DeviceTagAddress back;
    utils::MemoryBuffer in = bufferOf(form);
    EXPECT_EQ(back.deserializeRun(&in), 0);
    EXPECT_EQ(back.getIntfTag()->getLeafCount(), 0u);
    EXPECT_EQ(back.getIntfTag()->getTagID("a"), ITagDataTypeLeaf::LEAF_ID_NOT_FOUND);
    // Reading back and writing again gives the same bytes, so an empty store round trips exactly.
    EXPECT_EQ(runForm(back), form);
}

TEST(TagStoreForms, RunFormRoundTripsByteForByte)
{
    DeviceTagAddress store;
    loadSample(store);
    const Bytes a = runForm(store);
    const auto sections = sectionsOf(a);
    EXPECT_EQ(sections.size(), 4u);  // the run form carries no node texts

    DeviceTagAddress back;
    utils::MemoryBuffer in = bufferOf(a);
    in.seek_read(17);  // read from the first byte whatever the position
    ASSERT_EQ(back.deserializeRun(&in), 0);
    EXPECT_EQ(in.tell_read(), 17u);
    EXPECT_EQ(runForm(back), a);

    const DevTagAddressNS::IntfTag* tag = back.getIntfTag();
    ASSERT_NE(tag, nullptr);
    // All six leaves and the address of leaf 4 come back from the run form alone.
    EXPECT_EQ(tag->getLeafCount(), 6u);
    EXPECT_EQ(tag->getTagID("Motor.On"), 1u);
    EXPECT_EQ(tag->getPath(4), "Data[1]");
    EXPECT_EQ(back.getIntfAddress()->getAddress(4), 0x1234u);
    EXPECT_EQ(back.getIntfAddress()->getAddressBit(4), 3u);
    EXPECT_EQ(back.getIntfAddress()->getRegisterType(4), 7u);
    EXPECT_EQ(back.getIntfAddress()->getRWFlag(4), 1u);
    EXPECT_EQ(back.getIntfAddress()->getAddress(3), 0xFFFFFFFFu);
}

TEST(TagStoreForms, SetFormRoundTripsByteForByte)
{
    DeviceTagAddress store;
    loadSample(store);
    const Bytes a = setForm(store);
    const auto sections = sectionsOf(a);

    DeviceTagAddress back;
    utils::MemoryBuffer in = bufferOf(a);
    ASSERT_EQ(back.deserializeSet(&in), 0);
    EXPECT_EQ(setForm(back), a);
    // The set form carries everything in the run form, so a store read from it writes the same run
    // form.
    EXPECT_EQ(runForm(back), runForm(store));
    const TreeNodeMessage& texts = *back.impl()->nodeTexts();
    if (utils::hasCompression()) {
        // Node texts travel compressed in sections 5 to 7.
        ASSERT_EQ(sections.size(), 7u);
        // Section 6 is a 64-bit length. Section 7 holds the byte size of section 5, also as 64
        // bits.
        EXPECT_EQ(sections.at(6).size(), 8u);
        EXPECT_EQ(sections.at(7), valueBytes<uint64_t>(sections.at(5).size()));
        ASSERT_EQ(texts.GetMessageMap().size(), 2u);
        ASSERT_NE(texts.GetMessageItem(u"Motor.Speed"), nullptr);
        EXPECT_EQ(*texts.GetMessageItem(u"Motor.Speed"), std::u16string(u"\u901F\u5EA6"));
    } else {
        // No compression here: the node-text sections are left out rather
        // than written empty.
        EXPECT_EQ(sections.size(), 4u);
        // Without compression the read-back store has no texts, even though the source store had
        // two.
        EXPECT_TRUE(texts.GetMessageMap().empty());
    }
}

TEST(TagStoreForms, SetFormWithoutNodeTextSectionsReads)
{
    auto sections = sectionsOf(otherSetForm());
    sections.erase(5);
    sections.erase(6);
    sections.erase(7);
    DeviceTagAddress store;
    utils::MemoryBuffer in = bufferOf(containerOf(sections));
    // Dropping sections 5 to 7 still reads as success, with the tree loaded.
    ASSERT_EQ(store.deserializeSet(&in), 0);
    EXPECT_EQ(store.getIntfTag()->getTagID("Other.Y"), 1u);

    // Sections 6 and 7 without section 5: no texts, nothing wrong.
    sections[6] = valueBytes<uint64_t>(4);
    // 4 and 12 are the lengths the empty-texts case uses. Without section 5 they are ignored.
    sections[7] = valueBytes<uint64_t>(12);
    utils::MemoryBuffer in2 = bufferOf(containerOf(sections));
    EXPECT_EQ(store.deserializeSet(&in2), 0);
}

TEST(TagStoreForms, VersionAndMissingAddressMap)
{
    auto sections = sectionsOf(otherSetForm());
    // Only the lower bound matters: any version from 20000 up, even the largest, is accepted.
    for (uint32_t version : {20000u, 20001u, 0xFFFFFFFFu}) {
        SCOPED_TRACE(version);
        sections[1] = valueBytes(version);
        DeviceTagAddress store;
        utils::MemoryBuffer in = bufferOf(containerOf(sections));
        EXPECT_EQ(store.deserializeRun(&in), 0);
    }
    sections[1] = valueBytes<uint32_t>(20000);
    // Without the address map the form still loads, with no records and every address unset.
    sections.erase(4);
    DeviceTagAddress store;
    utils::MemoryBuffer in = bufferOf(containerOf(sections));
    ASSERT_EQ(store.deserializeRun(&in), 0);
    EXPECT_EQ(store.impl()->addrMap()->count(), 0u);
    EXPECT_EQ(store.getIntfAddress()->getAddress(0), 0xFFFFFFFFu);
    EXPECT_EQ(store.getIntfTag()->getTagID("Other.X"), 0u);
}

TEST(TagStoreForms, OlderGbkListsAreConvertedToUtf8)
{
    // A member whose name is GB18030 (电机, B5 E7 BB FA) in a list stored with
    // encoding 0 (and with no encoding section at all).
    Defs d;
    d.add(structOf("ROOT", {{"\xB5\xE7\xBB\xFA", "INT", "\xB5\xE7\xBB\xFA"}, {"b", "INT"}}));
    auto list = d.compile("ROOT");
    ASSERT_TRUE(list);
    std::map<uint32_t, Bytes> sections = {
        {1, valueBytes<uint32_t>(20000)}, {2, valueBytes<uint32_t>(0)}, {3, listBytes(*list)}};
    for (bool withEncoding : {true, false}) {
        SCOPED_TRACE(withEncoding);
        // On the second pass section 2 is absent, and a missing encoding is treated like encoding
        // 0.
        if (!withEncoding) sections.erase(2);
        DeviceTagAddress store;
        utils::MemoryBuffer in = bufferOf(containerOf(sections));
        ASSERT_EQ(store.deserializeRun(&in), 0);
        EXPECT_EQ(store.impl()->encoding(), DEVICE::ENCODING_UTF8);
        EXPECT_EQ(store.getIntfTag()->getTagID("\xE7\x94\xB5\xE6\x9C\xBA"), 0u);
        EXPECT_EQ(store.getIntfTag()->getPath(0), "\xE7\x94\xB5\xE6\x9C\xBA");
        // The store writes itself back with encoding 1, as UTF-8.
        EXPECT_EQ(sectionsOf(runForm(store)).at(2), valueBytes<uint32_t>(1));
    }
    // Stored as UTF-8 (1): taken as it is.
    sections[2] = valueBytes<uint32_t>(1);
    DeviceTagAddress store;
    utils::MemoryBuffer in = bufferOf(containerOf(sections));
    ASSERT_EQ(store.deserializeRun(&in), 0);
    // With encoding 1 the name is not converted, so the raw bytes find leaf 0.
    EXPECT_EQ(store.getIntfTag()->getTagID("\xB5\xE7\xBB\xFA"), 0u);
}

TEST(TagStoreForms, TruncatedFormsAreRefusedWithoutReadingPastThem)
{
    DeviceTagAddress sample;
    loadSample(sample);
    for (bool set : {false, true}) {
        const Bytes form = set ? setForm(sample) : runForm(sample);
        DeviceTagAddress store;
        loadSample(store);
        const Bytes before = setForm(store);
        // Every proper prefix is tried, from 0 bytes to one byte short of the whole form.
        for (size_t n = 0; n < form.size(); ++n) {
            const Bytes cut(form.begin(), form.begin() + n);
            const int rc = withExactBytes(
                cut, [&](utils::memoryRef& in) { return set ? store.deserializeSet(&in) : store.deserializeRun(&in); });
            // Every prefix is refused as a bad container (103) before any section is read. The
            // ASSERT stops at the first prefix that breaks this.
            ASSERT_EQ(rc, 103) << "prefix of " << n << " bytes";
        }
        EXPECT_EQ(setForm(store), before);
    }
}

// Malformed forms: each is refused with its code and leaves the store as it
// was; only 108 (address map or node texts unreadable) installs the rest.
TEST(TagStoreForms, MalformedFormsTable)
{
    const auto good = sectionsOf(otherSetForm());
    // Like formWith, but over the other store's set form: drop first, then overwrite.
    auto with = [&](std::map<uint32_t, Bytes> changes, std::vector<uint32_t> drop = {}) {
        auto s = good;
        for (uint32_t id : drop) s.erase(id);
        for (auto& c : changes) s[c.first] = c.second;
        return containerOf(s);
    };
    auto cut = [](Bytes b, size_t n) {
        b.resize(n);
        return b;
    };
    Bytes badGbk;
    {
        Defs d;
        d.add(structOf("ROOT", {{"ok", "INT"}, {"\xFF\xFE", "INT"}}));
        // This list's second member name converts to nothing as GBK. Stored with encoding 0, it
        // gets 107.
        badGbk = listBytes(*d.compile("ROOT"));
    }
    Bytes mapHeader = valueBytes<uint32_t>(20000);
    // Builds a map section: the version, the record size, a byte count, and then `bytes` filler
    // bytes of 0xEE. Size and count can disagree with the filler.
    auto mapOf = [&](uint32_t size, uint32_t count, size_t bytes) {
        Bytes m = mapHeader;
        for (uint32_t w : {size, count}) {
            Bytes b = valueBytes(w);
            m.insert(m.end(), b.begin(), b.end());
        }
        m.resize(m.size() + bytes, 0xEE);
        return m;
    };
    Bytes flipped = kPackedOne;
    // A single flipped bit in byte 12 of the packed stream. The stream no longer decompresses, and
    // the case expects 108.
    flipped[12] ^= 0x40;
    const Bytes notAList = {0xFF, 0xFF, 0xFF, 0x7F, 1, 2, 3};
    // With compression, well-formed text sections read as 0. Without it, they count as unreadable
    // node texts (108).
    const int textCode = utils::hasCompression() ? 0 : 108;

    struct Case {
        const char* what;
        Bytes form;
        bool set;  // read as the set form (else run form; the shared cases run both)
        int code;
    };
    const Bytes full = containerOf(good);
    Bytes guard = full;
    // Flipping one bit of the first container byte is enough to make the container refused (103).
    guard[0] ^= 1;
    // 19 bytes is still a bad container (103). In the map cases the byte count must fit in the
    // section and be a whole number of records. In the text cases a short or missing section 6 or
    // 7 next to section 5 is 104. Section 6 must be exactly the unpacked length, and section 7 the
    // size of section 5; 4-byte and 8-byte lengths are both accepted.
    std::vector<Case> cases = {
        {"empty", {}, false, 103},
        {"19 bytes", Bytes(19, 0), false, 103},
        {"one byte short", cut(full, full.size() - 1), false, 103},
        {"wrong guard", guard, false, 103},
        {"no section 1", with({}, {1}), false, 104},
        {"section 1 short", with({{1, {0x20, 0x4E, 0}}}), false, 104},
        {"version 19999", with({{1, valueBytes<uint32_t>(19999)}}), false, 104},
        {"no type list", with({}, {3}), false, 106},
        {"type list truncated", with({{3, cut(good.at(3), good.at(3).size() / 2)}}), false, 107},
        {"type list unreadable", with({{3, notAList}}), false, 107},
        {"type list empty", with({{3, {}}}), false, 107},
        {"encoding 2", with({{2, valueBytes<uint32_t>(2)}}), false, 1201},
        {"encoding 0xFFFFFFFF", with({{2, valueBytes<uint32_t>(0xFFFFFFFF)}}), false, 1201},
        {"GBK names that become empty", with({{2, valueBytes<uint32_t>(0)}, {3, badGbk}}), false, 107},
        {"map header short", with({{4, cut(mapOf(6, 0, 0), 10)}}), false, 108},
        {"map record size 0", with({{4, mapOf(0, 6, 6)}}), false, 108},
        {"map bytes beyond the section", with({{4, mapOf(6, 12, 6)}}), false, 108},
        {"map bytes not whole records", with({{4, mapOf(6, 7, 7)}}), false, 108},
        {"map byte count 4 GiB", with({{4, mapOf(6, 0xFFFFFFFC, 6)}}), false, 108},
        // The set form's node texts.
        {"section 6 short", with({{5, kPackedOne}, {6, {28, 0, 0}}, {7, valueBytes<uint64_t>(33)}}), true, 104},
        {"section 7 missing", with({{5, kPackedOne}, {6, valueBytes<uint64_t>(28)}}, {7}), true, 104},
        {"section 7 short", with({{5, kPackedOne}, {6, valueBytes<uint64_t>(28)}, {7, {33}}}), true, 104},
        {"texts with 8-byte lengths",
         with({{5, kPackedOne}, {6, valueBytes(kPlainOne)}, {7, valueBytes<uint64_t>(33)}}), true, textCode},
        {"texts with 4-byte lengths",
         with({{5, kPackedOne}, {6, valueBytes<uint32_t>(28)}, {7, valueBytes<uint32_t>(33)}}), true, textCode},
        {"corrupt zlib", with({{5, flipped}, {6, valueBytes(kPlainOne)}, {7, valueBytes<uint64_t>(33)}}), true, 108},
        {"truncated zlib", with({{5, cut(kPackedOne, 20)}, {6, valueBytes(kPlainOne)}, {7, valueBytes<uint64_t>(20)}}),
         true, 108},
        {"expected length 4 GiB",
         with({{5, kPackedOne}, {6, valueBytes<uint64_t>(0xFFFFFFFF)}, {7, valueBytes<uint64_t>(33)}}), true, 108},
        {"expected length 2^40",
         with({{5, kPackedOne}, {6, valueBytes<uint64_t>(1ull << 40)}, {7, valueBytes<uint64_t>(33)}}), true, 108},
        {"expected length too small",
         with({{5, kPackedOne}, {6, valueBytes<uint64_t>(27)}, {7, valueBytes<uint64_t>(33)}}), true, 108},
        {"expected length too large",
         with({{5, kPackedOne}, {6, valueBytes<uint64_t>(29)}, {7, valueBytes<uint64_t>(33)}}), true, 108},
        {"section 7 disagrees", with({{5, kPackedOne}, {6, valueBytes(kPlainOne)}, {7, valueBytes<uint64_t>(32)}}),
         true, 108},
        {"empty section 5", with({{5, {}}, {6, valueBytes<uint64_t>(4)}, {7, valueBytes<uint64_t>(0)}}), true, 108},
        {"empty texts", with({{5, kPackedEmpty}, {6, valueBytes<uint64_t>(4)}, {7, valueBytes<uint64_t>(12)}}, {}),
         true, textCode},
    };
    // A block that decompresses but is no node-text block (count 0x7FFFFFFF).
    if (utils::hasCompression()) {
        utils::MemoryBuffer packed;
        // Compression is available here, so packing these seven bytes must succeed. The block
        // unpacks but is no node-text block.
        ASSERT_EQ(utils::compressBytes(notAList.data(), notAList.size(), packed), utils::CompressStatus::done);
        cases.push_back({"decompressed block unreadable",
                         with({{5, bytesOf(packed)},
                               {6, valueBytes<uint64_t>(notAList.size())},
                               {7, valueBytes<uint64_t>(packed.size())}}),
                         true, 108});
    }

    for (const Case& c : cases) {
        for (bool asSet : {false, true}) {
            // Cases built for the set form run only as the set form. Shared cases run as both
            // forms.
            if (c.set && !asSet) continue;
            SCOPED_TRACE(std::string(c.what) + (asSet ? " (set form)" : " (run form)"));
            DeviceTagAddress store;
            loadSample(store);
            const Bytes before = setForm(store);
            // Each malformed form is read from its own exact heap block, so an overread shows
            // under the sanitizer.
            const int rc = withExactBytes(c.form, [&](utils::memoryRef& in) {
                return asSet ? store.deserializeSet(&in) : store.deserializeRun(&in);
            });
            EXPECT_EQ(rc, c.code);
            // 0 and 108 are the only codes that install the new list. With 108, a bad map or bad
            // texts are dropped but the tree is loaded.
            if (rc == 0 || rc == 108) {
                // Loaded: the new list answers, the old one is gone.
                EXPECT_EQ(store.getIntfTag()->getTagID("Other.Y"), 1u);
                EXPECT_EQ(store.getIntfTag()->getTagID("Level"), ITagDataTypeLeaf::LEAF_ID_NOT_FOUND);
            } else {
                EXPECT_EQ(setForm(store), before);
                EXPECT_EQ(store.getIntfTag()->getTagID("Level"), 2u);
                EXPECT_EQ(store.getIntfAddress()->getAddress(4), 0x1234u);
            }
            // A 108 from a map case leaves the new store without address records.
            if (rc == 108 && std::string(c.what).find("map") != std::string::npos) {
                EXPECT_EQ(store.impl()->addrMap()->count(), 0u);
            }
            // For set-only cases, a 108 leaves no node texts at all; nothing is partly loaded.
            if (rc == 108 && c.set) {
                EXPECT_TRUE(store.impl()->nodeTexts()->GetMessageMap().empty());
            }
            // When the texts cases read as 0 (with compression), the text for Other.X is present.
            if (rc == 0 && c.set && std::string(c.what).find("texts with") == 0) {
                EXPECT_NE(store.impl()->nodeTexts()->GetMessageItem(u"Other.X"), nullptr);
            }
        }
    }
}

// The interfaces a caller holds stay valid across loads and answer from the
// new list; a list somebody still holds is released, not emptied.
TEST(TagStoreForms, InterfacesFollowReloads)
{
    DeviceTagAddress store;
    loadSample(store);
    const DevTagAddressNS::IntfTag* tag = store.getIntfTag();
    const DevTagAddressNS::IntfAddress* address = store.getIntfAddress();
    std::shared_ptr<InteriorDataTypeList> old = store.impl()->typeList();
    EXPECT_EQ(tag->getTagID("Level"), 2u);
    EXPECT_EQ(address->getAddress(4), 0x1234u);

    utils::MemoryBuffer in = bufferOf(otherSetForm());
    ASSERT_EQ(store.deserializeSet(&in), 0);
    // The handle keeps the same interface objects across a reload, so pointers a caller holds stay
    // usable.
    EXPECT_EQ(store.getIntfTag(), tag);
    EXPECT_EQ(store.getIntfAddress(), address);
    EXPECT_EQ(tag->getTagID("Level"), ITagDataTypeLeaf::LEAF_ID_NOT_FOUND);
    EXPECT_EQ(tag->getTagID("Other.Y"), 1u);
    // The new list has only two leaves, so index 4 now reads as unset.
    EXPECT_EQ(address->getAddress(4), 0xFFFFFFFFu);
    EXPECT_EQ(old->getTagID("Level"), 2u);  // the caller's list is intact
}

// Flag bit 0 of an import: the root's members are exactly the variables.
TEST(TagStoreForms, ImportWithVariablesAsRootMembers)
{
    Defs d;
    d.add(structOf("Motor_T", {{"Speed", "REAL"}, {"On", "BOOL"}}));
    auto parser = std::make_shared<FakeParser>();
    parser->types = d.defs();
    parser->variables = {variable("M1", "Motor_T"), variable("Level", "INT"), variable("M2", "Motor_T")};
    DeviceTagAddress store;
    // Flag bit 0 set: each variable becomes a member of the root in the given order.
    ASSERT_EQ(store.initParsedTree(parser, 1), 0);
    const DevTagAddressNS::IntfTag* tag = store.getIntfTag();
    // Each Motor_T gives two leaves and Level one, which makes 5. The order is M1.Speed, M1.On,
    // Level, M2.Speed, M2.On.
    EXPECT_EQ(tag->getLeafCount(), 5u);
    EXPECT_EQ(tag->getTagID("M1.On"), 1u);
    EXPECT_EQ(tag->getTagID("Level"), 2u);
    EXPECT_EQ(tag->getPath(4), "M2.On");
    EXPECT_EQ(store.impl()->addrMap()->count(), 0u);
    // The parser gave no comments, so the import leaves no node texts.
    EXPECT_TRUE(store.impl()->nodeTexts()->GetMessageMap().empty());
}
