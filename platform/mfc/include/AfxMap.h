// CMap: a hash map with MFC's interface over a hash table that grows with its
// contents (InitHashTable only sets the starting bucket count). Keys hash
// through HashKey<ARG_KEY>, which the integer, pointer and CString keys have
// here; specialise it for a key of your own:
//   template <> inline UINT HashKey<CCellID>(CCellID key) { ... }
// Positions (GetStartPosition / GetNextAssoc) stay valid until the map is
// changed.
#pragma once

#include <cstdint>
#include <functional>
#include <type_traits>
#include <unordered_map>

#include "AfxException.h"
#include "AfxObject.h"
#include "AfxString.h"
#include "AfxTypes.h"

namespace afx_detail {
// Spreads the bits of an integer key (keys such as (column << 16) | row
// differ only in a few bits).
inline UINT mixBits(uint64_t v)
{
    v ^= v >> 33;
    v *= 0xff51afd7ed558ccdULL;
    v ^= v >> 33;
    v *= 0xc4ceb9fe1a85ec53ULL;
    v ^= v >> 33;
    return static_cast<UINT>(v);
}
}  // namespace afx_detail

template <class ARG_KEY> inline UINT HashKey(ARG_KEY key)
{
    using Key = std::decay_t<ARG_KEY>;
    static_assert(std::is_integral<Key>::value || std::is_enum<Key>::value || std::is_pointer<Key>::value,
                  "specialise HashKey for this key type");
    if constexpr (std::is_pointer<Key>::value) {
        return afx_detail::mixBits(reinterpret_cast<uintptr_t>(key));
    } else {
        return afx_detail::mixBits(static_cast<uint64_t>(key));
    }
}

// FNV-1a over the text's units.
inline UINT AfxHashText(const XCHAR* text)
{
    uint32_t h = 2166136261u;
    if (text != nullptr)
        for (; *text != 0; ++text) {
            h ^= static_cast<uint16_t>(*text);
            h *= 16777619u;
        }
    return h;
}
template <> inline UINT HashKey<const CString&>(const CString& key)
{
    return AfxHashText(key);
}
template <> inline UINT HashKey<CString>(CString key)
{
    return AfxHashText(key);
}
template <> inline UINT HashKey<LPCTSTR>(LPCTSTR key)
{
    return AfxHashText(key);
}

template <class KEY, class ARG_KEY, class VALUE, class ARG_VALUE> class CMap : public CObject {
    struct Hasher {
        size_t operator()(const KEY& key) const
        {
            using Arg = std::remove_reference_t<ARG_KEY>;
            if constexpr (std::is_reference<ARG_KEY>::value && !std::is_const<Arg>::value) {
                KEY copy(key);  // HashKey takes a modifiable reference
                return HashKey<ARG_KEY>(copy);
            } else {
                return HashKey<ARG_KEY>(key);
            }
        }
    };
    using Table = std::unordered_map<KEY, VALUE, Hasher>;

public:
    explicit CMap(int blockSize = 10) { (void)blockSize; }
    CMap(const CMap&) = delete;
    CMap& operator=(const CMap&) = delete;

    int GetCount() const { return static_cast<int>(m_table.size()); }
    int GetSize() const { return GetCount(); }
    bool IsEmpty() const { return m_table.empty(); }
    // Sets the starting bucket count (the table still grows as it fills).
    void InitHashTable(UINT hashSize, BOOL allocNow = TRUE)
    {
        (void)allocNow;
        afx_detail::guardAlloc([&] { return m_table.rehash(hashSize), 0; });
    }
    UINT GetHashTableSize() const { return static_cast<UINT>(m_table.bucket_count()); }

    BOOL Lookup(ARG_KEY key, VALUE& value) const
    {
        const auto it = m_table.find(key);
        if (it == m_table.end()) return FALSE;
        value = it->second;
        return TRUE;
    }
    // The value of key, created (value-initialised) when absent.
    VALUE& operator[](ARG_KEY key)
    {
        return afx_detail::guardAlloc([&]() -> VALUE& { return m_table[key]; });
    }
    void SetAt(ARG_KEY key, ARG_VALUE value) { (*this)[key] = value; }
    BOOL RemoveKey(ARG_KEY key) { return m_table.erase(key) != 0 ? TRUE : FALSE; }
    void RemoveAll() { m_table.clear(); }

    POSITION GetStartPosition() const { return toPosition(m_table.begin()); }
    // The entry at pos; pos moves to the next entry (null after the last).
    void GetNextAssoc(POSITION& pos, KEY& key, VALUE& value) const
    {
        if (pos == nullptr) AfxThrowInvalidArgException();
        const auto* entry = reinterpret_cast<const typename Table::value_type*>(pos);
        auto it = m_table.find(entry->first);
        if (it == m_table.end()) AfxThrowInvalidArgException();
        key = it->first;
        value = it->second;
        pos = toPosition(++it);
    }

private:
    POSITION toPosition(typename Table::const_iterator it) const
    {
        if (it == m_table.end()) return nullptr;
        return reinterpret_cast<POSITION>(const_cast<typename Table::value_type*>(&*it));
    }

    Table m_table;
};
