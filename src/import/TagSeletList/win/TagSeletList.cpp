// DEVICE::CTagSeletList: see TagSeletList.h.
#include "TagSeletList.h"

#include <string>

#include "LangPlatform.h"
#include "TagSelectLayout.h"
#include "UiText.h"

namespace DEVICE {

namespace {

// A private message that the dialog posts to itself. A wParam of 0 runs the static script, and 1
// runs the next queued step (see OnRunScript).
constexpr UINT WM_RUN_SCRIPT = WM_APP + 0x105;
constexpr WORD kEnglish = MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US);
constexpr WORD kChinese = MAKELANGID(LANG_CHINESE, SUBLANG_CHINESE_SIMPLIFIED);

// A function-local static, so one override is shared by every dialog in the process. A value of 0
// means no override.
WORD& languageOverride()
{
    static WORD language = 0;
    return language;
}

// A process-wide script set by SetScript. Each dialog opened afterwards posts it from OnInitDialog
// until an empty script replaces it.
CTagSeletList::Script& script()
{
    static CTagSeletList::Script s;
    return s;
}

// Resources come from MFC's current resource handle, or from the instance handle when no resource
// handle is set.
HINSTANCE resourceModule()
{
    HINSTANCE instance = AfxGetResourceHandle();
    return instance != nullptr ? instance : AfxGetInstanceHandle();
}

// A resource of the language, else of English, else any.
HRSRC findResource(LPCWSTR type, LPCWSTR name, WORD language)
{
    HINSTANCE module = resourceModule();
    // The requested language is tried first, then US English. FindResourceW then takes any
    // language the loader picks; note that it takes name before type, unlike FindResourceExW.
    if (HRSRC found = ::FindResourceExW(module, type, name, language)) return found;
    if (HRSRC found = ::FindResourceExW(module, type, name, kEnglish)) return found;
    return ::FindResourceW(module, name, type);
}

// String id of the string table in the language; empty when missing.
CString loadString(UINT id, WORD language)
{
    // String tables are stored in blocks of sixteen. The block number is id / 16 + 1 and the entry
    // within the block is id % 16. For example, id 37 is entry 5 of block 3.
    HRSRC block = findResource(MAKEINTRESOURCEW(6) /* RT_STRING */, MAKEINTRESOURCEW(id / 16 + 1), language);
    if (block == nullptr) return CString();
    HGLOBAL loaded = ::LoadResource(resourceModule(), block);
    const auto* p = loaded ? static_cast<const WCHAR*>(::LockResource(loaded)) : nullptr;
    const DWORD size = ::SizeofResource(resourceModule(), block) / sizeof(WCHAR);
    if (p == nullptr) return CString();
    // Each entry is a WCHAR length followed by that many unterminated characters. The bounds
    // checks below keep a truncated block from being read past its end.
    const WCHAR* end = p + size;
    // sixteen counted strings; skip to ours
    for (UINT i = 0; i < id % 16; ++i) {
        if (p >= end) return CString();
        p += 1 + *p;
    }
    if (p >= end || p + 1 + *p > end) return CString();
    return CString(p + 1, static_cast<int>(*p));
}

// Returning TRUE keeps the enumeration going, so every descendant window gets the font. The TRUE
// lParam of WM_SETFONT asks each control to redraw.
BOOL CALLBACK setChildFont(HWND child, LPARAM font)
{
    ::SendMessageW(child, WM_SETFONT, static_cast<WPARAM>(font), TRUE);
    return TRUE;
}

}  // namespace

// The font is released when the dialog object is destroyed, and a null handle is ignored.
void CTagSeletList::FontDeleter::operator()(HFONT font) const
{
    if (font != nullptr) ::DeleteObject(font);
}

BEGIN_MESSAGE_MAP(CTagSeletList, CDialogEx)
ON_WM_SIZE()
ON_BN_CLICKED(TagSelectId::FindNext, OnFindNext)
ON_BN_CLICKED(TagSelectId::Import, OnImport)
ON_BN_CLICKED(TagSelectId::SelectAll, OnSelectAll)
ON_BN_CLICKED(TagSelectId::SelectNone, OnSelectNone)
ON_NOTIFY(GridNotify::DoubleClick, TagSelectId::Grid, OnGridDoubleClick)
ON_NOTIFY(GridNotify::Expanded, TagSelectId::Grid, OnGridExpanded)
ON_MESSAGE(WM_RUN_SCRIPT, OnRunScript)
END_MESSAGE_MAP()

