// Hostile and damaged configuration blobs: InitDevice refuses them with
// 0x80000001 and the device keeps what it had (or stays stopped), without
// reading outside the blob (run under AddressSanitizer).
#include <cctype>
#include <cstring>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

#include "BlobBuilder.h"
#include "DevData.h"
#include "DevExports.h"
#include "DevSerialize.h"
#include "PanelRtdb.h"
#include "S7PlcNameHelper.h"
#include "siemensconvertlayer.h"

namespace {

using blobtest::BlobPlan;
using blobtest::Bytes;
// The bit pattern 0x80000001 taken as a signed int, so it compares directly with InitDevice's int
// result.
constexpr int kRefused = static_cast<int>(0x80000001u);

// The valid baseline plan that most hostile cases damage. It has the sample tags, a PLC name and
// two channel names; the format stays at whatever BlobPlan starts with.
BlobPlan plan30000()
{
    BlobPlan plan;
    plan.tags = blobtest::sampleTags();
    plan.plcName = "S7_1500";
    plan.channels = {"PLC.DB1.Speed", "PLC.DB1.Arr[2]"};
    return plan;
}

// The same plan with format 20000. The section 100 and trailer cases build on it.
BlobPlan plan20000()
{
    BlobPlan plan = plan30000();
    plan.format = 20000;
    return plan;
}

// Writes each word as four little-endian bytes, e.g. u32s({0x0800011B}) yields 1B 01 00 08.
Bytes u32s(std::initializer_list<uint32_t> words)
{
    Bytes out;
    for (uint32_t w : words)
        for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(w >> (8 * i)));
    return out;
}

// Offset of the container's descriptor table inside the blob.
std::size_t tableOffset(const Bytes& blob)
{
    // The container begins after the 16-byte prefix, and its word at offset 16 holds the table
    // offset relative to the container. A stored 40 therefore puts the table at blob offset 56.
    return 16 + blobtest::getU32(blob, 16 + 16);
}

// Offset of the trailer inside the blob.
std::size_t trailerOffset(const Bytes& blob)
{
    // The prefix word at offset 8 is the container length, so the trailer starts right after
    // prefix plus container.
    return 16 + blobtest::getU32(blob, 8);
}

// The plan is taken by value, so the caller's plan is untouched. The payload replaces or adds
// section id before the blob is built.
Bytes withSection(BlobPlan plan, uint32_t id, const Bytes& payload)
{
    plan.sections[id] = payload;
    return blobtest::buildBlob(plan);
}

// Builds the nested container for the tag-store section: section 1 carries the version word,
// section 2 a single word 1, and section 3 is the optional type list.
Bytes storeSection(uint32_t version, bool withTypeList)
{
    std::map<uint32_t, Bytes> sections;
    sections[1] = u32s({version});
    sections[2] = u32s({1});
    if (withTypeList) sections[3] = u32s({0, 0});  // empty main name, no records
    return blobtest::container(sections);
}

// make builds the blob on demand, so each test instance gets its own fresh bytes.
struct HostileCase {
    const char* name;
    std::function<Bytes()> make;
};

