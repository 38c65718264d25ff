// Sorting rows by a column: text and numeric comparators, both directions,
// the row-number column, the trailing "..." row, comparators that are not a
// strict ordering, and virtual grids.
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "LayoutGrid.h"
#include "UiText.h"

namespace {

// A grid with one fixed row and a column of texts; row heights 10 + index.
void FillColumn(LayoutGrid& grid, const std::vector<const TCHAR*>& texts, int col = 1)
{
    // Row 0 stays the fixed row, so the texts go into rows 1 to n and row i+1 gets height 10 + i;
    // three texts give heights 10, 11 and 12 below the fixed row.
    grid.SetRowCount(static_cast<int>(texts.size()) + 1);
    for (size_t i = 0; i < texts.size(); ++i) {
        grid.SetItemText(static_cast<int>(i) + 1, col, texts[i]);
        grid.SetRowHeight(static_cast<int>(i) + 1, 10 + static_cast<int>(i));
    }
}

// Starts at row 1 by default, which skips the fixed row, so the result compares directly with
// Texts.
std::vector<CString> Column(const LayoutGrid& grid, int col, int from = 1)
{
    std::vector<CString> out;
    for (int row = from; row < grid.GetRowCount(); ++row) out.push_back(grid.GetItemText(row, col));
    return out;
}

// Turns a literal list into CStrings so EXPECT_EQ can compare it with what Column returns.
std::vector<CString> Texts(const std::vector<const TCHAR*>& texts)
{
    return std::vector<CString>(texts.begin(), texts.end());
}

TEST(GridSort, TextAndNumericInBothDirections)
{
    // Each case gives the comparator, the direction and the order expected from the input 9, B,
    // 10, -3, a, 2. By text, code-unit order puts '-' before the digits, the digits before B, and
    // B before a. By number, B and a both count as 0 and fall between -3 and 2, and they keep
    // their input order B, a in both directions.
    struct Case {
        bool numeric;
        BOOL ascending;
        std::vector<const TCHAR*> expected;
    } cases[] = {
        {false, TRUE, {_T("-3"), _T("10"), _T("2"), _T("9"), _T("B"), _T("a")}},
        {false, FALSE, {_T("a"), _T("B"), _T("9"), _T("2"), _T("10"), _T("-3")}},
        {true, TRUE, {_T("-3"), _T("B"), _T("a"), _T("2"), _T("9"), _T("10")}},
        {true, FALSE, {_T("10"), _T("9"), _T("2"), _T("B"), _T("a"), _T("-3")}},
    };
    for (const Case& c : cases) {
        LayoutGrid grid(1, 3, 1, 1);
        FillColumn(grid, {_T("9"), _T("B"), _T("10"), _T("-3"), _T("a"), _T("2")});
        // Without SetCompareFunction the grid sorts by text, which the first two cases rely on.
        if (c.numeric) grid.SetCompareFunction(CGridLayout::CompareNumeric);
        ASSERT_TRUE(grid.SortItems(1, c.ascending));
        // The streamed flags name the failing case.
        EXPECT_EQ(Column(grid, 1), Texts(c.expected)) << c.numeric << c.ascending;
        EXPECT_EQ(grid.GetSortColumn(), 1);
        EXPECT_EQ(grid.GetSortAscending(), c.ascending);
    }
}

TEST(GridSort, RowsMoveWholeWithHeightsAndCoordinates)
{
    LayoutGrid grid(1, 3, 1, 1);
    FillColumn(grid, {_T("c"), _T("a"), _T("b")});
    // Column 2 gets each row's column-1 text with a 2 appended, so the test can see whether the
    // other columns travel with the sorted cell.
    for (int row = 1; row <= 3; ++row) grid.SetItemText(row, 2, grid.GetItemText(row, 1) + _T("2"));
    grid.SetFocusCell(2, 1);
    // Sorting c, a, b by text gives a, b, c, so the heights 10, 11, 12 must move with their rows
    // and become 11, 12, 10.
    ASSERT_TRUE(grid.SortTextItems(1, TRUE));
    EXPECT_EQ(Column(grid, 2), Texts({_T("a2"), _T("b2"), _T("c2")}));
    EXPECT_EQ(grid.GetRowHeight(1), 11);  // "a" was row 2
    EXPECT_EQ(grid.GetRowHeight(2), 12);
    EXPECT_EQ(grid.GetRowHeight(3), 10);
    // The focus set before the sort is cleared rather than followed, and nothing is left selected.
    EXPECT_EQ(grid.GetFocusCell(), CCellID());
    EXPECT_EQ(grid.GetSelectedCount(), 0);
    // The sorted rows still total 10 + 11 + 12 = 33 pixels below the fixed row, so reordering
    // leaves the virtual height unchanged.
    EXPECT_EQ(grid.GetVirtualHeight(), grid.GetRowHeight(0) + 33);
}

TEST(GridSort, SecondSortOfTheColumnReverses)
{
    LayoutGrid grid(1, 2, 1, 0);
    FillColumn(grid, {_T("b"), _T("c"), _T("a")}, 0);
    // This first sort records ascending as the sort state, which the calls below read back.
    ASSERT_TRUE(grid.SortItems(0, TRUE));
    EXPECT_EQ(Column(grid, 0), Texts({_T("a"), _T("b"), _T("c")}));
    // a header click sorts the sort column the other way round
    ASSERT_TRUE(grid.SortItems(0, !grid.GetSortAscending()));
    EXPECT_EQ(Column(grid, 0), Texts({_T("c"), _T("b"), _T("a")}));
    ASSERT_TRUE(grid.SortItems(0, !grid.GetSortAscending()));
    // A third toggle returns to ascending, so the direction alternates on every call.
    EXPECT_EQ(Column(grid, 0), Texts({_T("a"), _T("b"), _T("c")}));
}

TEST(GridSort, NumberColumnIsNotSortedAndIsRenumberedUpToTheTrailingRow)
{
    // Row 0, column 0 is given the number column's heading in the current language, and the checks
    // below must hold under either language.
    for (WORD language : {WORD{1033}, UiTextTable::ChineseLanguage}) {
        UiTextTable::OverrideLanguageForTest(language);
        LayoutGrid grid(1, 2, 1, 1);
        // Column 0 starts as x, y, z with a trailing "...", so any renumbering is visible.
        FillColumn(grid, {_T("x"), _T("y"), _T("z"), _T("...")}, 0);
        grid.SetItemText(0, 0, UiTextTable::Instance().Lookup(UiText::NumberColumn));
        const std::vector<const TCHAR*> values = {_T("b"), _T("c"), _T("a"), _T("zz")};
        for (int row = 1; row <= 4; ++row) grid.SetItemText(row, 1, values[static_cast<size_t>(row - 1)]);

        // Sorting the number column itself is refused and leaves that column as it was.
        EXPECT_FALSE(grid.SortItems(0, TRUE));
        EXPECT_EQ(Column(grid, 0), Texts({_T("x"), _T("y"), _T("z"), _T("...")}));

        // Descending by column 1 gives c, b, a for rows 1 to 3, while zz, which would come first
        // in a descending sort, stays on the "..." row at the end.
        ASSERT_TRUE(grid.SortItems(1, FALSE));
        EXPECT_EQ(Column(grid, 1), Texts({_T("c"), _T("b"), _T("a"), _T("zz")}));  // "..." row stays last
        // Column 0 is rewritten 1, 2, 3 over the sorted rows, and the "..." cell is left alone.
        EXPECT_EQ(Column(grid, 0), Texts({_T("1"), _T("2"), _T("3"), _T("...")}));
    }
    // Passing 0 ends the override, so the language set in the loop does not carry into later
    // tests.
    UiTextTable::OverrideLanguageForTest(0);
}

// Claims a is before b for every pair, so the answers contradict each other whichever way round
// two rows are compared.
int Contrary(const CGridCellBase*, const CGridCellBase*, LPARAM)
{
    return -1;  // a < b and b < a: not an ordering
}

// Counts every call through the int that param points at, then answers as CompareText does, so the
// test can read how many comparisons a sort made.
int Counting(const CGridCellBase* a, const CGridCellBase* b, LPARAM param)
{
    ++*reinterpret_cast<int*>(param);
    return CGridLayout::CompareText(a, b, 0);
}

TEST(GridSort, ComparatorsThatAreNoOrderingStayInBoundsAndKeepEveryRow)
{
    LayoutGrid grid(1, 2, 1, 0);
    std::vector<const TCHAR*> texts;
    const TCHAR* letters[] = {_T("q"), _T("w"), _T("e"), _T("r"), _T("t"), _T("y")};
    // 300 rows cycling through six letters give many equal keys.
    for (int i = 0; i < 300; ++i) texts.push_back(letters[i % 6]);
    FillColumn(grid, texts, 0);
    for (BOOL ascending : {TRUE, FALSE}) {
        ASSERT_TRUE(grid.SortItemsWithCompare(Contrary, 0, ascending));
        std::vector<CString> after = Column(grid, 0);
        std::vector<CString> before = Texts(texts);
        // Contrary leaves the order arbitrary, so only the set of texts is checked: both lists are
        // sorted the same way and then compared, which shows whether any row was lost or
        // duplicated.
        std::sort(after.begin(), after.end(), [](const CString& a, const CString& b) { return a < b; });
        std::sort(before.begin(), before.end(), [](const CString& a, const CString& b) { return a < b; });
        EXPECT_EQ(after, before);
    }
    // already sorted input costs O(n log n) comparisons, not O(n^2)
    int calls = 0;
    ASSERT_TRUE(grid.SortItemsWithCompare(Counting, 0, TRUE, reinterpret_cast<LPARAM>(&calls)));
    // The first call leaves the column sorted, and the counter is reset so that only the second
    // pass, over sorted input, is measured.
    calls = 0;
    ASSERT_TRUE(grid.SortItemsWithCompare(Counting, 0, TRUE, reinterpret_cast<LPARAM>(&calls)));
    // n log2 n for 300 rows is about 2470, so the limit of 300 * 12 = 3600 leaves headroom, while
    // n squared (90000) would fail.
    EXPECT_LT(calls, 300 * 12);
}

TEST(GridSort, RangesOutsideTheGridAreRefused)
{
    LayoutGrid grid(1, 2, 1, 0);
    FillColumn(grid, {_T("b"), _T("a")}, 0);
    // The grid has rows 0 to 2 with one fixed row. Refused in turn are column 5 past the two
    // columns, a range made only of row 2, a high bound of 9 past the last row, and a negative low
    // bound; none of them may reorder b, a.
    EXPECT_FALSE(grid.SortRows(CGridLayout::CompareText, 5, TRUE, 0, 1, -1));
    EXPECT_FALSE(grid.SortRows(CGridLayout::CompareText, 0, TRUE, 0, 2, 2));
    EXPECT_FALSE(grid.SortRows(CGridLayout::CompareText, 0, TRUE, 0, 1, 9));
    EXPECT_FALSE(grid.SortRows(CGridLayout::CompareText, 0, TRUE, 0, -1, 2));
    EXPECT_EQ(Column(grid, 0), Texts({_T("b"), _T("a")}));
    // A null comparator with a high bound of -1 is accepted and sorts rows 1 to the end by text,
    // turning b, a into a, b.
    EXPECT_TRUE(grid.SortRows(nullptr, 0, TRUE, 0, 1, -1));
    EXPECT_EQ(Column(grid, 0), Texts({_T("a"), _T("b")}));
}

// Keys indexed by row number, which KeyBefore compares.
std::vector<int> g_keys;
// Starts at -2 so a run in which KeyBefore is never called shows; KeyBefore writes -3 when there
// is no sorting grid.
int g_seenColumn = -2;
bool KeyBefore(int a, int b)
{
    // Records the column the sorting grid reports, which the test expects to be 2.
    g_seenColumn = CGridLayout::GetSortingGrid() ? CGridLayout::GetSortingGrid()->GetSortStorageColumn() : -3;
    return g_keys[static_cast<size_t>(a)] < g_keys[static_cast<size_t>(b)];
}

TEST(GridSort, VirtualGridsSortTheirRowOrderOnlyWithAComparator)
{
    LayoutGrid grid;
    grid.SetVirtualMode(TRUE);
    grid.SetRowCount(6);
    grid.SetColumnCount(3);
    grid.SetFixedRowCount(1);
    g_keys = {0, 50, 10, 40, 20, 30};
    // Without a comparator a virtual grid refuses to sort, and the row order stays the identity.
    EXPECT_FALSE(grid.SortItems(2, TRUE));  // no comparator: not sorted
    EXPECT_EQ(grid.GetRowOrder(), (std::vector<int>{0, 1, 2, 3, 4, 5}));
    grid.SetVirtualCompare(KeyBefore);
    ASSERT_TRUE(grid.SortItems(2, TRUE));
    // Row 0 is fixed and stays first; rows 1 to 5 have keys 50, 10, 40, 20, 30, so ascending gives
    // 2 (10), 4 (20), 5 (30), 3 (40), 1 (50).
    EXPECT_EQ(grid.GetRowOrder(), (std::vector<int>{0, 2, 4, 5, 3, 1}));
    EXPECT_EQ(g_seenColumn, 2);
    // The sorting grid is set only while the sort runs and is null again afterwards.
    EXPECT_EQ(CGridLayout::GetSortingGrid(), nullptr);
    ASSERT_TRUE(grid.SortItems(2, FALSE));
    // Descending gives 1, 3, 5, 4, 2, and row 0 still stays first.
    EXPECT_EQ(grid.GetRowOrder(), (std::vector<int>{0, 1, 3, 5, 4, 2}));
}

TEST(GridSort, CompareTextByCodeUnitsAndCompareNumericLikeWtol)
{
    // Text compares by code unit, so Z comes before a and a prefix before its extension. Numeric
    // reads a leading number as wtol does: the leading spaces and the trailing x are ignored, +7
    // equals 7, and text with no digits counts as 0. The test also expects the overflowing
    // 99999999999 to equal 2147483647.
    struct Case {
        const TCHAR *a, *b;
        int text, numeric;
    } cases[] = {
        {_T("a"), _T("b"), -1, 0},
        {_T("b"), _T("a"), 1, 0},
        {_T(""), _T("a"), -1, 0},
        {_T("ab"), _T("a"), 1, 0},
        {_T("Z"), _T("a"), -1, 0},
        {_T("\u5e8f"), _T("z"), 1, 0},
        {_T("10"), _T("9"), -1, 1},
        {_T("-3"), _T("2"), -1, -1},
        {_T("  42x"), _T("42"), -1, 0},
        {_T("+7"), _T("7"), -1, 0},
        {_T("99999999999"), _T("2147483647"), 1, 0},
        {_T("same"), _T("same"), 0, 0},
    };
    for (const Case& c : cases) {
        CVexaGridCell a, b;
        a.SetText(c.a);
        b.SetText(c.b);
        // Streaming the length of a identifies the failing case without printing wide text.
        EXPECT_EQ(CGridLayout::CompareText(&a, &b, 0), c.text) << CString(c.a).GetLength();
        EXPECT_EQ(CGridLayout::CompareNumeric(&a, &b, 0), c.numeric) << CString(c.a).GetLength();
    }
    CVexaGridCell cell;
    // A null cell on either side compares equal.
    EXPECT_EQ(CGridLayout::CompareText(nullptr, &cell, 0), 0);
    EXPECT_EQ(CGridLayout::CompareNumeric(&cell, nullptr, 0), 0);
}

}  // namespace
