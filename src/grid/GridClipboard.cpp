// CGridInput: the clipboard text. Cells of a row are separated by U+000C,
// rows by U+000B, with no separator after the last; texts are taken as they
// are. Pasted text goes through SetItemTextByUser, cell by cell.
#include <algorithm>
#include <vector>

#include "GridInput.h"

namespace {

constexpr UINT MessageBoxOk = 0x0;

}  // namespace

// Builds the clipboard text of the selection, leaving out hidden columns and those in excluded. It
// answers NoSelection for no valid selection, and NotRectangular, with empty text and a message,
// when a cell inside the bounding range is missing or unselected.
GridCopyResult CGridInput::BuildCopyText(const std::vector<int>& excluded, CString& text)
{
    text.Empty();
    const CCellRange range = GetSelectedCellRange();
    if (!range.IsValid() || !IsValid(range)) return GridCopyResult::NoSelection;
    // In virtual mode the owner is told the range before the texts are read, and an empty range
    // afterwards, on every path past this line.
    if (m_bVirtualMode) SendCacheHintToParent(range);
    // Separators go between the cells (rows) taken, so that none follows the
    // last one even when the range's last column (row) is hidden or excluded.
    GridCopyResult result = GridCopyResult::Copied;
    bool firstRow = true;
    for (int row = range.GetMinRow(); row <= range.GetMaxRow() && result == GridCopyResult::Copied; ++row) {
        // Hidden rows add neither text nor a separator.
        if (GetRowHeight(row) == 0) continue;
        if (!firstRow) text += RowSeparator;
        firstRow = false;
        bool firstCell = true;
        for (int col = range.GetMinCol(); col <= range.GetMaxCol(); ++col) {
            if (GetColumnWidth(col) == 0 || std::find(excluded.begin(), excluded.end(), col) != excluded.end())
                continue;
            const CGridCellBase* cell = GetCell(row, col);
            // Breaking here ends the column loop, and the result test in the row loop's condition
            // ends the row loop.
            if (cell == nullptr || !IsCellSelected(row, col)) {
                result = GridCopyResult::NotRectangular;
                break;
            }
            if (!firstCell) text += CellSeparator;
            firstCell = false;
            text += cell->GetText();
        }
    }
    if (m_bVirtualMode) SendCacheHintToParent(CCellRange());
    if (result == GridCopyResult::NotRectangular) {
        // Nothing partial is left for a caller to put on the clipboard.
        text.Empty();
        ShowMessage(CopyRefusedText, MessageBoxOk);
    }
    return result;
}

BOOL CGridInput::PasteText(int row, int col, const XCHAR* data, size_t length, BOOL select)
{
    // Only the anchor cell's read-only state is checked here; SetItemTextByUser checks each target
    // cell again.
    if (data == nullptr || !IsValid(row, col) || !m_bEditable || (GetItemState(row, col) & CellState::ReadOnly))
        return FALSE;
    size_t end = 0;
    while (end < length && data[end] != 0) ++end;
    int maxRow = row, maxCol = col;
    int nextRow = row;
    size_t pos = 0;
    // Using <= lets the last line, even an empty one, take a row. For example, "a\fb\vc" fills the
    // anchor row with a and b, and the next visible row with c.
    while (pos <= end) {
        size_t lineEnd = pos;
        while (lineEnd < end && data[lineEnd] != RowSeparator) ++lineEnd;
        while (nextRow < m_nRows && GetRowHeight(nextRow) == 0) ++nextRow;
        const int targetRow = nextRow++;
        int nextCol = col;
        size_t field = pos;
        while (field < lineEnd) {
            size_t fieldEnd = field;
            while (fieldEnd < lineEnd && data[fieldEnd] != CellSeparator) ++fieldEnd;
            while (nextCol < m_nCols && GetColumnWidth(nextCol) == 0) ++nextCol;
            const int targetCol = nextCol++;
            // Fields past the grid's edge are dropped, but the row and column counters still
            // advance.
            if (targetRow < m_nRows && targetCol < m_nCols) {
                CString text(data + field, static_cast<int>(fieldEnd - field));
                text.Trim();
                SetItemTextByUser(targetRow, targetCol, text);
                // The pasted cell's own Selected bit is cleared; the chosen branch below then sets
                // or resets the selection.
                SetItemState(targetRow, targetCol, GetItemState(targetRow, targetCol) & ~UINT(CellState::Selected));
                // The largest row and column written bound the selection set when select is TRUE.
                maxRow = std::max(maxRow, targetRow);
                maxCol = std::max(maxCol, targetCol);
            }
            field = fieldEnd + 1;  // past the separator; a trailing one starts no field
        }
        pos = lineEnd + 1;
    }
    if (select) {
        SetSelectedRange(row, col, maxRow, maxCol, TRUE, TRUE);
    } else {
        ResetSelectedRange();
        Refresh();
    }
    return TRUE;
}

void CGridInput::CutSelectedText()
{
    if (!m_bEditable) return;
    // Every selected cell is cleared through the user-edit path, except those in column
    // m_nNoClearColumn.
    for (const CCellID& cell : KeysOf(m_SelectedCellMap))
        if (cell.col != m_nNoClearColumn) SetItemTextByUser(cell.row, cell.col, _T(""));
}

void CGridInput::ClearCells(const CCellRange& range)
{
    for (int row = range.GetMinRow(); row <= range.GetMaxRow(); ++row)
        for (int col = range.GetMinCol(); col <= range.GetMaxCol(); ++col)
            if (IsValid(row, col) && GetRowHeight(row) > 0 && GetColumnWidth(col) > 0)
                SetItemTextByUser(row, col, _T(""));
    Refresh();
}

void CGridInput::OnEditCopy()
{
    CString text;
    if (BuildCopyText({}, text) == GridCopyResult::Copied) PutClipboardText(text);
}

void CGridInput::OnEditCut()
{
    if (!m_bEditable) return;
    CString text;
    // The cells are only cleared when their text is safe on the clipboard.
    if (BuildCopyText({}, text) == GridCopyResult::Copied && PutClipboardText(text)) CutSelectedText();
}

void CGridInput::OnEditPaste()
{
    if (!m_bEditable) return;
    const CCellRange selection = GetSelectedCellRange();
    // The target is the selection's top-left cell, else the current cell, else the first non-fixed
    // cell.
    CCellID target = selection.IsValid() ? selection.GetTopLeft() : m_idCurrentCell;
    if (!IsValid(target)) target = GetTopleftNonFixedCell();
    if (!IsValid(target)) return;
    if (CGridCellBase* cell = GetCell(target.row, target.col))
        if (cell->IsEditing() && cell->GetEditWnd() != nullptr) {
            PasteIntoEditor(cell->GetEditWnd());
            return;
        }
    CString text;
    if (GetClipboardText(text))
        PasteText(target.row, target.col, text.GetString(), static_cast<size_t>(text.GetLength()), TRUE);
}

BOOL CGridInput::CanCopy() const
{
    return GetSelectedCount() > 0;
}

BOOL CGridInput::CanCut() const
{
    return m_bEditable && GetSelectedCount() > 0;
}

BOOL CGridInput::CanPaste()
{
    // Only the current cell's read-only state decides; the selection does not.
    return IsValid(m_idCurrentCell) && m_bEditable &&
           !(GetItemState(m_idCurrentCell.row, m_idCurrentCell.col) & CellState::ReadOnly) && ClipboardHasText();
}
