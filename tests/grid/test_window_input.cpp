// The grid's input as a real window under wine: clicks and keys as window
// messages, the in-place editor opened by typing and ended by Enter, Tab,
// Escape and focus loss, and copy then paste through the real clipboard.
// Writes screens/grid_input.png with an editor open.
#include <gtest/gtest.h>

#include "VexaGridCtrl.h"
#include "WindowTest.h"

namespace {

constexpr UINT GridId = 4322;

class GridInputWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(host.CreateHost(640, 480));
        ASSERT_TRUE(grid.Create(CRect(0, 0, 400, 300), &host, GridId, WS_CHILD | WS_VISIBLE));
        grid.SetRedraw(FALSE);
        for (int c = 0; c < grid.GetColumnCount(); ++c) grid.SetColumnWidth(c, 80);
        for (int r = 0; r < grid.GetRowCount(); ++r) grid.SetRowHeight(r, 20);
        for (int r = 1; r < grid.GetRowCount(); ++r)
            for (int c = 1; c < grid.GetColumnCount(); ++c) grid.SetItemTextFmt(r, c, L"r%dc%d", r, c);
        grid.SetRedraw(TRUE, TRUE);
        grid.SetFocus();
        PumpMessages();
    }
    void TearDown() override
    {
        grid.DestroyWindow();
        host.DestroyWindow();
        PumpMessages();
    }
    // The client point in the middle of a cell.
    LPARAM At(int row, int col) { return MAKELPARAM(col * 80 + 40, row * 20 + 10); }
    void Click(int row, int col, WPARAM keys = 0)
    {
        grid.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON | keys, At(row, col));
        grid.SendMessage(WM_LBUTTONUP, keys, At(row, col));
        PumpMessages();
    }
    void Key(UINT key)
    {
        grid.SendMessage(WM_KEYDOWN, key, 0);
        PumpMessages();
    }
    HWND Editor() { return ::GetDlgItem(grid.m_hWnd, 8); }
    void Type(HWND editor, const wchar_t* text)
    {
        for (; *text; ++text) ::SendMessageW(editor, WM_CHAR, *text, 0);
    }
    std::vector<int> Codes() const
    {
        std::vector<int> codes;
        for (const auto& n : host.notes) codes.push_back(static_cast<int>(n.code));
        return codes;
    }

    HostWnd host;
    CVexaGridCtrl grid{10, 5, 1, 1};
};

TEST_F(GridInputWindow, ClicksAndKeysSelectThroughMessages)
{
    Click(2, 2);
    EXPECT_EQ(grid.GetFocusCell(), CCellID(2, 2));
    EXPECT_TRUE(grid.IsCellSelected(2, 2));
    Click(4, 3, MK_SHIFT);
    EXPECT_EQ(grid.GetSelectedCellRange(), CCellRange(2, 2, 4, 3));
    host.notes.clear();
    Key(VK_DOWN);
    EXPECT_EQ(grid.GetFocusCell(), CCellID(5, 3));
    EXPECT_EQ(grid.GetSelectedCount(), 1);
    EXPECT_EQ(Codes(), (std::vector<int>{GridNotify::SelectionChanging, GridNotify::SelectionChanged}));
    EXPECT_EQ(grid.SendMessage(WM_GETDLGCODE), LRESULT(DLGC_WANTARROWS | DLGC_WANTCHARS | DLGC_WANTTAB));
    // right click on an unselected cell of the fixed column selects its row
    grid.SendMessage(WM_RBUTTONDOWN, MK_RBUTTON, At(7, 0));
    grid.SendMessage(WM_RBUTTONUP, 0, At(7, 0));
    EXPECT_EQ(grid.GetSelectedCellRange(), CCellRange(7, 1, 7, 4));
}

