/*
 * Implements the grid's clipboard and drag data object, which offers a single CF_UNICODETEXT
 * format in an HGLOBAL, or no format at all. It also implements the drop source that ends a drag
 * on Escape or on release of the left button, and the reader of that format from any data object.
 * Sources are made only by WithText and Empty, starting with one reference held by Ptr; the last
 * Release deletes the object. QueryGetData gates GetData, and the format enumerator lists one
 * format or none, both following m_bHasText.
 */
#include "GridDataSource.h"

#include <algorithm>
#include <shlobj.h>

namespace {

FORMATETC UnicodeText()
{
    return FORMATETC{CF_UNICODETEXT, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
}

bool IsUnicodeText(const FORMATETC* format)
{
    // Only the content aspect over an HGLOBAL medium matches; lindex and ptd are not checked.
    return format != nullptr && format->cfFormat == CF_UNICODETEXT && (format->tymed & TYMED_HGLOBAL) != 0 &&
           format->dwAspect == DVASPECT_CONTENT;
}

}  // namespace

// ---- CGridDataSource

CGridDataSource::Ptr CGridDataSource::WithText(const CString& text)
{
    return Ptr(new CGridDataSource(text, TRUE));
}

CGridDataSource::Ptr CGridDataSource::Empty()
{
    return Ptr(new CGridDataSource(CString(), FALSE));
}

HRESULT CGridDataSource::QueryInterface(REFIID iid, void** object)
{
    return QueryOneInterface<IDataObject>(this, IID_IDataObject, iid, object);
}

ULONG CGridDataSource::AddRef()
{
    return static_cast<ULONG>(::InterlockedIncrement(&m_nRefs));
}

ULONG CGridDataSource::Release()
{
    const LONG left = ::InterlockedDecrement(&m_nRefs);
    // The object is deleted when the count reaches zero. Its private destructor leaves this as the
    // only way to destroy it.
    if (left == 0) delete this;
    return static_cast<ULONG>(left);
}

HRESULT CGridDataSource::QueryGetData(FORMATETC* format)
{
    return m_bHasText && IsUnicodeText(format) ? S_OK : DV_E_FORMATETC;
}

HRESULT CGridDataSource::GetData(FORMATETC* format, STGMEDIUM* medium)
{
    if (medium == nullptr) return E_INVALIDARG;
    if (QueryGetData(format) != S_OK) return DV_E_FORMATETC;
    // The length plus the terminating zero: "ab" copies 3 units, or 6 bytes.
    const size_t units = static_cast<size_t>(m_strText.GetLength()) + 1;
    // The zero-initialised block passes to the caller through the medium. With no pUnkForRelease,
    // ReleaseStgMedium frees it with GlobalFree.
    HGLOBAL block = ::GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, units * sizeof(wchar_t));
    if (block == nullptr) return E_OUTOFMEMORY;
    auto* data = static_cast<wchar_t*>(::GlobalLock(block));
    if (data == nullptr) {
        ::GlobalFree(block);
        return E_OUTOFMEMORY;
    }
    std::copy_n(m_strText.GetString(), units, data);
    ::GlobalUnlock(block);
    medium->tymed = TYMED_HGLOBAL;
    medium->hGlobal = block;
    medium->pUnkForRelease = nullptr;
    return S_OK;
}

HRESULT CGridDataSource::GetCanonicalFormatEtc(FORMATETC*, FORMATETC* out)
{
    if (out == nullptr) return E_INVALIDARG;
    out->ptd = nullptr;
    return DATA_S_SAMEFORMATETC;
}

HRESULT CGridDataSource::EnumFormatEtc(DWORD direction, IEnumFORMATETC** formats)
{
    if (formats == nullptr) return E_INVALIDARG;
    *formats = nullptr;
    // Only the get direction can be enumerated.
    if (direction != DATADIR_GET) return E_NOTIMPL;
    const FORMATETC text = UnicodeText();
    // A count of 0 gives an Empty source an enumerator that lists no formats.
    return ::SHCreateStdEnumFmtEtc(m_bHasText ? 1 : 0, &text, formats);
}

// ---- CGridDropSource

HRESULT CGridDropSource::QueryInterface(REFIID iid, void** object)
{
    return QueryOneInterface<IDropSource>(this, IID_IDropSource, iid, object);
}

HRESULT CGridDropSource::QueryContinueDrag(BOOL escape, DWORD keys)
{
    // Escape cancels the drag regardless of which buttons are held.
    if (escape) return DRAGDROP_S_CANCEL;
    return (keys & MK_LBUTTON) ? S_OK : DRAGDROP_S_DROP;
}

// ---- reading

BOOL OffersUnicodeText(IDataObject* data)
{
    FORMATETC format = UnicodeText();
    return data != nullptr && data->QueryGetData(&format) == S_OK;
}

BOOL ReadUnicodeText(IDataObject* data, CString& text)
{
    FORMATETC format = UnicodeText();
    STGMEDIUM medium{};
    if (data == nullptr || data->GetData(&format, &medium) != S_OK) return FALSE;
    BOOL read = FALSE;
    if (medium.tymed == TYMED_HGLOBAL)
        if (const auto* units = static_cast<const wchar_t*>(::GlobalLock(medium.hGlobal))) {
            // The scan is bounded by the block size: a 10-byte block holding "abcde" with no
            // terminating zero yields 5 units.
            const size_t count = ::GlobalSize(medium.hGlobal) / sizeof(wchar_t);
            size_t length = 0;
            while (length < count && units[length] != 0) ++length;
            text = CString(units, static_cast<int>(length));
            ::GlobalUnlock(medium.hGlobal);
            read = TRUE;
        }
    ::ReleaseStgMedium(&medium);
    return read;
}
