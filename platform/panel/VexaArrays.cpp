// CStringArray and CByteArray of the panel run time (see VexaMfc.h).
#include <climits>
#include <cstdlib>
#include <cstring>
#include <new>
#include <stdexcept>

#include "VexaMfc.h"

namespace {

// Returns the new capacity for an array that must hold at least needed elements. With growBy 0 the
// step is an eighth of the current capacity, kept between 4 and 1024. For example, current 0 gives
// step 4, current 80 gives step 10, and current 16384 gives step 1024. If that step is still short
// of needed, needed itself is used. Requests above INT_MAX / 2 throw std::bad_alloc, so current +
// step cannot overflow int.
int nextCapacity(int current, int growBy, int needed)
{
    if (needed > INT_MAX / 2) throw std::bad_alloc();
    int step = growBy > 0 ? growBy : (current / 8 < 4 ? 4 : (current / 8 > 1024 ? 1024 : current / 8));
    int capacity = current + step;
    return capacity < needed ? needed : capacity;
}

// Indexed access throws std::out_of_range here, while CString::GetAt answers '\0' for a bad index.
void checkIndex(int index, int size)
{
    if (index < 0 || index >= size) throw std::out_of_range("array index out of range");
}

}  // namespace

// ---------------------------------------------------------------- CStringArray

CStringArray::CStringArray() : m_pData(nullptr), m_nSize(0), m_nMaxSize(0), m_nGrowBy(0)
{}

CStringArray::~CStringArray()
{
    RemoveAll();
}

// Storage is raw memory; only the first m_nSize slots hold constructed CStrings. Each live element
// is moved into the new block and the moved-from one is destroyed before the old block is freed.
// If the allocation throws, the array is left unchanged.
void CStringArray::Grow(int minCapacity)
{
    if (minCapacity <= m_nMaxSize) return;
    int capacity = nextCapacity(m_nMaxSize, m_nGrowBy, minCapacity);
    CString* block = static_cast<CString*>(::operator new(sizeof(CString) * static_cast<std::size_t>(capacity)));
    for (int i = 0; i < m_nSize; ++i) {
        new (&block[i]) CString(std::move(m_pData[i]));
        m_pData[i].~CString();
    }
    ::operator delete(m_pData);
    m_pData = block;
    m_nMaxSize = capacity;
}

// A negative growBy keeps the current growth step. Growing constructs empty strings in the new
// slots. Shrinking destroys the trailing strings but keeps the capacity.
void CStringArray::SetSize(int newSize, int growBy)
{
    if (growBy >= 0) m_nGrowBy = growBy;
    if (newSize < 0) newSize = 0;
    if (newSize > m_nSize) {
        Grow(newSize);
        for (int i = m_nSize; i < newSize; ++i) new (&m_pData[i]) CString();
    } else {
        for (int i = newSize; i < m_nSize; ++i) m_pData[i].~CString();
    }
    m_nSize = newSize;
}

// This also frees the block and resets the capacity, so the next Add allocates afresh.
void CStringArray::RemoveAll()
{
    for (int i = 0; i < m_nSize; ++i) m_pData[i].~CString();
    ::operator delete(m_pData);
    m_pData = nullptr;
    m_nSize = 0;
    m_nMaxSize = 0;
}

const CString& CStringArray::GetAt(int index) const
{
    checkIndex(index, m_nSize);
    return m_pData[index];
}

void CStringArray::SetAt(int index, const char* text)
{
    checkIndex(index, m_nSize);
    m_pData[index] = text;
}

CString& CStringArray::ElementAt(int index)
{
    checkIndex(index, m_nSize);
    return m_pData[index];
}

int CStringArray::Add(const char* text)
{
    CString copy(text);
    return Add(copy);
}

int CStringArray::Add(const CString& text)
{
    // Grow relocates every element, so a reference into the array would no longer be valid once it
    // runs; the copy is taken first.
    CString copy(text);  // text may be an element of this array
    Grow(m_nSize + 1);
    new (&m_pData[m_nSize]) CString(std::move(copy));
    // Returns the index of the element just added.
    return m_nSize++;
}

int CStringArray::Append(const CStringArray& other)
{
    // Returns the index of the first appended element. The count is read before the loop, so
    // appending an array to itself doubles it once.
    int first = m_nSize;
    int count = other.m_nSize;
    for (int i = 0; i < count; ++i) Add(other.m_pData[i]);
    return first;
}

void CStringArray::Copy(const CStringArray& other)
{
    if (this == &other) return;
    SetSize(other.m_nSize);
    for (int i = 0; i < m_nSize; ++i) m_pData[i] = other.m_pData[i];
}

