/*
 * Implements dialogs built from templates, the message box entry points and the data exchange of
 * text and integers. DoModal loads the template, creates it as a modeless dialog that
 * BeginCreation/EndCreation attach to this object, disables the owner and runs its own message
 * loop until EndDialog clears m_bModalRunning; the dialog is then destroyed. In data exchange,
 * each DDX_Text call finds its control with PrepareCtrl. When saving, a bad value shows a message
 * and Fail throws the user exception that ends the exchange.
 */
#include "AfxDialog.h"

#include <cerrno>
#include <climits>
#include <cwchar>

IMPLEMENT_DYNAMIC(CDialog, CWnd)
IMPLEMENT_DYNAMIC(CDialogEx, CDialog)

namespace {

// MFC's prompt ids of the data exchange.
constexpr UINT AFX_IDP_PARSE_INT = 0xF110;
constexpr UINT AFX_IDP_PARSE_UINT = 0xF11A;

// Titles the box with the executable's file name after its last backslash, or with the whole path
// when there is none, and owns it by the active window. The prompt id is ignored.
int DefaultMessageBox(LPCTSTR text, UINT type, UINT)
{
    wchar_t title[MAX_PATH] = L"";
    ::GetModuleFileNameW(nullptr, title, MAX_PATH);
    const wchar_t* name = std::wcsrchr(title, L'\\');
    return ::MessageBoxW(::GetActiveWindow(), text, name ? name + 1 : title, type);
}

// Every message box of this file goes through this handler. AfxSetMessageBoxHandler replaces it
// and answers the old one, and a null handler restores the default.
AfxMessageBoxHandler g_messageBox = &DefaultMessageBox;

int ShowMessage(LPCTSTR text, UINT type, UINT idPrompt)
{
    return g_messageBox(text, type, idPrompt);
}

}  // namespace

AfxMessageBoxHandler AfxSetMessageBoxHandler(AfxMessageBoxHandler handler)
{
    AfxMessageBoxHandler previous = g_messageBox;
    g_messageBox = handler ? handler : &DefaultMessageBox;
    return previous;
}

int AfxMessageBox(LPCTSTR text, UINT type, UINT idHelp)
{
    return ShowMessage(text, type, idHelp);
}

int AfxMessageBox(UINT idPrompt, UINT type, UINT)
{
    CString text;
    // The prompt text comes from the resources by id, and the same id is passed to the handler as
    // the prompt id.
    text.LoadString(idPrompt);
    return ShowMessage(text, type, idPrompt);
}

// ---- data exchange

HWND CDataExchange::PrepareCtrl(int id)
{
    // A missing control id throws the not-supported exception. The found control is remembered so
    // that Fail can return focus to it.
    HWND control = ::GetDlgItem(m_pDlgWnd->m_hWnd, id);
    if (control == nullptr) AfxThrowNotSupportedException();
    m_hWndLastControl = control;
    return control;
}

void CDataExchange::Fail()
{
    // Only while saving is the last control focused and its whole text selected (EM_SETSEL 0, -1),
    // ready for retyping. In either mode the user exception then ends the exchange.
    if (m_bSaveAndValidate && m_hWndLastControl != nullptr) {
        ::SetFocus(m_hWndLastControl);
        ::SendMessageW(m_hWndLastControl, EM_SETSEL, 0, -1);
    }
    AfxThrowUserException();
}

namespace {

CString ControlText(HWND control)
{
    CWnd* wnd = CWnd::FromHandle(control);
    CString text;
    wnd->GetWindowText(text);
    return text;
}

// The whole text (white space around it allowed) as a number within
// [low, high]; false for anything else.
bool ParseStrict(CString text, long long low, long long high, long long& value)
{
    // Negative text goes through the signed parser and any other text through the unsigned one, so
    // UINT_MAX still fits. The end pointer must reach the terminator, so "12a" fails. With [0,
    // 100], " 42 " gives 42, while "-1" fails at the sign check.
    text.Trim();
    if (text.IsEmpty()) return false;
    XCHAR* end = nullptr;
    const bool negative = text[0] == '-';
    if (negative && low >= 0) return false;
    // Cleared first, so that only an overflow from this parse counts.
    errno = 0;
    const long long parsed = negative ? static_cast<long long>(AfxTextToLong(text, &end, 10))
                                      : static_cast<long long>(AfxTextToULong(text, &end, 10));
    if (end == nullptr || *end != 0 || errno == ERANGE || parsed < low || parsed > high) return false;
    value = parsed;
    return true;
}

template <class T>
void ExchangeNumber(CDataExchange* dx, int id, T& value, long long low, long long high, UINT prompt,
                    const wchar_t* text)
{
    HWND control = dx->PrepareCtrl(id);
    if (!dx->m_bSaveAndValidate) {
        CString shown;
        // A signed range is shown with %d and an unsigned one with %u, so a UINT above INT_MAX
        // shows as itself and not as a negative number.
        if (low < 0)
            shown.Format(L"%d", static_cast<int>(value));
        else
            shown.Format(L"%u", static_cast<unsigned>(value));
        ::SetWindowTextW(control, shown);
        return;
    }
    long long parsed = 0;
    // On a failed parse, Fail throws after the message, so value is left as it was. Only an
    // in-range number reaches the assignment.
    if (!ParseStrict(ControlText(control), low, high, parsed)) {
        ShowMessage(text, MB_OK | MB_ICONEXCLAMATION, prompt);
        dx->Fail();
    }
    value = static_cast<T>(parsed);
}

}  // namespace

