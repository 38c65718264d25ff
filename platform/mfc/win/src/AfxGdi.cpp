/*
 * Thin owners of GDI handles (fonts, pens, brushes, bitmaps), device contexts and image lists.
 * Each Create call hands the new handle to Attach, which deletes the object already held. Handles
 * that no object owns, such as a DC given by handle or whatever SelectObject swaps out, get
 * borrowing wrappers kept in a shared map until AfxDeleteTempDCs clears it. The paint, client and
 * window DC classes pair acquiring a DC in the constructor with releasing it in the destructor.
 */
#include "AfxGdi.h"

#include <memory>
#include <unordered_map>

#include "AfxWnd.h"

IMPLEMENT_DYNAMIC(CGdiObject, CObject)
IMPLEMENT_DYNAMIC(CFont, CGdiObject)
IMPLEMENT_DYNAMIC(CPen, CGdiObject)
IMPLEMENT_DYNAMIC(CBrush, CGdiObject)
IMPLEMENT_DYNAMIC(CBitmap, CGdiObject)
IMPLEMENT_DYNAMIC(CDC, CObject)
IMPLEMENT_DYNAMIC(CPaintDC, CDC)
IMPLEMENT_DYNAMIC(CClientDC, CDC)
IMPLEMENT_DYNAMIC(CWindowDC, CDC)
IMPLEMENT_DYNAMIC(CImageList, CObject)

namespace {

// Borrowing wrappers handed out for handles that no object of ours owns.
struct TempMaps {
    // One wrapper per handle, so repeated calls for the same handle return the same pointer until
    // the maps are cleared.
    std::unordered_map<HDC, std::unique_ptr<CDC>> dcs;
    std::unordered_map<HGDIOBJ, std::unique_ptr<CGdiObject>> objects;
};
TempMaps& Temps()
{
    static TempMaps maps;
    return maps;
}

}  // namespace

BOOL CGdiObject::Attach(HGDIOBJ handle)
{
    // A null handle, for example from a failed Create call, leaves the object already held
    // untouched.
    if (handle == nullptr) return FALSE;
    DeleteObject();
    m_hObject = handle;
    return TRUE;
}

HGDIOBJ CGdiObject::Detach()
{
    HGDIOBJ handle = m_hObject;
    m_hObject = nullptr;
    return handle;
}

BOOL CGdiObject::DeleteObject()
{
    if (m_hObject == nullptr) return FALSE;
    // Detach clears m_hObject before the handle is deleted, so the wrapper is empty whatever the
    // system call returns.
    const BOOL ok = ::DeleteObject(Detach());
    return ok;
}

BOOL CFont::CreateFontIndirect(const LOGFONTW* font)
{
    return font != nullptr && Attach(::CreateFontIndirectW(font));
}

BOOL CFont::CreateFont(int height, int width, int escapement, int orientation, int weight, BYTE italic, BYTE underline,
                       BYTE strikeOut, BYTE charSet, BYTE outPrecision, BYTE clipPrecision, BYTE quality,
                       BYTE pitchAndFamily, LPCTSTR faceName)
{
    return Attach(::CreateFontW(height, width, escapement, orientation, weight, italic, underline, strikeOut, charSet,
                                outPrecision, clipPrecision, quality, pitchAndFamily, faceName));
}

BOOL CPen::CreatePen(int style, int width, COLORREF colour)
{
    return Attach(::CreatePen(style, width, colour));
}

BOOL CBrush::CreateSolidBrush(COLORREF colour)
{
    return Attach(::CreateSolidBrush(colour));
}

BOOL CBrush::CreateSysColorBrush(int index)
{
    // system colour brushes are shared: keep a private copy that we may delete
    return Attach(::CreateSolidBrush(::GetSysColor(index)));
}

BOOL CBitmap::CreateCompatibleBitmap(CDC* dc, int width, int height)
{
    return dc != nullptr && Attach(::CreateCompatibleBitmap(dc->GetSafeHdc(), width, height));
}

BOOL CBitmap::CreateDIB32(int width, int height, void** bits)
{
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    // A negative height asks for a top-down DIB, so row 0 of the returned bits is the top row of
    // the image.
    info.bmiHeader.biHeight = -height;  // top-down
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* pixels = nullptr;
    HBITMAP bitmap = ::CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &pixels, nullptr, 0);
    // The bits pointer is written even on failure, in which case it is null.
    if (bits != nullptr) *bits = pixels;
    return Attach(bitmap);
}

// ---- CDC

CDC::~CDC()
{
    // Only a DC taken through Attach is deleted here; FromHandle never sets m_bOwned, and the
    // paint, client and window DCs clear it through Detach before this runs.
    if (m_bOwned && m_hDC != nullptr) ::DeleteDC(m_hDC);
}

CDC* CDC::FromHandle(HDC dc)
{
    if (dc == nullptr) return nullptr;
    // operator[] inserts an empty slot on first use, so a wrapper is made once per handle.
    auto& slot = Temps().dcs[dc];
    if (!slot) {
        slot = std::make_unique<CDC>();
        slot->m_hDC = slot->m_hAttribDC = dc;
    }
    return slot.get();
}

void AfxDeleteTempDCs()
{
    // The wrappers are detached first so that clearing the map only drops the wrappers and leaves
    // the handles, which they do not own, alone.
    for (auto& [handle, object] : Temps().objects) object->Detach();
    Temps().objects.clear();
    // Pointers from CDC::FromHandle and SelectObject become invalid here.
    Temps().dcs.clear();
}

