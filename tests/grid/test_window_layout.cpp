// The grid's layout as a real window under wine: scroll bars driven by real
// WM_VSCROLL, WM_HSCROLL and WM_MOUSEWHEEL messages, painting into a memory
// DC checked by pixels (grid lines, frozen separator, merged cells, scrolled
// rows), a column and a row sized with mouse messages, and printing onto a
// memory DC and a metafile with the page count of a grid of several pages in
// both directions. Writes screens/grid_layout.png.
#include <gtest/gtest.h>

#include "VexaGridCtrl.h"
#include "WindowTest.h"

namespace {

constexpr UINT GridId = 4321;
constexpr COLORREF LineColour = RGB(192, 192, 192);

class GridLayoutWindow : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(host.CreateHost(640, 480)); }
    void TearDown() override
    {
        host.DestroyWindow();
        PumpMessages();
    }
    // A grid of rows x cols cells of w x h with one fixed row and column,
    // filling a client area of 400 x 300 (no border).
    void Make(CVexaGridCtrl& grid, int w, int h)
    {
        ASSERT_TRUE(grid.Create(CRect(0, 0, 400, 300), &host, GridId, WS_CHILD | WS_VISIBLE));
        grid.SetRedraw(FALSE);
        for (int c = 0; c < grid.GetColumnCount(); ++c) grid.SetColumnWidth(c, w);
        for (int r = 0; r < grid.GetRowCount(); ++r) grid.SetRowHeight(r, h);
        grid.SetRedraw(TRUE, TRUE);
        PumpMessages();
    }
    HostWnd host;
};

SCROLLINFO BarInfo(const CVexaGridCtrl& grid, int bar)
{
    SCROLLINFO info{};
    info.cbSize = sizeof(info);
    info.fMask = SIF_ALL;
    ::GetScrollInfo(grid.m_hWnd, bar, &info);
    return info;
}

TEST_F(GridLayoutWindow, ScrollBarsFollowRealScrollMessages)
{
    CVexaGridCtrl grid(200, 8, 1, 1);
    Make(grid, 80, 20);
    CRect client;
    grid.GetClientRect(client);
    ASSERT_EQ(grid.GetScrollBarState() & 0x3u, 0x3u);
    SCROLLINFO vert = BarInfo(grid, SB_VERT);
    EXPECT_EQ(vert.nMax, 199 * 20 - 1);
    // the page is the client height below the fixed row as if the bars were
    // hidden, less the horizontal bar (its border stays counted)
    EXPECT_EQ(static_cast<int>(vert.nPage), client.Height() - 20 + ::GetSystemMetrics(SM_CYBORDER));
    EXPECT_EQ(BarInfo(grid, SB_HORZ).nMax, 7 * 80);

    grid.SendMessage(WM_VSCROLL, MAKEWPARAM(SB_LINEDOWN, 0));
    EXPECT_EQ(BarInfo(grid, SB_VERT).nPos, 20);
    EXPECT_EQ(grid.GetTopleftNonFixedCell().row, 2);
    grid.SendMessage(WM_VSCROLL, MAKEWPARAM(SB_PAGEDOWN, 0));
    EXPECT_EQ(BarInfo(grid, SB_VERT).nPos, 20 + client.Height() - 20);
    grid.SendMessage(WM_VSCROLL, MAKEWPARAM(SB_BOTTOM, 0));
    EXPECT_EQ(grid.GetVisibleNonFixedCellRange().GetMaxRow(), 199);
    grid.SendMessage(WM_VSCROLL, MAKEWPARAM(SB_TOP, 0));
    EXPECT_EQ(BarInfo(grid, SB_VERT).nPos, 0);

    grid.SendMessage(WM_HSCROLL, MAKEWPARAM(SB_LINERIGHT, 0));
    EXPECT_EQ(BarInfo(grid, SB_HORZ).nPos, 80);
    EXPECT_EQ(grid.GetTopleftNonFixedCell().col, 2);
    grid.SendMessage(WM_HSCROLL, MAKEWPARAM(SB_LINELEFT, 0));
    EXPECT_EQ(BarInfo(grid, SB_HORZ).nPos, 0);

    // the wheel posts line messages: 3 lines a notch, two notches down
    grid.SetMouseScrollLines(3);
    grid.SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-240)), MAKELPARAM(100, 100));
    PumpMessages();
    EXPECT_EQ(BarInfo(grid, SB_VERT).nPos, 6 * 20);
    grid.SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, 60), MAKELPARAM(100, 100));
    PumpMessages();
    EXPECT_EQ(BarInfo(grid, SB_VERT).nPos, 5 * 20);

    // structure changes reset the bars: too few rows for a vertical bar
    grid.SetRowCount(3);
    PumpMessages();
    EXPECT_EQ(grid.GetScrollBarState() & GridBarState::VertShown, 0u);
    EXPECT_FALSE(::GetWindowLongW(grid.m_hWnd, GWL_STYLE) & WS_VSCROLL);
}

