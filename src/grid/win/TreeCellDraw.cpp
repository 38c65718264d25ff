// Drawing of the tree part and the two tree cell classes: the indentation,
// the expand box and the dotted connectors, then the cell itself in the
// rectangle that is left.
#include "AfxGdi.h"
#include "TreeGrid.h"
#include "TreeGridCell.h"
#include "UiText.h"

namespace {
// The colour NoLine tells Line to draw nothing, DottedLineColour is the pen colour of the dotted
// connectors, and IndentStep is the width of one tree level in pixels before Factor() scales it.
constexpr COLORREF NoLine = 0xFFFFFFFF;
constexpr COLORREF DottedLineColour = 0x808080;
constexpr int IndentStep = 9;

// A pen for the connectors: solid in colour, or dotted (every other pixel)
// when colour is CLR_DEFAULT.
class ConnectorPen {
public:
    // PS_ALTERNATE only works with PS_COSMETIC and a width of 1, which gives the every-other-pixel
    // dots; a solid pen of width 0 is always one pixel wide. Creation can fail, and then the
    // handle stays null.
    explicit ConnectorPen(COLORREF colour)
    {
        if (colour == CLR_DEFAULT) {
            LOGBRUSH brush{BS_SOLID, DottedLineColour, 0};
            m_pen = ::ExtCreatePen(PS_COSMETIC | PS_ALTERNATE, 1, &brush, 0, nullptr);
        } else {
            m_pen = ::CreatePen(PS_SOLID, 0, colour);
        }
    }
    ~ConnectorPen()
    {
        if (m_pen != nullptr) ::DeleteObject(m_pen);
    }
    ConnectorPen(const ConnectorPen&) = delete;
    ConnectorPen& operator=(const ConnectorPen&) = delete;
    HPEN Handle() const { return m_pen; }

private:
    HPEN m_pen = nullptr;
};

// A pen is created and freed for each segment. NoLine and segments of zero length draw nothing,
// and so does a pen that failed to be created. The previous pen is selected back afterwards.
void Line(CDC* dc, COLORREF colour, int x1, int y1, int x2, int y2)
{
    if (colour == NoLine || (x1 == x2 && y1 == y2)) return;
    ConnectorPen pen(colour);
    if (pen.Handle() == nullptr) return;
    HGDIOBJ old = dc->SelectObject(pen.Handle());
    dc->MoveTo(x1, y1);
    dc->LineTo(x2, y2);
    dc->SelectObject(old);
}

// CLR_DEFAULT in own means "use the fallback".
COLORREF Resolve(COLORREF own, COLORREF fallback)
{
    return own == CLR_DEFAULT ? fallback : own;
}
}  // namespace

// Does nothing when GetExpandBoxRect finds no box. Otherwise it draws a white box with a black
// frame and stores the box's centre x and bottom. LineTo leaves out its end pixel, so with f = 1
// the reach is 3 and the minus sign covers x-2 to x+2, five pixels centred on the box. The
// vertical bar is added only when the node is collapsed, which turns the sign into a plus.
void CTreeCell::DrawExpandBox(CDC* dc, const RECT& rect)
{
    RECT box = rect;
    if (!GetExpandBoxRect(box)) return;
    CBrush white(RGB(255, 255, 255)), black(RGB(0, 0, 0));
    dc->FillRect(&box, &white);
    dc->FrameRect(&box, &black);
    const double f = Factor();
    m_nBoxX = (box.left + box.right) / 2;
    m_nBoxBottom = box.bottom;
    const int middle = (box.top + box.bottom) / 2;
    const int reach = static_cast<int>(3 * f);
    CPen pen(PS_SOLID, 1, RGB(0, 0, 0));
    CPen* old = dc->SelectObject(&pen);
    dc->MoveTo(m_nBoxX - reach + 1, middle);
    dc->LineTo(m_nBoxX + reach, middle);
    if (!IsExpanded()) {
        dc->MoveTo(m_nBoxX, middle - reach + 1);
        dc->LineTo(m_nBoxX, middle + reach);
    }
    dc->SelectObject(old);
}

