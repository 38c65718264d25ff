// The import dialogs as windows: see ImportDialogWindows.h.
#include "ImportDialogWindows.h"

#include "AfxFileDialog.h"
#include "LangPlatform.h"

// The view passes Win32 dialog results and icon flags to the core unchanged, so the core's
// constants must equal them; a mismatch stops the build.
static_assert(ImportUi::kIdOk == IDOK && ImportUi::kIdCancel == IDCANCEL, "dialog results");
static_assert(ImportUi::kIconError == MB_ICONERROR && ImportUi::kIconWarning == MB_ICONWARNING, "icons");

namespace {

using Dlg = SiemensS7PlusTagImportDlg;

constexpr WORD kChineseLanguage = 4;  // primary language of the UI language
// The edit fields of dialog 101 and where their texts live.
struct EditField {
    // The control id. With the member pointer below, one table fills the controls in OnInitDialog
    // and reads them back in _ReadControls through m_dlg.*text.
    UINT id;
    CString Dlg::*text;
};
const EditField kEditFields[] = {
    {Dlg::IDC_RACK, &Dlg::m_strRack},         {Dlg::IDC_SLOT, &Dlg::m_strSlot},
    {Dlg::IDC_PORT, &Dlg::m_strPort},         {Dlg::IDC_SEND_DELAY, &Dlg::m_strSendDelay},
    {Dlg::IDC_PASSWORD, &Dlg::m_strPassword}, {Dlg::IDC_PROJECT_PATH, &Dlg::m_strProjectPath},
    {Dlg::IDC_ERRORS, &Dlg::m_strErrors},
};
// Shown from the settings, not edited here.
const UINT kParameterControls[] = {Dlg::IDC_RACK,       Dlg::IDC_SLOT, Dlg::IDC_PORT,
                                   Dlg::IDC_SEND_DELAY, Dlg::IDC_IP,   Dlg::IDC_PASSWORD};

LANGID templateLanguage(DialogLanguage language)
{
    bool chinese = language == DialogLanguage::Chinese;
    // The mask keeps the LANGID's low ten bits, its primary language, so any Chinese sublanguage
    // matches: 0x0804 & 0x3FF is 4 and picks Chinese, while 0x0409 & 0x3FF is 9 and picks English.
    if (language == DialogLanguage::FromUi) chinese = (LangPlatform::threadUiLanguage() & 0x3FF) == kChineseLanguage;
    return chinese ? MAKELANGID(LANG_CHINESE, SUBLANG_CHINESE_SIMPLIFIED)
                   : MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US);
}

}  // namespace

const DLGTEMPLATE* LoadImportTemplate(UINT id, DialogLanguage language)
{
    HINSTANCE instance = AfxGetResourceHandle();
    if (instance == nullptr) instance = AfxGetInstanceHandle();
    // The exact language is tried first. If the template has no resource in it, the lookup without
    // a language lets the loader choose among the template's languages.
    HRSRC found = ::FindResourceExW(instance, RT_DIALOG, MAKEINTRESOURCEW(id), templateLanguage(language));
    if (found == nullptr) found = ::FindResourceW(instance, MAKEINTRESOURCEW(id), RT_DIALOG);
    if (found == nullptr) return nullptr;
    HGLOBAL loaded = ::LoadResource(instance, found);
    return loaded ? static_cast<const DLGTEMPLATE*>(::LockResource(loaded)) : nullptr;
}

// ---- dialog 101

BEGIN_MESSAGE_MAP(TagImportWindow, CDialog)
ON_BN_CLICKED(SiemensS7PlusTagImportDlg::IDC_LOAD_ONLINE, OnLoadOnline)
ON_BN_CLICKED(SiemensS7PlusTagImportDlg::IDC_LOAD_PROJECT, OnLoadProject)
ON_BN_CLICKED(SiemensS7PlusTagImportDlg::IDC_BROWSE, OnBrowse)
END_MESSAGE_MAP()

TagImportWindow::TagImportWindow(SiemensS7PlusTagImportDlg& dialog, const DLGTEMPLATE* dialogTemplate) : m_dlg(dialog)
{
    // The window is built from the in-memory template, not from a resource id, so
    // LoadImportTemplate decides the language.
    InitModalIndirect(dialogTemplate);
}

BOOL TagImportWindow::OnInitDialog()
{
    CDialog::OnInitDialog();
    // The IP control is subclassed before any address call, so SetAddress and GetAddress go
    // through the MFC wrapper.
    m_ipCtrl.SubclassDlgItem(Dlg::IDC_IP, this);
    // OnOpen fills the dialog object's fields, and only after that are they copied into the
    // controls.
    m_dlg.OnOpen();
    for (UINT id : kParameterControls) ::EnableWindow(::GetDlgItem(m_hWnd, static_cast<int>(id)), FALSE);
    for (const EditField& field : kEditFields) ::SetDlgItemTextW(m_hWnd, static_cast<int>(field.id), m_dlg.*field.text);
    ::CheckDlgButton(m_hWnd, Dlg::IDC_IGNORE_GROUPS, m_dlg.m_bIgnoreGroups ? BST_CHECKED : BST_UNCHECKED);
    // Cleared first, so an incomplete address (for example three of four fields) leaves the
    // control empty instead of half filled.
    m_ipCtrl.ClearAddress();
    const IpAddressFields& ip = m_dlg.m_ip;
    if (ip.filled == 4) m_ipCtrl.SetAddress(ip.bytes[0], ip.bytes[1], ip.bytes[2], ip.bytes[3]);
    return TRUE;
}

