// CGridInput: the keyboard. Navigation keys move the focus cell over rows and
// columns that are shown (hidden ones have no height or width), never into
// the fixed area; merged ranges are passed as one cell.
#include <algorithm>

#include "GridInput.h"

// Turns key presses into moves of the focus cell and into edit commands. HandleKeyDown runs the
// Ctrl shortcuts and the editing keys, then asks KeyTarget where a navigation key leads. The Tab,
// arrow and Home/End searches go through NextVisibleColumn and NextVisibleRow, which pass over
// zero-size columns and rows, and arrow moves are then adjusted for merged ranges. A changed
// target ends editing, updates the selection with notifications to the parent, moves the focus and
// scrolls to it. HandleChar starts editing on typed characters.
int CGridInput::NextVisibleColumn(int row, int from, int step) const
{
    // Returns the first column from from on, stepping by step, that lies between
    // FirstSelectableColumn() and the last column and has a width above zero, or -1 when none is
    // left. With column 4 hidden, from 4 and step 1 give 5.
    for (int col = from; col >= FirstSelectableColumn() && col < m_nCols; col += step)
        if (GetColumnWidth(col) > 0) return col;
    return -1;
}

int CGridInput::NextVisibleRow(int from, int step) const
{
    for (int row = from; row >= FirstSelectableRow() && row < m_nRows; row += step)
        if (GetRowHeight(row) > 0) return row;
    return -1;
}

CCellID CGridInput::TabTarget(const CCellID& focus, BOOL shift, bool& wrapped) const
{
    const int step = shift ? -1 : 1;
    // Tab moves along the focus row and wraps only when it runs off the end. Example: 6 columns, 1
    // fixed, focus (3,5): the search from column 6 fails, row 4 is found, and the wrap starts at
    // column 1, giving (4,1) with wrapped set.
    const int col = NextVisibleColumn(focus.row, focus.col + step, step);
    if (col >= 0) return CCellID(focus.row, col);
    const int row = NextVisibleRow(focus.row + step, step);
    if (row < 0) return focus;
    const int wrapCol =
        shift ? NextVisibleColumn(row, m_nCols - 1, -1) : NextVisibleColumn(row, FirstSelectableColumn(), 1);
    if (wrapCol < 0) return focus;
    wrapped = true;
    return CCellID(row, wrapCol);
}

CCellID CGridInput::PageTarget(const CCellID& focus, UINT key)
{
    // The focus follows the scroll: the top row is read before OnVScroll and again, with force
    // set, after it. Example: top row 10 becomes 30, so focus 15 goes to 35, clamped to the last
    // row; if nothing scrolled, the focus jumps to the first selectable or last row.
    const int topBefore = GetTopleftNonFixedCell().row;
    OnVScroll(key == GridKey::Prior ? GridScrollCode::PageUp : GridScrollCode::PageDown);
    const int moved = GetTopleftNonFixedCell(TRUE).row - topBefore;
    CCellID target = focus;
    if (key == GridKey::Prior)
        target.row = moved != 0 ? std::max(focus.row + moved, FirstSelectableRow()) : FirstSelectableRow();
    else
        target.row = moved != 0 ? std::min(focus.row + moved, m_nRows - 1) : m_nRows - 1;
    return target;
}

CCellID CGridInput::HomeEndTarget(const CCellID& focus, UINT key, BOOL ctrl)
{
    const bool home = key == GridKey::Home;
    if (ctrl) OnVScroll(home ? GridScrollCode::Top : GridScrollCode::Bottom);
    OnHScroll(home ? GridScrollCode::Top : GridScrollCode::Bottom);
    CCellID target = focus;
    if (ctrl) target.row = home ? FirstSelectableRow() : m_nRows - 1;
    const int col =
        home ? NextVisibleColumn(focus.row, FirstSelectableColumn(), 1) : NextVisibleColumn(focus.row, m_nCols - 1, -1);
    if (col >= 0) target.col = col;
    // Home searches down and End up from the chosen row, so a hidden first or last row gives way
    // to the nearest shown one.
    const int row = NextVisibleRow(target.row, home ? 1 : -1);
    if (row >= 0) target.row = row;
    return target;
}

CCellID CGridInput::MergedTarget(const CCellID& focus, CCellID target, UINT key)
{
    if (m_MergedRanges.GetSize() == 0 || !IsValid(target)) return target;
    int focusRow = focus.row, focusCol = focus.col;
    RECT rect = EmptyRect;
    const bool focusMerged = GetMergedCellStart(focusRow, focusCol, rect) != FALSE;
    int row = target.row, col = target.col;
    rect = EmptyRect;
    const bool backward = key == GridKey::Left || key == GridKey::Up;
    // Backward moves ask for the start of the merged range holding the target, forward moves for
    // its end; the call writes that edge into row and col.
    const bool inRange =
        backward ? GetMergedCellStart(row, col, rect) != FALSE : GetMergedCellEnd(row, col, rect) != FALSE;
    if (!inRange) return target;
    const int step = backward ? -1 : 1;
    // From a merged focus the move goes one cell past that edge; otherwise it stops on it.
    // Example: focus merged, Right, target column 3 in a range ending at 5: moved is 6, kept when
    // below the column count, else 5.
    const int further = focusMerged ? step : 0;
    if (key == GridKey::Left || key == GridKey::Right) {
        const int moved = col + further;
        if (moved >= FirstSelectableColumn() && moved < m_nCols)
            target.col = moved;
        else
            target.col = col;
    } else {
        const int moved = row + further;
        if (moved >= FirstSelectableRow() && moved < m_nRows)
            target.row = moved;
        else
            target.row = row;
    }
    return target;
}

