// A grid with input over the simulated window of LayoutGrid whose owner is a
// script: notifications are recorded and answered from a table (code ->
// answer, or a function of the cell), keys are held or not, and the
// clipboard is a text.
#pragma once

#include <algorithm>
#include <functional>
#include <map>
#include <vector>

#include "LayoutGrid.h"
#include "RecordingGrid.h"

class InputGrid : public LayoutGrid {
public:
    using LayoutGrid::LayoutGrid;

    struct Note {
        int row, col, code;
        bool operator==(const Note& o) const { return row == o.row && col == o.col && code == o.code; }
    };
    std::vector<Note> notes;
    std::map<int, LRESULT> answers;
    std::function<LRESULT(int row, int col, int code)> answer;
    bool ctrlHeld = false, shiftHeld = false;
    bool clipboardWorks = true;
    bool hasClipboardText = false;
    CString clipboard;
    int nextControl = 0;

    LRESULT SendMessageToParent(int row, int col, int code) override
    {
        notes.push_back({row, col, code});
        if (answer) return answer(row, col, code);
        auto found = answers.find(code);
        return found == answers.end() ? 0 : found->second;
    }
    std::vector<CCellRange> hints;
    LRESULT SendCacheHintToParent(const CCellRange& range) override
    {
        hints.push_back(range);
        return 0;
    }
    BOOL IsKeyHeld(UINT key) const override
    {
        return (key == GridKey::Control && ctrlHeld) || (key == GridKey::Shift && shiftHeld);
    }
    BOOL PutClipboardText(const CString& text) override
    {
        if (!clipboardWorks) return FALSE;
        clipboard = text;
        hasClipboardText = true;
        return TRUE;
    }
    BOOL GetClipboardText(CString& text) override
    {
        if (!hasClipboardText) return FALSE;
        text = clipboard;
        return TRUE;
    }
    BOOL ClipboardHasText() override { return hasClipboardText; }
    void MoveToNextControl() override { ++nextControl; }
    // The cells' in-place editor: recorded (row, col, key), no window.
    struct EditStart {
        int row, col;
        UINT key;
    };
    std::vector<EditStart> edits;
    CWnd* StartInPlaceEdit(CWnd* existing, int row, int col, const RECT&, DWORD, UINT, UINT key,
                           const CString&) override
    {
        edits.push_back({row, col, key});
        return existing;
    }

    // Codes of the recorded notifications, in order.
    std::vector<int> Codes() const
    {
        std::vector<int> codes;
        for (const Note& n : notes) codes.push_back(n.code);
        return codes;
    }
    // The selection map's keys, sorted.
    std::vector<std::pair<int, int>> Selected() const { return SortedSelection(*this); }
    // Texts "r,c" of every cell in row-major order of a range.
    static std::vector<std::pair<int, int>> Cells(int r0, int c0, int r1, int c1)
    {
        std::vector<std::pair<int, int>> cells;
        for (int r = r0; r <= r1; ++r)
            for (int c = c0; c <= c1; ++c) cells.emplace_back(r, c);
        return cells;
    }
};
