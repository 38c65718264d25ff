// CGridModel: cells, item access, unique columns, the modified state and the
// selection keys.
#include <algorithm>
#include <cstdarg>
#include <cstring>
#include <vector>

#include "GridModel.h"

CGridCellBase* CGridModel::CreateCell(int row, int col)
{
    // Returns null when no default class is set or the class does not derive from CGridCellBase.
    if (m_pRtcDefault == nullptr || !m_pRtcDefault->IsDerivedFrom(RUNTIME_CLASS(CGridCellBase))) return nullptr;
    auto* cell = static_cast<CGridCellBase*>(m_pRtcDefault->CreateObject());
    if (cell == nullptr) return nullptr;
    cell->SetGrid(this);
    cell->SetCoords(row, col);
    // Cells in the fixed columns or rows are born with the Fixed mark and the matching side's
    // mark.
    if (col < m_nFixedCols) cell->SetState(cell->GetState() | CellState::Fixed | CellState::FixedColumn);
    if (row < m_nFixedRows) cell->SetState(cell->GetState() | CellState::Fixed | CellState::FixedRow);
    if (const CGridCellBase* def = cell->GetDefaultCell()) cell->SetFormat(def->GetFormat());
    return cell;
}

void CGridModel::DestroyCell(int row, int col)
{
    // The state is cleared before the guards run. SetItemState also takes the cell out of the
    // selection map, which matters even in virtual mode where no cell is stored.
    SetItemState(row, col, 0);
    if (m_bVirtualMode || !IsValid(row, col) || static_cast<size_t>(row) >= m_RowData.size()) return;
    RowArray& cells = m_RowData[static_cast<size_t>(row)];
    // m_arColOrder maps a display column to its storage slot, so reordered columns keep their
    // cells where they are.
    const size_t storage = static_cast<size_t>(m_arColOrder[static_cast<size_t>(col)]);
    if (storage < cells.size()) cells[storage].reset();
}

CGridCellBase* CGridModel::StoredCell(int row, int col) const
{
    // Bounds come from the stored arrays, not from m_nRows or m_nCols.
    if (row < 0 || col < 0 || static_cast<size_t>(row) >= m_RowData.size() ||
        static_cast<size_t>(col) >= m_arColOrder.size())
        return nullptr;
    const RowArray& cells = m_RowData[static_cast<size_t>(row)];
    const size_t storage = static_cast<size_t>(m_arColOrder[static_cast<size_t>(col)]);
    return storage < cells.size() ? cells[storage].get() : nullptr;
}

namespace {

// The display record and cell that every grid of the process shares in
// virtual mode.
GridDispInfo& SharedDisplayRecord()
{
    // This is a function-local static, so it is built once for the process. Each virtual-mode
    // GetCell from any grid refills it.
    static GridDispInfo record{};
    return record;
}
CVexaGridCell& SharedDisplayCell()
{
    // Every virtual-mode GetCell returns this one object, so a pointer kept from one call shows
    // whatever the next call filled in.
    static CVexaGridCell cell;
    return cell;
}

}  // namespace

