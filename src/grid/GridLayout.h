// CGridLayout: the grid's model (CGridModel) with everything that places it
// in a client area and works on whole rows, still without a window: the
// geometry of fixed, frozen and scrolled rows and columns, the scroll bars'
// ranges and the reactions to scroll codes and the wheel, EnsureVisible,
// automatic sizing and expanding, the resize zones of the mouse, sorting and
// row numbering, the delimited text file, and the page setup of printing.
// CVexaGridCtrl (win/) derives from it and answers the window hooks below
// over Win32; native tests answer them with a simulated client area and
// scroll bars that keep their positions in range as Win32's do.
//
// Sources: GridGeometry.cpp (geometry), GridScroll.cpp (scroll bars, scroll
// codes, EnsureVisible, wheel), GridSizing.cpp (auto-size, expand, resize
// zones), GridSort.cpp (sorting, comparators, row numbers), GridTextFile.cpp
// (Save and Load); the page setup is GridPrintLayout.h.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "GridFileOpen.h"
#include "GridModel.h"
#include "GridPaintPlan.h"
#include "GridPrintLayout.h"

// Scroll bars and scroll codes (Win32's SB_ values).
namespace GridBar {
enum : int {
    Horz = 0,
    Vert = 1,
    Both = 3,
};
}
namespace GridScrollCode {
enum : UINT {
    LineUp = 0,  // also line left
    LineDown = 1,
    PageUp = 2,
    PageDown = 3,
    ThumbPosition = 4,
    ThumbTrack = 5,
    Top = 6,  // also left
    Bottom = 7,
    EndScroll = 8,
};
}
// The scroll state bits.
namespace GridBarState {
enum : UINT {
    HorzShown = 0x1,
    VertShown = 0x2,
    WholeColumns = 0x4,
};
}

class CGridLayout : public CGridModel {
    friend class CTreeGrid;  // moves rows and sets hidden heights in bulk

public:
    using CompareFunction = int (*)(const CGridCellBase* cell1, const CGridCellBase* cell2, LPARAM param);
    // Row order entries a and b of a virtual grid: true when a sorts before b.
    using VirtualRowCompare = bool (*)(int a, int b);

    CGridLayout(int rows = 0, int cols = 0, int fixedRows = 0, int fixedCols = 0);

    // ---- window hooks of the layout (the window overrides them)
    // The client rectangle; FALSE without a window.
    virtual BOOL GetClientArea(RECT& rect) const { return FALSE; }
    // The position and track position of a scroll bar; FALSE when unknown.
    virtual BOOL QueryScrollPos(int bar, int& pos, int& trackPos) const { return FALSE; }
    virtual void StoreScrollPos(int bar, int pos, BOOL redraw) {}
    // SIF_RANGE | SIF_PAGE (| SIF_DISABLENOSCROLL) with the range 0..max.
    virtual void StoreScrollRange(int bar, int max, int page, BOOL disableNoScroll) {}
    virtual void ShowScrollBarCtrl(int bar, BOOL show) {}
    // Invalidates rect of the client area, or all of it for null.
    virtual void InvalidateArea(const RECT* rect) {}
    virtual void HideTitleTip() {}
    // A message box (text, MB_ flags) for the file operations.
    virtual void ShowMessage(LPCTSTR text, UINT type) {}

    // ---- geometry
    int GetFixedRowHeight(BOOL includeFrozen = FALSE) const;
    int GetFixedColumnWidth(BOOL includeFrozen = FALSE) const;
    int GetVirtualHeight() const;
    int GetVirtualWidth() const;
    CCellID GetTopleftNonFixedCell(BOOL force = FALSE) override;
    // How far the left scrolled column is cut off (<= 0).
    int GetHorzScrollOffset() { return (GetTopleftNonFixedCell(), m_nHScrollOffset); }
    BOOL GetCellOrigin(int row, int col, POINT* point);
    BOOL GetCellRect(int row, int col, LPRECT rect);
    BOOL GetCellRangeRect(const CCellRange& range, LPRECT rect) override;
    CCellRange GetVisibleNonFixedCellRange(LPRECT rect = nullptr, BOOL force = FALSE);
    CCellRange GetVisibleCellRange(LPRECT rect = nullptr, BOOL force = FALSE);
    CCellRange GetUnobstructedNonFixedCellRange(BOOL force = FALSE);
    BOOL GetVisibleRangeRect(const CCellRange& range, LPRECT rect);
    CCellID GetCellFromPt(POINT point, BOOL allowFixed = TRUE, CCellID* lastCell = nullptr);
    BOOL IsCellVisible(int row, int col) override;