CTagSeletList::CTagSeletList() : m_model(m_grid), m_factor(DpiScale::Instance().Factor())
{
    // DoModal below loads this template itself in the UI language and hands it over with
    // InitModalIndirect.
    m_nIDTemplate = TagSelectId::Dialog;
}

CTagSeletList::~CTagSeletList() = default;

WORD CTagSeletList::UiLanguage()
{
    // A non-zero override wins over the thread language. Every language other than the Chinese one
    // maps to US English.
    const WORD language = languageOverride() != 0 ? languageOverride() : LangPlatform::threadUiLanguage();
    return language == UiTextTable::ChineseLanguage ? kChinese : kEnglish;
}

void CTagSeletList::OverrideLanguageForTest(WORD language)
{
    languageOverride() = language;
}

void CTagSeletList::SetScript(Script s)
{
    script() = std::move(s);
}

INT_PTR CTagSeletList::DoModal()
{
    // Registration must come before the dialog is created, because the template's custom grid
    // control names this window class.
    CVexaGridCtrl::RegisterWindowClass();
    // the template of the dialog's language
    HRSRC found =
        findResource(MAKEINTRESOURCEW(5) /* RT_DIALOG */, MAKEINTRESOURCEW(TagSelectId::Dialog), UiLanguage());
    HGLOBAL loaded = found ? ::LoadResource(resourceModule(), found) : nullptr;
    const auto* dialogTemplate = loaded ? static_cast<const DLGTEMPLATE*>(::LockResource(loaded)) : nullptr;
    // No template in any language gives -1, and the facade reads that as not OK.
    if (dialogTemplate == nullptr) return -1;
    InitModalIndirect(dialogTemplate, m_pParentWnd);
    return CDialogEx::DoModal();
}

