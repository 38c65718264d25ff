// CTreeGridCtrl: the grid window with a tree over its rows. The tree itself
// (nodes, rows, checks, the tree button) is the window-free CTreeGrid
// (TreeGrid.h); this class routes the grid's cell creation through it, turns
// left-button presses on a tree area into tree button calls, and writes the
// sort's lines to the debugger. It keeps the grid's window class.
#pragma once

#include "TreeGrid.h"
#include "VexaGridCtrl.h"

class CTreeGridCtrl : public CVexaGridCtrl, public CTreeGrid {
public:
    CTreeGridCtrl(int rows = 0, int cols = 0, int fixedRows = 0, int fixedCols = 0);
    ~CTreeGridCtrl() override;

    using CTreeGrid::DeleteAllItems;
    CGridCellBase* CreateCell(int row, int col) override;
    void DebugOutput(LPCTSTR text) override;
    // A tree cell's text starts right of its tree and its check box.
    void GetTextArea(int row, int col, CGridCellBase& cell, RECT& rect) override;

protected:
    DECLARE_MESSAGE_MAP()
    void OnLButtonDown(UINT flags, CPoint point);
    void OnLButtonUp(UINT flags, CPoint point);
    void OnLButtonDblClk(UINT flags, CPoint point);
    // The focus goes to the grid; true when the tree took the press.
    bool TakeTreePress(UINT flags, CPoint point);

    // A press consumed by the tree: its button-up is swallowed too.
    bool m_bSwallowButtonUp = false;
};
