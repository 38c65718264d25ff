// CWnd and message maps of the window layer.
//
// A CWnd is attached to its HWND through a process-wide map (the plug-in has
// one user-interface thread). Windows made by CWnd::Create/CreateEx are
// subclassed while they are created (a CBT hook catches the first message);
// SubclassWindow and SubclassDlgItem attach an existing window. The window
// procedure looks the message up in the class's message map, then its
// bases', and falls back to the window's previous procedure.
//
//   class CMyWnd : public CWnd {
//       DECLARE_MESSAGE_MAP()
//       void OnPaint();
//   };
//   BEGIN_MESSAGE_MAP(CMyWnd, CWnd)
//       ON_WM_PAINT()
//   END_MESSAGE_MAP()
//
// The ON_* entries below are the ones the grid and the dialogs use; each
// calls the handler with MFC's argument list.
#pragma once

#include "Afx.h"
#include "AfxGdi.h"

class CWnd;
class CCmdUI;

// One message map entry: the message (or WM_COMMAND / WM_NOTIFY with the
// notification code and control id range), and a thunk that unpacks the
// parameters and calls the handler; the thunk answers FALSE to pass the
// message on.
struct AFX_MSGMAP_ENTRY {
    UINT nMessage;
    UINT nCode;
    UINT nID;
    UINT nLastID;
    BOOL (*pfnThunk)(CWnd* wnd, WPARAM wParam, LPARAM lParam, LRESULT& result, void* extra);
};

struct AFX_MSGMAP {
    const AFX_MSGMAP* (*pfnGetBaseMap)();
    const AFX_MSGMAP_ENTRY* lpEntries;
};

// Command ids' user-interface state (ON_UPDATE_COMMAND_UI handlers).
class CCmdUI {
public:
    UINT m_nID = 0;
    BOOL m_bEnabled = TRUE;
    BOOL m_bChecked = FALSE;
    BOOL m_bHandled = FALSE;
    virtual ~CCmdUI() = default;
    virtual void Enable(BOOL on = TRUE) { m_bEnabled = on; }
    virtual void SetCheck(int check = 1) { m_bChecked = check != 0; }
};

// The pseudo-message and codes that route commands and their update
// handlers through the message maps.
constexpr UINT AFX_WM_UPDATE_COMMAND_UI = 0x0363;
constexpr UINT CN_COMMAND = 0;

#define DECLARE_MESSAGE_MAP()                                                                                          \
  protected:                                                                                                           \
  static const AFX_MSGMAP* GetThisMessageMap();                                                                        \
  const AFX_MSGMAP* GetMessageMap() const override;

#define BEGIN_MESSAGE_MAP(theClass, baseClass)                                                                         \
  const AFX_MSGMAP* theClass::GetMessageMap() const                                                                    \
  {                                                                                                                    \
    return GetThisMessageMap();                                                                                        \
  }                                                                                                                    \
  const AFX_MSGMAP* theClass::GetThisMessageMap()                                                                      \
  {                                                                                                                    \
    using ThisClass = theClass;                                                                                        \
    using TheBaseClass = baseClass;                                                                                    \
    static const AFX_MSGMAP_ENTRY entries[] = {
#define END_MESSAGE_MAP()                                                                                              \
  {                                                                                                                    \
    0, 0, 0, 0, nullptr                                                                                                \
  }                                                                                                                    \
  }                                                                                                                    \
  ;                                                                                                                    \
  static const AFX_MSGMAP map = {&TheBaseClass::GetThisMessageMap, entries};                                           \
  return &map;                                                                                                         \
  }

#define AFX_THUNK(body)                                                                                                \
  [](CWnd* wnd, WPARAM wParam, LPARAM lParam, LRESULT& result, void* extra) -> BOOL {                                  \
  auto* self = static_cast<ThisClass*>(wnd);                                                                           \
  (void)self;                                                                                                          \
  (void)wParam;                                                                                                        \
  (void)lParam;                                                                                                        \
  (void)result;                                                                                                        \
  (void)extra;                                                                                                         \
  body;                                                                                                                \
  return TRUE;                                                                                                         \
  }
