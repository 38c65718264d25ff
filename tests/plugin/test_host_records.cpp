// The host driver kit's records in the plug-in: the archive, the channel
// record, the column registry, rows, tables and the list array.
#include <cstring>
#include <gtest/gtest.h>

#include "ChlInfo.h"
#include "DevTable.h"
#include "OwnerArchive.h"
#include "WinStringConvert.h"
#include "support/MfcTestSupport.h"

namespace {

using plugintest::throwsInvalidArg;

TEST(OwnerArchive, GrowsBy16534AndIsCutWhenTheModeChanges)
{
    // In storing mode the buffer grows in steps of 16534 bytes. Ten bytes give length 16534 at
    // position 10; switching to loading cuts the length to 10 and rewinds to 0.
    COwnerArchive archive(COwnerArchive::STORING);
    const BYTE ten[10] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    EXPECT_TRUE(archive.SvrWrite(ten, 10));
    EXPECT_EQ(archive.SvrGetLength(), 16534);
    EXPECT_EQ(archive.GetPosition(), 10);
    archive.SvrChangeMode(COwnerArchive::LOADING);
    EXPECT_EQ(archive.SvrGetLength(), 10);
    EXPECT_EQ(archive.GetPosition(), 0);
    archive.SvrChangeMode(COwnerArchive::LOADING);  // same mode: nothing
    EXPECT_EQ(archive.SvrGetLength(), 10);

    // A write past the grown size grows to position + n when that is larger.
    COwnerArchive big;
    std::vector<BYTE> bytes(20000, 0xAB);
    EXPECT_TRUE(big.SvrWrite(bytes.data(), 20000));
    EXPECT_EQ(big.SvrGetLength(), 20000);
    EXPECT_TRUE(big.SvrWrite(bytes.data(), 1));
    EXPECT_EQ(big.SvrGetLength(), 20000 + 16534);
}

TEST(OwnerArchive, ReadsNeverRunPastTheBytes)
{
    COwnerArchive archive;
    const uint32_t value = 0x11223344;
    // One 32-bit value: the archive holds 4 bytes.
    archive.SvrWriteValue(value);
    BYTE out[8] = {0};
    EXPECT_FALSE(archive.SvrRead(out, 5));  // switches to loading: 4 bytes, rewound
    EXPECT_EQ(archive.GetMode(), COwnerArchive::LOADING);
    EXPECT_EQ(archive.GetPosition(), 0);
    // A negative count or a null buffer is refused.
    EXPECT_FALSE(archive.SvrRead(out, -1));
    EXPECT_FALSE(archive.SvrRead(nullptr, 1));
    EXPECT_TRUE(archive.SvrRead(out, 3));
    EXPECT_EQ(out[0], 0x44);  // little-endian
    // A read asking for more bytes than remain fails and leaves the position at 3.
    EXPECT_FALSE(archive.SvrRead(out, 2));
    EXPECT_EQ(archive.GetPosition(), 3);
    EXPECT_TRUE(archive.SvrRead(out, 1));
    EXPECT_EQ(out[0], 0x11);
    // At position 4 this still returns 0x3344, the archive's first word, without moving; an empty
    // archive gives 0.
    EXPECT_EQ(archive.SvrReadVersion(), 0x3344);
    EXPECT_EQ(archive.GetPosition(), 4);  // unchanged by SvrReadVersion
    EXPECT_EQ(COwnerArchive(COwnerArchive::LOADING).SvrReadVersion(), 0);
}

// A plain 92-byte block, written and read as one value by its raw bytes.
struct Block92 {
    BYTE bytes[92];
};

TEST(OwnerArchive, TypedValuesBoolsAndTheBlock)
{
    COwnerArchive archive;
    Block92 block;
    for (int i = 0; i < 92; ++i) block.bytes[i] = static_cast<BYTE>(i);
    EXPECT_TRUE(archive.SvrWriteValue(static_cast<BYTE>(0xFE)));
    EXPECT_TRUE(archive.SvrWriteValue(static_cast<WORD>(0xBEEF)));
    EXPECT_TRUE(archive.SvrWriteValue(static_cast<int32_t>(-5)));
    EXPECT_TRUE(archive.SvrWriteValue(static_cast<uint64_t>(0x0102030405060708ULL)));
    EXPECT_TRUE(archive.SvrWriteValue(2.5));
    EXPECT_TRUE(archive.SvrWriteBool(true));
    EXPECT_TRUE(archive.SvrWriteValue(static_cast<BYTE>(2)));  // a bool byte that is not 1
    EXPECT_TRUE(archive.SvrWriteValue(block));
    archive.SvrChangeMode(COwnerArchive::LOADING);
    // Each value takes exactly its own size with no padding. Byte, word, int32, uint64 and double
    // take 23 bytes, the two bools 1 each, and the block 92: 117 bytes in all.
    EXPECT_EQ(archive.SvrGetLength(), 1 + 2 + 4 + 8 + 8 + 1 + 1 + 92);
    BYTE b = 0;
    WORD w = 0;
    int32_t i = 0;
    uint64_t q = 0;
    double d = 0;
    bool t = false, f = true;
    Block92 back;
    EXPECT_TRUE(archive.SvrReadValue(b) && archive.SvrReadValue(w) && archive.SvrReadValue(i) &&
                archive.SvrReadValue(q) && archive.SvrReadValue(d) && archive.SvrReadBool(t) &&
                archive.SvrReadBool(f) && archive.SvrReadValue(back));
    EXPECT_EQ(b, 0xFE);
    EXPECT_EQ(w, 0xBEEF);
    EXPECT_EQ(i, -5);
    EXPECT_EQ(q, 0x0102030405060708ULL);
    EXPECT_EQ(d, 2.5);
    EXPECT_TRUE(t);
    EXPECT_FALSE(f);  // true only for 1
    EXPECT_EQ(std::memcmp(back.bytes, block.bytes, 92), 0);
    // Every byte has been read, so one more bool read fails.
    EXPECT_FALSE(archive.SvrReadBool(t));
}

TEST(OwnerArchive, TextsInTheAnsiCodePage)
{
    // The code page is restored at the end. If 1252 cannot be set, two CJK characters replace the
    // accented text.
    const UINT saved = GetAnsiCodePage();
    const bool western = SetAnsiCodePage(1252) || GetAnsiCodePage() == 1252;
    const CString text = western ? CString(_T("caf\u00e9")) : CString(_T("\u901a\u8baf"));
    COwnerArchive archive;
    EXPECT_TRUE(archive.SvrWriteString(text));
    EXPECT_TRUE(archive.SvrWriteString(CString()));
    archive.SvrChangeMode(COwnerArchive::LOADING);
    EXPECT_EQ(archive.SvrGetLength(), 4 + 4 + 4);  // u32 + 4 bytes (either code page), u32 0
    CString back, empty(_T("x"));
    EXPECT_TRUE(archive.SvrReadString(back));
    // An empty text is stored as a length of 0 alone, and reading it clears the target: "x"
    // becomes empty.
    EXPECT_TRUE(archive.SvrReadString(empty));
    EXPECT_EQ(back, text);
    EXPECT_TRUE(empty.IsEmpty());

    // A character outside the code page: written with its replacement, reported.
    COwnerArchive lossy;
    EXPECT_FALSE(lossy.SvrWriteString(CString(_T("\u0e01"))));
    // The write still happened: a 4-byte length plus one replacement byte gives position 5.
    EXPECT_EQ(lossy.GetPosition(), 5);
    SetAnsiCodePage(saved);
}

TEST(OwnerArchive, ATextLongerThanTheArchiveIsRefused)
{
    COwnerArchive archive;
    archive.SvrWriteValue(static_cast<uint32_t>(0xFFFFFFF0u));  // claims 4 GB
    archive.SvrWrite("abc", 3);
    archive.SvrChangeMode(COwnerArchive::LOADING);
    CString text(_T("kept"));
    // The length claims more bytes than remain. The read fails, the target keeps "kept", and the
    // position goes back to 0, before the length.
    EXPECT_FALSE(archive.SvrReadString(text));
    EXPECT_EQ(text, _T("kept"));
    EXPECT_EQ(archive.GetPosition(), 0);
}

TEST(ChlInfo, DefaultsAndCopy)
{
    // A new channel record has index -1, type class -1, full name "0" and an empty channel name.
    SChlInfo info;
    EXPECT_EQ(info.m_nIndex, -1);
    EXPECT_EQ(info.m_nTypeClass, -1);
    EXPECT_EQ(info.m_strFullName, _T("0"));
    EXPECT_TRUE(info.m_strChannelName.IsEmpty());
    info.m_nIndex = 3;
    info.m_nTypeClass = 1;
    info.m_strComment = _T("c");
    info.m_list1.Add(_T("a"));
    info.m_list2.Add(_T("b"));
    SChlInfo copy;
    copy.m_list1.Add(_T("old"));
    // Assignment replaces the target's lists rather than appending to them.
    copy = info;
    EXPECT_EQ(copy.m_nIndex, 3);
    EXPECT_EQ(copy.m_nTypeClass, 1);
    EXPECT_EQ(copy.m_strComment, _T("c"));
    ASSERT_EQ(copy.m_list1.GetSize(), 1);  // emptied, then the source's entries
    EXPECT_EQ(copy.m_list1[0], _T("a"));
    const SChlInfo constructed(info);
    EXPECT_EQ(constructed.m_list2[0], _T("b"));
}

// Columns: 0 "id" DWORD key, 1 "name" text key, 2 "value" DWORD.
class DevRows : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Columns are static and shared by all rows, so the registry is cleared first. A missed
        // FindColumn returns the column count plus 10, which is 10 here.
        CDevRow::SetColumnCount(0);
        EXPECT_EQ(CDevRow::FindColumn(_T("id")), 10);  // nothing registered
        EXPECT_EQ(CDevRow::SetColumnCount(3), 3);
        EXPECT_EQ(CDevRow::SetColumn(0, CDevRow::COLUMN_DWORD, _T("id"), 1), 1);
        EXPECT_EQ(CDevRow::SetColumn(1, CDevRow::COLUMN_STRING, _T("name"), 1), 1);
        // The last argument sets a key column: id and name are keys, value is not. SetColumn
        // returns 0 for index 3, past the count of 3.
        EXPECT_EQ(CDevRow::SetColumn(2, CDevRow::COLUMN_DWORD, _T("value"), 0), 1);
        EXPECT_EQ(CDevRow::SetColumn(3, CDevRow::COLUMN_DWORD, _T("extra"), 0), 0);
    }
    // The registry is also cleared afterwards, so tests outside this fixture see no columns.
    void TearDown() override { CDevRow::SetColumnCount(0); }

    // Sets the id by index and the other two columns by name.
    static CDevRow row(DWORD id, const XCHAR* name, DWORD value = 0)
    {
        CDevRow r;
        r.SetDWord(0, id);
        r.SetString(_T("name"), CString(name));
        r.SetDWord(_T("value"), value);
        return r;
    }
    static CDevTable& fill(CDevTable& t, std::initializer_list<DWORD> ids)
    {
        for (DWORD id : ids) t.Add(row(id, _T("n"), id * 10));
        return t;
    }
    static std::vector<DWORD> ids(const CDevTable& t)
    {
        // Reads column 0 of each row, in table order.
        std::vector<DWORD> v;
        for (int i = 0; i < t.GetCount(); ++i) v.push_back(t.GetAt(i).GetDWord(0));
        return v;
    }
};