TEST_F(GridInputWindow, MouseDragSelectsAndTheTimerRuns)
{
    grid.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, At(1, 1));
    grid.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, At(3, 2));
    EXPECT_EQ(grid.GetSelectedCellRange(), CCellRange(1, 1, 3, 2));
    EXPECT_EQ(CWnd::GetCapture(), &grid);
    // the mouse below the grid: each tick of the auto-scroll timer moves on
    // a row and selects down to the cell at the client's bottom edge
    grid.SetRedraw(FALSE);
    for (int r = 0; r < grid.GetRowCount(); ++r) grid.SetRowHeight(r, 40);
    grid.SetRedraw(TRUE, TRUE);
    CRect client;
    grid.GetClientRect(client);
    POINT below{2 * 80 + 40, client.bottom + 30};
    ::ClientToScreen(grid.m_hWnd, &below);
    ASSERT_TRUE(::SetCursorPos(below.x, below.y));
    grid.SendMessage(WM_TIMER, 513, 0);
    const CCellRange afterTick = grid.GetSelectedCellRange();
    EXPECT_EQ(afterTick.GetMinRow(), 1);
    EXPECT_GT(afterTick.GetMaxRow(), 3);
    EXPECT_EQ(afterTick.GetMaxCol(), 2);
    grid.SendMessage(WM_LBUTTONUP, 0, At(3, 2));
    EXPECT_NE(CWnd::GetCapture(), &grid);
    EXPECT_EQ(grid.GetSelectedCellRange(), afterTick);
}

TEST_F(GridInputWindow, TypingEditsAndEnterStores)
{
    Click(2, 2);
    grid.SendMessage(WM_CHAR, 'x', 0);
    HWND editor = Editor();
    ASSERT_NE(editor, nullptr);
    Type(editor, L"yz");
    Screenshot(host.m_hWnd, "grid_input");
    ::SendMessageW(editor, WM_CHAR, VK_RETURN, 0);
    PumpMessages();
    EXPECT_EQ(Editor(), nullptr);
    EXPECT_EQ(grid.GetItemText(2, 2), CString(L"xyz"));
    EXPECT_TRUE(grid.IsItemModified(2, 2));
}

TEST_F(GridInputWindow, EscapeCancelsTabMovesOnFocusLossStores)
{
    Click(2, 2);
    grid.SendMessage(WM_CHAR, 'a', 0);
    ASSERT_NE(Editor(), nullptr);
    ::SendMessageW(Editor(), WM_CHAR, VK_ESCAPE, 0);
    PumpMessages();
    EXPECT_EQ(Editor(), nullptr);
    EXPECT_EQ(grid.GetItemText(2, 2), CString(L"r2c2"));

    grid.SendMessage(WM_CHAR, 'b', 0);
    ASSERT_NE(Editor(), nullptr);
    ::SendMessageW(Editor(), WM_CHAR, VK_TAB, 0);
    PumpMessages();
    EXPECT_EQ(grid.GetItemText(2, 2), CString(L"b"));
    EXPECT_EQ(grid.GetFocusCell(), CCellID(2, 3));

    grid.SendMessage(WM_KEYDOWN, VK_F2, 0);
    ASSERT_NE(Editor(), nullptr);
    Type(Editor(), L"!");
    host.SetFocus();  // focus loss ends the edit with the typed text
    PumpMessages();
    EXPECT_EQ(Editor(), nullptr);
    EXPECT_EQ(grid.GetItemText(2, 3), CString(L"r2c3!"));
}

TEST_F(GridInputWindow, CopyThenPasteThroughTheClipboard)
{
    grid.SetSelectedRange(1, 1, 2, 2);
    grid.SetFocus();
    grid.SendMessage(WM_COMMAND, MAKEWPARAM(GridCommand::Copy, 0), 0);
    ASSERT_TRUE(::OpenClipboard(nullptr));
    HANDLE data = ::GetClipboardData(CF_UNICODETEXT);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(CString(static_cast<const wchar_t*>(::GlobalLock(data))), CString(L"r1c1\fr1c2\vr2c1\fr2c2"));
    ::GlobalUnlock(data);
    ::CloseClipboard();

    grid.SetSelectedRange(5, 3, 5, 3);
    grid.SendMessage(WM_KEYDOWN, 'V', 0);  // without Ctrl: nothing
    EXPECT_EQ(grid.GetItemText(5, 3), CString(L"r5c3"));
    grid.SendMessage(WM_COMMAND, MAKEWPARAM(GridCommand::Paste, 0), 0);
    EXPECT_EQ(grid.GetItemText(5, 3), CString(L"r1c1"));
    EXPECT_EQ(grid.GetItemText(6, 4), CString(L"r2c2"));
    EXPECT_EQ(grid.GetSelectedCellRange(), CCellRange(5, 3, 6, 4));
}