#define AFX_POINT_OF(lp) CPoint(static_cast<short>(LOWORD(lp)), static_cast<short>(HIWORD(lp)))

#define ON_MESSAGE(message, fn)           {message, 0, 0, 0, AFX_THUNK(result = self->fn(wParam, lParam))},
#define ON_COMMAND(id, fn)                {WM_COMMAND, CN_COMMAND, id, id, AFX_THUNK(self->fn())},
#define ON_COMMAND_RANGE(first, last, fn) {WM_COMMAND, CN_COMMAND, first, last, AFX_THUNK(self->fn(LOWORD(wParam)))},
#define ON_CONTROL(code, id, fn)          {WM_COMMAND, code, id, id, AFX_THUNK(self->fn())},
#define ON_BN_CLICKED(id, fn)             ON_CONTROL(BN_CLICKED, id, fn)
#define ON_EN_CHANGE(id, fn)              ON_CONTROL(EN_CHANGE, id, fn)
#define ON_EN_KILLFOCUS(id, fn)           ON_CONTROL(EN_KILLFOCUS, id, fn)
#define ON_CBN_SELCHANGE(id, fn)          ON_CONTROL(CBN_SELCHANGE, id, fn)
#define ON_UPDATE_COMMAND_UI(id, fn)                                                                                   \
  {AFX_WM_UPDATE_COMMAND_UI, 0, id, id, AFX_THUNK(self->fn(static_cast<CCmdUI*>(extra)))},
#define ON_NOTIFY(code, id, fn)                                                                                        \
  {WM_NOTIFY, static_cast<UINT>(code), id, id, AFX_THUNK(self->fn(reinterpret_cast<NMHDR*>(lParam), &result))},
#define ON_NOTIFY_RANGE(code, first, last, fn)                                                                         \
  {WM_NOTIFY, static_cast<UINT>(code), first, last,                                                                    \
   AFX_THUNK(self->fn(static_cast<UINT>(wParam), reinterpret_cast<NMHDR*>(lParam), &result))},

#define ON_WM_CREATE()                                                                                                 \
  {WM_CREATE, 0, 0, 0, AFX_THUNK(result = self->OnCreate(reinterpret_cast<LPCREATESTRUCT>(lParam)))},
#define ON_WM_DESTROY() {WM_DESTROY, 0, 0, 0, AFX_THUNK(self->OnDestroy())},
#define ON_WM_PAINT()   {WM_PAINT, 0, 0, 0, AFX_THUNK(self->OnPaint())},
#define ON_WM_ERASEBKGND()                                                                                             \
  {WM_ERASEBKGND, 0, 0, 0, AFX_THUNK(result = self->OnEraseBkgnd(CDC::FromHandle(reinterpret_cast<HDC>(wParam))))},
#define ON_WM_SIZE()                                                                                                   \
  {WM_SIZE, 0, 0, 0, AFX_THUNK(self->OnSize(static_cast<UINT>(wParam), LOWORD(lParam), HIWORD(lParam)))},
#define ON_WM_HSCROLL()                                                                                                \
  {WM_HSCROLL, 0, 0, 0,                                                                                                \
   AFX_THUNK(self->OnHScroll(LOWORD(wParam), HIWORD(wParam), CWnd::FromHandle(reinterpret_cast<HWND>(lParam))))},
#define ON_WM_VSCROLL()                                                                                                \
  {WM_VSCROLL, 0, 0, 0,                                                                                                \
   AFX_THUNK(self->OnVScroll(LOWORD(wParam), HIWORD(wParam), CWnd::FromHandle(reinterpret_cast<HWND>(lParam))))},
#define ON_WM_MOUSEWHEEL()                                                                                             \
  {WM_MOUSEWHEEL, 0, 0, 0,                                                                                             \
   AFX_THUNK(result = self->OnMouseWheel(LOWORD(wParam), static_cast<short>(HIWORD(wParam)), AFX_POINT_OF(lParam)))},
#define AFX_MOUSE_ENTRY(message, fn)                                                                                   \
  {message, 0, 0, 0, AFX_THUNK(self->fn(static_cast<UINT>(wParam), AFX_POINT_OF(lParam)))},
