// The grid as a dialog's custom control: a dialog template naming the class
// "VexaGridCtrl", run through our modal loop (PreTranslateMessage before
// IsDialogMessage), the grid subclassed from the control, data exchange with
// a strict number field and the message box seam.
#include <algorithm>
#include <gtest/gtest.h>

#include "UiText.h"
#include "VexaGridCtrl.h"
#include "WindowTest.h"

namespace {

constexpr WORD GridControl = 100, NumberEdit = 101;
constexpr UINT_PTR StepTimer = 7;

class TagDialog : public CDialogEx {
public:
    explicit TagDialog(const DLGTEMPLATE* t) { InitModalIndirect(t); }

    CVexaGridCtrl grid;
    int number = 5;
    int escapesSeen = 0;
    int step = 0;
    bool subclassed = false;
    bool clientEdge = false;
    bool screenshot = false;
    std::vector<CString> typed{L"12x", L"99999999999", L"42"};

protected:
    BOOL OnInitDialog() override
    {
        CDialogEx::OnInitDialog();
        subclassed = grid.SubclassDlgItem(GridControl, this) != FALSE;
        clientEdge = (grid.GetExStyle() & WS_EX_CLIENTEDGE) != 0;  // added when subclassed
        grid.InsertColumn(UiTextTable::Instance().Lookup(UiText::NumberColumn));
        grid.InsertColumn(L"变量 / Tag");
        grid.SetFixedRowCount(1);
        grid.InsertRow(L"1");
        grid.SetItemText(1, 1, L"DB1.电机");
        // an Escape that the dialog manager would turn into IDCANCEL
        GetDlgItem(NumberEdit)->PostMessage(WM_KEYDOWN, VK_ESCAPE, 0);
        SetTimer(StepTimer, 50);
        return TRUE;
    }
    BOOL PreTranslateMessage(MSG* msg) override
    {
        if (msg->message == WM_KEYDOWN && msg->wParam == VK_ESCAPE) {
            ++escapesSeen;
            return TRUE;
        }
        return CDialogEx::PreTranslateMessage(msg);
    }
    void DoDataExchange(CDataExchange* dx) override { DDX_Text(dx, NumberEdit, number); }
    void OnTimer(UINT_PTR)
    {
        if (inTimer) return;  // the screenshot pumps messages
        inTimer = true;
        if (step == 0) screenshot = Screenshot(m_hWnd, "grid_dialog");
        if (step < static_cast<int>(typed.size())) {
            GetDlgItem(NumberEdit)->SetWindowText(typed[static_cast<size_t>(step++)]);
            PostMessage(WM_COMMAND, IDOK, 0);
        }
        inTimer = false;
    }
    bool inTimer = false;
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(TagDialog, CDialogEx)
ON_WM_TIMER()
END_MESSAGE_MAP()

// A dialog whose grid cell is being edited when Escape arrives as a key-down
// through the dialog's own modal loop: the edit is cancelled, the dialog is
// not.
class EditDialog : public CDialogEx {
public:
    explicit EditDialog(const DLGTEMPLATE* t) { InitModalIndirect(t); }

