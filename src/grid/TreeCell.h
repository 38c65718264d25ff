// CTreeCell: the tree part of a tree grid's cells (CTreeGridCell and
// CTreeGridCellCheck in TreeGridCell.h combine it with the grid's cells). It
// knows the cell's node and level, computes the indentation and the expand
// box, and tells the grid whether a point hit the box. Geometry and state:
// TreeCell.cpp; drawing: win/TreeCellDraw.cpp (posix/TreeCellDraw.cpp
// natively, where no DC exists).
#pragma once

#include "GridCellBase.h"

class CTreeGrid;
class CTreeNode;

class CTreeCell {
public:
    explicit CTreeCell(CGridCellBase* owner);
    virtual ~CTreeCell();
    CTreeCell(const CTreeCell&) = delete;
    CTreeCell& operator=(const CTreeCell&) = delete;

    // Whether point lies in the tree rectangle of cellRect; onBox tells
    // whether it also lies in the expand box.
    virtual bool HitTest(POINT point, const RECT& cellRect, bool& onBox) const;
    virtual void AddTreeExtent(SIZE& size) const;
    // Draws the indentation, the connectors and the expand box and moves
    // rect's left edge past them; false when the tree did not fit (the cell
    // then draws nothing else).
    virtual bool DrawTree(CDC* dc, int row, int col, RECT& rect, BOOL erase);
    virtual bool AdjustEditRect(RECT& rect) const;
    virtual bool GetTreeRect(RECT& rect) const { return ComputeTreeRect(rect, m_nLevel); }
    virtual int GetExtraIndent() const { return 0; }
    virtual int GetBoxMargin() const { return 1; }
    virtual int GetBoxOffset() const;
    virtual void DrawExpandBox(CDC* dc, const RECT& rect);
    virtual bool GetExpandBoxRect(RECT& rect) const;
    virtual void SyncCheckFromNode(CTreeNode* parent) {}
    virtual void OnNodeDeleting(CTreeNode* node) {}
    virtual void SetCheckPropagate(int state, bool sync) {}
    virtual bool ComputeTreeRect(RECT& rect, int level) const;
    virtual bool CopyTreeCell(const CTreeCell& other);

    // The tree rectangle as drawn in cellRect: right of a margin of
    // GetBoxOffset(); the cell's own drawing starts GetBoxOffset() right of it.
    RECT PlacedTreeRect(const RECT& cellRect) const;
    // Moves rect's left edge (a cell rectangle) to where the cell draws its
    // text right of its tree in column col; false, unchanged, for a cell that
    // draws no tree there.
    bool SkipTree(int col, RECT& rect) const;

    void SetExpanded(bool expanded);
    bool IsExpanded() const { return (m_pOwner->GetState() & CellState::Expanded) != 0; }
    CTreeNode* GetNode() const { return m_pNode; }
    int GetLevel() const { return m_nLevel; }
    int GetRow() const { return m_nRow; }
    CTreeGrid* GetTree() const { return m_pTree; }
    CGridCellBase* GetOwner() const { return m_pOwner; }
    // The remembered expand box centre x and bottom y (-1 before drawing).
    int GetBoxCentreX() const { return m_nBoxX; }
    int GetBoxBottom() const { return m_nBoxBottom; }
    void SetBoxBottom(int bottom) { m_nBoxBottom = bottom; }

    // The grid binds the cell to its node (the level follows), and tells it
    // its row.
    void Bind(CTreeGrid* tree, CTreeNode* node);
    void Unbind();
    // Forgets the tree without telling it (the tree is going away).
    void Detach() { m_pTree = nullptr; }
    void SetTreeRow(int row) { m_nRow = row; }

    // The tree part of a cell; null for a cell without one.
    static CTreeCell* Of(CGridCellBase* cell) { return dynamic_cast<CTreeCell*>(cell); }
    static const CTreeCell* Of(const CGridCellBase* cell) { return dynamic_cast<const CTreeCell*>(cell); }

protected:
    // The DPI factor when the owning cell has a grid, else 1.
    double Factor() const;

    int m_nBoxX = -1;
    int m_nBoxBottom = -1;
    CTreeNode* m_pNode = nullptr;
    int m_nLevel = -2;
    int m_nRow = -1;
    CGridCellBase* m_pOwner;
    CTreeGrid* m_pTree = nullptr;
};