#define ON_WM_LBUTTONDOWN()   AFX_MOUSE_ENTRY(WM_LBUTTONDOWN, OnLButtonDown)
#define ON_WM_LBUTTONUP()     AFX_MOUSE_ENTRY(WM_LBUTTONUP, OnLButtonUp)
#define ON_WM_LBUTTONDBLCLK() AFX_MOUSE_ENTRY(WM_LBUTTONDBLCLK, OnLButtonDblClk)
#define ON_WM_RBUTTONDOWN()   AFX_MOUSE_ENTRY(WM_RBUTTONDOWN, OnRButtonDown)
#define ON_WM_RBUTTONUP()     AFX_MOUSE_ENTRY(WM_RBUTTONUP, OnRButtonUp)
#define ON_WM_MBUTTONDOWN()   AFX_MOUSE_ENTRY(WM_MBUTTONDOWN, OnMButtonDown)
#define ON_WM_MOUSEMOVE()     AFX_MOUSE_ENTRY(WM_MOUSEMOVE, OnMouseMove)
#define ON_WM_SETCURSOR()                                                                                              \
  {WM_SETCURSOR, 0, 0, 0,                                                                                              \
   AFX_THUNK(                                                                                                          \
       result = self->OnSetCursor(CWnd::FromHandle(reinterpret_cast<HWND>(wParam)), LOWORD(lParam), HIWORD(lParam)))},
#define ON_WM_CAPTURECHANGED()                                                                                         \
  {WM_CAPTURECHANGED, 0, 0, 0, AFX_THUNK(self->OnCaptureChanged(CWnd::FromHandle(reinterpret_cast<HWND>(lParam))))},
#define ON_WM_TIMER() {WM_TIMER, 0, 0, 0, AFX_THUNK(self->OnTimer(static_cast<UINT_PTR>(wParam)))},
#define AFX_KEY_ENTRY(message, fn)                                                                                     \
  {message, 0, 0, 0, AFX_THUNK(self->fn(static_cast<UINT>(wParam), LOWORD(lParam), static_cast<UINT>(HIWORD(lParam))))},
#define ON_WM_KEYDOWN()    AFX_KEY_ENTRY(WM_KEYDOWN, OnKeyDown)
#define ON_WM_KEYUP()      AFX_KEY_ENTRY(WM_KEYUP, OnKeyUp)
#define ON_WM_CHAR()       AFX_KEY_ENTRY(WM_CHAR, OnChar)
#define ON_WM_SYSKEYDOWN() AFX_KEY_ENTRY(WM_SYSKEYDOWN, OnSysKeyDown)
#define ON_WM_SYSCHAR()    AFX_KEY_ENTRY(WM_SYSCHAR, OnSysChar)
#define ON_WM_GETDLGCODE() {WM_GETDLGCODE, 0, 0, 0, AFX_THUNK(result = self->OnGetDlgCode())},
#define ON_WM_SETFOCUS()                                                                                               \
  {WM_SETFOCUS, 0, 0, 0, AFX_THUNK(self->OnSetFocus(CWnd::FromHandle(reinterpret_cast<HWND>(wParam))))},
#define ON_WM_KILLFOCUS()                                                                                              \
  {WM_KILLFOCUS, 0, 0, 0, AFX_THUNK(self->OnKillFocus(CWnd::FromHandle(reinterpret_cast<HWND>(wParam))))},
#define ON_WM_SYSCOLORCHANGE() {WM_SYSCOLORCHANGE, 0, 0, 0, AFX_THUNK(self->OnSysColorChange())},
#define ON_WM_SETTINGCHANGE()                                                                                          \
  {WM_SETTINGCHANGE, 0, 0, 0,                                                                                          \
   AFX_THUNK(self->OnSettingChange(static_cast<UINT>(wParam), reinterpret_cast<LPCTSTR>(lParam)))},
#define ON_WM_NCHITTEST() {WM_NCHITTEST, 0, 0, 0, AFX_THUNK(result = self->OnNcHitTest(AFX_POINT_OF(lParam)))},
#define ON_WM_CLOSE()     {WM_CLOSE, 0, 0, 0, AFX_THUNK(self->OnClose())},

