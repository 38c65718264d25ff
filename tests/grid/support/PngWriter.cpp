/*
 * Turns a top-down block of 32-bit pixels into PNG bytes in memory and optionally writes them to a
 * file. Encode lays out one scanline per row (a filter byte of 0, then three colour bytes per
 * pixel), deflates all scanlines with zlib into a single buffer and wraps it after the PNG
 * signature in IHDR, IDAT and IEND chunks, each with a length and CRC. Write encodes first and
 * reports false on an empty encoding, a file that will not open, a short write or a failed close.
 */
#include "PngWriter.h"

#include <cstdio>
#include <zlib.h>

namespace png {

namespace {

// Big-endian, most significant byte first: 13 becomes 00 00 00 0D, as PNG lengths, sizes and CRCs
// require.
void Put32(std::vector<uint8_t>& out, uint32_t v)
{
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<uint8_t>(v >> shift));
}

void Chunk(std::vector<uint8_t>& out, const char type[4], const std::vector<uint8_t>& data)
{
    Put32(out, static_cast<uint32_t>(data.size()));
    const size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    // The CRC covers the chunk type and data but not the length, which is why start is taken after
    // Put32.
    const uLong crc = crc32(0L, out.data() + start, static_cast<uInt>(out.size() - start));
    Put32(out, static_cast<uint32_t>(crc));
}

}  // namespace

std::vector<uint8_t> Encode(int width, int height, const uint32_t* bgrx)
{
    std::vector<uint8_t> raw;
    // Each row is one filter byte plus three bytes a pixel, so width 4 gives 13 bytes a row.
    raw.reserve(static_cast<size_t>(height) * (1 + 3 * static_cast<size_t>(width)));
    for (int y = 0; y < height; ++y) {
        raw.push_back(0);  // filter: none
        for (int x = 0; x < width; ++x) {
            const uint32_t p = bgrx[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)];
            // Bits 16 to 23 go out first, then 8 to 15, then 0 to 7; bits 24 to 31 are dropped.
            raw.push_back(static_cast<uint8_t>(p >> 16));
            raw.push_back(static_cast<uint8_t>(p >> 8));
            raw.push_back(static_cast<uint8_t>(p));
        }
    }
    // compressBound is the worst case; compress2 replaces packedSize with the real length, which
    // the resize below keeps.
    uLongf packedSize = compressBound(static_cast<uLong>(raw.size()));
    std::vector<uint8_t> packed(packedSize);
    if (compress2(packed.data(), &packedSize, raw.data(), static_cast<uLong>(raw.size()), Z_BEST_COMPRESSION) != Z_OK)
        return {};
    packed.resize(packedSize);

    std::vector<uint8_t> out{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<uint8_t> header;
    Put32(header, static_cast<uint32_t>(width));
    Put32(header, static_cast<uint32_t>(height));
    header.insert(header.end(), {8, 2, 0, 0, 0});  // 8 bits, RGB, deflate, no filter method, no interlace
    Chunk(out, "IHDR", header);
    Chunk(out, "IDAT", packed);
    Chunk(out, "IEND", {});
    return out;
}

bool Write(const std::string& path, int width, int height, const uint32_t* bgrx)
{
    const std::vector<uint8_t> image = Encode(width, height, bgrx);
    if (image.empty()) return false;
    FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) return false;
    const bool ok = std::fwrite(image.data(), 1, image.size(), file) == image.size();
    // The file is closed even after a short write, and both the write and the close must succeed.
    return std::fclose(file) == 0 && ok;
}

}  // namespace png
