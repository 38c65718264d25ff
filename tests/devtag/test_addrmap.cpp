// Address map and its default 6-byte record layout.
#include <cstring>
#include <gtest/gtest.h>
#include <vector>

#include "TagAddrMap.h"
#include "memorybuffer.h"
#include "serializex.h"

using DevTagAddressNS::TagAddrHandler;
using DevTagAddressNS::TagAddrHandlerDefault;
using DevTagAddressNS::TagAddrMap;

namespace {

std::vector<uint8_t> bytesOf(const utils::MemoryBuffer& b)
{
    // Copies a buffer's contents so that two buffers can be compared with EXPECT_EQ.
    return std::vector<uint8_t>(b.data(), b.data() + b.size());
}

utils::MemoryBuffer words(std::initializer_list<uint32_t> ws, std::initializer_list<uint8_t> tail = {})
{
    // Builds an expected stored form: each 32-bit word through utils::Serialize, then each tail
    // byte.
    utils::MemoryBuffer b;
    for (uint32_t w : ws) utils::Serialize(&b, w);
    for (uint8_t t : tail) utils::Serialize(&b, t);
    return b;
}

// A record layout with 10-byte records that stores every field, to show the
// map delegating to whatever handler it has.
class WideHandler : public TagAddrHandler {
public:
    uint32_t getAddressSize() const override { return 10; }
    // Fills fresh records with 0xAB, so a test can tell that this handler initialised them rather
    // than the default 0xFF fill.
    void initRaw(uint8_t* r, uint32_t n) override { std::memset(r, 0xAB, n); }
    int setDataType(uint8_t* r, uint32_t n, uint32_t v) override
    {
        // Only byte 8 holds the data type; records shorter than 10 bytes are refused with -1 and
        // read back as 0xFFFFFFFF.
        if (n < 10) return -1;
        r[8] = static_cast<uint8_t>(v);
        return 0;
    }
    uint32_t getDataType(const uint8_t* r, uint32_t n) const override { return n < 10 ? 0xFFFFFFFFu : r[8]; }
};

}  // namespace

TEST(AddrMap, NewMapStoresTwelveByteHeader)
{
    TagAddrMap map;
    EXPECT_EQ(map.count(), 0u);
    EXPECT_EQ(map.getRecordSize(), 6u);
    utils::MemoryBuffer out;
    ASSERT_EQ(map.serialize(&out), 0);
    // An empty map serializes as three words: version 20000, record size 6 and byte count 0. A
    // null buffer gives 101 in both directions.
    EXPECT_EQ(bytesOf(out), bytesOf(words({20000, 6, 0})));
    EXPECT_EQ(map.serialize(nullptr), 101);
    EXPECT_EQ(map.deserialize(nullptr), 101);
}

TEST(AddrMap, GrowFillsUnsetRecordsShrinkKeepsHead)
{
    TagAddrMap map;
    ASSERT_TRUE(map.resize(3));
    ASSERT_EQ(map.bytes().size(), 18u);
    // Growing fills new records with 0xFF, which read back as all ones cut to each field's width:
    // register type 255 (8 bits), address bit 63 (6 bits) and RW flag 3 (2 bits).
    for (uint8_t b : map.bytes()) EXPECT_EQ(b, 0xFF);
    EXPECT_EQ(map.getAddress(2), 0xFFFFFFFFu);
    EXPECT_EQ(map.getRegisterType(2), 255u);
    EXPECT_EQ(map.getAddressBit(2), 63u);
    EXPECT_EQ(map.getRWFlag(2), 3u);

    ASSERT_EQ(map.setAddress(1, 0x12345678), 0);
    const std::vector<uint8_t> want = {0x78, 0x56, 0x34, 0x12};
    // Record 1 starts at byte 6, and its address sits low byte first in that record's first four
    // bytes.
    EXPECT_EQ(std::vector<uint8_t>(map.bytes().begin() + 6, map.bytes().begin() + 10), want);

    // Shrinking keeps the leading records, and growing again keeps them while filling the new
    // ones.
    ASSERT_TRUE(map.resize(2));
    EXPECT_EQ(map.count(), 2u);
    EXPECT_EQ(map.getAddress(1), 0x12345678u);
    ASSERT_TRUE(map.resize(4));
    EXPECT_EQ(map.getAddress(1), 0x12345678u);
    EXPECT_EQ(map.getAddress(2), 0xFFFFFFFFu);
    EXPECT_EQ(map.getAddress(3), 0xFFFFFFFFu);
}