CGridCellBase* CGridModel::GetCell(int row, int col) const
{
    if (!IsValid(row, col)) return nullptr;
    if (!m_bVirtualMode) return StoredCell(row, col);

    auto* self = const_cast<CGridModel*>(this);
    // Starts from the default cell for this cell's zone (fixed row, fixed column, both or
    // neither). The callback or parent then overwrites what it provides.
    const CGridDefaultCell* def = GetDefaultCell(row < m_nFixedRows, col < m_nFixedCols);
    GridDispInfo& record = SharedDisplayRecord();
    GridItem& item = record.item;
    item.row = row;
    item.col = col;
    item.mask = 0xFFFFFFFF;
    item.nState = 0;
    item.nFormat = def->GetFormat();
    item.iImage = def->GetImage();
    item.crBkClr = def->GetBackClr();
    item.crFgClr = def->GetTextClr();
    item.lParam = def->GetData();
    std::memcpy(&item.lfFont, def->GetFont(), sizeof(LOGFONTW));
    item.nMargin = def->GetMargin();
    item.strText.Empty();

    // The state is built from the grid's own records (selection map, fixed zone, focus) before the
    // request, so the request can see and change it.
    if (IsCellSelected(CCellID(row, col))) item.nState |= CellState::Selected;
    if (row < m_nFixedRows) item.nState |= CellState::Fixed | CellState::FixedRow;
    if (col < m_nFixedCols) item.nState |= CellState::Fixed | CellState::FixedColumn;
    if (CCellID(row, col) == m_idCurrentCell) item.nState |= CellState::Focused;

    if (!IsDestroying()) {
        // The request is given storage coordinates: the row is mapped through m_arRowOrder when it
        // covers that row, and the column through m_arColOrder. The display coordinates are
        // restored afterwards.
        if (static_cast<size_t>(row) < m_arRowOrder.size()) item.row = m_arRowOrder[static_cast<size_t>(row)];
        item.col = m_arColOrder[static_cast<size_t>(col)];
        if (m_pfnCallback != nullptr)
            m_pfnCallback(&record, m_lParam);
        else
            self->SendDisplayRequestToParent(&record);
        item.row = row;
        item.col = col;
    }

    CVexaGridCell& cell = SharedDisplayCell();
    cell.SetState(item.nState);
    cell.SetFormat(item.nFormat);
    cell.SetImage(item.iImage);
    cell.SetBackClr(item.crBkClr);
    cell.SetTextClr(item.crFgClr);
    cell.SetData(item.lParam);
    cell.SetFont(&item.lfFont);
    cell.SetMargin(item.nMargin);
    cell.SetText(item.strText);
    cell.SetGrid(self);
    return &cell;
}

BOOL CGridModel::SetCell(int row, int col, CGridCellBase* cell)
{
    if (m_bVirtualMode || cell == nullptr || !IsValid(row, col) || static_cast<size_t>(row) >= m_RowData.size())
        return FALSE;
    RowArray& cells = m_RowData[static_cast<size_t>(row)];
    const size_t storage = static_cast<size_t>(m_arColOrder[static_cast<size_t>(col)]);
    // On FALSE the caller keeps ownership of cell.
    if (storage >= cells.size()) return FALSE;
    cell->SetCoords(row, col);
    // Resetting to the same pointer would delete the cell now being stored, hence the comparison.
    if (cells[storage].get() != cell) cells[storage].reset(cell);  // the grid owns it from here
    return TRUE;
}

BOOL CGridModel::SetCellType(int row, int col, const CRuntimeClass* cls)
{
    if (m_bVirtualMode || !IsValid(row, col) || cls == nullptr || !cls->IsDerivedFrom(RUNTIME_CLASS(CGridCellBase)))
        return FALSE;
    std::unique_ptr<CGridCellBase> fresh(static_cast<CGridCellBase*>(cls->CreateObject()));
    if (!fresh) return FALSE;
    // The old cell's content carries over before the type-change hook runs.
    if (const CGridCellBase* old = GetCell(row, col)) fresh->CopyFrom(old);
    fresh->OnCellTypeChanged();
    if (!SetCell(row, col, fresh.get())) return FALSE;  // fresh is still ours and goes
    fresh.release();                                    // the grid owns it; the old cell is deleted
    return TRUE;
}

BOOL CGridModel::SetDefaultCellType(const CRuntimeClass* cls)
{
    if (cls == nullptr || !cls->IsDerivedFrom(RUNTIME_CLASS(CGridCellBase))) return FALSE;
    // Only cells made later by CreateCell use the new class; existing cells keep theirs.
    m_pRtcDefault = cls;
    return TRUE;
}