// A point with MFC's constructor from two coordinates.
class CPoint : public POINT {
public:
    CPoint() : POINT{0, 0} {}
    CPoint(int x0, int y0) : POINT{x0, y0} {}
    CPoint(POINT p) : POINT(p) {}
};

class CRect : public RECT {
public:
    CRect() : RECT{0, 0, 0, 0} {}
    CRect(int l, int t, int r, int b) : RECT{l, t, r, b} {}
    CRect(const RECT& r) : RECT(r) {}
    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    BOOL IsRectEmpty() const { return ::IsRectEmpty(this); }
    BOOL PtInRect(POINT p) const { return ::PtInRect(this, p); }
    void InflateRect(int x, int y) { ::InflateRect(this, x, y); }
    void DeflateRect(int x, int y) { ::InflateRect(this, -x, -y); }
    void OffsetRect(int x, int y) { ::OffsetRect(this, x, y); }
    CPoint TopLeft() const { return CPoint(left, top); }
    operator LPRECT() { return this; }
    operator LPCRECT() const { return this; }
};

class CCmdTarget : public CObject {
    DECLARE_DYNAMIC(CCmdTarget)
public:
    static const AFX_MSGMAP* GetThisMessageMap();
    virtual const AFX_MSGMAP* GetMessageMap() const { return GetThisMessageMap(); }
};

class CWnd : public CCmdTarget {
    DECLARE_DYNCREATE(CWnd)
public:
    CWnd() = default;
    ~CWnd() override;
    CWnd(const CWnd&) = delete;
    CWnd& operator=(const CWnd&) = delete;

    HWND m_hWnd = nullptr;

    // The CWnd of a window: its permanent object, else a temporary wrapper
    // kept until AfxDeleteTempWnds; null for a null handle.
    static CWnd* FromHandle(HWND hwnd);
    static CWnd* FromHandlePermanent(HWND hwnd);
    HWND GetSafeHwnd() const { return m_hWnd; }
    operator HWND() const { return m_hWnd; }
    BOOL Attach(HWND hwnd);
    HWND Detach();

    virtual BOOL Create(LPCTSTR className, LPCTSTR windowName, DWORD style, const RECT& rect, CWnd* parent, UINT id,
                        void* context = nullptr);
    virtual BOOL CreateEx(DWORD exStyle, LPCTSTR className, LPCTSTR windowName, DWORD style, const RECT& rect,
                          CWnd* parent, UINT id, LPVOID param = nullptr);
    virtual BOOL DestroyWindow();
    BOOL SubclassWindow(HWND hwnd);
    BOOL SubclassDlgItem(UINT id, CWnd* parent);
    HWND UnsubclassWindow();