TEST(AddrMap, BitFieldsKeepTheirNeighbours)
{
    TagAddrMap map;
    ASSERT_TRUE(map.resize(1));
    // The address bit and the RW flag share byte 5, the flag in the top two bits and the bit
    // number in the low six, so setting one keeps the other.
    ASSERT_EQ(map.setRWFlag(0, 2), 0);
    ASSERT_EQ(map.setAddressBit(0, 70), 0);  // 70 & 0x3F
    EXPECT_EQ(map.getAddressBit(0), 6u);
    EXPECT_EQ(map.getRWFlag(0), 2u);
    ASSERT_EQ(map.setRWFlag(0, 5), 0);  // only the two low bits land
    EXPECT_EQ(map.getRWFlag(0), 1u);
    EXPECT_EQ(map.getAddressBit(0), 6u);
    ASSERT_EQ(map.setRegisterType(0, 0x1234), 0);
    EXPECT_EQ(map.getRegisterType(0), 0x34u);
    // After these steps the flag is 1 and the bit is 6, so byte 5 is 64 + 6 = 70.
    EXPECT_EQ(map.bytes()[5], (1u << 6) | 6u);
}

TEST(AddrMap, DefaultHandlerHasNoDataTypeFields)
{
    TagAddrMap map;
    ASSERT_TRUE(map.resize(2));
    for (uint32_t leaf = 0; leaf < 2; ++leaf) {
        // The default 6-byte layout has no room for a data type or length: the setters return -1
        // and the getters return all ones, for every record.
        EXPECT_EQ(map.setDataType(leaf, 3), -1);
        EXPECT_EQ(map.setDataTypeLength(leaf, 3), -1);
        EXPECT_EQ(map.getDataType(leaf), 0xFFFFFFFFu);
        EXPECT_EQ(map.getDataTypeLength(leaf), 0xFFFFFFFFu);
    }
}

TEST(AddrMap, LeavesBeyondTheRecordsAreRefused)
{
    TagAddrMap map;
    ASSERT_TRUE(map.resize(2));
    const std::vector<uint8_t> before = map.bytes();
    // Each leaf at or past count, up to the 32-bit limit, is refused with -2 by every setter and
    // reads as all ones, and the bytes stay untouched.
    for (uint32_t leaf : {2u, 3u, 0x7FFFFFFFu, 0xFFFFFFFEu, 0xFFFFFFFFu}) {
        SCOPED_TRACE(leaf);
        EXPECT_EQ(map.setAddress(leaf, 1), -2);
        EXPECT_EQ(map.setAddressBit(leaf, 1), -2);
        EXPECT_EQ(map.setRegisterType(leaf, 1), -2);
        EXPECT_EQ(map.setRWFlag(leaf, 1), -2);
        EXPECT_EQ(map.setDataType(leaf, 1), -2);
        EXPECT_EQ(map.setDataTypeLength(leaf, 1), -2);
        EXPECT_EQ(map.getAddress(leaf), 0xFFFFFFFFu);
        EXPECT_EQ(map.getAddressBit(leaf), 0xFFFFFFFFu);
        EXPECT_EQ(map.getRegisterType(leaf), 0xFFFFFFFFu);
        EXPECT_EQ(map.getRWFlag(leaf), 0xFFFFFFFFu);
    }
    EXPECT_EQ(map.bytes(), before);
}

TEST(AddrMap, DefaultHandlerRefusesShortRecords)
{
    TagAddrHandlerDefault h;
    uint8_t rec[6] = {1, 2, 3, 4, 5, 6};
    // Called directly, the handler refuses records shorter than six bytes: setters return -1
    // without writing, and getters return all ones.
    EXPECT_EQ(h.setAddress(rec, 5, 9), -1);
    EXPECT_EQ(h.setRWFlag(rec, 5, 1), -1);
    EXPECT_EQ(h.getAddress(rec, 5), 0xFFFFFFFFu);
    EXPECT_EQ(h.getAddressBit(rec, 0), 0xFFFFFFFFu);
    EXPECT_EQ(rec[0], 1);
    EXPECT_EQ(rec[5], 6);
    // With a full record, the address is read low byte first, so bytes 1 2 3 4 give 0x04030201.
    EXPECT_EQ(h.getAddress(rec, 6), 0x04030201u);
}

