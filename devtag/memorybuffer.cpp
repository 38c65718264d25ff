/*
 * memoryRef reads from borrowed bytes, while MemoryBuffer owns malloc storage and tracks its
 * length, capacity and separate read and write positions. write and seek_write grow storage
 * through _addAllocLength. _addAllocLength in turn calls _setAllocLength, the only place that
 * reallocates, so a failed realloc leaves the pointer and the capacity untouched. The from
 * overloads copy bytes out of any imemoryread into storage of exactly the requested size.
 */
#include "memorybuffer.h"

#include <cstdlib>
#include <cstring>
#include <limits>
#include <new>
#include <utility>

namespace utils {

namespace {
constexpr uint64_t kAllOnes = std::numeric_limits<uint64_t>::max();
}  // namespace

// ---------------------------------------------------------------- memoryRef

uint64_t memoryRef::seek_read(uint64_t position)
{
    // A position equal to the size is refused here, unlike in MemoryBuffer: with size 10, seeking
    // to 10 answers all ones.
    if (position >= m_size) return kAllOnes;
    m_readPos = position;
    return m_readPos;
}

bool memoryRef::read(uint8_t* destination, uint64_t length)
{
    // m_readPos <= m_size always holds, so the subtraction cannot wrap.
    if (length > m_size - m_readPos) return false;
    // For empty reads memcpy is skipped, so it is never handed a null pointer.
    if (length != 0) std::memcpy(destination, m_data + m_readPos, static_cast<size_t>(length));
    m_readPos += length;
    return true;
}

// ------------------------------------------------------------- MemoryBuffer

MemoryBuffer::MemoryBuffer(MemoryBuffer&& other) noexcept
    : m_data(other.m_data), m_length(other.m_length), m_readPos(other.m_readPos), m_writePos(other.m_writePos),
      m_capacity(other.m_capacity)
{
    // The moved-from buffer is left empty, so its destructor frees nothing.
    other.m_data = nullptr;
    other.m_length = other.m_readPos = other.m_writePos = other.m_capacity = 0;
}

MemoryBuffer& MemoryBuffer::operator=(MemoryBuffer&& other) noexcept
{
    if (this == &other) return *this;
    // This buffer's storage is freed first, so after the swaps the source holds only zeros and
    // null.
    clear();
    std::swap(m_data, other.m_data);
    std::swap(m_length, other.m_length);
    std::swap(m_readPos, other.m_readPos);
    std::swap(m_writePos, other.m_writePos);
    std::swap(m_capacity, other.m_capacity);
    return *this;
}

MemoryBuffer::~MemoryBuffer()
{
    clear();
}

uint64_t MemoryBuffer::seek_read(uint64_t position)
{
    const uint64_t previous = m_readPos;
    if (position <= m_length) m_readPos = position;
    return previous;
}

bool MemoryBuffer::read(uint8_t* destination, uint64_t length)
{
    // Every step that moves m_readPos or shrinks m_length keeps m_readPos <= m_length: seek_read
    // bounds it, while set_length, from and clear reset it.
    if (length > m_length - m_readPos) return false;
    if (length != 0) std::memcpy(destination, m_data + m_readPos, static_cast<size_t>(length));
    m_readPos += length;
    return true;
}

bool MemoryBuffer::_setAllocLength(uint64_t n)
{
    if (n == m_capacity) return true;
    // This check matters where size_t is 32 bits wide.
    if (n > std::numeric_limits<size_t>::max()) return false;
    // A size of 0 frees the storage rather than calling realloc with 0, whose result depends on
    // the implementation.
    if (n == 0) {
        std::free(m_data);
        m_data = nullptr;
        m_capacity = 0;
        return true;
    }
    void* p = std::realloc(m_data, static_cast<size_t>(n));
    if (p == nullptr) return false;  // the old storage is still valid and still ours
    m_data = static_cast<uint8_t*>(p);
    m_capacity = n;
    return true;
}

void MemoryBuffer::_addAllocLength(uint64_t need)
{
    uint64_t capacity;
    // With capacity 100, a need of 30 doubles it to 200, while a need of 150 gives 250.
    if (need <= m_capacity) {
        if (m_capacity > kAllOnes / 2) throw std::bad_alloc();
        capacity = 2 * m_capacity;
    } else {
        if (need > kAllOnes - m_capacity) throw std::bad_alloc();
        capacity = m_capacity + need;
    }
    if (!_setAllocLength(capacity)) throw std::bad_alloc();
}

void MemoryBuffer::write(const uint8_t* source, uint64_t length)
{
    if (length == 0) return;
    if (length > kAllOnes - m_writePos) throw std::bad_alloc();
    const uint64_t end = m_writePos + length;
    // The need is the shortfall. With capacity 100, write position 90 and length 30, the end is
    // 120 and the need is 20, so the capacity doubles to 200.
    if (end > m_capacity) _addAllocLength(end - m_capacity);
    std::memcpy(m_data + m_writePos, source, static_cast<size_t>(length));
    m_writePos = end;
    if (m_writePos > m_length) m_length = m_writePos;
}

uint64_t MemoryBuffer::seek_write(uint64_t position)
{
    const uint64_t previous = m_writePos;
    if (position > m_capacity) {
        if (position > kAllOnes / 2) throw std::bad_alloc();
        // Because 2 * position always exceeds the capacity, growth is capacity + 2 * position:
        // capacity 100 and position 150 give 400.
        _addAllocLength(2 * position);
    }
    m_writePos = position;
    if (m_writePos > m_length) m_length = m_writePos;
    return previous;
}

uint64_t MemoryBuffer::set_length(uint64_t n)
{
    const uint64_t previous = m_length;
    if (!_setAllocLength(n)) throw std::bad_alloc();
    m_length = n;
    // Both positions reset even when n equals the old length.
    m_readPos = m_writePos = 0;
    return previous;
}

bool MemoryBuffer::from(imemoryread* reader, uint64_t n)
{
    if (reader == nullptr) return false;
    const uint64_t size = reader->size();
    const uint64_t pos = reader->tell_read();
    // The reader is checked before anything in this buffer changes.
    if (pos > size || n > size - pos) return false;
    if (static_cast<const imemory*>(reader) == static_cast<const imemory*>(this))
        return false;  // reading a buffer into itself would free its own source
    if (!_setAllocLength(n)) return false;
    m_length = n;
    m_readPos = m_writePos = 0;
    // For n == 0 the read is skipped, since m_data is then null.
    return n == 0 || reader->read(m_data, n);
}

bool MemoryBuffer::from(imemoryread* reader, uint64_t position, uint64_t n)
{
    if (reader == nullptr) return false;
    const uint64_t kept = reader->seek_read(position);
    // Success is judged by tell_read because the value seek_read returns means different things
    // for different readers.
    if (reader->tell_read() != position) {
        // Refused seek: reading from wherever the reader happens to be would
        // hand back the wrong bytes.
        return false;
    }
    const bool ok = from(reader, n);
    reader->seek_read(kept);
    return ok;
}

void MemoryBuffer::clear()
{
    // A buffer that is already empty returns here.
    if (m_data == nullptr && m_capacity == 0 && m_length == 0) return;
    std::free(m_data);
    m_data = nullptr;
    m_length = m_readPos = m_writePos = m_capacity = 0;
}

}  // namespace utils
