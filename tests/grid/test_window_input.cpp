// The grid's input as a real window under wine: clicks and keys as window
// messages, the in-place editor opened by typing and ended by Enter, Tab,
// Escape and focus loss, copy then paste through the real clipboard, and a
// drag of the selection from one grid to another over OLE.
// Writes screens/grid_input.png with an editor open.
#include <atomic>
#include <gtest/gtest.h>
#include <thread>

#include "VexaGridCtrl.h"
#include "WindowTest.h"

// A cell that records the presses it is told of.
class PressedCell : public CVexaGridCell {
    DECLARE_DYNCREATE(PressedCell)
public:
    static std::vector<std::pair<RECT, POINT>> presses;
    void OnClickDown(RECT focusRect, POINT point) override { presses.emplace_back(focusRect, point); }
};
std::vector<std::pair<RECT, POINT>> PressedCell::presses;
IMPLEMENT_DYNCREATE(PressedCell, CVexaGridCell)

// A cell that shows the cross cursor and counts how often it was asked.
class CrossCell : public CVexaGridCell {
    DECLARE_DYNCREATE(CrossCell)
public:
    static int asked;
    BOOL OnSetCursor() override
    {
        ++asked;
        ::SetCursor(::LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_CROSS)));
        return TRUE;
    }
};
int CrossCell::asked = 0;
IMPLEMENT_DYNCREATE(CrossCell, CVexaGridCell)

namespace {

constexpr UINT GridId = 4322;

// The clipboard's CF_UNICODETEXT read as any other program reads it;
// "(none)" without one.
CString ClipboardText()
{
    if (!::OpenClipboard(nullptr)) return L"(not opened)";
    CString text = L"(none)";
    if (HANDLE data = ::GetClipboardData(CF_UNICODETEXT)) {
        text = static_cast<const wchar_t*>(::GlobalLock(data));
        ::GlobalUnlock(data);
    }
    ::CloseClipboard();
    return text;
}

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
    EXPECT_EQ(ClipboardText(), CString(L"r1c1\fr1c2\vr2c1\fr2c2"));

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

TEST_F(GridInputWindow, TitleTipHandsEveryButtonOnToTheGrid)
{
    grid.SetColumnWidth(1, 10);
    grid.SetItemText(3, 1, L"abc");
    grid.SetFocus();
    const CVexaTitleTip& tip = grid.GetTitleTip();
    // the tip opens below the mouse, over the grid's rows
    POINT screen{80 + 5, 3 * 20 + 10};
    ::ClientToScreen(grid.m_hWnd, &screen);
    ASSERT_TRUE(::SetCursorPos(screen.x, screen.y));
    PumpMessages();
    struct Case {
        UINT press, first, last;  // the press, and the messages the grid may get for it
    } cases[] = {
        {WM_LBUTTONDOWN, WM_LBUTTONDOWN, WM_LBUTTONDBLCLK},
        {WM_RBUTTONDOWN, WM_RBUTTONDOWN, WM_RBUTTONDOWN},
        {WM_MBUTTONDOWN, WM_MBUTTONDOWN, WM_MBUTTONDOWN},
    };
    for (const Case& c : cases) {
        grid.HideTitleTip();
        grid.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(80 + 5, 3 * 20 + 10));
        ASSERT_TRUE(tip.IsWindowVisible()) << c.press;
        ::SendMessageW(tip.m_hWnd, c.press, 0, MAKELPARAM(2, 2));
        EXPECT_FALSE(tip.IsWindowVisible()) << c.press;
        MSG msg;
        EXPECT_TRUE(::PeekMessageW(&msg, grid.m_hWnd, c.first, c.last, PM_REMOVE)) << c.press;
        PumpMessages();
    }
}

