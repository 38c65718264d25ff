// Selection, keyboard, editing and clipboard rules of the grid, without a
// window: a 8 x 5 grid (one fixed row and column) of 50 x 20 cells in a
// 400 x 300 client area, its owner a script.
#include <gtest/gtest.h>
#include <string>

#include "InputGrid.h"

namespace {

using Cells = std::vector<std::pair<int, int>>;

struct Fixture {
    // Eight rows and five columns, the first of each fixed, with texts r<row>c<col> in the other
    // cells.
    InputGrid grid{8, 5, 1, 1};
    Fixture()
    {
        grid.UniformSizes(50, 20);
        for (int r = 1; r < 8; ++r)
            for (int c = 1; c < 5; ++c) grid.SetItemTextFmt(r, c, _T("r%dc%d"), r, c);
    }
    // A left press and release on cell as the window drives them.
    void Click(int row, int col, UINT flags = 0, BOOL textHit = FALSE)
    {
        const CCellID cell(row, col);
        // PressFirst answers whether the press goes on to its second half. The release then ends
        // the selection and clears the mouse mode, as after a real button release.
        if (grid.PressFirst(cell, flags, textHit)) grid.PressSecond(cell, flags);
        grid.ReleaseSelection();
        grid.SetInputMouseMode(GridMouse::None);
    }
};

CString Text(const char* s)
{
    CString out;
    // Each char is widened on its own, so only ASCII text converts as meant.
    for (; *s; ++s) out += static_cast<XCHAR>(*s);
    return out;
}

// ---- selection

TEST(GridInputSelection, RangeIsRaisedOutOfTheFixedAreaAndMovesTheFocus)
{
    Fixture f;
    // The fixed row and column are raised out of the range, so (0,0)-(2,2) selects (1,1)-(2,2).
    // The focus moves to the range's end cell.
    f.grid.SetSelectedRange(0, 0, 2, 2);
    EXPECT_EQ(f.grid.Selected(), InputGrid::Cells(1, 1, 2, 2));
    EXPECT_EQ(f.grid.GetFocusCell(), CCellID(2, 2));
    EXPECT_EQ(f.grid.GetSelectedCellRange(), CCellRange(1, 1, 2, 2));
    f.grid.ResetSelectedRange();
    EXPECT_FALSE(f.grid.GetSelectedCellRange().IsValid());
    EXPECT_EQ(f.grid.GetFocusCell(), CCellID());
}

TEST(GridInputSelection, OnlyTheFocusCellIsMarkedFocused)
{
    // a reset between two focus moves (as a tree's expand does) must not
    // leave the old focus cell marked: it would draw a focus frame for good
    Fixture f;
    f.grid.SetFocusCell(2, 2);
    f.grid.ResetSelectedRange();
    f.grid.SetSelectedRange(4, 1, 4, 4);
    f.grid.SetFocusCell(4, 1);
    // Exactly one cell, the last focus cell, may carry the Focused state.
    for (int r = 1; r < 8; ++r)
        for (int c = 1; c < 5; ++c)
            EXPECT_EQ(CCellID(r, c) == CCellID(4, 1), (f.grid.GetItemState(r, c) & CellState::Focused) != 0)
                << r << "," << c;
}

// A grid that records the cells it was asked to redraw and can be told
// that a mouse selection reached the frozen rows and columns.
class FocusGrid : public InputGrid {
public:
    using InputGrid::InputGrid;
    std::vector<std::pair<int, int>> redrawn;
    BOOL RedrawCell(int row, int col) override
    {
        redrawn.emplace_back(row, col);
        return TRUE;
    }
    void Reach(bool rows, bool cols)
    {
        // These flags are what a mouse selection sets on reaching the frozen area; here they are
        // set directly.
        m_bFrozenRowsReached = rows;
        m_bFrozenColsReached = cols;
    }
};

TEST(GridInputSelection, FocusIsRaisedOutOfTheFixedAndReachedFrozenArea)
{
    struct Case {
        int frozen;
        bool reached;
        CCellID asked, focus;
    } cases[] = {
        {0, false, {0, 2}, {1, 2}}, {0, false, {2, 0}, {2, 1}}, {0, false, {0, 0}, {1, 1}}, {0, false, {-1, 2}, {}},
        {0, false, {-1, -1}, {}},   {0, false, {3, 3}, {3, 3}}, {0, false, {8, 2}, {}},     {1, false, {1, 1}, {1, 1}},
        {1, true, {1, 1}, {2, 2}},  {1, true, {0, 3}, {2, 3}},  {1, true, {4, 4}, {4, 4}},
    };
    for (const Case& c : cases) {
        FocusGrid grid(8, 5, 1, 1);
        grid.SetFrozenRowCount(c.frozen);
        grid.SetFrozenColumnCount(c.frozen);
        grid.Reach(c.reached, c.reached);
        grid.SetFocusCell(c.asked.row, c.asked.col);
        EXPECT_EQ(grid.GetFocusCell(), c.focus) << c.asked.row << "," << c.asked.col << " frozen " << c.frozen;
        // The fixed cells are checked too: none may keep a Focused mark.
        for (int r = 0; r < 8; ++r)
            for (int col = 0; col < 5; ++col)
                EXPECT_EQ(CCellID(r, col) == c.focus, (grid.GetItemState(r, col) & CellState::Focused) != 0);
    }
}

TEST(GridInputSelection, FocusTrackingRedrawsTheHeadersOfTheOldAndNewFocus)
{
    using Cells = std::vector<std::pair<int, int>>;
    FocusGrid grid(8, 5, 1, 1);
    grid.SetFocusCell(2, 2);
    grid.redrawn.clear();
    grid.SetFocusCell(2, 3);
    // With tracking off, only the old and the new cell are redrawn.
    EXPECT_EQ(grid.redrawn, (Cells{{2, 2}, {2, 3}}));  // no tracking: the cells only

    grid.SetTrackFocusCell(TRUE);
    grid.redrawn.clear();
    grid.SetFocusCell(2, 4);  // the column changed: its headers
    // A column change redraws each cell and then its column header. A row change redraws each cell
    // and then its row header.
    EXPECT_EQ(grid.redrawn, (Cells{{2, 3}, {0, 3}, {2, 4}, {0, 4}}));
    grid.redrawn.clear();
    grid.SetFocusCell(5, 4);  // the row changed: its headers
    EXPECT_EQ(grid.redrawn, (Cells{{2, 4}, {2, 0}, {5, 4}, {5, 0}}));
    grid.redrawn.clear();
    grid.SetFocusCell(-1, -1);
    // Losing the focus redraws the old cell and both of its headers, and nothing for the empty new
    // focus.
    EXPECT_EQ(grid.redrawn, (Cells{{5, 4}, {0, 4}, {5, 0}}));
}

TEST(GridInputSelection, MergedRangesWidenTheSelection)
{
    Fixture f;
    f.grid.AddMergedRange(CCellRange(2, 2, 3, 3));
    // The selection touches the merged range (2,2)-(3,3), so it grows to (1,1)-(3,3), 3 x 3 = 9
    // cells.
    f.grid.SetSelectedRange(1, 1, 2, 2);
    EXPECT_EQ(f.grid.GetSelectedCellRange(), CCellRange(1, 1, 3, 3));
    EXPECT_EQ(f.grid.GetSelectedCount(), 9);
}

TEST(GridInputSelection, ClicksSelectByTheirKeys)
{
    struct Case {
        const char* name;
        bool listMode;
        std::vector<std::tuple<int, int, UINT, BOOL>> clicks;  // row, col, flags, text hit
        Cells selected;
        CCellID focus;
    };
    // In list mode a click selects the whole row and moves the focus to the row's last cell,
    // (2,4). A click on the fixed row selects its column down to row 7, and a click on the fixed
    // column selects its row. Ctrl with a text hit on a selected cell deselects it (a whole row in
    // list mode), yet the focus still moves there.
    const Case cases[] = {
        {"plain click", false, {{2, 2, 0, FALSE}}, {{2, 2}}, CCellID(2, 2)},
        {"shift extends from the start cell",
         false,
         {{1, 1, 0, FALSE}, {3, 2, GridMouseKey::Shift, FALSE}},
         InputGrid::Cells(1, 1, 3, 2),
         CCellID(3, 2)},
        {"ctrl adds", false, {{1, 1, 0, FALSE}, {3, 3, GridMouseKey::Control, FALSE}}, {{1, 1}, {3, 3}}, CCellID(3, 3)},
        {"ctrl on a selected cell's text deselects it",
         false,
         {{1, 1, 0, FALSE}, {1, 3, GridMouseKey::Shift, FALSE}, {1, 2, GridMouseKey::Control, TRUE}},
         {{1, 1}, {1, 3}},
         CCellID(1, 2)},
        {"list mode click", true, {{2, 2, 0, FALSE}}, InputGrid::Cells(2, 1, 2, 4), CCellID(2, 4)},
        {"list mode ctrl on a selected row deselects the row",
         true,
         {{2, 2, 0, FALSE}, {4, 2, GridMouseKey::Control, FALSE}, {2, 3, GridMouseKey::Control, TRUE}},
         InputGrid::Cells(4, 1, 4, 4),
         CCellID(2, 4)},
        {"fixed row selects columns", false, {{0, 2, 0, FALSE}}, InputGrid::Cells(1, 2, 7, 2), CCellID(7, 2)},
        {"fixed column selects rows", false, {{3, 0, 0, FALSE}}, InputGrid::Cells(3, 1, 3, 4), CCellID(3, 4)},
        {"fixed corner selects all", false, {{0, 0, 0, FALSE}}, InputGrid::Cells(1, 1, 7, 4), CCellID(7, 4)},
    };
    for (const Case& c : cases) {
        Fixture f;
        if (c.listMode) f.grid.SetListMode(TRUE);
        for (const auto& [row, col, flags, hit] : c.clicks) f.Click(row, col, flags, hit);
        EXPECT_EQ(f.grid.Selected(), c.selected) << c.name;
        EXPECT_EQ(f.grid.GetFocusCell(), c.focus) << c.name;
    }
}

TEST(GridInputSelection, VetoedPressKeepsTheSelectionButMovesTheFocus)
{
    Fixture f;
    f.Click(1, 1);
    // Answering 1 to SelectionChanging vetoes the new selection. The focus still moves, and
    // SelectionChanged is still sent.
    f.grid.answers[GridNotify::SelectionChanging] = 1;
    f.grid.notes.clear();
    f.Click(3, 3);
    EXPECT_EQ(f.grid.Selected(), Cells({{1, 1}}));
    EXPECT_EQ(f.grid.GetFocusCell(), CCellID(3, 3));
    EXPECT_EQ(f.grid.Codes(), (std::vector<int>{GridNotify::SelectionChanging, GridNotify::SelectionChanged}));
}

TEST(GridInputSelection, PressOnTheFocusCellsTextPreparesAnEdit)
{
    Fixture f;
    f.Click(2, 2);
    const CCellID cell(2, 2);
    // A press on the focus cell's text answers FALSE and prepares an edit. On a read-only cell the
    // press goes on as a plain press instead.
    EXPECT_FALSE(f.grid.PressFirst(cell, 0, TRUE));
    EXPECT_EQ(f.grid.GetInputMouseMode(), GridMouse::PrepareEdit);
    f.grid.SetInputMouseMode(GridMouse::None);
    f.grid.SetItemState(2, 2, f.grid.GetItemState(2, 2) | CellState::ReadOnly);
    EXPECT_TRUE(f.grid.PressFirst(cell, 0, TRUE));  // read-only: no edit
    EXPECT_NE(f.grid.GetInputMouseMode(), GridMouse::PrepareEdit);
}

TEST(GridInputSelection, DraggingWithTheButtonExtendsTheSelection)
{
    Fixture f;
    const CCellID cell(1, 1);
    ASSERT_TRUE(f.grid.PressFirst(cell, 0, FALSE));
    // The second half of a press on a cell starts the timer flag that a drag selection uses.
    EXPECT_TRUE(f.grid.PressSecond(cell, 0).timer);
    f.grid.DragSelectTo(CCellID(3, 2));
    EXPECT_EQ(f.grid.Selected(), InputGrid::Cells(1, 1, 3, 2));
    EXPECT_EQ(f.grid.GetFocusCell(), CCellID(3, 2));
}

TEST(GridInputSelection, RightClicks)
{
    Fixture f;
    f.Click(1, 1);
    f.Click(2, 2, GridMouseKey::Shift);
    f.grid.RightPress(CCellID(2, 1));
    f.grid.RightRelease(CCellID(2, 1));
    // A right press inside a multi-cell selection keeps it. On the fixed column it selects that
    // row. Outside the grid it clears the selection and notes RightClick at (-1,-1).
    EXPECT_EQ(f.grid.Selected(), InputGrid::Cells(1, 1, 2, 2)) << "one of several selected: kept";
    f.grid.notes.clear();
    f.grid.RightPress(CCellID(5, 0));
    f.grid.RightRelease(CCellID(5, 0));
    EXPECT_EQ(f.grid.Selected(), InputGrid::Cells(5, 1, 5, 4)) << "fixed column: the row";
    EXPECT_EQ(f.grid.notes.back(), (InputGrid::Note{5, 4, GridNotify::SelectionChanged}));
    f.grid.RightPress(CCellID(-1, -1));
    f.grid.RightRelease(CCellID(-1, -1));
    EXPECT_TRUE(f.grid.Selected().empty());
    EXPECT_EQ(f.grid.notes.back(), (InputGrid::Note{-1, -1, GridNotify::RightClick}));
}

TEST(GridInputSelection, SelectAllNotifiesAndHonoursDisabledSelection)
{
    Fixture f;
    f.grid.OnEditSelectAll();
    // Select all covers the 7 x 4 non-fixed cells, and the notice names the last one, (7,4).
    EXPECT_EQ(f.grid.GetSelectedCount(), 7 * 4);
    EXPECT_EQ(f.grid.notes.back(), (InputGrid::Note{7, 4, GridNotify::SelectionChanged}));
    f.grid.ResetSelectedRange();
    f.grid.EnableSelection(FALSE);
    f.grid.OnEditSelectAll();
    EXPECT_EQ(f.grid.GetSelectedCount(), 0);
    EXPECT_FALSE(f.grid.CanSelectAll());
}

TEST(GridInputSelection, GetNextItem)
{
    Fixture f;
    f.grid.SetSelectedRange(2, 3, 2, 3);
    f.grid.SetItemState(5, 3, f.grid.GetItemState(5, 3) | CellState::Selected);
    f.grid.SetItemState(2, 1, f.grid.GetItemState(2, 1) | CellState::ReadOnly);
    struct Case {
        CCellID start;
        UINT flags;
        CCellID expected;
    };
    // (2,3) and (5,3) are selected, and (2,3) is also the focus cell left by SetSelectedRange.
    // With the 0xE00 flags the search starts after the start cell: from (-1,-1) it finds (2,3),
    // then (5,3), then nothing. The read-only filter searching left from (2,4) finds (2,1).
    const Case cases[] = {
        {CCellID(-1, -1), 0xE00 | CellState::Selected, CCellID(2, 3)},
        {CCellID(2, 3), 0xE00 | CellState::Selected, CCellID(5, 3)},
        {CCellID(5, 3), 0xE00 | CellState::Selected, CCellID()},
        {CCellID(7, 3), GridNextItem::Above | CellState::Selected, CCellID(5, 3)},
        {CCellID(2, 3), GridNextItem::Below | CellState::Selected, CCellID(5, 3)},
        {CCellID(2, 4), GridNextItem::ToLeft | CellState::ReadOnly, CCellID(2, 1)},
        {CCellID(2, 1), GridNextItem::ToRight | CellState::Focused, CCellID(2, 3)},
        {CCellID(2, 1), GridNextItem::ToRight, CCellID()},  // no filter: nothing qualifies
    };
    for (const Case& c : cases)
        EXPECT_EQ(f.grid.GetNextItem(c.start, c.flags), c.expected)
            << c.start.row << "," << c.start.col << " flags " << c.flags;
}

// ---- keyboard

TEST(GridInputKeys, TargetsSkipHiddenRowsAndColumnsAndWrapWithTab)
{
    struct Case {
        const char* name;
        CCellID focus;
        UINT key;
        BOOL shift, ctrl;
        CCellID expected;
    };
    // Tab at a row's last cell goes to the first cell of the next shown row, so (2,4) goes to
    // (4,1). Shift+Tab from (4,1) goes back to (2,4). Tab on the last cell (7,4) stays.
    const Case cases[] = {
        {"down skips hidden row 3", CCellID(2, 1), GridKey::Down, FALSE, FALSE, CCellID(4, 1)},
        {"up skips hidden row 3", CCellID(4, 1), GridKey::Up, FALSE, FALSE, CCellID(2, 1)},
        {"up stops at the fixed row", CCellID(1, 1), GridKey::Up, FALSE, FALSE, CCellID(1, 1)},
        {"left stops at the fixed column", CCellID(1, 1), GridKey::Left, FALSE, FALSE, CCellID(1, 1)},
        {"right skips hidden column 2", CCellID(1, 1), GridKey::Right, FALSE, FALSE, CCellID(1, 3)},
        {"tab wraps to the next shown row", CCellID(2, 4), GridKey::Tab, FALSE, FALSE, CCellID(4, 1)},
        {"tab on the last cell stays", CCellID(7, 4), GridKey::Tab, FALSE, FALSE, CCellID(7, 4)},
        {"shift tab wraps back", CCellID(4, 1), GridKey::Tab, TRUE, FALSE, CCellID(2, 4)},
        {"end", CCellID(2, 1), GridKey::End, FALSE, FALSE, CCellID(2, 4)},
        {"ctrl end", CCellID(2, 1), GridKey::End, FALSE, TRUE, CCellID(7, 4)},
        {"home", CCellID(4, 4), GridKey::Home, FALSE, FALSE, CCellID(4, 1)},
        {"ctrl home", CCellID(4, 4), GridKey::Home, FALSE, TRUE, CCellID(1, 1)},
    };
    for (const Case& c : cases) {
        Fixture f;
        // Row 3 and column 2 are hidden by a zero height and width.
        f.grid.SetRowHeight(3, 0);
        f.grid.SetColumnWidth(2, 0);
        f.grid.SetFocusCell(c.focus.row, c.focus.col);
        f.grid.HandleKeyDown(c.key, c.shift, c.ctrl);
        EXPECT_EQ(f.grid.GetFocusCell(), c.expected) << c.name;
    }
}

TEST(GridInputKeys, MergedRangesArePassedAsOneCell)
{
    Fixture f;
    f.grid.AddMergedRange(CCellRange(2, 2, 2, 3));
    f.grid.SetFocusCell(2, 4);
    // The merged (2,2)-(2,3) is one step. Left from (2,4) lands on its first cell (2,2), and Right
    // from (2,2) goes past it to (2,4).
    f.grid.HandleKeyDown(GridKey::Left, FALSE, FALSE);
    EXPECT_EQ(f.grid.GetFocusCell(), CCellID(2, 2));
    f.grid.HandleKeyDown(GridKey::Left, FALSE, FALSE);
    EXPECT_EQ(f.grid.GetFocusCell(), CCellID(2, 1));
    f.grid.SetFocusCell(2, 2);
    f.grid.HandleKeyDown(GridKey::Right, FALSE, FALSE);
    EXPECT_EQ(f.grid.GetFocusCell(), CCellID(2, 4));
}

TEST(GridInputKeys, MovesSelectAndShiftExtends)
{
    Fixture f;
    f.Click(2, 2);
    f.grid.notes.clear();
    // A plain move selects the new cell alone and notes Changing and then Changed. Shift moves
    // extend from the anchor (3,2) to (4,3).
    f.grid.HandleKeyDown(GridKey::Down, FALSE, FALSE);
    EXPECT_EQ(f.grid.Selected(), Cells({{3, 2}}));
    EXPECT_EQ(f.grid.Codes(), (std::vector<int>{GridNotify::SelectionChanging, GridNotify::SelectionChanged}));
    f.grid.HandleKeyDown(GridKey::Right, TRUE, FALSE);
    f.grid.HandleKeyDown(GridKey::Down, TRUE, FALSE);
    EXPECT_EQ(f.grid.Selected(), InputGrid::Cells(3, 2, 4, 3));
    EXPECT_EQ(f.grid.GetFocusCell(), CCellID(4, 3));
}

TEST(GridInputKeys, TabLeavesTheGridWhenAsked)
{
    Fixture f;
    f.grid.SetTabLeavesGrid(TRUE);
    f.grid.SetFocusCell(2, 2);
    f.grid.HandleKeyDown(GridKey::Tab, FALSE, FALSE);
    // With Tab leaving the grid, Tab asks for the next control and the focus cell stays.
    EXPECT_EQ(f.grid.nextControl, 1);
    EXPECT_EQ(f.grid.GetFocusCell(), CCellID(2, 2));
    // The dialog code depends on the argument and on SetHandleTabKey.
    EXPECT_EQ(f.grid.GetDlgCode(FALSE), 0x83u);
    EXPECT_EQ(f.grid.GetDlgCode(TRUE), 0x81u);
    f.grid.SetHandleTabKey(FALSE);
    EXPECT_EQ(f.grid.GetDlgCode(FALSE), 0x81u);
}

TEST(GridInputKeys, TypingStartsAnEditButNotEscapeOrCtrl)
{
    Fixture f;
    f.grid.SetFocusCell(2, 2);
    f.grid.HandleChar('x', FALSE);
    f.grid.HandleChar(GridKey::Escape, FALSE);
    f.grid.HandleChar('y', TRUE);
    f.grid.HandleChar(GridKey::Tab, FALSE);
    // Only the plain 'x' starts an edit. Escape, a Ctrl character and Tab do not.
    ASSERT_EQ(f.grid.edits.size(), 1u);
    EXPECT_EQ(f.grid.edits[0].key, UINT('x'));
    EXPECT_TRUE(f.grid.GetCell(2, 2)->IsEditing());
}

// ---- editing

TEST(GridInputEdit, DecisionChainOfStartingAnEdit)
{
    struct Case {
        const char* name;
        LRESULT beginAnswer;
        bool readOnly, editingOff, ctrl;
        int row;
        size_t edits;
        std::vector<int> codes;
    };
    // An owner answer of -1 to BeginEdit stops the edit after the notice. Read-only, editing off
    // and a held Ctrl stop it before any notice is sent.
    const Case cases[] = {
        {"started", 0, false, false, false, 2, 1, {GridNotify::BeginEdit, GridNotify::EditStarted}},
        {"owner refuses", -1, false, false, false, 2, 0, {GridNotify::BeginEdit}},
        {"read-only", 0, true, false, false, 2, 0, {}},
        {"editing off", 0, false, true, false, 2, 0, {}},
        {"ctrl held", 0, false, false, true, 2, 0, {}},
    };
    for (const Case& c : cases) {
        Fixture f;
        f.grid.answers[GridNotify::BeginEdit] = c.beginAnswer;
        if (c.readOnly) f.grid.SetItemState(c.row, 2, CellState::ReadOnly);
        f.grid.SetEditable(!c.editingOff);
        f.grid.ctrlHeld = c.ctrl;
        f.grid.OnEditCell(c.row, 2, POINT{-1, -1}, 'a');
        EXPECT_EQ(f.grid.edits.size(), c.edits) << c.name;
        EXPECT_EQ(f.grid.Codes(), c.codes) << c.name;
    }
}

TEST(GridInputEdit, ACellThatMustBeScrolledIntoViewOnlyScrolls)
{
    InputGrid grid(100, 3, 1, 1);
    grid.UniformSizes(50, 20);
    // Row 60 lies beyond the 300 px client area at 20 px a row. The call scrolls it toward view
    // and starts no edit.
    grid.OnEditCell(60, 1, POINT{-1, -1}, 'a');
    EXPECT_TRUE(grid.edits.empty());
    EXPECT_GT(grid.GetScrollPos32(GridBar::Vert), 0);
}

TEST(GridInputEdit, EndEditStoresOrPutsTheOldTextBack)
{
    struct Case {
        LRESULT endAnswer;
        const char* expected;
        BOOL modified;
    };
    // An EndEdit answer of 0 stores "new" and marks both the cell and the grid modified. An answer
    // of -1 puts "r2c2" back and leaves both unmarked.
    for (const Case& c : {Case{0, "new", TRUE}, Case{-1, "r2c2", FALSE}}) {
        Fixture f;
        f.grid.SetModified(FALSE);
        f.grid.answers[GridNotify::EndEdit] = c.endAnswer;
        f.grid.OnEditCell(2, 2, POINT{-1, -1}, GridKey::LButton);
        f.grid.OnEditorReport(2, 2, Text("new"), GridKey::Return);
        EXPECT_EQ(f.grid.GetItemText(2, 2), Text(c.expected)) << c.endAnswer;
        EXPECT_EQ(f.grid.IsItemModified(2, 2), c.modified) << c.endAnswer;
        EXPECT_EQ(f.grid.IsItemModified(), c.modified) << c.endAnswer;
        EXPECT_FALSE(f.grid.GetCell(2, 2)->IsEditing());
    }
}

TEST(GridInputEdit, RefusedDuplicateInAUniqueColumnStopsTheEdit)
{
    Fixture f;
    f.grid.SetColumnAllowDuplicates(2, FALSE);
    f.grid.SetModified(FALSE);
    f.grid.notes.clear();
    // Row 1 already holds "r1c2" in the unique column 2, so the text is refused before any notice
    // and row 3 keeps its text.
    f.grid.OnEndEditCell(3, 2, Text("r1c2"));
    EXPECT_EQ(f.grid.GetItemText(3, 2), Text("r3c2"));
    EXPECT_FALSE(f.grid.IsItemModified());
    EXPECT_EQ(f.grid.Codes(), std::vector<int>{}) << "no end-edit for a refused text";
    // The edited row itself is no duplicate.
    EXPECT_TRUE(f.grid.SetItemText(3, 2, _T("r3c2")));
    f.grid.SetItemTextByUser(3, 2, _T("fresh"));
    EXPECT_EQ(f.grid.GetItemText(3, 2), Text("fresh"));
}

TEST(GridInputEdit, EscapeCancelsAndTabMovesOn)
{
    Fixture f;
    f.grid.SetFocusCell(2, 2);
    f.grid.OnEditCell(2, 2, POINT{-1, -1}, 'q');
    f.grid.notes.clear();
    // Escape answers 0, keeps the old text and sends no notice. Tab stores the typed text, answers
    // Tab and moves the focus one column right.
    EXPECT_EQ(f.grid.OnEditorReport(2, 2, Text("typed"), GridKey::Escape), 0u);
    EXPECT_EQ(f.grid.GetItemText(2, 2), Text("r2c2"));
    EXPECT_TRUE(f.grid.notes.empty());
    EXPECT_FALSE(f.grid.GetCell(2, 2)->IsEditing());

    f.grid.OnEditCell(2, 2, POINT{-1, -1}, 'q');
    EXPECT_EQ(f.grid.OnEditorReport(2, 2, Text("typed"), GridKey::Tab), UINT(GridKey::Tab));
    EXPECT_EQ(f.grid.GetItemText(2, 2), Text("typed"));
    EXPECT_EQ(f.grid.GetFocusCell(), CCellID(2, 3));
}

TEST(GridInputEdit, TextByUserPassesTheOwner)
{
    Fixture f;
    f.grid.answers[GridNotify::BeginEdit] = -1;
    // Text set as if typed passes the owner's BeginEdit answer and the cell's read-only state; a
    // plain cell with no answer takes it.
    f.grid.SetItemTextByUser(2, 2, _T("x"));
    EXPECT_EQ(f.grid.GetItemText(2, 2), Text("r2c2"));
    f.grid.answers.clear();
    f.grid.SetItemState(2, 3, CellState::ReadOnly);
    f.grid.SetItemTextByUser(2, 3, _T("x"));
    EXPECT_EQ(f.grid.GetItemText(2, 3), Text("r2c3"));
    f.grid.SetItemTextByUser(2, 2, _T("x"));
    EXPECT_EQ(f.grid.GetItemText(2, 2), Text("x"));
}

// ---- clipboard text

TEST(GridInputClipboard, CopyBuildsSeparatedText)
{
    Fixture f;
    f.grid.SetItemText(1, 1, _T("a"));
    f.grid.SetItemText(1, 2, _T("b"));
    f.grid.SetItemText(2, 1, _T("c"));
    f.grid.SetItemText(2, 2, _T("d"));
    f.grid.SetSelectedRange(1, 1, 2, 2);
    f.grid.OnEditCopy();
    // Within a row the fields are separated by \f, and rows by \v.
    EXPECT_EQ(f.grid.clipboard, CString(u"a\fb\vc\fd"));
    CString text;
    // Listing column 2 leaves it out, so only a and c remain.
    EXPECT_EQ(f.grid.BuildCopyText({2}, text), GridCopyResult::Copied);
    EXPECT_EQ(text, CString(u"a\vc"));
    f.grid.SetRowHeight(2, 0);  // a hidden last row leaves no separator behind
    EXPECT_EQ(f.grid.BuildCopyText({}, text), GridCopyResult::Copied);
    EXPECT_EQ(text, CString(u"a\fb"));
    f.grid.ResetSelectedRange();
    EXPECT_EQ(f.grid.BuildCopyText({}, text), GridCopyResult::NoSelection);
    EXPECT_FALSE(f.grid.CanCopy());
}

TEST(GridInputClipboard, VirtualModeCopyAndSizingFrameTheirReadsWithCacheHints)
{
    InputGrid grid(0, 0);
    grid.SetVirtualMode(TRUE);
    ASSERT_TRUE(grid.SetColumnCount(4));
    ASSERT_TRUE(grid.SetRowCount(50));
    grid.SetFixedRowCount(1);
    grid.SetFixedColumnCount(1);
    grid.SetSelectedRange(3, 1, 7, 2);
    CString text;
    EXPECT_EQ(grid.BuildCopyText({}, text), GridCopyResult::Copied);
    // Each read of a virtual grid is framed by a hint for the cells about to be read, then an
    // empty range. AutoSizeColumn reads the whole column, rows 0 to 49; AutoSizeRow reads every
    // column of row 4.
    EXPECT_EQ(grid.hints, (std::vector<CCellRange>{CCellRange(3, 1, 7, 2), CCellRange()}));
    grid.hints.clear();
    grid.AutoSizeColumn(2, 0x3);
    grid.AutoSizeRow(4);
    EXPECT_EQ(grid.hints,
              (std::vector<CCellRange>{CCellRange(0, 2, 49, 2), CCellRange(), CCellRange(4, 0, 4, 3), CCellRange()}));
    // outside virtual mode the cells are the grid's own: no hints
    InputGrid plain(10, 4, 1, 1);
    plain.SetSelectedRange(1, 1, 2, 2);
    EXPECT_EQ(plain.BuildCopyText({}, text), GridCopyResult::Copied);
    plain.AutoSizeColumn(1);
    EXPECT_TRUE(plain.hints.empty());
}

TEST(GridInputClipboard, NonRectangularSelectionIsRefused)
{
    Fixture f;
    f.grid.SetSelectedRange(1, 1, 2, 2);
    // Deselecting (2,1) leaves a selection that is no rectangle. Copy then keeps the clipboard,
    // shows one message, and cut clears nothing.
    f.grid.SetItemState(2, 1, f.grid.GetItemState(2, 1) & ~UINT(CellState::Selected));
    f.grid.clipboard = _T("before");
    f.grid.OnEditCopy();
    EXPECT_EQ(f.grid.clipboard, Text("before"));
    ASSERT_EQ(f.grid.messages.size(), 1u);
    EXPECT_EQ(f.grid.messages[0].first, CString(CGridInput::CopyRefusedText));
    f.grid.OnEditCut();
    EXPECT_EQ(f.grid.GetItemText(1, 1), Text("r1c1")) << "nothing cut";
}

TEST(GridInputClipboard, PasteSplitsFieldsAndLines)
{
    struct Case {
        const char* name;
        std::u16string data;
        size_t length;
        bool hideColumn3;
        std::vector<std::pair<CCellID, const char*>> expected;
    };
    // An empty field inside a line writes "" into its cell, while a trailing separator or an empty
    // line leaves the cells as they were. Fields are trimmed of spaces. A hidden column is
    // skipped, so its field goes to the next shown column. The length bounds the data, and so does
    // a zero. Fields past the last column (the fifth from column 1) are dropped.
    const Case cases[] = {
        {"empty middle field", u"x\f\fz", 4, false, {{CCellID(2, 1), "x"}, {CCellID(2, 2), ""}, {CCellID(2, 3), "z"}}},
        {"trailing separator", u"x\f", 2, false, {{CCellID(2, 1), "x"}, {CCellID(2, 2), "r2c2"}}},
        {"hidden column skipped",
         u"a\fb\fc",
         5,
         true,
         {{CCellID(2, 2), "b"}, {CCellID(2, 3), "r2c3"}, {CCellID(2, 4), "c"}}},
        {"fields trimmed",
         u"  p  \v\vq ",
         8,
         false,
         {{CCellID(2, 1), "p"}, {CCellID(3, 1), "r3c1"}, {CCellID(4, 1), "q"}}},
        {"bounded by its size", u"abcdef", 3, false, {{CCellID(2, 1), "abc"}}},
        {"a zero ends it", std::u16string(u"ab\0cd", 5), 5, false, {{CCellID(2, 1), "ab"}}},
        {"outside the grid ignored", u"1\f2\f3\f4\f5", 9, false, {{CCellID(2, 4), "4"}}},
    };
    for (const Case& c : cases) {
        Fixture f;
        if (c.hideColumn3) f.grid.SetColumnWidth(3, 0);
        EXPECT_TRUE(f.grid.PasteText(2, 1, c.data.data(), c.length, TRUE)) << c.name;
        for (const auto& [cell, text] : c.expected)
            EXPECT_EQ(f.grid.GetItemText(cell.row, cell.col), Text(text))
                << c.name << " " << cell.row << "," << cell.col;
    }
}

TEST(GridInputClipboard, PasteRefusals)
{
    Fixture f;
    const std::u16string data = u"z";
    f.grid.SetItemState(2, 2, CellState::ReadOnly);
    // A paste is refused on a read-only target, on a row outside the grid, with no data, and when
    // the grid is not editable. Every refusal leaves the text alone.
    EXPECT_FALSE(f.grid.PasteText(2, 2, data.data(), 1, TRUE));
    EXPECT_FALSE(f.grid.PasteText(9, 1, data.data(), 1, TRUE));
    EXPECT_FALSE(f.grid.PasteText(2, 1, nullptr, 1, TRUE));
    f.grid.SetEditable(FALSE);
    EXPECT_FALSE(f.grid.PasteText(2, 1, data.data(), 1, TRUE));
    EXPECT_EQ(f.grid.GetItemText(2, 1), Text("r2c1"));
}

TEST(GridInputClipboard, PasteCommandGoesToTheSelectionsFirstCell)
{
    Fixture f;
    f.grid.SetFocusCell(3, 3);
    // Paste is offered only once the clipboard holds text.
    EXPECT_FALSE(f.grid.CanPaste());
    f.grid.PutClipboardText(CString(u"m\fn"));
    EXPECT_TRUE(f.grid.CanPaste());
    f.grid.SetSelectedRange(4, 2, 5, 3);
    f.grid.OnEditPaste();
    EXPECT_EQ(f.grid.GetItemText(4, 2), Text("m"));
    EXPECT_EQ(f.grid.GetItemText(4, 3), Text("n"));
    // The paste lands at the selection's first cell (4,2), and the selection becomes the pasted
    // cells.
    EXPECT_EQ(f.grid.Selected(), InputGrid::Cells(4, 2, 4, 3));
}

TEST(GridInputClipboard, CutClearsButKeepsTheNoClearColumnAndNeedsTheClipboard)
{
    Fixture f;
    f.grid.SetNoClearColumn(1);
    f.grid.SetSelectedRange(1, 1, 1, 2);
    f.grid.clipboardWorks = false;
    // When the clipboard cannot be written, cut clears nothing.
    f.grid.OnEditCut();
    EXPECT_EQ(f.grid.GetItemText(1, 2), Text("r1c2")) << "nothing cleared without the clipboard";
    f.grid.clipboardWorks = true;
    f.grid.OnEditCut();
    EXPECT_EQ(f.grid.clipboard, CString(u"r1c1\fr1c2"));
    // The no-clear column 1 keeps its text after a cut, while column 2 is emptied.
    EXPECT_EQ(f.grid.GetItemText(1, 1), Text("r1c1"));
    EXPECT_EQ(f.grid.GetItemText(1, 2), Text(""));
    f.grid.ClearCells(CCellRange(2, 1, 2, 4));
    EXPECT_EQ(f.grid.GetItemText(2, 4), Text(""));
}

TEST(GridInputClipboard, ControlKeysReachTheCommands)
{
    Fixture f;
    f.grid.SetFocusCell(2, 2);
    f.grid.HandleKeyDown('A', FALSE, TRUE);
    // Ctrl+A selects the 28 non-fixed cells. Ctrl+C copies (2,2), Delete empties it, and Ctrl+V
    // pastes the copied text back.
    EXPECT_EQ(f.grid.GetSelectedCount(), 28);
    f.grid.SetSelectedRange(2, 2, 2, 2);
    f.grid.HandleKeyDown('C', FALSE, TRUE);
    EXPECT_EQ(f.grid.clipboard, Text("r2c2"));
    f.grid.HandleKeyDown(GridKey::Delete, FALSE, FALSE);
    EXPECT_EQ(f.grid.GetItemText(2, 2), Text(""));
    f.grid.HandleKeyDown('V', FALSE, TRUE);
    EXPECT_EQ(f.grid.GetItemText(2, 2), Text("r2c2"));
}

}  // namespace

