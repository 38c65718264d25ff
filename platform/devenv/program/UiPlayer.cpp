/*
 * Plays a scripted list of UI steps on a worker thread against this process's visible dialogs. add
 * checks each step's word count and queues it. _Start clears the state and starts _Thread, which
 * echoes and runs each step through _Run; on the first failing step it counts a failure and
 * cancels every open dialog. _Finish joins the thread, drops the steps and answers the failure
 * count. A "wait" step sets m_dialog, which later control steps reach through _Control, so a wait
 * must come before them. Waits poll every 50 ms up to 30 s per step, or 5 s for text expectations.
 */
#include "UiPlayer.h"

#include <windows.h>

#include <commctrl.h>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "PngWriter.h"
#include "WinStringConvert.h"

namespace DevEnv {

namespace {

// Milliseconds: the limit of each polling step and of each message sent across threads.
constexpr DWORD kStepTimeout = 30000;
constexpr DWORD kExpectTimeout = 5000;
constexpr DWORD kPoll = 50;

std::wstring Wide(const std::string& utf8)
{
    CString text;
    Utf8ToWide(utf8, text);
    return std::wstring(text.GetString(), text.GetString() + text.GetLength());
}

std::string Narrow(const std::wstring& wide)
{
    std::string out;
    WideToUtf8(CString(wide.c_str()), out);
    return out;
}

// Sends with a timeout so a hung window cannot stall the player thread, and answers empty when the
// length query times out. The buffer has room for the terminator and is then cut to the characters
// actually copied.
std::wstring WindowText(HWND hwnd)
{
    DWORD_PTR length = 0;
    if (!SendMessageTimeoutW(hwnd, WM_GETTEXTLENGTH, 0, 0, SMTO_NORMAL, kStepTimeout, &length)) return L"";
    std::wstring text(length + 1, L'\0');
    DWORD_PTR got = 0;
    SendMessageTimeoutW(hwnd, WM_GETTEXT, length + 1, reinterpret_cast<LPARAM>(&text[0]), SMTO_NORMAL, kStepTimeout,
                        &got);
    text.resize(got);
    return text;
}

bool IsDialog(HWND hwnd)
{
    wchar_t name[16] = {};
    GetClassNameW(hwnd, name, 16);
    // "#32770" is the system's dialog window class name.
    return std::wstring(name) == L"#32770";
}

struct Search {
    int id;
    HWND found;
};

// EnumWindows' callback (stdcall on x86, so not a lambda).
BOOL CALLBACK FindDialogStep(HWND hwnd, LPARAM param)
{
    auto* s = reinterpret_cast<Search*>(param);
    DWORD process = 0;
    GetWindowThreadProcessId(hwnd, &process);
    // Skips other processes' windows, hidden windows and non-dialogs. Returning FALSE stops
    // EnumWindows at the first match, which is the topmost because enumeration follows z-order.
    if (process != GetCurrentProcessId() || !IsWindowVisible(hwnd) || !IsDialog(hwnd)) return TRUE;
    if (GetDlgItem(hwnd, s->id) == nullptr) return TRUE;
    s->found = hwnd;
    return FALSE;
}

// The topmost visible dialog of this process holding a control id.
HWND FindDialog(int id)
{
    Search search{id, nullptr};
    EnumWindows(&FindDialogStep, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// Every static text of a window, joined by blanks.
std::wstring StaticTexts(HWND dialog)
{
    std::wstring all;
    for (HWND child = GetWindow(dialog, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT)) {
        wchar_t name[16] = {};
        GetClassNameW(child, name, 16);
        if (std::wstring(name) == L"Static") all += WindowText(child) + L" ";
    }
    return all;
}

bool ParseIp(const std::string& text, DWORD& address)
{
    unsigned parts[4];
    char tail = 0;
    if (std::sscanf(text.c_str(), "%u.%u.%u.%u%c", &parts[0], &parts[1], &parts[2], &parts[3], &tail) != 4)
        return false;
    // Each part must be 0-255.
    for (unsigned p : parts)
        if (p > 255) return false;
    address = MAKEIPADDRESS(parts[0], parts[1], parts[2], parts[3]);
    return true;
}

// Setting a control's state by message does not notify its parent, so the WM_COMMAND a user action
// would produce is sent by hand.
void Notify(HWND control, int code)
{
    const int id = GetDlgCtrlID(control);
    DWORD_PTR ignored = 0;
    SendMessageTimeoutW(GetParent(control), WM_COMMAND, MAKEWPARAM(id, code), reinterpret_cast<LPARAM>(control),
                        SMTO_NORMAL, kStepTimeout, &ignored);
}

}  // namespace

// Queues a step only when its first word is a known operation and its word count matches. "wait"
// may also take a third word, a timeout in seconds. Anything else answers false and is not queued;
// for example {"click","12"} is queued and {"click"} is refused.
bool UiPlayer::add(const std::vector<std::string>& w)
{
    if (w.empty()) return false;
    static const struct {
        const char* name;
        size_t words;
    } forms[] = {{"wait", 2},
                 {"text", 3},
                 {"ip", 3},
                 {"pick", 3},
                 {"check", 3},
                 {"click", 2},
                 {"click-at", 4},
                 {"dblclick-at", 4},
                 {"shot", 2},
                 {"message", 2},
                 {"gone", 1},
                 {"expect-text", 3},
                 {"expect-contains", 3},
                 {"sleep", 2},
                 {"check-found", 2}};
    for (const auto& form : forms)
        if (w[0] == form.name && (w.size() == form.words || (w[0] == "wait" && w.size() == 3))) {
            m_steps.push_back(w);
            return true;
        }
    return false;
}

void UiPlayer::_Start()
{
    m_failures = 0;
    m_dialog = nullptr;
    // The thread reads m_steps, so the steps must stay untouched until _Finish has joined it.
    m_thread = CreateThread(nullptr, 0, &UiPlayer::_Thread, this, 0, nullptr);
}

int UiPlayer::_Finish()
{
    if (m_thread != nullptr) {
        WaitForSingleObject(m_thread, INFINITE);
        CloseHandle(m_thread);
        m_thread = nullptr;
    } else {
        // A thread that never started counts as one failure.
        ++m_failures;
    }
    m_steps.clear();
    return m_failures;
}

DWORD WINAPI UiPlayer::_Thread(LPVOID self)
{
    auto* player = static_cast<UiPlayer*>(self);
    for (const auto& step : player->m_steps) {
        std::string line;
        for (const auto& word : step) line += " " + word;
        std::printf("  ui%s\n", line.c_str());
        // Flushed so each step's echo is out before the step acts.
        std::fflush(stdout);
        if (!player->_Run(step)) {
            std::printf("  EXPECTATION FAILED: ui%s\n", line.c_str());
            ++player->m_failures;
            // Cancelling the open dialogs ends the modal loops they run, so the waiting side can
            // finish.
            player->_CancelAll();
            break;
        }
    }
    return 0;
}

HWND UiPlayer::_Control(int id)
{
    // Null when no wait has found a dialog yet or that dialog has since been destroyed.
    return m_dialog != nullptr && IsWindow(m_dialog) ? GetDlgItem(m_dialog, id) : nullptr;
}

bool UiPlayer::_WaitDialog(int id, DWORD ms)
{
    // Polls up to ms plus one interval; a timeout word of 2 gives 2000 ms.
    for (DWORD waited = 0; waited <= ms; waited += kPoll) {
        if (HWND found = FindDialog(id)) {
            m_dialog = found;
            Sleep(200);  // let the dialog finish its WM_INITDIALOG work and paint
            return true;
        }
        Sleep(kPoll);
    }
    return false;
}

bool UiPlayer::_Run(const std::vector<std::string>& s)
{
    const std::string& op = s[0];
    const int id = s.size() > 1 ? std::atoi(s[1].c_str()) : 0;
    DWORD_PTR ignored = 0;
    if (op == "wait") return _WaitDialog(id, s.size() > 2 ? DWORD(std::atoi(s[2].c_str())) * 1000 : kStepTimeout);
    // The comma operator yields true once the sleep is over.
    if (op == "sleep") return Sleep(DWORD(std::atoi(s[1].c_str()))), true;
    if (op == "shot") return _Shot(s[1]);
    if (op == "message") return _Message(s[1]);
    if (op == "gone") {
        for (DWORD waited = 0; waited <= kStepTimeout; waited += kPoll) {
            // Succeeds once the current dialog is unset, destroyed or hidden.
            if (m_dialog == nullptr || !IsWindow(m_dialog) || !IsWindowVisible(m_dialog)) return true;
            Sleep(kPoll);
        }
        return false;
    }
    HWND control = _Control(id);
    // Every step below acts on a control of the current dialog, so an id it lacks fails the step.
    if (control == nullptr) return false;
    if (op == "text") {
        const std::wstring text = Wide(s[2]);
        return SendMessageTimeoutW(control, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()), SMTO_NORMAL,
                                   kStepTimeout, &ignored) != 0;
    }
    if (op == "ip") {
        // The word "-" clears the address control instead of setting it.
        if (s[2] == "-")
            return SendMessageTimeoutW(control, IPM_CLEARADDRESS, 0, 0, SMTO_NORMAL, kStepTimeout, &ignored);
        DWORD address = 0;
        return ParseIp(s[2], address) &&
               SendMessageTimeoutW(control, IPM_SETADDRESS, 0, address, SMTO_NORMAL, kStepTimeout, &ignored);
    }
    if (op == "pick") {
        // exact text: the combo box's own search ignores case and takes prefixes
        const std::wstring wanted = Wide(s[2]);
        const int count = int(SendMessageW(control, CB_GETCOUNT, 0, 0));
        for (int i = 0; i < count; ++i) {
            const int length = int(SendMessageW(control, CB_GETLBTEXTLEN, WPARAM(i), 0));
            // CB_GETLBTEXTLEN answers CB_ERR, a negative value, for an entry it cannot read, so
            // that entry is skipped.
            if (length < 0) continue;
            std::wstring entry(size_t(length) + 1, L'\0');
            SendMessageW(control, CB_GETLBTEXT, WPARAM(i), reinterpret_cast<LPARAM>(&entry[0]));
            entry.resize(size_t(length));
            if (entry != wanted) continue;
            SendMessageW(control, CB_SETCURSEL, WPARAM(i), 0);
            Notify(control, CBN_SELCHANGE);
            return true;
        }
        return false;
    }
    if (op == "check") {
        SendMessageW(control, BM_SETCHECK, s[2] == "1" ? BST_CHECKED : BST_UNCHECKED, 0);
        Notify(control, BN_CLICKED);
        return true;
    }
    // Posted rather than sent, so a click that opens a modal dialog does not block the player
    // thread.
    if (op == "click") return PostMessageW(control, BM_CLICK, 0, 0) != 0;
    if (op == "check-found") return _CheckFound(control);
    if (op == "click-at" || op == "dblclick-at") {
        // The x and y words are client coordinates of the control, in pixels.
        const LPARAM at = MAKELPARAM(std::atoi(s[2].c_str()), std::atoi(s[3].c_str()));
        PostMessageW(control, WM_LBUTTONDOWN, MK_LBUTTON, at);
        PostMessageW(control, WM_LBUTTONUP, 0, at);
        if (op == "dblclick-at") {
            PostMessageW(control, WM_LBUTTONDBLCLK, MK_LBUTTON, at);
            PostMessageW(control, WM_LBUTTONUP, 0, at);
        }
        // Posted messages are not awaited, so a fixed pause gives the UI thread time to handle
        // them.
        Sleep(300);
        return true;
    }
    if (op == "expect-text" || op == "expect-contains") {
        const std::wstring wanted = Wide(s[2]);
        std::wstring text;
        for (DWORD waited = 0; waited <= kExpectTimeout; waited += kPoll) {
            text = WindowText(control);
            // "expect-text" needs an exact match and "expect-contains" a substring; the last text
            // read is printed on timeout.
            if (op == "expect-text" ? text == wanted : text.find(wanted) != std::wstring::npos) return true;
            Sleep(kPoll);
        }
        std::printf("  the text is \"%s\"\n", Narrow(text).c_str());
        return false;
    }
    return false;
}

bool UiPlayer::_Message(const std::string& text)
{
    const std::wstring wanted = Wide(text);
    for (DWORD waited = 0; waited <= kStepTimeout; waited += kPoll) {
        // a message box: a dialog whose static texts hold the words
        HWND box = FindDialog(IDOK);
        if (box == nullptr) box = FindDialog(IDCANCEL);
        // A message box is any dialog with OK or Cancel other than the current one. It counts only
        // when its static texts contain the wanted words, and it is then closed with OK, or with
        // Cancel if it has no OK button.
        if (box != nullptr && box != m_dialog) {
            const std::wstring texts = StaticTexts(box);
            if (texts.find(wanted) != std::wstring::npos) {
                std::printf("  message box: %s\n", Narrow(texts).c_str());
                HWND button = GetDlgItem(box, IDOK);
                PostMessageW(button != nullptr ? button : GetDlgItem(box, IDCANCEL), BM_CLICK, 0, 0);
                Sleep(200);
                return true;
            }
        }
        Sleep(kPoll);
    }
    return false;
}

bool UiPlayer::_Capture(HWND hwnd, int& width, int& height, std::vector<uint32_t>& pixels)
{
    RECT rect;
    // Copies the client area into a 32-bit top-down DIB. Read as a uint32, each pixel is
    // 0x00RRGGBB, which _CheckFound relies on.
    if (hwnd == nullptr || !IsWindow(hwnd) || !GetClientRect(hwnd, &rect)) return false;
    width = rect.right;
    height = rect.bottom;
    if (width <= 0 || height <= 0) return false;
    // Forces a full repaint, then pauses so the painting has landed before the copy.
    RedrawWindow(hwnd, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN | RDW_FRAME);
    Sleep(200);
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;  // top-down
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HDC screen = GetDC(hwnd);
    HDC memory = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (bitmap != nullptr) {
        HGDIOBJ old = SelectObject(memory, bitmap);
        BitBlt(memory, 0, 0, width, height, screen, 0, 0, SRCCOPY);
        // Completes pending GDI drawing before the DIB bits are read.
        GdiFlush();
        const auto* first = static_cast<const uint32_t*>(bits);
        pixels.assign(first, first + size_t(width) * size_t(height));
        SelectObject(memory, old);
        DeleteObject(bitmap);
    }
    DeleteDC(memory);
    ReleaseDC(hwnd, screen);
    return bitmap != nullptr;
}

bool UiPlayer::_Shot(const std::string& name)
{
    int width = 0, height = 0;
    std::vector<uint32_t> pixels;
    if (!_Capture(m_dialog, width, height, pixels)) return false;
    // An existing folder makes this call fail harmlessly; only the PNG write decides the step.
    CreateDirectoryW(Wide(m_screens).c_str(), nullptr);
    const std::string path = m_screens + "/" + name + ".png";
    const bool ok = png::Write(path, width, height, pixels.data());
    std::printf("  screenshot %s: %s\n", path.c_str(), ok ? "written" : "FAILED");
    return ok;
}

// Finds the highlighted row by scanning the column at three quarters of the width for the system
// highlight colour. It then scans that row's middle line from the left to the first highlighted
// pixel and clicks 8 pixels before it. For example, at width 400 it scans x=300; if rows 40 to 57
// match, the middle is 48, and a first highlight at x=60 sends the click to (52,48).
bool UiPlayer::_CheckFound(HWND grid)
{
    Sleep(300);
    int width = 0, height = 0;
    std::vector<uint32_t> pixels;
    if (!_Capture(grid, width, height, pixels)) return false;
    const COLORREF highlight = GetSysColor(COLOR_HIGHLIGHT);
    const uint32_t wanted =
        (uint32_t(GetRValue(highlight)) << 16) | (uint32_t(GetGValue(highlight)) << 8) | GetBValue(highlight);
    auto at = [&](int x, int y) { return pixels[size_t(y) * size_t(width) + size_t(x)] & 0xFFFFFF; };
    // the selected row: the rows whose right half is highlighted
    int top = -1, bottom = -1;
    for (int y = 0; y < height; ++y) {
        if (at(width * 3 / 4, y) != wanted) continue;
        if (top < 0) top = y;
        bottom = y;
    }
    if (top < 0) return false;
    const int middle = (top + bottom) / 2;
    int text = 0;
    while (text < width && at(text, middle) != wanted) ++text;
    // Fails when the highlight starts within 12 pixels of the left edge or is missing from the
    // middle line.
    if (text < 12 || text >= width) return false;
    const LPARAM point = MAKELPARAM(text - 8, middle);
    PostMessageW(grid, WM_LBUTTONDOWN, MK_LBUTTON, point);
    PostMessageW(grid, WM_LBUTTONUP, 0, point);
    Sleep(300);
    return true;
}

void UiPlayer::_CancelAll()
{
    // Closes this process's dialogs, topmost first, until none is left, so
    // that the export's modal loops end.
    for (int round = 0; round < 20; ++round) {
        // Bounded at 20 rounds so a dialog that ignores the cancel cannot keep the thread looping.
        // Each pause gives the closed dialog time to go before the next search.
        HWND dialog = FindDialog(IDCANCEL);
        if (dialog == nullptr) dialog = FindDialog(IDOK);
        if (dialog == nullptr) return;
        PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
        Sleep(500);
    }
}

}  // namespace DevEnv