TEST_F(GridInputWindow, TheCellUnderTheMouseChoosesTheCursor)
{
    ASSERT_TRUE(grid.SetCellType(3, 2, RUNTIME_CLASS(CrossCell)));
    const HCURSOR cross = ::LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_CROSS));
    const HCURSOR arrow = ::LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
    // WM_SETCURSOR with the mouse at a client point: the message position is
    // that of the last message taken from the queue
    const auto setCursorAt = [&](POINT client) {
        POINT screen = client;
        ::ClientToScreen(grid.m_hWnd, &screen);
        ::SetCursorPos(screen.x, screen.y);
        grid.PostMessage(WM_NULL);
        PumpMessages();
        ::SetCursor(nullptr);
        CrossCell::asked = 0;
        return grid.SendMessage(WM_SETCURSOR, reinterpret_cast<WPARAM>(grid.m_hWnd),
                                MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
    };
    EXPECT_TRUE(setCursorAt(POINT{2 * 80 + 40, 3 * 20 + 10}));
    EXPECT_EQ(CrossCell::asked, 1);
    EXPECT_EQ(::GetCursor(), cross);
    // another cell, and no cell, give the arrow
    EXPECT_TRUE(setCursorAt(POINT{3 * 80 + 40, 3 * 20 + 10}));
    EXPECT_EQ(CrossCell::asked, 0);
    EXPECT_EQ(::GetCursor(), arrow);
    EXPECT_TRUE(setCursorAt(POINT{2 * 80 + 40, 250}));
    EXPECT_EQ(::GetCursor(), arrow);
}

