/*
 * Binds window handles to CWnd objects and dispatches their messages. A permanent map holds
 * objects created or subclassed here, and FromHandle adds temporary wrappers for all other
 * handles. CreateEx installs a CBT hook so the object is attached and its window procedure
 * replaced with AfxWndProc before the new window gets its first messages. AfxWndProc looks up the
 * object, runs WindowProc, which searches the message maps and falls back to the saved or default
 * procedure, and detaches the object at WM_NCDESTROY. Exceptions are caught before they return
 * into system code.
 */
#include "AfxWnd.h"

#include <cwchar>
#include <memory>
#include <unordered_map>

#include "AfxDialog.h"

IMPLEMENT_DYNAMIC(CCmdTarget, CObject)
IMPLEMENT_DYNCREATE(CWnd, CCmdTarget)

const AFX_MSGMAP* CCmdTarget::GetThisMessageMap()
{
    // The entry with a null pfnThunk ends the list, and the null base map getter ends the chain at
    // this class.
    static const AFX_MSGMAP_ENTRY entries[] = {{0, 0, 0, 0, nullptr}};
    static const AFX_MSGMAP map = {nullptr, entries};
    return &map;
}

// The handle map: permanent objects (created or subclassed here) and the
// temporary wrappers of FromHandle.
struct AfxWndMap {
    // Only objects registered by Attach, looked up by AfxWndProc for every message.
    std::unordered_map<HWND, CWnd*> permanent;
    // Owned wrappers that only borrow their handles; AfxDeleteTempMaps drops them.
    std::unordered_map<HWND, std::unique_ptr<CWnd>> temporary;
    CWnd* creating = nullptr;  // the object whose window CreateEx is making
    // Set only between BeginCreation and EndCreation.
    HHOOK hook = nullptr;

    static AfxWndMap& Get()
    {
        static AfxWndMap map;
        return map;
    }
};

HINSTANCE AfxGetInstanceHandle()
{
    // FROM_ADDRESS finds the module that contains this function, so code built into a DLL gets the
    // DLL's handle, and UNCHANGED_REFCOUNT takes no reference that would need releasing.
    HMODULE module = nullptr;
    ::GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                         reinterpret_cast<LPCWSTR>(&AfxGetInstanceHandle), &module);
    return module;
}

CWnd* CWnd::FromHandlePermanent(HWND hwnd)
{
    auto& map = AfxWndMap::Get().permanent;
    const auto it = map.find(hwnd);
    return it == map.end() ? nullptr : it->second;
}

CWnd* CWnd::FromHandle(HWND hwnd)
{
    if (hwnd == nullptr) return nullptr;
    // An attached object always wins over a temporary wrapper for the same handle.
    if (CWnd* wnd = FromHandlePermanent(hwnd)) return wnd;
    auto& slot = AfxWndMap::Get().temporary[hwnd];
    if (!slot) {
        slot = std::make_unique<CWnd>();
        slot->m_hWnd = hwnd;
    }
    return slot.get();
}

// Also clears the DC and GDI wrappers, so every pointer from the FromHandle and SelectObject
// functions is invalid afterwards.
void AfxDeleteTempMaps()
{
    for (auto& [hwnd, wnd] : AfxWndMap::Get().temporary) wnd->m_hWnd = nullptr;  // not ours to destroy
    AfxWndMap::Get().temporary.clear();
    AfxDeleteTempDCs();
}

CWnd::~CWnd()
{
    // Only the registered owner destroys its window; temporary wrappers and detached objects never
    // do.
    if (m_hWnd != nullptr && FromHandlePermanent(m_hWnd) == this) {
        if (::IsWindow(m_hWnd))
            ::DestroyWindow(m_hWnd);  // WM_NCDESTROY detaches
        else
            AfxWndMap::Get().permanent.erase(m_hWnd);
    }
}

BOOL CWnd::Attach(HWND hwnd)
{
    // Fails for a null handle, an object that already has a window, or a handle that another
    // object owns.
    if (hwnd == nullptr || m_hWnd != nullptr || FromHandlePermanent(hwnd) != nullptr) return FALSE;
    auto& temps = AfxWndMap::Get().temporary;
    // A temporary wrapper for the same handle is retired with its handle cleared, so FromHandle
    // now returns this object.
    if (auto it = temps.find(hwnd); it != temps.end()) {
        it->second->m_hWnd = nullptr;
        temps.erase(it);
    }
    m_hWnd = hwnd;
    AfxWndMap::Get().permanent[hwnd] = this;
    return TRUE;
}