TEST_F(DevRows, ColumnsByIndexAndName)
{
    EXPECT_EQ(CDevRow::FindColumn(_T("name")), 1);
    EXPECT_EQ(CDevRow::FindColumn(_T("Name")), 13);  // exact match only; count + 10
    // GetLiveRows counts the row objects that exist; the scope below adds one and gives it back.
    const int live = CDevRow::GetLiveRows();
    {
        CDevRow r = row(5, _T("x"), 7);
        EXPECT_EQ(CDevRow::GetLiveRows(), live + 1);
        EXPECT_EQ(r.GetDWord(_T("value")), 7u);
        EXPECT_EQ(r.GetString(1), _T("x"));
        // An unknown name or an index past the count throws an invalid argument. GetDWordNoThrow
        // returns false instead and leaves v as it was.
        EXPECT_TRUE(throwsInvalidArg([&] { r.GetDWord(_T("missing")); }));
        EXPECT_TRUE(throwsInvalidArg([&] { r.SetString(3, _T("y")); }));
        DWORD v = 99;
        EXPECT_FALSE(r.GetDWordNoThrow(3, v));
        EXPECT_EQ(v, 99u);
        EXPECT_TRUE(r.GetDWordNoThrow(2, v));
        EXPECT_EQ(v, 7u);
    }
    EXPECT_EQ(CDevRow::GetLiveRows(), live);
}

