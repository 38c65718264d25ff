/*
 * A self-deleting edit window laid over a grid cell. The constructor creates it with the grid's
 * font and the initial text, focuses it and picks the selection from the key or click that began
 * editing. Escape restores the initial text, while Enter, Tab and leaving keys record the key and
 * give the focus back to the grid. The lost focus then runs EndEdit, which sends the text and last
 * key to the owner (or parent) in a WM_NOTIFY and closes the window. PostNcDestroy deletes the
 * object, so it must be created with new.
 */
#include "InPlaceEdit.h"

#include <algorithm>

BEGIN_MESSAGE_MAP(CInPlaceEdit, CEdit)
ON_WM_CHAR()
ON_WM_KEYDOWN()
ON_WM_SYSKEYDOWN()
ON_WM_KILLFOCUS()
ON_WM_GETDLGCODE()
END_MESSAGE_MAP()

namespace {
constexpr DWORD EditStyles = WS_CHILD | WS_VISIBLE | WS_BORDER | ES_MULTILINE | ES_AUTOVSCROLL | ES_AUTOHSCROLL;
}

CInPlaceEdit::CInPlaceEdit(CWnd* grid, const RECT& rect, DWORD alignStyle, UINT id, int row, int col,
                           const CString& initial, UINT firstChar)
    : m_pGrid(grid), m_nRow(row), m_nColumn(col), m_sInitText(initial), m_bExitOnArrows(firstChar != VK_LBUTTON),
      m_Rect(rect)
{
    // If creation fails, the constructor returns at once and no window exists.
    if (!Create(alignStyle | EditStyles, rect, grid, id)) return;
    SendMessage(WM_SETFONT, grid->SendMessage(WM_GETFONT), 0);
    SetWindowText(initial);
    if (SendMessage(EM_GETLINECOUNT) > 1) FitHeight();
    SetFocus();
    // After a click, Enter or Backspace the caret goes to the end of the text; otherwise the whole
    // text is selected.
    if (firstChar == VK_LBUTTON || firstChar == VK_RETURN || firstChar == VK_BACK)
        SetSel(initial.GetLength(), -1);
    else
        SetSel(0, -1);
    SendMessage(EM_SCROLLCARET);
}

void CInPlaceEdit::PostNcDestroy()
{
    CEdit::PostNcDestroy();
    // The object deletes itself once its window is gone, so no pointer to it may be used after
    // WM_CLOSE.
    delete this;
}

BOOL CInPlaceEdit::PreTranslateMessage(MSG* msg)
{
    if (msg->message == WM_SYSCHAR) return TRUE;
    // Escape is caught before dispatch and handled as a cancel in OnChar.
    if (msg->message == WM_KEYDOWN && msg->wParam == VK_ESCAPE) {
        OnChar(VK_ESCAPE, 1, 0);
        return TRUE;
    }
    return CEdit::PreTranslateMessage(msg);
}

void CInPlaceEdit::LeaveWith(UINT key)
{
    // The key is stored before the focus moves, because the focus change runs EndEdit, which
    // reports it.
    m_nLastChar = key;
    m_pGrid->SetFocus();
}

void CInPlaceEdit::OnChar(UINT ch, UINT, UINT)
{
    if (ch == VK_ESCAPE) {
        SetWindowText(m_sInitText);
        LeaveWith(ch);
        return;
    }
    if (ch == VK_TAB || ch == VK_RETURN) {
        LeaveWith(ch);
        return;
    }
    Default();
    // Typed characters go to the edit first, and then the width is fitted to the new text.
    FitWidth();
}

SIZE CInPlaceEdit::TextExtent(const CString& text)
{
    HDC dc = ::GetDC(m_hWnd);
    HGDIOBJ old = ::SelectObject(dc, reinterpret_cast<HGDIOBJ>(m_pGrid->SendMessage(WM_GETFONT)));
    SIZE size{};
    ::GetTextExtentPoint32W(dc, text.GetString(), text.GetLength(), &size);
    ::SelectObject(dc, old);
    ::ReleaseDC(m_hWnd, dc);
    return size;
}

