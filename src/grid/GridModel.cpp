// CGridModel: construction and the row and column structure.
#include "GridModel.h"

#include <algorithm>
#include <climits>
#include <iterator>
#include <numeric>

#include "GridPlatform.h"

namespace {

// Runs step; a memory failure (MFC's or the standard library's) gives false.
template <class F> bool guarded(F&& step)
{
    // Builds the grid's storage and keeps its row and column structure consistent. That structure
    // is the counts of rows, columns, fixed and frozen ones, the row heights, the column widths
    // and duplicate flags indexed by storage position, m_arColOrder mapping displayed columns to
    // storage and, outside virtual mode, one array of cells per row. Structural changes first make
    // their allocations inside guarded, so a memory failure returns failure with the arrays
    // untouched. Only then do they commit, clamp the fixed, frozen and current-cell values,
    // renumber cell coordinates, mark the grid modified, reset the scroll bars and redraw. In
    // virtual mode no cells are stored and m_arRowOrder is kept instead; when a row keeper is set,
    // the public row operations hand over to it, and the Own variants do the plain work.
    try {
        step();
        return true;
    } catch (CMemoryException* e) {
        e->Delete();
    } catch (const std::bad_alloc&) {
    } catch (const std::length_error&) {}
    return false;
}

// Room for count elements, growing geometrically so that adding one at a time
// stays linear overall.
template <class V> void Reserve(V& v, size_t count)
{
    // For example, capacity 8 and count 9 reserve 16, while count 20 reserves 20.
    if (v.capacity() < count) v.reserve(std::max(count, 2 * v.capacity()));
}

}  // namespace

CGridModel::CGridModel(int rows, int cols, int fixedRows, int fixedCols)
    : m_pRtcDefault(RUNTIME_CLASS(CVexaGridCell)), m_cellDefault(std::make_unique<CGridDefaultCell>()),
      m_cellFixedColDef(std::make_unique<CGridDefaultCell>()), m_cellFixedRowDef(std::make_unique<CGridDefaultCell>()),
      m_cellFixedRowColDef(std::make_unique<CGridDefaultCell>())
{
    m_crSysColours[0] = GridPlatform::SysColor(COLOR_WINDOWTEXT);
    m_crSysColours[1] = GridPlatform::SysColor(COLOR_WINDOW);
    m_crSysColours[2] = GridPlatform::SysColor(COLOR_BTNFACE);
    m_crSysColours[3] = GridPlatform::SysColor(COLOR_BTNSHADOW);
    m_crGridBkColour = m_crSysColours[3];

    m_cellDefault->SetTextClr(m_crSysColours[0]);
    m_cellDefault->SetBackClr(m_crSysColours[1]);
    for (CGridDefaultCell* fixed : {m_cellFixedColDef.get(), m_cellFixedRowDef.get(), m_cellFixedRowColDef.get()}) {
        fixed->SetTextClr(m_crSysColours[0]);
        fixed->SetBackClr(m_crSysColours[2]);
    }
    for (CGridDefaultCell* cell :
         {m_cellDefault.get(), m_cellFixedColDef.get(), m_cellFixedRowDef.get(), m_cellFixedRowColDef.get()})
        cell->SetGrid(this);

    // The default cells are coloured and bound to the grid before the counts are set, since
    // creating rows reads the default cell's height and creating columns reads the fixed-column
    // default's width.
    SetRowCount(rows);
    SetColumnCount(cols);
    SetFixedRowCount(fixedRows);
    SetFixedColumnCount(fixedCols);
}

CGridModel::~CGridModel()
{
    m_bDestroying = 1;
    m_RowData.clear();
}

void CGridModel::StructureChanged()
{
    ResetScrollBars();
    Refresh();
}

CGridModel::RowArray CGridModel::MakeRowCells(int row, int cols)
{
    RowArray cells;
    cells.reserve(static_cast<size_t>(cols));
    // Cells come in storage order 0 to cols-1, each made for this row; CreateCell may throw, so
    // callers run this inside guarded.
    for (int col = 0; col < cols; ++col) cells.emplace_back(CreateCell(row, col));
    return cells;
}

void CGridModel::IdentityColumnOrder()
{
    m_arColOrder.resize(static_cast<size_t>(m_nCols));
    std::iota(m_arColOrder.begin(), m_arColOrder.end(), 0);
}

