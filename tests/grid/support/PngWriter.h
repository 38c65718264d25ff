// A small PNG writer for screenshots: 8-bit RGB, one IDAT compressed with
// zlib, no filtering.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace png {

// Encodes width x height pixels given as 32-bit BGRX (as a top-down DIB holds
// them, stride = 4 x width) into a PNG file image.
std::vector<uint8_t> Encode(int width, int height, const uint32_t* bgrx);
// Encodes and writes to path; false when the file cannot be written.
bool Write(const std::string& path, int width, int height, const uint32_t* bgrx);

}  // namespace png
