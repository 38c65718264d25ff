// CGridInput: the selection, its helpers and the selection rules of the mouse.
#include <algorithm>
#include <vector>

#include "GridInput.h"

const XCHAR* const CGridInput::CopyRefusedText =
    _T("\u590D\u5236\u533A\u95F4\u4EC5\u652F\u6301\u77E9\u5F62\u8FDE\u7EED\u533A\u57DF\uFF0C\u8BF7\u91CD\u65B0\u9009")
    _T("\u62E9\u590D\u5236\u533A\u57DF\u3002");

CGridInput::CGridInput(int rows, int cols, int fixedRows, int fixedCols) : CGridLayout(rows, cols, fixedRows, fixedCols)
{}

// ---- SetSelectedRange and its steps

void CGridInput::RaiseOutOfFixed(int& minRow, int& minCol, int& maxRow, int& maxCol) const
{
    // Edges of -1 stay as they are; any other edge inside the fixed area is raised. Example: with
    // 1 fixed row, a minRow of 0 becomes 1.
    const int firstRow = FirstSelectableRow();
    const int fixedCols = FirstSelectableColumn();
    // With m_bRowSelectionFromColumn0 set, firstCol is 0, so no column index of 0 or more is below
    // it and columns are never raised.
    const int firstCol = m_bRowSelectionFromColumn0 ? 0 : fixedCols;
    for (int* row : {&minRow, &maxRow})
        if (*row >= 0 && *row < firstRow) *row = firstRow;
    for (int* col : {&minCol, &maxCol})
        if (*col >= 0 && *col < firstCol) *col = fixedCols;
}

void CGridInput::WidenByMergedRanges(int& minRow, int& minCol, int& maxRow, int& maxCol)
{
    // A negative minRow or minCol means there is no range to widen.
    if (m_MergedRanges.GetSize() == 0 || minRow < 0 || minCol < 0) return;
    // The loops read maxRow and maxCol through the references, so a bottom or right edge widened
    // by a merge is scanned as well.
    for (int row = minRow; row <= maxRow; ++row) {
        for (int col = minCol; col <= maxCol; ++col) {
            int startRow = row, startCol = col, endRow = row, endCol = col;
            // Each lookup starts from a fresh EmptyRect; a cell outside any merged range is
            // skipped.
            RECT rect = EmptyRect;
            if (!GetMergedCellStart(startRow, startCol, rect)) continue;
            rect = EmptyRect;
            GetMergedCellEnd(endRow, endCol, rect);
            minRow = std::min(minRow, startRow);
            minCol = std::min(minCol, startCol);
            maxRow = std::max(maxRow, endRow);
            maxCol = std::max(maxCol, endCol);
            // Moves the scan past the merged block it just found, so the loop does not visit that
            // block cell by cell.
            row = endRow;
            col = endCol;
        }
    }
}

// force repaints at once through RedrawCell; otherwise only a visible cell is redrawn, by
// invalidating its rectangle.
void CGridInput::RedrawSelectedCell(int row, int col, BOOL force)
{
    if (force)
        RedrawCell(row, col);
    else if (IsCellVisible(row, col)) {
        RECT rect;
        if (GetCellRect(row, col, &rect)) InvalidateCellRect(rect);
    }
}

// Clears the selected flag on every cell in m_SelectedCellMap. Entries that no longer lie in the
// grid, such as after it shrank, are removed from the map.
void CGridInput::DropSelectionOutside(int minRow, int minCol, int maxRow, int maxCol, BOOL force)
{
    const CCellRange range(minRow, minCol, maxRow, maxCol);
    for (const CCellID& cell : KeysOf(m_SelectedCellMap)) {
        if (!IsValid(cell)) {
            m_SelectedCellMap.Remove(cell);
            continue;
        }
        SetItemState(cell.row, cell.col, GetItemState(cell.row, cell.col) & ~UINT(CellState::Selected));
        // Cells inside the new range are not redrawn here, because the later loop in
        // SetSelectedRange sets them selected again and redraws them.
        if (!range.InRange(cell)) RedrawSelectedCell(cell.row, cell.col, force);
    }
}

