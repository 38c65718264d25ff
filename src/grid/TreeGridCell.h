// The two cell classes of a tree grid: CTreeGridCell (a text cell) and
// CTreeGridCellCheck (a check-box cell whose tri-state check propagates
// through the tree). Both carry a CTreeCell tree part. Sources:
// TreeGridCell.cpp (both classes' cell overrides), TreeGridCellCheck.cpp (the
// check and its propagation), win/TreeCellDraw.cpp (drawing).
#pragma once

#include "GridCell.h"
#include "GridCellCheck.h"
#include "TreeCell.h"

class CTreeGridCell : public CVexaGridCell, public CTreeCell {
    DECLARE_DYNCREATE(CTreeGridCell)
public:
    CTreeGridCell() : CTreeCell(this) {}

    BOOL Draw(CDC* dc, int row, int col, RECT rect, BOOL eraseBkgnd = TRUE) override;
    BOOL Edit(int row, int col, RECT rect, POINT point, UINT id, UINT key) override;
    SIZE GetCellExtent(CDC* dc) override;
    void CopyAttributes(const CGridCellBase* other) override;
    void SetCoords(int row, int col) override { SetTreeRow(row); }
};

class CTreeGridCellCheck : public CGridCellCheck, public CTreeCell {
    DECLARE_DYNCREATE(CTreeGridCellCheck)
public:
    CTreeGridCellCheck() : CTreeCell(this) {}

    BOOL Draw(CDC* dc, int row, int col, RECT rect, BOOL eraseBkgnd = TRUE) override;
    BOOL Edit(int row, int col, RECT rect, POINT point, UINT id, UINT key) override;
    SIZE GetCellExtent(CDC* dc) override;
    void CopyAttributes(const CGridCellBase* other) override;
    void SetCoords(int row, int col) override
    {
        CGridCellCheck::SetCoords(row, col);
        SetTreeRow(row);
    }
    void OnClick(RECT cellRect, POINT pointInCell) override;

    // Sets the check (0 cleared, 1 checked, 2 partly checked) and, when the
    // grid propagates checks, carries it down to the node's descendants and
    // up to its ancestors. A locked cell keeps its state; other values than
    // 0, 1 and 2 are refused. Answers the previous state.
    int SetCheck(int state) override;
    // Sets the cell's own state without propagation; with sync the cell then
    // follows its parent (0 stays 0, 1 and 2 give 1).
    void SetCheckPropagate(int state, bool sync) override;
    void SyncCheckFromNode(CTreeNode* parent) override;
    // The node goes: its parent takes the state its remaining children give
    // and the ancestors follow.
    void OnNodeDeleting(CTreeNode* node) override;

    // The cell's own state without propagation (counts included); answers
    // the previous state.
    int StoreCheck(int state);

private:
    // A click in the check box, by OnClick or by Edit: the state toggles (0
    // when it was 1, else 1) and the owner is told with EndEdit (-176),
    // whose answer leaves the new state as it is.
    void ToggleByClick();
};