void CGridModel::RenumberCoords(int fromRow)
{
    // StoredCell's lookup, hoisted out of the walk (it runs over every row
    // below an insert or delete), with the column order held locally so that
    // the cells' calls need not reload it.
    const size_t cols = std::min(static_cast<size_t>(std::max(m_nCols, 0)), m_arColOrder.size());
    const int* order = m_arColOrder.data();
    // A negative fromRow starts at row 0, and a storage position past the end of a short row is
    // skipped. Example: order {0,2,1} gives the cell in storage 2 the column 1.
    for (size_t row = static_cast<size_t>(std::max(fromRow, 0)); row < m_RowData.size(); ++row) {
        const std::unique_ptr<CGridCellBase>* cells = m_RowData[row].data();
        const size_t stored = m_RowData[row].size();
        for (size_t col = 0; col < cols; ++col) {
            const size_t storage = static_cast<size_t>(order[col]);
            if (storage >= stored) continue;
            if (CGridCellBase* cell = cells[storage].get())
                cell->SetCoords(static_cast<int>(row), static_cast<int>(col));
        }
    }
}

BOOL CGridModel::SetRowCount(int rows)
{
    if (rows < 0) return FALSE;
    // An unchanged count or no keeper goes to SetRowCountOwn. With 10 rows, 2 fixed and a keeper,
    // SetRowCount(5) becomes KeepDeleteRows(5, 5), while going below 2 is allowed only when no
    // non-fixed row is left.
    if (rows == m_nRows || m_pRowKeeper == nullptr) return SetRowCountOwn(rows);
    // a keeper adds rows as InsertRows appends them and cuts them as
    // DeleteRows would; the fixed rows go only when no other row is left
    if (rows > m_nRows) return m_pRowKeeper->KeepInsertRows(_T(""), -1, rows - m_nRows) >= 0;
    if (rows >= m_nFixedRows) return m_pRowKeeper->KeepDeleteRows(rows, m_nRows - rows);
    return m_nRows == m_nFixedRows ? SetRowCountOwn(rows) : FALSE;
}

BOOL CGridModel::SetRowCountOwn(int rows)
{
    if (rows < 0) return FALSE;
    if (rows == m_nRows) return TRUE;
    // Everything that can fail first, so that a failure changes nothing.
    std::vector<RowArray> added;
    // The new rows' height is taken from the default cell before anything changes.
    const UINT height = static_cast<UINT>(m_cellDefault->GetHeight());
    if (!guarded([&] {
            Reserve(m_arRowHeights, static_cast<size_t>(rows));
            // A virtual grid stores no cells, so only the row order needs room; shrinking needs no
            // new cells.
            if (m_bVirtualMode) {
                Reserve(m_arRowOrder, static_cast<size_t>(rows));
            } else if (rows > m_nRows) {
                Reserve(m_RowData, static_cast<size_t>(rows));
                added.reserve(static_cast<size_t>(rows - m_nRows));
                for (int row = m_nRows; row < rows; ++row) added.push_back(MakeRowCells(row, m_nCols));
            }
        }))
        return FALSE;

    m_idTopLeftCell = CCellID();
    // Fixed and frozen counts are clamped to the new size: 5 rows with 3 fixed and 1 frozen cut to
    // 2 rows leave 2 fixed and 0 frozen. A current cell past the end is cleared.
    if (m_nFixedRows > rows) m_nFixedRows = rows;
    if (m_nFrozenRows > rows - m_nFixedRows) m_nFrozenRows = rows - m_nFixedRows;
    if (m_idCurrentCell.row >= rows) m_idCurrentCell = CCellID();
    if (!m_bVirtualMode) {
        // Rows are destroyed from the last upward, each cell through DestroyCell before its array
        // goes; the new rows are then moved into the room reserved above.
        for (int row = m_nRows - 1; row >= rows; --row) {
            for (int col = 0; col < m_nCols; ++col) DestroyCell(row, col);
            m_RowData.pop_back();
        }
        for (RowArray& cells : added) m_RowData.push_back(std::move(cells));
    }
    m_arRowHeights.resize(static_cast<size_t>(rows), height);
    m_nRows = rows;
    if (m_bVirtualMode) ResetRowOrder();
    PruneSelection();
    SetModified(TRUE, -1, -1);
    StructureChanged();
    return TRUE;
}