CGridDefaultCell* CGridModel::GetDefaultCell(BOOL fixedRow, BOOL fixedCol) const
{
    if (fixedRow && fixedCol) return m_cellFixedRowColDef.get();
    if (fixedRow) return m_cellFixedRowDef.get();
    if (fixedCol) return m_cellFixedColDef.get();
    return m_cellDefault.get();
}

void CGridModel::SetDefaultCellWidth(int width)
{
    // All four zone defaults get the same width.
    for (CGridDefaultCell* cell :
         {m_cellDefault.get(), m_cellFixedColDef.get(), m_cellFixedRowDef.get(), m_cellFixedRowColDef.get()})
        cell->SetWidth(width);
}

void CGridModel::SetDefaultCellHeight(int height)
{
    for (CGridDefaultCell* cell :
         {m_cellDefault.get(), m_cellFixedColDef.get(), m_cellFixedRowDef.get(), m_cellFixedRowColDef.get()})
        cell->SetHeight(height);
}

BOOL CGridModel::IsValid(const CCellRange& range) const
{
    // Lower bounds come from the range's own IsValid; the upper bounds are checked against the
    // grid here.
    return range.IsValid() && range.GetMaxRow() < m_nRows && range.GetMaxCol() < m_nCols;
}

// ---- item access

// Applies change to the stored cell (none in virtual mode): FALSE without
// one; marks the cell modified when asked.
template <class Change> BOOL CGridModel::ChangeItem(int row, int col, bool marksModified, Change&& change)
{
    // Virtual mode has no stored cell, so every change through here fails there.
    CGridCellBase* cell = m_bVirtualMode ? nullptr : GetCell(row, col);
    if (cell == nullptr) return FALSE;
    change(cell);
    if (marksModified) SetModified(TRUE, row, col);
    return TRUE;
}

CString CGridModel::GetItemText(int row, int col) const
{
    const CGridCellBase* cell = GetCell(row, col);
    return cell ? CString(cell->GetText()) : CString();
}

CString CGridModel::GetItemTipText(int row, int col) const
{
    const CGridCellBase* cell = GetCell(row, col);
    return cell ? CString(cell->GetTipText()) : CString();
}

LPARAM CGridModel::GetItemData(int row, int col) const
{
    const CGridCellBase* cell = GetCell(row, col);
    return cell ? cell->GetData() : 0;
}

int CGridModel::GetItemImage(int row, int col) const
{
    const CGridCellBase* cell = GetCell(row, col);
    return cell ? cell->GetImage() : -1;
}

UINT CGridModel::GetItemState(int row, int col) const
{
    const CGridCellBase* cell = GetCell(row, col);
    return cell ? cell->GetState() : 0;
}

UINT CGridModel::GetItemFormat(int row, int col) const
{
    if (const CGridCellBase* cell = GetCell(row, col)) return cell->GetFormat();
    // Without a cell, the default of the cell's zone is used. A negative index counts as outside
    // the fixed zone.
    return GetDefaultCell(row >= 0 && row < m_nFixedRows, col >= 0 && col < m_nFixedCols)->GetFormat();
}

COLORREF CGridModel::GetItemBkColour(int row, int col) const
{
    const CGridCellBase* cell = GetCell(row, col);
    return cell ? cell->GetBackClr() : CLR_DEFAULT;
}

COLORREF CGridModel::GetItemFgColour(int row, int col) const
{
    const CGridCellBase* cell = GetCell(row, col);
    return cell ? cell->GetTextClr() : CLR_DEFAULT;
}

const LOGFONTW* CGridModel::GetItemFont(int row, int col) const
{
    if (const CGridCellBase* cell = GetCell(row, col)) return cell->GetFont();
    return GetDefaultCell(row >= 0 && row < m_nFixedRows, col >= 0 && col < m_nFixedCols)->GetFont();
}

BOOL CGridModel::SetItemText(int row, int col, LPCTSTR text)
{
    // RefuseDuplicate runs only when a cell exists. Example: in a unique column where row 3 holds
    // "A", setting row 5 to "A" selects row 3 and returns FALSE. Setting row 3 to "A" again
    // passes, because that row is skipped.
    if ((m_bVirtualMode ? nullptr : GetCell(row, col)) == nullptr || RefuseDuplicate(col, text, row)) return FALSE;
    return ChangeItem(row, col, true, [&](CGridCellBase* cell) { cell->SetText(text); });
}