BOOL CDC::Attach(HDC dc)
{
    if (dc == nullptr) return FALSE;
    m_hDC = m_hAttribDC = dc;
    m_bOwned = true;
    return TRUE;
}

HDC CDC::Detach()
{
    HDC dc = m_hDC;
    m_hDC = m_hAttribDC = nullptr;
    m_bOwned = false;
    return dc;
}

BOOL CDC::CreateCompatibleDC(CDC* dc)
{
    // With no DC given, the memory DC is made compatible with the screen.
    return Attach(::CreateCompatibleDC(dc ? dc->GetSafeHdc() : nullptr));
}

BOOL CDC::DeleteDC()
{
    if (m_hDC == nullptr) return FALSE;
    return ::DeleteDC(Detach());
}

template <class T> T* CDC::Previous(HGDIOBJ handle)
{
    // A null or HGDI_ERROR result from ::SelectObject means nothing was selected before or the
    // call failed, so there is no previous object to return.
    if (handle == nullptr || handle == HGDI_ERROR) return nullptr;
    auto& slot = Temps().objects[handle];
    // A slot filled earlier by a wrapper of another type (say a CGdiObject from SelectStockObject,
    // now needed as a CFont) is replaced, and the old wrapper gives up the handle before it is
    // destroyed.
    if (!slot || dynamic_cast<T*>(slot.get()) == nullptr) {
        if (slot) slot->Detach();
        slot = std::make_unique<T>();
        slot->m_hObject = handle;
    }
    return static_cast<T*>(slot.get());
}

CGdiObject* CDC::SelectObject(CGdiObject* object)
{
    return object ? Previous<CGdiObject>(::SelectObject(m_hDC, object->m_hObject)) : nullptr;
}
CFont* CDC::SelectObject(CFont* font)
{
    return font ? Previous<CFont>(::SelectObject(m_hDC, font->m_hObject)) : nullptr;
}
CPen* CDC::SelectObject(CPen* pen)
{
    return pen ? Previous<CPen>(::SelectObject(m_hDC, pen->m_hObject)) : nullptr;
}
CBrush* CDC::SelectObject(CBrush* brush)
{
    return brush ? Previous<CBrush>(::SelectObject(m_hDC, brush->m_hObject)) : nullptr;
}
CBitmap* CDC::SelectObject(CBitmap* bitmap)
{
    return bitmap ? Previous<CBitmap>(::SelectObject(m_hDC, bitmap->m_hObject)) : nullptr;
}
CGdiObject* CDC::SelectStockObject(int index)
{
    return Previous<CGdiObject>(::SelectObject(m_hDC, ::GetStockObject(index)));
}

POINT CDC::SetWindowOrg(int x, int y)
{
    POINT old{};
    ::SetWindowOrgEx(m_hDC, x, y, &old);
    return old;
}

void CDC::FillSolidRect(LPCRECT rect, COLORREF colour)
{
    // With ETO_OPAQUE and no text, ExtTextOut only fills the rectangle with the background colour,
    // which is put back afterwards.
    const COLORREF old = ::SetBkColor(m_hDC, colour);
    ::ExtTextOutW(m_hDC, 0, 0, ETO_OPAQUE, rect, nullptr, 0, nullptr);
    ::SetBkColor(m_hDC, old);
}

POINT CDC::MoveTo(int x, int y)
{
    POINT old{};
    ::MoveToEx(m_hDC, x, y, &old);
    return old;
}

SIZE CDC::GetTextExtent(LPCTSTR text, int count) const
{
    SIZE size{0, 0};
    ::GetTextExtentPoint32W(m_hAttribDC ? m_hAttribDC : m_hDC, text, count, &size);
    return size;
}

CPaintDC::CPaintDC(CWnd* wnd) : m_hWnd(wnd->GetSafeHwnd())
{
    m_hDC = m_hAttribDC = ::BeginPaint(m_hWnd, &m_ps);
}

CPaintDC::~CPaintDC()
{
    ::EndPaint(m_hWnd, &m_ps);
    // Detach clears m_bOwned so the base destructor does not delete a DC that EndPaint has already
    // given back.
    Detach();
}

CClientDC::CClientDC(CWnd* wnd) : m_hWnd(wnd ? wnd->GetSafeHwnd() : nullptr)
{
    m_hDC = m_hAttribDC = ::GetDC(m_hWnd);
}

CClientDC::~CClientDC()
{
    ::ReleaseDC(m_hWnd, Detach());
}

CWindowDC::CWindowDC(CWnd* wnd) : m_hWnd(wnd ? wnd->GetSafeHwnd() : nullptr)
{
    m_hDC = m_hAttribDC = ::GetWindowDC(m_hWnd);
}

CWindowDC::~CWindowDC()
{
    ::ReleaseDC(m_hWnd, Detach());
}

// ---- CImageList

BOOL CImageList::Create(int cx, int cy, UINT flags, int initial, int grow)
{
    // Any list already held is destroyed first, so a failed Create leaves the object empty.
    DeleteImageList();
    m_hImageList = ImageList_Create(cx, cy, flags, initial, grow);
    return m_hImageList != nullptr;
}

BOOL CImageList::DeleteImageList()
{
    if (m_hImageList == nullptr) return FALSE;
    const BOOL ok = ImageList_Destroy(m_hImageList);
    m_hImageList = nullptr;
    return ok;
}

int CImageList::Add(CBitmap* bitmap, COLORREF mask)
{
    // -1 is the failure value, as for ImageList_AddMasked.
    if (bitmap == nullptr) return -1;
    return ImageList_AddMasked(m_hImageList, *bitmap, mask);
}