BOOL CGridModel::SetColumnCount(int cols)
{
    if (cols < 0) return FALSE;
    if (cols == m_nCols) return TRUE;
    // The new cells of every row are made first: a memory failure leaves the
    // counts and the arrays as they were.
    std::vector<RowArray> added;
    if (!guarded([&] {
            Reserve(m_arColWidths, static_cast<size_t>(cols));
            Reserve(m_arColDuplicates, static_cast<size_t>(cols));
            Reserve(m_arColOrder, static_cast<size_t>(cols));
            if (!m_bVirtualMode && cols > m_nCols) {
                // Every stored row gets cells for the new columns, each made for its displayed
                // position.
                added.resize(m_RowData.size());
                for (size_t row = 0; row < m_RowData.size(); ++row) {
                    Reserve(m_RowData[row], static_cast<size_t>(cols));
                    for (int col = m_nCols; col < cols; ++col)
                        added[row].emplace_back(CreateCell(static_cast<int>(row), col));
                }
            }
        }))
        return FALSE;

    m_idTopLeftCell = CCellID();
    if (m_nFixedCols > cols) m_nFixedCols = cols;
    if (m_nFrozenCols > cols - m_nFixedCols) m_nFrozenCols = cols - m_nFixedCols;
    if (m_idCurrentCell.col >= cols) m_idCurrentCell = CCellID();
    // storage positions of the dropped displayed columns, last first
    std::vector<size_t> dropped;
    for (int col = cols; col < m_nCols; ++col)
        dropped.push_back(static_cast<size_t>(m_arColOrder[static_cast<size_t>(col)]));
    // Erasing from the highest storage position down keeps each later erase's position valid.
    // Example: order {2,0,1} cut to 1 column drops storage 0 and 1, erased as 1 then 0, leaving
    // the old storage 2.
    std::sort(dropped.rbegin(), dropped.rend());
    if (!m_bVirtualMode) {
        for (int row = 0; row < static_cast<int>(m_RowData.size()); ++row) {
            // Cells are destroyed by their displayed coordinates before their storage slots are
            // erased; the new cells go at the end of storage.
            for (int col = m_nCols - 1; col >= cols; --col) DestroyCell(row, col);
            RowArray& cells = m_RowData[static_cast<size_t>(row)];
            for (size_t storage : dropped) cells.erase(cells.begin() + static_cast<long>(storage));
            if (!added.empty())
                for (auto& cell : added[static_cast<size_t>(row)]) cells.push_back(std::move(cell));
        }
    }
    for (size_t storage : dropped) {
        m_arColWidths.erase(m_arColWidths.begin() + static_cast<long>(storage));
        m_arColDuplicates.erase(m_arColDuplicates.begin() + static_cast<long>(storage));
    }
    // New widths take the fixed-column default cell's width, and new duplicate flags are true.
    m_arColWidths.resize(static_cast<size_t>(cols), static_cast<UINT>(m_cellFixedColDef->GetWidth()));
    m_arColDuplicates.resize(static_cast<size_t>(cols), true);
    m_nCols = cols;
    IdentityColumnOrder();
    PruneSelection();
    // The old sort column's row-0 cell is redrawn before the sort column is forgotten.
    if (m_nSortColumn >= 0) RedrawCell(0, m_nSortColumn);
    m_nSortColumn = -1;
    SetModified(TRUE, -1, -1);
    StructureChanged();
    return TRUE;
}

void CGridModel::ApplyFixedRowState(int from, int to, bool fixing)
{
    // Fixing adds Fixed and FixedRow. Unfixing a row takes only FixedRow from cells still in a
    // fixed column and leaves their colours; other cells lose both flags. Newly fixed and fully
    // unfixed cells have their colours set back to CLR_DEFAULT.
    for (int row = from; row < to; ++row)
        for (int col = 0; col < m_nCols; ++col) {
            CGridCellBase* cell = GetCell(row, col);
            if (cell == nullptr) continue;
            if (fixing) {
                cell->SetState(cell->GetState() | CellState::Fixed | CellState::FixedRow);
            } else if (col < m_nFixedCols) {
                cell->SetState(cell->GetState() & ~UINT(CellState::FixedRow));
                continue;
            } else {
                cell->SetState(cell->GetState() & ~UINT(CellState::Fixed | CellState::FixedRow));
            }
            cell->SetBackClr(CLR_DEFAULT);
            cell->SetTextClr(CLR_DEFAULT);
        }
}

