// CGridModel: the window-free heart of the grid control (CVexaGridCtrl in
// win/VexaGridCtrl.h adds the window). It holds the cells and the structure
// (rows, columns, fixed and frozen counts, heights and widths, column order,
// duplicates flags), the selection and focus, the modified state, the column
// layout block, virtual mode with its row order, and the merged ranges.
//
// What needs a window goes through the virtual hooks of the "window hooks"
// group below: measuring text, repainting, scroll bars, notifications to the
// owner, ending an edit, the in-place editor. Here they do nothing (or answer
// that there is no window); the window class overrides them, and native tests
// override them to record what the model asked for.
//
// Sources: GridModel.cpp (construction, structure), GridItems.cpp (cells, item
// access, unique columns, modified state, selection keys), GridOrder.cpp
// (column layout, virtual mode and its row order, merged ranges).
#pragma once

#include <memory>
#include <vector>

#include "CellSelection.h"
#include "GridCell.h"
#include "GridSizeIndex.h"
#include "GridTypes.h"

// What lays a structure over the grid's rows that must stay in step with
// them (a tree grid's tree, TreeGrid.h). While one is attached, the grid's
// public row operations and its sorts go through it, whatever class they are
// called through; it changes the rows itself with the grid's own operations
// (InsertRowsOwn and the like), which do not come back to it. Each answers as
// the grid's operation would, or refuses (-1, FALSE) without change.
class GridRowKeeper {
public:
    using Compare = int (*)(const CGridCellBase* cell1, const CGridCellBase* cell2, LPARAM param);

    virtual int KeepInsertRows(LPCTSTR heading, int row, int count) = 0;
    virtual BOOL KeepDeleteRows(int row, int count) = 0;
    // Every row below the fixed ones goes.
    virtual BOOL KeepDeleteNonFixedRows() = 0;
    // Every row is about to go (DeleteAllItems): the structure lets go of it.
    virtual void KeepForgetRows() = 0;
    // The sort of the sort entry points, over every row below the fixed ones.
    virtual BOOL KeepSortAll(Compare compare, int col, BOOL ascending, LPARAM param) = 0;
    // A sort of the rows from low to high (high -1: the last row).
    virtual BOOL KeepSortRows(Compare compare, int col, BOOL ascending, LPARAM param, int low, int high) = 0;
    // Whether the keeper's own cells fill the column (they are not replaced
    // by copies of other rows' cells).
    virtual bool KeepsColumn(int col) const = 0;
    // Whether the fixed row count may become fixedRows: none of the
    // structure's rows may turn fixed, and no row may come below the fixed
    // ones without belonging to it.
    virtual bool KeepAllowsFixedRows(int fixedRows) const = 0;

protected:
    ~GridRowKeeper() = default;
};

class CGridModel {
public:
    using RowArray = std::vector<std::unique_ptr<CGridCellBase>>;
    using VirtualCallback = BOOL (*)(GridDispInfo* info, LPARAM param);
    using SelectionMap = CCellSelection;

    CGridModel(int rows = 0, int cols = 0, int fixedRows = 0, int fixedCols = 0);
    virtual ~CGridModel();
    CGridModel(const CGridModel&) = delete;
    CGridModel& operator=(const CGridModel&) = delete;

