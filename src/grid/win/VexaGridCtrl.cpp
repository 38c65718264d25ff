/*
 * Implements the grid window itself: its class registration, creation, subclassing and
 * destruction, and the window hooks that the model and layout call. Repaints only happen while the
 * window exists and drawing is allowed. Every notification (cell codes, display requests, cache
 * hints) is sent synchronously as WM_NOTIFY to GetOwnerWindow and returns the receiver's result,
 * or 0 when there is none. Text is measured with the cell's font in a given DC, or in a temporary
 * client DC. Create must run after construction, because it sizes the row-height and column-width
 * arrays from the default cell.
 */
#include "VexaGridCtrl.h"

#include <optional>
#include <utility>

IMPLEMENT_DYNCREATE(CVexaGridCtrl, CWnd)

BEGIN_MESSAGE_MAP(CVexaGridCtrl, CWnd)
ON_WM_PAINT()
ON_WM_ERASEBKGND()
ON_WM_SIZE()
ON_WM_GETDLGCODE()
ON_WM_HSCROLL()
ON_WM_VSCROLL()
ON_WM_MOUSEWHEEL()
ON_WM_MOUSEMOVE()
ON_WM_LBUTTONDOWN()
ON_WM_LBUTTONUP()
ON_WM_LBUTTONDBLCLK()
ON_WM_SETCURSOR()
ON_WM_SYSCOLORCHANGE()
ON_MESSAGE(WM_SETFONT, OnSetFontMessage)
ON_MESSAGE(WM_GETFONT, OnGetFontMessage)
ON_WM_DESTROY()
ON_WM_RBUTTONDOWN()
ON_WM_RBUTTONUP()
ON_WM_CAPTURECHANGED()
ON_WM_TIMER()
ON_WM_KEYDOWN()
ON_WM_CHAR()
ON_MESSAGE(WM_IME_CHAR, OnImeChar)
ON_NOTIFY(GridNotify::EndEdit, 8, OnEditorEnd)
ON_COMMAND(GridCommand::Copy, OnEditCopy)
ON_COMMAND(GridCommand::Cut, OnEditCut)
ON_COMMAND(GridCommand::Paste, OnEditPaste)
ON_COMMAND(GridCommand::SelectAll, OnEditSelectAll)
ON_UPDATE_COMMAND_UI(GridCommand::Copy, OnUpdateEditCopy)
ON_UPDATE_COMMAND_UI(GridCommand::Cut, OnUpdateEditCut)
ON_UPDATE_COMMAND_UI(GridCommand::Paste, OnUpdateEditPaste)
ON_UPDATE_COMMAND_UI(GridCommand::SelectAll, OnUpdateEditSelectAll)
END_MESSAGE_MAP()

CVexaGridCtrl::CVexaGridCtrl(int rows, int cols, int fixedRows, int fixedCols)
    : CGridInput(rows, cols, fixedRows, fixedCols)
{
    // The wheel step is read once here for this grid.
    SetMouseScrollLines(ReadMouseScrollLines());
    RegisterWindowClass();
    // A failed OLE start only shows a message box; construction goes on.
    if (!AfxOleIsInitialized() && !AfxOleInit())
        AfxMessageBox(L"OLE initialization failed. Make sure that the OLE libraries are the correct version", MB_OK);
}

// m_bDestroying is set before the items are deleted. The clipboard flush comes last, after the
// window is gone.
CVexaGridCtrl::~CVexaGridCtrl()
{
    m_bDestroying = 1;
    DeleteAllItems();
    if (m_bTitleTips) DestroyTitleTip();
    DestroyWindow();
    FlushClipboardSource();
}

// Registering a second time is a no-op. A failed registration throws a resource exception instead
// of returning FALSE. CS_DBLCLKS is what makes Windows send the double-click messages that the
// message map handles.
BOOL CVexaGridCtrl::RegisterWindowClass()
{
    HINSTANCE instance = AfxGetInstanceHandle();
    WNDCLASSW wc{};
    if (::GetClassInfoW(instance, WindowClassName, &wc)) return TRUE;
    wc.style = CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW;
    wc.lpfnWndProc = ::DefWindowProcW;
    wc.hInstance = instance;
    wc.hCursor = ::LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
    wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_BTNFACE + 1));
    wc.lpszClassName = WindowClassName;
    if (!::RegisterClassW(&wc)) AfxThrowResourceException();
    return TRUE;
}