void CGridModel::ApplyFixedColumnState(int from, int to, bool fixing)
{
    // Mirrors ApplyFixedRowState for columns: cells still in a fixed row keep Fixed and their
    // colours.
    for (int row = 0; row < m_nRows; ++row)
        for (int col = from; col < to; ++col) {
            CGridCellBase* cell = GetCell(row, col);
            if (cell == nullptr) continue;
            if (fixing) {
                cell->SetState(cell->GetState() | CellState::Fixed | CellState::FixedColumn);
            } else if (row < m_nFixedRows) {
                cell->SetState(cell->GetState() & ~UINT(CellState::FixedColumn));
                continue;
            } else {
                cell->SetState(cell->GetState() & ~UINT(CellState::Fixed | CellState::FixedColumn));
            }
            cell->SetBackClr(CLR_DEFAULT);
            cell->SetTextClr(CLR_DEFAULT);
        }
}

BOOL CGridModel::SetFixedRowCount(int fixedRows)
{
    if (fixedRows < 0) return FALSE;
    if (fixedRows == m_nFixedRows) return TRUE;
    // A keeper may refuse the new fixed count before anything changes.
    if (m_pRowKeeper != nullptr && !m_pRowKeeper->KeepAllowsFixedRows(fixedRows)) return FALSE;
    ResetSelectedRange();
    m_idTopLeftCell = CCellID();
    // More fixed rows than rows first grows the grid; if that fails, FALSE is returned after the
    // selection and the top-left cell were already reset.
    if (fixedRows > m_nRows && !SetRowCountOwn(fixedRows)) return FALSE;
    if (!m_bVirtualMode) {
        if (fixedRows > m_nFixedRows)
            ApplyFixedRowState(m_nFixedRows, fixedRows, true);
        else
            ApplyFixedRowState(fixedRows, m_nFixedRows, false);
    }
    m_nFixedRows = fixedRows;
    if (m_nFrozenRows > m_nRows - m_nFixedRows) m_nFrozenRows = m_nRows - m_nFixedRows;
    StructureChanged();
    return TRUE;
}

BOOL CGridModel::SetFixedColumnCount(int fixedCols)
{
    if (fixedCols < 0) return FALSE;
    if (fixedCols == m_nFixedCols) return TRUE;
    ResetSelectedRange();
    m_idTopLeftCell = CCellID();
    if (fixedCols > m_nCols && !SetColumnCount(fixedCols)) return FALSE;
    if (!m_bVirtualMode) {
        if (fixedCols > m_nFixedCols)
            ApplyFixedColumnState(m_nFixedCols, fixedCols, true);
        else
            ApplyFixedColumnState(fixedCols, m_nFixedCols, false);
    }
    m_nFixedCols = fixedCols;
    if (m_nFrozenCols > m_nCols - m_nFixedCols) m_nFrozenCols = m_nCols - m_nFixedCols;
    StructureChanged();
    return TRUE;
}

BOOL CGridModel::SetFrozenRowCount(int rows)
{
    // Frozen rows must fit in the non-fixed rows; nothing is redrawn here.
    if (rows < 0 || rows > m_nRows - m_nFixedRows) return FALSE;
    m_nFrozenRows = rows;
    return TRUE;
}

BOOL CGridModel::SetFrozenColumnCount(int cols)
{
    if (cols < 0 || cols > m_nCols - m_nFixedCols) return FALSE;
    m_nFrozenCols = cols;
    return TRUE;
}

BOOL CGridModel::SetFrozenCounts(int rows, int cols)
{
    const BOOL r = SetFrozenRowCount(rows);
    const BOOL c = SetFrozenColumnCount(cols);
    // Both counts are tried independently, so TRUE means at least one was set: (2, -1) sets the
    // rows and still returns TRUE.
    return r || c;
}