TEST(AddrMap, RoundTripKeepsBytesAndStoredRecordSize)
{
    TagAddrMap map;
    ASSERT_TRUE(map.resize(5));
    for (uint32_t i = 0; i < 5; ++i) {
        ASSERT_EQ(map.setAddress(i, 1000 + i), 0);
        ASSERT_EQ(map.setAddressBit(i, i), 0);
    }
    utils::MemoryBuffer a;
    ASSERT_EQ(map.serialize(&a), 0);
    TagAddrMap back;
    ASSERT_EQ(back.deserialize(&a), 0);
    EXPECT_EQ(back.count(), 5u);
    EXPECT_EQ(back.getAddress(4), 1004u);
    utils::MemoryBuffer b;
    ASSERT_EQ(back.serialize(&b), 0);
    // Serializing, reading back and serializing again gives identical bytes.
    EXPECT_EQ(bytesOf(a), bytesOf(b));

    // A stored record size above the handler's is kept and used for indexing;
    // the default handler reads the first six bytes of each 8-byte record.
    utils::MemoryBuffer eight = words({20001, 8, 16}, {1, 0, 0, 0, 7, 3, 0xEE, 0xEE, 2, 0, 0, 0, 9, 0x45, 0xEE, 0xEE});
    TagAddrMap m8;
    ASSERT_EQ(m8.deserialize(&eight), 0);
    EXPECT_EQ(m8.getVersion(), 20001u);
    EXPECT_EQ(m8.count(), 2u);
    // Record 1 is bytes 8..15: address 2, register type 9, and byte 0x45, which holds flag 1 in
    // its top bits and bit 5 in its low six; the 0xEE padding is never read.
    EXPECT_EQ(m8.getAddress(1), 2u);
    EXPECT_EQ(m8.getRegisterType(1), 9u);
    EXPECT_EQ(m8.getAddressBit(1), 5u);
    EXPECT_EQ(m8.getRWFlag(1), 1u);
}

