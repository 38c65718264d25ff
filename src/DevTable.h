// The host driver kit's table records in the plug-in: COwnerObject (an object
// that streams itself through a COwnerArchive), CDevRow with its process-wide
// column registry, CDevTable and CDataTypeArray.
//
// Index errors raise CInvalidArgException (as the MFC arrays do), which the
// exports turn into 0. Loading never reads past the archive's bytes and
// changes nothing when the archive is short.
#pragma once

#include <memory>
#include <vector>

#include "Afx.h"

class COwnerArchive;

class COwnerObject {
public:
    virtual ~COwnerObject() = default;
    // Writes (storing archive) or reads (loading archive) the object; 0 when
    // done. Nothing to stream here.
    virtual int Serialize(COwnerArchive& archive);
};

// One row of columns as the registry describes them: a DWORD and a text per
// column, of which the column's kind says which one counts.
class CDevRow : public COwnerObject {
public:
    enum ColumnKind : DWORD {
        COLUMN_DWORD = 1,
        COLUMN_STRING = 2
    };
    // Loading: the archive holds a newer row format above this version (the
    // result is version - 20000); a short archive. Storing: a value the
    // archive could not take.
    static constexpr int kRowVersion = 20000;
    static constexpr int kShortArchive = -1;
    static constexpr int kWriteFailed = -2;

    // ---- the column registry (process-wide)
    // Sets the column count and sizes the registry's arrays; answers n.
    static int SetColumnCount(int n);
    static int GetColumnCount();
    // 0 when index is not below the count; else fills the column, 1.
    static int SetColumn(int index, DWORD kind, const CString& name, DWORD keyFlag);
    // 10 when no column is registered; the index of the first column of that
    // name; count + 10 when there is none (an index the accessors refuse).
    static int FindColumn(const CString& name);
    static int GetLiveRows();

    CDevRow();
    CDevRow(const CDevRow& other);
    CDevRow& operator=(const CDevRow& other);
    ~CDevRow() override;

    DWORD GetDWord(int column) const { return m_dwords.GetAt(column); }
    void SetDWord(int column, DWORD value) { m_dwords.SetAt(column, value); }
    const CString& GetString(int column) const { return m_strings.GetAt(column); }
    void SetString(int column, const CString& value) { m_strings.SetAt(column, value); }
    DWORD GetDWord(const CString& name) const { return GetDWord(FindColumn(name)); }
    void SetDWord(const CString& name, DWORD value) { SetDWord(FindColumn(name), value); }
    const CString& GetString(const CString& name) const { return GetString(FindColumn(name)); }
    void SetString(const CString& name, const CString& value) { SetString(FindColumn(name), value); }
    // False (value unchanged) when the column is outside the row.
    bool GetDWordNoThrow(int column, DWORD& value) const;

    // Key columns only, in column order: DWORDs compared unsigned, texts with
    // CString::Compare.
    bool operator==(const CDevRow& other) const { return compareKeys(other) == 0; }
    bool operator!=(const CDevRow& other) const { return compareKeys(other) != 0; }
    bool operator<(const CDevRow& other) const { return compareKeys(other) < 0; }
    bool operator>(const CDevRow& other) const { return compareKeys(other) > 0; }
    bool operator<=(const CDevRow& other) const { return compareKeys(other) <= 0; }
    bool operator>=(const CDevRow& other) const { return compareKeys(other) >= 0; }

    // Storing: each registered column in order, a DWORD column as u32, a text
    // column as an ANSI text; kWriteFailed when a value could not be written. Loading: the archive's version (its first
    // two bytes, SvrReadVersion) above 20000 answers version - 20000 and reads nothing; otherwise each column is read
    // in the same way from the position, and a short archive answers kShortArchive with the row unchanged.
    int Serialize(COwnerArchive& archive) override;

private:
    int compareKeys(const CDevRow& other) const;
    int store(COwnerArchive& archive) const;
    int load(COwnerArchive& archive);

    CDWordArray m_dwords;
    CStringArray m_strings;
};

class CDevTable : public COwnerObject {
public:
    CDevTable() = default;
    CDevTable(const CDevTable&) = delete;
    CDevTable& operator=(const CDevTable&) = delete;

    int GetCount() const { return m_nCount; }
    const CDevRow& GetAt(int index) const { return m_rows.GetAt(index); }
    CDevRow& ElementAt(int index) { return m_rows.ElementAt(index); }
    int Add(const CDevRow& row);
    // Deletes one row; the storage shrinks to the exact row count.
    void RemoveAt(int index);

    // -1 when other is empty. Into an empty table every row is copied (0).
    // Otherwise the rows of other go, in their order, after the last row that
    // is less than other's first row; with replace, the rows from there up to
    // the last row that is less than or equal to other's last row are
    // removed first. Answers the insertion index.
    int Merge(const CDevTable& other, bool replace);

    // Storing: u32 row count, then each row. Loading: the version as for a
    // row (above 20000: version - 20000, nothing read), u32 row count, then
    // each row; a short archive or a row count that the archive cannot hold
    // answers CDevRow::kShortArchive with the table unchanged.
    int Serialize(COwnerArchive& archive) override;

private:
    CArray<CDevRow, const CDevRow&> m_rows;
    int m_nCount = 0;
};

// Owned lists of texts by index.
class CDataTypeArray {
public:
    CDataTypeArray() = default;
    CDataTypeArray(const CDataTypeArray&) = delete;
    CDataTypeArray& operator=(const CDataTypeArray&) = delete;

    int GetSize() const { return static_cast<int>(m_lists.size()); }
    // The list at index (null for an empty entry); index outside: throws.
    CStringArray* GetAt(int index) const;
    // A copy of list at the end; its index.
    int Add(const CStringArray& list);
    // Entry index becomes a copy of list (created when null); false when the
    // index is outside.
    bool SetAt(int index, const CStringArray& list);
    // Deletes every list, then n empty (null) entries.
    void SetSize(int n);

private:
    std::vector<std::unique_ptr<CStringArray>> m_lists;
};
