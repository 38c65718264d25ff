// GDI wrappers of the window layer: CGdiObject and its kinds (CFont, CPen,
// CBrush, CBitmap), the device contexts (CDC, CPaintDC, CClientDC, CWindowDC)
// and CImageList. Each object owns its handle and deletes it when destroyed
// (Detach gives it up); a CDC made by FromHandle only borrows.
#pragma once

#include "Afx.h"

// after <windows.h>, which Afx.h includes
#include <commctrl.h>

class CWnd;

// Owning base of the GDI wrappers: the destructor deletes m_hObject, and copying is deleted so a
// copy cannot delete the same handle a second time.
class CGdiObject : public CObject {
    DECLARE_DYNAMIC(CGdiObject)
public:
    CGdiObject() = default;
    ~CGdiObject() override { DeleteObject(); }
    CGdiObject(const CGdiObject&) = delete;
    CGdiObject& operator=(const CGdiObject&) = delete;

    HGDIOBJ GetSafeHandle() const { return m_hObject; }
    // Attach and Detach move ownership; after Detach the handle is the caller's to delete.
    BOOL Attach(HGDIOBJ handle);
    HGDIOBJ Detach();
    BOOL DeleteObject();
    // GetObjectW writes the object's description, such as a LOGFONTW for a font, into up to size
    // bytes of buffer.
    int GetObject(int size, void* buffer) const { return ::GetObjectW(m_hObject, size, buffer); }

    // Null when nothing is held; every kind's conversion operator casts this one handle.
    HGDIOBJ m_hObject = nullptr;
};

class CFont : public CGdiObject {
    DECLARE_DYNAMIC(CFont)
public:
    BOOL CreateFontIndirect(const LOGFONTW* font);
    BOOL CreateFont(int height, int width, int escapement, int orientation, int weight, BYTE italic, BYTE underline,
                    BYTE strikeOut, BYTE charSet, BYTE outPrecision, BYTE clipPrecision, BYTE quality,
                    BYTE pitchAndFamily, LPCTSTR faceName);
    // Answers the bytes written, 0 on failure.
    int GetLogFont(LOGFONTW* font) const { return GetObject(sizeof(LOGFONTW), font); }
    operator HFONT() const { return static_cast<HFONT>(m_hObject); }
};

class CPen : public CGdiObject {
    DECLARE_DYNAMIC(CPen)
public:
    CPen() = default;
    // The constructor drops CreatePen's answer; a null GetSafeHandle shows the pen was not made.
    CPen(int style, int width, COLORREF colour) { CreatePen(style, width, colour); }
    BOOL CreatePen(int style, int width, COLORREF colour);
    operator HPEN() const { return static_cast<HPEN>(m_hObject); }
};

class CBrush : public CGdiObject {
    DECLARE_DYNAMIC(CBrush)
public:
    CBrush() = default;
    // Likewise the brush constructor drops CreateSolidBrush's answer.
    explicit CBrush(COLORREF colour) { CreateSolidBrush(colour); }
    BOOL CreateSolidBrush(COLORREF colour);
    BOOL CreateSysColorBrush(int index);
    operator HBRUSH() const { return static_cast<HBRUSH>(m_hObject); }
};

class CBitmap : public CGdiObject {
    DECLARE_DYNAMIC(CBitmap)
public:
    // The bitmap takes dc's format, so it fits a memory DC from CreateCompatibleDC(dc).
    BOOL CreateCompatibleBitmap(class CDC* dc, int width, int height);
    // A top-down 32-bit DIB section; bits receives its pixels (BGRA rows).
    BOOL CreateDIB32(int width, int height, void** bits);
    operator HBITMAP() const { return static_cast<HBITMAP>(m_hObject); }
};

// Device context wrapper: each drawing member forwards to the matching GDI call on m_hDC, and
// m_bOwned decides whether the handle is deleted here.
class CDC : public CObject {
    DECLARE_DYNAMIC(CDC)
public:
    CDC() = default;
    ~CDC() override;
    CDC(const CDC&) = delete;
    CDC& operator=(const CDC&) = delete;

    // A borrowing wrapper kept until the next AfxDeleteTempDCs (the modal
    // loop's idle time).
    static CDC* FromHandle(HDC dc);
    HDC GetSafeHdc() const { return m_hDC; }
    operator HDC() const { return m_hDC; }
    BOOL Attach(HDC dc);
    HDC Detach();
    BOOL CreateCompatibleDC(CDC* dc);
    BOOL DeleteDC();
    BOOL IsPrinting() const { return m_bPrinting; }

    // SaveDC answers a save level, 0 on failure, that RestoreDC takes back; a negative level
    // counts back from the latest save.
    int SaveDC() { return ::SaveDC(m_hDC); }
    BOOL RestoreDC(int saved) { return ::RestoreDC(m_hDC, saved); }
    // The typed overloads answer wrappers for the object selected before, so callers can select it
    // back when done.
    CGdiObject* SelectObject(CGdiObject* object);
    CFont* SelectObject(CFont* font);
    CPen* SelectObject(CPen* pen);
    CBrush* SelectObject(CBrush* brush);
    CBitmap* SelectObject(CBitmap* bitmap);
    // The raw overload answers the previous handle with no wrapper.
    HGDIOBJ SelectObject(HGDIOBJ object) { return ::SelectObject(m_hDC, object); }
    CGdiObject* SelectStockObject(int index);
    int SetBkMode(int mode) { return ::SetBkMode(m_hDC, mode); }
    COLORREF SetBkColor(COLORREF colour) { return ::SetBkColor(m_hDC, colour); }
    COLORREF GetBkColor() const { return ::GetBkColor(m_hDC); }
    COLORREF SetTextColor(COLORREF colour) { return ::SetTextColor(m_hDC, colour); }
    int GetDeviceCaps(int index) const { return ::GetDeviceCaps(m_hDC, index); }
    int GetClipBox(LPRECT rect) const { return ::GetClipBox(m_hDC, rect); }
    POINT SetWindowOrg(int x, int y);