    // ---- window hooks (overridden by the window; see the file comment)
    // Structure changed: recompute the scroll bars and repaint when redrawing
    // is allowed.
    virtual void ResetScrollBars() {}
    virtual void Refresh() {}
    virtual BOOL RedrawCell(int row, int col) { return FALSE; }
    virtual void InvalidateCellRect(const RECT& rect) {}
    // Ends an in-place edit before the structure changes.
    virtual void EndEditing() {}
    virtual LRESULT SendMessageToParent(int row, int col, int code) { return 0; }
    virtual LRESULT SendDisplayRequestToParent(GridDispInfo* info) { return 0; }
    virtual LRESULT SendCacheHintToParent(const CCellRange& range) { return 0; }
    // The size of text as the cell's font and format draw it, without margins;
    // FALSE when there is nothing to measure with (no DC, no window).
    virtual BOOL MeasureCellText(const CGridCellBase& cell, LPCTSTR text, CDC* dc, SIZE& size) { return FALSE; }
    // The size of an image of the grid's image list; FALSE when there is none.
    virtual BOOL GetImageSize(int image, SIZE& size) const { return FALSE; }
    // Starts the in-place editor over rect (or keeps the existing one) and
    // sends it key; answers the editor, null without one.
    virtual CWnd* StartInPlaceEdit(CWnd* existing, int row, int col, const RECT& rect, DWORD style, UINT id, UINT key,
                                   const CString& text)
    {
        return existing;
    }
    virtual void EndInPlaceEdit(CWnd* editor) {}
    // Geometry that the scrolled window knows: the first visible scrollable
    // cell, whether a cell is visible, a range's rectangle.
    virtual CCellID GetTopleftNonFixedCell(BOOL force = FALSE);
    virtual BOOL IsCellVisible(int row, int col) { return TRUE; }
    virtual BOOL GetCellRangeRect(const CCellRange& range, LPRECT rect) { return FALSE; }

    // ---- overridable operations (the tree grid overrides some)
    virtual BOOL IsCellFocused(const CGridCellBase* cell, int row, int col);
    virtual BOOL IsCellSelected(const CGridCellBase* cell, int row, int col);
    virtual CGridCellBase* CreateCell(int row, int col);
    virtual void DestroyCell(int row, int col);
    virtual BOOL ShiftRowOrder(int row, int delta);

    // ---- structure
    BOOL SetRowCount(int rows);
    BOOL SetColumnCount(int cols);
    BOOL SetFixedRowCount(int fixedRows);
    BOOL SetFixedColumnCount(int fixedCols);
    BOOL SetFrozenRowCount(int rows);
    BOOL SetFrozenColumnCount(int cols);
    BOOL SetFrozenCounts(int rows, int cols);
    int GetRowCount() const { return m_nRows; }
    int GetColumnCount() const { return m_nCols; }
    int GetFixedRowCount(BOOL includeFrozen = FALSE) const
    {
        return m_nFixedRows + (includeFrozen ? m_nFrozenRows : 0);
    }
    int GetFixedColumnCount(BOOL includeFrozen = FALSE) const
    {
        return m_nFixedCols + (includeFrozen ? m_nFrozenCols : 0);
    }
    int GetFrozenRowCount() const { return m_nFrozenRows; }
    int GetFrozenColumnCount() const { return m_nFrozenCols; }
    int InsertColumn(LPCTSTR heading, UINT format = DT_CENTER | DT_VCENTER | DT_SINGLELINE, int col = -1);
    int InsertRow(LPCTSTR heading, int row = -1);
    // Inserts count rows at row (-1: at the end) with the result of count
    // calls InsertRow(heading, row + i), the rows below moving once; answers
    // the first new row, -1 when nothing was inserted.
    int InsertRows(LPCTSTR heading, int row, int count);
    int InsertRowCopyFormat(LPCTSTR heading, int row = -1);
    BOOL DeleteRow(int row);
    // Deletes count rows from row on with the result of count calls
    // DeleteRow(row), the rows below moving once; FALSE (nothing deleted)
    // when the run does not lie inside the grid.
    BOOL DeleteRows(int row, int count);
    BOOL DeleteColumn(int col);
    BOOL DeleteNonFixedRows();
    BOOL DeleteAllItems();
    int GetRowHeight(int row) const;
    int GetColumnWidth(int col) const;
    // Attaches the keeper of the rows (null detaches it).
    void SetRowKeeper(GridRowKeeper* keeper) { m_pRowKeeper = keeper; }
    BOOL SetRowHeight(int row, int height);
    BOOL SetColumnWidth(int col, int width);

    // ---- cells
    CGridCellBase* GetCell(int row, int col) const;
    // Stores the cell at (row, col): on TRUE the grid owns it and the previous
    // cell is deleted; on FALSE (virtual mode, outside the grid, null) the
    // caller keeps it.
    BOOL SetCell(int row, int col, CGridCellBase* cell);
    BOOL SetCellType(int row, int col, const CRuntimeClass* cls);
    BOOL SetDefaultCellType(const CRuntimeClass* cls);
    CGridDefaultCell* GetDefaultCell(BOOL fixedRow, BOOL fixedCol) const;
    void SetDefaultCellWidth(int width);
    void SetDefaultCellHeight(int height);
    BOOL IsValid(int row, int col) const { return row >= 0 && row < m_nRows && col >= 0 && col < m_nCols; }
    BOOL IsValid(const CCellID& cell) const { return IsValid(cell.row, cell.col); }
    BOOL IsValid(const CCellRange& range) const;