TEST_F(GridInputWindow, TheDataSourceOffersOnlyUnicodeText)
{
    grid.SetSelectedRange(1, 1, 2, 2);
    CGridDataSource::Ptr source = grid.CopyTextFromGrid({2});
    ASSERT_TRUE(source);
    FORMATETC unicode{CF_UNICODETEXT, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
    FORMATETC ansi{CF_TEXT, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
    EXPECT_EQ(source->QueryGetData(&unicode), S_OK);
    EXPECT_NE(source->QueryGetData(&ansi), S_OK);
    CString text;
    ASSERT_TRUE(ReadUnicodeText(source.get(), text));
    EXPECT_EQ(text, CString(L"r1c1\vr2c1"));
    IEnumFORMATETC* formats = nullptr;
    ASSERT_EQ(source->EnumFormatEtc(DATADIR_GET, &formats), S_OK);
    FORMATETC listed[2] = {};
    ULONG count = 0;
    formats->Next(2, listed, &count);
    formats->Release();
    ASSERT_EQ(count, 1u);
    EXPECT_EQ(listed[0].cfFormat, CF_UNICODETEXT);
    // a column drag carries no format
    CGridDataSource::Ptr empty = CGridDataSource::Empty();
    EXPECT_NE(empty->QueryGetData(&unicode), S_OK);
    EXPECT_FALSE(ReadUnicodeText(empty.get(), text));
    // a selection with a hole gives no source, and says why
    MessageBoxRecorder boxes;
    grid.SetSelectedRange(1, 1, 2, 2);
    grid.SetItemState(2, 2, grid.GetItemState(2, 2) & ~UINT(CellState::Selected));
    EXPECT_FALSE(grid.CopyTextFromGrid({}));
    ASSERT_EQ(MessageBoxRecorder::Records().size(), 1u);
    EXPECT_EQ(MessageBoxRecorder::Records()[0].text, CString(CGridInput::CopyRefusedText));
}

TEST_F(GridInputWindow, CopiedTextStaysOnTheClipboardAfterTheGridIsGone)
{
    {
        CVexaGridCtrl copier(3, 3, 1, 1);
        ASSERT_TRUE(copier.Create(CRect(0, 310, 200, 400), &host, GridId + 2, WS_CHILD | WS_VISIBLE));
        copier.SetItemText(1, 1, L"kept");
        copier.SetSelectedRange(1, 1, 1, 1);
        copier.OnEditCopy();
        ASSERT_TRUE(CVexaGridCtrl::s_pClipboardSource);
        EXPECT_EQ(::OleIsCurrentClipboard(CVexaGridCtrl::s_pClipboardSource.get()), S_OK);
    }
    EXPECT_FALSE(CVexaGridCtrl::s_pClipboardSource);
    EXPECT_EQ(ClipboardText(), CString(L"kept"));
}

TEST_F(GridInputWindow, TheFocusCellMakesTheDragImage)
{
    grid.SetSelectedRange(3, 2, 3, 2);
    SIZE size{};
    std::unique_ptr<CImageList> image = grid.CreateDragImage(&size);
    ASSERT_TRUE(image);
    CRect focus;
    ASSERT_TRUE(grid.GetCellRect(3, 2, focus));
    EXPECT_EQ(size.cx, focus.Width());
    EXPECT_EQ(size.cy, focus.Height());
    EXPECT_GT(size.cx, 70);
    EXPECT_EQ(image->GetImageCount(), 1);
    IMAGEINFO info{};
    ASSERT_TRUE(image->GetImageInfo(0, &info));
    EXPECT_EQ(info.rcImage.right - info.rcImage.left, size.cx);
    EXPECT_EQ(info.rcImage.bottom - info.rcImage.top, size.cy);
    grid.ResetSelectedRange();
    EXPECT_FALSE(grid.CreateDragImage(&size));
}

// Moves the mouse with the left button held from one screen point to
// another in steps, then releases it: real input, as OLE's drag loop reads it.
// A drag that has not ended 5 s later is cancelled with Escape.
void DragWithTheMouse(POINT from, POINT to, const std::atomic<bool>* ended)
{
    const auto send = [](DWORD flags) {
        INPUT input{};
        input.type = INPUT_MOUSE;
        input.mi.dwFlags = flags;
        ::SendInput(1, &input, sizeof(input));
    };
    ::Sleep(300);  // the drag loop has started
    for (int step = 1; step <= 10; ++step) {
        ::SetCursorPos(from.x + (to.x - from.x) * step / 10, from.y + (to.y - from.y) * step / 10);
        send(MOUSEEVENTF_MOVE);
        ::Sleep(60);
    }
    send(MOUSEEVENTF_LEFTUP);
    for (int wait = 0; wait < 50 && !*ended; ++wait) ::Sleep(100);
    if (*ended) return;
    INPUT escape[2] = {};
    for (INPUT& key : escape) {
        key.type = INPUT_KEYBOARD;
        key.ki.wVk = VK_ESCAPE;
    }
    escape[1].ki.dwFlags = KEYEVENTF_KEYUP;
    ::SendInput(2, escape, sizeof(INPUT));
}

TEST_F(GridInputWindow, ADragMovesTheSelectionToAnotherGrid)
{
    CVexaGridCtrl second(5, 4, 1, 1);
    ASSERT_TRUE(second.Create(CRect(0, 310, 320, 420), &host, GridId + 1, WS_CHILD | WS_VISIBLE));
    for (int c = 0; c < 4; ++c) second.SetColumnWidth(c, 80);
    for (int r = 0; r < 5; ++r) second.SetRowHeight(r, 20);
    second.EnableDragAndDrop(TRUE);
    second.SetRowMoveMode(FALSE);
    grid.EnableDragAndDrop(TRUE);
    grid.SetSelectedRange(1, 1, 2, 2);
    PumpMessages();

    POINT from{80 + 40, 20 + 10}, to{2 * 80 + 40, 2 * 20 + 10};
    ::ClientToScreen(grid.m_hWnd, &from);
    ::ClientToScreen(second.m_hWnd, &to);
    ASSERT_TRUE(::SetCursorPos(from.x, from.y));
    PumpMessages();
    host.notes.clear();
    // a press on the selection prepares a drag; the first move starts it, and
    // OLE's drag loop runs until the other thread's release drops it
    std::atomic<bool> ended{false};
    std::thread mouse(DragWithTheMouse, from, to, &ended);
    INPUT press{};
    press.type = INPUT_MOUSE;
    press.mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
    ::SendInput(1, &press, sizeof(press));
    PumpMessages(100);
    grid.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(80 + 45, 20 + 10));
    ended = true;
    mouse.join();
    PumpMessages();

    EXPECT_EQ(grid.GetInputMouseMode(), GridMouse::None);
    bool beginDrag = false;
    for (const auto& n : host.notes)
        beginDrag |= n.code == static_cast<UINT>(GridNotify::BeginDrag) && n.row == 1 && n.col == 1;
    EXPECT_TRUE(beginDrag);
    EXPECT_EQ(second.GetItemText(2, 2), CString(L"r1c1"));
    EXPECT_EQ(second.GetItemText(2, 3), CString(L"r1c2"));
    EXPECT_EQ(second.GetItemText(3, 2), CString(L"r2c1"));
    EXPECT_EQ(second.GetItemText(3, 3), CString(L"r2c2"));
    // a move: the source's cells were cut
    EXPECT_EQ(grid.GetItemText(1, 1), CString(L""));
    EXPECT_EQ(grid.GetItemText(2, 2), CString(L""));
    EXPECT_EQ(grid.GetItemText(1, 3), CString(L"r1c3"));
}

TEST_F(GridInputWindow, APressTellsTheCellWithTheFocusCellsRectangle)
{
    ASSERT_TRUE(grid.SetCellType(3, 2, RUNTIME_CLASS(PressedCell)));
    Click(2, 1);  // the focus cell
    PressedCell::presses.clear();
    grid.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(2 * 80 + 7, 3 * 20 + 5));
    ASSERT_EQ(PressedCell::presses.size(), 1u);
    CRect focusRect;
    ASSERT_TRUE(grid.GetCellRect(2, 1, focusRect));
    const RECT told = PressedCell::presses[0].first;
    EXPECT_EQ(told.left, focusRect.left);
    EXPECT_EQ(told.top, focusRect.top);
    EXPECT_EQ(told.right, focusRect.right);
    EXPECT_EQ(told.bottom, focusRect.bottom);
    EXPECT_EQ(PressedCell::presses[0].second.x, 7);
    EXPECT_EQ(PressedCell::presses[0].second.y, 5);
    grid.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(2 * 80 + 7, 3 * 20 + 5));
    EXPECT_EQ(grid.GetFocusCell(), CCellID(3, 2));
    Click(4, 4);  // another cell's press is not told to this one
    EXPECT_EQ(PressedCell::presses.size(), 1u);
}

