// CVexaGridCtrl: the grid control's window. The model (CGridModel) holds the
// cells and the structure; this class is the window of class "VexaGridCtrl"
// over it: creation and subclassing, painting, measuring with GDI, and
// notifications to the owner.
//
// Calls into what later parts of the grid build are named hooks here:
// ResetScrollBars (scroll bars and layout), OnDraw (the unscrolled layout
// below until scrolling joins), EndEditing and StartInPlaceEdit (the in-place
// editor), DestroyTitleTip (title tips), RegisterDropTarget (on the first
// WM_SIZE) and the clipboard flush in the destructor (drag and drop and
// clipboard), SendCacheHintToParent around drawing in virtual mode.
#pragma once

#include <ole2.h>

#include "AfxWin.h"
#include "GridModel.h"

class CVexaGridCtrl : public CWnd, public CGridModel {
    DECLARE_DYNCREATE(CVexaGridCtrl)
public:
    CVexaGridCtrl(int rows = 0, int cols = 0, int fixedRows = 0, int fixedCols = 0);
    ~CVexaGridCtrl() override;

    static constexpr const wchar_t* WindowClassName = L"VexaGridCtrl";
    static BOOL RegisterWindowClass();

    using CWnd::Create;
    BOOL Create(const RECT& rect, CWnd* parent, UINT id, DWORD style = WS_CHILD | WS_BORDER | WS_TABSTOP | WS_VISIBLE);
    void PreSubclassWindow() override;

    // ---- window hooks of the model
    void ResetScrollBars() override;
    void Refresh() override;
    BOOL RedrawCell(int row, int col) override;
    void InvalidateCellRect(const RECT& rect) override;
    LRESULT SendMessageToParent(int row, int col, int code) override;
    LRESULT SendDisplayRequestToParent(GridDispInfo* info) override;
    LRESULT SendCacheHintToParent(const CCellRange& range) override;
    BOOL MeasureCellText(const CGridCellBase& cell, LPCTSTR text, CDC* dc, SIZE& size) override;
    BOOL GetImageSize(int image, SIZE& size) const override;
    BOOL GetCellRangeRect(const CCellRange& range, LPRECT rect) override;

    // ---- geometry without scrolling (the layout part extends these)
    BOOL GetCellRect(int row, int col, LPRECT rect) const;
    // The grid's receiver of notifications: its owner, else its parent.
    CWnd* GetOwnerWindow() const;

    // Paints every cell at its unscrolled place.
    virtual void OnDraw(CDC* dc);
    // The drop target's registration (first WM_SIZE); TRUE once registered.
    virtual BOOL RegisterDropTarget() { return FALSE; }
    virtual void DestroyTitleTip() {}

    // The image list of cell images (the grid does not own it).
    void SetImageList(CImageList* images) { m_pImageList = images; }
    CImageList* GetImageList() const { return m_pImageList; }

    // Data put on the clipboard by a grid of this process (the clipboard part
    // sets it); a grid being destroyed flushes it so that copied text stays.
    static IDataObject* s_pClipboardSource;

protected:
    DECLARE_MESSAGE_MAP()
    void OnPaint();
    BOOL OnEraseBkgnd(CDC* dc);
    void OnSize(UINT type, int cx, int cy);
    UINT OnGetDlgCode();

    CImageList* m_pImageList = nullptr;
    bool m_bDropTargetTried = false;
};