TEST_F(GridLayoutWindow, PaintedIntoAMemoryDcWithLinesFrozenRowAndMergedCells)
{
    CVexaGridCtrl grid(30, 6, 1, 1);
    Make(grid, 60, 20);
    ASSERT_TRUE(grid.SetFrozenRowCount(1));
    ASSERT_EQ(grid.AddMergedRange(CCellRange(3, 2, 4, 3)), 0);
    grid.ResetScrollBars();
    const COLORREF window = ::GetSysColor(COLOR_WINDOW), face = ::GetSysColor(COLOR_BTNFACE);
    {
        MemoryCanvas canvas(400, 300, RGB(1, 2, 3));
        grid.OnDraw(canvas.dc());
        EXPECT_EQ(canvas.Pixel(5, 5), face);               // fixed corner
        EXPECT_EQ(canvas.Pixel(119, 110), LineColour);     // right edge of column 1
        EXPECT_EQ(canvas.Pixel(90, 119), LineColour);      // bottom of row 5
        EXPECT_EQ(canvas.Pixel(90, 110), window);          // inside a cell
        EXPECT_EQ(canvas.Pixel(300, 40), RGB(0, 0, 255));  // frozen separator under the frozen row
        EXPECT_EQ(canvas.Pixel(179, 70), window);          // merged: no inner vertical line
        EXPECT_EQ(canvas.Pixel(150, 79), window);          // merged: no inner horizontal line
        EXPECT_EQ(canvas.Pixel(239, 70), LineColour);      // merged: its right edge stays
        EXPECT_EQ(canvas.CountNot(CRect(0, 0, 400, 300), RGB(1, 2, 3)), 400 * 300);
    }
    // a selected cell of row 6 moves up by two rows when scrolled by two lines
    grid.SetItemState(6, 1, grid.GetItemState(6, 1) | CellState::Selected);
    const COLORREF highlight = ::GetSysColor(COLOR_HIGHLIGHT);
    {
        MemoryCanvas canvas(400, 300, RGB(1, 2, 3));
        grid.OnDraw(canvas.dc());
        EXPECT_EQ(canvas.Pixel(90, 130), highlight);
        EXPECT_NE(canvas.Pixel(90, 90), highlight);
    }
    grid.SendMessage(WM_VSCROLL, MAKEWPARAM(SB_LINEDOWN, 0));
    grid.SendMessage(WM_VSCROLL, MAKEWPARAM(SB_LINEDOWN, 0));
    {
        MemoryCanvas canvas(400, 300, RGB(1, 2, 3));
        grid.OnDraw(canvas.dc());
        EXPECT_EQ(canvas.Pixel(90, 90), highlight);
        EXPECT_EQ(canvas.Pixel(90, 30), window);  // the frozen row 1 stays in place
        EXPECT_EQ(canvas.Pixel(300, 40), RGB(0, 0, 255));
    }
    grid.SetItemText(0, 1, L"Tag");
    grid.SetItemText(0, 2, L"注释");
    grid.SetItemText(1, 1, L"frozen");
    grid.SetItemText(3, 2, L"merged 合并");
    grid.SendMessage(WM_VSCROLL, MAKEWPARAM(SB_TOP, 0));
    grid.Invalidate();
    PumpMessages();
    EXPECT_TRUE(Screenshot(grid.m_hWnd, "grid_layout"));
}

