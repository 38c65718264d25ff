// Node-text readers: TreeNodeMessage::deserialize over any bytes (first byte
// 0) and decompressBuffer + deserialize as the store reads section 5 (first
// byte 1: then a u64 expected length, then the compressed bytes).
#include <cstdlib>
#include <cstring>

#include "TreeNodeMessage.h"
#include "memorybuffer.h"

namespace {

void readBlock(const utils::MemoryBuffer& block)
{
    TreeNodeMessage texts;
    texts.SetMessageItem("kept", "old");
    utils::MemoryBuffer in;
    if (block.size() != 0) in.write(block.data(), block.size());
    if (texts.deserialize(&in) != 0) {
        if (texts.GetMessageMap().size() != 1) std::abort();
        return;
    }
    // What reads writes back and reads again to the same map.
    utils::MemoryBuffer out;
    if (texts.serialize(&out) != 0) std::abort();
    TreeNodeMessage again;
    if (again.deserialize(&out) != 0 || again.GetMessageMap() != texts.GetMessageMap()) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1) return 0;
    utils::MemoryBuffer block;
    if (data[0] == 0) {
        if (size > 1) block.write(data + 1, size - 1);
        readBlock(block);
        return 0;
    }
    if (size < 9) return 0;
    uint64_t expected = 0;
    std::memcpy(&expected, data + 1, 8);
    utils::MemoryBuffer packed, plain;
    if (size > 9) packed.write(data + 9, size - 9);
    TreeNodeMessage texts;
    const int rc = texts.decompressBuffer(packed, plain, expected);
    if (rc == 0) {
        if (plain.size() > expected) std::abort();
        readBlock(plain);
    } else if (plain.size() != 0) {
        std::abort();  // a failed decompression leaves the output untouched
    }
    return 0;
}
