// CGridCellCheck: a text cell with a check box left of its text (0 unchecked,
// 1 checked, 2 partly checked).
#pragma once

#include "GridCell.h"

class CGridCellCheck : public CVexaGridCell {
    DECLARE_DYNCREATE(CGridCellCheck)
public:
    CGridCellCheck() = default;

    void SetCoords(int row, int col) override
    {
        m_nRow = row;
        m_nCol = col;
    }
    int GetCheck() const override { return m_nCheck; }
    void CopyAttributes(const CGridCellBase* other) override;
    BOOL Draw(CDC* dc, int row, int col, RECT rect, BOOL eraseBkgnd = TRUE) override;
    SIZE GetCellExtent(CDC* dc) override;
    BOOL Edit(int row, int col, RECT rect, POINT point, UINT id, UINT key) override;
    void OnClick(RECT cellRect, POINT pointInCell) override;

    // Stores the check, invalidates where the cell was last drawn; answers the
    // previous check.
    virtual int SetCheck(int check);
    // The box rectangle within the last drawn rectangle, or within cellRect.
    void GetCheckPlacement(LPRECT box) const { GetCheckPlacement(m_Rect, box); }
    void GetCheckPlacement(const RECT& cellRect, LPRECT box) const;
    LRESULT NotifyGrid(int row, int col, int code);

    // Tests and the tree cells: the rectangle the cell was last drawn in.
    const RECT& LastRect() const { return m_Rect; }
    void SetLastRect(const RECT& rect) { m_Rect = rect; }

protected:
    int m_nCheck = 0;
    RECT m_Rect{0, 0, 0, 0};
    int m_nRow = 0;
    int m_nCol = 0;
};