// Works in a fixed order: collapse to one row or column when single selection is on, lift the
// edges out of the fixed area, widen over merged cells, then change the cells. With select on and
// keep off, every earlier selection is dropped first. A negative minRow selects nothing and only
// moves the focus. Every path that gets past the m_bEnableSelection check ends with the focus on
// the bottom-right corner.
void CGridInput::SetSelectedRange(int minRow, int minCol, int maxRow, int maxCol, BOOL force, BOOL select, BOOL keep)
{
    if (!m_bEnableSelection) return;
    if (m_bSingleRowSelection) maxRow = minRow;
    if (m_bSingleColSelection) maxCol = minCol;
    RaiseOutOfFixed(minRow, minCol, maxRow, maxCol);
    WidenByMergedRanges(minRow, minCol, maxRow, maxCol);
    if (select) {
        if (!keep) DropSelectionOutside(minRow, minCol, maxRow, maxCol, force);
        if (minRow < 0) {
            SetFocusCell(maxRow, maxCol);
            return;
        }
        // Puts back the snapshot that PressSecond took in m_PrevSelectedCellMap when Control was
        // held, so a Ctrl-drag adds to the earlier selection. List mode with single-row selection
        // does not do this.
        if (!(m_bListMode && m_bSingleRowSelection))
            for (const CCellID& cell : KeysOf(m_PrevSelectedCellMap))
                if (IsValid(cell) && !IsCellSelected(cell)) {
                    SetItemState(cell.row, cell.col, GetItemState(cell.row, cell.col) | CellState::Selected);
                    RedrawSelectedCell(cell.row, cell.col, force);
                }
    }
    const CCellRange range(minRow, minCol, maxRow, maxCol);
    // An inverted range, or one reaching past the last row or column, changes no cells; only the
    // focus moves.
    if (range.IsValid() && maxRow < m_nRows && maxCol < m_nCols) {
        for (int row = minRow; row <= maxRow; ++row)
            for (int col = minCol; col <= maxCol; ++col) {
                // Only cells whose state actually changes are set and redrawn.
                if ((IsCellSelected(row, col) != FALSE) == (select != FALSE)) continue;
                const UINT state = GetItemState(row, col);
                SetItemState(row, col, select ? state | CellState::Selected : state & ~UINT(CellState::Selected));
                RedrawSelectedCell(row, col, force);
            }
    }
    SetFocusCell(maxRow, maxCol);
}

// keep is always FALSE here, so with select on the old selection is replaced.
void CGridInput::SetSelectedRange(const CCellRange& range, BOOL force, BOOL select)
{
    SetSelectedRange(range.GetMinRow(), range.GetMinCol(), range.GetMaxRow(), range.GetMaxCol(), force, select, FALSE);
}

// Starts from an inverted range (m_nRows, m_nCols, -1, -1). If the map has no bounds, or its
// bounds lie inside the grid, those bounds are returned as they are.
CCellRange CGridInput::GetSelectedCellRange() const
{
    CCellRange bounds(m_nRows, m_nCols, -1, -1);
    if (!m_SelectedCellMap.GetBounds(bounds) || IsValid(bounds)) return bounds;
    // Cells left outside a shrunk grid do not count.
    int minRow = m_nRows, minCol = m_nCols, maxRow = -1, maxCol = -1;
    // Example: the grid shrank to 5 rows and the map holds (7,2) and (3,1). The stored bounds are
    // invalid, so the rescan gives (3,1,3,1). If no key is valid, the inverted start range is
    // returned.
    for (const CCellID& key : KeysOf(m_SelectedCellMap)) {
        if (!IsValid(key)) continue;
        minRow = std::min(minRow, key.row);
        minCol = std::min(minCol, key.col);
        maxRow = std::max(maxRow, key.row);
        maxCol = std::max(maxCol, key.col);
    }
    return CCellRange(minRow, minCol, maxRow, maxCol);
}

void CGridInput::ClearSelectionAndFocus()
{
    ResetSelectedRange();
    // Resets the current cell to a default CCellID after the selection is gone.
    m_idCurrentCell = CCellID();
}

// ---- selection helpers