    virtual BOOL PreCreateWindow(CREATESTRUCT&) { return TRUE; }
    virtual void PreSubclassWindow() {}
    virtual BOOL PreTranslateMessage(MSG* msg);
    virtual void PostNcDestroy() {}
    virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    virtual BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);
    virtual LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    virtual BOOL OnCommand(WPARAM wParam, LPARAM lParam);
    virtual BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result);
    // Runs the ON_UPDATE_COMMAND_UI handler of cmdUI's id; FALSE when there
    // is none.
    BOOL UpdateCommandUI(CCmdUI* cmdUI);

    // window state and geometry
    BOOL IsWindow() const { return m_hWnd != nullptr && ::IsWindow(m_hWnd); }
    DWORD GetStyle() const { return static_cast<DWORD>(::GetWindowLongPtrW(m_hWnd, GWL_STYLE)); }
    DWORD GetExStyle() const { return static_cast<DWORD>(::GetWindowLongPtrW(m_hWnd, GWL_EXSTYLE)); }
    BOOL ModifyStyle(DWORD remove, DWORD add, UINT flags = 0);
    BOOL ModifyStyleEx(DWORD remove, DWORD add, UINT flags = 0);
    int GetDlgCtrlID() const { return ::GetDlgCtrlID(m_hWnd); }
    CWnd* GetParent() const { return FromHandle(::GetParent(m_hWnd)); }
    CWnd* GetOwner() const { return FromHandle(::GetWindow(m_hWnd, GW_OWNER)); }
    CWnd* GetDlgItem(int id) const { return FromHandle(::GetDlgItem(m_hWnd, id)); }
    void GetClientRect(LPRECT rect) const { ::GetClientRect(m_hWnd, rect); }
    void GetWindowRect(LPRECT rect) const { ::GetWindowRect(m_hWnd, rect); }
    void ScreenToClient(LPPOINT p) const { ::ScreenToClient(m_hWnd, p); }
    void ScreenToClient(LPRECT r) const;
    void ClientToScreen(LPPOINT p) const { ::ClientToScreen(m_hWnd, p); }
    void ClientToScreen(LPRECT r) const;
    void MoveWindow(int x, int y, int width, int height, BOOL repaint = TRUE)
    {
        ::MoveWindow(m_hWnd, x, y, width, height, repaint);
    }
    void MoveWindow(LPCRECT rect, BOOL repaint = TRUE)
    {
        MoveWindow(rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top, repaint);
    }
    BOOL SetWindowPos(const CWnd* after, int x, int y, int cx, int cy, UINT flags)
    {
        return ::SetWindowPos(m_hWnd, after ? after->m_hWnd : nullptr, x, y, cx, cy, flags);
    }
    BOOL ShowWindow(int show) { return ::ShowWindow(m_hWnd, show); }
    BOOL IsWindowVisible() const { return ::IsWindowVisible(m_hWnd); }
    BOOL EnableWindow(BOOL enable = TRUE) { return ::EnableWindow(m_hWnd, enable); }
    BOOL IsWindowEnabled() const { return ::IsWindowEnabled(m_hWnd); }
    void SetWindowText(LPCTSTR text) { ::SetWindowTextW(m_hWnd, text); }
    void GetWindowText(CString& text) const;
    int GetWindowTextLength() const { return ::GetWindowTextLengthW(m_hWnd); }
    void SetFont(CFont* font, BOOL redraw = TRUE);
    CFont* GetFont() const;
    CWnd* SetFocus() { return FromHandle(::SetFocus(m_hWnd)); }
    static CWnd* GetFocus() { return FromHandle(::GetFocus()); }

    // painting
    void Invalidate(BOOL erase = TRUE) { ::InvalidateRect(m_hWnd, nullptr, erase); }
    void InvalidateRect(LPCRECT rect, BOOL erase = TRUE) { ::InvalidateRect(m_hWnd, rect, erase); }
    void UpdateWindow() { ::UpdateWindow(m_hWnd); }
    void SetRedraw(BOOL redraw = TRUE) { SendMessage(WM_SETREDRAW, redraw, 0); }
    CDC* GetDC() { return CDC::FromHandle(::GetDC(m_hWnd)); }
    int ReleaseDC(CDC* dc);

    // messages
    LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const
    {
        return ::SendMessageW(m_hWnd, message, wParam, lParam);
    }
    BOOL PostMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const
    {
        return ::PostMessageW(m_hWnd, message, wParam, lParam);
    }
    LRESULT Default();

    // timers, capture, scroll bars
    UINT_PTR SetTimer(UINT_PTR id, UINT elapse, TIMERPROC proc = nullptr)
    {
        return ::SetTimer(m_hWnd, id, elapse, proc);
    }
    BOOL KillTimer(UINT_PTR id) { return ::KillTimer(m_hWnd, id); }
    CWnd* SetCapture() { return FromHandle(::SetCapture(m_hWnd)); }
    static CWnd* GetCapture() { return FromHandle(::GetCapture()); }
    BOOL GetScrollInfo(int bar, LPSCROLLINFO info, UINT mask = SIF_ALL);
    BOOL SetScrollInfo(int bar, LPSCROLLINFO info, BOOL redraw = TRUE)
    {
        return ::SetScrollInfo(m_hWnd, bar, info, redraw);
    }
    int GetScrollPos(int bar) const { return ::GetScrollPos(m_hWnd, bar); }
    int SetScrollPos(int bar, int pos, BOOL redraw = TRUE) { return ::SetScrollPos(m_hWnd, bar, pos, redraw); }
    void SetScrollRange(int bar, int minPos, int maxPos, BOOL redraw = TRUE)
    {
        ::SetScrollRange(m_hWnd, bar, minPos, maxPos, redraw);
    }
    void ShowScrollBar(UINT bar, BOOL show = TRUE) { ::ShowScrollBar(m_hWnd, bar, show); }
    BOOL EnableScrollBar(int bar, UINT arrows = ESB_ENABLE_BOTH) { return ::EnableScrollBar(m_hWnd, bar, arrows); }

    // dialog data (CDialog::UpdateData calls DoDataExchange)
    virtual BOOL UpdateData(BOOL saveAndValidate = TRUE);
    virtual void DoDataExchange(class CDataExchange*) {}

