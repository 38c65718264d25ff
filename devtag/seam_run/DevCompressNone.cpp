// The run-time configuration has no compression: both operations say so and
// touch nothing.
#include "memorybuffer.h"

namespace utils {

CompressStatus compressBytes(const uint8_t*, uint64_t, MemoryBuffer&)
{
    return CompressStatus::unsupported;
}

CompressStatus uncompressBytes(const uint8_t*, uint64_t, uint64_t, MemoryBuffer&)
{
    return CompressStatus::unsupported;
}

bool hasCompression()
{
    return false;
}

}  // namespace utils
