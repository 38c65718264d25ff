/*
 * Helpers shared by the grid tests: FillCellTexts gives each cell the text "r<row>c<col>", and
 * SortedSelection turns the selection map's cell keys into (row, column) pairs.
 */
#include "RecordingGrid.h"

#include <algorithm>

void FillCellTexts(CGridModel& grid)
{
    for (int r = 0; r < grid.GetRowCount(); ++r)
        for (int c = 0; c < grid.GetColumnCount(); ++c) {
            CString text;
            text.Format(_T("r%dc%d"), r, c);
            grid.SetItemText(r, c, text);
        }
}

std::vector<std::pair<int, int>> SortedSelection(const CGridModel& grid)
{
    std::vector<std::pair<int, int>> keys;
    for (const CCellID& cell : CGridModel::KeysOf(grid.GetSelectionMap())) keys.emplace_back(cell.row, cell.col);
    return keys;
}