void TagImportWindow::_ReadControls()
{
    // A control missing from the template is skipped, and its field keeps its text.
    for (const EditField& field : kEditFields) {
        CWnd* control = GetDlgItem(static_cast<int>(field.id));
        if (control != nullptr) control->GetWindowText(m_dlg.*field.text);
    }
    IpAddressFields& ip = m_dlg.m_ip;
    // GetAddress returns how many of the four fields are non-blank. OnInitDialog restores the
    // address only when this count is 4.
    ip.filled = m_ipCtrl.GetAddress(ip.bytes[0], ip.bytes[1], ip.bytes[2], ip.bytes[3]);
    m_dlg.m_bIgnoreGroups = ::IsDlgButtonChecked(m_hWnd, Dlg::IDC_IGNORE_GROUPS) == BST_CHECKED;
}

void TagImportWindow::_WriteResults()
{
    ::SetDlgItemTextW(m_hWnd, Dlg::IDC_PROJECT_PATH, m_dlg.m_strProjectPath);
    ::SetDlgItemTextW(m_hWnd, Dlg::IDC_ERRORS, m_dlg.m_strErrors);
}

void TagImportWindow::_Load(bool online)
{
    // The handler must see what the user typed, so the controls are read before it runs.
    _ReadControls();
    const bool loaded = online ? m_dlg.OnLoadOnline() : m_dlg.OnLoadProject();
    // The path and errors are written back even after a failed load, so the user sees why the
    // dialog stayed open.
    _WriteResults();
    if (loaded) EndDialog(IDOK);
}

void TagImportWindow::OnLoadOnline()
{
    _Load(true);
}

void TagImportWindow::OnLoadProject()
{
    _Load(false);
}

void TagImportWindow::OnBrowse()
{
    CFileDialog files(TRUE, Dlg::kBrowseDefaultExt, nullptr, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, Dlg::kBrowseFilter,
                      this);
    if (files.DoModal() != IDOK) return;
    // The current entries are saved first, because OnBrowsed works on the dialog object and
    // _WriteResults then rewrites the path and errors boxes.
    _ReadControls();
    m_dlg.OnBrowsed(files.GetPathName());
    _WriteResults();
}

// ---- dialog 102

BEGIN_MESSAGE_MAP(SelectPlcWindow, CDialog)
ON_CBN_SELCHANGE(DlgSelectPlc::IDC_PLC_LIST, OnSelChange)
END_MESSAGE_MAP()

SelectPlcWindow::SelectPlcWindow(DlgSelectPlc& dialog, const DLGTEMPLATE* dialogTemplate) : m_dlg(dialog)
{
    InitModalIndirect(dialogTemplate);
}

BOOL SelectPlcWindow::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_list.SubclassDlgItem(DlgSelectPlc::IDC_PLC_LIST, this);
    m_dlg.OnOpen();
    for (const CString& name : m_dlg.m_names) m_list.AddString(name);
    m_list.SetCurSel(m_dlg.m_nSelected);
    _ShowCheck();
    return TRUE;
}

void SelectPlcWindow::_ShowCheck()
{
    // The sync-name box mirrors m_bCheck and is enabled as m_bCheckEnabled says. The handlers may
    // change either value.
    HWND check = ::GetDlgItem(m_hWnd, DlgSelectPlc::IDC_SYNC_NAME);
    ::SendMessageW(check, BM_SETCHECK, m_dlg.m_bCheck ? BST_CHECKED : BST_UNCHECKED, 0);
    ::EnableWindow(check, m_dlg.m_bCheckEnabled);
}

void SelectPlcWindow::OnSelChange()
{
    // The box's state is saved before the handler runs, so the user's choice survives when
    // _ShowCheck redraws it.
    m_dlg.m_bCheck = ::IsDlgButtonChecked(m_hWnd, DlgSelectPlc::IDC_SYNC_NAME) == BST_CHECKED;
    m_dlg.OnSelChange(m_list.GetCurSel());
    _ShowCheck();
}

void SelectPlcWindow::OnOK()
{
    m_dlg.m_bCheck = ::IsDlgButtonChecked(m_hWnd, DlgSelectPlc::IDC_SYNC_NAME) == BST_CHECKED;
    // The dialog closes only when the handler accepts the selection; otherwise it stays open with
    // the same list.
    if (m_dlg.OnOK(m_list.GetCurSel())) EndDialog(IDOK);
}

// ---- the view

INT_PTR WindowImportView::runTagImport(SiemensS7PlusTagImportDlg& dialog)
{
    // The address control's window class must exist before the template is made.
    AfxInitIPAddressControl();
    TagImportWindow window(dialog, LoadImportTemplate(SiemensS7PlusTagImportDlg::IDD, m_language));
    return window.DoModal();
}

INT_PTR WindowImportView::runSelectPlc(DlgSelectPlc& dialog)
{
    SelectPlcWindow window(dialog, LoadImportTemplate(DlgSelectPlc::IDD, m_language));
    return window.DoModal();
}

int WindowImportView::messageBox(const CString& text, UINT type, UINT)
{
    return AfxMessageBox(text, type);
}

std::shared_ptr<ImportDialogView> MakeDefaultImportView()
{
    // The default view picks each template's language from the thread's UI language.
    return std::make_shared<WindowImportView>();
}