// Malformed stored forms: each is refused with 102 and leaves the map exactly
// as it was, and nothing outside the input is read (ASan watches the reads).
TEST(AddrMap, MalformedStoredFormsAreRefusedWithoutChange)
{
    struct Case {
        const char* what;
        std::vector<uint32_t> words;
        std::vector<uint8_t> tail;
    };
    // Each case cuts the form short, gives a byte count that disagrees with the bytes present or
    // with the record size, or gives a record size of 0 or above 4096.
    const Case cases[] = {
        {"empty", {}, {}},
        {"version only", {20000}, {}},
        {"no byte count", {20000, 6}, {}},
        {"byte count short by three", {20000, 6}, {7, 0, 0}},
        {"byte count not a multiple", {20000, 6, 7}, {1, 2, 3, 4, 5, 6, 7}},
        {"record size 0", {20000, 0, 0}, {}},
        {"record size 0 with bytes", {20000, 0, 6}, {1, 2, 3, 4, 5, 6}},
        {"bytes beyond the input", {20000, 6, 12}, {1, 2, 3, 4, 5, 6}},
        {"huge byte count", {20000, 6, 0xFFFFFFFA}, {1, 2, 3, 4, 5, 6}},
        {"huge record size", {20000, 0xFFFFFFFF, 6}, {1, 2, 3, 4, 5, 6}},
        {"record size 256 MiB without records", {20000, 0x10000000, 0}, {}},
        {"record size above 4096", {20000, 4097, 0}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TagAddrMap map;
        ASSERT_TRUE(map.resize(2));
        ASSERT_EQ(map.setAddress(1, 77), 0);
        const std::vector<uint8_t> before = map.bytes();

        // Exactly the case's bytes in their own heap block.
        std::vector<uint8_t> raw;
        for (uint32_t w : c.words)
            for (int i = 0; i < 4; ++i) raw.push_back(static_cast<uint8_t>(w >> (8 * i)));
        raw.insert(raw.end(), c.tail.begin(), c.tail.end());
        // The one spare byte keeps the allocation nonzero for the empty case, while the reader
        // still sees only raw.size() bytes.
        std::unique_ptr<uint8_t[]> block(new uint8_t[raw.size() + 1]);
        if (!raw.empty()) std::memcpy(block.get(), raw.data(), raw.size());
        utils::memoryRef in(block.get(), raw.size());

        EXPECT_EQ(map.deserialize(&in), 102);
        EXPECT_EQ(map.bytes(), before);
        // A refused read must leave the record size and version unchanged as well.
        EXPECT_EQ(map.getRecordSize(), 6u);
        EXPECT_EQ(map.getVersion(), 20000u);
        EXPECT_EQ(map.getAddress(1), 77u);
    }
}

TEST(AddrMap, HandlerReplacementAndAddressLists)
{
    TagAddrMap map;
    ASSERT_TRUE(map.resize(3));
    map.setAddrHandler(nullptr);
    EXPECT_EQ(map.count(), 3u);  // a null handler is ignored

    // Setting a handler drops all records and brings that handler's record size and fill.
    map.setAddrHandler(std::make_shared<WideHandler>());
    EXPECT_EQ(map.count(), 0u);
    EXPECT_EQ(map.getRecordSize(), 10u);
    ASSERT_TRUE(map.resize(2));
    EXPECT_EQ(map.bytes()[0], 0xAB);
    EXPECT_EQ(map.setDataType(1, 42), 0);
    EXPECT_EQ(map.getDataType(1), 42u);
    EXPECT_EQ(map.setAddress(1, 5), -1);  // that layout has no address

    TagAddrMap list;
    std::vector<uint8_t> recs(12, 0);
    recs[6] = 9;
    // setAddrList wants exactly record size x count bytes: 11 bytes for 2 records or 12 for 3 give
    // 1102, a null pointer gives 1100, and nothing is kept.
    EXPECT_EQ(list.setAddrList(recs.data(), 11, 2), 1102);
    EXPECT_EQ(list.setAddrList(recs.data(), 12, 3), 1102);
    EXPECT_EQ(list.setAddrList(nullptr, 12, 2), 1100);
    EXPECT_EQ(list.count(), 0u);
    // 6 x 0x2AAAAAAB wraps to 2 in 32 bits: must not be taken for 2 bytes.
    EXPECT_EQ(list.setAddrList(recs.data(), 2, 0x2AAAAAABu), 1102);
    // Twelve bytes hold two records, and record 1's address starts at byte 6, which holds 9.
    ASSERT_EQ(list.setAddrList(recs.data(), 12, 2), 0);
    EXPECT_EQ(list.count(), 2u);
    EXPECT_EQ(list.getAddress(1), 9u);
}

TEST(AddrMap, SizesAreComputedWideAndBounded)
{
    // A stored record size above the handler's, as a stored form may carry:
    // record size x leaves must not wrap or allocate without bound.
    utils::MemoryBuffer in = words({20000, 4096, 0});
    TagAddrMap map;
    ASSERT_EQ(map.deserialize(&in), 0);
    EXPECT_FALSE(map.resize(0x100000));  // 4 GiB: wraps to 0 in 32 bits
    EXPECT_EQ(map.count(), 0u);
    EXPECT_TRUE(map.bytes().empty());

    TagAddrMap plain;
    // 0xFFFFFFFF records of 6 bytes would be about 24 GiB and are refused, leaving the map empty.
    EXPECT_FALSE(plain.resize(0xFFFFFFFFu));
    EXPECT_EQ(plain.count(), 0u);
    EXPECT_TRUE(plain.resize(1000));
    EXPECT_EQ(plain.count(), 1000u);
}

TEST(AddrMap, CopiesShareTheHandler)
{
    TagAddrMap map;
    ASSERT_TRUE(map.resize(2));
    ASSERT_EQ(map.setAddress(0, 3), 0);
    // copyOf copies the record bytes but shares the handler object, and a null source gives null.
    auto copy = TagAddrMap::copyOf(&map);
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->getAddrHandler(), map.getAddrHandler());
    EXPECT_EQ(copy->bytes(), map.bytes());
    EXPECT_EQ(TagAddrMap::copyOf(nullptr), nullptr);
}