// A paint of part of the window through WM_PAINT (the paint DC and the
// off-screen copy of its clip box), read back from the window's pixels.
TEST_F(GridLayoutWindow, PartialPaintDrawsTheClipBoxInPlace)
{
    CVexaGridCtrl grid(15, 6, 1, 1);
    Make(grid, 60, 20);
    // every cell its own colour, so that a shifted drawing shows
    const auto before = [](int r, int c) { return RGB(20 + 12 * r, 230 - 30 * c, 60); };
    const auto after = [](int r, int c) { return RGB(200 - 9 * r, 40 + 25 * c, 180); };
    const auto paint = [&](auto colour) {
        grid.SetRedraw(FALSE);
        for (int r = 1; r < grid.GetRowCount(); ++r)
            for (int c = 1; c < grid.GetColumnCount(); ++c) grid.SetItemBkColour(r, c, colour(r, c));
        grid.SetRedraw(TRUE, FALSE);
    };
    const auto readWindow = [&](MemoryCanvas& canvas) {
        HDC source = ::GetDC(grid.m_hWnd);
        ::BitBlt(canvas.dc()->GetSafeHdc(), 0, 0, 400, 300, source, 0, 0, SRCCOPY);
        ::ReleaseDC(grid.m_hWnd, source);
        ::GdiFlush();
    };
    // the colour a point of the window should show: the cell under it
    const auto cellAt = [](POINT p) { return std::pair<int, int>{p.y / 20, p.x / 60}; };
    paint(before);
    ::UpdateWindow(grid.m_hWnd);
    PumpMessages();

    paint(after);
    ::ValidateRect(grid.m_hWnd, nullptr);  // nothing painted yet
    const RECT clip{130, 50, 250, 110};
    ::InvalidateRect(grid.m_hWnd, &clip, FALSE);
    ::UpdateWindow(grid.m_hWnd);
    MemoryCanvas canvas(400, 300, RGB(1, 2, 3));
    readWindow(canvas);
    // inside the clip box, near each corner and in the middle of its cells
    for (POINT p : {POINT{131, 51}, POINT{248, 51}, POINT{131, 108}, POINT{248, 108}, POINT{150, 70}, POINT{210, 90}}) {
        const auto [r, c] = cellAt(p);
        EXPECT_EQ(canvas.Pixel(p.x, p.y), after(r, c)) << p.x << "," << p.y;
    }
    // outside it, the earlier paint is untouched
    for (POINT p : {POINT{128, 51}, POINT{252, 108}, POINT{131, 48}, POINT{248, 112}, POINT{90, 30}, POINT{330, 150}}) {
        const auto [r, c] = cellAt(p);
        EXPECT_EQ(canvas.Pixel(p.x, p.y), before(r, c)) << p.x << "," << p.y;
    }
}

TEST_F(GridLayoutWindow, FillersRightOfTheLastColumn)
{
    CVexaGridCtrl grid(4, 3, 1, 1);
    Make(grid, 50, 20);
    grid.SetNoFiller(FALSE);
    MemoryCanvas canvas(400, 300, RGB(1, 2, 3));
    grid.OnDraw(canvas.dc());
    // the heading row continues as an empty heading, data rows in the window colour
    EXPECT_EQ(canvas.Pixel(250, 10), ::GetSysColor(COLOR_BTNFACE));
    EXPECT_EQ(canvas.Pixel(250, 30), ::GetSysColor(COLOR_WINDOW));
}