    // ---- invalidation
    void InvalidateCell(int row, int col);
    void InvalidateCellRange(const CCellRange& range);
    BOOL RedrawRow(int row);
    BOOL RedrawColumn(int col);

    // ---- painting: what a paint of the clip box draws (GridPaintPlan.h)
    GridPaintPlan PlanPaint(const RECT& clip);
    // The same into plan, whose arrays keep their room from paint to paint.
    void PlanPaint(const RECT& clip, GridPaintPlan& plan);
    BOOL GetNoFiller() const { return m_bNoFiller; }
    void SetNoFiller(BOOL on) { m_bNoFiller = on; }

    // ---- scrolling
    // Switching redrawing on invalidates the window; reset recomputes the bars.
    void SetRedraw(BOOL allow, BOOL resetScrollBars = FALSE);
    void ResetScrollBars() override;
    void EnableScrollBars(int bar, BOOL enable = TRUE);
    int GetScrollPos32(int bar, BOOL track = FALSE) const;
    BOOL SetScrollPos32(int bar, int pos, BOOL redraw = TRUE);
    void SetSmoothHorzScroll(BOOL on);
    UINT GetScrollBarState() const { return m_nBarState; }
    int GetScrollMax(int bar) const { return bar == GridBar::Horz ? m_nHScrollMax : m_nVScrollMax; }
    BOOL EnsureVisible(int row, int col);
    BOOL EnsureVisible(const CCellID& cell) { return EnsureVisible(cell.row, cell.col); }
    // WM_HSCROLL and WM_VSCROLL (the track position is read from the bar).
    virtual void OnHScroll(UINT code);
    virtual void OnVScroll(UINT code);
    // The scroll messages that a wheel delta posts: count messages of code.
    struct WheelScroll {
        UINT code;
        int count;
    };
    static WheelScroll WheelToScroll(int delta, int wheelLines);
    int GetMouseScrollLines() const { return m_nRowsPerWheelNotch; }
    void SetMouseScrollLines(int lines) { m_nRowsPerWheelNotch = lines; }

    // ---- sizing
    BOOL AutoSizeColumn(int col, UINT style = 0, BOOL reset = TRUE);
    void AutoSizeColumns(UINT style = 0);
    BOOL AutoSizeRow(int row, BOOL reset = TRUE);
    void AutoSizeRows();
    void AutoSize(UINT style = 0);
    void ExpandColumnsToFit(BOOL includeFixed = TRUE);
    void ExpandRowsToFit(BOOL includeFixed = TRUE);
    void ExpandLastColumn();
    void ExpandToFit(BOOL includeFixed = TRUE);
    BOOL MouseOverColumnResizeArea(POINT point);
    BOOL MouseOverRowResizeArea(POINT point);
    int GetResizeZone() const { return m_nResizeCaptureRange; }

    // ---- sorting
    virtual BOOL SortItems(int col, BOOL ascending, LPARAM param = 0);
    virtual BOOL SortTextItems(int col, BOOL ascending, LPARAM param = 0);
    virtual BOOL SortItemsWithCompare(CompareFunction compare, int col, BOOL ascending, LPARAM param = 0);
    BOOL SortRows(CompareFunction compare, int col, BOOL ascending, LPARAM param, int low, int high);
    virtual void RenumberRows(int flag);
    static int CompareText(const CGridCellBase* cell1, const CGridCellBase* cell2, LPARAM param);
    static int CompareNumeric(const CGridCellBase* cell1, const CGridCellBase* cell2, LPARAM param);
    void SetCompareFunction(CompareFunction compare) { m_pfnCompare = compare; }
    CompareFunction GetCompareFunction() const { return m_pfnCompare; }
    void SetVirtualCompare(VirtualRowCompare compare) { m_pfnVirtualCompare = compare; }
    // The grid whose virtual row order is being sorted (null otherwise) and
    // the storage position of the column it sorts by.
    static CGridLayout* GetSortingGrid();
    int GetSortStorageColumn() const { return m_nDragCol; }

