// Section container: writer, reader and malformed containers.
#include <cstring>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "DevSerialize.h"

namespace {

using utils::MemoryBuffer;
using utils::memoryRef;

std::vector<uint8_t> bytesOf(const MemoryBuffer& b)
{
    return std::vector<uint8_t>(b.data(), b.data() + b.length());
}

MemoryBuffer bufferOf(const std::string& s)
{
    MemoryBuffer b;
    b.write(reinterpret_cast<const uint8_t*>(s.data()), s.size());
    return b;
}

std::string textOf(const MemoryBuffer& b)
{
    return std::string(reinterpret_cast<const char*>(b.data()), b.length());
}

uint32_t wordAt(const std::vector<uint8_t>& v, size_t at)
{
    uint32_t w;
    std::memcpy(&w, v.data() + at, 4);
    return w;
}

void putWord(std::vector<uint8_t>& v, uint32_t w)
{
    const uint8_t* p = reinterpret_cast<const uint8_t*>(&w);
    v.insert(v.end(), p, p + 4);
}

std::vector<uint8_t> words(std::initializer_list<uint32_t> list)
{
    std::vector<uint8_t> v;
    for (uint32_t w : list) putWord(v, w);
    return v;
}

TEST(DevSerialize, EmptyContainerIsTwentyBytes)
{
    DevSerialize writer;
    const std::vector<uint8_t> bytes = bytesOf(writer.toBuffer());
    EXPECT_EQ(bytes, words({40000, 20, 0, 0, 20}));
    EXPECT_TRUE(writer.checkSerializeData());

    memoryRef ref(bytes.data(), bytes.size());
    DevDeserialize reader;
    EXPECT_TRUE(reader.fromBuffer(ref));
    EXPECT_EQ(reader.sectionCount(), 0u);
    MemoryBuffer out;
    EXPECT_FALSE(reader.readSection(1, out));
}

TEST(DevSerialize, SectionsComeOutInAscendingIdOrder)
{
    DevSerialize writer;
    MemoryBuffer a = bufferOf("tree"), b = bufferOf("props"), c = bufferOf("id");
    ASSERT_TRUE(writer.writeSection(0xFFFF, a));
    ASSERT_TRUE(writer.writeSection(1, b));
    ASSERT_TRUE(writer.writeSection(99, c));
    const std::vector<uint8_t> bytes = bytesOf(writer.toBuffer());

    // Payloads: props, id, tree; then three descriptors in the same order.
    const uint32_t table = 20 + 5 + 2 + 4;
    EXPECT_EQ(bytes.size(), table + 36u);
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.begin() + 20), words({40000, table + 36, 0, 3, table}));
    EXPECT_EQ(std::string(bytes.begin() + 20, bytes.begin() + table), "propsidtree");
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin() + table, bytes.end()), words({1, 20, 5, 99, 25, 2, 0xFFFF, 27, 4}));

    memoryRef ref(bytes.data(), bytes.size());
    DevDeserialize reader;
    ASSERT_TRUE(reader.fromBuffer(ref));
    for (const auto& expected :
         {std::make_pair(1u, "props"), std::make_pair(99u, "id"), std::make_pair(0xFFFFu, "tree")}) {
        MemoryBuffer out;
        ASSERT_TRUE(reader.readSection(expected.first, out));
        EXPECT_EQ(textOf(out), expected.second);
        MemoryBuffer again;  // a section may be read any number of times
        ASSERT_TRUE(reader.readSection(expected.first, again));
        EXPECT_EQ(textOf(again), expected.second);
    }
}

