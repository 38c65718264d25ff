// Byte buffers that every serializer and deserializer of the tag library goes
// through: three small interfaces, a growable owning buffer and a read-only
// view over bytes owned by somebody else. Multi-byte values are little-endian
// (both targets are little-endian; values are written as they lie in memory).
#pragma once

#include <cstddef>
#include <cstdint>

namespace utils {

// Slot 0-1. No virtual destructor: objects are never deleted through an
// interface pointer (the destructors are protected to make sure of that).
class imemory {
public:
    virtual uint64_t size() const = 0;
    virtual const uint8_t* data() const = 0;

protected:
    ~imemory() = default;
};

// Slot 2-4.
class imemoryread : public imemory {
public:
    virtual uint64_t tell_read() const = 0;
    virtual uint64_t seek_read(uint64_t position) = 0;
    virtual bool read(uint8_t* destination, uint64_t length) = 0;

protected:
    ~imemoryread() = default;
};

// Slot 5-8.
class imemorywrite : public imemoryread {
public:
    using imemoryread::data;
    virtual uint64_t tell_write() const = 0;
    virtual uint64_t seek_write(uint64_t position) = 0;
    virtual void write(const uint8_t* source, uint64_t length) = 0;
    virtual uint8_t* data() = 0;

protected:
    ~imemorywrite() = default;
};

// Read-only view over a byte block it does not own (the host's configuration
// blob, a section payload). The block must outlive the view.
class memoryRef final : public imemoryread {
public:
    memoryRef(const uint8_t* data, uint64_t size) : m_data(data), m_size(size) {}

    uint64_t size() const override { return m_size; }
    const uint8_t* data() const override { return m_data; }
    uint64_t tell_read() const override { return m_readPos; }
    // position < size: moves there and answers the new position; otherwise
    // the position stays and the answer is all ones.
    uint64_t seek_read(uint64_t position) override;
    // false (nothing copied, position unchanged) when fewer than length bytes
    // are left.
    bool read(uint8_t* destination, uint64_t length) override;

private:
    const uint8_t* m_data;
    uint64_t m_size;
    uint64_t m_readPos = 0;
};

// Growable buffer over C-allocator storage (realloc/free). Movable, not
// copyable.
//
// Allocation failure: the buffer never claims bytes it does not have. When
// storage cannot grow (or a size does not fit the address space) `write`,
// `seek_write` and `set_length` throw std::bad_alloc and leave the buffer
// exactly as it was; `from` answers false instead.
class MemoryBuffer final : public imemorywrite {
public:
    MemoryBuffer() = default;
    MemoryBuffer(MemoryBuffer&& other) noexcept;
    MemoryBuffer& operator=(MemoryBuffer&& other) noexcept;
    MemoryBuffer(const MemoryBuffer&) = delete;
    MemoryBuffer& operator=(const MemoryBuffer&) = delete;
    ~MemoryBuffer();

    uint64_t size() const override { return m_length; }
    uint64_t length() const { return m_length; }
    const uint8_t* data() const override { return m_data; }
    uint8_t* data() override { return m_data; }
    uint64_t capacity() const { return m_capacity; }

    uint64_t tell_read() const override { return m_readPos; }
    // position <= length: moves there. Answers the previous read position in
    // every case (a refused seek shows only through tell_read).
    uint64_t seek_read(uint64_t position) override;
    bool read(uint8_t* destination, uint64_t length) override;

    uint64_t tell_write() const override { return m_writePos; }
    // Moves the write position, growing storage (need = 2 x position) when
    // position exceeds the capacity and the length when it exceeds the length
    // (the bytes in between are unspecified). Answers the previous position.
    uint64_t seek_write(uint64_t position) override;
    // Copies length bytes to the write position, growing as needed; the length
    // follows the write position when it passes the end.
    void write(const uint8_t* source, uint64_t length) override;

    // Storage of exactly n bytes (contents up to min(old, n) kept), length n,
    // both positions 0. Answers the previous length.
    uint64_t set_length(uint64_t n);
    // Copies the next n bytes of reader (which advances by n). False, with
    // this buffer unchanged, for a null reader, fewer than n bytes left or no
    // storage for n bytes.
    bool from(imemoryread* reader, uint64_t n);
    // The same from reader's position `position`; the reader's seek_read
    // result is handed back to seek_read afterwards (MemoryBuffer readers
    // return to where they were). False when the seek is refused.
    bool from(imemoryread* reader, uint64_t position, uint64_t n);
    // Frees the storage; every counter 0.
    void clear();

    // Unchecked byte access; the caller keeps i below the length.
    uint8_t at(uint64_t i) const { return m_data[i]; }
    void set(uint64_t i, uint8_t value) { m_data[i] = value; }

private:
    // Grows the capacity: 2 x capacity when need <= capacity, else
    // capacity + need. Throws std::bad_alloc (buffer unchanged) on failure.
    void _addAllocLength(uint64_t need);
    // Reallocates to exactly n bytes; false (buffer unchanged) on failure.
    bool _setAllocLength(uint64_t n);

    uint8_t* m_data = nullptr;
    uint64_t m_length = 0;
    uint64_t m_readPos = 0;
    uint64_t m_writePos = 0;
    uint64_t m_capacity = 0;
};

// Compression of byte blocks (zlib in the plug-in configuration of the
// library). The run-time configuration has no compression: there both
// functions answer CompressStatus::unsupported and leave `out` untouched; they
// never pretend to have compressed.
enum class CompressStatus {
    done = 0,         // out holds the result
    unsupported = 1,  // this configuration has no compression; out untouched
    failed = 2,       // zlib refused (corrupt data, out of memory); out untouched
    too_small = 3,    // uncompress: `expected` is smaller than the data; out untouched
};
// Compresses n bytes into out (out's previous content is replaced).
CompressStatus compressBytes(const uint8_t* source, uint64_t n, MemoryBuffer& out);
// Uncompresses n bytes that expand to at most `expected` bytes; on success out
// holds exactly the bytes zlib produced.
CompressStatus uncompressBytes(const uint8_t* source, uint64_t n, uint64_t expected, MemoryBuffer& out);
// Whether this configuration compresses at all.
bool hasCompression();

}  // namespace utils