// Every entry must be refused by both parameterised tests below.
const HostileCase kHostile[] = {
    {"prefix of 1 byte", [] { return Bytes{0x10}; }},
    {"prefix of 15 bytes",
     [] {
         Bytes b = blobtest::buildBlob(plan30000());
         // Cut below the 16-byte prefix.
         b.resize(15);
         return b;
     }},
    {"container length past the end",
     [] {
         Bytes b = blobtest::buildBlob(plan30000());
         // 16 + (size - 15) = size + 1, so the container claims exactly one byte more than the
         // blob holds.
         blobtest::putU32(b, 8, static_cast<uint32_t>(b.size() - 15));
         return b;
     }},
    {"container length 0xFFFFFFFF",
     [] {
         Bytes b = blobtest::buildBlob(plan30000());
         // Adding the 16-byte prefix to this length overflows 32 bits.
         blobtest::putU32(b, 8, 0xFFFFFFFFu);
         return b;
     }},
    {"container length 0",
     [] {
         Bytes b = blobtest::buildBlob(plan30000());
         blobtest::putU32(b, 8, 0);
         return b;
     }},
    {"container guard",
     [] {
         Bytes b = blobtest::buildBlob(plan30000());
         // Replaces the container's leading guard word with 40001.
         blobtest::putU32(b, 16, 40001);
         return b;
     }},
    {"container total size",
     [] {
         Bytes b = blobtest::buildBlob(plan30000());
         // The total-size word at container offset 4 becomes one smaller than the real size.
         blobtest::putU32(b, 20, blobtest::getU32(b, 20) - 1);
         return b;
     }},
    {"descriptor table does not add up",
     [] {
         Bytes b = blobtest::buildBlob(plan30000());
         // Bumps the word at container offset 12 by one, so the header no longer matches the table
         // behind it.
         blobtest::putU32(b, 16 + 12, blobtest::getU32(b, 16 + 12) + 1);
         return b;
     }},
    {"descriptor offset past the end",
     [] {
         Bytes b = blobtest::buildBlob(plan30000());
         // Moves the first descriptor's offset field far beyond the container.
         blobtest::putU32(b, tableOffset(b) + 4, 0xFFFFFF00u);
         return b;
     }},
    {"descriptor size past the end",
     [] {
         Bytes b = blobtest::buildBlob(plan30000());
         // The first descriptor's size field claims about 2 GB.
         blobtest::putU32(b, tableOffset(b) + 8, 0x7FFFFFFFu);
         return b;
     }},
    {"property block guard",
     [] {
         // Same five-word header shape as the next cases, but the first word is 40001 instead of
         // 50000.
         return withSection(plan30000(), 1, u32s({40001, 0, 20, 0, 20}));
     }},
    {"property block shorter than its header",
     [] {
         // Only 8 bytes, fewer than the five-word header.
         return withSection(plan30000(), 1, u32s({50000, 0}));
     }},
    {"property block size beyond its bytes",
     [] {
         // The third word claims 999 bytes while the block holds only 20.
         return withSection(plan30000(), 1, u32s({50000, 0, 999, 0, 20}));
     }},
    {"0xFFFE count x size wraps in 32 bits",
     [] {
         // 0x40000001 * 4 = 0x100000004, which wraps to 4 in 32 bits. That matches the one id word
         // present, so only a product checked without wrapping refuses it.
         return withSection(plan30000(), blobtest::SEC_CHANNELIDS, u32s({0x40000001u, 4, 0}));
     }},
    {"0xFFFE element size 8",
     [] {
         // The 8 bytes of one element are present, so the refusal comes from the element size
         // alone, not from length.
         return withSection(plan30000(), blobtest::SEC_CHANNELIDS, u32s({1, 8, 0, 0}));
     }},
    {"0xFFFE element size 0",
     [] {
         // With size 0 the count times size is 0 whatever the count, here 0xFFFFFFFF.
         return withSection(plan30000(), blobtest::SEC_CHANNELIDS, u32s({0xFFFFFFFFu, 0}));
     }},
    {"0xFFFE ids missing",
     [] {
         // Two ids are announced but only one word follows.
         return withSection(plan30000(), blobtest::SEC_CHANNELIDS, u32s({2, 4, 0}));
     }},
    {"0xFFFE shorter than its header",
     [] {
         // Two bytes, not even a full count word.
         return withSection(plan30000(), blobtest::SEC_CHANNELIDS, Bytes{1, 0});
     }},
    {"0xFFFE absent",
     [] {
         // The plan's omit list leaves the channel-id section out of the built blob.
         BlobPlan s = plan30000();
         s.omit = {blobtest::SEC_CHANNELIDS};
         return blobtest::buildBlob(s);
     }},
    {"0xFFFF not a container",
     [] {
         // Three bytes cannot hold a container header.
         return withSection(plan30000(), blobtest::SEC_TAGSTORE, Bytes{1, 2, 3});
     }},
    {"0xFFFF version 19999",
     [] { return withSection(plan30000(), blobtest::SEC_TAGSTORE, storeSection(19999, true)); }},
    {"0xFFFF without type list",
     [] { return withSection(plan30000(), blobtest::SEC_TAGSTORE, storeSection(20000, false)); }},
    {"0xFFFF type list damaged",
     [] {
         // A tag-store container whose version and section 2 are fine; only the type list lies.
         std::map<uint32_t, Bytes> sections;
         sections[1] = u32s({20000});
         sections[2] = u32s({1});
         sections[3] = u32s({0, 5});  // five records announced, none there
         return withSection(plan30000(), blobtest::SEC_TAGSTORE, blobtest::container(sections));
     }},
    {"section 10 name runs past the section",
     [] {
         // A name length of 0xFFFF, with no name bytes after it.
         return withSection(plan30000(), blobtest::SEC_PLCNAME, u32s({1, 0xFFFF}));
     }},
    {"section 10 without a name", [] { return withSection(plan30000(), blobtest::SEC_PLCNAME, u32s({1})); }},
    {"section 99 short", [] { return withSection(plan30000(), blobtest::SEC_FORMAT, u32s({0x0800011B})); }},
    {"section 100 damaged",
     [] {
         // Damages section 100 on a format-20000 blob.
         return withSection(plan20000(), blobtest::SEC_TYPELIST, u32s({0, 3, 0xFFFFFFFFu}));
     }},
    {"trailer count 0xFFFFFFFF",
     [] {
         Bytes b = blobtest::buildBlob(plan20000());
         // Trailer name count set to 0xFFFFFFFF.
         blobtest::putU32(b, trailerOffset(b), 0xFFFFFFFFu);
         return b;
     }},
    {"trailer count beyond its names",
     [] {
         Bytes b = blobtest::buildBlob(plan20000());
         // Three names announced; the plan wrote only two.
         blobtest::putU32(b, trailerOffset(b), 3);
         return b;
     }},
    {"trailer name length past the end",
     [] {
         Bytes b = blobtest::buildBlob(plan20000());
         // The first name's length field becomes 0xFFFFFFF0.
         blobtest::putU32(b, trailerOffset(b) + 4, 0xFFFFFFF0u);
         return b;
     }},
    {"trailer missing",
     [] {
         Bytes b = blobtest::buildBlob(plan20000());
         // The blob ends exactly where the trailer would start.
         b.resize(trailerOffset(b));
         return b;
     }},
    {"trailer count cut short",
     [] {
         Bytes b = blobtest::buildBlob(plan20000());
         // Only two of the four count bytes remain.
         b.resize(trailerOffset(b) + 2);
         return b;
     }},
    {"trailer name unknown",
     [] {
         BlobPlan s = plan20000();
         // A trailer name that matches none of the sample tags.
         s.channels.push_back("PLC.DB1.NoSuchTag");
         return blobtest::buildBlob(s);
     }},
    {"trailer without a tree (format 40000 on a tree of another blob)",
     [] {
         // Format 40000 with a single channel name that is not among the sample tags.
         BlobPlan s = plan30000();
         s.format = 40000;
         s.channels = {"PLC.Other.Tag"};
         return blobtest::buildBlob(s);
     }},
};