TEST_F(GridInputWindow, EveryGridRegistersItsDropTargetAndTakesADrop)
{
    CVexaGridCtrl second(4, 4, 1, 1);
    ASSERT_TRUE(second.Create(CRect(0, 310, 300, 400), &host, GridId + 1, WS_CHILD | WS_VISIBLE));
    EXPECT_TRUE(grid.GetDropTarget().IsRegistered());
    EXPECT_TRUE(second.GetDropTarget().IsRegistered());

    // a text of another application, offered through OLE's clipboard object
    grid.EnableDragAndDrop(TRUE);
    grid.SetRowMoveMode(FALSE);
    ASSERT_TRUE(grid.PutClipboardText(CString(L"  dropped ")));
    IDataObject* data = nullptr;
    ASSERT_EQ(::OleGetClipboard(&data), S_OK);
    POINT screen{3 * 80 + 40, 4 * 20 + 10};
    ::ClientToScreen(grid.m_hWnd, &screen);
    IDropTarget* target = const_cast<CGridDropTarget*>(&grid.GetDropTarget());
    DWORD effect = DROPEFFECT_COPY | DROPEFFECT_MOVE;
    ASSERT_EQ(target->DragEnter(data, MK_CONTROL, POINTL{screen.x, screen.y}, &effect), S_OK);
    EXPECT_EQ(effect, DWORD(DROPEFFECT_COPY));
    EXPECT_TRUE(grid.GetItemState(4, 3) & CellState::DropHighlighted);
    effect = DROPEFFECT_COPY | DROPEFFECT_MOVE;
    ASSERT_EQ(target->Drop(data, MK_CONTROL, POINTL{screen.x, screen.y}, &effect), S_OK);
    EXPECT_EQ(effect, DWORD(DROPEFFECT_COPY));
    data->Release();
    EXPECT_EQ(grid.GetItemText(4, 3), CString(L"dropped"));
    EXPECT_FALSE(grid.GetItemState(4, 3) & CellState::DropHighlighted);
    second.DestroyWindow();
    EXPECT_FALSE(second.GetDropTarget().IsRegistered());
}

TEST_F(GridInputWindow, TitleTipShowsOverANarrowCellAndPassesADoubleClick)
{
    grid.SetColumnWidth(1, 10);
    grid.SetItemText(3, 1, L"abc");
    grid.SetFocus();
    grid.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(80 + 5, 3 * 20 + 10));
    const CVexaTitleTip& tip = grid.GetTitleTip();
    ASSERT_TRUE(tip.IsWindow());
    wchar_t className[32] = {};
    ::GetClassNameW(tip.m_hWnd, className, 32);
    EXPECT_EQ(CString(className), CString(L"VexaTitleTip"));
    EXPECT_TRUE(tip.IsWindowVisible());
    Screenshot(host.m_hWnd, "grid_titletip");

    // a double-click on the tip reaches the grid's parent with the tip's cell
    host.notes.clear();
    ::SendMessageW(tip.m_hWnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(2, 2));
    ::SendMessageW(tip.m_hWnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(2, 2));
    EXPECT_FALSE(tip.IsWindowVisible());
    bool doubleClick = false;
    for (const auto& n : host.notes)
        doubleClick |= n.code == static_cast<UINT>(GridNotify::DoubleClick) && n.row == 3 && n.col == 1;
    EXPECT_TRUE(doubleClick);
    PumpMessages();

    // a cell wide enough shows no tip
    grid.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(2 * 80 - 70 + 40, 3 * 20 + 10));
    EXPECT_FALSE(tip.IsWindowVisible());
}

}  // namespace
