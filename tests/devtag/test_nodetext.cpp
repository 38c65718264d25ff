// Node texts: the map, its stored form and its compression.
#include <cstring>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "TreeNodeMessage.h"
#include "memorybuffer.h"
#include "serializex.h"

namespace {

std::vector<uint8_t> bytesOf(const utils::MemoryBuffer& b)
{
    // Uses size() where the other test file uses length(); both read the same stored byte count
    // here.
    return std::vector<uint8_t>(b.data(), b.data() + b.size());
}

utils::MemoryBuffer bufferOf(const std::vector<uint8_t>& v)
{
    utils::MemoryBuffer b;
    // The read position is left at 0, so the buffer can be handed straight to deserialize.
    b.write(v.data(), v.size());
    return b;
}

// A stored form built by hand: count, then raw strings.
utils::MemoryBuffer stored(uint32_t count, const std::vector<std::string>& strings)
{
    // The count is written as given, independent of how many strings follow, so tests can build
    // blocks whose count and entries disagree.
    utils::MemoryBuffer b;
    utils::Serialize(&b, count);
    for (const auto& s : strings) utils::Serialize(&b, s);
    return b;
}

// Map keys and texts are UTF-16, so comparisons need UTF-16 strings.
std::u16string u(const char16_t* s)
{
    return std::u16string(s);
}

}  // namespace

TEST(NodeText, EmptyMapIsFourZeroBytes)
{
    TreeNodeMessage m;
    utils::MemoryBuffer out;
    // An empty map is stored as a zero count, four zero bytes. Deserializing it adds nothing.
    ASSERT_EQ(m.serialize(&out), 0);
    EXPECT_EQ(bytesOf(out), std::vector<uint8_t>(4, 0));
    TreeNodeMessage back;
    EXPECT_EQ(back.deserialize(&out), 0);
    EXPECT_TRUE(back.GetMessageMap().empty());
    // A null stream answers 101 in both directions.
    EXPECT_EQ(m.serialize(nullptr), 101);
    EXPECT_EQ(m.deserialize(nullptr), 101);
}

TEST(NodeText, SetKeepsLastTextReadKeepsFirst)
{
    TreeNodeMessage m;
    // Setting the same key twice keeps the later text. Lookups of absent keys answer null.
    m.SetMessageItem("a.x", "one");
    m.SetMessageItem("a.x", "two");
    ASSERT_NE(m.GetMessageItem(u(u"a.x")), nullptr);
    EXPECT_EQ(*m.GetMessageItem(u(u"a.x")), u(u"two"));
    EXPECT_EQ(m.GetMessageItem(u(u"a.y")), nullptr);

    // The same key twice in a block: the first text wins; a key already in
    // the map keeps its text; other keys are added.
    utils::MemoryBuffer block = stored(3, {"k", "first", "k", "second", "a.x", "other"});
    // Deserializing merges rather than replaces. Within the block the first text for "k" wins. The
    // existing "a.x" keeps "two", which gives two entries in all.
    ASSERT_EQ(m.deserialize(&block), 0);
    EXPECT_EQ(*m.GetMessageItem(u(u"k")), u(u"first"));
    EXPECT_EQ(*m.GetMessageItem(u(u"a.x")), u(u"two"));
    EXPECT_EQ(m.GetMessageMap().size(), 2u);
}

TEST(NodeText, KeysComeOutInCodeUnitOrder)
{
    TreeNodeMessage m;
    m.SetMessageItem("ab", "3");
    m.SetMessageItem("a", "2");
    m.SetMessageItem("B", "1");
    std::vector<std::u16string> keys;
    for (const auto& e : m.GetMessageMap()) keys.push_back(e.first);
    // Keys are ordered by UTF-16 code unit: 'B' (0x42) comes before 'a' (0x61), and "a" before
    // "ab" as its prefix.
    EXPECT_EQ(keys, (std::vector<std::u16string>{u(u"B"), u(u"a"), u(u"ab")}));

    utils::MemoryBuffer out;
    // Serialization follows the map order and turns keys and texts back into UTF-8 strings, so the
    // bytes equal a hand-built block.
    ASSERT_EQ(m.serialize(&out), 0);
    const utils::MemoryBuffer want = stored(3, {"B", "1", "a", "2", "ab", "3"});
    EXPECT_EQ(bytesOf(out), bytesOf(want));
}

