// The tree grid as a real window under wine: the tree painted into a memory
// DC at factors 1.0 and 2.0 and checked by pixels (expand boxes with their
// plus and minus, dotted connectors, the three check states right of the
// tree), and expand and collapse by real clicks on the box with the
// notifications the owner receives. Writes screens/tree_grid_1x.png and
// screens/tree_grid_2x.png.
#include <gtest/gtest.h>

#include "PngWriter.h"
#include "TreeGridCell.h"
#include "TreeGridCtrl.h"
#include "UiText.h"
#include "WindowTest.h"

namespace {

constexpr UINT GridId = 4322;
constexpr COLORREF Black = RGB(0, 0, 0);
constexpr COLORREF White = RGB(255, 255, 255);
constexpr COLORREF Dotted = RGB(128, 128, 128);

struct Density {
    int dpi;
    double factor;
    const char* screen;
};

class TreeWindow : public ::testing::TestWithParam<Density> {
protected:
    void SetUp() override
    {
        DpiScale::OverrideDensityForTest(GetParam().dpi, GetParam().dpi);
        ASSERT_TRUE(host.CreateHost(640, 480));
        ASSERT_TRUE(grid.Create(CRect(0, 0, 600, 440), &host, GridId, WS_CHILD | WS_VISIBLE));
        grid.SetTreeCellType(1);
        grid.SetCheckPropagation(true);
        grid.SetEditable(FALSE);
        grid.SetRowCount(1);
        grid.SetFixedRowCount(1);
        grid.SetColumnCount(3);
        f = GetParam().factor;
        a = grid.InsertItem(L"Block A");
        a1 = grid.InsertItem(L"Tag A1", a);
        a2 = grid.InsertItem(L"Struct A2", a);
        a21 = grid.InsertItem(L"Tag A21", a2);
        b = grid.InsertItem(L"Block B");
        b1 = grid.InsertItem(L"Tag B1", b);
        grid.SetRedraw(FALSE);
        grid.SetColumnWidth(0, Px(30));
        grid.SetColumnWidth(1, Px(220));
        grid.SetColumnWidth(2, Px(80));
        for (int r = 0; r < grid.GetRowCount(); ++r) grid.SetRowHeight(r, Px(24));
        grid.SetRedraw(TRUE, TRUE);
        grid.Collapse(b);
        PumpMessages();
    }
    void TearDown() override
    {
        grid.DestroyWindow();
        host.DestroyWindow();
        PumpMessages();
        DpiScale::OverrideDensityForTest(0, 0);
    }
    int Px(int pixels) const { return static_cast<int>(pixels * f); }
    // The expand box of node: the tree area starts 7 x factor right of the
    // cell, the box is the last indentation step.
    RECT BoxOf(const CTreeNode* node)
    {
        RECT cell;
        grid.GetCellRect(grid.GetNodeRow(node), 1, &cell);
        RECT tree = cell;
        tree.left += Px(7);
        grid.GetTreeCell(node)->ComputeTreeRect(tree, node->GetLevel());
        RECT box = tree;
        grid.GetTreeCell(node)->GetExpandBoxRect(box);
        return box;
    }
    POINT Centre(const RECT& r) const { return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2}; }
    void Click(POINT p, WPARAM keys = 0)
    {
        grid.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON | keys, MAKELPARAM(p.x, p.y));
        grid.SendMessage(WM_LBUTTONUP, keys, MAKELPARAM(p.x, p.y));
        PumpMessages();
    }

    HostWnd host;
    CTreeGridCtrl grid;
    double f = 1.0;
    CTreeNode *a = nullptr, *a1 = nullptr, *a2 = nullptr, *a21 = nullptr, *b = nullptr, *b1 = nullptr;
};

