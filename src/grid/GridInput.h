// CGridInput: the grid layout (CGridLayout) driven by its user, still
// without a window: the selection (SetSelectedRange and its helpers, select
// all, list mode, GetNextItem), the selection rules of mouse presses,
// releases and right clicks, the keyboard's target cells and moves, the
// editing decision chain (OnEditCell, OnEndEditCell, the editor's report,
// SetItemTextByUser) and the clipboard text (building it from the selection,
// pasting it into cells, cut and clear). CVexaGridCtrl (win/) derives from it
// and answers the hooks below with the keyboard state, the clipboard and the
// in-place editor; native tests answer them with scripts.
//
// Sources: GridSelection.cpp (selection and mouse rules), GridKeys.cpp
// (keyboard), GridEdit.cpp (editing), GridClipboard.cpp (clipboard text).
#pragma once

#include <vector>

#include "GridLayout.h"

// The mouse modes (Win32-free values shared with the window).
namespace GridMouse {
enum : int {
    None = 0,
    SelectAll = 1,
    SelectColumns = 2,
    SelectRows = 3,
    SelectCells = 4,
    OverRowDivide = 6,
    SizingRow = 7,
    OverColDivide = 8,
    SizingColumn = 9,
    PrepareEdit = 10,
    PrepareDrag = 11,
    Dragging = 12,
};
}

// The virtual key codes and mouse key flags the input rules use (Win32's
// values).
namespace GridKey {
enum : UINT {
    LButton = 0x01,
    Back = 0x08,
    Tab = 0x09,
    Return = 0x0D,
    Escape = 0x1B,
    Prior = 0x21,
    Next = 0x22,
    End = 0x23,
    Home = 0x24,
    Left = 0x25,
    Up = 0x26,
    Right = 0x27,
    Down = 0x28,
    Insert = 0x2D,
    Delete = 0x2E,
    Add = 0x6B,
    F2 = 0x71,
    Shift = 0x10,
    Control = 0x11,
};
}
namespace GridMouseKey {
enum : UINT {
    Shift = 0x4,
    Control = 0x8,
};
}

// The standard edit command ids the grid answers.
namespace GridCommand {
enum : UINT {
    Copy = 0xE122,
    Cut = 0xE123,
    Paste = 0xE125,
    SelectAll = 0xE12A,
};
}

// GetNextItem's directions, and its state filter bits: CellState's Focused,
// Selected, DropHighlighted, ReadOnly and Fixed, and Modified below.
namespace GridNextItem {
enum : UINT {
    Modified = 0x20,
    Above = 0x100,
    Below = 0x200,
    ToLeft = 0x400,
    ToRight = 0x800,
};
}

// What building the clipboard text from the selection gave.
enum class GridCopyResult {
    Copied,
    NoSelection,     // no valid range inside the grid: nothing copied, silently
    NotRectangular,  // a cell of the bounding box is not selected: refused with a message
};

class CGridInput : public CGridLayout {
public:
    CGridInput(int rows = 0, int cols = 0, int fixedRows = 0, int fixedCols = 0);

    // The message shown when the selection is not one full rectangle.
    static const XCHAR* const CopyRefusedText;

    // ---- window hooks of input (the window overrides them)
    // Whether a key (GridKey::Shift, GridKey::Control) is held now.
    virtual BOOL IsKeyHeld(UINT key) const { return FALSE; }
    // Puts text on the clipboard as CF_UNICODETEXT; FALSE when that failed.
    virtual BOOL PutClipboardText(const CString& text) { return FALSE; }
    // Reads the clipboard's CF_UNICODETEXT; FALSE when there is none.
    virtual BOOL GetClipboardText(CString& text) { return FALSE; }
    // Whether the clipboard offers CF_UNICODETEXT.
    virtual BOOL ClipboardHasText() { return FALSE; }
    // The target cell is being edited: the editor pastes (WM_PASTE).
    virtual void PasteIntoEditor(CWnd* editor) {}
    // The dialog's next control takes the focus (Tab leaves the grid).
    virtual void MoveToNextControl() {}