    CVexaGridCtrl grid;
    CString typed;            // the editor's text before Escape
    bool editorGone = false;  // after Escape
    CString textAfter;        // the cell's text after Escape
    BOOL modifiedAfter = TRUE;
    std::vector<int> codes;  // the grid's notifications, in order

protected:
    BOOL OnInitDialog() override
    {
        CDialogEx::OnInitDialog();
        grid.SubclassDlgItem(GridControl, this);
        grid.SetRowCount(3);
        grid.SetColumnCount(3);
        grid.SetFixedRowCount(1);
        grid.SetFixedColumnCount(1);
        grid.SetItemText(1, 1, L"motor");
        grid.SetModified(FALSE);
        SetTimer(StepTimer, 50);
        return TRUE;
    }
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override
    {
        if (wParam == GridControl) codes.push_back(static_cast<int>(reinterpret_cast<NMHDR*>(lParam)->code));
        return CDialogEx::OnNotify(wParam, lParam, result);
    }
    void OnTimer(UINT_PTR)
    {
        if (step == 0) {
            // typing on the focus cell opens the editor
            grid.SetFocus();
            grid.SetFocusCell(1, 1);
            grid.SendMessage(WM_CHAR, 'x', 0);
            HWND editor = ::GetDlgItem(grid.m_hWnd, 8);
            if (editor != nullptr) {
                wchar_t text[32] = {};
                ::GetWindowTextW(editor, text, 32);
                typed = text;
                ::PostMessageW(editor, WM_KEYDOWN, VK_ESCAPE, 0x00010001);
            }
        } else if (step == 1) {
            editorGone = ::GetDlgItem(grid.m_hWnd, 8) == nullptr;
            textAfter = grid.GetItemText(1, 1);
            modifiedAfter = grid.IsItemModified(1, 1);
            KillTimer(StepTimer);
            EndDialog(IDOK);
        }
        ++step;
    }
    int step = 0;
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(EditDialog, CDialogEx)
ON_WM_TIMER()
END_MESSAGE_MAP()

TEST(GridDialog, EscapeWhileEditingCancelsTheEditNotTheDialog)
{
    ASSERT_TRUE(CVexaGridCtrl::RegisterWindowClass());
    DialogTemplate t(L"edit", 220, 100);
    t.Add(L"VexaGridCtrl", L"", GridControl, 7, 7, 206, 60, WS_TABSTOP | WS_BORDER);
    t.Add(L"BUTTON", L"OK", IDOK, 163, 79, 50, 14, WS_TABSTOP | BS_DEFPUSHBUTTON);
    EditDialog dialog(t.Get());
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(dialog.typed, CString(L"x"));
    EXPECT_TRUE(dialog.editorGone);
    EXPECT_EQ(dialog.textAfter, CString(L"motor"));
    EXPECT_FALSE(dialog.modifiedAfter);
    // the edit started, and no end of an edit was reported
    EXPECT_NE(std::find(dialog.codes.begin(), dialog.codes.end(), GridNotify::EditStarted), dialog.codes.end());
    EXPECT_EQ(std::find(dialog.codes.begin(), dialog.codes.end(), GridNotify::EndEdit), dialog.codes.end());
}

TEST(GridDialog, CustomControlThroughTheModalLoop)
{
    UiTextTable::OverrideLanguageForTest(2052);
    ASSERT_TRUE(CVexaGridCtrl::RegisterWindowClass());
    DialogTemplate t(L"选择变量", 220, 130);
    t.Add(L"VexaGridCtrl", L"", GridControl, 7, 7, 206, 80, WS_TABSTOP | WS_BORDER);
    t.Add(L"EDIT", L"", NumberEdit, 7, 92, 60, 14, WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL);
    t.Add(L"BUTTON", L"确定", IDOK, 163, 109, 50, 14, WS_TABSTOP | BS_DEFPUSHBUTTON);

    MessageBoxRecorder boxes;
    TagDialog dialog(t.Get());
    EXPECT_EQ(dialog.DoModal(), IDOK);
    UiTextTable::OverrideLanguageForTest(0);

    EXPECT_TRUE(dialog.subclassed);
    EXPECT_TRUE(dialog.clientEdge);
    EXPECT_EQ(dialog.escapesSeen, 1);  // seen first, so the dialog was not cancelled
    EXPECT_EQ(dialog.number, 42);
    EXPECT_TRUE(dialog.screenshot);
    // "12x" and a number beyond int were refused, one message box each
    ASSERT_EQ(MessageBoxRecorder::Records().size(), 2u);
    for (const MessageBoxRecord& box : MessageBoxRecorder::Records()) {
        EXPECT_EQ(box.id, 0xF110u);
        EXPECT_EQ(box.type & MB_ICONMASK, static_cast<UINT>(MB_ICONEXCLAMATION));
    }
    EXPECT_EQ(dialog.grid.GetItemText(1, 1), CString(L"DB1.电机"));
    EXPECT_EQ(dialog.grid.m_hWnd, nullptr);  // the window went with the dialog
}

}  // namespace