namespace {

// ---- drag and drop decisions

TEST(GridInputDragDrop, TextDropPastesOnEditableCells)
{
    Fixture f;
    f.grid.EnableDragAndDrop(TRUE);
    f.grid.SetRowMoveMode(FALSE);
    // Without the text format the drop is refused. With it, a plain drag answers 2, a drag with
    // flag 0x8 (Ctrl) answers 1, and the highlight follows the target cell.
    EXPECT_EQ(f.grid.DragEnter(FALSE, 0, CCellID(2, 2)), 0u) << "no CF_UNICODETEXT";
    EXPECT_EQ(f.grid.DragEnter(TRUE, 0, CCellID(2, 2)), 2u);
    EXPECT_TRUE(f.grid.GetItemState(2, 2) & CellState::DropHighlighted);
    EXPECT_EQ(f.grid.DragOver(TRUE, 0x8, CCellID(3, 2)), 1u) << "Ctrl copies";
    EXPECT_FALSE(f.grid.GetItemState(2, 2) & CellState::DropHighlighted);
    f.grid.SetItemState(4, 2, CellState::ReadOnly);
    EXPECT_EQ(f.grid.DragOver(TRUE, 0, CCellID(4, 2)), 0u);
    const std::u16string text = u"dropped\fnext";
    // A drop on a read-only cell is refused. An editable target takes the fields as a paste does
    // and loses its highlight.
    EXPECT_FALSE(f.grid.Drop(text.data(), text.size(), CCellID(4, 2)));
    EXPECT_TRUE(f.grid.Drop(text.data(), text.size(), CCellID(3, 2)));
    EXPECT_EQ(f.grid.GetItemText(3, 2), Text("dropped"));
    EXPECT_EQ(f.grid.GetItemText(3, 3), Text("next"));
    EXPECT_FALSE(f.grid.GetItemState(3, 2) & CellState::DropHighlighted);
}

TEST(GridInputDragDrop, PressingAHeaderWithColumnDragPreparesIt)
{
    Fixture f;
    f.grid.SetSelectedRange(2, 2, 3, 3);
    const CCellID header(0, 3);
    // A header press prepares a column drag only when column drag is on. Preparing it sets
    // PrepareDrag and clears the selection.
    EXPECT_TRUE(f.grid.PressFirst(header, 0, TRUE));
    f.grid.PressSecond(header, 0);
    EXPECT_FALSE(f.grid.IsColumnDragPrepared()) << "column drag off";
    f.grid.SetColumnDrag(TRUE);
    f.grid.SetInputMouseMode(GridMouse::None);
    EXPECT_TRUE(f.grid.PressFirst(header, 0, TRUE));
    f.grid.PressSecond(header, 0);
    EXPECT_TRUE(f.grid.IsColumnDragPrepared());
    EXPECT_EQ(f.grid.GetInputMouseMode(), GridMouse::PrepareDrag);
    EXPECT_EQ(f.grid.GetSelectedCount(), 0);
    // the fixed corner is no column; the next press forgets the prepared drag
    f.grid.SetInputMouseMode(GridMouse::None);
    // A press on the fixed corner is no column: it drops the prepared drag.
    EXPECT_TRUE(f.grid.PressFirst(CCellID(0, 0), 0, TRUE));
    f.grid.PressSecond(CCellID(0, 0), 0);
    EXPECT_FALSE(f.grid.IsColumnDragPrepared());
    EXPECT_NE(f.grid.GetInputMouseMode(), GridMouse::PrepareDrag);
}

TEST(GridInputDragDrop, HeaderDropReordersColumns)
{
    struct Case {
        int from, to;
        std::vector<int> order;
    };
    // Column 3 dropped on header 1 gives order 0, 3, 1, 2, 4, and column 1 dropped on header 3
    // gives 0, 2, 3, 1, 4. A drop on a cell that is no header is refused, and afterwards the
    // target position shows the moved column's text.
    for (const Case& c : {Case{3, 1, {0, 3, 1, 2, 4}}, Case{1, 3, {0, 2, 3, 1, 4}}}) {
        Fixture f;
        f.grid.PrepareColumnDrag(c.from);
        EXPECT_FALSE(f.grid.Drop(nullptr, 0, CCellID(2, c.to))) << "not a header";
        EXPECT_TRUE(f.grid.Drop(nullptr, 0, CCellID(0, c.to)));
        EXPECT_EQ(f.grid.GetColumnOrder(), c.order) << c.from << "->" << c.to;
        EXPECT_EQ(f.grid.GetItemText(1, c.to), Text(c.from == 3 ? "r1c3" : "r1c1"));
    }
}

}  // namespace
