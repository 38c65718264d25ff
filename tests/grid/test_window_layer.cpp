// The window layer under the grid: message map routing (commands, control
// notifications, WM_NOTIFY, command UI, ON_MESSAGE), temporary and permanent
// window objects, the standard controls, and cell images from an image list.
#include <gtest/gtest.h>

#include "VexaGridCtrl.h"
#include "WindowTest.h"

namespace {

constexpr UINT ButtonId = 201, ComboId = 202, EditId = 203, CommandId = 0xE12A;
constexpr UINT PingMessage = WM_APP + 5;

// Each public counter records which handler the message map reached, so the test can read it after
// sending a message.
class RoutingHost : public HostWnd {
public:
    int clicks = 0, commands = 0, pings = 0;
    LPARAM lastPing = 0;
    UINT notified = 0;

protected:
    void OnButton() { ++clicks; }
    void OnCommandId() { ++commands; }
    // Enables the command only once a button click has been counted, so the check at 606 depends
    // on the BM_CLICK sent earlier.
    void OnUpdateCommandId(CCmdUI* ui) { ui->Enable(clicks > 0); }
    // Returns twice wParam and keeps lParam, so a send of 21 and 99 gives 42 and leaves 99 in
    // lastPing.
    LRESULT OnPing(WPARAM wParam, LPARAM lParam)
    {
        ++pings;
        lastPing = lParam;
        return static_cast<LRESULT>(wParam) * 2;
    }
    // The 7 stored here is what the grid's SendMessageToParent returns when the map has this
    // entry.
    void OnGridClick(NMHDR* header, LRESULT* result)
    {
        notified = header->code;
        *result = 7;
    }
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override
    {
        return CWnd::OnNotify(wParam, lParam, result);  // the map, not the recorder
    }
    DECLARE_MESSAGE_MAP()
};

// The ON_NOTIFY entry matches only the Click code from control 1234, so any other grid
// notification gets the default result of 0.
BEGIN_MESSAGE_MAP(RoutingHost, HostWnd)
ON_BN_CLICKED(ButtonId, OnButton)
ON_COMMAND(CommandId, OnCommandId)
ON_UPDATE_COMMAND_UI(CommandId, OnUpdateCommandId)
ON_MESSAGE(PingMessage, OnPing)
ON_NOTIFY(GridNotify::Click, 1234, OnGridClick)
END_MESSAGE_MAP()

TEST(WindowLayer, MessageMapsRouteCommandsNotificationsAndMessages)
{
    RoutingHost host;
    ASSERT_TRUE(host.CreateHost(300, 200));
    CButton button;
    ASSERT_TRUE(button.Create(L"OK", BS_PUSHBUTTON | WS_VISIBLE, CRect(10, 10, 90, 40), &host, ButtonId));
    // BM_CLICK makes the button send BN_CLICKED to its parent through WM_COMMAND; the pump runs
    // anything it posted before the count is checked.
    button.SendMessage(BM_CLICK);
    PumpMessages();
    EXPECT_EQ(host.clicks, 1);

    // A hand-made CCmdUI starts disabled; UpdateCommandUI returns FALSE when no handler is mapped
    // for m_nID, as with CommandId + 1.
    CCmdUI ui;
    ui.m_nID = CommandId;
    ui.m_bEnabled = FALSE;
    ASSERT_TRUE(host.UpdateCommandUI(&ui));
    EXPECT_TRUE(ui.m_bEnabled);
    ui.m_nID = CommandId + 1;
    EXPECT_FALSE(host.UpdateCommandUI(&ui));
    // A zero high word of wParam and a zero lParam mark a menu or accelerator command rather than
    // a control notification.
    host.SendMessage(WM_COMMAND, CommandId, 0);  // a menu or accelerator command
    EXPECT_EQ(host.commands, 1);

    EXPECT_EQ(host.SendMessage(PingMessage, 21, 99), 42);
    EXPECT_EQ(host.lastPing, 99);

    CVexaGridCtrl grid(3, 3, 1, 1);
    ASSERT_TRUE(grid.Create(CRect(10, 50, 200, 150), &host, 1234));
    EXPECT_EQ(grid.SendMessageToParent(1, 2, GridNotify::Click), 7);
    EXPECT_EQ(host.notified, static_cast<UINT>(GridNotify::Click));
    EXPECT_EQ(grid.SendMessageToParent(1, 2, GridNotify::DoubleClick), 0);  // no entry: default

    // a window not made here gets a temporary object until the idle time
    CWnd* temporary = CWnd::FromHandle(button.m_hWnd);
    // The button was created through this CWnd, so the handle maps back to the same object.
    EXPECT_EQ(temporary, &button);
    CWnd* desktop = CWnd::FromHandle(::GetDesktopWindow());
    ASSERT_NE(desktop, nullptr);
    // The desktop is known only through a temporary object, so the permanent map has none;
    // AfxDeleteTempMaps frees that object but not the window.
    EXPECT_EQ(CWnd::FromHandlePermanent(::GetDesktopWindow()), nullptr);
    AfxDeleteTempMaps();
    EXPECT_TRUE(::IsWindow(::GetDesktopWindow()));
    host.DestroyWindow();
}

TEST(WindowLayer, StandardControls)
{
    HostWnd host;
    ASSERT_TRUE(host.CreateHost(300, 200));
    CComboBox combo;
    ASSERT_TRUE(combo.Create(CBS_DROPDOWNLIST | WS_VISIBLE | WS_VSCROLL, CRect(10, 10, 200, 200), &host, ComboId));
    // Without CBS_SORT, strings keep the order they were added in, so their indexes are 0 and 1.
    EXPECT_EQ(combo.AddString(L"PLC_1"), 0);
    EXPECT_EQ(combo.AddString(L"控制器 2"), 1);
    combo.SetItemData(1, 77);
    EXPECT_EQ(combo.SetCurSel(1), 1);
    EXPECT_EQ(combo.GetCurSel(), 1);
    CString text;
    combo.GetLBText(1, text);
    EXPECT_EQ(text, CString(L"控制器 2"));
    EXPECT_EQ(combo.GetItemData(1), 77u);
    EXPECT_EQ(combo.GetCount(), 2);

    CButton check;
    // A BS_AUTOCHECKBOX button starts unchecked.
    ASSERT_TRUE(check.Create(L"secure", BS_AUTOCHECKBOX | WS_VISIBLE, CRect(10, 40, 200, 60), &host, ButtonId));
    EXPECT_EQ(check.GetCheck(), BST_UNCHECKED);
    check.SetCheck(BST_CHECKED);
    EXPECT_EQ(check.GetCheck(), BST_CHECKED);

    CEdit edit;
    ASSERT_TRUE(edit.Create(WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL, CRect(10, 70, 200, 90), &host, EditId));
    edit.SetWindowText(L"192.168.0.1");
    // Characters 4 to 7 are "168", which ReplaceSel swaps for "100".
    edit.SetSel(4, 7);
    int start = 0, end = 0;
    edit.GetSel(start, end);
    EXPECT_EQ(start, 4);
    EXPECT_EQ(end, 7);
    edit.ReplaceSel(L"100");
    edit.GetWindowText(text);
    EXPECT_EQ(text, CString(L"192.100.0.1"));
    host.DestroyWindow();
}

TEST(WindowLayer, CellImagesFromTheImageList)
{
    HostWnd host;
    ASSERT_TRUE(host.CreateHost(300, 200));
    CVexaGridCtrl grid(2, 2, 1, 0);
    ASSERT_TRUE(grid.Create(CRect(0, 0, 250, 150), &host, 1234));
    CImageList images;
    ASSERT_TRUE(images.Create(12, 12, ILC_COLOR32, 1, 1));
    {
        CClientDC screen(nullptr);
        CBitmap bitmap;
        void* bits = nullptr;
        ASSERT_TRUE(bitmap.CreateDIB32(12, 12, &bits));
        auto* pixels = static_cast<uint32_t*>(bits);
        for (int i = 0; i < 12 * 12; ++i) pixels[i] = 0xFF20C040;  // opaque RGB(0x20, 0xC0, 0x40)
        // With CLR_NONE no colour is masked out, and the first image added gets index 0.
        EXPECT_EQ(images.Add(&bitmap, CLR_NONE), 0);
    }
    grid.SetImageList(&images);
    ASSERT_TRUE(grid.SetItemImage(1, 1, 0));
    CGridCellBase* cell = grid.GetCell(1, 1);
    const LONG margin = static_cast<LONG>(cell->GetMargin());
    RECT text{10, 0, 100, 20};
    ASSERT_TRUE(cell->GetTextRect(&text));
    // The text starts after the 12-pixel image, the cell margin and one more pixel.
    EXPECT_EQ(text.left, 10 + 12 + margin + 1);
    // Column 0 of row 1 has no image, so it is the baseline for the image's extra width.
    SIZE bare = grid.GetCell(1, 0)->GetCellExtent(nullptr);
    SIZE withImage = cell->GetCellExtent(nullptr);
    EXPECT_GE(withImage.cx, bare.cx + 12);

    MemoryCanvas canvas(120, 40, RGB(1, 2, 3));
    const RECT where{10, 5, 109, 30};
    ASSERT_TRUE(cell->Draw(canvas.dc(), 1, 1, where, TRUE));
    // the image sits at the top-left corner inside the margin
    EXPECT_EQ(canvas.Pixel(10 + margin + 3, 5 + 3), RGB(0x20, 0xC0, 0x40));
    // This point lies past the 12-pixel image, so it shows the window background.
    EXPECT_EQ(canvas.Pixel(10 + margin + 20, 5 + 20), ::GetSysColor(COLOR_WINDOW));
    // Clears the grid's list before the local image list is destroyed at the end of the test.
    grid.SetImageList(nullptr);
    host.DestroyWindow();
}

TEST(WindowLayer, GridMadeByDynamicCreation)
{
    // CreateObject uses the default constructor, so the grid starts with no rows or columns until
    // Create and SizeToClient.
    std::unique_ptr<CObject> object(RUNTIME_CLASS(CVexaGridCtrl)->CreateObject());
    ASSERT_NE(object, nullptr);
    auto* grid = dynamic_cast<CVexaGridCtrl*>(object.get());
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->GetRowCount(), 0);
    EXPECT_EQ(grid->GetColumnCount(), 0);
    EXPECT_TRUE(grid->IsKindOf(RUNTIME_CLASS(CWnd)));

    HostWnd host;
    ASSERT_TRUE(host.CreateHost(300, 200));
    ASSERT_TRUE(grid->Create(CRect(0, 0, 250, 150), &host, 1234));
    grid->SizeToClient();
    CRect client;
    grid->GetClientRect(client);
    const CGridDefaultCell* def = grid->GetDefaultCell(FALSE, FALSE);
    // SizeToClient adds one more row or column than fits whole; for example, a width of 250 with
    // cells 60 wide gives 250 / 60 + 1 = 5 columns.
    EXPECT_EQ(grid->GetColumnCount(), client.Width() / def->GetWidth() + 1);
    EXPECT_EQ(grid->GetRowCount(), client.Height() / def->GetHeight() + 1);
    EXPECT_EQ(grid->GetFixedRowCount(), 1);
    EXPECT_EQ(grid->GetFixedColumnCount(), 1);
    // The window is destroyed here, and the unique_ptr deletes the object at the end of the test.
    grid->DestroyWindow();
    host.DestroyWindow();
}

}  // namespace
