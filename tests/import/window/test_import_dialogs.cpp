// The import dialogs as windows under wine: templates 101 and 102 of the
// resources in English and Chinese, driven by real messages (clicks, a
// cleared address field, typed characters, a selection change) through one
// online import of the device control against the simulated PLC; a
// screenshot of each dialog in each language (build/<preset>/screens/).
#include <gtest/gtest.h>

#include "DeviceTagAddress.h"
#include "ImportDialogWindows.h"
#include "ImportFixture.h"
#include "IntfTagWide.h"
#include "LangStrings.h"
#include "SiemensS7PlusDeviceCtrl.h"
#include "WindowTest.h"
#include "support/HeadlessSelectTag.h"

using namespace importtest;

namespace {

// A single simulated PLC, PLC_1. Its address and slot are the values the test stores in the device
// control's properties, so the third "Load Online" click can reach it, and the PLC list later
// holds exactly one entry.
const char* kPlc = R"(AGLSIM-PLC 1
plc "PLC_1" { address 192.168.0.10 slot 1 db "D" { Int x = 7 } }
)";

using Dlg = SiemensS7PlusTagImportDlg;

// What the timer saw and did while the dialogs ran.
struct Drive {
    // Suffix of the screenshot names, "en" or "zh".
    std::string language;
    // Counts the ticks that reached the tag import dialog and picks the next stage in
    // DriveTagImport.
    int step = 0;
    // Set while Tick runs, so a tick fired by a nested message loop returns at once instead of
    // driving the dialog twice.
    bool busy = false;
    bool parametersDisabled = false;
    bool groupsChecked = false;
    // Stays -1 until IPM_GETADDRESS answers with the count of non-blank address fields; 4 means
    // the whole address was filled in.
    int ipFilled = -1;
    // Packed address read at step 0, written back into the field at step 3 after step 2 blanked
    // it.
    DWORD ip = 0;
    CString title;
    CString onlineText;
    CString typedPath;
    CString errorList;
    int plcCount = -1;
    CString plcName;
    bool shot101 = false;
    bool shot102 = false;
};
// Global because the timer procedure gets no user data; each test run resets it first.
Drive g_drive;

// Enumeration callback for EnumThreadWindows. "#32770" is the system dialog class, so only visible
// dialogs match. The first match is written through the HWND* passed as LPARAM, and returning
// FALSE stops the enumeration there.
BOOL CALLBACK FindDialogStep(HWND hwnd, LPARAM found)
{
    // Sixteen wide characters hold "#32770"; a longer class name is cut short and cannot match.
    wchar_t cls[16] = L"";
    ::GetClassNameW(hwnd, cls, 16);
    if (!::IsWindowVisible(hwnd) || std::wstring(cls) != L"#32770") return TRUE;
    *reinterpret_cast<HWND*>(found) = hwnd;
    return FALSE;
}

// The visible dialog of this thread.
HWND FindDialog()
{
    // Stays nullptr when the thread has no visible dialog, and Tick then does nothing.
    HWND found = nullptr;
    ::EnumThreadWindows(::GetCurrentThreadId(), &FindDialogStep, reinterpret_cast<LPARAM>(&found));
    return found;
}

CString TextOf(HWND hwnd)
{
    CString text;
    CWnd::FromHandle(hwnd)->GetWindowText(text);
    return text;
}

// BM_CLICK makes the button send the same command notification as a mouse click, so the dialog's
// own handler runs.
void Click(HWND dialog, int id)
{
    ::SendMessageW(::GetDlgItem(dialog, id), BM_CLICK, 0, 0);
}