int CGridModel::InsertColumn(LPCTSTR heading, UINT format, int col)
{
    // A negative col or m_nCols appends; a position inside the fixed columns or past the end gives
    // -1.
    if (col >= 0 && (col < m_nFixedCols || col > m_nCols)) return -1;
    const bool append = col < 0 || col == m_nCols;
    const int index = append ? m_nCols : col;
    std::vector<std::unique_ptr<CGridCellBase>> added;
    m_idTopLeftCell = CCellID();
    ResetSelectedRange();
    // An empty grid gets one row first, so the heading has a cell to go in.
    if (m_nRows == 0 && !SetRowCountOwn(1)) return -1;
    if (!guarded([&] {
            Reserve(m_arColWidths, m_arColWidths.size() + 1);
            Reserve(m_arColDuplicates, m_arColDuplicates.size() + 1);
            Reserve(m_arColOrder, m_arColOrder.size() + 1);
            if (m_bVirtualMode) return;
            added.reserve(m_RowData.size());
            for (size_t row = 0; row < m_RowData.size(); ++row) {
                Reserve(m_RowData[row], m_RowData[row].size() + 1);
                added.emplace_back(CreateCell(static_cast<int>(row), index));
            }
        }))
        return -1;

    // New cells go to the storage position of the displayed column (the
    // order becomes the identity afterwards).
    const size_t storage =
        append ? m_arColWidths.size() : static_cast<size_t>(m_arColOrder[static_cast<size_t>(index)]);
    if (!m_bVirtualMode)
        for (size_t row = 0; row < m_RowData.size(); ++row)
            m_RowData[row].insert(m_RowData[row].begin() + static_cast<long>(storage), std::move(added[row]));
    // The width starts at 0 and is set below from the heading's text extent.
    m_arColWidths.insert(m_arColWidths.begin() + static_cast<long>(storage), 0);
    m_arColDuplicates.insert(m_arColDuplicates.begin() + static_cast<long>(storage), true);
    ++m_nCols;
    IdentityColumnOrder();
    // Inserting in the middle shifts the columns after it, so every row's coordinates are rebuilt;
    // an append renumbers nothing.
    if (!append) RenumberCoords(0);

    SetItemText(0, index, heading);
    if (!m_bVirtualMode)
        for (int row = 0; row < m_nRows; ++row)
            if (CGridCellBase* cell = GetCell(row, index)) cell->SetFormat(format);
    CGridCellBase* headingCell = GetCell(0, index);
    m_arColWidths[storage] = headingCell ? static_cast<UINT>(headingCell->GetTextExtent(heading).cx) : 0;
    ResetScrollBars();
    SetSortColumn(-1);
    SetModified(TRUE, -1, -1);
    Refresh();
    return index;
}

int CGridModel::InsertRow(LPCTSTR heading, int row)
{
    return InsertRows(heading, row, 1);
}

int CGridModel::InsertRows(LPCTSTR heading, int row, int count)
{
    if (m_pRowKeeper != nullptr) return m_pRowKeeper->KeepInsertRows(heading, row, count);
    return InsertRowsOwn(heading, row, count);
}

int CGridModel::InsertRowsOwn(LPCTSTR heading, int row, int count)
{
    // The count must be positive and fit under INT_MAX with the existing rows: 2 more rows on
    // INT_MAX-1 rows are refused.
    if (count <= 0 || count > INT_MAX - m_nRows) return -1;
    if (row >= 0 && (row < m_nFixedRows || row > m_nRows)) return -1;
    const bool append = row < 0 || row == m_nRows;
    const int index = append ? m_nRows : row;
    const size_t first = static_cast<size_t>(index), added = static_cast<size_t>(count);
    m_idTopLeftCell = CCellID();
    ResetSelectedRange();
    // A grid without columns gets one, so each new row has a column 0 for its heading.
    if (m_nCols == 0 && !SetColumnCount(1)) return -1;
    std::vector<RowArray> cells;
    std::vector<UINT> heights;
    if (!guarded([&] {
            heights.assign(added, static_cast<UINT>(m_cellFixedRowDef->GetHeight()));
            Reserve(m_arRowHeights, m_arRowHeights.size() + added);
            if (m_bVirtualMode) {
                Reserve(m_arRowOrder, m_arRowOrder.size() + added);
            } else {
                Reserve(m_RowData, m_RowData.size() + added);
                cells.reserve(added);
                for (int i = 0; i < count; ++i) cells.push_back(MakeRowCells(index + i, m_nCols));
            }
        }))
        return -1;

    // One shift of the rows below for the whole run: the heights' running
    // sums and the cells' coordinates are rebuilt once from the first row on.
    // Without a heading every new row has the fixed rows' default height at
    // once; a heading is measured in its cell below.
    const bool measured = heading != nullptr && heading[0] != 0;
    // Measured rows start at height 0 and get their heights at once below, from each heading's
    // text height.
    m_arRowHeights.insert(first, added, measured ? 0 : heights.front());
    if (!m_bVirtualMode) {
        m_RowData.insert(m_RowData.begin() + index, std::make_move_iterator(cells.begin()),
                         std::make_move_iterator(cells.end()));
    } else if (append) {
        for (int i = 0; i < count; ++i) m_arRowOrder.push_back(m_nRows + i);
    }
    m_nRows += count;
    if (m_bVirtualMode && !append) ResetRowOrder();
    // The new rows were built with their coordinates, so only the rows below the run are
    // renumbered.
    if (!append) RenumberCoords(index + count);

    for (int i = 0; i < count; ++i) {
        SetItemText(index + i, 0, heading);
        if (measured)
            if (CGridCellBase* cell = GetCell(index + i, 0))
                heights[static_cast<size_t>(i)] = static_cast<UINT>(cell->GetTextExtent(heading).cy);
    }
    if (measured) m_arRowHeights.setRange(first, heights);
    ResetScrollBars();
    SetModified(TRUE, -1, -1);
    Refresh();
    return index;
}

