/*
 * Implements the window-test helpers. The host window registers its class on first use and records
 * each WM_NOTIFY by the payload shape its code implies. The canvas reads pixels straight from a
 * 32-bit DIB after flushing GDI, and Screenshot repaints the window, copies its client area into
 * such a canvas and writes it as PNG. The message box recorder swaps in a handler that logs and
 * answers, restoring the previous one on destruction. The dialog template grows a WORD vector item
 * by item and keeps the header's item count current.
 */
#include "WindowTest.h"

#include <cstring>

#include "PngWriter.h"

BOOL HostWnd::CreateHost(int width, int height, LPCTSTR title)
{
    static const wchar_t* className = L"VarnelGridTestHost";
    WNDCLASSW wc{};
    // The class is registered only when the lookup fails, so later hosts reuse it instead of
    // registering twice.
    if (!::GetClassInfoW(AfxGetInstanceHandle(), className, &wc)) {
        wc.lpfnWndProc = ::DefWindowProcW;
        wc.hInstance = AfxGetInstanceHandle();
        wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_BTNFACE + 1));
        wc.lpszClassName = className;
        wc.hCursor = ::LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
        ::RegisterClassW(&wc);
    }
    // Grows the rectangle by frame and caption so the client area is exactly width by height, e.g.
    // 640 by 480.
    RECT frame{0, 0, width, height};
    ::AdjustWindowRectEx(&frame, WS_OVERLAPPEDWINDOW, FALSE, 0);
    const RECT placed{40, 40, 40 + frame.right - frame.left, 40 + frame.bottom - frame.top};
    if (!CreateEx(0, className, title, WS_OVERLAPPEDWINDOW | WS_VISIBLE | WS_CLIPCHILDREN, placed, nullptr, 0))
        return FALSE;
    UpdateWindow();
    return TRUE;
}

BOOL HostWnd::OnNotify(WPARAM, LPARAM lParam, LRESULT* result)
{
    const auto* header = reinterpret_cast<const NMHDR*>(lParam);
    const int code = static_cast<int>(header->code);
    // Only GetDispInfo carries a GridDispInfo; the host's display callback, if set, answers with
    // the cell's text.
    if (code == GridNotify::GetDispInfo) {
        auto* info = reinterpret_cast<GridDispInfo*>(lParam);
        notes.push_back({header->code, info->item.row, info->item.col, header->idFrom});
        if (display != nullptr) info->item.strText = display(info->item.row, info->item.col);
    } else if (code == GridNotify::CacheHint) {
        // A cache hint names no cell, so its note gets row and column -1 and the range goes to
        // hints.
        notes.push_back({header->code, -1, -1, header->idFrom});
        hints.push_back(reinterpret_cast<const GridCacheHint*>(lParam)->range);
    } else {
        const auto* info = reinterpret_cast<const GridNotifyInfo*>(lParam);
        notes.push_back({header->code, info->iRow, info->iColumn, header->idFrom});
    }
    *result = 0;
    return TRUE;
}

MemoryCanvas::MemoryCanvas(int width, int height, COLORREF fill) : m_width(width), m_height(height)
{
    m_dc.CreateCompatibleDC(nullptr);
    void* bits = nullptr;
    m_bitmap.CreateDIB32(width, height, &bits);
    m_bits = static_cast<uint32_t*>(bits);
    // The previous bitmap is kept so the destructor can select it back before the DIB is
    // destroyed.
    m_old = m_dc.SelectObject(&m_bitmap);
    const RECT all{0, 0, width, height};
    m_dc.FillSolidRect(&all, fill);
}

MemoryCanvas::~MemoryCanvas()
{
    m_dc.SelectObject(m_old);
}

COLORREF MemoryCanvas::Pixel(int x, int y) const
{
    ::GdiFlush();
    // Rows are top-down and row-major, so x and y must lie inside the canvas; blue is the low byte
    // and red sits in bits 16 to 23, which RGB reorders into COLORREF.
    const uint32_t p = m_bits[static_cast<size_t>(y) * static_cast<size_t>(m_width) + static_cast<size_t>(x)];
    return RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
}

int MemoryCanvas::CountNot(const RECT& r, COLORREF colour) const
{
    int count = 0;
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x)
            if (Pixel(x, y) != colour) ++count;
    return count;
}