// The tag import dialog: look, then a refused connect, a blank address
// field, typed text, and a load.
void DriveTagImport(HWND dialog)
{
    Drive& d = g_drive;
    HWND ip = ::GetDlgItem(dialog, Dlg::IDC_IP);
    // The post-increment reads the stage and moves to the next one in the same tick; from 4 on,
    // ticks reach the default and do nothing.
    switch (d.step++) {
        case 0: {
            d.title = TextOf(dialog);
            d.onlineText = TextOf(::GetDlgItem(dialog, Dlg::IDC_LOAD_ONLINE));
            // Starts true and is ANDed with each control's disabled state, so a single enabled
            // parameter control makes it false.
            d.parametersDisabled = true;
            for (int id :
                 {Dlg::IDC_RACK, Dlg::IDC_SLOT, Dlg::IDC_PORT, Dlg::IDC_SEND_DELAY, Dlg::IDC_IP, Dlg::IDC_PASSWORD})
                d.parametersDisabled = d.parametersDisabled && !::IsWindowEnabled(::GetDlgItem(dialog, id));
            d.groupsChecked = ::IsDlgButtonChecked(dialog, Dlg::IDC_IGNORE_GROUPS) == BST_CHECKED;
            d.ipFilled = static_cast<int>(::SendMessageW(ip, IPM_GETADDRESS, 0, reinterpret_cast<LPARAM>(&d.ip)));
            d.shot101 = Screenshot(dialog, "import_dialog_101_" + d.language);
            break;
        }
        case 1:
            // SIM_ClearInjectedErrors at step 2 removes this injected failure, so only this
            // click's connect is refused; it gives the first message box.
            SIM_InjectError("AGL_PLCConnectEx", 0, -720892);  // the PLC does not answer
            Click(dialog, Dlg::IDC_LOAD_ONLINE);
            break;
        case 2:
            SIM_ClearInjectedErrors();
            ::SendMessageW(ip, IPM_CLEARADDRESS, 0, 0);
            Click(dialog, Dlg::IDC_LOAD_ONLINE);
            break;
        case 3: {
            ::SendMessageW(ip, IPM_SETADDRESS, 0, d.ip);
            HWND path = ::GetDlgItem(dialog, Dlg::IDC_PROJECT_PATH);
            ::SetFocus(path);
            // Characters go one by one as WM_CHAR, including the non-ASCII ones, so the edit
            // control's own input handling builds the text.
            for (wchar_t c : std::wstring(L"C:\\工程\\x.ap16")) ::SendMessageW(path, WM_CHAR, c, 0);
            d.typedPath = TextOf(path);
            // Read before the third click, so it holds the lines of the two failed attempts.
            d.errorList = TextOf(::GetDlgItem(dialog, Dlg::IDC_ERRORS));
            Click(dialog, Dlg::IDC_LOAD_ONLINE);
            break;
        }
        default:
            break;
    }
}

void DriveSelectPlc(HWND dialog)
{
    Drive& d = g_drive;
    HWND list = ::GetDlgItem(dialog, DlgSelectPlc::IDC_PLC_LIST);
    d.plcCount = static_cast<int>(::SendMessageW(list, CB_GETCOUNT, 0, 0));
    ::SendMessageW(list, CB_SETCURSEL, 0, 0);
    ::SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(DlgSelectPlc::IDC_PLC_LIST, CBN_SELCHANGE),
                   reinterpret_cast<LPARAM>(list));
    d.plcName = TextOf(list);
    d.shot102 = Screenshot(dialog, "import_dialog_102_" + d.language);
    Click(dialog, IDOK);
}

void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD)
{
    if (g_drive.busy) return;  // the screenshot pumps messages
    g_drive.busy = true;
    // The two dialogs are told apart by which control ID they contain.
    if (HWND dialog = FindDialog()) {
        if (::GetDlgItem(dialog, Dlg::IDC_LOAD_ONLINE) != nullptr)
            DriveTagImport(dialog);
        else if (::GetDlgItem(dialog, DlgSelectPlc::IDC_PLC_LIST) != nullptr)
            DriveSelectPlc(dialog);
    }
    g_drive.busy = false;
}

class ImportDialogs : public ::testing::TestWithParam<DialogLanguage> {};