HWND CWnd::Detach()
{
    HWND hwnd = m_hWnd;
    if (hwnd != nullptr) AfxWndMap::Get().permanent.erase(hwnd);
    m_hWnd = nullptr;
    return hwnd;
}

namespace {

// Optional source of the text shown when a command handler throws; when it is null or returns
// empty text, the resource message is shown.
AfxCommandFailureText g_commandFailureText = nullptr;

void DefaultDebugOutput(LPCWSTR line)
{
    ::OutputDebugStringW(line);
}

AfxDebugOutputHandler g_debugOutput = &DefaultDebugOutput;

// Runs f; an exception that it lets out is answered by onException. Nothing
// may unwind through the frames of Windows that called us.
template <class F, class E> LRESULT Guarded(F&& f, E&& onException) noexcept
{
    try {
        return f();
    } catch (...) {
        try {
            return onException();
        } catch (...) {
            return 0;
        }
    }
}

}  // namespace

void AfxTraceException(LPCWSTR what, UINT message) noexcept
{
    wchar_t line[128];
    swprintf(line, sizeof line / sizeof line[0], L"window layer: an exception left %ls (message 0x%04X)\n", what,
             message);
    // Anything the handler throws is swallowed to keep this function noexcept.
    try {
        g_debugOutput(line);
    } catch (...) {}
}

// The previous value is returned so the caller can put it back later.
AfxCommandFailureText AfxSetCommandFailureText(AfxCommandFailureText provider)
{
    const AfxCommandFailureText previous = g_commandFailureText;
    g_commandFailureText = provider;
    return previous;
}

AfxDebugOutputHandler AfxSetDebugOutputHandler(AfxDebugOutputHandler handler)
{
    const AfxDebugOutputHandler previous = g_debugOutput;
    // Passing null restores the default OutputDebugString output.
    g_debugOutput = handler ? handler : &DefaultDebugOutput;
    return previous;
}

LRESULT CALLBACK CWnd::CbtHook(int code, WPARAM wParam, LPARAM lParam)
{
    AfxWndMap& map = AfxWndMap::Get();
    // creating is cleared at the first window made, so child windows created while that window
    // runs its WM_CREATE are not attached to the same object.
    if (code == HCBT_CREATEWND && map.creating != nullptr) {
        CWnd* wnd = map.creating;
        map.creating = nullptr;
        HWND hwnd = reinterpret_cast<HWND>(wParam);
        // A window whose object cannot take it stays as its class made it;
        // EndCreation destroys it.
        const auto attach = [&] {
            if (!wnd->Attach(hwnd)) return LRESULT(0);
            // The hook runs before the window gets WM_NCCREATE and WM_CREATE, so the object sees
            // those messages through its own maps.
            wnd->PreSubclassWindow();
            return LRESULT(1);
        };
        const auto failed = [&] {
            AfxTraceException(L"the creation hook", 0);
            return LRESULT(0);
        };
        const bool attached = Guarded(attach, failed) != 0;
        if (attached) {
            auto old = reinterpret_cast<WNDPROC>(
                ::SetWindowLongPtrW(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&AfxWndProc)));
            // A class already registered with AfxWndProc keeps m_pfnSuper empty, so DefWindowProc
            // falls back to ::DefWindowProcW instead of calling itself.
            if (old != &AfxWndProc) wnd->m_pfnSuper = old;
        } else if (wnd->m_hWnd == hwnd) {
            wnd->Detach();
        }
    }
    // The next hook is always called, whether or not this hook did anything.
    return ::CallNextHookEx(map.hook, code, wParam, lParam);
}

void CWnd::BeginCreation()
{
    AfxWndMap& map = AfxWndMap::Get();
    map.creating = this;
    // The hook covers only windows created on the calling thread.
    map.hook = ::SetWindowsHookExW(WH_CBT, &CWnd::CbtHook, nullptr, ::GetCurrentThreadId());
}

BOOL CWnd::EndCreation(HWND created)
{
    AfxWndMap& map = AfxWndMap::Get();
    // The hook is removed whatever happened, so later windows are not caught by it.
    if (map.hook != nullptr) ::UnhookWindowsHookEx(map.hook);
    map.hook = nullptr;
    map.creating = nullptr;
    if (created == nullptr) {
        // failed after the hook attached it, and not detached on the way
        if (m_hWnd != nullptr && !::IsWindow(m_hWnd)) Detach();
        return FALSE;
    }
    // Success needs the hook to have attached this very handle; for example, if Attach refused it
    // because another object owned the handle, the new window is destroyed and FALSE is returned.
    if (m_hWnd == created && FromHandlePermanent(created) == this) return TRUE;
    ::DestroyWindow(created);
    return FALSE;
}

