/*
 * Bridges OLE's IDropTarget callbacks to the grid: each converts the screen point to client
 * coordinates, finds the cell under it and leaves the decision to the grid's own DragEnter,
 * DragOver or Drop. Register must have set m_pGrid before OLE calls in. Every callback runs inside
 * Guarded, so an exception ends as a refused drag answered with S_OK. Whether the data offers text
 * is learned once in DragEnter and reused by each DragOver.
 */
#include "GridDropTarget.h"

#include "GridDataSource.h"
#include "VexaGridCtrl.h"

CGridDropTarget::~CGridDropTarget()
{
    Revoke();
}

BOOL CGridDropTarget::Register(CVexaGridCtrl* grid)
{
    // Already registered, or no grid window yet: nothing changes and the current state is
    // returned.
    if (m_bRegistered || grid == nullptr || grid->m_hWnd == nullptr) return m_bRegistered;
    m_pGrid = grid;
    m_bRegistered = ::RegisterDragDrop(grid->m_hWnd, this) == S_OK;
    return m_bRegistered;
}

void CGridDropTarget::Revoke()
{
    if (!m_bRegistered) return;
    // The flag drops first, so a second Revoke, as from the destructor after OnDestroy, does
    // nothing.
    m_bRegistered = FALSE;
    if (m_pGrid != nullptr && m_pGrid->m_hWnd != nullptr) ::RevokeDragDrop(m_pGrid->m_hWnd);
}

HRESULT CGridDropTarget::QueryInterface(REFIID iid, void** object)
{
    return QueryOneInterface<IDropTarget>(this, IID_IDropTarget, iid, object);
}

POINT CGridDropTarget::ClientPoint(POINTL point) const
{
    POINT client{point.x, point.y};
    ::ScreenToClient(m_pGrid->m_hWnd, &client);
    return client;
}

void CGridDropTarget::Refuse(DWORD* effect) noexcept
{
    // effect may be null, as it is from DragLeave.
    if (effect != nullptr) *effect = DROPEFFECT_NONE;
    if (m_pGrid == nullptr) return;
    try {
        m_pGrid->ClearDropHighlight();
    } catch (CException* e) {
        e->Delete();
    } catch (...) {}
    if (m_pGrid->m_hWnd != nullptr) ::InvalidateRect(m_pGrid->m_hWnd, nullptr, FALSE);
}

template <class Step> HRESULT CGridDropTarget::Guarded(DWORD* effect, Step&& step) noexcept
{
    try {
        return step();
    } catch (CException* e) {
        e->Delete();
    } catch (...) {}
    // The refusal still returns S_OK: OLE sees a handled call with no effect.
    Refuse(effect);
    return S_OK;
}

HRESULT CGridDropTarget::DragEnter(IDataObject* data, DWORD keys, POINTL point, DWORD* effect)
{
    if (effect == nullptr) return E_INVALIDARG;
    return Guarded(effect, [&] {
        m_bHasText = OffersUnicodeText(data);
        const CCellID cell = m_pGrid->GetCellFromPt(ClientPoint(point), m_pGrid->IsColumnDragPrepared());
        *effect = m_pGrid->DragEnter(m_bHasText, keys, cell);
        return S_OK;
    });
}

HRESULT CGridDropTarget::DragOver(DWORD keys, POINTL point, DWORD* effect)
{
    if (effect == nullptr) return E_INVALIDARG;
    return Guarded(effect, [&] {
        const CCellID cell = m_pGrid->GetCellFromPt(ClientPoint(point), m_pGrid->IsColumnDragPrepared());
        *effect = m_pGrid->DragOver(m_bHasText, keys, cell);
        return S_OK;
    });
}

HRESULT CGridDropTarget::DragLeave()
{
    return Guarded(nullptr, [&] {
        m_pGrid->DragLeave();
        return S_OK;
    });
}

HRESULT CGridDropTarget::Drop(IDataObject* data, DWORD keys, POINTL point, DWORD* effect)
{
    if (effect == nullptr) return E_INVALIDARG;
    return Guarded(effect, [&] {
        const CCellID cell = m_pGrid->GetCellFromPt(ClientPoint(point), m_pGrid->IsColumnDragPrepared());
        CString text;
        ReadUnicodeText(data, text);
        const BOOL dropped = m_pGrid->Drop(text.GetString(), static_cast<size_t>(text.GetLength()), cell);
        *effect = dropped ? ((keys & MK_CONTROL) ? DROPEFFECT_COPY : DROPEFFECT_MOVE) : DROPEFFECT_NONE;
        return S_OK;
    });
}
