/*
 * A popup tip that shows a grid cell's full text. Show splits the text into lines, measures them
 * in the given font or the grid's, places the window below the cursor inside the work area, paints
 * it and captures the mouse. While it shows, mouse moves outside the hover rectangle and button
 * presses hide it and are posted on to the window under the pointer. Keys hide it and are posted
 * to the grid, and two quick left presses also notify the grid's parent. The window class is
 * registered by the first constructor.
 */
#include "TitleTip.h"

#include <algorithm>

BEGIN_MESSAGE_MAP(CVexaTitleTip, CWnd)
ON_WM_MOUSEMOVE()
ON_WM_LBUTTONDOWN()
ON_WM_RBUTTONDOWN()
ON_WM_MBUTTONDOWN()
ON_WM_PAINT()
END_MESSAGE_MAP()

CVexaTitleTip::CVexaTitleTip() : m_dwDblClickMsecs(::GetDoubleClickTime())
{
    HINSTANCE instance = AfxGetInstanceHandle();
    WNDCLASSW wc{};
    // The class is registered only if this instance does not know it yet, and a failed
    // registration throws.
    if (::GetClassInfoW(instance, WindowClassName, &wc)) return;
    wc.style = CS_SAVEBITS;
    wc.lpfnWndProc = ::DefWindowProcW;
    wc.hInstance = instance;
    wc.hCursor = ::LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
    // A system colour index plus one is how Win32 asks for that colour's brush as the class
    // background.
    wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_INFOBK + 1));
    wc.lpszClassName = WindowClassName;
    if (!::RegisterClassW(&wc)) AfxThrowResourceException();
}

CVexaTitleTip::~CVexaTitleTip()
{
    // The font is deleted only when the tip created it; the grid's font is only borrowed.
    if (m_bOwnFont && m_hFont != nullptr) ::DeleteObject(m_hFont);
}

BOOL CVexaTitleTip::Create(CWnd* parentGrid)
{
    if (m_bCreated) return TRUE;
    m_pParentWnd = parentGrid;
    // A top-level topmost popup with no parent; the tool-window style keeps it off the taskbar.
    m_bCreated = CreateEx(WS_EX_TOOLWINDOW | WS_EX_TOPMOST, WindowClassName, nullptr, WS_POPUP | WS_BORDER,
                          CRect(0, 0, 0, 0), nullptr, 0);
    return m_bCreated;
}

BOOL CVexaTitleTip::DestroyWindow()
{
    m_bCreated = FALSE;
    return CWnd::DestroyWindow();
}

void CVexaTitleTip::Hide()
{
    if (!IsWindow()) return;
    // Releases the capture taken by Show and resets the click timing.
    if (::GetCapture() == m_hWnd) ::ReleaseCapture();
    m_dwLastLButtonDown = 0;
    ShowWindow(SW_HIDE);
}

void CVexaTitleTip::NotifyParent(int code)
{
    // The notice goes to the grid's parent, with the grid named as the sender.
    if (m_pParentWnd == nullptr || !m_pParentWnd->IsWindow()) return;
    CWnd* receiver = m_pParentWnd->GetParent();
    if (receiver == nullptr) return;
    GridNotifyInfo info{};
    info.hdr.hwndFrom = m_pParentWnd->m_hWnd;
    info.hdr.idFrom = static_cast<UINT_PTR>(m_pParentWnd->GetDlgCtrlID());
    info.hdr.code = static_cast<UINT>(code);
    info.iRow = m_nRow;
    info.iColumn = m_nCol;
    receiver->SendMessage(WM_NOTIFY, info.hdr.idFrom, reinterpret_cast<LPARAM>(&info));
}