BOOL CGridModel::SetItemTipText(int row, int col, LPCTSTR text)
{
    // The duplicate test compares against the column's cell texts, not its tip texts.
    if ((m_bVirtualMode ? nullptr : GetCell(row, col)) == nullptr || RefuseDuplicate(col, text, row)) return FALSE;
    return ChangeItem(row, col, true, [&](CGridCellBase* cell) { cell->SetTipText(text); });
}

BOOL CGridModel::SetItemTextFmt(int row, int col, LPCTSTR format, ...)
{
    // A null format returns before va_start, so the argument list is never opened.
    if (format == nullptr) return FALSE;
    CString text;
    va_list args;
    va_start(args, format);
    text.FormatV(format, args);
    va_end(args);
    return ChangeItem(row, col, true, [&](CGridCellBase* cell) { cell->SetText(text); });
}

BOOL CGridModel::SetItemTextFmtID(int row, int col, UINT id, ...)
{
    CString format;
    format.LoadString(id);
    CString text;
    va_list args;
    va_start(args, id);
    text.FormatV(format, args);
    va_end(args);
    return ChangeItem(row, col, true, [&](CGridCellBase* cell) { cell->SetText(text); });
}

BOOL CGridModel::SetItemData(int row, int col, LPARAM data)
{
    return ChangeItem(row, col, true, [&](CGridCellBase* cell) { cell->SetData(data); });
}

BOOL CGridModel::SetItemImage(int row, int col, int image)
{
    return ChangeItem(row, col, true, [&](CGridCellBase* cell) { cell->SetImage(image); });
}

BOOL CGridModel::SetItemFormat(int row, int col, UINT format)
{
    // Format, colour and font changes leave the modified state as it is; text, data and image mark
    // it.
    return ChangeItem(row, col, false, [&](CGridCellBase* cell) { cell->SetFormat(format); });
}

BOOL CGridModel::SetItemBkColour(int row, int col, COLORREF clr)
{
    return ChangeItem(row, col, false, [&](CGridCellBase* cell) { cell->SetBackClr(clr); });
}

BOOL CGridModel::SetItemFgColour(int row, int col, COLORREF clr)
{
    return ChangeItem(row, col, false, [&](CGridCellBase* cell) { cell->SetTextClr(clr); });
}

BOOL CGridModel::SetItemFont(int row, int col, const LOGFONTW* font)
{
    return ChangeItem(row, col, false, [&](CGridCellBase* cell) { cell->SetFont(font); });
}

BOOL CGridModel::SetItemState(int row, int col, UINT state)
{
    if (!IsValid(row, col)) return FALSE;
    const CCellID id(row, col);
    CGridCellBase* cell = m_bVirtualMode ? nullptr : StoredCell(row, col);
    // The selection map is kept in step with the Selected bit. In virtual mode the map is the only
    // record, and the function still returns FALSE after updating it.
    const bool selected = m_bVirtualMode ? m_SelectedCellMap.Contains(id) : cell && cell->IsSelected();
    if (selected && (state & CellState::Selected) == 0)
        m_SelectedCellMap.Remove(id);
    else if (!selected && (state & CellState::Selected) != 0)
        m_SelectedCellMap.Add(id);
    if (cell == nullptr) return FALSE;
    cell->SetState(state);
    return TRUE;
}