TEST(DevSerialize, FirstWriteOfAnIdWinsAndPayloadsAreCopies)
{
    DevSerialize writer;
    MemoryBuffer first = bufferOf("first"), second = bufferOf("second");
    first.seek_read(3);  // positions do not matter
    EXPECT_TRUE(writer.writeSection(7, first));
    EXPECT_FALSE(writer.writeSection(7, second));
    first.seek_write(0);
    first.write(reinterpret_cast<const uint8_t*>("XXXXX"), 5);  // later change does not reach it

    MemoryBuffer empty;
    EXPECT_TRUE(writer.writeSection(8, empty));
    const std::vector<uint8_t> bytes = bytesOf(writer.toBuffer());
    const std::vector<uint8_t> again = bytesOf(writer.toBuffer());
    EXPECT_EQ(bytes, again);  // rebuilt from scratch, the same

    memoryRef ref(bytes.data(), bytes.size());
    DevDeserialize reader;
    ASSERT_TRUE(reader.fromBuffer(ref));
    MemoryBuffer out;
    ASSERT_TRUE(reader.readSection(7, out));
    EXPECT_EQ(textOf(out), "first");
    MemoryBuffer none;
    ASSERT_TRUE(reader.readSection(8, none));
    EXPECT_EQ(none.length(), 0u);
    EXPECT_EQ(wordAt(bytes, bytes.size() - 4), 0u);  // size 0 descriptor
}

TEST(DevSerialize, ReadSectionAppendsAtTheWritePosition)
{
    DevSerialize writer;
    MemoryBuffer payload = bufferOf("xyz");
    writer.writeSection(2, payload);
    const std::vector<uint8_t> bytes = bytesOf(writer.toBuffer());
    memoryRef ref(bytes.data(), bytes.size());
    ref.seek_read(5);  // the reader copies from the view's start regardless
    DevDeserialize reader;
    ASSERT_TRUE(reader.fromBuffer(ref));
    MemoryBuffer out = bufferOf("ab");
    ASSERT_TRUE(reader.readSection(2, out));
    EXPECT_EQ(textOf(out), "abxyz");
    MemoryBuffer untouched = bufferOf("keep");
    EXPECT_FALSE(reader.readSection(3, untouched));
    EXPECT_EQ(textOf(untouched), "keep");
}

TEST(DevSerialize, FirstOfTwoEqualDescriptorsWins)
{
    // Payloads "AAA" and "BB", both described under id 5.
    std::vector<uint8_t> block = words({40000, 20 + 5 + 24, 0, 2, 25});
    block.insert(block.end(), {'A', 'A', 'A', 'B', 'B'});
    const std::vector<uint8_t> table = words({5, 20, 3, 5, 23, 2});
    block.insert(block.end(), table.begin(), table.end());
    memoryRef ref(block.data(), block.size());
    DevDeserialize reader;
    ASSERT_TRUE(reader.fromBuffer(ref));
    MemoryBuffer out;
    ASSERT_TRUE(reader.readSection(5, out));
    EXPECT_EQ(textOf(out), "AAA");
}

// Malformed containers. Each block is copied into a heap allocation of exactly
// its size, so that a read outside it is caught by the address sanitizer.
struct Malformed {
    const char* name;
    std::vector<uint8_t> bytes;
    bool accepted;  // fromBuffer's answer; accepted blocks must yield no sections
};