void CGridInput::SelectAllCells()
{
    if (!m_bEnableSelection) return;
    SetSelectedRange(m_nFixedRows, m_nFixedCols, m_nRows - 1, m_nCols - 1, FALSE, TRUE);
}

// Selects the rectangle spanned by the anchor m_SelectionStartCell and cell. Example: anchor (2,5)
// and cell (4,3) give rows 2..4 and columns 3..5. A cell in a fixed row or column is ignored.
void CGridInput::SelectCells(CCellID cell, BOOL force, BOOL select)
{
    if (!m_bEnableSelection || !IsValid(cell)) return;
    if (cell.row < m_nFixedRows || cell.col < m_nFixedCols) return;
    const CCellID start = m_SelectionStartCell;
    SetSelectedRange(std::min(start.row, cell.row), std::min(start.col, cell.col), std::max(start.row, cell.row),
                     std::max(start.col, cell.col), force, select);
}

void CGridInput::SelectColumns(CCellID cell, BOOL force, BOOL select)
{
    if (!m_bEnableSelection || cell.col < m_nFixedCols || cell.col >= m_nCols) return;
    // With single-column selection the anchor is ignored and only the cell's column is taken, over
    // all non-fixed rows.
    const int first = m_bSingleColSelection ? cell.col : std::min(m_SelectionStartCell.col, cell.col);
    const int last = m_bSingleColSelection ? cell.col : std::max(m_SelectionStartCell.col, cell.col);
    SetSelectedRange(m_nFixedRows, first, m_nRows - 1, last, force, select);
}

void CGridInput::SelectRows(CCellID cell, BOOL force, BOOL select)
{
    if (!m_bEnableSelection || cell.row < m_nFixedRows || cell.row >= m_nRows) return;
    // Only list mode combined with single-row selection ignores the anchor.
    const bool single = m_bListMode && m_bSingleRowSelection;
    const int first = single ? cell.row : std::min(m_SelectionStartCell.row, cell.row);
    const int last = single ? cell.row : std::max(m_SelectionStartCell.row, cell.row);
    // The rows start at column 0 instead of the first non-fixed column when
    // m_bRowSelectionFromColumn0 is set.
    SetSelectedRange(first, m_bRowSelectionFromColumn0 ? 0 : m_nFixedCols, last, m_nCols - 1, force, select);
}

void CGridInput::OnSelecting(const CCellID& cell)
{
    if (!m_bEnableSelection) return;
    // Applies the current input mode to cell. Modes other than the four selection modes change
    // nothing.
    switch (m_nInputMode) {
        case GridMouse::SelectAll:
            SelectAllCells();
            break;
        case GridMouse::SelectColumns:
            SelectColumns(cell, FALSE, TRUE);
            break;
        case GridMouse::SelectRows:
            SelectRows(cell, FALSE, TRUE);
            break;
        case GridMouse::SelectCells:
            SelectCells(cell, FALSE, TRUE);
            break;
        default:
            break;
    }
}

void CGridInput::OnEditSelectAll()
{
    // SelectionChanging is sent even when selection is disabled. SelectionChanged is then reported
    // at the current cell, which SetSelectedRange has moved to the last cell.
    SendMessageToParent(m_LeftClickDownCell.row, m_LeftClickDownCell.col, GridNotify::SelectionChanging);
    if (m_bEnableSelection) SetSelectedRange(m_nFixedRows, m_nFixedCols, m_nRows - 1, m_nCols - 1, FALSE, TRUE);
    SendMessageToParent(m_idCurrentCell.row, m_idCurrentCell.col, GridNotify::SelectionChanged);
}

void CGridInput::SetListMode(BOOL on)
{
    // Drops the selection and the sort state: the header cell of the old sort column in row 0 is
    // redrawn, and fixed-column selection is turned off.
    ResetSelectedRange();
    if (m_nSortColumn >= 0) RedrawCell(0, m_nSortColumn);
    m_nSortColumn = -1;
    m_bListMode = on;
    m_bFixedColumnSelection = FALSE;
    Refresh();
}

// ---- GetNextItem