void CInPlaceEdit::FitHeight()
{
    CString text;
    GetWindowText(text);
    // the whole text measured on one line gives the line height
    const LONG lineHeight = TextExtent(text.IsEmpty() ? CString(L" ") : text).cy;
    // Three lines at 16 px need (3 + 1) * 16 = 64 px. The height only ever grows, and it is capped
    // at the grid's client bottom.
    const LONG needed = static_cast<LONG>(SendMessage(EM_GETLINECOUNT) + 1) * lineHeight;
    if (m_Rect.bottom - m_Rect.top >= needed) return;
    RECT client;
    m_pGrid->GetClientRect(&client);
    m_Rect.bottom = std::min<LONG>(m_Rect.top + needed, client.bottom);
    MoveWindow(&m_Rect);
}

void CInPlaceEdit::FitWidth()
{
    CString text;
    GetWindowText(text);
    LONG widest = 0;
    // Each CRLF-separated line is measured with two spaces of slack. Because of <=, the empty line
    // after a trailing CRLF is measured too.
    for (int start = 0; start <= text.GetLength();) {
        int end = text.Find(L"\r\n", start);
        if (end < 0) end = text.GetLength();
        widest = std::max(widest, TextExtent(text.Mid(start, end - start) + L"  ").cx);
        start = end + 2;
    }
    if (widest <= m_Rect.right - m_Rect.left) return;
    RECT client;
    m_pGrid->GetClientRect(&client);
    m_Rect.right = std::min<LONG>(m_Rect.left + widest, client.right);
    MoveWindow(&m_Rect);
}

void CInPlaceEdit::OnKeyDown(UINT key, UINT, UINT)
{
    const bool navigation = key == VK_PRIOR || key == VK_NEXT || (key >= VK_LEFT && key <= VK_DOWN);
    // Ctrl with an arrow, Page Up or Page Down always leaves; without Ctrl these keys leave only
    // when m_bExitOnArrows is set.
    if (navigation && (m_bExitOnArrows || ::GetKeyState(VK_CONTROL) < 0)) {
        LeaveWith(key);
        return;
    }
    Default();
}

void CInPlaceEdit::OnSysKeyDown(UINT key, UINT, UINT)
{
    if (key == VK_RETURN) {
        // Alt+Enter breaks the line at the selection
        ReplaceSel(L"\r\n");
        FitHeight();
    }
    Default();
}

void CInPlaceEdit::OnKillFocus(CWnd*)
{
    Default();
    // EndEdit runs after the default focus handling.
    EndEdit();
}

void CInPlaceEdit::EndEdit()
{
    static bool ending = false;  // the report may move the focus and come back here
    if (ending || m_hWnd == nullptr) return;
    ending = true;
    CString text;
    GetWindowText(text);
    GridDispInfo info{};
    info.hdr.hwndFrom = m_hWnd;
    info.hdr.idFrom = static_cast<UINT_PTR>(GetDlgCtrlID());
    info.hdr.code = static_cast<UINT>(GridNotify::EndEdit);
    info.item.mask = GridItemMask::Text | GridItemMask::Data;
    info.item.row = m_nRow;
    info.item.col = m_nColumn;
    info.item.lParam = static_cast<LPARAM>(m_nLastChar);
    info.item.strText = text;
    CWnd* receiver = GetOwner();
    // The report goes to the owner, or to the parent when there is no owner.
    if (receiver == nullptr) receiver = GetParent();
    if (receiver != nullptr) receiver->SendMessage(WM_NOTIFY, info.hdr.idFrom, reinterpret_cast<LPARAM>(&info));
    // WM_CLOSE leads to PostNcDestroy, which deletes this object, so only the static flag is
    // touched afterward.
    if (IsWindow()) SendMessage(WM_CLOSE);
    ending = false;
}