bool CTreeCell::DrawTree(CDC* dc, int row, int col, RECT& rect, BOOL erase)
{
    if (dc == nullptr || m_pTree == nullptr || m_pNode == nullptr || col != m_pTree->GetTreeColumn() || m_nLevel < 0)
        return true;
    const double f = Factor();
    const int offset = GetBoxOffset();
    const RECT tree = PlacedTreeRect(rect);
    rect.left = tree.left;
    // The tree fits when the cell reaches at least the tree's right edge and is at least one
    // indent step high; with f = 1 that means 9 pixels.
    const bool fits = rect.right >= tree.right && rect.bottom - rect.top >= static_cast<LONG>(IndentStep * f);

    const CGridCellBase* def = m_pOwner->GetDefaultCell();
    const COLORREF back = Resolve(m_pOwner->GetBackClr(), def ? def->GetBackClr() : ::GetSysColor(COLOR_WINDOW));
    // The box position is still recorded in the narrow case, even though nothing is drawn.
    if (!fits) {
        dc->FillSolidRect(&rect, back);
        RECT box = tree;
        if (GetExpandBoxRect(box)) {
            m_nBoxX = (box.left + box.right) / 2;
            m_nBoxBottom = box.bottom;
        }
        return false;
    }
    // The filled strip extends offset pixels past both sides of the tree, clipped at the cell's
    // right edge.
    RECT area{tree.left - offset, rect.top, tree.right + offset, rect.bottom};
    if (area.right > rect.right) area.right = rect.right;
    dc->FillSolidRect(&area, back);

    const int step = static_cast<int>(IndentStep * f);
    const int middle = (rect.top + rect.bottom) / 2;
    const int lastX = rect.right - 1;
    // Each level's connector runs through the middle of its step. With f = 1 and tree.left = 10,
    // level 2 gives 10 + 18 + 4 = 32.
    const auto columnX = [&](int level) { return static_cast<int>(tree.left + step * level + step / 2); };
    const COLORREF vertical = m_pTree->GetVertLineColor(), horizontal = m_pTree->GetHorzLineColor();
    const bool hasChildren = m_pNode->HasChildren();
    RECT box = tree;
    const bool boxed = GetExpandBoxRect(box);

    // the lines of the ancestors' columns that go on below this row
    for (const CTreeNode* up = m_pNode->GetParent(); up != nullptr && up->GetLevel() >= 0; up = up->GetParent())
        if (up->GetNextSibling() != nullptr && up->GetLevel() > 0)
            Line(dc, vertical, columnX(up->GetLevel() - 1), rect.top, columnX(up->GetLevel() - 1), rect.bottom);
    // A node below the root level draws in its parent's column (m_nLevel - 1).
    if (m_nLevel > 0) {
        // from the parent's box (or the row above) down to this row's middle,
        // and on when a sibling follows
        const int x = columnX(m_nLevel - 1);
        Line(dc, vertical, x, rect.top, x, m_pNode->GetNextSibling() ? rect.bottom : middle + 1);
        // The horizontal arm stops at the box when one is drawn, else at the end of the tree, and
        // never passes the cell's last pixel.
        const int end = std::min<int>(hasChildren && boxed ? box.left : tree.right, lastX);
        Line(dc, horizontal, x, middle, end, middle);
    } else if (hasChildren && boxed) {
        // A top-level node with children gets an arm from the cell's left edge to its box.
        Line(dc, horizontal, rect.left, middle, std::min<int>(box.left, lastX), middle);
    }
    if (hasChildren && boxed) {
        DrawExpandBox(dc, tree);
        // the children's column starts below the box
        if (IsExpanded()) Line(dc, vertical, columnX(m_nLevel), box.bottom, columnX(m_nLevel), rect.bottom);
    } else if (boxed) {
        m_nBoxX = (box.left + box.right) / 2;
        m_nBoxBottom = box.bottom;
    }
    // The cell's own content starts offset pixels right of the tree.
    rect.left = tree.right + offset;
    return true;
}

BOOL CTreeGridCell::Draw(CDC* dc, int row, int col, RECT rect, BOOL eraseBkgnd)
{
    // rect is a copy that DrawTree narrows. When the tree did not fit, the cell's content is
    // skipped and the draw still reports success.
    if (!DrawTree(dc, row, col, rect, eraseBkgnd)) return TRUE;
    return CVexaGridCell::Draw(dc, row, col, rect, eraseBkgnd);
}

BOOL CTreeGridCellCheck::Draw(CDC* dc, int row, int col, RECT rect, BOOL eraseBkgnd)
{
    if (!DrawTree(dc, row, col, rect, eraseBkgnd)) return TRUE;
    return CGridCellCheck::Draw(dc, row, col, rect, eraseBkgnd);
}