TEST_P(TreeWindow, PaintsBoxesConnectorsAndChecks)
{
    grid.GetCheckCell(a1)->SetCheck(1);  // A partial, A1 checked, A2 and A21 clear
    EXPECT_EQ(grid.GetCheckCell(a)->GetCheck(), 2);
    MemoryCanvas canvas(600, 440, RGB(1, 2, 3));
    grid.OnDraw(canvas.dc());
    const std::string screens = ScreensDir();
    ::CreateDirectoryW(std::wstring(screens.begin(), screens.end()).c_str(), nullptr);
    EXPECT_TRUE(png::Write(screens + "/" + GetParam().screen + ".png", canvas.width(), canvas.height(), canvas.bits()));

    // boxes: black frame, white inside; the expanded node shows a minus, the
    // collapsed one a plus
    for (const CTreeNode* node : {a, b}) {
        const RECT box = BoxOf(node);
        const POINT c = Centre(box);
        EXPECT_EQ(canvas.Pixel(box.left, c.y), Black);
        EXPECT_EQ(canvas.Pixel(box.right - 1, c.y), Black);
        EXPECT_EQ(canvas.Pixel(box.left + 1, box.top + 1), White);
        EXPECT_EQ(canvas.Pixel(c.x + Px(2), (box.top + box.bottom) / 2), Black);  // the minus
    }
    const RECT boxA = BoxOf(a), boxB = BoxOf(b);
    EXPECT_EQ(canvas.Pixel(Centre(boxA).x, (boxA.top + boxA.bottom) / 2 - Px(2)), White);  // no stroke
    EXPECT_EQ(canvas.Pixel(Centre(boxB).x, (boxB.top + boxB.bottom) / 2 - Px(2)), Black);  // the plus
    // a leaf has no box
    const RECT leaf = BoxOf(a1);
    EXPECT_NE(canvas.Pixel(leaf.left, leaf.top + 1), Black);

    // A1's horizontal connector: dotted, every other pixel, at its middle
    RECT cell;
    grid.GetCellRect(grid.GetNodeRow(a1), 1, &cell);
    const int middle = (cell.top + cell.bottom) / 2;
    int dots = 0, gaps = 0;
    for (int x = leaf.left; x < leaf.right - 1; ++x) (canvas.Pixel(x, middle) == Dotted ? dots : gaps) += 1;
    EXPECT_GT(dots, 2);
    EXPECT_GT(gaps, 2);
    EXPECT_LE(std::abs(dots - gaps), 1);
    // A's children's vertical connector passes A2's row on the left of A2's box
    RECT cellA2;
    grid.GetCellRect(grid.GetNodeRow(a2), 1, &cellA2);
    int vertical = 0;
    for (int y = cellA2.top; y < cellA2.bottom; ++y) vertical += canvas.Pixel(Centre(boxA).x, y) == Dotted;
    EXPECT_GT(vertical, 2);
    // a level-0 node has no connector left of its box
    RECT cellB;
    grid.GetCellRect(grid.GetNodeRow(b), 1, &cellB);
    EXPECT_NE(canvas.Pixel(boxB.left - 2, (cellB.top + cellB.bottom) / 2), Dotted);

    // the check boxes sit right of the tree: more ink for 1 than 0, most for 2
    const auto ink = [&](const CTreeNode* node) {
        RECT box;
        grid.GetCheckCell(node)->GetCheckPlacement(&box);
        EXPECT_GE(box.left, BoxOf(node).right) << "the check box lies right of the tree";
        ::InflateRect(&box, -3, -3);
        return canvas.CountNot(box, ::GetSysColor(COLOR_WINDOW));
    };
    const int clear = ink(a2), checked = ink(a1), partial = ink(a);
    EXPECT_GT(checked, clear + 3);
    EXPECT_GT(partial, checked);
}

TEST_P(TreeWindow, BoxClicksExpandAndCollapseWithNotifications)
{
    const int rowB1 = grid.GetNodeRow(b1);
    EXPECT_EQ(grid.GetRowHeight(rowB1), 0);
    host.notes.clear();
    // Ctrl held: the press is the grid's, nothing expands
    Click(Centre(BoxOf(b)), MK_CONTROL);
    EXPECT_EQ(grid.GetRowHeight(rowB1), 0);
    Click(Centre(BoxOf(b)));
    EXPECT_EQ(grid.GetRowHeight(rowB1), Px(24));
    std::vector<int> codes;
    for (const auto& note : host.notes)
        if (static_cast<int>(note.code) <= GridNotify::TreeRowWalk &&
            static_cast<int>(note.code) >= GridNotify::Expanding)
            codes.push_back(static_cast<int>(note.code));
    EXPECT_EQ(codes, (std::vector<int>{GridNotify::Expanding, GridNotify::Expanded}));
    host.notes.clear();
    Click(Centre(BoxOf(b)));
    EXPECT_EQ(grid.GetRowHeight(rowB1), 0);
    ASSERT_GE(host.notes.size(), 2u);
    EXPECT_EQ(static_cast<int>(host.notes[0].code), GridNotify::Collapsing);
    EXPECT_EQ(host.notes[0].row, grid.GetNodeRow(b));
    EXPECT_EQ(host.notes[0].col, 1);
    // a click on a check box right of the tree checks it (the press selects
    // the row first)
    host.notes.clear();
    MemoryCanvas canvas(600, 440, RGB(1, 2, 3));
    grid.OnDraw(canvas.dc());
    RECT check;
    grid.GetCheckCell(a2)->GetCheckPlacement(&check);
    Click(Centre(check));
    EXPECT_EQ(grid.GetCheckCell(a2)->GetCheck(), 1);
    EXPECT_EQ(grid.GetCheckCell(a21)->GetCheck(), 1);
    bool endEdit = false;
    for (const auto& note : host.notes) endEdit |= static_cast<int>(note.code) == GridNotify::EndEdit;
    EXPECT_TRUE(endEdit);
    // collapsing A hides its grandchild too; the screenshot shows the result
    Click(Centre(BoxOf(a)));
    EXPECT_EQ(grid.GetRowHeight(grid.GetNodeRow(a21)), 0);
    grid.Invalidate();
    PumpMessages();
    EXPECT_TRUE(Screenshot(host.m_hWnd, std::string(GetParam().screen) + "_window"));
}

