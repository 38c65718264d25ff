#include "GridDropTarget.h"

#include "VexaGridCtrl.h"

namespace {

FORMATETC UnicodeText()
{
    return FORMATETC{CF_UNICODETEXT, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
}

BOOL OffersText(IDataObject* data)
{
    FORMATETC format = UnicodeText();
    return data != nullptr && data->QueryGetData(&format) == S_OK;
}

}  // namespace

CGridDropTarget::~CGridDropTarget()
{
    Revoke();
}

BOOL CGridDropTarget::Register(CVexaGridCtrl* grid)
{
    if (m_bRegistered || grid == nullptr || grid->m_hWnd == nullptr) return m_bRegistered;
    m_pGrid = grid;
    m_bRegistered = ::RegisterDragDrop(grid->m_hWnd, this) == S_OK;
    return m_bRegistered;
}

void CGridDropTarget::Revoke()
{
    if (!m_bRegistered) return;
    m_bRegistered = FALSE;
    if (m_pGrid != nullptr && m_pGrid->m_hWnd != nullptr) ::RevokeDragDrop(m_pGrid->m_hWnd);
}

HRESULT CGridDropTarget::QueryInterface(REFIID iid, void** object)
{
    if (object == nullptr) return E_POINTER;
    if (iid == IID_IUnknown || iid == IID_IDropTarget) {
        *object = static_cast<IDropTarget*>(this);
        AddRef();
        return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
}

POINT CGridDropTarget::ClientPoint(POINTL point) const
{
    POINT client{point.x, point.y};
    ::ScreenToClient(m_pGrid->m_hWnd, &client);
    return client;
}

HRESULT CGridDropTarget::DragEnter(IDataObject* data, DWORD keys, POINTL point, DWORD* effect)
{
    if (effect == nullptr) return E_INVALIDARG;
    m_bHasText = OffersText(data);
    const CCellID cell = m_pGrid->GetCellFromPt(ClientPoint(point), m_pGrid->IsColumnDragPrepared());
    *effect = m_pGrid->DragEnter(m_bHasText, keys, cell);
    return S_OK;
}

HRESULT CGridDropTarget::DragOver(DWORD keys, POINTL point, DWORD* effect)
{
    if (effect == nullptr) return E_INVALIDARG;
    const CCellID cell = m_pGrid->GetCellFromPt(ClientPoint(point), m_pGrid->IsColumnDragPrepared());
    *effect = m_pGrid->DragOver(m_bHasText, keys, cell);
    return S_OK;
}

HRESULT CGridDropTarget::DragLeave()
{
    m_pGrid->DragLeave();
    return S_OK;
}

HRESULT CGridDropTarget::Drop(IDataObject* data, DWORD keys, POINTL point, DWORD* effect)
{
    if (effect == nullptr) return E_INVALIDARG;
    const CCellID cell = m_pGrid->GetCellFromPt(ClientPoint(point), m_pGrid->IsColumnDragPrepared());
    CString text;
    FORMATETC format = UnicodeText();
    STGMEDIUM medium{};
    if (data != nullptr && data->GetData(&format, &medium) == S_OK) {
        if (medium.tymed == TYMED_HGLOBAL)
            if (const auto* units = static_cast<const wchar_t*>(::GlobalLock(medium.hGlobal))) {
                // bounded by the block: foreign data need not end with a zero
                const size_t count = ::GlobalSize(medium.hGlobal) / sizeof(wchar_t);
                size_t length = 0;
                while (length < count && units[length] != 0) ++length;
                text = CString(units, static_cast<int>(length));
                ::GlobalUnlock(medium.hGlobal);
            }
        ::ReleaseStgMedium(&medium);
    }
    const BOOL dropped = m_pGrid->Drop(text.GetString(), static_cast<size_t>(text.GetLength()), cell);
    *effect = dropped ? ((keys & MK_CONTROL) ? DROPEFFECT_COPY : DROPEFFECT_MOVE) : DROPEFFECT_NONE;
    return S_OK;
}