    // ---- item access
    CString GetItemText(int row, int col) const;
    CString GetItemTipText(int row, int col) const;
    LPARAM GetItemData(int row, int col) const;
    int GetItemImage(int row, int col) const;
    UINT GetItemState(int row, int col) const;
    UINT GetItemFormat(int row, int col) const;
    COLORREF GetItemBkColour(int row, int col) const;
    COLORREF GetItemFgColour(int row, int col) const;
    const LOGFONTW* GetItemFont(int row, int col) const;
    BOOL SetItemText(int row, int col, LPCTSTR text);
    BOOL SetItemTipText(int row, int col, LPCTSTR text);
    BOOL SetItemTextFmt(int row, int col, LPCTSTR format, ...);
    BOOL SetItemTextFmtID(int row, int col, UINT id, ...);
    BOOL SetItemData(int row, int col, LPARAM data);
    BOOL SetItemImage(int row, int col, int image);
    BOOL SetItemFormat(int row, int col, UINT format);
    BOOL SetItemBkColour(int row, int col, COLORREF clr = CLR_DEFAULT);
    BOOL SetItemFgColour(int row, int col, COLORREF clr = CLR_DEFAULT);
    BOOL SetItemFont(int row, int col, const LOGFONTW* font);
    BOOL SetItemState(int row, int col, UINT state);
    BOOL GetItem(GridItem* item) const;
    BOOL SetItem(const GridItem* item);

    // ---- unique columns
    BOOL SetColumnAllowDuplicates(int col, BOOL allow);
    // The first row (other than skipRow) of a unique column holding text.
    bool FindTextInColumn(int col, LPCTSTR text, int& row, bool caseSensitive, int skipRow = -1) const;

    // ---- modified state
    void SetModified(BOOL modified = TRUE, int row = -1, int col = -1);
    BOOL IsItemModified(int row = -1, int col = -1) const;

    // ---- selection and focus (the mouse and keyboard handling builds on these)
    const SelectionMap& GetSelectionMap() const { return m_SelectedCellMap; }
    int GetSelectedCount() const { return m_SelectedCellMap.GetCount(); }
    // The cells of a selection, in row and column order.
    static std::vector<CCellID> KeysOf(const SelectionMap& map) { return map.Keys(); }
    BOOL IsCellSelected(int row, int col) const;
    BOOL IsCellSelected(const CCellID& cell) const { return IsCellSelected(cell.row, cell.col); }
    // Empties both selections (cells lose Selected) and clears the focus cell.
    void ResetSelectedRange();
    CCellID GetFocusCell() const { return m_idCurrentCell; }
    // Moves the focus (out of the fixed area); answers the previous focus.
    CCellID SetFocusCell(int row, int col);

    // ---- column layout
    // The layout block (magic, n, n column order entries, n widths in storage
    // order); answers its number of ints.
    int GetColumnLayout(std::unique_ptr<int[]>& block) const;
    // Applies a block of count ints only when it is a whole layout block of
    // this grid's column count whose order is a permutation of the columns
    // and whose widths are not negative; else changes nothing (FALSE).
    BOOL SetColumnLayout(const int* block, size_t count);
    const std::vector<int>& GetColumnOrder() const { return m_arColOrder; }

    // ---- virtual mode
    // FALSE (nothing changes) for on while a row keeper is attached: its
    // structure needs stored cells.
    BOOL SetVirtualMode(BOOL on);
    BOOL GetVirtualMode() const { return m_bVirtualMode; }
    void SetVirtualCallback(VirtualCallback callback, LPARAM param);
    void ResetRowOrder();
    BOOL MoveRowOrder(int from, int to);
    const std::vector<int>& GetRowOrder() const { return m_arRowOrder; }