// In an editable grid a click on the check box of the focus cell goes
// through the cell's Edit: the owner hears of that toggle as of a click.
TEST_P(TreeWindow, CheckBoxOfTheFocusCellTogglesThroughEditAndTellsTheOwner)
{
    grid.SetEditable(TRUE);
    MemoryCanvas canvas(600, 440, RGB(1, 2, 3));
    grid.OnDraw(canvas.dc());
    RECT check;
    grid.GetCheckCell(a1)->GetCheckPlacement(&check);
    const int row = grid.GetNodeRow(a1);
    Click(Centre(check));  // selects the row and makes the cell the focus cell
    ASSERT_EQ(grid.GetFocusCell(), CCellID(row, 1));
    const int before = grid.GetCheckCell(a1)->GetCheck();
    host.notes.clear();
    Click(Centre(check));
    EXPECT_NE(grid.GetCheckCell(a1)->GetCheck(), before);
    std::vector<int> codes;
    for (const auto& note : host.notes)
        if (static_cast<int>(note.code) == GridNotify::BeginEdit ||
            static_cast<int>(note.code) == GridNotify::EndEdit) {
            codes.push_back(static_cast<int>(note.code));
            EXPECT_EQ(note.row, row);
            EXPECT_EQ(note.col, 1);
        }
    EXPECT_EQ(codes, (std::vector<int>{GridNotify::BeginEdit, GridNotify::EndEdit}));
}

TEST_P(TreeWindow, TitleTipOfANameCutOffByItsIndentation)
{
    const int row = grid.GetNodeRow(a21);
    CGridCellBase* cell = grid.GetCell(row, 1);
    ASSERT_NE(cell, nullptr);
    MemoryCanvas canvas(600, 440, RGB(1, 2, 3));
    grid.OnDraw(canvas.dc());
    RECT cellRect, area;
    ASSERT_TRUE(grid.GetCellRect(row, 1, &cellRect));
    area = cellRect;
    grid.GetTextArea(row, 1, *cell, area);
    // the tree of a level-2 node (margin, three steps, offset), then the
    // check box as drawn
    const LONG indent = area.left - cellRect.left;
    EXPECT_GE(indent, Px(7 + 27 + 7) + Px(9));
    RECT box;
    grid.GetCheckCell(a21)->GetCheckPlacement(&box);
    EXPECT_EQ(box.right, area.left);

    // a cell wider than the name, which shows only half of it beside its tree
    const LONG extent = cell->GetTextExtent(grid.GetItemText(row, 1)).cx;
    grid.SetColumnWidth(1, indent + extent / 2);
    ASSERT_GT(grid.GetColumnWidth(1), extent);
    grid.Invalidate();
    PumpMessages();
    ASSERT_TRUE(grid.GetCellRect(row, 1, &cellRect));
    area = cellRect;
    grid.GetTextArea(row, 1, *cell, area);
    EXPECT_EQ(area.left - cellRect.left, indent);

    const CVexaTitleTip& tip = grid.GetTitleTip();
    const auto hover = [&](POINT at) {
        grid.HideTitleTip();
        POINT screen = at;
        ::ClientToScreen(grid.m_hWnd, &screen);
        ::SetCursorPos(screen.x, screen.y);
        PumpMessages();
        grid.HideTitleTip();
        grid.SetFocus();
        grid.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(at.x, at.y));
        return tip.IsWindow() && tip.IsWindowVisible();
    };
    const LONG middle = (cellRect.top + cellRect.bottom) / 2;
    EXPECT_TRUE(hover(POINT{area.left + 2, middle}));
    EXPECT_FALSE(hover(POINT{cellRect.left + Px(3), middle}));  // over the tree: not the text
    // wide enough beside the tree: no tip
    grid.SetColumnWidth(1, indent + extent + Px(10));
    EXPECT_FALSE(hover(POINT{area.left + 2, middle}));
    grid.HideTitleTip();
}

INSTANTIATE_TEST_SUITE_P(Factors, TreeWindow,
                         ::testing::Values(Density{96, 1.0, "tree_grid_1x"}, Density{216, 2.0, "tree_grid_2x"}));

}  // namespace