TEST(NodeText, NonAsciiSurvivesARoundTrip)
{
    TreeNodeMessage m;
    const std::string key = "\xE7\x94\xB5\xE6\x9C\xBA.\xE9\x80\x9F\xE5\xBA\xA6";  // 电机.速度
    const std::string text = "Drehzahl \xC3\xBC \xF0\x9F\x98\x80";                // ü and U+1F600
    // UTF-8 input is stored as UTF-16. The four-byte sequence becomes a surrogate pair and
    // converts back to the same UTF-8 bytes.
    m.SetMessageItem(key, text);
    const std::u16string wideKey = u(u"\u7535\u673A.\u901F\u5EA6");
    ASSERT_NE(m.GetMessageItem(wideKey), nullptr);
    EXPECT_EQ(*m.GetMessageItem(wideKey), u(u"Drehzahl \u00FC \U0001F600"));

    utils::MemoryBuffer out;
    ASSERT_EQ(m.serialize(&out), 0);
    EXPECT_EQ(bytesOf(out), bytesOf(stored(1, {key, text})));
    TreeNodeMessage back;
    ASSERT_EQ(back.deserialize(&out), 0);
    EXPECT_EQ(back.GetMessageMap(), m.GetMessageMap());
}

TEST(NodeText, MalformedBlocksAreRefusedWithoutChange)
{
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
    };
    std::vector<Case> cases = {
        {"no count", {1, 0}},
        {"count without entries", bytesOf(stored(1, {}))},
        {"count the input cannot hold", bytesOf(stored(0x20000000, {"a", "b"}))},
        {"key without text", bytesOf(stored(1, {"key"}))},
        {"second entry short", bytesOf(stored(2, {"a", "b", "c"}))},
        {"invalid UTF-8 key", bytesOf(stored(1, {"\xFF\xFE", "t"}))},
        {"truncated UTF-8 text", bytesOf(stored(1, {"k", "\xE7\x94"}))},
    };
    // A string whose length runs past the end.
    std::vector<uint8_t> longString = bytesOf(stored(1, {"k"}));
    // Length word 0x7FFFFFF0, low byte first, followed by one byte: far more than the block holds.
    const uint8_t len[] = {0xF0, 0xFF, 0xFF, 0x7F, 'x'};
    longString.insert(longString.end(), std::begin(len), std::end(len));
    cases.push_back({"text length past the end", longString});

    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TreeNodeMessage m;
        m.SetMessageItem("keep", "me");
        // The extra byte keeps the allocation non-empty for the empty case, while the reader is
        // told only the real length.
        std::unique_ptr<uint8_t[]> block(new uint8_t[c.bytes.size() + 1]);
        if (!c.bytes.empty()) std::memcpy(block.get(), c.bytes.data(), c.bytes.size());
        utils::memoryRef in(block.get(), c.bytes.size());
        // Every malformed block answers 102 and leaves the existing entry alone. The whole block
        // is checked before any entry reaches the map; in the "second entry short" case the valid
        // first entry is not added either.
        EXPECT_EQ(m.deserialize(&in), 102);
        ASSERT_EQ(m.GetMessageMap().size(), 1u);
        EXPECT_EQ(*m.GetMessageItem(u(u"keep")), u(u"me"));
    }
}

TEST(NodeText, ClearMapEmptiesAndResetsSizes)
{
    TreeNodeMessage m;
    m.SetMessageItem("a", "b");
    utils::MemoryBuffer in = bufferOf({1, 2, 3, 4, 5, 6, 7, 8}), out;
    // compressBuffer records the source size (8) whatever the outcome. clearMap must reset it
    // along with the compressed size.
    m.compressBuffer(in, out);
    EXPECT_EQ(m.getSourceSize(), 8u);
    m.clearMap();
    EXPECT_TRUE(m.GetMessageMap().empty());
    EXPECT_EQ(m.getSourceSize(), 0u);
    EXPECT_EQ(m.getCompressedSize(), 0u);
}

class NodeTextCompression : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Two hundred entries with repetitive keys and texts, serialized once into plain for each
        // test.
        for (int i = 0; i < 200; ++i)
            texts.SetMessageItem("DB1.Motor[" + std::to_string(i) + "].Speed", "speed of motor " + std::to_string(i));
        ASSERT_EQ(texts.serialize(&plain), 0);
    }
    TreeNodeMessage texts;
    utils::MemoryBuffer plain;
};