    // ---- merged ranges
    int AddMergedRange(const CCellRange& range);
    int GetMergedRangeCount() const { return m_MergedRanges.GetSize(); }
    BOOL GetMergedCellStart(int& row, int& col, RECT& rect);
    BOOL GetMergedCellEnd(int& row, int& col, RECT& rect);
    BOOL GetMergedCellRect(int row, int col, LPRECT rect);
    // The empty rectangle that asks GetMergedCellStart/End for the cell only.
    static const RECT EmptyRect;

    // ---- settings
    void SetAutoSizeStyle(int style) { m_nAutoSizeColumnStyle = style; }
    int GetAutoSizeStyle() const { return m_nAutoSizeColumnStyle; }
    void SetGridLines(int lines)
    {
        m_nGridLines = lines;
        Refresh();
    }
    int GetGridLines() const { return m_nGridLines; }
    void SetGridBkColor(COLORREF clr) { m_crGridBkColour = clr; }
    COLORREF GetGridBkColor() const { return m_crGridBkColour; }
    COLORREF GetGridLineColor() const { return m_crGridLineColour; }
    void SetFixedColumnSelection(BOOL on) { m_bFixedColumnSelection = on; }
    BOOL GetFixedColumnSelection() const { return m_bFixedColumnSelection; }
    BOOL GetFixedRowSelection() const { return m_bFixedRowSelection; }
    void SetNoClearColumn(int col) { m_nNoClearColumn = col; }
    int GetNoClearColumn() const { return m_nNoClearColumn; }
    void SetTitleTipBackClr(COLORREF clr) { m_crTTipBackClr = clr; }
    void SetTitleTipTextClr(COLORREF clr) { m_crTTipTextClr = clr; }
    COLORREF GetTitleTipBackClr() const { return m_crTTipBackClr; }
    COLORREF GetTitleTipTextClr() const { return m_crTTipTextClr; }
    void SetSortAscending(BOOL ascending) { m_bAscending = ascending; }
    BOOL GetSortAscending() const { return m_bAscending; }
    void SetSortColumn(int col);
    int GetSortColumn() const { return m_nSortColumn; }
    BOOL GetListMode() const { return m_bListMode; }
    BOOL IsEditable() const { return m_bEditable; }
    void SetEditable(BOOL on) { m_bEditable = on; }
    BOOL IsSelectable() const { return m_bEnableSelection; }
    void EnableSelection(BOOL on) { m_bEnableSelection = on; }
    BOOL GetSingleRowSelection() const { return m_bSingleRowSelection; }
    BOOL GetSingleColSelection() const { return m_bSingleColSelection; }
    BOOL GetTrackFocusCell() const { return m_bTrackFocusCell; }
    void SetTrackFocusCell(BOOL on) { m_bTrackFocusCell = on; }
    BOOL GetFrameFocusCell() const { return m_bFrameFocus; }
    void SetFrameFocusCell(BOOL on) { m_bFrameFocus = on; }
    BOOL GetPrintColours() const { return m_bPrintColours; }
    BOOL IsRedrawAllowed() const { return m_bAllowDraw; }
    BOOL IsDestroying() const { return m_bDestroying != 0; }
    // The system colours remembered at construction (WM_SYSCOLORCHANGE).
    COLORREF GetRememberedSysColour(int which) const { return m_crSysColours[which]; }

protected:
    // The row operations themselves, without the row keeper.
    BOOL SetRowCountOwn(int rows);
    int InsertRowsOwn(LPCTSTR heading, int row, int count);
    BOOL DeleteRowsOwn(int row, int count);
    BOOL DeleteNonFixedRowsOwn();
    // Creates the cells of a new row array (may throw CMemoryException).
    RowArray MakeRowCells(int row, int cols);
    CGridCellBase* StoredCell(int row, int col) const;
    // Drops selection keys outside the grid and those of count deleted rows
    // from deletedRow on, and moves the keys below them up.
    void ShiftSelectionRows(int deletedRow, int count = 1);
    void PruneSelection();
    // Tells every cell from row on its coordinates again.
    void RenumberCoords(int fromRow);
    void IdentityColumnOrder();
    void ClearAllModifiedBits();
    // Redraws a valid focus cell, and with focus tracking the header cells of
    // its column and row where they differ from those of other.
    void RedrawFocusCell(const CCellID& cell, const CCellID& other);
    void StructureChanged();
    // A text already in a column that allows no duplicates: the cell holding
    // it is selected, and the answer is true.
    // The edited row itself is no duplicate.
    bool RefuseDuplicate(int col, LPCTSTR text, int row);
    template <class Change> BOOL ChangeItem(int row, int col, bool marksModified, Change&& change);
    void ApplyFixedRowState(int from, int to, bool fixing);
    void ApplyFixedColumnState(int from, int to, bool fixing);