// The new arrays are built first and only then moved or swapped in, so a bad_alloc leaves the old
// arrays untouched while Create returns FALSE. Every column starts as a duplicate.
BOOL CVexaGridCtrl::Create(const RECT& rect, CWnd* parent, UINT id, DWORD style)
{
    if (!CWnd::Create(WindowClassName, nullptr, style, rect, parent, id)) return FALSE;
    const UINT height = static_cast<UINT>(m_cellDefault->GetHeight());
    const UINT width = static_cast<UINT>(m_cellDefault->GetWidth());
    try {
        std::vector<UINT> heights(static_cast<size_t>(m_nRows), height), widths(static_cast<size_t>(m_nCols), width);
        std::vector<bool> duplicates(static_cast<size_t>(m_nCols), true);
        m_arRowHeights.assign(std::move(heights));
        m_arColWidths.swap(widths);
        m_arColDuplicates.swap(duplicates);
    } catch (const std::bad_alloc&) {
        return FALSE;
    }
    return TRUE;
}

void CVexaGridCtrl::PreSubclassWindow()
{
    CWnd::PreSubclassWindow();
    // The guard is one static shared by all grids. MoveWindow would reach this method again.
    static bool inside = false;  // moving the window below must not come back here
    if (inside) return;
    inside = true;
    ModifyStyleEx(0, WS_EX_CLIENTEDGE);
    CRect rect;
    GetWindowRect(rect);
    if (CWnd* parent = GetParent()) parent->ScreenToClient(rect);
    // Growing the window by one pixel and then shrinking it back resizes it twice, so it is laid
    // out again with the client edge just added.
    rect.InflateRect(1, 1);
    MoveWindow(rect);
    rect.DeflateRect(1, 1);
    MoveWindow(rect);
    inside = false;
}

CWnd* CVexaGridCtrl::GetOwnerWindow() const
{
    // Returns null until the window exists.
    if (m_hWnd == nullptr) return nullptr;
    if (CWnd* owner = GetOwner()) return owner;
    return GetParent();
}

void CVexaGridCtrl::SizeToClient()
{
    CRect client;
    GetClientRect(client);
    const CGridDefaultCell* def = GetDefaultCell(FALSE, FALSE);
    // Guards the divisions. For example, a 400 x 200 client area with 80 x 20 default cells gives
    // 6 columns and 11 rows before the expansion.
    if (def->GetWidth() <= 0 || def->GetHeight() <= 0) return;
    SetColumnCount(client.Width() / def->GetWidth() + 1);
    SetRowCount(client.Height() / def->GetHeight() + 1);
    SetFixedRowCount(1);
    SetFixedColumnCount(1);
    ExpandColumnsToFit(TRUE);
    ExpandRowsToFit(TRUE);
    ExpandColumnsToFit(TRUE);
}

// ---- hooks

void CVexaGridCtrl::Refresh()
{
    if (m_hWnd != nullptr && m_bAllowDraw) Invalidate();
}

BOOL CVexaGridCtrl::RedrawCell(int row, int col)
{
    CRect rect;
    // FALSE when there is no window, drawing is off or the cell has no rectangle. The rectangle
    // grows by one pixel right and down, so its last pixel column and row are repainted too.
    if (m_hWnd == nullptr || !m_bAllowDraw || !GetCellRect(row, col, rect)) return FALSE;
    rect.right += 1;
    rect.bottom += 1;
    InvalidateRect(rect, FALSE);
    return TRUE;
}

void CVexaGridCtrl::InvalidateCellRect(const RECT& rect)
{
    if (m_hWnd != nullptr) InvalidateRect(&rect, FALSE);
}

LRESULT CVexaGridCtrl::SendMessageToParent(int row, int col, int code)
{
    CWnd* receiver = GetOwnerWindow();
    if (receiver == nullptr || !receiver->IsWindow()) return 0;
    GridNotifyInfo info{};
    info.hdr.hwndFrom = m_hWnd;
    info.hdr.idFrom = static_cast<UINT_PTR>(GetDlgCtrlID());
    info.hdr.code = static_cast<UINT>(code);
    info.iRow = row;
    info.iColumn = col;
    // idFrom doubles as WPARAM, as WM_NOTIFY expects.
    return receiver->SendMessage(WM_NOTIFY, info.hdr.idFrom, reinterpret_cast<LPARAM>(&info));
}

