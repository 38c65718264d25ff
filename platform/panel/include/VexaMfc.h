// The panel run time's MFC-compatible narrow string and array classes.
//
// The host exports CString, CStringArray, CByteArray and the empty-string
// object _afxPchNil; a driver compiles against this header and leaves their
// out-of-line members undefined, to be resolved when the host loads it.
// CArray is a template and therefore lives wholly in this header.
//
// CString keeps one pointer to its characters; a CStringData header lies just
// before them. The shared empty string (_afxPchNil) has a reference count of
// -1 and is never written or freed.
#pragma once

#include <cstddef>
#include <utility>
#include <vector>

typedef unsigned char BYTE;
typedef unsigned int DWORD;  // 32 bits on every panel

struct CStringData {
    long nRefs;        // -1 for the shared empty string
    int nDataLength;   // characters, without the terminator
    int nAllocLength;  // capacity, without the terminator
    char* data() { return reinterpret_cast<char*>(this + 1); }
};

// Characters of the shared empty string (its CStringData lies before them).
extern const char* _afxPchNil;

class CString {
public:
    CString() : m_pchData(const_cast<char*>(_afxPchNil)) {}
    CString(const CString& other);
    CString(CString&& other) noexcept : m_pchData(other.m_pchData) { other.m_pchData = const_cast<char*>(_afxPchNil); }
    CString(const char* text);              // null gives the empty string
    CString(const char* text, int length);  // at most length characters
    CString(char ch, int repeat = 1);
    ~CString();

    CString& operator=(const CString& other);
    CString& operator=(CString&& other) noexcept
    {
        std::swap(m_pchData, other.m_pchData);
        return *this;
    }
    CString& operator=(const char* text);
    CString& operator=(char ch);

    CString& operator+=(const CString& other);
    CString& operator+=(const char* text);
    CString& operator+=(char ch);

    int GetLength() const { return GetData()->nDataLength; }
    bool IsEmpty() const { return GetData()->nDataLength == 0; }
    void Empty();

    char GetAt(int index) const;     // 0 for an index outside the text
    void SetAt(int index, char ch);  // ignored outside the text
    char operator[](int index) const { return GetAt(index); }
    operator const char*() const { return m_pchData; }
    const char* GetString() const { return m_pchData; }

    int Compare(const char* text) const;
    int CompareNoCase(const char* text) const;

    CString Mid(int first) const;
    CString Mid(int first, int count) const;
    CString Left(int count) const;
    CString Right(int count) const;

    int Find(char ch, int start = 0) const;  // -1 when absent
    int Find(const char* text, int start = 0) const;
    int ReverseFind(char ch) const;
    int Replace(const char* oldText, const char* newText);

    CString& MakeUpper();
    CString& MakeLower();
    CString& TrimLeft();  // white space
    CString& TrimRight();
    CString& TrimLeft(char ch);
    CString& TrimRight(char ch);
    CString& Trim()
    {
        TrimRight();
        return TrimLeft();
    }

    // Buffer access: GetBuffer makes room for at least minLength characters;
    // ReleaseBuffer fixes the length (-1: up to the first NUL).
    char* GetBuffer(int minLength = 0);
    char* GetBufferSetLength(int length);
    void ReleaseBuffer(int newLength = -1);

    void Format(const char* format, ...)
#if defined(__GNUC__)
        __attribute__((format(printf, 2, 3)))
#endif
        ;

private:
    CStringData* GetData() const
    {
        return reinterpret_cast<CStringData*>(m_pchData) - 1;
    }
    void AllocBuffer(int length);  // replaces the pointer with a fresh block
    void Release();                // back to the shared empty string
    void AssignCopy(const char* text, int length);
    void ConcatInPlace(const char* text, int length);

    char* m_pchData;
};

CString operator+(const CString& a, const CString& b);
CString operator+(const CString& a, const char* b);
CString operator+(const char* a, const CString& b);
CString operator+(const CString& a, char b);
bool operator==(const CString& a, const CString& b);
bool operator==(const CString& a, const char* b);
bool operator==(const char* a, const CString& b);
bool operator!=(const CString& a, const CString& b);
bool operator!=(const CString& a, const char* b);
bool operator<(const CString& a, const CString& b);

// An array of CString (index from 0). Not copyable; Copy() copies contents.
class CStringArray {
public:
    CStringArray();
    ~CStringArray();
    CStringArray(const CStringArray&) = delete;
    CStringArray& operator=(const CStringArray&) = delete;

    int GetSize() const { return m_nSize; }
    int GetCount() const { return m_nSize; }
    int GetUpperBound() const { return m_nSize - 1; }
    bool IsEmpty() const { return m_nSize == 0; }
    void SetSize(int newSize, int growBy = -1);  // negative sizes count as 0
    void RemoveAll();