    // ---- settings of input
    void SetListMode(BOOL on = TRUE);
    void SetSingleRowSelection(BOOL on = TRUE) { m_bSingleRowSelection = on; }
    void SetSingleColSelection(BOOL on = TRUE) { m_bSingleColSelection = on; }
    void SetFixedRowSelection(BOOL on = TRUE) { m_bFixedRowSelection = on; }
    void SetHandleTabKey(BOOL on = TRUE) { m_bHandleTabKey = on; }
    BOOL GetHandleTabKey() const { return m_bHandleTabKey; }
    void SetTabLeavesGrid(BOOL on = TRUE) { m_bTabLeavesGrid = on; }
    void SetRowSelectionFromColumn0(BOOL on = TRUE) { m_bRowSelectionFromColumn0 = on; }
    void EnableDragAndDrop(BOOL on = TRUE) { m_bAllowDragAndDrop = on; }
    BOOL GetDragAndDrop() const { return m_bAllowDragAndDrop; }
    void EnableTitleTips(BOOL on = TRUE) { m_bTitleTips = on; }
    BOOL GetTitleTips() const { return m_bTitleTips; }
    int GetInputMouseMode() const { return m_nInputMode; }
    CCellID GetSelectionStartCell() const { return m_SelectionStartCell; }
    CCellID GetLeftClickCell() const { return m_LeftClickDownCell; }

    // ---- selection (GridSelection.cpp)
    void SetSelectedRange(int minRow, int minCol, int maxRow, int maxCol, BOOL force = FALSE, BOOL select = TRUE,
                          BOOL keep = FALSE);
    void SetSelectedRange(const CCellRange& range, BOOL force = FALSE, BOOL select = TRUE);
    CCellRange GetSelectedCellRange() const;
    void SelectAllCells();
    void SelectCells(CCellID cell, BOOL force = TRUE, BOOL select = TRUE);
    void SelectColumns(CCellID cell, BOOL force = TRUE, BOOL select = TRUE);
    void SelectRows(CCellID cell, BOOL force = TRUE, BOOL select = TRUE);
    void OnSelecting(const CCellID& cell);
    CCellID GetNextItem(const CCellID& start, UINT flags) const;
    void OnEditSelectAll();
    // Both selections and the focus cleared.
    void ClearSelectionAndFocus();

    // ---- selection rules of the mouse (GridSelection.cpp); the window adds
    // capture, the timer, sizing and cursors around them.
    // A left press on cell: mode, whether the auto-scroll timer is to start.
    struct PressResult {
        bool capture = false;  // the window captures the mouse
        bool timer = false;    // the auto-scroll timer starts
    };
    // The press after an edit ended by it (cell valid).
    void PressAfterEdit(const CCellID& cell);
    // Steps of an ordinary press: before the sizing check (first) and after
    // it (second); textHit: the point lies in the cell's text rectangle.
    bool PressFirst(const CCellID& cell, UINT flags, BOOL textHit);
    PressResult PressSecond(const CCellID& cell, UINT flags);
    // A release without dragging in PrepareDrag mode, and any other release.
    void ReleaseWithoutDrag();
    void ReleaseSelection();
    // A mouse move over cell with the button held (selection modes).
    void DragSelectTo(const CCellID& cell);
    // The right button: pressed on cell (may be invalid), released on cell.
    void RightPress(const CCellID& cell);
    void RightRelease(const CCellID& cell);
    virtual void OnFixedRowClick(const CCellID& cell);
    virtual void OnFixedColumnClick(const CCellID& cell);
    void SetInputMouseMode(int mode) { m_nInputMode = mode; }

    // ---- keyboard (GridKeys.cpp)
    // The cell a navigation key moves the focus to (the focus cell when it
    // does not move); wrapped: Tab went on to another row.
    CCellID KeyTarget(UINT key, BOOL shift, BOOL ctrl, bool& wrapped);
    // WM_KEYDOWN: the whole handling; FALSE when the key was not one of the
    // grid's (default processing).
    BOOL HandleKeyDown(UINT key, BOOL shift, BOOL ctrl);
    // WM_CHAR / WM_IME_CHAR: typing starts an edit.
    void HandleChar(UINT key, BOOL ctrl, BOOL ime = FALSE);
    // WM_GETDLGCODE's answer.
    UINT GetDlgCode(BOOL ctrl) const;

    // ---- editing (GridEdit.cpp)
    virtual void OnEditCell(int row, int col, POINT point, UINT key);
    virtual void OnEndEditCell(int row, int col, CString text);
    virtual BOOL ValidateEdit(int row, int col, LPCTSTR text);
    void EndEditing() override;
    // The editor's report (-176 from the editor): stores the text unless the
    // editor was left with Escape; answers the key the grid moves on with (0
    // for none).
    UINT OnEditorReport(int row, int col, const CString& text, UINT lastKey);
    void SetItemTextByUser(int row, int col, LPCTSTR text);

