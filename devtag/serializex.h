// Serialization primitives: fixed-size values and length-prefixed strings
// into and out of the byte buffers of memorybuffer.h.
//
// String layout used by every format of the library: u32 byte length, then
// that many bytes, no terminator, no padding. The encoding of the bytes is the
// business of the format that holds the string.
#pragma once

#include <cstdint>
#include <string>
#include <type_traits>

#include "memorybuffer.h"

namespace utils {

// Writes sizeof(T) bytes of value (little-endian as it lies in memory);
// nothing for a null writer.
template <class T> void Serialize(imemorywrite* writer, const T& value)
{
    static_assert(std::is_trivially_copyable<T>::value, "fixed-size values only");
    if (writer == nullptr) return;
    writer->write(reinterpret_cast<const uint8_t*>(&value), sizeof(T));
}

// Reads sizeof(T) bytes into value; false (value unchanged) for a null reader
// or short input.
template <class T> bool Deserialize(imemoryread* reader, T& value)
{
    static_assert(std::is_trivially_copyable<T>::value, "fixed-size values only");
    if (reader == nullptr) return false;
    T tmp;
    if (!reader->read(reinterpret_cast<uint8_t*>(&tmp), sizeof(T))) return false;
    value = tmp;
    return true;
}

// u32 byte length, then the bytes. Nothing for a null writer. A text longer
// than 0xFFFFFFFF bytes cannot be stored: nothing is written.
void Serialize(imemorywrite* writer, const std::string& text);

// Reads u32 length + bytes. False for a null reader, a short length or fewer
// than length bytes left (the four length bytes then stay consumed). The text
// is cut at its first NUL although all its bytes are consumed. On failure text
// is unchanged.
bool Deserialize(imemoryread* reader, std::string& text);

}  // namespace utils