    const CString& GetAt(int index) const;  // index must be valid
    void SetAt(int index, const char* text);
    CString& ElementAt(int index);
    CString& operator[](int index) { return ElementAt(index); }
    const CString& operator[](int index) const { return GetAt(index); }
    const CString* GetData() const { return m_pData; }
    CString* GetData() { return m_pData; }

    int Add(const char* text);
    int Add(const CString& text);
    int Append(const CStringArray& other);
    void Copy(const CStringArray& other);
    void InsertAt(int index, const char* text, int count = 1);
    void RemoveAt(int index, int count = 1);

private:
    void Grow(int minCapacity);

    CString* m_pData;
    int m_nSize;
    int m_nMaxSize;
    int m_nGrowBy;
};

// An array of bytes (index from 0). Not copyable; Copy() copies contents.
class CByteArray {
public:
    CByteArray();
    ~CByteArray();
    CByteArray(const CByteArray&) = delete;
    CByteArray& operator=(const CByteArray&) = delete;

    int GetSize() const { return m_nSize; }
    int GetCount() const { return m_nSize; }
    int GetUpperBound() const { return m_nSize - 1; }
    bool IsEmpty() const { return m_nSize == 0; }
    void SetSize(int newSize, int growBy = -1);  // new bytes are 0
    void RemoveAll();

    BYTE GetAt(int index) const;
    void SetAt(int index, BYTE value);
    BYTE& ElementAt(int index);
    BYTE& operator[](int index) { return ElementAt(index); }
    BYTE operator[](int index) const { return GetAt(index); }
    const BYTE* GetData() const { return m_pData; }
    BYTE* GetData() { return m_pData; }

    int Add(BYTE value);
    int Append(const CByteArray& other);
    void Copy(const CByteArray& other);
    void InsertAt(int index, BYTE value, int count = 1);
    void RemoveAt(int index, int count = 1);

private:
    void Grow(int minCapacity);

    BYTE* m_pData;
    int m_nSize;
    int m_nMaxSize;
    int m_nGrowBy;
};

// A typed array (index from 0), compiled into whoever uses it.
template <class TYPE, class ARG_TYPE = const TYPE&> class CArray {
public:
    CArray() = default;
    CArray(const CArray&) = delete;
    CArray& operator=(const CArray&) = delete;

    int GetSize() const { return static_cast<int>(m_data.size()); }
    int GetCount() const { return GetSize(); }
    int GetUpperBound() const { return GetSize() - 1; }
    bool IsEmpty() const { return m_data.empty(); }
    void SetSize(int newSize, int growBy = -1)
    {
        (void)growBy;
        m_data.resize(newSize > 0 ? static_cast<std::size_t>(newSize) : 0u);
    }
    void RemoveAll() { m_data.clear(); }

    const TYPE& GetAt(int index) const { return m_data.at(static_cast<std::size_t>(index)); }
    void SetAt(int index, ARG_TYPE value) { m_data.at(static_cast<std::size_t>(index)) = value; }
    TYPE& ElementAt(int index) { return m_data.at(static_cast<std::size_t>(index)); }
    TYPE& operator[](int index) { return ElementAt(index); }
    const TYPE& operator[](int index) const { return GetAt(index); }
    TYPE* GetData() { return m_data.data(); }
    const TYPE* GetData() const { return m_data.data(); }

    int Add(ARG_TYPE value)
    {
        m_data.push_back(value);
        return GetSize() - 1;
    }
    void RemoveAt(int index, int count = 1)
    {
        if (index < 0 || count <= 0 || index >= GetSize()) return;
        int end = index + count > GetSize() ? GetSize() : index + count;
        m_data.erase(m_data.begin() + index, m_data.begin() + end);
    }
    void InsertAt(int index, ARG_TYPE value, int count = 1)
    {
        if (index < 0 || count <= 0) return;
        if (index > GetSize()) m_data.resize(static_cast<std::size_t>(index));
        m_data.insert(m_data.begin() + index, static_cast<std::size_t>(count), value);
    }
    void Copy(const CArray& other)
    {
        if (this != &other) m_data = other.m_data;
    }
    int Append(const CArray& other)
    {
        int first = GetSize();
        if (this == &other) {
            std::vector<TYPE> copy(other.m_data);
            m_data.insert(m_data.end(), copy.begin(), copy.end());
        } else {
            m_data.insert(m_data.end(), other.m_data.begin(), other.m_data.end());
        }
        return first;
    }

private:
    std::vector<TYPE> m_data;
};