protected:
    // handlers that the message map entries name (default processing)
    int OnCreate(LPCREATESTRUCT) { return static_cast<int>(Default()); }
    void OnDestroy() { Default(); }
    void OnPaint() { Default(); }
    BOOL OnEraseBkgnd(CDC*) { return static_cast<BOOL>(Default()); }
    void OnSize(UINT, int, int) { Default(); }
    void OnSetFocus(CWnd*) { Default(); }
    void OnKillFocus(CWnd*) { Default(); }
    void OnSysColorChange() { Default(); }
    void OnSettingChange(UINT, LPCTSTR) { Default(); }
    void OnTimer(UINT_PTR) { Default(); }
    UINT OnGetDlgCode() { return static_cast<UINT>(Default()); }
    void OnClose() { Default(); }

    WNDPROC m_pfnSuper = nullptr;
    // the message being handled, for Default()
    const MSG* m_pCurrentMsg = nullptr;

    friend LRESULT CALLBACK AfxWndProc(HWND, UINT, WPARAM, LPARAM);
    friend struct AfxWndMap;

    // Attaches and subclasses the next window created on this thread (the
    // window of CreateEx, a dialog's own window); EndCreation with the window
    // after the call that creates it. TRUE when this object took the window;
    // a window that it could not take (Attach refused it, or attaching
    // threw) is left unsubclassed and destroyed, and the answer is FALSE.
    void BeginCreation();
    BOOL EndCreation(HWND created);

private:
    static LRESULT CALLBACK CbtHook(int code, WPARAM wParam, LPARAM lParam);
    BOOL FindHandler(const AFX_MSGMAP_ENTRY*& entry, UINT message, UINT code, UINT id) const;
};

// The window procedure of every window of the layer. No C++ exception leaves
// it (nor the creation hook, nor the modal loop's PreTranslateMessage): an
// exception out of a command (WM_COMMAND) shows the command-failure message
// and leaves the window as it is; out of any other message it writes a debug
// line and the message gets its default answer.
LRESULT CALLBACK AfxWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
// The prompt id of the command-failure message: the plug-in's message 9050
// ("Program execution exception").
constexpr UINT AFX_IDP_COMMAND_FAILURE = 9050;
// The text of the command-failure message: the provider's answer when one is
// set (the plug-in gives its UI text of the current language), else the
// resources' string AFX_IDP_COMMAND_FAILURE. Answers the provider it replaced.
using AfxCommandFailureText = CString (*)();
AfxCommandFailureText AfxSetCommandFailureText(AfxCommandFailureText provider);
// Where the layer's debug lines go (OutputDebugStringW by default; tests
// record them). Answers the handler it replaced.
using AfxDebugOutputHandler = void (*)(LPCWSTR line);
AfxDebugOutputHandler AfxSetDebugOutputHandler(AfxDebugOutputHandler handler);
// Writes the debug line of an exception caught where it would have left for
// a frame of Windows: what it left, and the message being handled.
void AfxTraceException(LPCWSTR what, UINT message) noexcept;
// Frees the temporary wrappers of CWnd::FromHandle (and CDC::FromHandle).
void AfxDeleteTempMaps();
// The instance of the module that holds the window layer.
HINSTANCE AfxGetInstanceHandle();