    // brush must not be null: it converts to HBRUSH through its operator.
    void FillRect(LPCRECT rect, CBrush* brush) { ::FillRect(m_hDC, rect, *brush); }
    void FillSolidRect(LPCRECT rect, COLORREF colour);
    void FrameRect(LPCRECT rect, CBrush* brush) { ::FrameRect(m_hDC, rect, *brush); }
    BOOL DrawEdge(LPRECT rect, UINT edge, UINT flags) { return ::DrawEdge(m_hDC, rect, edge, flags); }
    BOOL DrawFrameControl(LPRECT rect, UINT type, UINT state) { return ::DrawFrameControl(m_hDC, rect, type, state); }
    POINT MoveTo(int x, int y);
    BOOL LineTo(int x, int y) { return ::LineTo(m_hDC, x, y); }
    // A count of -1 lets DrawTextW measure a zero-terminated text.
    int DrawText(LPCTSTR text, int count, LPRECT rect, UINT format)
    {
        return ::DrawTextW(m_hDC, text, count, rect, format);
    }
    int DrawText(const CString& text, LPRECT rect, UINT format)
    {
        return DrawText(text, text.GetLength(), rect, format);
    }
    SIZE GetTextExtent(LPCTSTR text, int count) const;
    SIZE GetTextExtent(const CString& text) const { return GetTextExtent(text, text.GetLength()); }
    BOOL BitBlt(int x, int y, int width, int height, CDC* source, int xSrc, int ySrc, DWORD rop)
    {
        // source must not be null, since its m_hDC is read directly.
        return ::BitBlt(m_hDC, x, y, width, height, source->m_hDC, xSrc, ySrc, rop);
    }
    COLORREF GetPixel(int x, int y) const { return ::GetPixel(m_hDC, x, y); }

    HDC m_hDC = nullptr;
    HDC m_hAttribDC = nullptr;
    // The flag IsPrinting reports.
    BOOL m_bPrinting = FALSE;

protected:
    bool m_bOwned = false;  // created or attached here: deleted here

private:
    // The wrappers handed out by SelectObject for the previous objects.
    template <class T> T* Previous(HGDIOBJ handle);
};

// Frees the borrowing wrappers of CDC::FromHandle.
void AfxDeleteTempDCs();

// m_ps holds the PAINTSTRUCT of one paint pass, m_hWnd the window painted.
class CPaintDC : public CDC {
    DECLARE_DYNAMIC(CPaintDC)
public:
    explicit CPaintDC(CWnd* wnd);
    ~CPaintDC() override;
    PAINTSTRUCT m_ps{};

private:
    HWND m_hWnd;
};

class CClientDC : public CDC {
    DECLARE_DYNAMIC(CClientDC)
public:
    explicit CClientDC(CWnd* wnd);
    ~CClientDC() override;

private:
    HWND m_hWnd;
};

class CWindowDC : public CDC {
    DECLARE_DYNAMIC(CWindowDC)
public:
    explicit CWindowDC(CWnd* wnd);
    ~CWindowDC() override;

private:
    HWND m_hWnd;
};

// Owns m_hImageList: the destructor calls DeleteImageList and copying is deleted.
class CImageList : public CObject {
    DECLARE_DYNAMIC(CImageList)
public:
    CImageList() = default;
    ~CImageList() override { DeleteImageList(); }
    CImageList(const CImageList&) = delete;
    CImageList& operator=(const CImageList&) = delete;

    // cx and cy are each image's size, initial the first capacity and grow the step by which the
    // list expands.
    BOOL Create(int cx, int cy, UINT flags, int initial, int grow);
    BOOL DeleteImageList();
    // mask names the colour drawn as transparent; the answer is the first new index, or -1.
    int Add(CBitmap* bitmap, COLORREF mask);
    int Add(HICON icon) { return ImageList_AddIcon(m_hImageList, icon); }
    // A list with no handle counts as empty rather than passing null on.
    int GetImageCount() const { return m_hImageList ? ImageList_GetImageCount(m_hImageList) : 0; }
    BOOL GetImageInfo(int image, IMAGEINFO* info) const { return ImageList_GetImageInfo(m_hImageList, image, info); }
    BOOL Draw(CDC* dc, int image, POINT at, UINT style)
    {
        // at is the top-left corner in dc's coordinates; style takes ILD_* flags.
        return ImageList_Draw(m_hImageList, image, dc->GetSafeHdc(), at.x, at.y, style);
    }
    HIMAGELIST GetSafeHandle() const { return m_hImageList; }
    operator HIMAGELIST() const { return m_hImageList; }

    HIMAGELIST m_hImageList = nullptr;
};