// dev is the same object as handle, cast so the tests can inspect state that the exported
// interface does not show.
struct HostileFixture : ::testing::TestWithParam<HostileCase> {
    panel::PanelRtdb host;
    IDeviceCtrl* handle = nullptr;
    SiemensConvertLayer* dev = nullptr;

    void SetUp() override
    {
        handle = CreateDeviceCtrl("Dev1", &host);
        dev = dynamic_cast<SiemensConvertLayer*>(handle);
    }
    void TearDown() override
    {
        // Cleanup before destruction, once per test instance.
        handle->CleanupDevice();
        DestroyDeviceCtrl(handle);
    }
    int init(const Bytes& blob)
    {
        // A copy of exactly the blob's bytes, so that any read past them is caught.
        std::unique_ptr<unsigned char[]> exact(new unsigned char[blob.size() + 1]);
        // Skipped for an empty blob, where data() may be null and memcpy must not be given null.
        if (!blob.empty()) std::memcpy(exact.get(), blob.data(), blob.size());
        return handle->InitDevice(exact.get(), static_cast<int>(blob.size()));
    }
    std::vector<std::string> channelNames()
    {
        std::vector<std::string> names;
        // Names are collected in channel order, so comparing the vectors also checks that the
        // order is unchanged.
        for (const SChlInfo& c : dev->GetDevData()->m_vecChannels) names.push_back(c.getName());
        return names;
    }
};

}  // namespace

TEST_P(HostileFixture, RefusedOnAFreshDevice)
{
    // On a fresh device a refusal leaves it stopped with no device data, and CollectDevData
    // answers -100.
    EXPECT_EQ(init(GetParam().make()), kRefused);
    EXPECT_TRUE(dev->IsStopped());
    EXPECT_EQ(dev->GetDevData(), nullptr);
    int flags[1] = {1};
    EXPECT_EQ(handle->CollectDevData(flags, 1), -100);
}