BOOL CWnd::Create(LPCTSTR className, LPCTSTR windowName, DWORD style, const RECT& rect, CWnd* parent, UINT id, void*)
{
    return CreateEx(0, className, windowName, style | WS_CHILD, rect, parent, id);
}

BOOL CWnd::CreateEx(DWORD exStyle, LPCTSTR className, LPCTSTR windowName, DWORD style, const RECT& rect, CWnd* parent,
                    UINT id, LPVOID param)
{
    if (m_hWnd != nullptr) return FALSE;
    CREATESTRUCTW cs{};
    cs.dwExStyle = exStyle;
    cs.lpszClass = className;
    cs.lpszName = windowName;
    cs.style = style;
    cs.x = rect.left;
    cs.y = rect.top;
    // The rect is turned into origin and size: {10, 20, 110, 70} gives x 10, y 20, cx 100, cy 50.
    cs.cx = rect.right - rect.left;
    cs.cy = rect.bottom - rect.top;
    cs.hwndParent = parent ? parent->m_hWnd : nullptr;
    // hMenu carries the control id only for child windows; for a top-level window it would be read
    // as a menu handle.
    cs.hMenu = (style & WS_CHILD) ? reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)) : nullptr;
    cs.hInstance = AfxGetInstanceHandle();
    cs.lpCreateParams = param;
    // PreCreateWindow may change cs; it runs before the hook is installed, so failing here leaves
    // nothing to undo.
    if (!PreCreateWindow(cs)) return FALSE;

    BeginCreation();
    HWND hwnd = ::CreateWindowExW(cs.dwExStyle, cs.lpszClass, cs.lpszName, cs.style, cs.x, cs.y, cs.cx, cs.cy,
                                  cs.hwndParent, cs.hMenu, cs.hInstance, cs.lpCreateParams);
    return EndCreation(hwnd);
}

BOOL CWnd::DestroyWindow()
{
    if (m_hWnd == nullptr) return FALSE;
    // A wrapper that does not own the handle is emptied first, since no WM_NCDESTROY handling will
    // detach it; an owner is detached by AfxWndProc when the window dies.
    if (FromHandlePermanent(m_hWnd) != this) return ::DestroyWindow(Detach());
    return ::DestroyWindow(m_hWnd);
}

BOOL CWnd::SubclassWindow(HWND hwnd)
{
    if (!Attach(hwnd)) return FALSE;
    // PreSubclassWindow runs while the original procedure is still in place, as in the creation
    // hook.
    PreSubclassWindow();
    auto old =
        reinterpret_cast<WNDPROC>(::SetWindowLongPtrW(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&AfxWndProc)));
    if (old != &AfxWndProc) m_pfnSuper = old;
    return TRUE;
}

BOOL CWnd::SubclassDlgItem(UINT id, CWnd* parent)
{
    if (parent == nullptr) return FALSE;
    HWND control = ::GetDlgItem(parent->m_hWnd, static_cast<int>(id));
    return control != nullptr && SubclassWindow(control);
}

HWND CWnd::UnsubclassWindow()
{
    // The original procedure is put back before Detach, so later messages no longer reach
    // AfxWndProc.
    if (m_pfnSuper != nullptr) ::SetWindowLongPtrW(m_hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(m_pfnSuper));
    m_pfnSuper = nullptr;
    return Detach();
}

BOOL CWnd::PreTranslateMessage(MSG*)
{
    return FALSE;
}