BOOL CGridModel::GetItem(GridItem* item) const
{
    if (item == nullptr) return FALSE;
    const CGridCellBase* cell = GetCell(item->row, item->col);
    if (cell == nullptr) return FALSE;
    const UINT mask = item->mask;
    // Only the fields named in mask are written; the rest of item keeps the caller's values.
    if (mask & GridItemMask::Text) item->strText = GetItemText(item->row, item->col);
    if (mask & GridItemMask::Data) item->lParam = cell->GetData();
    if (mask & GridItemMask::Image) item->iImage = cell->GetImage();
    if (mask & GridItemMask::State) item->nState = cell->GetState();
    if (mask & GridItemMask::Format) item->nFormat = cell->GetFormat();
    if (mask & GridItemMask::BkClr) item->crBkClr = cell->GetBackClr();
    if (mask & GridItemMask::FgClr) item->crFgClr = cell->GetTextClr();
    if (mask & GridItemMask::Font)
        if (const LOGFONTW* font = cell->GetFont()) std::memcpy(&item->lfFont, font, sizeof(LOGFONTW));
    if (mask & GridItemMask::Margin) item->nMargin = cell->GetMargin();
    return TRUE;
}

BOOL CGridModel::SetItem(const GridItem* item)
{
    if (item == nullptr || m_bVirtualMode) return FALSE;
    CGridCellBase* cell = GetCell(item->row, item->col);
    if (cell == nullptr) return FALSE;
    // The cell is marked modified even when mask names only looks.
    SetModified(TRUE, item->row, item->col);
    const UINT mask = item->mask;
    if (mask & GridItemMask::Text) cell->SetText(item->strText);
    if (mask & GridItemMask::Data) cell->SetData(item->lParam);
    if (mask & GridItemMask::Image) cell->SetImage(item->iImage);
    // State goes through SetItemState so the selection map follows the Selected bit.
    if (mask & GridItemMask::State) SetItemState(item->row, item->col, item->nState);
    if (mask & GridItemMask::Format) cell->SetFormat(item->nFormat);
    if (mask & GridItemMask::BkClr) cell->SetBackClr(item->crBkClr);
    if (mask & GridItemMask::FgClr) cell->SetTextClr(item->crFgClr);
    if (mask & GridItemMask::Font) cell->SetFont(&item->lfFont);
    if (mask & GridItemMask::Margin) cell->SetMargin(item->nMargin);
    return TRUE;
}

// ---- unique columns

bool CGridModel::RefuseDuplicate(int col, LPCTSTR text, int row)
{
    int found = -1;
    // true means refused. The other cell holding the text is selected to show the clash.
    if (!FindTextInColumn(col, text, found, true, row)) return false;
    SetItemState(found, col, GetItemState(found, col) | CellState::Selected);
    return true;
}

BOOL CGridModel::SetColumnAllowDuplicates(int col, BOOL allow)
{
    if (col < 0 || col >= m_nCols) return FALSE;
    // The flag is stored by storage slot, so it follows the column when columns are reordered.
    m_arColDuplicates[static_cast<size_t>(m_arColOrder[static_cast<size_t>(col)])] = allow != FALSE;
    return TRUE;
}

bool CGridModel::FindTextInColumn(int col, LPCTSTR text, int& row, bool caseSensitive, int skipRow) const
{
    if (col < 0 || col >= m_nCols) return false;
    // A column that allows duplicates, and a null or empty text, never report a match.
    if (m_arColDuplicates[static_cast<size_t>(m_arColOrder[static_cast<size_t>(col)])]) return false;
    if (text == nullptr || text[0] == 0) return false;
    // Only non-fixed rows are searched, and the first match wins. row is written only on a match.
    for (int r = m_nFixedRows; r < m_nRows; ++r) {
        if (r == skipRow) continue;
        const CString cellText = GetItemText(r, col);
        const bool equal = caseSensitive ? cellText.Compare(text) == 0 : cellText.CompareNoCase(text) == 0;
        if (equal) {
            row = r;
            return true;
        }
    }
    return false;
}

// ---- modified state