TEST_F(GridLayoutWindow, ColumnAndRowSizedWithTheMouse)
{
    CVexaGridCtrl grid(6, 5, 1, 1);
    Make(grid, 60, 20);
    // over the border between columns 1 and 2 in the heading row
    grid.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(119, 10));
    EXPECT_EQ(grid.GetMouseMode(), GridMouseMode::OverColDivide);
    grid.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(119, 10));
    EXPECT_EQ(grid.GetMouseMode(), GridMouseMode::SizingColumn);
    grid.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(140, 10));
    grid.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(150, 10));
    EXPECT_EQ(grid.GetColumnWidth(1), 150 - 60);
    EXPECT_EQ(grid.GetMouseMode(), GridMouseMode::Nothing);

    // the border under row 2 in the fixed column, dragged up past row 2's top: height 0
    grid.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(10, 59));
    EXPECT_EQ(grid.GetMouseMode(), GridMouseMode::OverRowDivide);
    grid.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(10, 59));
    EXPECT_EQ(grid.GetMouseMode(), GridMouseMode::SizingRow);
    grid.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(10, 75));
    EXPECT_EQ(grid.GetRowHeight(2), 75 - 40);
    // a click that does not move changes nothing
    grid.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(10, 74));
    grid.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(10, 74));
    grid.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(10, 74));
    EXPECT_EQ(grid.GetRowHeight(2), 35);
    // away from borders the mode returns to nothing
    grid.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(200, 150));
    EXPECT_EQ(grid.GetMouseMode(), GridMouseMode::Nothing);
}

TEST_F(GridLayoutWindow, DoubleClickOnABorderAutoSizesTheColumn)
{
    CVexaGridCtrl grid(6, 5, 1, 1);
    Make(grid, 60, 20);
    grid.SetItemText(2, 1, L"a much longer text than the column");
    LONG widest = 0;
    for (int r = 0; r < 6; ++r) widest = std::max(widest, grid.GetCell(r, 1)->GetCellExtent(nullptr).cx);
    grid.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(119, 10));
    ASSERT_EQ(grid.GetMouseMode(), GridMouseMode::OverColDivide);
    grid.SendMessage(WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(119, 10));
    EXPECT_EQ(grid.GetColumnWidth(1), widest);
    EXPECT_GT(widest, 60);
}

TEST_F(GridLayoutWindow, FontMessagesReachTheDefaultCells)
{
    CVexaGridCtrl grid(3, 3, 1, 1);
    Make(grid, 60, 20);
    CFont font;
    ASSERT_TRUE(font.CreateFont(-21, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                                CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, FF_SWISS, L"Arial"));
    grid.SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(font.GetSafeHandle()), TRUE);
    for (BOOL fixedRow : {FALSE, TRUE})
        for (BOOL fixedCol : {FALSE, TRUE})
            EXPECT_EQ(grid.GetDefaultCell(fixedRow, fixedCol)->GetFont()->lfHeight, -21);
    auto answered = reinterpret_cast<HFONT>(grid.SendMessage(WM_GETFONT));
    ASSERT_NE(answered, nullptr);
    LOGFONTW got{};
    ::GetObjectW(answered, sizeof(got), &got);
    EXPECT_EQ(got.lfHeight, -21);
}

// Counts the pages OnPrint is asked for.
class CountingGrid : public CVexaGridCtrl {
public:
    using CVexaGridCtrl::CVexaGridCtrl;
    int pages = 0;
    void OnPrint(CDC* dc, CPrintInfo* info) override
    {
        ++pages;
        CVexaGridCtrl::OnPrint(dc, info);
    }
};

TEST_F(GridLayoutWindow, PrintStopsWhenTheDocumentCannotStart)
{
    CountingGrid grid(40, 8, 1, 1);
    Make(grid, 80, 20);
    CPrintDialog dialog(FALSE);
    dialog.m_pd.hDC = ::CreateCompatibleDC(nullptr);
    ASSERT_NE(dialog.m_pd.hDC, nullptr);
    DOCINFOW probe{};
    probe.cbSize = sizeof(probe);
    probe.lpszDocName = L"probe";
    const bool starts = ::StartDocW(dialog.m_pd.hDC, &probe) > 0;
    if (starts) ::AbortDoc(dialog.m_pd.hDC);
    grid.Print(&dialog);
    // a DC that takes no document prints no page; one that does, every page
    if (starts)
        EXPECT_EQ(grid.pages, grid.GetPrintLayout().pageCount);
    else
        EXPECT_EQ(grid.pages, 0);
    EXPECT_GE(grid.GetPrintLayout().pageCount, 1);
}