void DDX_Text(CDataExchange* dx, int id, CString& value)
{
    HWND control = dx->PrepareCtrl(id);
    if (dx->m_bSaveAndValidate)
        value = ControlText(control);
    else
        ::SetWindowTextW(control, value);
}

void DDX_Text(CDataExchange* dx, int id, int& value)
{
    ExchangeNumber(dx, id, value, INT_MIN, INT_MAX, AFX_IDP_PARSE_INT, L"Please enter an integer.");
}

void DDX_Text(CDataExchange* dx, int id, UINT& value)
{
    ExchangeNumber(dx, id, value, 0, UINT_MAX, AFX_IDP_PARSE_UINT, L"Please enter a positive integer.");
}

// ---- CDialog

CDialog::CDialog(UINT templateId, CWnd* parent) : m_nIDTemplate(templateId), m_pParentWnd(parent)
{}

CDialog::~CDialog()
{
    // Destroys a window that is still alive when the object goes, such as a modeless dialog never
    // closed.
    if (m_hWnd != nullptr && ::IsWindow(m_hWnd)) DestroyWindow();
}

BOOL CDialog::InitModalIndirect(const DLGTEMPLATE* dialogTemplate, CWnd* parent)
{
    if (dialogTemplate == nullptr) return FALSE;
    m_lpDialogTemplate = dialogTemplate;
    m_pParentWnd = parent;
    return TRUE;
}

const DLGTEMPLATE* CDialog::LoadTemplate() const
{
    // A template set by InitModalIndirect wins over the resource id. Otherwise the RT_DIALOG
    // resource is looked up in the resource module, or in the layer's instance when there is none.
    // The answer is null when the resource is absent or fails to load, and DoModal turns that into
    // -1.
    if (m_lpDialogTemplate != nullptr) return m_lpDialogTemplate;
    HINSTANCE instance = AfxGetResourceHandle();
    if (instance == nullptr) instance = AfxGetInstanceHandle();
    HRSRC found = ::FindResourceW(instance, MAKEINTRESOURCEW(m_nIDTemplate), MAKEINTRESOURCEW(5) /* RT_DIALOG */);
    if (found == nullptr) return nullptr;
    HGLOBAL loaded = ::LoadResource(instance, found);
    return loaded ? static_cast<const DLGTEMPLATE*>(::LockResource(loaded)) : nullptr;
}

INT_PTR CALLBACK CDialog::DialogProc(HWND, UINT, WPARAM, LPARAM)
{
    return FALSE;  // every message reaches the CDialog through AfxWndProc first
}

BOOL CDialog::CreateModeless(const DLGTEMPLATE* dialogTemplate, CWnd* parent)
{
    // Refuses a null template and an object that already holds a window. BeginCreation makes the
    // dialog window attach to this object as it is created, so WM_INITDIALOG already reaches it;
    // EndCreation answers FALSE when the window could not be taken.
    if (dialogTemplate == nullptr || m_hWnd != nullptr) return FALSE;
    BeginCreation();
    HWND hwnd = ::CreateDialogIndirectParamW(AfxGetInstanceHandle(), dialogTemplate, parent ? parent->m_hWnd : nullptr,
                                             &CDialog::DialogProc, 0);
    return EndCreation(hwnd);
}

BOOL CDialog::Create(UINT templateId, CWnd* parent)
{
    m_nIDTemplate = templateId;
    m_pParentWnd = parent;
    return CreateModeless(LoadTemplate(), parent);
}

BOOL CDialog::CreateIndirect(const DLGTEMPLATE* dialogTemplate, CWnd* parent)
{
    m_pParentWnd = parent;
    return CreateModeless(dialogTemplate, parent);
}

INT_PTR CDialog::DoModal()
{
    const DLGTEMPLATE* dialogTemplate = LoadTemplate();
    if (dialogTemplate == nullptr) return -1;
    // Without a parent object, the active window stands in as owner. The owner is disabled and
    // later re-enabled only if it was enabled at the start, so an owner already disabled stays
    // that way.
    HWND parent = m_pParentWnd ? m_pParentWnd->m_hWnd : ::GetActiveWindow();
    const bool reenable = parent != nullptr && ::IsWindowEnabled(parent);
    m_nModalResult = -1;
    // Set before creation, so an EndDialog call during WM_INITDIALOG clears the flag. The check
    // below then skips showing the window and the loop, and the result of that call is answered.
    m_bModalRunning = true;
    if (!CreateModeless(dialogTemplate, CWnd::FromHandle(parent))) {
        m_bModalRunning = false;
        return -1;
    }
    // On every way out: the owner enabled again (before the dialog goes, so
    // that it gets the activation back), the dialog destroyed.
    struct ModalEnd {
        CDialog& dialog;
        HWND owner;
        bool reenable;
        ~ModalEnd()
        {
            if (reenable) {
                ::EnableWindow(owner, TRUE);
                ::SetActiveWindow(owner);
            }
            dialog.DestroyWindow();
        }
    } end{*this, parent, reenable};
    if (reenable) ::EnableWindow(parent, FALSE);
    if (m_bModalRunning) {
        ShowWindow(SW_SHOWNORMAL);
        RunModalLoop();
    }
    return m_nModalResult;
}

