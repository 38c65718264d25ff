// Address map reader: TagAddrMap::deserialize over any bytes. What it accepts
// writes back as exactly the bytes it consumed; what it refuses leaves the map
// as it was.
#include <cstdlib>
#include <cstring>
#include <vector>

#include "TagAddrMap.h"
#include "memorybuffer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    DevTagAddressNS::TagAddrMap map;
    map.resize(2);
    map.setAddress(1, 0xABCD);
    const std::vector<uint8_t> before = map.bytes();

    utils::memoryRef in(data, size);
    const int rc = map.deserialize(&in);
    if (rc != 0) {
        if (map.bytes() != before || map.getRecordSize() != 6 || map.getAddress(1) != 0xABCD) std::abort();
        return 0;
    }
    utils::MemoryBuffer out;
    if (map.serialize(&out) != 0 || out.size() != in.tell_read() ||
        (out.size() != 0 && std::memcmp(out.data(), data, out.size()) != 0))
        std::abort();
    const uint32_t n = map.count();
    for (uint32_t leaf = 0; leaf < n && leaf < 256; ++leaf) {
        (void)map.getAddress(leaf);
        (void)map.getRWFlag(leaf);
        map.setAddressBit(leaf, leaf);
    }
    if (map.getAddress(n) != 0xFFFFFFFFu || map.setAddress(n, 1) != -2) std::abort();
    map.resize(n + 1);
    return 0;
}
