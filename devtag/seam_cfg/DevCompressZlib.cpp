// zlib compression of byte blocks (plug-in configuration).
#include <limits>
#include <new>
#include <utility>
#include <zlib.h>

#include "memorybuffer.h"

namespace utils {

namespace {
// This is the largest input length that fits the uLong arguments of compress.
constexpr uint64_t kMaxZ = std::numeric_limits<uLong>::max();
}  // namespace

CompressStatus compressBytes(const uint8_t* source, uint64_t n, MemoryBuffer& out)
{
    // A null source is allowed only with length 0. Empty input is passed as a one-byte dummy so
    // that compress gets a valid pointer.
    if (n > kMaxZ || (source == nullptr && n != 0)) return CompressStatus::failed;
    const uint64_t bound = compressBound(static_cast<uLong>(n));
    MemoryBuffer tmp;
    try {
        tmp.set_length(bound);
    } catch (const std::bad_alloc&) {
        return CompressStatus::failed;
    }
    // On the way in this is the room available; compress sets it to the compressed length.
    uLongf produced = static_cast<uLongf>(bound);
    static const Bytef empty = 0;
    const int rc = compress(tmp.data(), &produced, n ? source : &empty, static_cast<uLong>(n));
    if (rc != Z_OK) return CompressStatus::failed;
    tmp.set_length(produced);  // shrinking never fails to keep the bytes
    // out is replaced only on success.
    out = std::move(tmp);
    return CompressStatus::done;
}

CompressStatus uncompressBytes(const uint8_t* source, uint64_t n, uint64_t expected, MemoryBuffer& out)
{
    constexpr uint64_t kMaxChunk = std::numeric_limits<uInt>::max();
    // avail_in and avail_out are uInt and are filled in a single inflate call.
    if (n > kMaxChunk || expected > kMaxChunk || source == nullptr) return CompressStatus::failed;
    MemoryBuffer tmp;
    try {
        tmp.set_length(expected);
    } catch (const std::bad_alloc&) {
        return CompressStatus::failed;
    }
    z_stream zs{};
    if (inflateInit(&zs) != Z_OK) return CompressStatus::failed;
    Bytef scratch[4096];
    zs.next_in = const_cast<Bytef*>(source);
    zs.avail_in = static_cast<uInt>(n);
    // With expected 0, the output points at scratch with no room, so next_out is never null.
    zs.next_out = expected ? tmp.data() : scratch;
    zs.avail_out = static_cast<uInt>(expected);
    int rc = inflate(&zs, Z_FINISH);
    CompressStatus status = CompressStatus::failed;
    if (rc == Z_STREAM_END) {
        status = CompressStatus::done;
    } else if ((rc == Z_BUF_ERROR || rc == Z_OK) && zs.avail_out == 0) {
        // The output is full. Only a stream that goes on to a proper end means
        // "expected too small"; a corrupt one that merely expands is corrupt.
        do {
            zs.next_out = scratch;
            zs.avail_out = sizeof scratch;
            rc = inflate(&zs, Z_NO_FLUSH);
        } while (rc == Z_OK);
        status = rc == Z_STREAM_END ? CompressStatus::too_small : CompressStatus::failed;
    }
    // On success total_out is the actual expanded size, which may be less than expected.
    const uint64_t produced = status == CompressStatus::done ? zs.total_out : 0;
    inflateEnd(&zs);
    if (status != CompressStatus::done) return status;
    tmp.set_length(produced);
    out = std::move(tmp);
    return CompressStatus::done;
}

bool hasCompression()
{
    return true;
}

}  // namespace utils