// An index at or past the end pads with empty strings up to index, then fills count copies. For
// example, size 2 with InsertAt(5, "x", 2) gives size 7: slots 2 to 4 are empty and slots 5 and 6
// hold "x".
void CStringArray::InsertAt(int index, const char* text, int count)
{
    if (index < 0 || count <= 0) return;
    // The value is built before any resizing or shifting, so text is read while the array is still
    // unchanged.
    CString value(text);
    if (index >= m_nSize) {
        SetSize(index + count);
        for (int i = index; i < index + count; ++i) m_pData[i] = value;
        return;
    }
    int oldSize = m_nSize;
    SetSize(m_nSize + count);
    // This shifts from back to front so that no element is overwritten before it has moved. For
    // example, size 3, index 1, count 2 moves element 2 to slot 4 and element 1 to slot 3.
    for (int i = oldSize - 1; i >= index; --i) m_pData[i + count] = std::move(m_pData[i]);
    for (int i = index; i < index + count; ++i) m_pData[i] = value;
}

void CStringArray::RemoveAt(int index, int count)
{
    if (index < 0 || count <= 0 || index >= m_nSize) return;
    // count is clamped to the tail, so size 5 with RemoveAt(1, 10) removes 4 and leaves 1. SetSize
    // then destroys the moved-from slots at the end.
    if (count > m_nSize - index) count = m_nSize - index;
    for (int i = index + count; i < m_nSize; ++i) m_pData[i - count] = std::move(m_pData[i]);
    SetSize(m_nSize - count);
}

// ------------------------------------------------------------------ CByteArray

CByteArray::CByteArray() : m_pData(nullptr), m_nSize(0), m_nMaxSize(0), m_nGrowBy(0)
{}

CByteArray::~CByteArray()
{
    std::free(m_pData);
}

void CByteArray::Grow(int minCapacity)
{
    if (minCapacity <= m_nMaxSize) return;
    int capacity = nextCapacity(m_nMaxSize, m_nGrowBy, minCapacity);
    // realloc keeps the existing bytes. On failure the old block and capacity stay as they were
    // before the throw.
    void* block = std::realloc(m_pData, static_cast<std::size_t>(capacity));
    if (block == nullptr) throw std::bad_alloc();
    m_pData = static_cast<BYTE*>(block);
    m_nMaxSize = capacity;
}

void CByteArray::SetSize(int newSize, int growBy)
{
    if (growBy >= 0) m_nGrowBy = growBy;
    if (newSize < 0) newSize = 0;
    if (newSize > m_nSize) {
        Grow(newSize);
        // New bytes are zero-filled. Shrinking only lowers m_nSize and keeps the capacity.
        std::memset(m_pData + m_nSize, 0, static_cast<std::size_t>(newSize - m_nSize));
    }
    m_nSize = newSize;
}

void CByteArray::RemoveAll()
{
    std::free(m_pData);
    m_pData = nullptr;
    m_nSize = 0;
    m_nMaxSize = 0;
}

BYTE CByteArray::GetAt(int index) const
{
    checkIndex(index, m_nSize);
    return m_pData[index];
}

void CByteArray::SetAt(int index, BYTE value)
{
    checkIndex(index, m_nSize);
    m_pData[index] = value;
}

BYTE& CByteArray::ElementAt(int index)
{
    checkIndex(index, m_nSize);
    return m_pData[index];
}

int CByteArray::Add(BYTE value)
{
    Grow(m_nSize + 1);
    m_pData[m_nSize] = value;
    return m_nSize++;
}

int CByteArray::Append(const CByteArray& other)
{
    int first = m_nSize;
    int count = other.m_nSize;
    if (count == 0) return first;
    Grow(m_nSize + count);  // other may be this array: copy after growing
    std::memmove(m_pData + m_nSize, other.m_pData, static_cast<std::size_t>(count));
    m_nSize += count;
    return first;
}

void CByteArray::Copy(const CByteArray& other)
{
    if (this == &other) return;
    SetSize(other.m_nSize);
    // The size check skips memcpy when m_pData may still be null.
    if (m_nSize > 0) std::memcpy(m_pData, other.m_pData, static_cast<std::size_t>(m_nSize));
}

void CByteArray::InsertAt(int index, BYTE value, int count)
{
    if (index < 0 || count <= 0) return;
    if (index >= m_nSize) {
        SetSize(index + count);
    } else {
        int oldSize = m_nSize;
        SetSize(m_nSize + count);
        // For example, size 3 with InsertAt(1, 0xFF, 2) moves bytes 1 and 2 to slots 3 and 4, then
        // the memset below fills slots 1 and 2. When index is past the end, SetSize has already
        // zero-filled the gap before index.
        std::memmove(m_pData + index + count, m_pData + index, static_cast<std::size_t>(oldSize - index));
    }
    std::memset(m_pData + index, value, static_cast<std::size_t>(count));
}

void CByteArray::RemoveAt(int index, int count)
{
    if (index < 0 || count <= 0 || index >= m_nSize) return;
    if (count > m_nSize - index) count = m_nSize - index;
    // Only m_nSize drops; the capacity is kept.
    std::memmove(m_pData + index, m_pData + index + count, static_cast<std::size_t>(m_nSize - index - count));
    m_nSize -= count;
}