namespace {

// The PreTranslateMessage of wnd. One that throws did not translate the
// message; thrown tells the walk to stop.
bool PreTranslate(CWnd& wnd, MSG& msg, bool& thrown) noexcept
{
    try {
        return wnd.PreTranslateMessage(&msg) != FALSE;
    } catch (CException* e) {
        e->Delete();
    } catch (...) {}
    thrown = true;
    AfxTraceException(L"PreTranslateMessage", msg.message);
    return false;
}

}  // namespace

void CDialog::RunModalLoop()
{
    MSG msg;
    while (m_bModalRunning) {
        if (!::GetMessageW(&msg, nullptr, 0, 0)) {
            ::PostQuitMessage(static_cast<int>(msg.wParam));  // keep the quit for the outer loop
            // A WM_QUIT that arrives while the dialog is up ends it with -1.
            m_nModalResult = -1;
            break;
        }
        // PreTranslateMessage of the target and its parents up to the dialog,
        // the dialog's own last (it runs IsDialogMessage); one that throws
        // ends the walk with the message not translated
        bool handled = false, thrown = false;
        // The walk stops at the dialog's own window, so windows above the dialog never see the
        // message. Windows without a permanent CWnd are passed over.
        for (HWND hwnd = msg.hwnd; hwnd != nullptr && !handled && !thrown; hwnd = ::GetParent(hwnd)) {
            if (CWnd* wnd = CWnd::FromHandlePermanent(hwnd)) handled = PreTranslate(*wnd, msg, thrown);
            if (hwnd == m_hWnd) break;
        }
        // A message aimed outside the dialog, or a thread message with no window, still gets the
        // dialog's PreTranslateMessage. Messages whose walk already reached m_hWnd do not get it a
        // second time.
        if (!handled && !thrown && (msg.hwnd == nullptr || !::IsChild(m_hWnd, msg.hwnd)) && msg.hwnd != m_hWnd)
            handled = PreTranslate(*this, msg, thrown);
        if (!handled) {
            ::TranslateMessage(&msg);
            ::DispatchMessageW(&msg);
        }
        MSG peek;
        // The temporary CWnd and CDC wrappers are freed only when the queue is empty.
        if (!::PeekMessageW(&peek, nullptr, 0, 0, PM_NOREMOVE)) AfxDeleteTempMaps();
    }
}

BOOL CDialog::PreTranslateMessage(MSG* msg)
{
    // Only keyboard messages go to IsDialogMessage, for Tab, arrow and default-button handling.
    // All other messages are dispatched normally.
    if (msg->message < WM_KEYFIRST || msg->message > WM_KEYLAST) return FALSE;
    return ::IsDialogMessageW(m_hWnd, msg);
}

void CDialog::EndDialog(int result)
{
    // While this object's own loop runs, the result is stored and the flag cleared, and DoModal
    // destroys the window afterwards. Otherwise the window manager's EndDialog is called on the
    // window.
    m_nModalResult = result;
    if (m_bModalRunning) {
        m_bModalRunning = false;
        ::PostMessageW(m_hWnd, WM_NULL, 0, 0);  // wakes the loop
    } else if (m_hWnd != nullptr) {
        ::EndDialog(m_hWnd, result);
    }
}

BOOL CDialog::OnInitDialog()
{
    UpdateData(FALSE);
    return TRUE;
}

void CDialog::OnOK()
{
    // A failed exchange keeps the dialog open.
    if (!UpdateData(TRUE)) return;
    EndDialog(IDOK);
}

void CDialog::OnCancel()
{
    EndDialog(IDCANCEL);
}

BOOL CDialog::OnCommand(WPARAM wParam, LPARAM lParam)
{
    // Message map entries come first. IDOK and IDCANCEL reach OnOK and OnCancel only for a button
    // click or a command with lParam 0, so an EN_CHANGE from an edit whose id is IDOK does not
    // close the dialog.
    if (CWnd::OnCommand(wParam, lParam)) return TRUE;
    const UINT code = HIWORD(wParam);
    if (code != BN_CLICKED && lParam != 0) return FALSE;
    switch (LOWORD(wParam)) {
        case IDOK:
            OnOK();
            return TRUE;
        case IDCANCEL:
            OnCancel();
            return TRUE;
        default:
            return FALSE;
    }
}

LRESULT CDialog::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // WM_INITDIALOG is answered by OnInitDialog and never reaches the previous procedure. Its TRUE
    // lets the dialog manager set the default focus.
    if (message == WM_INITDIALOG) return OnInitDialog();
    return CWnd::DefWindowProc(message, wParam, lParam);
}
