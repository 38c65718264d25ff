// Memory buffers and the serialization primitives.
#include <cstring>
#include <gtest/gtest.h>
#include <limits>
#include <new>
#include <string>
#include <vector>

#include "memorybuffer.h"
#include "serializex.h"

// Let an impossible allocation answer null (as it does without a sanitizer)
// so that the buffer's handling of it can be tested.
#if defined(__SANITIZE_ADDRESS__)
extern "C" const char* __asan_default_options()
{
    // Returning this option string makes the address sanitizer's allocator answer an impossible
    // size with null instead of stopping the run. The growth tests further down then see the same
    // std::bad_alloc as an ordinary build.
    return "allocator_may_return_null=1";
}
#endif
#if defined(__SANITIZE_THREAD__)
// Same option for the thread sanitizer, so impossible allocations behave alike under either tool.
extern "C" const char* __tsan_default_options()
{
    return "allocator_may_return_null=1";
}
#endif

namespace {

using utils::MemoryBuffer;
using utils::memoryRef;

// Largest uint64_t. Passed as a length, it makes an unchecked position + length wrap below the
// position. memoryRef::seek_read also answers it to signal a refused seek.
constexpr uint64_t kAllOnes = std::numeric_limits<uint64_t>::max();

// Copies exactly length() bytes starting at data(). An unallocated buffer has a null data() and
// length 0, so the range is empty and the vector comes back empty.
std::vector<uint8_t> bytesOf(const MemoryBuffer& b)
{
    return std::vector<uint8_t>(b.data(), b.data() + b.length());
}

// Writes at the buffer's current write position, not at its end, so a prior seek_write decides
// where the bytes land. An empty vector passes a count of 0.
void writeBytes(MemoryBuffer& b, const std::vector<uint8_t>& v)
{
    b.write(v.data(), v.size());
}

TEST(MemoryRef, ReadsExactlyToTheEndAndRefusesMore)
{
    const uint8_t bytes[5] = {1, 2, 3, 4, 5};
    memoryRef ref(bytes, sizeof bytes);
    uint8_t out[6] = {};
    // The first read takes 3 of the 5 bytes and leaves the position at 3. The next read of 3 would
    // need bytes 3 to 5, one past the end, so it must fail without moving the position.
    ASSERT_TRUE(ref.read(out, 3));
    EXPECT_EQ(ref.tell_read(), 3u);
    EXPECT_FALSE(ref.read(out, 3));  // one byte too many
    EXPECT_EQ(ref.tell_read(), 3u);
    ASSERT_TRUE(ref.read(out + 3, 2));
    EXPECT_EQ(ref.tell_read(), 5u);
    EXPECT_EQ(0, std::memcmp(out, bytes, 5));
    // A zero-length read succeeds even with the position already at the end (5 of 5).
    EXPECT_TRUE(ref.read(out, 0));
    EXPECT_FALSE(ref.read(out, kAllOnes));  // no wrap of position + length
}

// memoryRef accepts only positions strictly below its size. Here 2 and 3 of 4 succeed and answer
// the new position. 4 is refused with kAllOnes and the position stays at 2;
// MemoryBuffer::seek_read behaves differently.
TEST(MemoryRef, SeekToTheSizeIsRefusedWithAllOnes)
{
    const uint8_t bytes[4] = {};
    memoryRef ref(bytes, sizeof bytes);
    EXPECT_EQ(ref.seek_read(2), 2u);
    EXPECT_EQ(ref.seek_read(4), kAllOnes);
    EXPECT_EQ(ref.tell_read(), 2u);
    EXPECT_EQ(ref.seek_read(3), 3u);
}

TEST(MemoryBuffer, GrowthFollowsTheDoublingRule)
{
    MemoryBuffer b;
    const std::vector<uint8_t> twenty(20, 0xAA);
    writeBytes(b, twenty);
    // The three writes trace the rule. The first write of 20 allocates 20. The next write of 12
    // overflows 20 by 12, which is not more than 20, so capacity doubles to 40. The last write of
    // 100 starts at 32, ends at 132 and overflows 40 by 92, so capacity becomes 40 + 92 = 132.
    EXPECT_EQ(b.capacity(), 20u);  // first write allocates exactly its bytes
    writeBytes(b, std::vector<uint8_t>(12, 0xBB));
    EXPECT_EQ(b.capacity(), 40u);  // 12 <= 20: doubled
    writeBytes(b, std::vector<uint8_t>(100, 0xCC));
    EXPECT_EQ(b.capacity(), 132u);  // 92 over 40: grown by the overflow
    EXPECT_EQ(b.length(), 132u);

    MemoryBuffer c;
    writeBytes(c, std::vector<uint8_t>(40, 1));
    // Seeking past the end grows the buffer and extends length to the new position without any
    // write. From capacity 40 to position 100 the capacity expected is 240, not the 100 the
    // write-path rule would give.
    c.seek_write(100);
    EXPECT_EQ(c.capacity(), 240u);
    EXPECT_EQ(c.length(), 100u);
    EXPECT_EQ(c.tell_write(), 100u);
}

TEST(MemoryBuffer, EmptyWriteAllocatesNothing)
{
    MemoryBuffer b;
    // A null source is accepted when the count is 0, and nothing is allocated: data stays null and
    // capacity stays 0.
    b.write(nullptr, 0);
    EXPECT_EQ(b.data(), nullptr);
    EXPECT_EQ(b.length(), 0u);
    EXPECT_EQ(b.capacity(), 0u);
    EXPECT_EQ(b.tell_write(), 0u);
}

TEST(MemoryBuffer, OverwriteInsideKeepsTheLength)
{
    MemoryBuffer b;
    writeBytes(b, {1, 2, 3, 4, 5, 6, 7, 8});
    EXPECT_EQ(b.seek_write(0), 8u);  // answers the previous position
    // Four bytes written at position 0 overwrite in place. Length stays 8 because the write ends
    // at 4, below the old end.
    writeBytes(b, {9, 9, 9, 9});
    EXPECT_EQ(bytesOf(b), (std::vector<uint8_t>{9, 9, 9, 9, 5, 6, 7, 8}));
    EXPECT_EQ(b.tell_write(), 4u);
    // Seeking to 12, beyond the length of 8, extends the length to 12 with no bytes written.
    b.seek_write(12);
    EXPECT_EQ(b.length(), 12u);
}

TEST(MemoryBuffer, ReadAndSeekRead)
{
    MemoryBuffer b;
    writeBytes(b, {1, 2, 3, 4});
    uint8_t out[5] = {};
    // Unlike memoryRef, a MemoryBuffer may seek exactly to its length. A refused seek answers the
    // current position, not kAllOnes.
    EXPECT_EQ(b.seek_read(4), 0u);  // to the length: allowed, answers the old one
    EXPECT_EQ(b.tell_read(), 4u);
    EXPECT_FALSE(b.read(out, 1));
    EXPECT_EQ(b.seek_read(5), 4u);  // refused: position stays
    EXPECT_EQ(b.tell_read(), 4u);
    b.seek_read(1);
    // Reading from position 1 takes bytes 2, 3 and 4 and ends at 4, the length.
    ASSERT_TRUE(b.read(out, 3));
    EXPECT_EQ(out[0], 2);
    EXPECT_EQ(out[2], 4);
    EXPECT_EQ(b.tell_read(), 4u);
    // From position 4, a length of kAllOnes would wrap the end, so the read is refused.
    EXPECT_FALSE(b.read(out, kAllOnes));
}

TEST(MemoryBuffer, MoveLeavesTheSourceEmpty)
{
    MemoryBuffer a;
    writeBytes(a, {1, 2, 3});
    a.seek_read(1);
    // The move carries both positions with the data: read stays at 1 and write at 3, where the
    // three-byte write ended. The source is left null, with length 0 and capacity 0.
    MemoryBuffer b(std::move(a));
    EXPECT_EQ(a.data(), nullptr);
    EXPECT_EQ(a.length(), 0u);
    EXPECT_EQ(a.capacity(), 0u);
    EXPECT_EQ(b.length(), 3u);
    EXPECT_EQ(b.tell_read(), 1u);
    EXPECT_EQ(b.tell_write(), 3u);

    MemoryBuffer c;
    writeBytes(c, {7});
    c = std::move(b);
    EXPECT_EQ(bytesOf(c), (std::vector<uint8_t>{1, 2, 3}));
    EXPECT_EQ(b.length(), 0u);
    MemoryBuffer& self = c;
    // Self move-assignment through a reference must keep the three bytes rather than release them.
    c = std::move(self);
    EXPECT_EQ(c.length(), 3u);
}

TEST(MemoryBuffer, SetLengthAndClear)
{
    MemoryBuffer b;
    writeBytes(b, {1, 2, 3, 4});
    b.seek_read(2);
    // set_length answers the old length (4) and trims both length and capacity to 2. It resets the
    // read and write positions to 0 even though reading had reached 2.
    EXPECT_EQ(b.set_length(2), 4u);
    EXPECT_EQ(b.length(), 2u);
    EXPECT_EQ(b.capacity(), 2u);
    EXPECT_EQ(b.tell_read(), 0u);
    EXPECT_EQ(b.tell_write(), 0u);
    EXPECT_EQ(bytesOf(b), (std::vector<uint8_t>{1, 2}));
    b.clear();
    EXPECT_EQ(b.data(), nullptr);
    EXPECT_EQ(b.capacity(), 0u);
    // After clear the buffer is unallocated again. A second clear does nothing, and the next
    // one-byte write allocates exactly 1 under the first-write rule.
    b.clear();  // harmless twice
    writeBytes(b, {5});
    EXPECT_EQ(bytesOf(b), (std::vector<uint8_t>{5}));
    EXPECT_EQ(b.capacity(), 1u);
}

TEST(MemoryBuffer, FromCopiesAndAdvancesTheReader)
{
    const uint8_t bytes[6] = {10, 11, 12, 13, 14, 15};
    memoryRef ref(bytes, sizeof bytes);
    ref.seek_read(1);
    MemoryBuffer b;
    writeBytes(b, {99});
    // from replaces this buffer's content (the 99 is gone) with 3 bytes taken at the reader's
    // position 1, and advances the reader to 4.
    ASSERT_TRUE(b.from(&ref, 3));
    EXPECT_EQ(bytesOf(b), (std::vector<uint8_t>{11, 12, 13}));
    EXPECT_EQ(ref.tell_read(), 4u);
    // Too few bytes left: false and this buffer unchanged.
    EXPECT_FALSE(b.from(&ref, 3));
    EXPECT_EQ(bytesOf(b), (std::vector<uint8_t>{11, 12, 13}));
    EXPECT_EQ(ref.tell_read(), 4u);
    // A null reader and a length that would wrap are both refused before anything is copied.
    EXPECT_FALSE(b.from(nullptr, 1));
    EXPECT_FALSE(b.from(&ref, kAllOnes));
}

TEST(MemoryBuffer, FromAtPositionRestoresOrRefuses)
{
    MemoryBuffer source;
    writeBytes(source, {1, 2, 3, 4, 5});
    source.seek_read(2);
    MemoryBuffer b;
    // The three-argument form seeks the reader to 1 first and copies 3 bytes, 2, 3 and 4. A
    // MemoryBuffer source then returns to its earlier read position of 2.
    ASSERT_TRUE(b.from(&source, 1, 3));
    EXPECT_EQ(bytesOf(b), (std::vector<uint8_t>{2, 3, 4}));
    EXPECT_EQ(source.tell_read(), 2u);  // MemoryBuffer reader returns to where it was

    const uint8_t bytes[4] = {7, 8, 9, 10};
    memoryRef ref(bytes, sizeof bytes);
    // From a memoryRef the copy takes 9 and 10 at position 2. Afterwards tell_read answers 2, the
    // requested position, rather than 4.
    ASSERT_TRUE(b.from(&ref, 2, 2));
    EXPECT_EQ(bytesOf(b), (std::vector<uint8_t>{9, 10}));
    EXPECT_EQ(ref.tell_read(), 2u);  // memoryRef reader ends at the position

    // A refused seek answers false and copies nothing from the old position.
    ref.seek_read(0);
    // Position 9 lies outside 4 bytes, so the seek is refused and nothing is read from the current
    // position 0.
    EXPECT_FALSE(b.from(&ref, 9, 1));
    EXPECT_EQ(bytesOf(b), (std::vector<uint8_t>{9, 10}));
    EXPECT_EQ(ref.tell_read(), 0u);
    source.seek_read(0);
    // The MemoryBuffer source allows a seek to its length 5 but not to 6, so this copy is refused
    // too and the target keeps 9 and 10.
    EXPECT_FALSE(b.from(&source, 6, 1));
    EXPECT_EQ(bytesOf(b), (std::vector<uint8_t>{9, 10}));
}

TEST(MemoryBuffer, ImpossibleGrowthLeavesTheBufferAsItWas)
{
    MemoryBuffer b;
    writeBytes(b, {1, 2, 3});
    const uint8_t* before = b.data();
    // The three positions are 2^60, 2^63 and 2^64 - 1. Each is too large to allocate, so each must
    // throw without touching the data pointer, the length, the capacity or the write position.
    const uint64_t sizes[] = {uint64_t(1) << 60, kAllOnes / 2 + 1, kAllOnes};
    for (const uint64_t position : sizes) {
        SCOPED_TRACE(position);
        EXPECT_THROW(b.seek_write(position), std::bad_alloc);
        EXPECT_EQ(b.data(), before);
        EXPECT_EQ(b.length(), 3u);
        EXPECT_EQ(b.capacity(), 3u);
        EXPECT_EQ(b.tell_write(), 3u);
        EXPECT_THROW(b.set_length(position), std::bad_alloc);
        EXPECT_EQ(b.length(), 3u);
        EXPECT_EQ(b.capacity(), 3u);
    }
    // The write starts at position 3, and 3 + (2^64 - 2) wraps past zero. It must throw before any
    // state changes.
    EXPECT_THROW(b.write(b.data(), kAllOnes - 1), std::bad_alloc);  // end would wrap
    EXPECT_EQ(b.tell_write(), 3u);
    EXPECT_EQ(b.length(), 3u);
}

// --------------------------------------------------------- serialization

TEST(Serialize, FixedValuesAreLittleEndian)
{
    MemoryBuffer b;
    // Fixed-size values are written low byte first: 0x11223344 becomes 44 33 22 11. An unsigned
    // char takes a single byte.
    utils::Serialize(&b, static_cast<unsigned int>(0x11223344));
    utils::Serialize(&b, static_cast<unsigned char>(0xAB));
    EXPECT_EQ(bytesOf(b), (std::vector<uint8_t>{0x44, 0x33, 0x22, 0x11, 0xAB}));
    // A null writer is ignored.
    utils::Serialize(static_cast<utils::imemorywrite*>(nullptr), 5u);  // harmless

    unsigned int v = 7;
    // The read starts at position 0, independent of the write position, and takes 4 bytes. The
    // second read needs 4 more but only the 0xAB byte is left, so it fails and leaves both v and
    // the position at 4.
    EXPECT_TRUE(utils::Deserialize(&b, v));
    EXPECT_EQ(v, 0x11223344u);
    EXPECT_FALSE(utils::Deserialize(&b, v));  // only one byte left
    EXPECT_EQ(v, 0x11223344u);
    EXPECT_EQ(b.tell_read(), 4u);
    EXPECT_FALSE(utils::Deserialize(static_cast<utils::imemoryread*>(nullptr), v));
}

TEST(Serialize, StringsRoundTrip)
{
    // The cases cover an empty string, plain ASCII, multi-byte non-ASCII bytes and 1000 bytes,
    // which pass the 255 that one length byte could hold.
    const std::string texts[] = {"", "abc", std::string("\xe9\x80\x9a\xe8\xae\xaf"), std::string(1000, 'x')};
    for (const std::string& text : texts) {
        MemoryBuffer b;
        utils::Serialize(&b, text);
        // The stored form is a 4-byte little-endian length followed by the raw bytes, with no
        // terminator.
        EXPECT_EQ(b.length(), 4 + text.size());
        std::string back = "old";
        // Deserialize replaces the previous content ("old") rather than appending to it.
        ASSERT_TRUE(utils::Deserialize(&b, back));
        EXPECT_EQ(back, text);
        EXPECT_EQ(b.tell_read(), b.length());
    }
    MemoryBuffer empty;
    utils::Serialize(&empty, std::string());
    EXPECT_EQ(bytesOf(empty), (std::vector<uint8_t>{0, 0, 0, 0}));
}

TEST(Serialize, StringIsCutAtItsFirstNulButFullyConsumed)
{
    const uint8_t bytes[] = {5, 0, 0, 0, 'a', 'b', 0, 'c', 'd'};
    memoryRef ref(bytes, sizeof bytes);
    std::string text;
    // The length word says 5, so all of 'a', 'b', 0, 'c', 'd' are consumed and the position
    // reaches 4 + 5 = 9. The text keeps only what precedes the first zero byte.
    ASSERT_TRUE(utils::Deserialize(&ref, text));
    EXPECT_EQ(text, "ab");
    EXPECT_EQ(ref.tell_read(), 9u);
}

TEST(Serialize, ShortOrHugeStringLengthIsRefused)
{
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        uint64_t positionAfter;
    };
    // positionAfter records where the reader is left. When the 4-byte length was read but its
    // bytes were not there, it is left at 4. When even the length word is incomplete, it stays at
    // 0. The text is never changed.
    const Case cases[] = {
        {"three of eight bytes", {8, 0, 0, 0, 'a', 'b', 'c'}, 4},
        {"length beyond any block", {0xFF, 0xFF, 0xFF, 0xFF, 'a'}, 4},
        {"short length word", {1, 0, 0}, 0},
        {"nothing", {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        memoryRef ref(c.bytes.data(), c.bytes.size());
        std::string text = "unchanged";
        EXPECT_FALSE(utils::Deserialize(&ref, text));
        EXPECT_EQ(text, "unchanged");
        EXPECT_EQ(ref.tell_read(), c.positionAfter);
    }
    std::string text;
    EXPECT_FALSE(utils::Deserialize(static_cast<utils::imemoryread*>(nullptr), text));
}

// ---------------------------------------------------------- compression

TEST(Compression, EachConfigurationIsHonestAboutIt)
{
    std::string text;
    // Two hundred repetitions of seven distinct phrases give input that any working compressor
    // shrinks.
    for (int i = 0; i < 200; ++i) text += "node text " + std::to_string(i % 7) + ";";
    const uint8_t* src = reinterpret_cast<const uint8_t*>(text.data());
    MemoryBuffer packed;
    // The marker byte shows whether a call that does not compress leaves its output untouched.
    writeBytes(packed, {0xEE});
    const utils::CompressStatus status = utils::compressBytes(src, text.size(), packed);
    if (!utils::hasCompression()) {
        // In a configuration without compression both directions answer unsupported and write
        // nothing.
        EXPECT_EQ(status, utils::CompressStatus::unsupported);
        EXPECT_EQ(bytesOf(packed), (std::vector<uint8_t>{0xEE}));  // untouched
        MemoryBuffer out;
        EXPECT_EQ(utils::uncompressBytes(src, text.size(), text.size(), out), utils::CompressStatus::unsupported);
        EXPECT_EQ(out.length(), 0u);
        return;
    }
    ASSERT_EQ(status, utils::CompressStatus::done);
    EXPECT_LT(packed.length(), text.size());
    MemoryBuffer out;
    // The expected size must be given. With the exact size the bytes come back identical.
    ASSERT_EQ(utils::uncompressBytes(packed.data(), packed.length(), text.size(), out), utils::CompressStatus::done);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(out.data()), out.length()), text);

    MemoryBuffer small;
    // One byte less than the real size answers too_small, and the output stays empty.
    EXPECT_EQ(utils::uncompressBytes(packed.data(), packed.length(), text.size() - 1, small),
              utils::CompressStatus::too_small);
    EXPECT_EQ(small.length(), 0u);
    const uint8_t garbage[] = {1, 2, 3, 4, 5, 6};
    // Six arbitrary bytes are not a valid stream and answer failed, also leaving the output empty.
    EXPECT_EQ(utils::uncompressBytes(garbage, sizeof garbage, 100, small), utils::CompressStatus::failed);
    EXPECT_EQ(small.length(), 0u);
}

}  // namespace