TEST_F(DevRows, ComparesKeyColumnsOnly)
{
    // Only the key columns are compared, id before name. The id compares unsigned, so 0xFFFFFFFF
    // is the largest; names compare by ordinal, so "B" comes before "a".
    EXPECT_TRUE(row(1, _T("a"), 1) == row(1, _T("a"), 2));  // value is no key
    EXPECT_TRUE(row(1, _T("b")) > row(1, _T("a")));
    EXPECT_TRUE(row(1, _T("z")) < row(2, _T("a")));           // column order
    EXPECT_TRUE(row(0xFFFFFFFF, _T("a")) > row(1, _T("a")));  // unsigned
    EXPECT_TRUE(row(1, _T("B")) < row(1, _T("a")));           // ordinal texts
    EXPECT_TRUE(row(1, _T("a")) <= row(1, _T("a")));
    EXPECT_TRUE(row(1, _T("a")) >= row(1, _T("a")));
    EXPECT_TRUE(row(1, _T("a")) != row(1, _T("b")));
}

TEST_F(DevRows, RowRoundTripAndNewerVersions)
{
    COwnerArchive archive;
    CDevRow stored = row(7, _T("abc"), 42);
    // Both the write and the read return 0 on success.
    EXPECT_EQ(archive.SvrWriteObject(stored), 0);
    CDevRow loaded;
    EXPECT_EQ(archive.SvrReadObject(loaded), 0);
    EXPECT_EQ(loaded.GetDWord(0), 7u);
    EXPECT_EQ(loaded.GetString(1), _T("abc"));
    EXPECT_EQ(loaded.GetDWord(2), 42u);

    // The version is the archive's first two bytes; above 20000 nothing is read.
    for (DWORD first : {20001u, 20005u, 65535u}) {
        COwnerArchive newer;
        CDevRow r = row(first, _T("x"));
        newer.SvrWriteObject(r);
        CDevRow target = row(1, _T("kept"));
        // The read returns the first word minus 20000: 20001 gives 1 and 65535 gives 45535. The
        // position stays at 0 and the target is untouched.
        EXPECT_EQ(newer.SvrReadObject(target), static_cast<int>(first) - 20000);
        EXPECT_EQ(newer.GetPosition(), 0);
        EXPECT_EQ(target.GetString(1), _T("kept"));
    }
    COwnerArchive older;  // at or below 20000 the row is read
    CDevRow r19999 = row(19999, _T("y"));
    older.SvrWriteObject(r19999);
    CDevRow target;
    EXPECT_EQ(older.SvrReadObject(target), 0);
    EXPECT_EQ(target.GetDWord(0), 19999u);
}