namespace {

// The current focus cell counts as Focused even if its stored state lacks that bit.
bool Qualifies(UINT state, int row, int col, const CCellID& focus, UINT filter)
{
    if (row == focus.row && col == focus.col) state |= CellState::Focused;
    // Only the low six bits of the filter name wanted states. The listed cell-state bits are
    // compared directly, and Modified is translated to the GridNextItem bit before any overlap
    // with the filter counts as a match.
    const UINT states = filter & 0x3F;
    UINT mapped = state & (CellState::Focused | CellState::Selected | CellState::DropHighlighted | CellState::ReadOnly |
                           CellState::Fixed);
    if (state & CellState::Modified) mapped |= GridNextItem::Modified;
    return (mapped & states) != 0;
}

}  // namespace

CCellID CGridInput::GetNextItem(const CCellID& start, UINT flags) const
{
    // -1 (none) and the end of the grid keep their meaning; beyond them
    // nothing is found
    if (start.row < -1 || start.row > m_nRows || start.col < -1 || start.col > m_nCols) return CCellID();
    const auto hit = [&](int row, int col) {
        return Qualifies(GetItemState(row, col), row, col, m_idCurrentCell, flags);
    };
    const UINT dirs = flags & 0xF00;
    // Below together with both sideways bits scans row by row. On the start row it continues after
    // start.col; later rows start at the first non-fixed column. A start row below 1 begins at
    // m_nFixedRows.
    if (dirs == (GridNextItem::Below | GridNextItem::ToLeft | GridNextItem::ToRight)) {
        for (int row = start.row < 1 ? m_nFixedRows : start.row; row < m_nRows; ++row)
            for (int col = row == start.row ? start.col + 1 : m_nFixedCols; col < m_nCols; ++col)
                if (col >= 0 && hit(row, col)) return CCellID(row, col);
        return CCellID();
    }
    // Below together with ToRight restarts every row at start.col + 1, or at the first non-fixed
    // column when start.col is -1. This searches only the block to the right of the start column.
    if (dirs == (GridNextItem::Below | GridNextItem::ToRight)) {
        for (int row = start.row < 1 ? m_nFixedRows : start.row; row < m_nRows; ++row)
            for (int col = start.col == -1 ? m_nFixedCols : start.col + 1; col < m_nCols; ++col)
                if (col >= 0 && hit(row, col)) return CCellID(row, col);
        return CCellID();
    }
    // Single directions are tested in the order Above, Below, ToLeft, ToRight, so only the first
    // bit present is used. Above and ToLeft stop at the fixed area; Below and ToRight may return
    // fixed cells. IsValid rejects an off-grid start: from (-1,-1) with Below, column -1 is never
    // valid, so nothing is found.
    if (flags & GridNextItem::Above) {
        for (int row = start.row - 1; row >= m_nFixedRows; --row)
            if (IsValid(row, start.col) && hit(row, start.col)) return CCellID(row, start.col);
    } else if (flags & GridNextItem::Below) {
        for (int row = std::max(start.row + 1, 0); row < m_nRows; ++row)
            if (IsValid(row, start.col) && hit(row, start.col)) return CCellID(row, start.col);
    } else if (flags & GridNextItem::ToLeft) {
        for (int col = start.col - 1; col >= m_nFixedCols; --col)
            if (IsValid(start.row, col) && hit(start.row, col)) return CCellID(start.row, col);
    } else if (flags & GridNextItem::ToRight) {
        for (int col = std::max(start.col + 1, 0); col < m_nCols; ++col)
            if (IsValid(start.row, col) && hit(start.row, col)) return CCellID(start.row, col);
    }
    return CCellID();
}

// ---- the mouse's selection rules

void CGridInput::PressAfterEdit(const CCellID& cell)
{
    m_LeftClickDownCell = cell;
    SendMessageToParent(cell.row, cell.col, GridNotify::Click);
    SendMessageToParent(cell.row, cell.col, GridNotify::SelectionChanging);
    ClearSelectionAndFocus();
    // The clicked cell becomes the only selected cell and is redrawn at once (force TRUE).
    SetSelectedRange(cell.row, cell.col, cell.row, cell.col, TRUE, TRUE);
    SendMessageToParent(m_idCurrentCell.row, m_idCurrentCell.col, GridNotify::SelectionChanged);
}