BOOL CTagSeletList::OnInitDialog()
{
    // The order matters. The font is applied to all children first. The grid is subclassed before
    // InitUI so the model fills the real control. Column titles are set before InitUI builds the
    // columns.
    CDialogEx::OnInitDialog();
    _ApplyFont();
    m_grid.SubclassDlgItem(TagSelectId::Grid, this);
    _LoadTitles();
    m_model.InitUI();
    // The retain box stays hidden but OnOK still reads it. Its check is the inverse of the
    // unselect flag, so Ok(retain) writes the same flag back unless a script toggles the box.
    if (CWnd* retain = GetDlgItem(TagSelectId::Retain)) {
        retain->ShowWindow(SW_HIDE);
        retain->SendMessage(BM_SETCHECK, m_model.GetUnselectFlag() ? BST_UNCHECKED : BST_CHECKED, 0);
    }
    if (CWnd* search = GetDlgItem(TagSelectId::SearchEdit)) search->SetFocus();
    const int show = m_model.GetShowSelectAllButtons() ? SW_SHOW : SW_HIDE;
    for (int id : {TagSelectId::SelectAll, TagSelectId::SelectNone}) {
        if (CWnd* button = GetDlgItem(id)) button->ShowWindow(show);
    }
    const SIZE size = TagSelectDialogSize(m_factor);
    ::SetWindowPos(m_hWnd, nullptr, 0, 0, size.cx, size.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    // The script is posted rather than called, so it runs from the modal loop once the dialog is
    // shown.
    if (script()) PostMessage(WM_RUN_SCRIPT, 0, 0);
    // FALSE because focus was already set by hand to the search edit.
    return FALSE;
}

void CTagSeletList::_ApplyFont()
{
    if (!m_font) {
        LOGFONTW font{};
        // A negative height asks for the character height in logical units, scaled by DPI. For
        // example, a factor of 1.5 gives -19.5, which is truncated to -19.
        font.lfHeight = static_cast<LONG>(-13 * m_factor);
        font.lfWeight = FW_NORMAL;
        font.lfCharSet = GB2312_CHARSET;
        font.lfPitchAndFamily = 0x22;
        wcscpy_s(font.lfFaceName, L"宋体");
        m_font.reset(::CreateFontIndirectW(&font));
    }
    // If font creation failed, the controls keep the template's font.
    if (!m_font) return;
    ::EnumChildWindows(m_hWnd, &setChildFont, reinterpret_cast<LPARAM>(m_font.get()));
}

void CTagSeletList::_LoadTitles()
{
    const WORD language = UiLanguage();
    m_model.SetColumnTitles(loadString(TagSelectId::TitleName, language), loadString(TagSelectId::TitleType, language),
                            loadString(TagSelectId::TitleNote, language));
}

void CTagSeletList::OnSize(UINT type, int cx, int cy)
{
    if (type == SIZE_MINIMIZED) return;  // a client area of 0 x 0: keep the layout
    _Layout(cx, cy);
}

void CTagSeletList::_Layout(int cx, int cy)
{
    // WM_SIZE can arrive before the grid is subclassed, and layout is skipped until then. The
    // SetWindowPos at the end of OnInitDialog comes later.
    if (m_grid.m_hWnd == nullptr) return;
    const TagSelectLayout l = TagSelectLayout::Compute(cx, cy, m_factor);
    const struct {
        int id;
        const RECT& r;
    } places[] = {
        {TagSelectId::Import, l.import},         {TagSelectId::SearchEdit, l.search},
        {TagSelectId::FindNext, l.findNext},     {TagSelectId::Grid, l.grid},
        {TagSelectId::Cancel, l.cancel},         {TagSelectId::Ok, l.ok},
        {TagSelectId::SelectNone, l.selectNone}, {TagSelectId::SelectAll, l.selectAll},
    };
    // Ids that have no control in the template are skipped.
    for (const auto& p : places) {
        if (HWND control = ::GetDlgItem(m_hWnd, p.id))
            ::MoveWindow(control, p.r.left, p.r.top, p.r.right - p.r.left, p.r.bottom - p.r.top, TRUE);
    }
}

BOOL CTagSeletList::PreTranslateMessage(MSG* msg)
{
    // Enter and Escape do not close the dialog: only its buttons and close box do.
    if (msg->message == WM_KEYDOWN && (msg->wParam == VK_RETURN || msg->wParam == VK_ESCAPE)) return TRUE;
    return CDialogEx::PreTranslateMessage(msg);
}

void CTagSeletList::OnFindNext()
{
    CWnd* button = GetDlgItem(TagSelectId::FindNext);
    if (button != nullptr) button->EnableWindow(FALSE);
    CString text;
    if (CWnd* search = GetDlgItem(TagSelectId::SearchEdit)) search->GetWindowText(text);
    m_model.FindNext(text);
    m_grid.Invalidate();
    if (button != nullptr) button->EnableWindow(TRUE);
}

void CTagSeletList::OnImport()
{
    // The grid is repainted only when Import reports that it rebuilt the grid.
    if (m_model.Import()) m_grid.Invalidate();
}

void CTagSeletList::OnSelectAll()
{
    m_model.CheckAll(1);
    m_grid.Invalidate();
}

void CTagSeletList::OnSelectNone()
{
    m_model.CheckAll(0);
    m_grid.Invalidate();
}

void CTagSeletList::OnOK()
{
    const bool retain = ::IsDlgButtonChecked(m_hWnd, TagSelectId::Retain) == BST_CHECKED;
    // Over the limit, the dialog stays open after the error box so tags can be unchecked. The
    // selection that Ok collected stays in the model.
    if (m_model.Ok(retain) == TagSeletListModel::OkAnswer::OverLimit) {
        AfxMessageBox(m_model.LimitMessage(), MB_OK | MB_ICONERROR);
        return;
    }
    EndDialog(IDOK);
}

void CTagSeletList::OnCancel()
{
    // Cancel leaves the model's selection as last computed, and the facade's DoModal answers
    // false.
    EndDialog(IDCANCEL);
}

void CTagSeletList::OnGridDoubleClick(NMHDR* header, LRESULT* result)
{
    m_model.OnDoubleClick(reinterpret_cast<GridNotifyInfo*>(header)->iRow);
    m_grid.Invalidate();
    *result = 0;
}

void CTagSeletList::OnGridExpanded(NMHDR* header, LRESULT* result)
{
    const auto* info = reinterpret_cast<GridNotifyInfo*>(header);
    m_model.OnExpanded(info->iRow, info->iColumn);
    m_grid.Invalidate();
    *result = 0;
}

void CTagSeletList::PressButton(int id)
{
    // The lParam is the control's window, or null when the id has no control. Because the message
    // is sent, the handler finishes before PressButton returns.
    SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(::GetDlgItem(m_hWnd, id)));
}

void CTagSeletList::PostScriptStep(Script step)
{
    // Each posted message pops exactly one step, so steps run first in, first out, in the order
    // they were posted.
    m_steps.push_back(std::move(step));
    PostMessage(WM_RUN_SCRIPT, 1, 0);
}

LRESULT CTagSeletList::OnRunScript(WPARAM step, LPARAM)
{
    if (step == 0) {
        if (script()) script()(*this);
        return 0;
    }
    if (m_steps.empty()) return 0;
    Script next = std::move(m_steps.front());
    // The step is removed before it runs, so it may post further steps without disturbing the
    // queue it came from.
    m_steps.erase(m_steps.begin());
    if (next) next(*this);
    return 0;
}

}  // namespace DEVICE