TEST_F(DevRows, AShortArchiveIsRefusedAndChangesNothing)
{
    COwnerArchive full;
    CDevRow stored = row(7, _T("abcdef"), 42);
    full.SvrWriteObject(stored);
    full.SvrChangeMode(COwnerArchive::LOADING);
    const int length = full.SvrGetLength();
    // Every cut from 0 bytes up to one short of the full row returns kShortArchive and leaves all
    // three columns and the position as they were.
    for (int cut = 0; cut < length; ++cut) {
        COwnerArchive shortArchive;
        shortArchive.SvrWrite(full.GetBuffer().GetData(), cut);
        CDevRow target = row(1, _T("kept"), 2);
        EXPECT_EQ(shortArchive.SvrReadObject(target), CDevRow::kShortArchive) << cut;
        EXPECT_EQ(target.GetDWord(0), 1u);
        EXPECT_EQ(target.GetString(1), _T("kept"));
        EXPECT_EQ(target.GetDWord(2), 2u);
        EXPECT_EQ(shortArchive.GetPosition(), 0);
    }
}

TEST_F(DevRows, TableRoundTripAndRefusedCounts)
{
    CDevTable table;
    fill(table, {1, 2, 3});
    COwnerArchive archive;
    EXPECT_EQ(archive.SvrWriteObject(table), 0);
    CDevTable back;
    EXPECT_EQ(archive.SvrReadObject(back), 0);
    EXPECT_EQ(ids(back), (std::vector<DWORD>{1, 2, 3}));
    EXPECT_EQ(back.GetAt(2).GetDWord(2), 30u);

    COwnerArchive hostile;  // a row count the archive cannot hold
    // The archive claims 0x00FF0000 rows but holds only four more bytes. The read is refused and
    // the table keeps its row 9.
    hostile.SvrWriteValue(static_cast<uint32_t>(0x00FF0000u));
    hostile.SvrWriteValue(static_cast<uint32_t>(1));
    CDevTable kept;
    fill(kept, {9});
    EXPECT_EQ(hostile.SvrReadObject(kept), CDevRow::kShortArchive);
    EXPECT_EQ(ids(kept), (std::vector<DWORD>{9}));

    COwnerArchive truncated;
    // One byte short of a full table: still refused, and the table keeps its old row.
    truncated.SvrWrite(archive.GetBuffer().GetData(), archive.SvrGetLength() - 1);
    EXPECT_EQ(truncated.SvrReadObject(kept), CDevRow::kShortArchive);
    EXPECT_EQ(ids(kept), (std::vector<DWORD>{9}));
}