void CGridModel::SetModified(BOOL modified, int row, int col)
{
    // A change to the sort column, or to the grid as a whole (col < 0), drops the sort column.
    if (col < 0 || col == m_nSortColumn) SetSortColumn(-1);
    if (row < 0 || col < 0) {
        m_bModified = modified;
    } else if (CGridCellBase* cell = m_bVirtualMode ? nullptr : GetCell(row, col)) {
        // Marking a cell also marks the grid. Clearing one cell's mark leaves the grid flag as it
        // is.
        if (modified) {
            cell->SetState(cell->GetState() | CellState::Modified);
            m_bModified = TRUE;
        } else {
            cell->SetState(cell->GetState() & ~UINT(CellState::Modified));
        }
    }
    // A grid flag of FALSE clears every stored cell's mark. Example: SetModified(FALSE, -1, -1)
    // clears the sort column, the grid flag and all cell marks.
    if (!m_bModified) ClearAllModifiedBits();
}

void CGridModel::ClearAllModifiedBits()
{
    if (m_bVirtualMode) return;
    for (auto& cells : m_RowData)
        for (auto& cell : cells)
            if (cell && cell->IsModified()) cell->SetState(cell->GetState() & ~UINT(CellState::Modified));
}

BOOL CGridModel::IsItemModified(int row, int col) const
{
    if (row < 0 || col < 0) return m_bModified;
    const CGridCellBase* cell = m_bVirtualMode ? nullptr : GetCell(row, col);
    return cell ? cell->IsModified() : FALSE;
}

void CGridModel::SetSortColumn(int col)
{
    // Column 0..m_nCols-1 or -1 only; any other value changes nothing.
    if (col < -1 || col >= m_nCols) return;  // -1: none; other columns outside the grid change nothing
    // The old and new sort columns' row-0 cells are redrawn.
    if (m_nSortColumn >= 0 && m_nSortColumn != col) RedrawCell(0, m_nSortColumn);
    m_nSortColumn = col;
    if (col >= 0) RedrawCell(0, col);
}

// ---- selection keys and focus

BOOL CGridModel::IsCellSelected(int row, int col) const
{
    // With selection disabled, nothing reads as selected, whatever the map or cell bits hold.
    if (!m_bEnableSelection) return FALSE;
    if (m_bVirtualMode) return m_SelectedCellMap.Contains(CCellID(row, col));
    const CGridCellBase* cell = StoredCell(row, col);
    return cell ? cell->IsSelected() : FALSE;
}

void CGridModel::ResetSelectedRange()
{
    // The previous selection is dropped as well, not only the current one.
    m_PrevSelectedCellMap.RemoveAll();
    for (const CCellID& cell : KeysOf(m_SelectedCellMap))
        SetItemState(cell.row, cell.col, GetItemState(cell.row, cell.col) & ~UINT(CellState::Selected));
    // SetItemState removes keys as it goes; RemoveAll also covers keys it did not reach.
    m_SelectedCellMap.RemoveAll();
    // the focus cell loses its mark too, or it would draw framed for good
    if (CGridCellBase* cell = m_bVirtualMode ? nullptr : GetCell(m_idCurrentCell.row, m_idCurrentCell.col))
        cell->SetState(cell->GetState() & ~UINT(CellState::Focused));
    m_idCurrentCell = CCellID();
}

CCellID CGridModel::SetFocusCell(int row, int col)
{
    const CCellID previous = m_idCurrentCell;
    // Asking for the current focus cell changes nothing and redraws nothing.
    if (previous == CCellID(row, col)) return previous;
    // the focus stays out of the fixed area (and the frozen one while a
    // mouse selection has reached it); -1 means no row or column
    if (row != -1) row = std::max(row, GetFixedRowCount(m_bFrozenRowsReached));
    if (col != -1) col = std::max(col, GetFixedColumnCount(m_bFrozenColsReached));
    if (CGridCellBase* cell = m_bVirtualMode ? nullptr : GetCell(previous.row, previous.col))
        cell->SetState(cell->GetState() & ~UINT(CellState::Focused));
    // A cell outside the grid leaves no focus cell.
    m_idCurrentCell = IsValid(row, col) ? CCellID(row, col) : CCellID();
    if (CGridCellBase* cell = m_bVirtualMode ? nullptr : GetCell(m_idCurrentCell.row, m_idCurrentCell.col))
        cell->SetState(cell->GetState() | CellState::Focused);
    // Each side is redrawn with the other as reference, so headers are redrawn only for a row or
    // column that changed.
    RedrawFocusCell(previous, m_idCurrentCell);
    RedrawFocusCell(m_idCurrentCell, previous);
    return previous;
}

