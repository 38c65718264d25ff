// A grid layout with a simulated window: a client area that loses 17 pixels
// to each shown scroll bar, scroll bars that keep their positions within
// 0..max - page + 1 as Win32's do, and records of invalidations and message
// boxes. Text measures 7 x 13 pixels a character.
#pragma once

#include <utility>
#include <vector>

#include "GridInput.h"

// (Over CGridInput, the layout with input, so that the input tests share it.)
class LayoutGrid : public CGridInput {
public:
    using CGridInput::CGridInput;

    struct Bar {
        int pos = 0, track = 0, max = 0, page = 0;
        bool shown = false;
    };
    static constexpr int BarSize = 17;
    bool hasWindow = true;
    SIZE outer{400, 300};
    Bar bars[2];
    int invalidations = 0;
    int fullInvalidations = 0;
    std::vector<RECT> areas;  // the rectangles invalidated
    std::vector<std::pair<CString, UINT>> messages;

    void SetOuterSize(int width, int height)
    {
        outer = SIZE{width, height};
        ResetScrollBars();
    }
    BOOL GetClientArea(RECT& rect) const override
    {
        rect = RECT{0, 0, outer.cx - (bars[GridBar::Vert].shown ? BarSize : 0),
                    outer.cy - (bars[GridBar::Horz].shown ? BarSize : 0)};
        return hasWindow ? TRUE : FALSE;
    }
    BOOL QueryScrollPos(int bar, int& pos, int& track) const override
    {
        if (!hasWindow || (bar != GridBar::Horz && bar != GridBar::Vert)) return FALSE;
        pos = bars[bar].pos;
        track = bars[bar].track;
        return TRUE;
    }
    void StoreScrollPos(int bar, int pos, BOOL) override { bars[bar].pos = Clamp(bars[bar], pos); }
    void StoreScrollRange(int bar, int max, int page, BOOL) override
    {
        bars[bar].max = max;
        bars[bar].page = page;
        bars[bar].pos = Clamp(bars[bar], bars[bar].pos);
    }
    void ShowScrollBarCtrl(int bar, BOOL show) override
    {
        if (bar == GridBar::Horz || bar == GridBar::Both) bars[GridBar::Horz].shown = show != FALSE;
        if (bar == GridBar::Vert || bar == GridBar::Both) bars[GridBar::Vert].shown = show != FALSE;
    }
    void InvalidateArea(const RECT* rect) override
    {
        ++invalidations;
        if (rect == nullptr)
            ++fullInvalidations;
        else
            areas.push_back(*rect);
    }
    void ShowMessage(LPCTSTR text, UINT type) override { messages.emplace_back(CString(text), type); }
    BOOL MeasureCellText(const CGridCellBase&, LPCTSTR text, CDC*, SIZE& size) override
    {
        LONG n = 0;
        while (text[n] != 0) ++n;
        size = SIZE{7 * n, 13};
        return TRUE;
    }

    // Drags the thumb of a bar to pos (WM_xSCROLL SB_THUMBTRACK).
    void Thumb(int bar, int pos)
    {
        bars[bar].track = Clamp(bars[bar], pos);
        if (bar == GridBar::Horz)
            OnHScroll(GridScrollCode::ThumbTrack);
        else
            OnVScroll(GridScrollCode::ThumbTrack);
    }
    // Makes every row height h and every column width w.
    void UniformSizes(int w, int h)
    {
        SetRedraw(FALSE);
        for (int c = 0; c < GetColumnCount(); ++c) SetColumnWidth(c, w);
        for (int r = 0; r < GetRowCount(); ++r) SetRowHeight(r, h);
        SetRedraw(TRUE, TRUE);
    }
    void SetFrozenCellsReached(BOOL rows, BOOL cols)
    {
        m_bFrozenRowsReached = rows;
        m_bFrozenColsReached = cols;
    }

private:
    static int Clamp(const Bar& bar, int pos)
    {
        int top = bar.page > 0 ? bar.max - bar.page + 1 : bar.max;
        if (top < 0) top = 0;
        return pos < 0 ? 0 : (pos > top ? top : pos);
    }
};