std::vector<Malformed> malformedContainers()
{
    std::vector<Malformed> cases;
    auto header = [](uint32_t guard, uint32_t total, uint32_t count, uint32_t table) {
        return words({guard, total, 0, count, table});
    };
    cases.push_back({"empty", {}, false});
    {
        std::vector<uint8_t> b = header(40000, 19, 0, 19);
        b.pop_back();
        cases.push_back({"19 bytes", b, false});
    }
    cases.push_back({"guard 40001", header(40001, 20, 0, 20), false});
    cases.push_back({"total one less than the length", header(40000, 19, 0, 20), false});
    cases.push_back({"total one more than the length", header(40000, 21, 0, 20), false});
    {
        // Count 2 but offset + 24 != total.
        std::vector<uint8_t> b = header(40000, 32, 2, 20);
        putWord(b, 1), putWord(b, 20), putWord(b, 0);
        cases.push_back({"table does not add up", b, true});
    }
    {
        // Table offset beyond the block, count chosen so that offset + 12 x count
        // wraps to the total in 32-bit arithmetic: 0xFFFFFFF8 + 12 x 0x15555557
        // = 0x10000001C ... tuned below to wrap exactly to 32.
        // 12 x 0x15555556 = 0x100000008; + 0x18 = 0x100000020 -> 32 when wrapped.
        std::vector<uint8_t> b = header(40000, 32, 0x15555556, 0x18);
        putWord(b, 1), putWord(b, 20), putWord(b, 4);
        cases.push_back({"count that wraps 32-bit arithmetic", b, true});
    }
    {
        // Table offset itself wraps: 0xFFFFFFF0 + 12 x 4 = 0x100000020.
        std::vector<uint8_t> b = header(40000, 32, 4, 0xFFFFFFF0);
        putWord(b, 1), putWord(b, 20), putWord(b, 4);
        cases.push_back({"table offset that wraps", b, true});
    }
    {
        // Descriptor pointing past the block.
        std::vector<uint8_t> b = header(40000, 20 + 4 + 12, 1, 24);
        b.insert(b.end(), {'d', 'a', 't', 'a'});
        putWord(b, 1), putWord(b, 1000), putWord(b, 4);
        cases.push_back({"descriptor offset outside the block", b, true});
    }
    {
        // Descriptor whose size runs past the block (offset + size wraps too).
        std::vector<uint8_t> b = header(40000, 20 + 4 + 12, 1, 24);
        b.insert(b.end(), {'d', 'a', 't', 'a'});
        putWord(b, 1), putWord(b, 20), putWord(b, 0xFFFFFFF0);
        cases.push_back({"descriptor size outside the block", b, true});
    }
    {
        // Descriptor overlapping the header and the table.
        std::vector<uint8_t> b = header(40000, 20 + 4 + 12, 1, 24);
        b.insert(b.end(), {'d', 'a', 't', 'a'});
        putWord(b, 1), putWord(b, 0), putWord(b, 36);
        cases.push_back({"descriptor over header and table", b, true});
    }
    {
        // One good descriptor, one bad: the bad table gives no sections at all.
        std::vector<uint8_t> b = header(40000, 20 + 4 + 24, 2, 24);
        b.insert(b.end(), {'d', 'a', 't', 'a'});
        putWord(b, 1), putWord(b, 20), putWord(b, 4);
        putWord(b, 2), putWord(b, 22), putWord(b, 8);
        cases.push_back({"one descriptor outside", b, true});
    }
    {
        // Table offset inside the header.
        std::vector<uint8_t> b = header(40000, 20 + 12, 1, 20);
        putWord(b, 1), putWord(b, 8), putWord(b, 4);
        cases.push_back({"payload inside the header", b, true});
    }
    return cases;
}

TEST(DevSerialize, MalformedContainersAreRefusedWithoutReadingOutside)
{
    for (const Malformed& c : malformedContainers()) {
        SCOPED_TRACE(c.name);
        std::vector<uint8_t> exact(c.bytes);  // exactly sized heap copy
        exact.shrink_to_fit();
        memoryRef ref(exact.empty() ? nullptr : exact.data(), exact.size());
        DevDeserialize reader;
        EXPECT_EQ(reader.fromBuffer(ref), c.accepted);
        EXPECT_EQ(reader.sectionCount(), 0u);
        for (uint32_t id : {0u, 1u, 2u, 5u, 0xFFFFu}) {
            MemoryBuffer out;
            EXPECT_FALSE(reader.readSection(id, out));
            EXPECT_EQ(out.length(), 0u);
        }
        if (!c.accepted) {
            EXPECT_FALSE(reader.checkSerializeData());  // holds nothing
        }
    }
}

TEST(DevSerialize, RefusedBlockClearsAnEarlierOne)
{
    DevSerialize writer;
    MemoryBuffer payload = bufferOf("p");
    writer.writeSection(1, payload);
    const std::vector<uint8_t> good = bytesOf(writer.toBuffer());
    DevDeserialize reader;
    memoryRef ref(good.data(), good.size());
    ASSERT_TRUE(reader.fromBuffer(ref));
    const std::vector<uint8_t> bad = words({40001, 20, 0, 0, 20});
    memoryRef badRef(bad.data(), bad.size());
    EXPECT_FALSE(reader.fromBuffer(badRef));
    MemoryBuffer out;
    EXPECT_FALSE(reader.readSection(1, out));
}

}  // namespace
