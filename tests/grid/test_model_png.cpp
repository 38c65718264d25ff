// The screenshot writer: decode what it wrote and compare.
#include <gtest/gtest.h>
#include <zlib.h>

#include "PngWriter.h"

namespace {

// Reads a big-endian 32-bit value, the byte order PNG uses for chunk lengths and CRCs.
uint32_t Read32(const std::vector<uint8_t>& b, size_t at)
{
    return (uint32_t(b[at]) << 24) | (uint32_t(b[at + 1]) << 16) | (uint32_t(b[at + 2]) << 8) | b[at + 3];
}

TEST(PngWriter, DecodesToTheSamePixels)
{
    const int w = 3, h = 2;
    const uint32_t pixels[w * h] = {0x00FF0000, 0x0000FF00, 0x000000FF, 0x00123456, 0x00FFFFFF, 0x00000000};
    const std::vector<uint8_t> file = png::Encode(w, h, pixels);
    // The file must be longer than the signature, an IHDR of 12 + 13 bytes, and two chunks with no
    // data.
    ASSERT_GT(file.size(), 8u + 25 + 12 + 12);
    EXPECT_EQ(std::vector<uint8_t>(file.begin(), file.begin() + 8),
              (std::vector<uint8_t>{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'}));

    // chunks: length, type, data, CRC over type and data
    size_t at = 8;
    std::vector<uint8_t> idat;
    std::vector<std::string> types;
    // Each chunk wraps its data in 12 bytes of length, type and CRC, so the walk stops when fewer
    // than 12 bytes remain; the check after the loop shows no bytes are left over.
    while (at + 12 <= file.size()) {
        const uint32_t length = Read32(file, at);
        const std::string type(file.begin() + static_cast<long>(at) + 4, file.begin() + static_cast<long>(at) + 8);
        types.push_back(type);
        const uint8_t* data = file.data() + at + 8;
        // The CRC covers the type and the data, which is length + 4 bytes starting at the type.
        EXPECT_EQ(Read32(file, at + 8 + length), crc32(0, file.data() + at + 4, length + 4)) << type;
        if (type == "IHDR") {
            EXPECT_EQ(Read32(file, at + 8), 3u);
            EXPECT_EQ(Read32(file, at + 12), 2u);
            // Bit depth 8 and colour type 2 mean 8-bit RGB with no alpha.
            EXPECT_EQ(data[8], 8);
            EXPECT_EQ(data[9], 2);
        }
        if (type == "IDAT") idat.assign(data, data + length);
        at += 12 + length;
    }
    EXPECT_EQ(types, (std::vector<std::string>{"IHDR", "IDAT", "IEND"}));
    EXPECT_EQ(at, file.size());

    // Each scanline is one filter byte followed by 3 bytes per pixel: 2 × (1 + 9) = 20 bytes.
    std::vector<uint8_t> raw(h * (1 + 3 * w));
    uLongf rawSize = static_cast<uLongf>(raw.size());
    ASSERT_EQ(uncompress(raw.data(), &rawSize, idat.data(), static_cast<uLong>(idat.size())), Z_OK);
    ASSERT_EQ(rawSize, raw.size());
    // Each row starts with filter 0, then each pixel's low three bytes from high to low; the top
    // byte is not written.
    const std::vector<uint8_t> expected{0, 0xFF, 0,    0,    0,    0xFF, 0,    0, 0, 0xFF,
                                        0, 0x12, 0x34, 0x56, 0xFF, 0xFF, 0xFF, 0, 0, 0};
    EXPECT_EQ(raw, expected);
}

}  // namespace