// Returns false when the press ends here: an edit is being prepared, Control deselected a cell, or
// a selected cell was hit outside its text. It returns true otherwise.
bool CGridInput::PressFirst(const CCellID& cell, UINT flags, BOOL textHit)
{
    m_LeftClickDownCell = cell;
    m_nDraggedColumn = -1;
    m_nDraggedRow = cell.row;
    // Shift keeps the existing anchor, or takes the current cell when there is none, so the
    // selection extends. Any other press moves the anchor to the clicked cell.
    if (flags & GridMouseKey::Shift) {
        if (!m_SelectionStartCell.IsValid()) m_SelectionStartCell = m_idCurrentCell;
    } else {
        m_SelectionStartCell = cell;
    }
    const bool ctrl = (flags & GridMouseKey::Control) != 0;
    CGridCellBase* clicked = GetCell(cell.row, cell.col);
    const bool editable = m_bEditable && !(GetItemState(cell.row, cell.col) & CellState::ReadOnly);
    // Pressing the text of the focused cell again, without Control and when the cell is editable,
    // prepares an edit instead of selecting.
    if (cell == m_idCurrentCell && !ctrl && textHit && editable) {
        m_nInputMode = GridMouse::PrepareEdit;
        return false;
    }
    if (IsCellSelected(cell)) {
        if (!textHit) return false;
        // Control on a selected cell deselects, from the anchor to the cell. List mode deselects
        // whole rows. Otherwise the cell object also loses its Focused bit.
        if (ctrl) {
            SetFocusCell(cell.row, cell.col);
            if (m_bListMode) {
                SelectRows(cell, TRUE, FALSE);
            } else {
                if (clicked) clicked->SetState(clicked->GetState() & ~UINT(CellState::Focused));
                SelectCells(cell, FALSE, FALSE);
            }
            return false;
        }
        if (m_bAllowDragAndDrop) m_nInputMode = GridMouse::PrepareDrag;
    } else if (m_nInputMode != GridMouse::OverRowDivide && m_nInputMode != GridMouse::OverColDivide) {
        const bool fixed = cell.row < m_nFixedRows || cell.col < m_nFixedCols;
        SetFocusCell(fixed ? -1 : cell.row, fixed ? -1 : cell.col);
    }
    return true;
}

CGridInput::PressResult CGridInput::PressSecond(const CCellID& cell, UINT flags)
{
    PressResult result;
    result.capture = true;
    // capture is true on every path. A pending drag, or a nonzero reply from the parent to
    // SelectionChanging, leaves the selection unchanged.
    if (m_nInputMode == GridMouse::PrepareDrag) return result;
    if (SendMessageToParent(cell.row, cell.col, GridNotify::SelectionChanging) != 0) return result;
    // The snapshot is emptied on every press and refilled only when Control is held.
    // SetSelectedRange then merges it back in.
    m_PrevSelectedCellMap.RemoveAll();
    if (flags & GridMouseKey::Control) m_PrevSelectedCellMap = m_SelectedCellMap;
    if (cell.row < m_nFixedRows) {
        OnFixedRowClick(cell);
        if (m_bColumnDrag && cell.col >= m_nFixedCols) {
            // a header pressed with column drag on: moving drags the column
            ResetSelectedRange();
            // The selection is dropped and the pressed header column is remembered as the one to
            // drag.
            m_nInputMode = GridMouse::PrepareDrag;
            m_nDraggedColumn = cell.col;
        }
    } else if (cell.col < m_nFixedCols) {
        OnFixedColumnClick(cell);
    } else {
        m_nInputMode = m_bListMode ? GridMouse::SelectRows : GridMouse::SelectCells;
        OnSelecting(cell);
        // Only a press on a data cell sets timer.
        result.timer = true;
    }
    return result;
}

void CGridInput::OnFixedRowClick(const CCellID& cell)
{
    if (m_bSortOnClick) {
        // Clicking the current sort column flips the order; any other column sorts ascending.
        const BOOL ascending = cell.col == m_nSortColumn ? !m_bAscending : TRUE;
        SortItems(cell.col, ascending, 0);
        Refresh();
    }
    if (m_bFixedRowSelection) {
        // The corner cell, where the fixed row meets the fixed columns, selects everything; other
        // header cells select their columns.
        m_nInputMode = cell.col < m_nFixedCols ? GridMouse::SelectAll : GridMouse::SelectColumns;
        OnSelecting(cell);
    }
}

