// A grid model whose window hooks record what the model asked for, and a
// measure that gives every character 7 x 13 pixels.
#pragma once

#include <tuple>
#include <vector>

#include "GridModel.h"

// The (row, column) keys of a grid's selection map, sorted.
std::vector<std::pair<int, int>> SortedSelection(const CGridModel& grid);
// Fills every cell with "r<row>c<col>".
void FillCellTexts(CGridModel& grid);

class RecordingGrid : public CGridModel {
public:
    using CGridModel::CGridModel;

    struct Note {
        int row, col, code;
    };
    int scrollResets = 0;
    int editEnds = 0;
    std::vector<Note> notes;
    std::vector<RECT> invalidated;

    void ResetScrollBars() override { ++scrollResets; }
    void EndEditing() override { ++editEnds; }
    LRESULT SendMessageToParent(int row, int col, int code) override
    {
        notes.push_back({row, col, code});
        return 0;
    }
    void InvalidateCellRect(const RECT& rect) override { invalidated.push_back(rect); }
    BOOL MeasureCellText(const CGridCellBase&, LPCTSTR text, CDC*, SIZE& size) override
    {
        LONG n = 0;
        while (text[n] != 0) ++n;
        size = SIZE{7 * n, 13};
        return TRUE;
    }

    // The selection map's keys, sorted.
    std::vector<std::pair<int, int>> SelectedKeys() const { return SortedSelection(*this); }
};