LRESULT CVexaGridCtrl::SendDisplayRequestToParent(GridDispInfo* info)
{
    CWnd* receiver = GetOwnerWindow();
    // The caller owns info; its header is overwritten before sending.
    if (info == nullptr || receiver == nullptr || !receiver->IsWindow()) return 0;
    info->hdr.hwndFrom = m_hWnd;
    info->hdr.idFrom = static_cast<UINT_PTR>(GetDlgCtrlID());
    info->hdr.code = static_cast<UINT>(GridNotify::GetDispInfo);
    return receiver->SendMessage(WM_NOTIFY, info->hdr.idFrom, reinterpret_cast<LPARAM>(info));
}

LRESULT CVexaGridCtrl::SendCacheHintToParent(const CCellRange& range)
{
    CWnd* receiver = GetOwnerWindow();
    if (receiver == nullptr || !receiver->IsWindow()) return 0;
    GridCacheHint hint{};
    hint.hdr.hwndFrom = m_hWnd;
    hint.hdr.idFrom = static_cast<UINT_PTR>(GetDlgCtrlID());
    hint.hdr.code = static_cast<UINT>(GridNotify::CacheHint);
    hint.range = range;
    return receiver->SendMessage(WM_NOTIFY, hint.hdr.idFrom, reinterpret_cast<LPARAM>(&hint));
}

BOOL CVexaGridCtrl::MeasureCellText(const CGridCellBase& cell, LPCTSTR text, CDC* dc, SIZE& size)
{
    std::optional<CClientDC> windowDC;
    if (dc == nullptr) {
        if (m_hWnd == nullptr) return FALSE;
        // The optional keeps the temporary client DC alive until the method returns.
        dc = &windowDC.emplace(this);
    }
    if (dc->GetSafeHdc() == nullptr) return FALSE;
    CFont* font = cell.GetFontObject();
    CFont* old = font ? dc->SelectObject(font) : nullptr;
    const UINT format = cell.GetFormat();
    // Multi-line wrapped text is measured as the widest '\n' line, then drawn with DT_CALCRECT in
    // that width plus one to get its height. For "ab\ncdef" with lines of 14 and 28 pixels, the
    // rectangle is 29 pixels wide. Since start may equal the length, a trailing newline gives one
    // empty last line, and the loop ends when start passes the length.
    if ((format & DT_WORDBREAK) != 0 && (format & DT_SINGLELINE) == 0) {
        // the widest line, then the text wrapped in that width
        const CString all(text);
        LONG widest = 0;
        for (int start = 0; start <= all.GetLength();) {
            int end = all.Find(L'\n', start);
            if (end < 0) end = all.GetLength();
            const SIZE line = dc->GetTextExtent(all.Mid(start, end - start));
            if (line.cx > widest) widest = line.cx;
            start = end + 1;
        }
        CRect rect(0, 0, widest + 1, 0);
        dc->DrawText(all, rect, format | DT_CALCRECT);
        size = SIZE{rect.Width(), rect.Height()};
    } else {
        size = dc->GetTextExtent(text, static_cast<int>(wcslen(text)));
    }
    if (old != nullptr) dc->SelectObject(old);
    return TRUE;
}

BOOL CVexaGridCtrl::GetImageSize(int image, SIZE& size) const
{
    // FALSE without an image list or for an index outside it.
    if (m_pImageList == nullptr || image < 0 || image >= m_pImageList->GetImageCount()) return FALSE;
    IMAGEINFO info{};
    if (!m_pImageList->GetImageInfo(image, &info)) return FALSE;
    size = SIZE{info.rcImage.right - info.rcImage.left, info.rcImage.bottom - info.rcImage.top};
    return TRUE;
}

// ---- painting

BOOL CVexaGridCtrl::OnEraseBkgnd(CDC*)
{
    // Reports the background as erased, so Windows paints nothing before WM_PAINT.
    return TRUE;
}

void CVexaGridCtrl::OnSize(UINT, int, int)
{
    // Shared by all grids, like the guard in PreSubclassWindow.
    static bool inside = false;  // the scroll bars' appearing resizes the window again
    if (inside) return;
    inside = true;
    if (!m_bDropTargetTried) {
        m_bDropTargetTried = true;
        RegisterDropTarget();
    }
    // Any in-place edit ends before the default handling and the scroll-bar reset.
    EndEditing();
    Default();
    ResetScrollBars();
    inside = false;
}

UINT CVexaGridCtrl::OnGetDlgCode()
{
    // The dialog code depends on whether Ctrl is held down.
    return GetDlgCode(IsKeyHeld(VK_CONTROL));
}