void CGridInput::OnFixedColumnClick(const CCellID& cell)
{
    if (m_bFixedColumnSelection) {
        m_nInputMode = cell.row < m_nFixedRows ? GridMouse::SelectAll : GridMouse::SelectRows;
        OnSelecting(cell);
    }
}

void CGridInput::DragSelectTo(const CCellID& cell)
{
    // Only input modes whose values lie from SelectColumns to SelectCells extend by dragging.
    // Moving within the current cell does nothing.
    if (m_nInputMode < GridMouse::SelectColumns || m_nInputMode > GridMouse::SelectCells) return;
    if (!IsValid(cell) || cell == m_idCurrentCell) return;
    OnSelecting(cell);
    const bool inFixed = cell.row < FirstSelectableRow() || cell.col < FirstSelectableColumn();
    // In cell mode the focus does not follow the pointer into the fixed area.
    if (m_nInputMode != GridMouse::SelectCells || !inFixed) SetFocusCell(cell.row, cell.col);
}

void CGridInput::ReleaseWithoutDrag()
{
    SendMessageToParent(m_LeftClickDownCell.row, m_LeftClickDownCell.col, GridNotify::Click);
    SendMessageToParent(m_LeftClickDownCell.row, m_LeftClickDownCell.col, GridNotify::SelectionChanging);
    // Reports SelectionChanged at the current cell after it has been reset to a default CCellID.
    ClearSelectionAndFocus();
    SendMessageToParent(m_idCurrentCell.row, m_idCurrentCell.col, GridNotify::SelectionChanged);
}

void CGridInput::ReleaseSelection()
{
    SendMessageToParent(m_idCurrentCell.row, m_idCurrentCell.col, GridNotify::SelectionChanged);
}

void CGridInput::RightPress(const CCellID& cell)
{
    m_bRMouseButtonDown = TRUE;
    // A right press on a selected cell keeps the selection, so the click applies to it.
    if (IsValid(cell) && IsCellSelected(cell)) return;
    ClearSelectionAndFocus();
    Refresh();
}

void CGridInput::RightRelease(const CCellID& cell)
{
    m_bRMouseButtonDown = FALSE;
    EndEditing();
    if (!IsValid(cell)) {
        // A release off the grid only reports a right click at (-1,-1).
        SendMessageToParent(-1, -1, GridNotify::RightClick);
        return;
    }
    // The focus is clamped out of the fixed area. Example: with 1 fixed row and 1 fixed column,
    // (0,3) focuses (1,3).
    SetFocusCell(std::max(cell.row, m_nFixedRows), std::max(cell.col, m_nFixedCols));
    if (CGridCellBase* clicked = GetCell(cell.row, cell.col)) clicked->OnRClick(RECT{}, POINT{});
    SendMessageToParent(cell.row, cell.col, GridNotify::RightClick);
    if (IsCellSelected(cell)) {
        // When the clicked cell is the only one selected, it is selected again with a forced
        // redraw. A larger selection is kept as it is.
        if (GetSelectedCount() == 1) {
            ResetSelectedRange();
            m_SelectionStartCell = cell;
            SelectCells(cell, TRUE, TRUE);
            SendMessageToParent(cell.row, cell.col, GridNotify::SelectionChanged);
        }
        return;
    }
    ClearSelectionAndFocus();
    // A right click on an unselected cell in a fixed row leaves nothing selected.
    if (cell.row < m_nFixedRows) return;
    m_SelectionStartCell = cell;
    if (cell.col < m_nFixedCols) {
        SelectRows(cell, TRUE, TRUE);
        // A fixed-column cell selects its row, and the change is reported at the row's last
        // column.
        SendMessageToParent(cell.row, m_nCols - 1, GridNotify::SelectionChanged);
    } else {
        SelectCells(cell, TRUE, TRUE);
        SendMessageToParent(cell.row, cell.col, GridNotify::SelectionChanged);
    }
}
