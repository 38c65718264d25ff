#include "RecordingGrid.h"

#include <algorithm>

std::vector<std::pair<int, int>> SortedSelection(const CGridModel& grid)
{
    std::vector<std::pair<int, int>> keys;
    for (const CCellID& cell : CGridModel::KeysOf(grid.GetSelectionMap())) keys.emplace_back(cell.row, cell.col);
    return keys;
}