TEST_F(NodeTextCompression, CompressesOnlyWhereTheConfigurationDoes)
{
    utils::MemoryBuffer packed = bufferOf({0xAA});
    // The source size is recorded before knowing whether compression is available.
    const int rc = texts.compressBuffer(plain, packed);
    EXPECT_EQ(texts.getSourceSize(), plain.size());
    if (!utils::hasCompression()) {
        // Never claims to have compressed; the output stays as it was.
        EXPECT_EQ(rc, 2);
        EXPECT_EQ(bytesOf(packed), std::vector<uint8_t>{0xAA});
        utils::MemoryBuffer out = bufferOf({0xBB});
        EXPECT_EQ(texts.decompressBuffer(plain, out, plain.size()), 2);
        EXPECT_EQ(bytesOf(out), std::vector<uint8_t>{0xBB});
        return;
    }
    ASSERT_EQ(rc, 0);
    EXPECT_LT(packed.size(), plain.size());
    // On success the compressed size is recorded. Decompressing with the exact plain size
    // reproduces the stored block, which deserializes into the same map.
    EXPECT_EQ(texts.getCompressedSize(), packed.size());

    utils::MemoryBuffer out;
    ASSERT_EQ(texts.decompressBuffer(packed, out, plain.size()), 0);
    EXPECT_EQ(bytesOf(out), bytesOf(plain));
    TreeNodeMessage back;
    ASSERT_EQ(back.deserialize(&out), 0);
    EXPECT_EQ(back.GetMessageMap(), texts.GetMessageMap());

    utils::MemoryBuffer small = bufferOf({0xCC});
    // One byte less than the real size answers 10 and leaves the output untouched.
    EXPECT_EQ(texts.decompressBuffer(packed, small, plain.size() - 1), 10);
    EXPECT_EQ(bytesOf(small), std::vector<uint8_t>{0xCC});
}

TEST_F(NodeTextCompression, CorruptStreamsAreNeverSuccess)
{
    if (!utils::hasCompression()) GTEST_SKIP() << "this configuration does not compress";
    utils::MemoryBuffer packed;
    ASSERT_EQ(texts.compressBuffer(plain, packed), 0);
    const std::vector<uint8_t> good = bytesOf(packed);
    ASSERT_GT(good.size(), 16u);

    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        uint64_t expected;
        int code;
    };
    std::vector<uint8_t> flipped = good;
    // Each corruption starts from a valid stream: one middle byte XORed with 0x5A, the last byte
    // flipped in its low bit, the first half only, and a zeroed first byte.
    flipped[flipped.size() / 2] ^= 0x5A;
    std::vector<uint8_t> badChecksum = good;
    badChecksum[good.size() - 1] = static_cast<uint8_t>(good[good.size() - 1] ^ 0x01);
    std::vector<uint8_t> truncated(good.begin(), good.begin() + good.size() / 2);
    std::vector<uint8_t> header = good;
    header[0] = 0x00;
    // Stream damage answers 1. Empty input and expected sizes beyond the allowed ratio answer 11.
    // The last case sits past good.size() * MAX_RATIO. No case may touch the output.
    const Case cases[] = {
        {"flipped byte", flipped, plain.size(), 1},
        {"bad checksum", badChecksum, plain.size(), 1},
        {"truncated stream", truncated, plain.size(), 1},
        {"bad header", header, plain.size(), 1},
        {"no bytes", {}, plain.size(), 11},
        {"garbage", {1, 2, 3, 4, 5, 6, 7, 8, 9}, 100, 1},
        // Expected lengths beyond what the data can hold are refused before
        // anything is allocated.
        {"expected 4 GiB", good, 0xFFFFFFFFull, 11},
        {"expected 2^63", good, 1ull << 63, 11},
        {"expected beyond the ratio", good, good.size() * TreeNodeMessage::MAX_RATIO + 65, 11},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        utils::MemoryBuffer in = bufferOf(c.bytes);
        utils::MemoryBuffer out = bufferOf({0xDD});
        EXPECT_EQ(texts.decompressBuffer(in, out, c.expected), c.code);
        EXPECT_EQ(bytesOf(out), std::vector<uint8_t>{0xDD});
    }
}