    // ---- clipboard text (GridClipboard.cpp): U+000C between the cells of a
    // row, U+000B between rows, no separator after the last.
    static constexpr XCHAR CellSeparator = 0x000C;
    static constexpr XCHAR RowSeparator = 0x000B;
    // The selection's text without the excluded columns (sorted or not).
    GridCopyResult BuildCopyText(const std::vector<int>& excluded, CString& text);
    // Pastes length units of data (read no further; a NUL ends it earlier)
    // at (row, col); FALSE when nothing could be pasted.
    BOOL PasteText(int row, int col, const XCHAR* data, size_t length, BOOL select);
    void CutSelectedText();
    void ClearCells(const CCellRange& range);
    virtual void OnEditCopy();
    virtual void OnEditCut();
    virtual void OnEditPaste();
    // The edit commands' update handlers.
    BOOL CanCopy() const;
    BOOL CanCut() const;
    BOOL CanPaste();
    BOOL CanSelectAll() const { return m_bEnableSelection; }

    // ---- drag and drop decisions (GridDragDrop.cpp); effects are Win32's
    // DROPEFFECT values, keys MK_ flags; hasText: the data offers
    // CF_UNICODETEXT. The window's drop target passes the cell under the point.
    void SetRowMoveMode(BOOL on) { m_bRowMoveMode = on; }
    void SetColumnDrag(BOOL on) { m_bColumnDrag = on; }
    void SetDraggedRow(int row) { m_nDraggedRow = row; }
    void PrepareColumnDrag(int col) { m_nDraggedColumn = col; }
    BOOL IsColumnDragPrepared() const { return m_nDraggedColumn >= 0; }
    CCellID GetLastDropCell() const { return m_LastDropCell; }
    DWORD DragEnter(BOOL hasText, DWORD keys, const CCellID& cell);
    DWORD DragOver(BOOL hasText, DWORD keys, const CCellID& cell);
    void DragLeave();
    BOOL Drop(const XCHAR* text, size_t length, const CCellID& cell);
    // The drop highlight goes and no cell is the last drop cell, without a
    // redraw (the caller repaints): for a drag that failed on the way.
    void ClearDropHighlight();

protected:
    bool FrozenRowsReached() const { return m_bFrozenRowsReached != FALSE; }
    bool FrozenColsReached() const { return m_bFrozenColsReached != FALSE; }
    int FirstSelectableRow() const { return GetFixedRowCount(FrozenRowsReached()); }
    int FirstSelectableColumn() const { return GetFixedColumnCount(FrozenColsReached()); }
    void RaiseOutOfFixed(int& minRow, int& minCol, int& maxRow, int& maxCol) const;
    void WidenByMergedRanges(int& minRow, int& minCol, int& maxRow, int& maxCol);
    void RedrawSelectedCell(int row, int col, BOOL force);
    void DropSelectionOutside(int minRow, int minCol, int maxRow, int maxCol, BOOL force);
    // keyboard steps
    int NextVisibleColumn(int row, int from, int step) const;
    int NextVisibleRow(int from, int step) const;
    CCellID TabTarget(const CCellID& focus, BOOL shift, bool& wrapped) const;
    CCellID PageTarget(const CCellID& focus, UINT key);
    CCellID HomeEndTarget(const CCellID& focus, UINT key, BOOL ctrl);
    CCellID MergedTarget(const CCellID& focus, CCellID target, UINT key);
    void SelectByKey(const CCellID& target, UINT key, BOOL shift);
    void ScrollToKeyTarget(const CCellID& target, UINT key, bool wrapped);
    BOOL HandleControlKey(UINT key);
    // editing steps
    void StoreCheckedText(int row, int col, const CString& text, const CString& oldText);

    BOOL CellEditable(const CCellID& cell) const;
    void MoveDropHighlight(const CCellID& cell);

    int m_nInputMode = GridMouse::None;
    BOOL m_bRowMoveMode = TRUE;
    BOOL m_bColumnDrag = FALSE;
    int m_nDraggedRow = -1;
    int m_nDraggedColumn = -1;
    CCellID m_LastDropCell;
    BOOL m_bTabLeavesGrid = FALSE;
    BOOL m_bRowSelectionFromColumn0 = FALSE;
    BOOL m_bRMouseButtonDown = FALSE;
    bool m_bPressEndedEdit = false;
};