int CGridModel::InsertRowCopyFormat(LPCTSTR heading, int row)
{
    const int index = InsertRow(heading, row);
    // Appends (negative row) and inserts at or above the first non-fixed row return at once.
    // Otherwise each non-fixed column copies its cell type and attributes from the row above,
    // except the columns the keeper keeps.
    if (index < 0 || row < m_nFixedRows + 1) return index;
    for (int col = m_nFixedCols; col < m_nCols; ++col) {
        const CGridCellBase* upper = GetCell(index - 1, col);
        if (upper == nullptr || (m_pRowKeeper != nullptr && m_pRowKeeper->KeepsColumn(col))) continue;
        SetCellType(index, col, upper->GetRuntimeClass());
        if (CGridCellBase* cell = GetCell(index, col)) cell->CopyAttributes(upper);
    }
    return index;
}

BOOL CGridModel::DeleteRow(int row)
{
    return DeleteRows(row, 1);
}

BOOL CGridModel::DeleteRows(int row, int count)
{
    if (m_pRowKeeper != nullptr) return m_pRowKeeper->KeepDeleteRows(row, count);
    return DeleteRowsOwn(row, count);
}

BOOL CGridModel::DeleteRowsOwn(int row, int count)
{
    // The run must lie inside the rows: 3 rows from row 8 of 10 are refused.
    if (row < 0 || count <= 0 || row >= m_nRows || count > m_nRows - row) return FALSE;
    const int end = row + count;
    EndEditing();
    if (m_bVirtualMode) {
        ShiftRowOrder(row, -count);
    } else {
        for (int at = end; at > row; --at)
            for (int col = 0; col < m_nCols; ++col) DestroyCell(at - 1, col);
        m_RowData.erase(m_RowData.begin() + row, m_RowData.begin() + end);
    }
    // one shift of the rows below for the whole run
    m_arRowHeights.erase(static_cast<size_t>(row), static_cast<size_t>(count));
    m_nRows -= count;
    // The fixed count shrinks by its overlap with the run: 3 fixed rows and 4 rows deleted from
    // row 1 (end 5) leave 3 - (3 - 1) = 1.
    if (row < m_nFixedRows) m_nFixedRows -= std::min(end, m_nFixedRows) - row;
    if (m_nFrozenRows > m_nRows - m_nFixedRows) m_nFrozenRows = m_nRows - m_nFixedRows;
    // A current cell inside the run is cleared; one below it moves up by count.
    if (m_idCurrentCell.row >= row && m_idCurrentCell.row < end)
        m_idCurrentCell = CCellID();
    else if (m_idCurrentCell.row >= end)
        m_idCurrentCell.row -= count;
    ShiftSelectionRows(row, count);
    if (!m_bVirtualMode) RenumberCoords(row);
    m_idTopLeftCell = CCellID();
    SetModified(TRUE, -1, -1);
    StructureChanged();
    return TRUE;
}