TEST_F(GridInputWindow, TheEditorGrowsForSeveralLinesAndAltEnter)
{
    const auto height = [this] {
        CRect rect;
        ::GetWindowRect(Editor(), &rect);
        return rect.Height();
    };
    // one line: the cell's height
    Click(2, 2);
    grid.SendMessage(WM_KEYDOWN, VK_F2, 0);
    ASSERT_NE(Editor(), nullptr);
    const int oneLine = height();
    // Alt+Enter breaks the line at the caret and grows the editor
    ::SendMessageW(Editor(), WM_SYSKEYDOWN, VK_RETURN, 1 << 29);
    wchar_t typed[32] = {};
    ::GetWindowTextW(Editor(), typed, 32);
    EXPECT_EQ(CString(typed), CString(L"r2c2\r\n"));
    const int twoLines = height();
    EXPECT_GT(twoLines, oneLine);
    Type(Editor(), L"x");
    ::SendMessageW(Editor(), WM_CHAR, VK_RETURN, 0);
    PumpMessages();
    EXPECT_EQ(grid.GetItemText(2, 2), CString(L"r2c2\r\nx"));

    // a text of three lines opens three lines (and one more) high
    grid.SetItemText(3, 2, L"a\r\nb\r\nc");
    Click(3, 2);
    grid.SendMessage(WM_KEYDOWN, VK_F2, 0);
    ASSERT_NE(Editor(), nullptr);
    EXPECT_GT(height(), twoLines);
    EXPECT_EQ(height() % 4, 0);  // four heights of the one-line text
    ::SendMessageW(Editor(), WM_CHAR, VK_ESCAPE, 0);
    PumpMessages();

    // never below the grid's client bottom
    grid.SetItemText(8, 2, L"1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n7\r\n8\r\n9\r\n10\r\n11\r\n12\r\n13\r\n14");
    Click(8, 2);
    grid.SendMessage(WM_KEYDOWN, VK_F2, 0);
    ASSERT_NE(Editor(), nullptr);
    CRect editor, client;
    ::GetWindowRect(Editor(), &editor);
    ::MapWindowPoints(nullptr, grid.m_hWnd, reinterpret_cast<POINT*>(&editor), 2);
    grid.GetClientRect(client);
    EXPECT_EQ(editor.bottom, client.bottom);
    ::SendMessageW(Editor(), WM_CHAR, VK_ESCAPE, 0);
    PumpMessages();
}

}  // namespace