    // ---- text files: Save writes UTF-8 without a byte-order mark and CR LF
    // line ends; Load reads UTF-8, or the ANSI code page of older writers
    BOOL Save(LPCTSTR fileName, TCHAR separator = _T(','));
    BOOL Load(LPCTSTR fileName, TCHAR separator = _T(','));

    // ---- printing: margins and the page setup made before the first page
    void SetPrintMarginInfo(int header, int footer, int left, int right, int top, int bottom, int gap);
    void GetPrintMarginInfo(int& header, int& footer, int& left, int& right, int& top, int& bottom, int& gap) const;
    // The page setup for a page of pageSize logical units and a character
    // size of the printer font (logical units).
    GridPrintLayout ComputePrintLayout(SIZE pageSize, SIZE charSize) const;

protected:
    using FilePtr = GridFile::FilePtr;
    FilePtr OpenReported(LPCTSTR fileName, bool write);
    // Load's columns of an empty grid, one per heading, added as one run.
    BOOL AddHeadingColumns(const std::vector<CString>& headings, UINT format);
    void ExpandToClient(bool rows, BOOL includeFixed);
    BOOL OverResizeZone(POINT point, bool rows);
    // The text of column 0 of a row, and whether it is the trailing "..." row.
    bool IsTrailingRow(int row) const;
    bool HasNumberColumn() const;
    // Replaces the rows from low to high (inclusive) by the rows of order
    // (absolute row indexes), heights included.
    void PermuteRows(int low, const std::vector<int>& order);
    // Geometry helpers.
    int ColumnSpan(int first, int end) const;  // widths of displayed columns [first, end)
    int RowSpan(int first, int end) const;     // heights of rows [first, end)
    int FirstScrolledRow() const { return m_nFixedRows + m_nFrozenRows; }
    int FirstScrolledColumn() const { return m_nFixedCols + m_nFrozenCols; }
    RECT ClientArea() const;
    void InvalidateBelowFixedRows();
    void InvalidateRightOfFixedColumns();
    void ScrollLineLeft(const CCellID& topLeft, int pos);
    void ScrollLineRight(const CCellID& topLeft, int pos);
    int PageMove(UINT code, int pos, int page, int max) const;
    void DistributeSpare(bool rows, int first, int spare);
    CCellRange MeasuredRows(UINT style) const;
    // Rows from first to end (exclusive) with a height, in order, with their
    // top edges from y on; those ending above or starting below the clip box
    // are left out. Hidden rows are jumped over.
    template <class F> void ForVisibleRows(int first, int end, int y, const RECT& clip, F&& each) const;
    template <class F> void ForVisibleColumns(int first, int end, int x, const RECT& clip, F&& each) const;
    void PlanGroup(GridPaintPlan::CellGroup& group, int firstRow, int endRow, int y, int firstCol, int endCol, int x,
                   const RECT& clip) const;
    void PlanFillers(GridPaintPlan& plan, const RECT& client) const;
    void PlanLines(GridPaintPlan& plan, const RECT& client) const;

    int m_nResizeCaptureRange = 3;
    BOOL m_bAllowRowResize = TRUE;
    BOOL m_bAllowColumnResize = TRUE;
    int m_nRowsPerWheelNotch = 3;
    // set by SB_LINERIGHT, used with the double-click flag by GetCellFromPt
    BYTE m_bAfterLineRight = 0;
    BYTE m_bDoubleClick = 0;
    CompareFunction m_pfnCompare = nullptr;
    VirtualRowCompare m_pfnVirtualCompare = nullptr;
    int m_nDragCol = -1;
    int m_nHeaderHeight = 2, m_nFooterHeight = 2, m_nLeftMargin = 4, m_nRightMargin = 4;
    int m_nTopMargin = 1, m_nBottomMargin = 1, m_nGap = 1;
};