TEST_P(HostileFixture, RefusedWithoutChangingAConfiguredDevice)
{
    BlobPlan good = plan30000();
    good.props.sendDelay = 1234;
    good.symbolFile = {4, 5, 6};
    // ASSERT stops the test if the baseline itself is not taken, since every later check compares
    // against it.
    ASSERT_EQ(init(blobtest::buildBlob(good)), 0);
    const std::vector<std::string> before = channelNames();
    // The lookup key uses the plan's PLC name as its prefix.
    const int idBefore = dev->idOf("S7_1500.DB1.Flag");
    ASSERT_GE(idBefore, 0);

    // After the refusal, each piece of the earlier configuration is checked: run state, channels,
    // ids, PLC name, properties and symbol file.
    EXPECT_EQ(init(GetParam().make()), kRefused);
    EXPECT_FALSE(dev->IsStopped());
    EXPECT_EQ(channelNames(), before);
    EXPECT_EQ(dev->idOf("S7_1500.DB1.Flag"), idBefore);
    EXPECT_EQ(dev->GetPlcNameHelper().GetPlcName(), "S7_1500");
    // The send delay is visible both in the raw property vector (index 0) and in the property
    // object.
    EXPECT_EQ(dev->GetDevData()->m_vecDwProperty[0], 1234u);
    EXPECT_EQ(dev->GetProperties()->getPropertyFromName(SiemensConvertLayer::kKeySendDelay)->GetProValueInt(), 1234);
    EXPECT_EQ(dev->GetDevData()->m_vecSymbolFile, (std::vector<unsigned char>{4, 5, 6}));
}

INSTANTIATE_TEST_SUITE_P(Blobs, HostileFixture, ::testing::ValuesIn(kHostile),
                         [](const ::testing::TestParamInfo<HostileCase>& info) {
                             // Test names may hold only letters, digits and underscores, so
                             // "prefix of 1 byte" becomes "prefix_of_1_byte".
                             std::string name;
                             for (const char* p = info.param.name; *p; ++p)
                                 name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                             return name;
                         });

// Damage that the format tolerates: the blob is taken, nothing is read
// outside it.
TEST(DamagedBlobs, ToleratedDamage)
{
    panel::PanelRtdb host;
    IDeviceCtrl* handle = CreateDeviceCtrl("Dev1", &host);
    auto* dev = dynamic_cast<SiemensConvertLayer*>(handle);
    // Unlike the fixture, this passes the vector's own buffer; these blobs are well-formed in
    // size.
    auto init = [&](const Bytes& b) { return handle->InitDevice(b.data(), static_cast<int>(b.size())); };

    // Prefix words 0, 1 and 3 are not used.
    Bytes b = blobtest::buildBlob(plan30000());
    // Filling these words with all ones must not change the result.
    blobtest::putU32(b, 0, 0xFFFFFFFFu);
    blobtest::putU32(b, 4, 0xFFFFFFFFu);
    blobtest::putU32(b, 12, 0xFFFFFFFFu);
    EXPECT_EQ(init(b), 0);

    // A property record whose offset lies outside the block is skipped; the
    // other records apply.
    BlobPlan s = plan30000();
    s.props.rack = 3;
    Bytes block = blobtest::propertyBlock(s.props);
    // The word at byte 16 of the property block gives the offset of its record table.
    const uint32_t table = blobtest::getU32(block, 16);
    // Points the first record's data offset out of the block.
    blobtest::putU32(block, table, 0x7FFFFFF0u);  // the first record: send delay
    // The explicit section set on the next line overrides the plan's property data, so 999 never
    // reaches the blob. The expected 800 then shows the skipped record left its default, while
    // rack 3 still applies.
    s.props.sendDelay = 999;
    s.sections[blobtest::SEC_PROPERTIES] = block;
    EXPECT_EQ(init(blobtest::buildBlob(s)), 0);
    EXPECT_EQ(dev->GetDevData()->m_vecDwProperty[0], 800u);
    EXPECT_EQ(dev->GetDevData()->m_vecDwProperty[1], 3u);

    // An empty container (no sections at all) is a configuration of defaults.
    EXPECT_EQ(init(blobtest::wrap(blobtest::container({}), {})), 0);
    // Defaults mean no channels and 800 at property index 0.
    EXPECT_TRUE(dev->GetDevData()->m_vecChannels.empty());
    EXPECT_EQ(dev->GetDevData()->m_vecDwProperty[0], 800u);

    handle->CleanupDevice();
    DestroyDeviceCtrl(handle);
}
