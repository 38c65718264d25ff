// The grid as a real window under wine: creation and subclassing, measuring
// with GDI, notifications to the owner, virtual mode through the owner, and
// screenshots of a small grid in both UI languages.
#include <gtest/gtest.h>

#include "GridCellCheck.h"
#include "UiText.h"
#include "VexaGridCtrl.h"
#include "WindowTest.h"

namespace {

constexpr UINT GridId = 1234;

class GridWindow : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(host.CreateHost(420, 260)); }
    // Destroying the host and then pumping lets queued destruction messages run before the next
    // test; the language override is reset so the screenshot test's choice does not carry into
    // later tests.
    void TearDown() override
    {
        host.DestroyWindow();
        PumpMessages();
        UiTextTable::OverrideLanguageForTest(0);
    }
    HostWnd host;
};

// Fills a small grid of tags: a number column (UI text 1109), names with
// Chinese comments, a check column.
void FillTags(CVexaGridCtrl& grid)
{
    // The number heading comes from the UI text table, so it follows the language override: "Num"
    // in English, "序号" in Chinese, as the screenshot test expects.
    const CString number = UiTextTable::Instance().Lookup(UiText::NumberColumn);
    grid.InsertColumn(number, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    grid.InsertColumn(L"Tag", DT_LEFT | DT_VCENTER | DT_SINGLELINE);
    grid.InsertColumn(L"注释 / Comment", DT_LEFT | DT_VCENTER | DT_SINGLELINE);
    grid.InsertColumn(L"✓", DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    grid.SetFixedRowCount(1);
    grid.SetFixedColumnCount(1);
    const wchar_t* rows[][2] = {{L"DB1.Motor_1", L"电机启动"},
                                {L"DB1.Pump[2]", L"水泵压力"},
                                {L"DB3.Valve", L"阀门开度"},
                                {L"DB12.Member_34", L"温度设定值"}};
    int n = 1;
    for (const auto& row : rows) {
        CString text;
        // The row heading is the 1-based row number; InsertRow returns the new row's index, which
        // is then used for its cells.
        text.Format(L"%d", n);
        const int r = grid.InsertRow(text);
        grid.SetItemText(r, 1, row[0]);
        grid.SetItemText(r, 2, row[1]);
        grid.SetCellType(r, 3, RUNTIME_CLASS(CGridCellCheck));
        // The cast holds because SetCellType has just made this cell a CGridCellCheck; n % 3 gives
        // rows 1 to 4 the check values 1, 2, 0 and 1.
        static_cast<CGridCellCheck*>(grid.GetCell(r, 3))->SetCheck(n % 3);
        ++n;
    }
    // Each column is sized to its widest cell across every row, heading included, plus 4 pixels.
    for (int c = 0; c < grid.GetColumnCount(); ++c) {
        int widest = 0;
        for (int r = 0; r < grid.GetRowCount(); ++r) {
            const SIZE size = grid.GetCell(r, c)->GetCellExtent(nullptr);
            if (size.cx > widest) widest = size.cx;
        }
        grid.SetColumnWidth(c, widest + 4);
    }
    // A focus cell and a selected cell are set so the screenshots show both states.
    grid.SetFocusCell(2, 2);
    grid.SetItemState(3, 1, grid.GetItemState(3, 1) | CellState::Selected);
}

TEST_F(GridWindow, CreatedAsAWindowOfItsClass)
{
    CVexaGridCtrl grid(3, 2, 1, 1);
    ASSERT_TRUE(grid.Create(CRect(10, 10, 300, 200), &host, GridId));
    wchar_t name[64] = L"";
    ::GetClassNameW(grid.m_hWnd, name, 64);
    EXPECT_STREQ(name, L"VexaGridCtrl");
    EXPECT_EQ(CWnd::FromHandlePermanent(grid.m_hWnd), &grid);
    EXPECT_EQ(grid.GetDlgCtrlID(), static_cast<int>(GridId));
    // With no resizing, a new column and row take the size of the default non-fixed cell.
    EXPECT_EQ(grid.GetColumnWidth(1), grid.GetDefaultCell(FALSE, FALSE)->GetWidth());
    EXPECT_EQ(grid.GetRowHeight(2), grid.GetDefaultCell(FALSE, FALSE)->GetHeight());
    EXPECT_TRUE(AfxOleIsInitialized());
    // the dialog code asks for arrows, characters and Tab
    EXPECT_EQ(grid.SendMessage(WM_GETDLGCODE) & (DLGC_WANTARROWS | DLGC_WANTCHARS | DLGC_WANTTAB),
              static_cast<LRESULT>(DLGC_WANTARROWS | DLGC_WANTCHARS | DLGC_WANTTAB));
    HWND hwnd = grid.m_hWnd;
    // DestroyWindow also clears m_hWnd and removes the handle from the permanent map, as the next
    // checks show.
    ASSERT_TRUE(grid.DestroyWindow());
    EXPECT_FALSE(::IsWindow(hwnd));
    EXPECT_EQ(grid.m_hWnd, nullptr);
    EXPECT_EQ(CWnd::FromHandlePermanent(hwnd), nullptr);
}

TEST_F(GridWindow, HeadingWidthIsTheCellsMeasureOfIt)
{
    CVexaGridCtrl grid;
    ASSERT_TRUE(grid.Create(CRect(0, 0, 300, 200), &host, GridId));
    // Inserting into an empty grid returns column 0 and creates the single heading row.
    ASSERT_EQ(grid.InsertColumn(L"A", 0x25, -1), 0);
    EXPECT_EQ(grid.GetRowCount(), 1);
    CClientDC dc(&grid);
    CFont* old = dc.SelectObject(grid.GetDefaultCell(TRUE, FALSE)->GetFontObject());
    const SIZE a = dc.GetTextExtent(L"A", 1);
    dc.SelectObject(old);
    const int margin = static_cast<int>(grid.GetCell(0, 0)->GetMargin());
    EXPECT_GT(margin, 0);
    // The heading width is the text extent in the fixed cell's font plus one margin on each side;
    // for example, an "A" 7 pixels wide with a margin of 3 gives 13.
    EXPECT_EQ(grid.GetColumnWidth(0), a.cx + 2 * margin);

    // two lines with word breaks measure as two lines
    grid.SetItemFormat(0, 0, DT_LEFT | DT_WORDBREAK);
    const SIZE one = grid.GetCell(0, 0)->GetTextExtent(L"Motor");
    const SIZE two = grid.GetCell(0, 0)->GetTextExtent(L"Motor\nPump");
    // Once the margins are removed, two lines with word breaks measure exactly twice the height of
    // one line.
    EXPECT_EQ(two.cy - 2 * margin, 2 * (one.cy - 2 * margin));
}

TEST_F(GridWindow, CheckClicksNotifyTheOwner)
{
    CVexaGridCtrl grid(3, 2, 1, 0);
    ASSERT_TRUE(grid.Create(CRect(0, 0, 300, 200), &host, GridId));
    ASSERT_TRUE(grid.SetCellType(2, 1, RUNTIME_CLASS(CGridCellCheck)));
    auto* check = static_cast<CGridCellCheck*>(grid.GetCell(2, 1));
    RECT cell;
    ASSERT_TRUE(grid.GetCellRect(2, 1, &cell));
    grid.UpdateWindow();
    // Pumping lets WM_PAINT draw the cell, which sets the check's LastRect; the click below relies
    // on that placement.
    PumpMessages();
    ASSERT_EQ(check->LastRect().left, cell.left);  // drawn by WM_PAINT
    RECT box;
    check->GetCheckPlacement(&box);
    // OnClick takes a point relative to the cell, here 2 pixels inside the check box's top-left
    // corner.
    check->OnClick(cell, POINT{box.left + 2 - cell.left, box.top + 2 - cell.top});
    EXPECT_EQ(check->GetCheck(), 1);
    // The click sends exactly one notification to the host: EndEdit for cell (2,1), carrying the
    // grid's id.
    ASSERT_EQ(host.notes.size(), 1u);
    EXPECT_EQ(static_cast<int>(host.notes[0].code), GridNotify::EndEdit);
    EXPECT_EQ(host.notes[0].row, 2);
    EXPECT_EQ(host.notes[0].col, 1);
    EXPECT_EQ(host.notes[0].id, GridId);
}

TEST_F(GridWindow, VirtualCellsComeFromTheOwner)
{
    CVexaGridCtrl grid;
    ASSERT_TRUE(grid.Create(CRect(0, 0, 300, 200), &host, GridId));
    grid.SetVirtualMode(TRUE);
    grid.SetColumnCount(2);
    // In virtual mode the rows hold no text; each read asks the owner through GetDispInfo, and
    // host.display answers with the row and column it is given.
    grid.SetRowCount(100000);
    host.display = [](int row, int col) {
        CString text;
        text.Format(L"owner %d.%d", row, col);
        return text;
    };
    // a paint: the first hint tells the owner which scrolled cells are about
    // to be read, the last clears it; every scrolled cell read lies in the
    // hinted range (the row order is still the identity here)
    grid.Invalidate();
    grid.UpdateWindow();
    PumpMessages();
    host.notes.clear();
    host.hints.clear();
    grid.Invalidate();
    grid.UpdateWindow();
    PumpMessages();
    ASSERT_EQ(host.hints.size(), 2u);
    const CCellRange visible = grid.GetVisibleNonFixedCellRange();
    EXPECT_TRUE(visible.IsValid());
    EXPECT_EQ(host.hints.front(), visible);
    EXPECT_EQ(host.hints.back(), CCellRange());
    int scrolledReads = 0;
    for (const auto& n : host.notes)
        if (static_cast<int>(n.code) == GridNotify::GetDispInfo && n.row >= grid.GetFixedRowCount() &&
            n.col >= grid.GetFixedColumnCount()) {
            ++scrolledReads;
            EXPECT_TRUE(visible.InRange(n.row, n.col)) << n.row << "," << n.col;
        }
    EXPECT_GT(scrolledReads, 0);
    // Moving row 99999 to the front makes row 1 read through the owner as "owner 99999.1", so the
    // owner is asked for the moved row's own index.
    grid.MoveRowOrder(99999, 0);
    EXPECT_EQ(grid.GetItemText(1, 1), CString(L"owner 99999.1"));
    ASSERT_FALSE(host.notes.empty());
    EXPECT_EQ(static_cast<int>(host.notes.back().code), GridNotify::GetDispInfo);
    host.notes.clear();
    grid.Invalidate();
    grid.UpdateWindow();
    PumpMessages();
    // After the reorder, a paint still opens and closes with a CacheHint notification.
    ASSERT_GE(host.notes.size(), 2u);  // drawing is framed by cache hints
    EXPECT_EQ(static_cast<int>(host.notes.front().code), GridNotify::CacheHint);
    EXPECT_EQ(static_cast<int>(host.notes.back().code), GridNotify::CacheHint);
}

TEST_F(GridWindow, ScreenshotsOfASmallGridInBothLanguages)
{
    // The grid is built once in Chinese (2052) and once in English (0x0409).
    for (WORD language : {WORD(2052), WORD(0x0409)}) {
        UiTextTable::OverrideLanguageForTest(language);
        CVexaGridCtrl grid;
        ASSERT_TRUE(grid.Create(CRect(10, 10, 410, 250), &host, GridId));
        FillTags(grid);
        EXPECT_EQ(grid.GetItemText(0, 0), language == 2052 ? CString(L"序号") : CString(L"Num"));
        grid.Invalidate();
        grid.UpdateWindow();
        EXPECT_TRUE(Screenshot(host.m_hWnd, language == 2052 ? "grid_zh" : "grid_en"));
        // Each grid window is destroyed before the next one is created with the same control id.
        grid.DestroyWindow();
    }
}

}  // namespace