BOOL CGridModel::DeleteColumn(int col)
{
    if (col < 0 || col >= m_nCols) return FALSE;
    EndEditing();
    ResetSelectedRange();
    // col is a displayed column; its cells, width and flag are erased at its storage position,
    // after DestroyCell is given the current coordinates.
    const size_t storage = static_cast<size_t>(m_arColOrder[static_cast<size_t>(col)]);
    if (!m_bVirtualMode)
        for (int row = 0; row < m_nRows; ++row) {
            DestroyCell(row, col);
            RowArray& cells = m_RowData[static_cast<size_t>(row)];
            cells.erase(cells.begin() + static_cast<long>(storage));
        }
    m_arColWidths.erase(m_arColWidths.begin() + static_cast<long>(storage));
    m_arColDuplicates.erase(m_arColDuplicates.begin() + static_cast<long>(storage));
    --m_nCols;
    if (col < m_nFixedCols) --m_nFixedCols;
    if (m_nFrozenCols > m_nCols - m_nFixedCols) m_nFrozenCols = m_nCols - m_nFixedCols;
    IdentityColumnOrder();
    if (!m_bVirtualMode) RenumberCoords(0);
    m_idTopLeftCell = CCellID();
    SetModified(TRUE, -1, -1);
    StructureChanged();
    return TRUE;
}

BOOL CGridModel::DeleteNonFixedRows()
{
    if (m_pRowKeeper != nullptr) return m_pRowKeeper->KeepDeleteNonFixedRows();
    return DeleteNonFixedRowsOwn();
}

BOOL CGridModel::DeleteNonFixedRowsOwn()
{
    EndEditing();
    ResetSelectedRange();
    if (!m_bVirtualMode) {
        // Deleting one row at a time from the bottom keeps the indexes of the rows still to go
        // valid.
        for (int row = m_nRows - 1; row >= m_nFixedRows; --row) DeleteRowsOwn(row, 1);
    } else if (m_nRows != m_nFixedRows) {
        SetRowCount(m_nFixedRows);
        m_arRowOrder.resize(static_cast<size_t>(m_nFixedRows));
        m_arRowHeights.resize(static_cast<size_t>(m_nFixedRows));
        m_idCurrentCell = CCellID();
        SetModified(TRUE, -1, -1);
    }
    return TRUE;
}

BOOL CGridModel::DeleteAllItems()
{
    EndEditing();
    ResetSelectedRange();
    // The keeper forgets its rows before the arrays and all four counts, fixed ones included, go
    // to zero.
    if (m_pRowKeeper != nullptr) m_pRowKeeper->KeepForgetRows();
    m_arColWidths.clear();
    m_arColDuplicates.clear();
    m_arRowHeights.clear();
    if (m_bVirtualMode) {
        m_arRowOrder.clear();
    } else {
        for (int row = 0; row < static_cast<int>(m_RowData.size()); ++row)
            for (int col = 0; col < m_nCols; ++col) DestroyCell(row, col);
        m_RowData.clear();
    }
    m_nRows = m_nCols = m_nFixedRows = m_nFixedCols = 0;
    m_arColOrder.clear();
    m_idTopLeftCell = CCellID();
    SetModified(TRUE, -1, -1);
    StructureChanged();
    return TRUE;
}

int CGridModel::GetRowHeight(int row) const
{
    if (row < 0 || row >= m_nRows) return -1;
    return static_cast<int>(m_arRowHeights[static_cast<size_t>(row)]);
}

int CGridModel::GetColumnWidth(int col) const
{
    if (col < 0 || col >= m_nCols) return -1;
    // Widths are stored by storage position, so the displayed column is mapped through the column
    // order.
    return static_cast<int>(m_arColWidths[static_cast<size_t>(m_arColOrder[static_cast<size_t>(col)])]);
}

BOOL CGridModel::SetRowHeight(int row, int height)
{
    // A height of 0 is allowed and hides the row; negative heights and out-of-range rows give
    // FALSE. Only the scroll ranges are reset here, with no redraw.
    if (row < 0 || row >= m_nRows || height < 0) return FALSE;
    m_arRowHeights.set(static_cast<size_t>(row), static_cast<UINT>(height));
    ResetScrollBars();
    return TRUE;
}

BOOL CGridModel::SetColumnWidth(int col, int width)
{
    if (col < 0 || col >= m_nCols || width < 0) return FALSE;
    m_arColWidths[static_cast<size_t>(m_arColOrder[static_cast<size_t>(col)])] = static_cast<UINT>(width);
    ResetScrollBars();
    return TRUE;
}
