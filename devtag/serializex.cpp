/*
 * Writes and reads the u32-length-prefixed strings described in serializex.h, checking a stored
 * length against the bytes the reader still holds before allocating anything for it.
 */
#include "serializex.h"

#include <cstdlib>
#include <cstring>
#include <limits>

namespace utils {

void Serialize(imemorywrite* writer, const std::string& text)
{
    if (writer == nullptr) return;
    if (text.size() > std::numeric_limits<uint32_t>::max()) return;  // the format's length word cannot describe it
    const uint32_t length = static_cast<uint32_t>(text.size());
    Serialize(writer, length);
    writer->write(reinterpret_cast<const uint8_t*>(text.data()), length);
}

bool Deserialize(imemoryread* reader, std::string& text)
{
    if (reader == nullptr) return false;
    uint32_t length = 0;
    if (!Deserialize(reader, length)) return false;
    const uint64_t pos = reader->tell_read();
    const uint64_t size = reader->size();
    // Checked before the allocation, so a forged length word cannot ask for more memory than the
    // input can fill; size - pos cannot underflow once pos <= size.
    if (pos > size || length > size - pos) return false;
    // length + 1 cannot wrap: length is at most 0xFFFFFFFF, held in 64 bits.
    const uint64_t blockSize = static_cast<uint64_t>(length) + 1;
    if (blockSize > std::numeric_limits<size_t>::max()) return false;
    char* block = static_cast<char*>(std::malloc(static_cast<size_t>(blockSize)));
    if (block == nullptr) return false;
    // The extra terminator lets strlen stop at the first NUL of the bytes read, e.g. length 4 with
    // bytes 'a','b',0,'c' gives "ab".
    block[length] = '\0';
    if (!reader->read(reinterpret_cast<uint8_t*>(block), length)) {
        std::free(block);
        return false;
    }
    // The block is freed before a failed assign's exception goes on, so it is not leaked.
    try {
        text.assign(block, std::strlen(block));
    } catch (...) {
        std::free(block);
        throw;
    }
    std::free(block);
    return true;
}

}  // namespace utils