void CVexaTitleTip::Show(RECT rect, LPCTSTR text, int xOffset, const RECT* hover, const LOGFONTW* font,
                         COLORREF textClr, COLORREF backClr)
{
    if (!IsWindow() && m_pParentWnd != nullptr) Create(m_pParentWnd);
    // Nothing happens for an empty rect or while a tip is already visible, so a shown tip is not
    // laid out again.
    if (!IsWindow() || ::IsRectEmpty(&rect) || IsWindowVisible()) return;
    m_rectHover = hover ? *hover : rect;
    // The hover rect is moved from the grid's client coordinates to the tip's through screen
    // coordinates. It grows by 1 because PtInRect leaves out the right and bottom edges.
    m_pParentWnd->ClientToScreen(&m_rectHover);
    ScreenToClient(&m_rectHover);
    m_rectHover.right += 1;
    m_rectHover.bottom += 1;
    if (::GetFocus() == nullptr) return;
    const int width = rect.right - rect.left, height = rect.bottom - rect.top;
    m_rectTitle = RECT{-xOffset - 1, -1, width - xOffset, height + 1};
    m_pParentWnd->ClientToScreen(&rect);

    // The previous owned font is freed first. A LOGFONT makes a new owned font; otherwise the
    // grid's font is borrowed.
    if (m_bOwnFont && m_hFont != nullptr) ::DeleteObject(m_hFont);
    m_bOwnFont = font != nullptr;
    m_hFont = font ? ::CreateFontIndirectW(font) : reinterpret_cast<HFONT>(m_pParentWnd->SendMessage(WM_GETFONT));
    HDC dc = ::GetDC(m_hWnd);
    HGDIOBJ old = ::SelectObject(dc, m_hFont ? m_hFont : ::GetStockObject(DEFAULT_GUI_FONT));
    TEXTMETRICW metrics{};
    ::GetTextMetricsW(dc, &metrics);
    m_nLineHeight = metrics.tmHeight;
    m_nLeading = metrics.tmExternalLeading;

    // lines at "\r", "\n" or "\r\n"
    m_Lines.clear();
    const CString whole(text);
    LONG widest = 0;
    // For example, "a\r\nb\rc" gives the lines "a", "b" and "c", and a trailing break adds one
    // empty line. Each line is padded with a space on both sides, but the widest is measured
    // without the spaces.
    for (int start = 0;;) {
        int end = start;
        while (end < whole.GetLength() && whole[end] != L'\r' && whole[end] != L'\n') ++end;
        const CString line = whole.Mid(start, end - start);
        SIZE size{};
        ::GetTextExtentPoint32W(dc, line.GetString(), line.GetLength(), &size);
        widest = std::max(widest, size.cx);
        m_Lines.push_back(L" " + line + L" ");
        if (end >= whole.GetLength()) break;
        start = end + ((whole[end] == L'\r' && end + 1 < whole.GetLength() && whole[end + 1] == L'\n') ? 2 : 1);
    }
    ::SelectObject(dc, old);
    ::ReleaseDC(m_hWnd, dc);
    m_crText = textClr;
    m_crBack = backClr;

    const int lines = static_cast<int>(m_Lines.size());
    const int textHeight = lines * (m_nLineHeight + m_nLeading);
    const int tipWidth = widest + metrics.tmOverhang + xOffset + 2 * m_nLeading;
    // The tip is at least as tall as the cell; leading above and below is added only for more than
    // one line.
    const int tipHeight = std::max<int>(height, textHeight) + (lines > 1 ? 2 * m_nLeading : 0);
    CURSORINFO cursor{};
    cursor.cbSize = sizeof(cursor);
    ::GetCursorInfo(&cursor);
    RECT work{};
    ::SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    // The tip opens one line height below the cursor and is shifted left to fit the work area's
    // right edge. If it is too low, it moves above the cursor so its bottom ends a line height
    // plus two leadings above the cursor.
    RECT tip{cursor.ptScreenPos.x, cursor.ptScreenPos.y + m_nLineHeight, 0, 0};
    tip.right = tip.left + tipWidth;
    tip.bottom = tip.top + tipHeight;
    if (tip.right > work.right) ::OffsetRect(&tip, work.right - tip.right, 0);
    if (tip.bottom > work.bottom)
        ::OffsetRect(&tip, 0, cursor.ptScreenPos.y - m_nLineHeight - 2 * m_nLeading - tip.bottom);
    // The tip shows only when it would pass the cell's screen rect, or when xOffset is 1. For
    // example, a cell 80 px wide and a tip 120 px wide makes it show.
    const bool larger = tip.right > rect.right - xOffset || tip.bottom > rect.bottom;
    if (!larger && xOffset != 1) return;
    ::SetWindowPos(m_hWnd, HWND_TOP, tip.left, tip.top, tip.right - tip.left, tip.bottom - tip.top,
                   SWP_SHOWWINDOW | SWP_NOACTIVATE);
    HDC paint = ::GetDC(m_hWnd);
    // The tip is painted at once rather than waiting for WM_PAINT.
    Paint(paint);
    ::ReleaseDC(m_hWnd, paint);
    // The capture makes every mouse message come here, so leaving the hover rect or a press can
    // hide the tip.
    SetCapture();
}

