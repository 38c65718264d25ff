// CGridDropTarget: the OLE drop target of one grid window. Each grid has its
// own, registered on its first WM_SIZE and revoked when its window goes; it
// takes CF_UNICODETEXT only (the text the grid itself copies and drags) and
// passes the cell under the point to the grid's drag decisions. OLE calls it
// from the system's drag and drop: no exception leaves its methods; one that
// would clears the drop highlight and answers as a refused drop.
#pragma once

#include <ole2.h>

class CVexaGridCtrl;

class CGridDropTarget : public IDropTarget {
public:
    CGridDropTarget() = default;
    ~CGridDropTarget();
    CGridDropTarget(const CGridDropTarget&) = delete;
    CGridDropTarget& operator=(const CGridDropTarget&) = delete;

    // Registers the target for grid's window once; TRUE when registered.
    BOOL Register(CVexaGridCtrl* grid);
    void Revoke();
    BOOL IsRegistered() const { return m_bRegistered; }

    // IUnknown: the grid owns the target; the counts only keep OLE's books.
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override;
    ULONG STDMETHODCALLTYPE AddRef() override { return ++m_nRefs; }
    ULONG STDMETHODCALLTYPE Release() override { return --m_nRefs; }
    // IDropTarget
    HRESULT STDMETHODCALLTYPE DragEnter(IDataObject* data, DWORD keys, POINTL point, DWORD* effect) override;
    HRESULT STDMETHODCALLTYPE DragOver(DWORD keys, POINTL point, DWORD* effect) override;
    HRESULT STDMETHODCALLTYPE DragLeave() override;
    HRESULT STDMETHODCALLTYPE Drop(IDataObject* data, DWORD keys, POINTL point, DWORD* effect) override;

private:
    POINT ClientPoint(POINTL point) const;
    // Runs step; an exception that it lets out refuses the drag (Refuse).
    template <class Step> HRESULT Guarded(DWORD* effect, Step&& step) noexcept;
    // No effect, no drop highlight, the grid repainted.
    void Refuse(DWORD* effect) noexcept;

    CVexaGridCtrl* m_pGrid = nullptr;
    BOOL m_bRegistered = FALSE;
    BOOL m_bHasText = FALSE;  // the data of the drag in progress offers CF_UNICODETEXT
    ULONG m_nRefs = 0;
};