TEST_P(ImportDialogs, OneOnlineImportThroughBothDialogs)
{
    const bool chinese = GetParam() == DialogLanguage::Chinese;
    // Both language instances share the global, so every field goes back to its default.
    g_drive = Drive{};
    g_drive.language = chinese ? "zh" : "en";
    SIM_Reset();
    LoadPlc(kPlc);
    CString pluginDir = SimLibraryPath();
    // Keeps the simulated library's folder up to and including the last backslash; the device
    // control is built with it.
    pluginDir = pluginDir.Left(pluginDir.ReverseFind('\\') + 1);
    std::unique_ptr<SiemensS7Plus::SiemensS7PlusDeviceCtrl, DEVICE::DevCtrlDeleter> control(
        new SiemensS7Plus::SiemensS7PlusDeviceCtrl(pluginDir));
    auto& props = *control->PropertyStore();
    props.setValue(CString(SiemensS7Plus::kPropertyKeys[SiemensS7Plus::PROP_IP]), WideOf("192.168.0.10"));
    props.setValue(CString(SiemensS7Plus::kPropertyKeys[SiemensS7Plus::PROP_SLOT]), 1);
    props.setValue(CString(SiemensS7Plus::kPropertyKeys[SiemensS7Plus::PROP_SEND_DELAY]), 1);
    devctrlfx::HeadlessSelectTag facade;
    facade.pressImport = true;
    facade.answerOk = true;
    facade.pick = {WideOf("PLC.D.x")};
    // The runner hands the headless facade to the control. The facade then presses Import, answers
    // OK and picks PLC.D.x.
    DEVICE::DeviceCtrl_Base::SetSelectTagRunner([&](const std::function<void(DEVICE::CDevSelectTag&)>& use) {
        use(facade);
        return true;
    });
    MessageBoxRecorder boxes;
    // Cleared so the count of two below covers this run only.
    MessageBoxRecorder::Records().clear();
    // A thread timer with no window; its ticks are dispatched by the modal loops of the dialogs
    // and drive them.
    const UINT_PTR timer = ::SetTimer(nullptr, 0, 100, &Tick);
    {
        ScopedImportView view(std::make_shared<WindowImportView>(GetParam()));
        // Returns only after the dialogs have closed; the view is destroyed before the timer is
        // killed.
        EXPECT_TRUE(control->ImportTags());
    }
    ::KillTimer(nullptr, timer);
    DEVICE::DeviceCtrl_Base::SetSelectTagRunner(nullptr);

    const Drive& d = g_drive;
    EXPECT_EQ(d.title, CString(chinese ? L"标签导入" : L"Tag Import"));
    EXPECT_EQ(d.onlineText, CString(chinese ? L"在线读取" : L"Load Online"));
    EXPECT_TRUE(d.parametersDisabled);
    EXPECT_TRUE(d.groupsChecked);
    EXPECT_EQ(d.ipFilled, 4);
    EXPECT_EQ(d.ip, static_cast<DWORD>(MAKEIPADDRESS(192, 168, 0, 10)));
    EXPECT_EQ(d.typedPath, CString(L"C:\\工程\\x.ap16"));
    // a refused connect, then the blank field: one box and one list line each
    const auto& records = MessageBoxRecorder::Records();
    // Two boxes: the refused connect (LANG_STR_CONNERR[3]) first, then the blank address
    // (LANG_STR_CONNERR[1]).
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].text, LANG_STR_CONNERR[3]);
    EXPECT_EQ(records[1].text, LANG_STR_CONNERR[1]);
    for (const auto& r : records) EXPECT_EQ(r.type & MB_ICONMASK, static_cast<UINT>(MB_ICONERROR));
    EXPECT_NE(d.errorList.Find(LANG_STR_CONNERR[3]), -1);
    EXPECT_NE(d.errorList.Find(LANG_STR_CONNERR[1]), -1);
    EXPECT_EQ(d.plcCount, 1);
    EXPECT_EQ(d.plcName, CString(L"PLC_1"));
    EXPECT_TRUE(d.shot101);
    EXPECT_TRUE(d.shot102);
    EXPECT_TRUE(facade.importAnswer);
    const DevTagAddressNS::IntfTagWide* tags = control->TagStore()->getIntfTagWide();
    ASSERT_NE(tags, nullptr);
    // The tag picked through the facade ends up in the tag store, as the one channel.
    EXPECT_NE(tags->getTagID(WideOf("PLC.D.x")), DEVICE::kNoLeafId);
    EXPECT_EQ(control->GetChannelCount(), 1u);
    SIM_Reset();
}

// Gives the two instances readable names instead of numeric indexes.
INSTANTIATE_TEST_SUITE_P(Languages, ImportDialogs, ::testing::Values(DialogLanguage::English, DialogLanguage::Chinese),
                         [](const ::testing::TestParamInfo<DialogLanguage>& info) {
                             return std::string(info.param == DialogLanguage::Chinese ? "Chinese" : "English");
                         });

}  // namespace
