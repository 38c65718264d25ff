// CArray and the typed arrays of the MFC-like layer. Indexes are int; an
// index outside the array (and a negative size or count) throws
// CInvalidArgException, as the plug-in's exports expect; running out of
// memory throws CMemoryException. The arrays are not copyable; Copy() copies
// the elements.
#pragma once

#include <climits>
#include <cstddef>
#include <vector>

#include "AfxException.h"
#include "AfxObject.h"
#include "AfxString.h"
#include "AfxTypes.h"

template <class TYPE, class ARG_TYPE = const TYPE&> class CArray : public CObject {
public:
    CArray() = default;
    CArray(const CArray&) = delete;
    CArray& operator=(const CArray&) = delete;

    int GetSize() const { return static_cast<int>(m_data.size()); }
    int GetCount() const { return GetSize(); }
    int GetUpperBound() const { return GetSize() - 1; }
    bool IsEmpty() const { return m_data.empty(); }

    // New elements are value-initialised (0 for numbers and pointers).
    void SetSize(int newSize, int growBy = -1)
    {
        (void)growBy;
        if (newSize < 0) AfxThrowInvalidArgException();
        afx_detail::guardAlloc([&] { return m_data.resize(static_cast<size_t>(newSize)), 0; });
    }
    void FreeExtra() { m_data.shrink_to_fit(); }
    void RemoveAll() { m_data.clear(); }

    const TYPE& GetAt(int index) const { return m_data[checked(index)]; }
    TYPE& GetAt(int index) { return m_data[checked(index)]; }
    void SetAt(int index, ARG_TYPE element) { m_data[checked(index)] = element; }
    TYPE& ElementAt(int index) { return m_data[checked(index)]; }
    const TYPE& ElementAt(int index) const { return m_data[checked(index)]; }
    TYPE& operator[](int index) { return ElementAt(index); }
    const TYPE& operator[](int index) const { return GetAt(index); }
    TYPE* GetData() { return m_data.data(); }
    const TYPE* GetData() const { return m_data.data(); }

    // Grows the array to index + 1 when needed.
    void SetAtGrow(int index, ARG_TYPE element)
    {
        if (index < 0) AfxThrowInvalidArgException();
        if (index >= GetSize()) {
            const TYPE copy(element);  // element may lie inside the array
            SetSize(grownSize(index, 0));
            m_data[static_cast<size_t>(index)] = copy;
        } else {
            m_data[static_cast<size_t>(index)] = element;
        }
    }
    int Add(ARG_TYPE element)
    {
        const int index = GetSize();
        SetAtGrow(index, element);
        return index;
    }
    // Index of the first appended element.
    int Append(const CArray& other)
    {
        const int first = GetSize();
        const std::vector<TYPE> copy(other.m_data);  // other may be this array
        SetSize(grownSize(first, static_cast<int>(copy.size()) - 1));
        for (size_t i = 0; i < copy.size(); ++i) m_data[static_cast<size_t>(first) + i] = copy[i];
        return first;
    }
    void Copy(const CArray& other)
    {
        if (this != &other) afx_detail::guardAlloc([&] { return m_data = other.m_data, 0; });
    }

    // Inserts count copies of element at index (growing the array when index
    // lies beyond its end); index < 0 or count <= 0 throw.
    void InsertAt(int index, ARG_TYPE element, int count = 1)
    {
        if (index < 0 || count <= 0) AfxThrowInvalidArgException();
        const TYPE copy(element);
        if (index >= GetSize()) {
            SetSize(grownSize(index, count - 1));
            for (int i = 0; i < count; ++i) m_data[static_cast<size_t>(index + i)] = copy;
            return;
        }
        grownSize(GetSize(), count);
        afx_detail::guardAlloc(
            [&] { return m_data.insert(m_data.begin() + index, static_cast<size_t>(count), copy), 0; });
    }
    void InsertAt(int start, const CArray* other)
    {
        if (other == nullptr || start < 0) AfxThrowInvalidArgException();
        if (other->IsEmpty()) return;
        const std::vector<TYPE> copy(other->m_data);
        if (start > GetSize()) SetSize(start);
        grownSize(GetSize(), static_cast<int>(copy.size()));
        afx_detail::guardAlloc([&] { return m_data.insert(m_data.begin() + start, copy.begin(), copy.end()), 0; });
    }
    // Removes count elements from index; the range must lie within the array.
    void RemoveAt(int index, int count = 1)
    {
        if (index < 0 || count < 0 || static_cast<long long>(index) + count > GetSize()) AfxThrowInvalidArgException();
        m_data.erase(m_data.begin() + index, m_data.begin() + index + count);
    }

private:
    size_t checked(int index) const
    {
        if (index < 0 || index >= GetSize()) AfxThrowInvalidArgException();
        return static_cast<size_t>(index);
    }
    // index + extra + 1 elements, refused when that does not fit an int.
    static int grownSize(int index, int extra)
    {
        const long long n = static_cast<long long>(index) + extra + 1;
        if (n > INT_MAX) AfxThrowMemoryException();
        return static_cast<int>(n);
    }

    std::vector<TYPE> m_data;
};

class CStringArray : public CArray<CString, const CString&> {};
class CByteArray : public CArray<BYTE, BYTE> {};
class CWordArray : public CArray<WORD, WORD> {};
class CDWordArray : public CArray<DWORD, DWORD> {};
class CUIntArray : public CArray<UINT, UINT> {};
class CPtrArray : public CArray<void*, void*> {};
// Holds views; the owner deletes the objects.
class CObArray : public CArray<CObject*, CObject*> {};
