// CGridInput: the editing decision chain. An edit passes the owner's -175
// (refusal when negative), the cell's own text checks, the duplicate check of
// a unique column, ValidateEdit and the owner's -176 (the old text comes back
// when negative); the modified state only changes for an edit that stays.
#include "GridInput.h"

void CGridInput::OnEditCell(int row, int col, POINT point, UINT key)
{
    if (IsKeyHeld(GridKey::Control) || IsKeyHeld(GridKey::Shift)) return;
    HideTitleTip();
    if (!IsValid(row, col) || !m_bEditable || (GetItemState(row, col) & CellState::ReadOnly)) return;
    const BOOL scrolled = EnsureVisible(row, col);
    RECT rect;
    if (!IsCellVisible(row, col) || !GetCellRect(row, col, &rect)) return;
    if (SendMessageToParent(row, col, GridNotify::BeginEdit) < 0) return;
    int editRow = row, editCol = col;
    RECT merged = EmptyRect;
    if (GetMergedCellStart(editRow, editCol, merged))
        GetCellRangeRect(CCellRange(editRow, editCol, editRow, editCol), &rect);
    if (scrolled) return;  // the grid had to scroll: the key is dropped
    CGridCellBase* cell = GetCell(editRow, editCol);
    if (cell == nullptr) return;
    cell->Edit(editRow, editCol, rect, point, 8, key);
    SendMessageToParent(editRow, editCol, GridNotify::EditStarted);
}

BOOL CGridInput::ValidateEdit(int row, int col, LPCTSTR text)
{
    CGridCellBase* cell = GetCell(row, col);
    return cell == nullptr ? TRUE : cell->ValidateEdit(text);
}

void CGridInput::StoreCheckedText(int row, int col, const CString& text, const CString& oldText)
{
    const BOOL wasModified = IsItemModified(row, col);
    const BOOL gridWasModified = IsItemModified();
    // A unique column refuses a duplicate: the edit ends here, nothing is
    // reported as changed.
    if (!SetItemText(row, col, text)) return;
    if (ValidateEdit(row, col, text) && SendMessageToParent(row, col, GridNotify::EndEdit) >= 0) {
        SetModified(TRUE, row, col);
        RedrawCell(row, col);
        return;
    }
    SetItemText(row, col, oldText);
    SetModified(wasModified, row, col);
    if (!gridWasModified) SetModified(FALSE);
    RedrawCell(row, col);
}

void CGridInput::OnEndEditCell(int row, int col, CString text)
{
    CGridCellBase* cell = GetCell(row, col);
    if (cell == nullptr) return;
    const CString oldText = cell->GetText();
    const int decision = cell->PreprocessEditText(text);
    if (decision == 1 || (decision == 0 && text != oldText)) StoreCheckedText(row, col, text, oldText);
    if (CGridCellBase* after = GetCell(row, col)) after->OnEndEdit();
}

UINT CGridInput::OnEditorReport(int row, int col, const CString& text, UINT lastKey)
{
    if (lastKey == GridKey::Escape) {
        // Escape cancels: the cell keeps its text.
        if (CGridCellBase* cell = GetCell(row, col)) cell->OnEndEdit();
        return 0;
    }
    OnEndEditCell(row, col, text);
    const bool moves = lastKey == GridKey::Tab || (lastKey >= GridKey::Prior && lastKey <= GridKey::Down);
    if (!moves) return 0;
    HandleKeyDown(lastKey, IsKeyHeld(GridKey::Shift), IsKeyHeld(GridKey::Control));
    return lastKey;
}

void CGridInput::EndEditing()
{
    CCellID cell = m_idCurrentCell;
    if (m_bListMode && cell.row >= 0)
        for (int col = 0; col < m_nCols; ++col) {
            const CGridCellBase* candidate = GetCell(cell.row, col);
            if (candidate && candidate->IsEditing()) {
                cell.col = col;
                break;
            }
        }
    if (CGridCellBase* editing = GetCell(cell.row, cell.col)) editing->EndEdit();
}

void CGridInput::SetItemTextByUser(int row, int col, LPCTSTR text)
{
    if (!m_bEditable || !IsValid(row, col) || (GetItemState(row, col) & CellState::ReadOnly)) return;
    if (SendMessageToParent(row, col, GridNotify::BeginEdit) < 0) return;
    const CString oldText = GetItemText(row, col);
    if (oldText == CString(text)) return;
    CGridCellBase* cell = GetCell(row, col);
    const CString filtered = cell ? cell->FilterInputText(CString(text)) : CString(text);
    if (cell == nullptr || cell->AcceptText(filtered)) StoreCheckedText(row, col, filtered, oldText);
}