TEST_F(DevRows, MergeAndRemove)
{
    CDevTable empty, target, other;
    // Merging an empty table returns -1. Merging into an empty table copies the rows and returns
    // 0.
    EXPECT_EQ(target.Merge(empty, false), -1);
    fill(other, {4, 6});
    EXPECT_EQ(target.Merge(other, false), 0);  // into an empty table: a copy
    EXPECT_EQ(ids(target), (std::vector<DWORD>{4, 6}));

    // Merge inserts the other table's rows before the first row not less than their first key, and
    // returns that index. With replace, the target rows whose keys lie in the other's
    // first-to-last range are dropped first. For example, {1,3,5,7} with {4,6} drops 5 and gives
    // {1,3,4,6,7} at index 2.
    struct Case {
        std::initializer_list<DWORD> table, other;
        bool replace;
        int index;
        std::vector<DWORD> after;
    } cases[] = {
        {{1, 3, 5, 7}, {4, 6}, false, 2, {1, 3, 4, 6, 5, 7}},
        {{1, 3, 5, 7}, {4, 6}, true, 2, {1, 3, 4, 6, 7}},
        {{1, 3, 5, 7}, {3, 5}, true, 1, {1, 3, 5, 7}},
        {{1, 3}, {0}, false, 0, {0, 1, 3}},
        {{1, 3}, {9}, true, 2, {1, 3, 9}},
        {{1, 3, 5}, {0, 9}, true, 0, {0, 9}},
    };
    for (const Case& c : cases) {
        CDevTable t, o;
        fill(t, c.table);
        fill(o, c.other);
        EXPECT_EQ(t.Merge(o, c.replace), c.index);
        EXPECT_EQ(ids(t), c.after);
        EXPECT_EQ(t.GetCount(), static_cast<int>(c.after.size()));
    }
    // A table merged with itself: replacing leaves it as it was, inserting
    // adds a copy of its rows.
    for (const bool replace : {true, false}) {
        CDevTable self;
        fill(self, {1, 3, 5});
        // The last row's value reads 50 either way, so the rows copied from the table itself keep
        // their columns.
        EXPECT_EQ(self.Merge(self, replace), 0);
        EXPECT_EQ(ids(self), replace ? (std::vector<DWORD>{1, 3, 5}) : (std::vector<DWORD>{1, 3, 5, 1, 3, 5}));
        EXPECT_EQ(self.GetCount(), replace ? 3 : 6);
        EXPECT_EQ(self.GetAt(self.GetCount() - 1).GetDWord(2), 50u);
    }
    target.RemoveAt(0);
    EXPECT_EQ(ids(target), (std::vector<DWORD>{6}));
    // Removing an index past the end throws an invalid argument.
    EXPECT_TRUE(throwsInvalidArg([&] { target.RemoveAt(1); }));
}

TEST(DataTypeArray, OwnedListsByIndex)
{
    // Each entry is a list owned by the array: Add stores a copy, so a later Add to `one` leaves
    // entry 0 with a single string.
    CDataTypeArray lists;
    CStringArray one;
    one.Add(_T("BOOL"));
    EXPECT_EQ(lists.Add(one), 0);
    one.Add(_T("INT"));
    EXPECT_EQ(lists.GetAt(0)->GetSize(), 1);  // a copy
    // SetAt past the size fails. SetSize grows the array with null entries, which SetAt can then
    // fill.
    EXPECT_FALSE(lists.SetAt(1, one));
    lists.SetSize(2);
    EXPECT_EQ(lists.GetSize(), 2);
    EXPECT_EQ(lists.GetAt(0), nullptr);
    EXPECT_TRUE(lists.SetAt(1, one));
    EXPECT_EQ(lists.GetAt(1)->GetAt(1), _T("INT"));
    // GetAt past the size throws an invalid argument.
    EXPECT_TRUE(throwsInvalidArg([&] { lists.GetAt(2); }));
}

}  // namespace
