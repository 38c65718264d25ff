#include "RecordingGrid.h"

#include <algorithm>

std::vector<std::pair<int, int>> RecordingGrid::SelectedKeys() const
{
    std::vector<std::pair<int, int>> keys;
    CCellID key, value;
    for (POSITION pos = GetSelectionMap().GetStartPosition(); pos != nullptr;) {
        GetSelectionMap().GetNextAssoc(pos, key, value);
        keys.emplace_back(key.row, key.col);
    }
    std::sort(keys.begin(), keys.end());
    return keys;
}
