// Exceptions stay inside the window layer: a command handler that throws
// shows the command-failure message (9050) and the dialog stays open; any
// other handler that throws writes a debug line and its message gets the
// default answer. Nothing unwinds through the frames of Windows.
#include <gtest/gtest.h>
#include <stdexcept>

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

}  // namespace
