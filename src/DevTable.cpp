/*
 * Implements rows whose column layout is held in one process-wide registry, a table that merges
 * other tables by key position, and an array that owns string lists. CDevRow sizes its DWORD and
 * text arrays from the registry when it is constructed, compares rows by their key columns, and
 * serializes only DWORD and text columns, in registry order, through COwnerArchive. Columns must
 * be set before rows are made, because rows made earlier keep their old sizes. Loading reads into
 * a temporary and rewinds the archive on failure, so a row or table changes only after every value
 * was read.
 */
#include "DevTable.h"

#include "OwnerArchive.h"

namespace {

// The column registry shared by all rows.
struct ColumnRegistry {
    int count = 0;
    CStringArray names;
    CDWordArray kinds;
    CDWordArray keys;
    // Raised by both constructors and lowered by the destructor; assignment leaves it alone.
    int liveRows = 0;
};

ColumnRegistry& registry()
{
    static ColumnRegistry r;
    return r;
}

// The smallest number of bytes a stored row takes: 4 per DWORD or text
// column, and at least 1, so that a row count never exceeds the bytes left.
long long minRowBytes()
{
    const ColumnRegistry& r = registry();
    long long n = 0;
    for (int i = 0; i < r.count; ++i)
        if (r.kinds[i] == CDevRow::COLUMN_DWORD || r.kinds[i] == CDevRow::COLUMN_STRING) n += 4;
    // Two DWORD columns and one text column give 12; with no such column the answer is 1, so a row
    // count is still checked.
    return n > 0 ? n : 1;
}

}  // namespace

int COwnerObject::Serialize(COwnerArchive&)
{
    // The base object stores nothing and reports success.
    return 0;
}

// ------------------------------------------------------------------ CDevRow

int CDevRow::SetColumnCount(int n)
{
    ColumnRegistry& r = registry();
    // Rows that already exist are not resized.
    r.names.SetSize(n);
    r.kinds.SetSize(n);
    r.keys.SetSize(n);
    r.count = n;
    return n;
}

int CDevRow::GetColumnCount()
{
    return registry().count;
}

int CDevRow::SetColumn(int index, DWORD kind, const CString& name, DWORD keyFlag)
{
    ColumnRegistry& r = registry();
    // An index out of range changes nothing and answers 0.
    if (index < 0 || index >= r.count) return 0;
    r.kinds[index] = kind;
    r.names[index] = name;
    r.keys[index] = keyFlag;
    return 1;
}

int CDevRow::FindColumn(const CString& name)
{
    const ColumnRegistry& r = registry();
    // A name that is not found answers 10 or more, never a valid index: 10 with no columns, count
    // + 10 otherwise (13 for three columns).
    if (r.count == 0) return 10;
    for (int i = 0; i < r.count; ++i)
        if (r.names[i] == name) return i;
    return r.count + 10;
}

int CDevRow::GetLiveRows()
{
    return registry().liveRows;
}

CDevRow::CDevRow()
{
    m_dwords.SetSize(registry().count);
    m_strings.SetSize(registry().count);
    ++registry().liveRows;
}

CDevRow::CDevRow(const CDevRow& other) : COwnerObject(other)
{
    m_dwords.Copy(other.m_dwords);
    m_strings.Copy(other.m_strings);
    ++registry().liveRows;
}

CDevRow& CDevRow::operator=(const CDevRow& other)
{
    m_dwords.Copy(other.m_dwords);
    m_strings.Copy(other.m_strings);
    return *this;
}

CDevRow::~CDevRow()
{
    --registry().liveRows;
}

bool CDevRow::GetDWordNoThrow(int column, DWORD& value) const
{
    // Checks against this row's own array size, which can differ from the registry's current
    // count.
    if (column < 0 || column >= m_dwords.GetSize()) return false;
    value = m_dwords[column];
    return true;
}

int CDevRow::compareKeys(const CDevRow& other) const
{
    const ColumnRegistry& r = registry();
    for (int i = 0; i < r.count; ++i) {
        // Only columns whose key flag is exactly 1 take part. The first key that differs decides,
        // so column order sets priority, and rows equal in every key compare as 0.
        if (r.keys[i] != 1) continue;
        if (r.kinds[i] == COLUMN_DWORD) {
            if (i >= m_dwords.GetSize() || i >= other.m_dwords.GetSize()) continue;  // a row of another layout
            const DWORD a = m_dwords[i], b = other.m_dwords[i];
            if (a != b) return a < b ? -1 : 1;
        } else if (r.kinds[i] == COLUMN_STRING) {
            if (i >= m_strings.GetSize() || i >= other.m_strings.GetSize()) continue;
            const int c = m_strings[i].Compare(other.m_strings[i]);
            if (c != 0) return c;
        }
    }
    return 0;
}

int CDevRow::Serialize(COwnerArchive& archive)
{
    // Every mode other than STORING loads.
    if (archive.GetMode() == COwnerArchive::STORING) return store(archive);
    return load(archive);
}

int CDevRow::store(COwnerArchive& archive) const
{
    const ColumnRegistry& r = registry();
    for (int i = 0; i < r.count; ++i) {
        if (r.kinds[i] == COLUMN_DWORD) {
            if (!archive.SvrWriteValue(static_cast<uint32_t>(m_dwords.GetAt(i)))) return kWriteFailed;
        } else if (r.kinds[i] == COLUMN_STRING) {
            // A text outside the code page is written with its replacement
            // characters; one that is not written at all would leave the
            // following columns unreadable.
            const int before = archive.GetPosition();
            if (!archive.SvrWriteString(m_strings.GetAt(i)) && archive.GetPosition() == before) return kWriteFailed;
        }
    }
    return 0;
}