void CVexaTitleTip::Paint(HDC dc)
{
    HGDIOBJ old = ::SelectObject(dc, m_hFont ? m_hFont : ::GetStockObject(DEFAULT_GUI_FONT));
    // CLR_DEFAULT keeps the class background or the DC's text colour.
    if (m_crBack != CLR_DEFAULT) {
        RECT clip;
        ::GetClipBox(dc, &clip);
        HBRUSH brush = ::CreateSolidBrush(m_crBack);
        ::FillRect(dc, &clip, brush);
        ::DeleteObject(brush);
    }
    if (m_crText != CLR_DEFAULT) ::SetTextColor(dc, m_crText);
    ::SetBkMode(dc, TRANSPARENT);
    for (size_t i = 0; i < m_Lines.size(); ++i)
        ::TextOutW(dc, 0, static_cast<int>(i) * (m_nLineHeight + m_nLeading) + m_nLeading, m_Lines[i].GetString(),
                   m_Lines[i].GetLength());
    ::SelectObject(dc, old);
}

void CVexaTitleTip::OnPaint()
{
    PAINTSTRUCT ps;
    HDC dc = ::BeginPaint(m_hWnd, &ps);
    Paint(dc);
    ::EndPaint(m_hWnd, &ps);
}

void CVexaTitleTip::PassOn(UINT message, UINT flags, CPoint point)
{
    POINT screen = point;
    ClientToScreen(&screen);
    // The tip is hidden first so that WindowFromPoint finds the window beneath it; the grid is the
    // fallback.
    Hide();
    HWND under = ::WindowFromPoint(screen);
    if (under == nullptr || under == m_hWnd) under = m_pParentWnd ? m_pParentWnd->m_hWnd : nullptr;
    if (under == nullptr) return;
    const LRESULT hit = ::SendMessageW(under, WM_NCHITTEST, 0, MAKELPARAM(screen.x, screen.y));
    // A client-area hit gets the original message in the target's client coordinates; any other
    // hit gets the non-client message with the hit code and screen coordinates. Posting means it
    // is handled after this handler returns.
    if (hit == HTCLIENT) {
        POINT client = screen;
        ::ScreenToClient(under, &client);
        ::PostMessageW(under, message, flags, MAKELPARAM(client.x, client.y));
        return;
    }
    const UINT ncMessage = message == WM_MOUSEMOVE     ? WM_NCMOUSEMOVE
                           : message == WM_RBUTTONDOWN ? WM_NCRBUTTONDOWN
                           : message == WM_MBUTTONDOWN ? WM_NCMBUTTONDOWN
                                                       : WM_NCLBUTTONDOWN;
    ::PostMessageW(under, ncMessage, static_cast<WPARAM>(hit), MAKELPARAM(screen.x, screen.y));
}

void CVexaTitleTip::OnMouseMove(UINT flags, CPoint point)
{
    // Moves inside the hover rect keep the tip.
    if (::PtInRect(&m_rectHover, point)) return;
    PassOn(WM_MOUSEMOVE, flags, point);
}

void CVexaTitleTip::OnLButtonDown(UINT flags, CPoint point)
{
    const DWORD now = ::GetTickCount();
    // Hide sets m_dwLastLButtonDown to 0, so now - 0 is the whole tick count. That count exceeds
    // the double-click time once the system has run longer than it.
    const bool doubleClick = m_dwDblClickMsecs >= now - m_dwLastLButtonDown;
    m_dwLastLButtonDown = now;
    const DWORD previous = m_dwSecondClick;
    m_dwSecondClick = now;
    // Hide does not reset m_dwSecondClick, so two quick presses notify the parent even across a
    // hide. Setting it to 0 keeps a third press from notifying again.
    if (m_dwDblClickMsecs >= now - previous) {
        NotifyParent(GridNotify::DoubleClick);
        m_dwSecondClick = 0;
    }
    PassOn(doubleClick ? WM_LBUTTONDBLCLK : WM_LBUTTONDOWN, flags, point);
}

void CVexaTitleTip::OnRButtonDown(UINT flags, CPoint point)
{
    PassOn(WM_RBUTTONDOWN, flags, point);
}

void CVexaTitleTip::OnMButtonDown(UINT flags, CPoint point)
{
    PassOn(WM_MBUTTONDOWN, flags, point);
}

BOOL CVexaTitleTip::PreTranslateMessage(MSG* msg)
{
    // Key presses hide the tip and are posted to the grid instead of being handled here.
    if (msg->message == WM_KEYDOWN || msg->message == WM_SYSKEYDOWN) {
        Hide();
        if (m_pParentWnd != nullptr) m_pParentWnd->PostMessage(msg->message, msg->wParam, msg->lParam);
        return TRUE;
    }
    // With no focused window, the tip hides and the message is swallowed.
    if (::GetFocus() == nullptr) {
        Hide();
        return TRUE;
    }
    return CWnd::PreTranslateMessage(msg);
}
