// The grid's OLE data: CGridDataSource, the data object the grid puts on the
// clipboard and drags (one CF_UNICODETEXT text, or no format at all for a
// column drag); CGridDropSource, the drop source of its drags; and
// ReadUnicodeText, the one reader of CF_UNICODETEXT from any data object
// (bounded by the data's size, since foreign text need not end with a zero).
#pragma once

#include <memory>
#include <ole2.h>

#include "Afx.h"

// Releases a COM reference (the holder's own).
struct ComRelease {
    void operator()(IUnknown* object) const
    {
        if (object != nullptr) object->Release();
    }
};

// QueryInterface of an object with one interface besides IUnknown.
template <typename Interface> HRESULT QueryOneInterface(Interface* self, REFIID own, REFIID iid, void** object)
{
    if (object == nullptr) return E_POINTER;
    if (iid == IID_IUnknown || iid == own) {
        *object = self;
        self->AddRef();
        return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
}

class CGridDataSource : public IDataObject {
public:
    using Ptr = std::unique_ptr<CGridDataSource, ComRelease>;
    // A source offering text as CF_UNICODETEXT.
    static Ptr WithText(const CString& text);
    // A source offering no format (a column drag carries no data).
    static Ptr Empty();

    CGridDataSource(const CGridDataSource&) = delete;
    CGridDataSource& operator=(const CGridDataSource&) = delete;

    // IUnknown
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override;
    ULONG STDMETHODCALLTYPE AddRef() override;
    ULONG STDMETHODCALLTYPE Release() override;
    // IDataObject: GetData hands out a new global block for every call.
    HRESULT STDMETHODCALLTYPE GetData(FORMATETC* format, STGMEDIUM* medium) override;
    HRESULT STDMETHODCALLTYPE GetDataHere(FORMATETC*, STGMEDIUM*) override { return DATA_E_FORMATETC; }
    HRESULT STDMETHODCALLTYPE QueryGetData(FORMATETC* format) override;
    HRESULT STDMETHODCALLTYPE GetCanonicalFormatEtc(FORMATETC*, FORMATETC* out) override;
    HRESULT STDMETHODCALLTYPE SetData(FORMATETC*, STGMEDIUM*, BOOL) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE EnumFormatEtc(DWORD direction, IEnumFORMATETC** formats) override;
    HRESULT STDMETHODCALLTYPE DAdvise(FORMATETC*, DWORD, IAdviseSink*, DWORD*) override
    {
        return OLE_E_ADVISENOTSUPPORTED;
    }
    HRESULT STDMETHODCALLTYPE DUnadvise(DWORD) override { return OLE_E_ADVISENOTSUPPORTED; }
    HRESULT STDMETHODCALLTYPE EnumDAdvise(IEnumSTATDATA**) override { return OLE_E_ADVISENOTSUPPORTED; }

    BOOL HasText() const { return m_bHasText; }
    const CString& GetText() const { return m_strText; }

private:
    CGridDataSource(const CString& text, BOOL hasText) : m_strText(text), m_bHasText(hasText) {}
    ~CGridDataSource() = default;

    CString m_strText;
    BOOL m_bHasText;
    LONG m_nRefs = 1;
};

// The drop source of the grid's drags: Escape cancels, releasing the left
// button drops.
class CGridDropSource : public IDropSource {
public:
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override;
    // Lives on the stack of the drag: the counts only keep OLE's books.
    ULONG STDMETHODCALLTYPE AddRef() override { return ++m_nRefs; }
    ULONG STDMETHODCALLTYPE Release() override { return --m_nRefs; }
    HRESULT STDMETHODCALLTYPE QueryContinueDrag(BOOL escape, DWORD keys) override;
    HRESULT STDMETHODCALLTYPE GiveFeedback(DWORD) override { return DRAGDROP_S_USEDEFAULTCURSORS; }

private:
    ULONG m_nRefs = 1;
};

// Whether the data offers CF_UNICODETEXT.
BOOL OffersUnicodeText(IDataObject* data);
// The data's CF_UNICODETEXT up to its first zero or the end of its block;
// FALSE (text untouched) when the data offers none.
BOOL ReadUnicodeText(IDataObject* data, CString& text);