    // drawing of merged ranges (the painting code sets these)
    BOOL m_bDrawingMergedCell = FALSE;
    int m_nCurrentMergeID = -1;
    COLORREF m_crGridBkColour;
    COLORREF m_crGridLineColour = 0xC0C0C0;
    COLORREF m_crSysColours[4];
    COLORREF m_crTTipBackClr = CLR_DEFAULT;
    COLORREF m_crTTipTextClr = CLR_DEFAULT;
    BOOL m_bVirtualMode = FALSE;
    LPARAM m_lParam = 0;
    VirtualCallback m_pfnCallback = nullptr;
    int m_nGridLines = 3;
    BOOL m_bEditable = TRUE;
    BOOL m_bModified = FALSE;
    BOOL m_bAllowDragAndDrop = FALSE;
    BOOL m_bListMode = FALSE;
    BOOL m_bSingleRowSelection = FALSE;
    BOOL m_bSingleColSelection = FALSE;
    BOOL m_bAllowDraw = TRUE;
    BOOL m_bEnableSelection = TRUE;
    BOOL m_bFixedColumnSelection = TRUE;
    BOOL m_bFixedRowSelection = TRUE;
    BOOL m_bSortOnClick = FALSE;
    BOOL m_bHandleTabKey = TRUE;
    BOOL m_bDoubleBuffer = TRUE;
    BOOL m_bTitleTips = TRUE;
    UINT m_nBarState = 0;
    BOOL m_bHiddenColUnhide = TRUE;
    BOOL m_bHiddenRowUnhide = TRUE;
    BOOL m_bAllowColHide = TRUE;
    BOOL m_bAllowRowHide = TRUE;
    BOOL m_bTrackFocusCell = FALSE;
    // set while a mouse selection has scrolled into the frozen rows/columns
    BOOL m_bFrozenRowsReached = FALSE;
    BOOL m_bFrozenColsReached = FALSE;
    BOOL m_bFrameFocus = TRUE;
    int m_nAutoSizeColumnStyle = 3;
    int m_nRows = 0, m_nCols = 0, m_nFixedRows = 0, m_nFixedCols = 0;
    int m_nFrozenRows = 0, m_nFrozenCols = 0;
    int m_nNoClearColumn = -1;
    CArray<CCellRange, const CCellRange&> m_MergedRanges;
    GridSizeIndex m_arRowHeights;         // with running sums: hidden rows are not walked one by one
    std::vector<UINT> m_arColWidths;      // storage order
    std::vector<bool> m_arColDuplicates;  // storage order
    int m_nVScrollMax = 0, m_nHScrollMax = 0;
    int m_nHScrollOffset = 0;
    BOOL m_bNoFiller = TRUE;
    const CRuntimeClass* m_pRtcDefault;
    std::unique_ptr<CGridDefaultCell> m_cellDefault, m_cellFixedColDef, m_cellFixedRowDef, m_cellFixedRowColDef;
    std::vector<RowArray> m_RowData;
    CCellID m_LeftClickDownCell, m_SelectionStartCell, m_idCurrentCell, m_idTopLeftCell;
    SelectionMap m_SelectedCellMap, m_PrevSelectedCellMap;
    BOOL m_bAscending = TRUE;
    int m_nSortColumn = -1;
    BOOL m_bPrintColours = TRUE;
    std::vector<int> m_arRowOrder, m_arColOrder;
    BYTE m_bDestroying = 0;
    GridRowKeeper* m_pRowKeeper = nullptr;
};