// Rows per band and bands for a page of 400 x 300 logical units.
int Bands(int items, int perBand)
{
    return (items + perBand - 1) / perBand;
}

TEST_F(GridLayoutWindow, PrintedOntoAMemoryDcAndAMetafileWithItsPageCount)
{
    CVexaGridCtrl grid(61, 12, 1, 1);
    Make(grid, 80, 20);
    for (int r = 0; r < 61; ++r) {
        CString text;
        text.Format(L"R%d", r);
        grid.SetItemText(r, 1, text);
    }
    MemoryCanvas canvas(400, 300, RGB(255, 255, 255));
    CPrintInfo info;
    info.m_rectDraw = CRect(0, 0, 400, 300);
    canvas.dc()->m_bPrinting = TRUE;
    grid.OnBeginPrinting(canvas.dc(), &info);
    const GridPrintLayout& layout = grid.GetPrintLayout();
    const SIZE ch = layout.charSize;
    ASSERT_GT(ch.cy, 0);
    // 7 lines of header, footer, margins and gap and the heading row; 8
    // characters of margins and the fixed column
    const int rowsPerBand = std::max((300 - 7 * ch.cy - 20) / 20, 1L);
    const int colsPerBand = std::max((400 - 8 * ch.cx - 80) / 80, 1L);
    EXPECT_EQ(static_cast<int>(layout.rowBands.size()), Bands(60, rowsPerBand));
    EXPECT_EQ(layout.pagesAcross, Bands(11, colsPerBand));
    EXPECT_GT(layout.pagesAcross, 1);
    EXPECT_GT(layout.rowBands.size(), 1u);
    EXPECT_EQ(info.GetMaxPage(), static_cast<UINT>(Bands(60, rowsPerBand) * Bands(11, colsPerBand)));

    info.m_nCurPage = 2;
    grid.OnPrint(canvas.dc(), &info);
    const LONG gridTop = ch.cy * (1 + 2 + 1);
    EXPECT_GT(canvas.CountNot(CRect(0, gridTop, 400, gridTop + 100), RGB(255, 255, 255)), 100);
    grid.OnEndPrinting(canvas.dc(), &info);

    // a metafile takes the same pages
    HDC emf = ::CreateEnhMetaFileW(canvas.dc()->GetSafeHdc(), nullptr, nullptr, nullptr);
    ASSERT_NE(emf, nullptr);
    CDC metafile;
    metafile.Attach(emf);
    metafile.m_bPrinting = TRUE;
    CPrintInfo emfInfo;
    emfInfo.m_rectDraw = CRect(0, 0, 400, 300);
    grid.OnBeginPrinting(&metafile, &emfInfo);
    EXPECT_GT(emfInfo.GetMaxPage(), 1u);
    emfInfo.m_nCurPage = emfInfo.GetMaxPage();
    grid.OnPrint(&metafile, &emfInfo);
    grid.OnEndPrinting(&metafile, &emfInfo);
    HENHMETAFILE recorded = ::CloseEnhMetaFile(metafile.Detach());
    ASSERT_NE(recorded, nullptr);
    ENHMETAHEADER header{};
    ::GetEnhMetaFileHeader(recorded, sizeof(header), &header);
    EXPECT_GT(header.nRecords, 50u);
    ::DeleteEnhMetaFile(recorded);

    EXPECT_EQ(CVexaGridCtrl::PageText(2, 5), CString(L"Page 2 of 5"));
}

TEST_F(GridLayoutWindow, EnsureVisibleBeyond65536Rows)
{
    CVexaGridCtrl grid(70001, 3, 1, 1);
    Make(grid, 60, 20);
    EXPECT_TRUE(grid.EnsureVisible(70000, 2));
    EXPECT_GT(BarInfo(grid, SB_VERT).nPos, 65536);
    EXPECT_TRUE(grid.IsCellVisible(70000, 2));
    CRect rect;
    ASSERT_TRUE(grid.GetCellRect(70000, 2, rect));
    EXPECT_EQ(grid.GetCellFromPt(CPoint(rect.left + 3, rect.top + 3)), CCellID(70000, 2));
}

}  // namespace