LRESULT CALLBACK AfxWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    CWnd* wnd = CWnd::FromHandlePermanent(hwnd);
    // A handle no object owns, such as one just detached, gets default handling.
    if (wnd == nullptr) return ::DefWindowProcW(hwnd, message, wParam, lParam);
    const LRESULT result = Guarded([&] { return wnd->WindowProc(message, wParam, lParam); },
                                   [&] {
                                       // A throwing command handler shows an error box and returns
                                       // 0 instead of the default handling.
                                       if (message == WM_COMMAND) {
                                           // The command failed; the window (a dialog) stays.
                                           const CString text =
                                               g_commandFailureText ? g_commandFailureText() : CString();
                                           if (text.IsEmpty())
                                               AfxMessageBox(AFX_IDP_COMMAND_FAILURE, MB_OK | MB_ICONERROR);
                                           else
                                               AfxMessageBox(text, MB_OK | MB_ICONERROR, AFX_IDP_COMMAND_FAILURE);
                                           return LRESULT(0);
                                       }
                                       AfxTraceException(L"a message handler", message);
                                       // The qualified call skips any override, so a failed
                                       // handler ends in the saved or default procedure.
                                       return wnd->CWnd::DefWindowProc(message, wParam, lParam);
                                   });
    // The check skips objects detached or replaced during the message; the original procedure is
    // restored first, and PostNcDestroy runs last, after which wnd is not touched.
    if (message == WM_NCDESTROY && CWnd::FromHandlePermanent(hwnd) == wnd) {
        if (wnd->m_pfnSuper != nullptr)
            ::SetWindowLongPtrW(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(wnd->m_pfnSuper));
        wnd->m_pfnSuper = nullptr;
        wnd->Detach();
        wnd->PostNcDestroy();
    }
    return result;
}

LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    MSG current{m_hWnd, message, wParam, lParam, 0, {0, 0}};
    // The message being handled, put back also when a handler throws.
    struct CurrentMessage {
        const MSG*& slot;
        const MSG* outer;
        ~CurrentMessage() { slot = outer; }
    } scope{m_pCurrentMsg, m_pCurrentMsg};
    m_pCurrentMsg = &current;
    LRESULT result = 0;
    if (!OnWndMsg(message, wParam, lParam, &result)) result = DefWindowProc(message, wParam, lParam);
    return result;
}

LRESULT CWnd::Default()
{
    // Outside message handling there is no current message, and 0 is returned.
    if (m_pCurrentMsg == nullptr) return 0;
    return DefWindowProc(m_pCurrentMsg->message, m_pCurrentMsg->wParam, m_pCurrentMsg->lParam);
}

LRESULT CWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // A subclassed window passes messages to the procedure it had before, not to the system
    // default.
    if (m_pfnSuper != nullptr) return ::CallWindowProcW(m_pfnSuper, m_hWnd, message, wParam, lParam);
    return ::DefWindowProcW(m_hWnd, message, wParam, lParam);
}

BOOL CWnd::FindHandler(const AFX_MSGMAP_ENTRY*& found, UINT message, UINT code, UINT id) const
{
    // The derived class's map is searched first, then each base map, so the first matching entry
    // overrides any in a base class.
    for (const AFX_MSGMAP* map = GetMessageMap(); map != nullptr;
         map = map->pfnGetBaseMap ? map->pfnGetBaseMap() : nullptr) {
        for (const AFX_MSGMAP_ENTRY* entry = map->lpEntries; entry->pfnThunk != nullptr; ++entry) {
            if (entry->nMessage != message) continue;
            if (message == WM_COMMAND || message == WM_NOTIFY || message == AFX_WM_UPDATE_COMMAND_UI) {
                if (message != AFX_WM_UPDATE_COMMAND_UI && entry->nCode != code) continue;
                // For commands and notifications the id must lie in nID..nLastID: an entry for
                // 100..105 matches id 103 but not 106; update-UI entries match on the id range
                // alone.
                if (id < entry->nID || id > entry->nLastID) continue;
            }
            found = entry;
            return TRUE;
        }
        if (map->pfnGetBaseMap == nullptr) break;
    }
    return FALSE;
}

BOOL CWnd::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    if (message == WM_COMMAND) {
        // If no handler takes the command, it goes to DefWindowProc; when one does, the result is
        // 0.
        if (!OnCommand(wParam, lParam)) return FALSE;
        *result = 0;
        return TRUE;
    }
    if (message == WM_NOTIFY) return OnNotify(wParam, lParam, result);
    const AFX_MSGMAP_ENTRY* entry = nullptr;
    if (!FindHandler(entry, message, 0, 0)) return FALSE;
    LRESULT answer = 0;
    // A thunk that returns FALSE counts as unhandled, and the caller falls back to DefWindowProc.
    if (!entry->pfnThunk(this, wParam, lParam, answer, nullptr)) return FALSE;
    *result = answer;
    return TRUE;
}

BOOL CWnd::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const UINT id = LOWORD(wParam);
    // menus and accelerators (no control) are plain commands
    const UINT code = lParam == 0 ? CN_COMMAND : HIWORD(wParam);
    const AFX_MSGMAP_ENTRY* entry = nullptr;
    if (!FindHandler(entry, WM_COMMAND, code, id)) return FALSE;
    LRESULT ignored = 0;
    return entry->pfnThunk(this, wParam, lParam, ignored, nullptr);
}

