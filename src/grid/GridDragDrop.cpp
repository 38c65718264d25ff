// CGridInput: what a drag over the grid may do. Text drops paste through
// PasteText (so every cell passes the owner's checks), row move mode moves
// the virtual row order, and a dragged header reorders the columns.
#include <algorithm>

#include "GridInput.h"

namespace {
// Drop effects reported to the caller of the drag handlers.
constexpr DWORD EffectNone = 0, EffectCopy = 1, EffectMove = 2;
constexpr DWORD KeyControl = 0x8;

DWORD EffectOf(DWORD keys)
{
    // Holding Control means copy; otherwise the drag is a move.
    return (keys & KeyControl) ? EffectCopy : EffectMove;
}
}  // namespace

BOOL CGridInput::CellEditable(const CCellID& cell) const
{
    return IsValid(cell) && m_bEditable && !(GetItemState(cell.row, cell.col) & CellState::ReadOnly);
}

void CGridInput::MoveDropHighlight(const CCellID& cell)
{
    // Moving onto another cell clears the old highlight first; staying on the same cell does
    // nothing.
    if (cell == m_LastDropCell) return;
    DragLeave();
    m_LastDropCell = cell;
    if (!IsValid(cell)) return;
    SetItemState(cell.row, cell.col, GetItemState(cell.row, cell.col) | CellState::DropHighlighted);
    RedrawCell(cell.row, cell.col);
}

DWORD CGridInput::DragEnter(BOOL hasText, DWORD keys, const CCellID& cell)
{
    // The cell is recorded before any check, so DragLeave has the right cell to clear afterwards.
    m_LastDropCell = cell;
    const bool columnDrag = m_nDraggedColumn >= 0;
    // A text drag needs drag and drop allowed, text present and an editable cell.
    if (!columnDrag && !(m_bAllowDragAndDrop && hasText && CellEditable(cell))) return EffectNone;
    // A dragged column over anything but a header cell right of the fixed columns reports an
    // effect but highlights nothing.
    if (columnDrag && !(cell.row >= 0 && cell.row < m_nFixedRows && cell.col >= m_nFixedCols)) return EffectOf(keys);
    if (IsValid(cell)) {
        SetItemState(cell.row, cell.col, GetItemState(cell.row, cell.col) | CellState::DropHighlighted);
        RedrawCell(cell.row, cell.col);
    }
    return EffectOf(keys);
}

DWORD CGridInput::DragOver(BOOL hasText, DWORD keys, const CCellID& cell)
{
    // Refusing clears the highlight and forgets the cell, so the next accepted cell is highlighted
    // again.
    const auto refuse = [this] {
        DragLeave();
        m_LastDropCell = CCellID();
        return EffectNone;
    };
    if (m_nDraggedColumn >= 0) {
        if (!IsValid(cell) || cell.col < FirstScrolledColumn() || cell.row >= m_nFixedRows) return refuse();
    } else if (!m_bRowMoveMode) {
        // A text drop the grid cannot take at all refuses without touching the current highlight.
        if (!(m_bAllowDragAndDrop && m_bEditable && hasText)) return EffectNone;
        if (!IsValid(cell)) return refuse();
        if (!CellEditable(cell)) return EffectNone;
    } else if (!IsValid(cell) || cell.row < m_nFixedRows || cell.col < m_nFixedCols) {
        return refuse();
    }
    MoveDropHighlight(cell);
    return EffectOf(keys);
}

void CGridInput::DragLeave()
{
    const CCellID cell = m_LastDropCell;
    if (!IsValid(cell)) return;
    SetItemState(cell.row, cell.col, GetItemState(cell.row, cell.col) & ~UINT(CellState::DropHighlighted));
    RedrawCell(cell.row, cell.col);
}

void CGridInput::ClearDropHighlight()
{
    const CCellID cell = m_LastDropCell;
    m_LastDropCell = CCellID();
    if (IsValid(cell))
        SetItemState(cell.row, cell.col, GetItemState(cell.row, cell.col) & ~UINT(CellState::DropHighlighted));
}

BOOL CGridInput::Drop(const XCHAR* text, size_t length, const CCellID& cell)
{
    // The mouse mode ends even when the drop is refused below.
    m_nInputMode = GridMouse::None;
    const bool columnDrag = m_nDraggedColumn >= 0;
    if (!columnDrag) {
        if (!m_bAllowDragAndDrop) return FALSE;
        // Outside row move mode, a text drop needs an editable grid and an editable target cell.
        if (m_bEditable && !m_bRowMoveMode && !CellEditable(cell)) return FALSE;
        if (!m_bEditable && !m_bRowMoveMode) return FALSE;
    }
    DragLeave();
    if (!columnDrag) {
        // Dropped text goes through PasteText, so each cell passes the same checks as a user edit;
        // the selection is reset instead of extended.
        if (!m_bRowMoveMode) return PasteText(cell.row, cell.col, text, length, FALSE);
        const BOOL moved = MoveRowOrder(m_nDraggedRow, cell.row);
        Refresh();
        return moved;
    }
    // A column drop counts only on a valid header cell of another column.
    if (cell.col == m_nDraggedColumn || cell.row < 0 || cell.row >= m_nFixedRows || !IsValid(cell)) return FALSE;
    const int entry = m_arColOrder[static_cast<size_t>(m_nDraggedColumn)];
    // Erasing and then inserting at cell.col moves the entry; for example, order [0,1,2,3] with
    // column 1 dropped on 3 becomes [0,2,3,1].
    m_arColOrder.erase(m_arColOrder.begin() + m_nDraggedColumn);
    m_arColOrder.insert(m_arColOrder.begin() + cell.col, entry);
    // Clearing the dragged column ends column drag mode for the following drag handlers.
    m_nDraggedColumn = -1;
    Refresh();
    return TRUE;
}