CCellID CGridInput::KeyTarget(UINT key, BOOL shift, BOOL ctrl, bool& wrapped)
{
    const CCellID focus = m_idCurrentCell;
    wrapped = false;
    CCellID target = focus;
    switch (key) {
        case GridKey::Tab:
            return TabTarget(focus, shift, wrapped);
        case GridKey::Left:
        case GridKey::Right: {
            const int step = key == GridKey::Left ? -1 : 1;
            const int col = NextVisibleColumn(focus.row, focus.col + step, step);
            if (col >= 0) target.col = col;
            return MergedTarget(focus, target, key);
        }
        case GridKey::Up:
        case GridKey::Down: {
            const int step = key == GridKey::Up ? -1 : 1;
            const int row = NextVisibleRow(focus.row + step, step);
            if (row >= 0) target.row = row;
            return MergedTarget(focus, target, key);
        }
        case GridKey::Prior:
        case GridKey::Next:
            return PageTarget(focus, key);
        case GridKey::Home:
        case GridKey::End:
            return HomeEndTarget(focus, key, ctrl);
        default:
            return focus;
    }
}

BOOL CGridInput::HandleControlKey(UINT key)
{
    switch (key) {
        case 'C':
        case GridKey::Insert:
            OnEditCopy();
            return TRUE;
        case 'A':
            OnEditSelectAll();
            return TRUE;
        case 'V':
            OnEditPaste();
            return TRUE;
        case 'X':
            OnEditCut();
            return TRUE;
        case GridKey::Add:
            AutoSizeColumns(static_cast<UINT>(m_nAutoSizeColumnStyle));
            Refresh();
            return TRUE;
        default:
            return FALSE;
    }
}

void CGridInput::SelectByKey(const CCellID& target, UINT key, BOOL shift)
{
    if (m_nInputMode != GridMouse::None) return;
    m_PrevSelectedCellMap.RemoveAll();
    m_nInputMode = m_bListMode ? GridMouse::SelectRows : GridMouse::SelectCells;
    // Shift grows the selection from the old anchor; a plain move or any Tab makes target the new
    // anchor.
    if (!shift || key == GridKey::Tab) m_SelectionStartCell = target;
    SendMessageToParent(target.row, target.col, GridNotify::SelectionChanging);
    OnSelecting(target);
    SendMessageToParent(target.row, target.col, GridNotify::SelectionChanged);
    m_nInputMode = GridMouse::None;
}

void CGridInput::ScrollToKeyTarget(const CCellID& target, UINT key, bool wrapped)
{
    EnsureVisible(target);
    Refresh();
}

BOOL CGridInput::HandleKeyDown(UINT key, BOOL shift, BOOL ctrl)
{
    if (!IsValid(m_idCurrentCell)) return FALSE;
    // Ctrl shortcuts run first, but their result is returned only for keys reaching the default
    // case, so Ctrl with an arrow still navigates.
    BOOL handled = ctrl ? HandleControlKey(key) : FALSE;
    if (shift && key == GridKey::Insert) {
        OnEditPaste();
        return FALSE;
    }
    switch (key) {
        case GridKey::Delete:
            CutSelectedText();
            return TRUE;
        case GridKey::F2:
            OnEditCell(m_idCurrentCell.row, m_idCurrentCell.col, POINT{-1, -1}, GridKey::LButton);
            return TRUE;
        case GridKey::Tab:
            if (!shift && m_bTabLeavesGrid) {
                MoveToNextControl();
                return TRUE;
            }
            break;
        case GridKey::Left:
        case GridKey::Right:
        case GridKey::Up:
        case GridKey::Down:
        case GridKey::Prior:
        case GridKey::Next:
        case GridKey::Home:
        case GridKey::End:
            break;
        default:
            return handled;
    }
    bool wrapped = false;
    const CCellID target = KeyTarget(key, shift, ctrl, wrapped);
    if (target == m_idCurrentCell) return TRUE;
    // Editing ends before the selection and the focus change; scrolling comes last, once the new
    // focus is set.
    EndEditing();
    SelectByKey(target, key, shift);
    SetFocusCell(target.row, target.col);
    ScrollToKeyTarget(target, key, wrapped);
    return TRUE;
}

void CGridInput::HandleChar(UINT key, BOOL ctrl, BOOL ime)
{
    if (ctrl || m_nInputMode != GridMouse::None || key == GridKey::Escape) return;
    if (!ime && key == GridKey::Tab && m_bHandleTabKey) return;
    OnEditCell(m_idCurrentCell.row, m_idCurrentCell.col, POINT{-1, -1}, key);
}

UINT CGridInput::GetDlgCode(BOOL ctrl) const
{
    // The two codes differ only in bit 0x2, which is set when the grid handles Tab itself and Ctrl
    // is not held.
    return (m_bHandleTabKey && !ctrl) ? 0x83 : 0x81;
}