int CDevRow::load(COwnerArchive& archive)
{
    const WORD version = archive.SvrReadVersion();
    // A newer version returns how far ahead it is, for example 3 against kRowVersion 1 gives 2,
    // and nothing more is read.
    if (version > kRowVersion) return version - kRowVersion;
    const ColumnRegistry& r = registry();
    CDevRow row;  // read aside: a short archive leaves this row as it was
    // Taken after the version, so a rewind goes back to the first column's bytes.
    const int start = archive.GetPosition();
    for (int i = 0; i < r.count; ++i) {
        bool ok = true;
        if (r.kinds[i] == COLUMN_DWORD) {
            uint32_t value = 0;
            ok = archive.SvrReadValue(value);
            // row was sized from the registry, so index i is in range.
            if (ok) row.m_dwords[i] = value;
        } else if (r.kinds[i] == COLUMN_STRING) {
            ok = archive.SvrReadString(row.m_strings[i]);
        }
        if (!ok) {
            archive.RestorePosition(start);
            return kShortArchive;
        }
    }
    *this = row;
    return 0;
}

// ---------------------------------------------------------------- CDevTable

int CDevTable::Add(const CDevRow& row)
{
    // m_nCount follows the array size after every change.
    const int index = m_rows.Add(row);
    m_nCount = m_rows.GetSize();
    return index;
}

void CDevTable::RemoveAt(int index)
{
    m_rows.RemoveAt(index);
    // Releases the spare capacity left after removal.
    m_rows.FreeExtra();
    m_nCount = m_rows.GetSize();
}

int CDevTable::Merge(const CDevTable& other, bool replace)
{
    // Merging an empty table changes nothing and answers -1.
    if (other.m_nCount == 0) return -1;
    // A table merged with itself merges a copy of its rows: the rows are
    // removed and inserted below.
    CArray<CDevRow, const CDevRow&> own;
    if (&other == this) own.Copy(m_rows);
    const CArray<CDevRow, const CDevRow&>* source = &other == this ? &own : &other.m_rows;
    if (m_nCount == 0) {
        // Into an empty table the rows are copied as they are, at index 0.
        m_rows.Copy(*source);
        m_nCount = m_rows.GetSize();
        return 0;
    }
    const CDevRow& first = (*source)[0];
    const CDevRow& last = (*source)[source->GetSize() - 1];
    int at = 0;
    // at lands just past the last row below the source's first row: keys 1, 3, 5 with a first key
    // of 4 give 2.
    for (int i = 0; i < m_nCount; ++i)
        if (m_rows[i] < first) at = i + 1;
    if (replace) {
        int end = -1;  // the last row <= other's last row
        for (int i = 0; i < m_nCount; ++i)
            if (m_rows[i] <= last) end = i;
        if (end >= at) m_rows.RemoveAt(at, end - at + 1);
    }
    // Inserts every source row at that position and answers it.
    m_rows.InsertAt(at, source);
    m_nCount = m_rows.GetSize();
    return at;
}

int CDevTable::Serialize(COwnerArchive& archive)
{
    if (archive.GetMode() == COwnerArchive::STORING) {
        // The count goes first; the first failing row's code is returned, and bytes already
        // written stay written.
        if (!archive.SvrWriteValue(static_cast<uint32_t>(m_nCount))) return CDevRow::kWriteFailed;
        for (int i = 0; i < m_nCount; ++i) {
            const int result = m_rows[i].Serialize(archive);
            if (result != 0) return result;
        }
        return 0;
    }
    const WORD version = archive.SvrReadVersion();
    if (version > CDevRow::kRowVersion) return version - CDevRow::kRowVersion;
    const int start = archive.GetPosition();
    uint32_t count = 0;
    const long long left = archive.SvrGetLength() - static_cast<long long>(start) - 4;
    // 1000 rows of at least 12 bytes need 12000 bytes; fewer bytes left rejects the count before
    // any row is allocated. The 64-bit product cannot overflow.
    if (!archive.SvrReadValue(count) || static_cast<long long>(count) * minRowBytes() > left) {
        archive.RestorePosition(start);
        return CDevRow::kShortArchive;
    }
    CArray<CDevRow, const CDevRow&> rows;  // read aside: the table changes only when every row was read
    rows.SetSize(static_cast<int>(count));
    for (int i = 0; i < rows.GetSize(); ++i) {
        // Each row reads its own version through CDevRow::load.
        const int result = rows[i].Serialize(archive);
        if (result != 0) {
            archive.RestorePosition(start);
            return result;
        }
    }
    m_rows.Copy(rows);
    m_nCount = m_rows.GetSize();
    return 0;
}

// ----------------------------------------------------------- CDataTypeArray

CStringArray* CDataTypeArray::GetAt(int index) const
{
    // After SetSize the entries are null until SetAt fills them, so this can return null.
    if (index < 0 || index >= GetSize()) AfxThrowInvalidArgException();
    return m_lists[static_cast<size_t>(index)].get();
}

int CDataTypeArray::Add(const CStringArray& list)
{
    auto copy = std::make_unique<CStringArray>();
    copy->Copy(list);
    m_lists.push_back(std::move(copy));
    return GetSize() - 1;
}

bool CDataTypeArray::SetAt(int index, const CStringArray& list)
{
    if (index < 0 || index >= GetSize()) return false;
    auto& entry = m_lists[static_cast<size_t>(index)];
    // Creates the list for an entry that SetSize left empty.
    if (!entry) entry = std::make_unique<CStringArray>();
    entry->Copy(list);
    return true;
}

void CDataTypeArray::SetSize(int n)
{
    if (n < 0) AfxThrowInvalidArgException();
    // Drops every list, including those below n.
    m_lists.clear();
    m_lists.resize(static_cast<size_t>(n));
}