BOOL CWnd::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    const auto* header = reinterpret_cast<const NMHDR*>(lParam);
    if (header == nullptr) return FALSE;
    const AFX_MSGMAP_ENTRY* entry = nullptr;
    if (!FindHandler(entry, WM_NOTIFY, header->code, static_cast<UINT>(header->idFrom))) return FALSE;
    LRESULT answer = 0;
    if (!entry->pfnThunk(this, wParam, lParam, answer, nullptr)) return FALSE;
    *result = answer;
    return TRUE;
}

BOOL CWnd::UpdateCommandUI(CCmdUI* cmdUI)
{
    const AFX_MSGMAP_ENTRY* entry = nullptr;
    if (cmdUI == nullptr || !FindHandler(entry, AFX_WM_UPDATE_COMMAND_UI, 0, cmdUI->m_nID)) return FALSE;
    LRESULT ignored = 0;
    // m_bHandled records whether the thunk took the update, so the caller can see it.
    cmdUI->m_bHandled = entry->pfnThunk(this, 0, 0, ignored, cmdUI);
    return cmdUI->m_bHandled;
}

BOOL CWnd::ModifyStyle(DWORD remove, DWORD add, UINT flags)
{
    const DWORD style = GetStyle();
    const DWORD changed = (style & ~remove) | add;
    // Nothing is written when the result equals the current style, for example removing and adding
    // the same bit, and FALSE is returned.
    if (changed == style) return FALSE;
    ::SetWindowLongPtrW(m_hWnd, GWL_STYLE, static_cast<LONG_PTR>(changed));
    // Passing flags such as SWP_FRAMECHANGED makes the system apply a frame change; with zero
    // flags only the stored style changes.
    if (flags != 0)
        ::SetWindowPos(m_hWnd, nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | flags);
    return TRUE;
}

BOOL CWnd::ModifyStyleEx(DWORD remove, DWORD add, UINT flags)
{
    const DWORD style = GetExStyle();
    const DWORD changed = (style & ~remove) | add;
    // As in ModifyStyle, an unchanged extended style returns FALSE without writing.
    if (changed == style) return FALSE;
    ::SetWindowLongPtrW(m_hWnd, GWL_EXSTYLE, static_cast<LONG_PTR>(changed));
    if (flags != 0)
        ::SetWindowPos(m_hWnd, nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | flags);
    return TRUE;
}

void CWnd::ScreenToClient(LPRECT r) const
{
    ::MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<LPPOINT>(r), 2);
}

void CWnd::ClientToScreen(LPRECT r) const
{
    ::MapWindowPoints(m_hWnd, nullptr, reinterpret_cast<LPPOINT>(r), 2);
}

void CWnd::GetWindowText(CString& text) const
{
    const int length = ::GetWindowTextLengthW(m_hWnd);
    XCHAR* buffer = text.GetBufferSetLength(length);
    ::GetWindowTextW(m_hWnd, buffer, length + 1);
    text.ReleaseBuffer();
}

void CWnd::SetFont(CFont* font, BOOL redraw)
{
    SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(font ? font->m_hObject : nullptr), redraw);
}

CFont* CWnd::GetFont() const
{
    HGDIOBJ font = reinterpret_cast<HGDIOBJ>(SendMessage(WM_GETFONT));
    if (font == nullptr) return nullptr;
    // a borrowing wrapper, as for the objects a DC hands back
    struct Borrowed : CFont {
        // Detach on destruction keeps the borrowed font from being deleted at program exit.
        ~Borrowed() override { Detach(); }
    };
    // One wrapper is shared by every call, so each call re-points the pointer an earlier call
    // returned.
    static Borrowed wrapper;
    wrapper.m_hObject = font;
    return &wrapper;
}

int CWnd::ReleaseDC(CDC* dc)
{
    return dc ? ::ReleaseDC(m_hWnd, dc->GetSafeHdc()) : 0;
}

BOOL CWnd::GetScrollInfo(int bar, LPSCROLLINFO info, UINT mask)
{
    // cbSize and fMask are filled in here so callers need not set them.
    info->cbSize = sizeof(SCROLLINFO);
    info->fMask = mask;
    return ::GetScrollInfo(m_hWnd, bar, info);
}

BOOL CWnd::UpdateData(BOOL saveAndValidate)
{
    CDataExchange dx(this, saveAndValidate);
    try {
        DoDataExchange(&dx);
        return TRUE;
    } catch (CUserException* e) {
        e->Delete();
        return FALSE;
    }
}
