// Exceptions stay inside the window layer: a command handler that throws
// shows the command-failure message (9050) and the dialog stays open; any
// other handler that throws writes a debug line and its message gets the
// default answer; a PreTranslateMessage that throws in a dialog's modal loop
// has not translated its message and the owner is enabled after the dialog;
// a drop target method that throws refuses the drop; a window whose object
// cannot take it in the creation hook is destroyed and CreateEx answers
// FALSE. Nothing unwinds through the frames of Windows.
#include <gtest/gtest.h>
#include <stdexcept>

#include "VexaGridCtrl.h"
#include "WindowTest.h"

namespace {

constexpr WORD ThrowingButton = 300;
constexpr UINT StepMessage = WM_APP + 11;

std::vector<std::wstring>& DebugLines()
{
    static std::vector<std::wstring> lines;
    return lines;
}

void RecordDebugLine(LPCWSTR line)
{
    DebugLines().emplace_back(line);
}

CString PluginText()
{
    return L"Program execution exception";
}

class ThrowingDialog : public CDialogEx {
public:
    explicit ThrowingDialog(const DLGTEMPLATE* t) { InitModalIndirect(t); }

    bool aliveAfterCommand = false;
    LRESULT setTextAnswer = 0;
    CString title;
    int commands = 0;

protected:
    BOOL OnInitDialog() override
    {
        CDialogEx::OnInitDialog();
        PostMessage(StepMessage, 0, 0);
        return TRUE;
    }
    void OnThrowingButton()
    {
        ++commands;
        throw std::runtime_error("the command failed");
    }
    LRESULT OnSetText(WPARAM, LPARAM) { throw std::bad_alloc(); }
    // Runs from the modal loop: the button's command through the dialog's
    // window procedure, a title through the throwing WM_SETTEXT, then OK.
    LRESULT OnStep(WPARAM, LPARAM)
    {
        SendMessage(WM_COMMAND, MAKEWPARAM(ThrowingButton, BN_CLICKED),
                    reinterpret_cast<LPARAM>(::GetDlgItem(m_hWnd, ThrowingButton)));
        aliveAfterCommand = ::IsWindow(m_hWnd) != FALSE && ::IsWindowVisible(m_hWnd) != FALSE;
        setTextAnswer = ::SendMessageW(m_hWnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"after"));
        GetWindowText(title);
        EndDialog(IDOK);
        return 0;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(ThrowingDialog, CDialogEx)
ON_BN_CLICKED(ThrowingButton, OnThrowingButton)
ON_MESSAGE(WM_SETTEXT, OnSetText)
ON_MESSAGE(StepMessage, OnStep)
END_MESSAGE_MAP()

TEST(WindowLayerExceptions, ACommandShows9050AndTheDialogStaysOtherMessagesGetTheirDefault)
{
    DialogTemplate t(L"before", 160, 60);
    t.Add(L"BUTTON", L"Throw", ThrowingButton, 7, 7, 60, 14, WS_TABSTOP | BS_PUSHBUTTON);
    t.Add(L"BUTTON", L"OK", IDOK, 100, 40, 50, 14, WS_TABSTOP | BS_DEFPUSHBUTTON);
    const AfxDebugOutputHandler previousOutput = AfxSetDebugOutputHandler(&RecordDebugLine);
    // Without a text of the plug-in, and with it.
    for (const AfxCommandFailureText provider : {static_cast<AfxCommandFailureText>(nullptr), &PluginText}) {
        SCOPED_TRACE(provider == nullptr ? "resources" : "plug-in text");
        const AfxCommandFailureText previousText = AfxSetCommandFailureText(provider);
        DebugLines().clear();
        MessageBoxRecorder boxes;
        MessageBoxRecorder::Records().clear();
        ThrowingDialog dialog(t.Get());
        EXPECT_EQ(dialog.DoModal(), IDOK);
        AfxSetCommandFailureText(previousText);

        EXPECT_EQ(dialog.commands, 1);
        EXPECT_TRUE(dialog.aliveAfterCommand);
        ASSERT_EQ(MessageBoxRecorder::Records().size(), 1u);
        const MessageBoxRecord& box = MessageBoxRecorder::Records()[0];
        EXPECT_EQ(box.id, AFX_IDP_COMMAND_FAILURE);
        EXPECT_EQ(box.type & MB_ICONMASK, static_cast<UINT>(MB_ICONERROR));
        if (provider != nullptr) EXPECT_EQ(box.text, PluginText());
        // WM_SETTEXT's default set the title and answered TRUE
        EXPECT_EQ(dialog.setTextAnswer, TRUE);
        EXPECT_EQ(dialog.title, CString(L"after"));
        ASSERT_FALSE(DebugLines().empty());
        EXPECT_NE(DebugLines().back().find(L"0x000C"), std::wstring::npos);  // WM_SETTEXT
    }
    AfxSetDebugOutputHandler(previousOutput);
}

// ---- the modal loop's PreTranslateMessage

constexpr WORD ThrowingEdit = 301;
constexpr UINT PingMessage = WM_APP + 12;

// A control whose PreTranslateMessage throws for PingMessage; it counts the
// pings that reach its window procedure.
class PingEdit : public CWnd {
public:
    bool throwing = false;
    int pings = 0;
    BOOL PreTranslateMessage(MSG* msg) override
    {
        if (throwing && msg->message == PingMessage) throw std::runtime_error("pre-translation failed");
        return CWnd::PreTranslateMessage(msg);
    }

protected:
    LRESULT OnPing(WPARAM, LPARAM)
    {
        ++pings;
        return 0;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(PingEdit, CWnd)
ON_MESSAGE(PingMessage, OnPing)
END_MESSAGE_MAP()

// Pings its edit control or itself once, then ends with OK. Its own
// PreTranslateMessage counts the pings it is shown, and throws for them
// when asked to.
class PingDialog : public CDialogEx {
public:
    PingDialog(const DLGTEMPLATE* t, CWnd* owner, bool pingEdit) : m_pingEdit(pingEdit) { InitModalIndirect(t, owner); }

    PingEdit edit;
    bool throwing = false;
    int pingsShown = 0;  // to the dialog's PreTranslateMessage
    int pings = 0;       // that reached the dialog's window procedure
    BOOL ownerDisabled = FALSE;

    BOOL PreTranslateMessage(MSG* msg) override
    {
        if (msg->message == PingMessage) {
            ++pingsShown;
            if (throwing) throw std::bad_alloc();
        }
        return CDialogEx::PreTranslateMessage(msg);
    }

protected:
    BOOL OnInitDialog() override
    {
        CDialogEx::OnInitDialog();
        edit.SubclassDlgItem(ThrowingEdit, this);
        if (m_pingEdit)
            edit.PostMessage(PingMessage, 0, 0);
        else
            PostMessage(PingMessage, 0, 0);
        PostMessage(StepMessage, 0, 0);
        return TRUE;
    }
    LRESULT OnPing(WPARAM, LPARAM)
    {
        ++pings;
        return 0;
    }
    LRESULT OnStep(WPARAM, LPARAM)
    {
        ownerDisabled = m_pParentWnd != nullptr && !m_pParentWnd->IsWindowEnabled();
        EndDialog(IDOK);
        return 0;
    }
    DECLARE_MESSAGE_MAP()

private:
    bool m_pingEdit;
};

BEGIN_MESSAGE_MAP(PingDialog, CDialogEx)
ON_MESSAGE(PingMessage, OnPing)
ON_MESSAGE(StepMessage, OnStep)
END_MESSAGE_MAP()

struct PreTranslateCase {
    const char* name;
    bool pingEdit;    // the ping goes to the edit control, else to the dialog
    bool editThrows;  // the edit's PreTranslateMessage throws, else the dialog's
};

const PreTranslateCase PreTranslateCases[] = {
    {"the control's throws", true, true},
    {"the dialog's throws for a control's message", true, false},
    {"the dialog's throws for its own message", false, false},
};

// The message goes on to its window as one not translated; the walk up the
// parents stops at the one that threw; one debug line; DoModal ends as
// asked and the owner is enabled again.
TEST(WindowLayerExceptions, AThrowingPreTranslateMessageLeavesTheMessageUntranslated)
{
    HostWnd owner;
    ASSERT_TRUE(owner.CreateHost(300, 200, L"owner"));
    DialogTemplate t(L"ping", 160, 60);
    t.Add(L"EDIT", L"", ThrowingEdit, 7, 7, 60, 14, WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL);
    t.Add(L"BUTTON", L"OK", IDOK, 100, 40, 50, 14, WS_TABSTOP | BS_DEFPUSHBUTTON);
    const AfxDebugOutputHandler previousOutput = AfxSetDebugOutputHandler(&RecordDebugLine);
    for (const PreTranslateCase& c : PreTranslateCases) {
        SCOPED_TRACE(c.name);
        DebugLines().clear();
        PingDialog dialog(t.Get(), &owner, c.pingEdit);
        dialog.edit.throwing = c.editThrows;
        dialog.throwing = !c.editThrows;
        INT_PTR result = 0;
        EXPECT_NO_THROW(result = dialog.DoModal());
        EXPECT_EQ(result, IDOK);
        EXPECT_TRUE(dialog.ownerDisabled);
        EXPECT_TRUE(owner.IsWindowEnabled());
        EXPECT_EQ(dialog.m_hWnd, nullptr);
        // dispatched to its window once
        EXPECT_EQ(dialog.edit.pings + dialog.pings, 1);
        EXPECT_EQ(c.pingEdit ? dialog.edit.pings : dialog.pings, 1);
        // the dialog's PreTranslateMessage was not asked after the control's threw
        EXPECT_EQ(dialog.pingsShown, c.editThrows ? 0 : 1);
        ASSERT_EQ(DebugLines().size(), 1u);
        EXPECT_NE(DebugLines()[0].find(L"PreTranslateMessage"), std::wstring::npos);
        EXPECT_NE(DebugLines()[0].find(L"0x800C"), std::wstring::npos);  // WM_APP + 12
    }
    AfxSetDebugOutputHandler(previousOutput);
}

// ---- the drop target

constexpr UINT DropGridId = 4323;

// A grid whose cell redraws throw when asked to: every drag decision that
// changes a highlight redraws a cell.
class ThrowingRedrawGrid : public CVexaGridCtrl {
public:
    ThrowingRedrawGrid() : CVexaGridCtrl(6, 4, 1, 1) {}
    bool throwing = false;
    BOOL RedrawCell(int row, int col) override
    {
        if (throwing) throw std::bad_alloc();
        return CVexaGridCtrl::RedrawCell(row, col);
    }
};

// Each method: no exception leaves it, the drag is refused (no effect) and
// no cell keeps the drop highlight.
TEST(WindowLayerExceptions, ADropTargetMethodThatThrowsRefusesTheDrop)
{
    HostWnd host;
    ASSERT_TRUE(host.CreateHost(400, 300));
    ThrowingRedrawGrid grid;
    ASSERT_TRUE(grid.Create(CRect(0, 0, 380, 280), &host, DropGridId, WS_CHILD | WS_VISIBLE));
    ASSERT_TRUE(grid.GetDropTarget().IsRegistered());
    for (int row = 1; row < 6; ++row)
        for (int col = 1; col < 4; ++col) grid.SetItemText(row, col, L"x");
    grid.EnableDragAndDrop(TRUE);
    grid.SetRowMoveMode(FALSE);
    ASSERT_TRUE(grid.PutClipboardText(CString(L"dropped")));
    IDataObject* data = nullptr;
    ASSERT_EQ(::OleGetClipboard(&data), S_OK);
    IDropTarget* target = const_cast<CGridDropTarget*>(&grid.GetDropTarget());
    const auto at = [&](int row, int col) {
        RECT rect{};
        grid.GetCellRect(row, col, &rect);
        POINT screen{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
        ::ClientToScreen(grid.m_hWnd, &screen);
        return POINTL{screen.x, screen.y};
    };
    const auto highlighted = [&] {
        int count = 0;
        for (int row = 0; row < 6; ++row)
            for (int col = 0; col < 4; ++col)
                if (grid.GetItemState(row, col) & CellState::DropHighlighted) ++count;
        return count;
    };
    const auto refused = [&](const char* what, HRESULT answer, DWORD effect) {
        EXPECT_EQ(answer, S_OK) << what;
        EXPECT_EQ(effect, DWORD(DROPEFFECT_NONE)) << what;
        EXPECT_EQ(highlighted(), 0) << what;
        EXPECT_FALSE(grid.GetLastDropCell().IsValid()) << what;
    };
    HRESULT answer = E_FAIL;
    DWORD effect = DROPEFFECT_COPY | DROPEFFECT_MOVE;

    grid.throwing = true;
    EXPECT_NO_THROW(answer = target->DragEnter(data, 0, at(2, 2), &effect));
    refused("DragEnter", answer, effect);

    grid.throwing = false;
    effect = DROPEFFECT_COPY | DROPEFFECT_MOVE;
    ASSERT_EQ(target->DragEnter(data, 0, at(2, 2), &effect), S_OK);
    ASSERT_EQ(effect, DWORD(DROPEFFECT_MOVE));
    ASSERT_EQ(highlighted(), 1);
    grid.throwing = true;
    effect = DROPEFFECT_COPY | DROPEFFECT_MOVE;
    EXPECT_NO_THROW(answer = target->DragOver(0, at(3, 2), &effect));
    refused("DragOver", answer, effect);

    grid.throwing = false;
    ASSERT_EQ(target->DragOver(0, at(3, 3), &effect), S_OK);
    ASSERT_EQ(highlighted(), 1);
    grid.throwing = true;
    EXPECT_NO_THROW(answer = target->DragLeave());
    refused("DragLeave", answer, DROPEFFECT_NONE);

    grid.throwing = false;
    ASSERT_EQ(target->DragOver(0, at(4, 3), &effect), S_OK);
    ASSERT_EQ(highlighted(), 1);
    grid.throwing = true;
    effect = DROPEFFECT_COPY | DROPEFFECT_MOVE;
    EXPECT_NO_THROW(answer = target->Drop(data, 0, at(4, 3), &effect));
    refused("Drop", answer, effect);
    data->Release();

    // the grid takes drops again
    grid.throwing = false;
    ASSERT_EQ(::OleGetClipboard(&data), S_OK);
    effect = DROPEFFECT_COPY | DROPEFFECT_MOVE;
    ASSERT_EQ(target->DragEnter(data, MK_CONTROL, at(5, 1), &effect), S_OK);
    EXPECT_EQ(target->Drop(data, MK_CONTROL, at(5, 1), &effect), S_OK);
    EXPECT_EQ(effect, DWORD(DROPEFFECT_COPY));
    EXPECT_EQ(grid.GetItemText(5, 1), CString(L"dropped"));
    data->Release();
}

// ---- the creation hook

constexpr UINT CreatedId = 302;

// How a window's object fails to take it in the creation hook.
enum class AttachFailure {
    None,
    Throws,   // PreSubclassWindow throws
    Refused,  // Attach refuses: PreCreateWindow attached the object elsewhere
};

class FailingAttachWnd : public CWnd {
public:
    explicit FailingAttachWnd(AttachFailure failure, HWND elsewhere) : m_failure(failure), m_elsewhere(elsewhere) {}
    HWND seen = nullptr;  // the window PreSubclassWindow was given
    int presubclassed = 0;

    BOOL PreCreateWindow(CREATESTRUCT& cs) override
    {
        if (m_failure == AttachFailure::Refused) Attach(m_elsewhere);
        return CWnd::PreCreateWindow(cs);
    }
    void PreSubclassWindow() override
    {
        ++presubclassed;
        seen = m_hWnd;
        if (m_failure == AttachFailure::Throws) throw std::runtime_error("cannot take the window");
    }

private:
    AttachFailure m_failure;
    HWND m_elsewhere;
};

// The window is destroyed, never subclassed, and CreateEx answers FALSE; the
// object is left as it was.
TEST(WindowLayerExceptions, AFailingAttachInTheCreationHookFailsCreateEx)
{
    HostWnd host;
    ASSERT_TRUE(host.CreateHost(300, 200));
    HWND elsewhere = ::CreateWindowExW(0, L"STATIC", L"elsewhere", WS_CHILD, 0, 0, 10, 10, host.m_hWnd, nullptr,
                                       AfxGetInstanceHandle(), nullptr);
    ASSERT_NE(elsewhere, nullptr);
    const LONG_PTR elsewhereProc = ::GetWindowLongPtrW(elsewhere, GWLP_WNDPROC);
    const AfxDebugOutputHandler previousOutput = AfxSetDebugOutputHandler(&RecordDebugLine);
    for (const AttachFailure failure : {AttachFailure::Throws, AttachFailure::Refused}) {
        const bool throws = failure == AttachFailure::Throws;
        SCOPED_TRACE(throws ? "PreSubclassWindow throws" : "Attach refuses");
        DebugLines().clear();
        FailingAttachWnd wnd(failure, elsewhere);
        BOOL created = TRUE;
        EXPECT_NO_THROW(created = wnd.CreateEx(0, L"STATIC", L"created", WS_CHILD | WS_VISIBLE, CRect(20, 20, 120, 40),
                                               &host, CreatedId));
        EXPECT_FALSE(created);
        EXPECT_EQ(::GetDlgItem(host.m_hWnd, CreatedId), nullptr) << "the window was left";
        EXPECT_EQ(wnd.presubclassed, throws ? 1 : 0);
        if (throws) {
            EXPECT_EQ(wnd.m_hWnd, nullptr);
            EXPECT_FALSE(::IsWindow(wnd.seen));
            EXPECT_EQ(CWnd::FromHandlePermanent(wnd.seen), nullptr);
            EXPECT_EQ(DebugLines().size(), 1u);
        } else {
            // still the other window's object, its window untouched
            EXPECT_EQ(wnd.m_hWnd, elsewhere);
            EXPECT_EQ(CWnd::FromHandlePermanent(elsewhere), &wnd);
            EXPECT_EQ(::GetWindowLongPtrW(elsewhere, GWLP_WNDPROC), elsewhereProc);
            EXPECT_TRUE(::IsWindow(elsewhere));
            wnd.Detach();
        }
        // the object can make its window afterwards
        FailingAttachWnd fine(AttachFailure::None, nullptr);
        EXPECT_TRUE(fine.CreateEx(0, L"STATIC", L"fine", WS_CHILD, CRect(0, 0, 10, 10), &host, CreatedId));
        EXPECT_EQ(CWnd::FromHandlePermanent(fine.m_hWnd), &fine);
    }
    AfxSetDebugOutputHandler(previousOutput);
    ::DestroyWindow(elsewhere);
}

// A dialog whose object cannot take its window: DoModal answers -1 with no
// dialog left and the owner enabled.
class FailingAttachDialog : public CDialogEx {
public:
    FailingAttachDialog(const DLGTEMPLATE* t, CWnd* owner) { InitModalIndirect(t, owner); }
    int initialised = 0;

protected:
    void PreSubclassWindow() override { throw std::runtime_error("cannot take the dialog"); }
    BOOL OnInitDialog() override
    {
        ++initialised;
        EndDialog(IDOK);
        return TRUE;
    }
};

TEST(WindowLayerExceptions, ADialogWhoseAttachFailsDoesNotRun)
{
    HostWnd owner;
    ASSERT_TRUE(owner.CreateHost(300, 200, L"owner"));
    DialogTemplate t(L"failing", 160, 60);
    t.Add(L"BUTTON", L"OK", IDOK, 100, 40, 50, 14, WS_TABSTOP | BS_DEFPUSHBUTTON);
    const AfxDebugOutputHandler previousOutput = AfxSetDebugOutputHandler(&RecordDebugLine);
    DebugLines().clear();
    FailingAttachDialog dialog(t.Get(), &owner);
    INT_PTR result = 0;
    EXPECT_NO_THROW(result = dialog.DoModal());
    AfxSetDebugOutputHandler(previousOutput);
    EXPECT_EQ(result, -1);
    EXPECT_EQ(dialog.initialised, 0);
    EXPECT_EQ(dialog.m_hWnd, nullptr);
    EXPECT_EQ(::FindWindowW(nullptr, L"failing"), nullptr);
    EXPECT_TRUE(owner.IsWindowEnabled());
    EXPECT_EQ(DebugLines().size(), 1u);
}

}  // namespace