void CGridModel::RedrawFocusCell(const CCellID& cell, const CCellID& other)
{
    if (!IsValid(cell)) return;
    RedrawCell(cell.row, cell.col);
    if (!m_bTrackFocusCell) return;
    // the headers that mark the focus cell's column and row
    if (cell.col != other.col)
        for (int row = 0; row < m_nFixedRows; ++row) RedrawCell(row, cell.col);
    if (cell.row != other.row)
        for (int col = 0; col < m_nFixedCols; ++col) RedrawCell(cell.row, col);
}

namespace {

void ShiftMapRows(CGridModel::SelectionMap& map, int deletedRow, int count, int rows, int cols)
{
    std::vector<CCellID> kept;
    for (CCellID key : map.Keys()) {
        // Example: deletedRow 2 and count 2 drop rows 2 and 3, and row 5 becomes row 3. A negative
        // deletedRow only drops keys outside the grid.
        if (deletedRow >= 0 && key.row >= deletedRow && key.row - deletedRow < count) continue;
        if (deletedRow >= 0 && key.row > deletedRow) key.row -= count;
        if (key.row >= 0 && key.row < rows && key.col >= 0 && key.col < cols) kept.push_back(key);
    }
    map.RemoveAll();
    for (const CCellID& cell : kept) map.Add(cell);
}

}  // namespace

void CGridModel::ShiftSelectionRows(int deletedRow, int count)
{
    ShiftMapRows(m_SelectedCellMap, deletedRow, count, m_nRows, m_nCols);
    ShiftMapRows(m_PrevSelectedCellMap, deletedRow, count, m_nRows, m_nCols);
}

void CGridModel::PruneSelection()
{
    // -1 means no rows were deleted: keys are only checked against the grid's current size.
    ShiftSelectionRows(-1);
}

BOOL CGridModel::IsCellFocused(const CGridCellBase* cell, int row, int col)
{
    // While a merged cell is drawn, the whole range counts as focused when the focus cell lies
    // anywhere in it.
    if (m_bDrawingMergedCell && m_nCurrentMergeID >= 0 && m_nCurrentMergeID < m_MergedRanges.GetSize())
        return m_MergedRanges[m_nCurrentMergeID].InRange(m_idCurrentCell);
    return (cell != nullptr && cell->IsFocused()) || m_idCurrentCell == CCellID(row, col);
}

BOOL CGridModel::IsCellSelected(const CGridCellBase* cell, int row, int col)
{
    if (m_bDrawingMergedCell && m_nCurrentMergeID >= 0 && m_nCurrentMergeID < m_MergedRanges.GetSize()) {
        const CCellRange& range = m_MergedRanges[m_nCurrentMergeID];
        // A merged cell draws as selected when any of its cells is selected.
        for (int r = range.GetMinRow(); r <= range.GetMaxRow(); ++r)
            for (int c = range.GetMinCol(); c <= range.GetMaxCol(); ++c)
                if (IsCellSelected(r, c)) return TRUE;
        return FALSE;
    }
    return IsCellSelected(row, col);
}

CCellID CGridModel::GetTopleftNonFixedCell(BOOL force)
{
    // The model ignores scrolling and resets to the first non-fixed cell. CGridLayout's method of
    // the same name computes the cell from the scroll positions.
    if (force || !m_idTopLeftCell.IsValid()) m_idTopLeftCell = CCellID(m_nFixedRows, m_nFixedCols);
    return m_idTopLeftCell;
}