void PumpMessages(DWORD ms)
{
    const DWORD start = ::GetTickCount();
    do {
        MSG msg;
        while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            ::TranslateMessage(&msg);
            ::DispatchMessageW(&msg);
        }
        // With ms 0 the loop drains the queue once and never sleeps; otherwise it sleeps 10 ms per
        // pass, and the unsigned subtraction survives tick wraparound.
        if (ms != 0) ::Sleep(10);
    } while (::GetTickCount() - start < ms);
}

std::string ScreensDir()
{
    return VARNEL_SCREENS_DIR;
}

bool Screenshot(HWND hwnd, const std::string& name)
{
    // the client area: under a display without a window manager wine leaves
    // the frame and caption undrawn
    RECT rect;
    if (!::GetClientRect(hwnd, &rect)) return false;
    const int width = rect.right - rect.left, height = rect.bottom - rect.top;
    if (width <= 0 || height <= 0) return false;
    ::RedrawWindow(hwnd, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN | RDW_FRAME);
    PumpMessages(100);
    MemoryCanvas canvas(width, height, RGB(0, 0, 0));
    HDC source = ::GetDC(hwnd);
    ::BitBlt(canvas.dc()->GetSafeHdc(), 0, 0, width, height, source, 0, 0, SRCCOPY);
    ::ReleaseDC(hwnd, source);
    ::GdiFlush();
    const std::string screens = ScreensDir();
    // Each char is widened byte by byte, which keeps ASCII paths intact.
    const std::wstring dir(screens.begin(), screens.end());
    ::CreateDirectoryW(dir.c_str(), nullptr);
    return png::Write(ScreensDir() + "/" + name + ".png", width, height, canvas.bits());
}

namespace {
int RecordBox(LPCTSTR text, UINT type, UINT id)
{
    // Every box is answered IDOK, so code under test never waits on a modal box.
    MessageBoxRecorder::Records().push_back({CString(text), type, id});
    return IDOK;
}
}  // namespace

// The handler is installed in the initializer, saving the previous one for the destructor; each
// recorder starts with an empty log.
MessageBoxRecorder::MessageBoxRecorder() : m_previous(AfxSetMessageBoxHandler(&RecordBox))
{
    Records().clear();
}

MessageBoxRecorder::~MessageBoxRecorder()
{
    AfxSetMessageBoxHandler(m_previous);
}

std::vector<MessageBoxRecord>& MessageBoxRecorder::Records()
{
    static std::vector<MessageBoxRecord> records;
    return records;
}

DialogTemplate::DialogTemplate(LPCTSTR title, short cx, short cy, LPCTSTR font, WORD pointSize)
{
    DLGTEMPLATE header{};
    header.style = DS_SETFONT | DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU;
    header.cx = cx;
    header.cy = cy;
    // The header's bytes are copied as WORDs, half its size in words.
    m_words.resize(sizeof header / 2);
    std::memcpy(m_words.data(), &header, sizeof header);
    m_words.push_back(0);  // no menu
    m_words.push_back(0);  // the predefined dialog class
    Text(title);
    // With DS_SETFONT the point size and font name follow the title.
    m_words.push_back(pointSize);
    Text(font);
}

void DialogTemplate::Align()
{
    // Items must start on a DWORD boundary; an odd WORD count gets one zero WORD of padding.
    if (m_words.size() % 2 != 0) m_words.push_back(0);  // DWORD boundary
}

void DialogTemplate::Text(LPCTSTR text)
{
    for (; *text != 0; ++text) m_words.push_back(static_cast<WORD>(*text));
    m_words.push_back(0);
}

void DialogTemplate::Add(LPCTSTR className, LPCTSTR text, WORD id, short x, short y, short cx, short cy, DWORD style)
{
    Align();
    DLGITEMTEMPLATE item{};
    item.style = style | WS_CHILD | WS_VISIBLE;
    item.x = x;
    item.y = y;
    item.cx = cx;
    item.cy = cy;
    item.id = id;
    const size_t at = m_words.size();
    m_words.resize(at + sizeof item / 2);
    std::memcpy(m_words.data() + at, &item, sizeof item);
    Text(className);
    Text(text);
    m_words.push_back(0);  // no creation data
    // The header is re-read after the resizes, since the vector may have moved; cdit counts the
    // items added.
    auto* header = reinterpret_cast<DLGTEMPLATE*>(m_words.data());
    header->cdit++;
}
