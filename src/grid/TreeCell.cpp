// CTreeCell: geometry, hit testing and the expanded state. Drawing:
// win/TreeCellDraw.cpp.
#include "TreeCell.h"

#include <algorithm>

#include "TreeGrid.h"
#include "TreeNode.h"
#include "UiText.h"

namespace {
// The right and bottom edges are outside, as for Windows rectangles.
bool PointIn(const RECT& r, POINT p)
{
    return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom;
}
constexpr int IndentStep = 9;  // indentation per level and box side, 96-dpi pixels
constexpr int BoxOffset = 7;
}  // namespace

// A new cell starts expanded; owner must not be null, as it is used at once.
CTreeCell::CTreeCell(CGridCellBase* owner) : m_pOwner(owner)
{
    m_pOwner->SetState(m_pOwner->GetState() | CellState::Expanded);
}

CTreeCell::~CTreeCell()
{
    Unbind();
}

void CTreeCell::Bind(CTreeGrid* tree, CTreeNode* node)
{
    m_pTree = tree;
    m_pNode = node;
    // Level -2 without a node; any negative level turns off all tree geometry below.
    m_nLevel = node ? node->GetLevel() : -2;
}

void CTreeCell::Unbind()
{
    // The tree is told only when the cell is bound to both a tree and a node; the destructor
    // relies on this.
    if (m_pTree != nullptr && m_pNode != nullptr) m_pTree->CellGone(*this);
    m_pTree = nullptr;
    m_pNode = nullptr;
    m_nLevel = -2;
}

double CTreeCell::Factor() const
{
    // Without a grid the cell uses unscaled 96-dpi pixels.
    return m_pOwner->GetGrid() != nullptr ? DpiScale::Instance().Factor() : 1.0;
}

int CTreeCell::GetBoxOffset() const
{
    return static_cast<int>(BoxOffset * Factor());
}

bool CTreeCell::ComputeTreeRect(RECT& rect, int level) const
{
    if (level < 0) return false;
    // Only right moves: width = (extra indent + 9 × factor) × (level + 1); at factor 1, no extra
    // indent and level 2 that is 27 pixels.
    rect.right = rect.left + static_cast<LONG>((GetExtraIndent() + IndentStep * Factor()) * (level + 1));
    return true;
}

RECT CTreeCell::PlacedTreeRect(const RECT& cellRect) const
{
    RECT tree = cellRect;
    tree.left += GetBoxOffset();
    ComputeTreeRect(tree, m_nLevel);
    return tree;
}

bool CTreeCell::SkipTree(int col, RECT& rect) const
{
    if (m_pTree == nullptr || m_pNode == nullptr || col != m_pTree->GetTreeColumn() || m_nLevel < 0) return false;
    const RECT tree = PlacedTreeRect(rect);
    // Clamped to right so the text rectangle never turns inside out.
    rect.left = std::min(tree.right + GetBoxOffset(), rect.right);
    return true;
}

bool CTreeCell::GetExpandBoxRect(RECT& rect) const
{
    if (m_nLevel < 0) return false;
    const double f = Factor();
    const RECT outer = rect;
    // (top + bottom) / 2 is integer division before conversion. With top 0, bottom 20 and factor
    // 1: centre 10, box top 5, bottom 14, left at right - 9, then clipped to the margins.
    const double centre = (outer.top + outer.bottom) / 2;
    RECT box;
    box.right = outer.right;
    box.left = outer.right - static_cast<LONG>(IndentStep * f);
    box.top = static_cast<LONG>(centre - 4.5 * f);
    box.bottom = box.top + static_cast<LONG>(IndentStep * f);
    // between top + margin and bottom - margin, clipped to the rectangle
    const LONG margin = GetBoxMargin();
    if (box.top < outer.top + margin) box.top = outer.top + margin;
    if (box.bottom > outer.bottom - margin) box.bottom = outer.bottom - margin;
    if (box.left < outer.left) box.left = outer.left;
    rect = box;
    return true;
}

bool CTreeCell::HitTest(POINT point, const RECT& cellRect, bool& onBox) const
{
    onBox = false;
    RECT tree = cellRect;
    if (!GetTreeRect(tree)) return false;
    if (!PointIn(tree, point)) return false;
    RECT box = tree;
    // onBox is true only when the point is also inside the expand box at the right end of the tree
    // area.
    if (GetExpandBoxRect(box)) onBox = PointIn(box, point);
    return true;
}

void CTreeCell::AddTreeExtent(SIZE& size) const
{
    RECT tree{0, 0, 0, 0};
    if (!GetTreeRect(tree)) return;
    size.cx += (tree.right - tree.left) + GetBoxOffset();
    const LONG height = static_cast<LONG>(IndentStep * Factor());
    // The cell is at least as tall as one scaled indent step.
    if (size.cy < height) size.cy = height;
}

bool CTreeCell::AdjustEditRect(RECT& rect) const
{
    RECT tree = rect;
    if (GetTreeRect(tree)) rect.left += tree.right - tree.left;
    return true;
}

bool CTreeCell::CopyTreeCell(const CTreeCell& other)
{
    m_nBoxX = other.m_nBoxX;
    m_nBoxBottom = other.m_nBoxBottom;
    m_pNode = other.m_pNode;
    m_nLevel = other.m_nLevel;
    // the copy is not the node's cell: the tree binds a cell itself
    return true;
}

void CTreeCell::SetExpanded(bool expanded)
{
    // The tree is told before the state bits change; afterwards exactly one of Expanded and
    // Collapsed is set.
    if (m_pNode != nullptr && m_pTree != nullptr) m_pTree->MarkCollapsed(*m_pNode, !expanded);
    const UINT state = m_pOwner->GetState();
    if (expanded)
        m_pOwner->SetState((state & ~CellState::Collapsed) | CellState::Expanded);
    else
        m_pOwner->SetState((state & ~CellState::Expanded) | CellState::Collapsed);
}
