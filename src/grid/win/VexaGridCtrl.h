// CVexaGridCtrl: the grid control's window. The model (CGridModel) holds the
// cells and the structure, the layout (CGridLayout) places them, scrolls,
// sorts, loads and saves and sets up printed pages; this class is the window
// of class "VexaGridCtrl" over them: creation and subclassing, the layout's
// window hooks (client area, scroll bars, invalidation, message boxes),
// painting through a memory DC (GridDraw.cpp), the scroll, wheel, sizing,
// font and colour messages (GridWindowLayout.cpp), printing (GridPrint.cpp),
// measuring with GDI, and notifications to the owner.
//
// Calls into what later parts of the grid build are named hooks here:
// EndEditing and StartInPlaceEdit (the in-place editor), DestroyTitleTip and
// HideTitleTip (title tips), RegisterDropTarget (on the first WM_SIZE) and
// the clipboard flush in the destructor (drag and drop and clipboard).
#pragma once

#include <ole2.h>

#include "AfxPrint.h"
#include "AfxWin.h"
#include "GridDataSource.h"
#include "GridDropTarget.h"
#include "GridInput.h"
#include "TitleTip.h"

// The mouse modes of sizing rows and columns (the selection modes of the
// mouse join them).
namespace GridMouseMode {
enum : int {
    Nothing = 0,
    OverRowDivide = 6,
    SizingRow = 7,
    OverColDivide = 8,
    SizingColumn = 9,
};
}

class CVexaGridCtrl : public CWnd, public CGridInput {
    DECLARE_DYNCREATE(CVexaGridCtrl)
public:
    CVexaGridCtrl(int rows = 0, int cols = 0, int fixedRows = 0, int fixedCols = 0);
    ~CVexaGridCtrl() override;

    static constexpr const wchar_t* WindowClassName = L"VexaGridCtrl";
    static BOOL RegisterWindowClass();

    using CWnd::Create;
    BOOL Create(const RECT& rect, CWnd* parent, UINT id, DWORD style = WS_CHILD | WS_BORDER | WS_TABSTOP | WS_VISIBLE);
    void PreSubclassWindow() override;

    // ---- window hooks of the model and the layout
    void Refresh() override;
    BOOL RedrawCell(int row, int col) override;
    void InvalidateCellRect(const RECT& rect) override;
    LRESULT SendMessageToParent(int row, int col, int code) override;
    LRESULT SendDisplayRequestToParent(GridDispInfo* info) override;
    LRESULT SendCacheHintToParent(const CCellRange& range) override;
    BOOL MeasureCellText(const CGridCellBase& cell, LPCTSTR text, CDC* dc, SIZE& size) override;
    BOOL GetImageSize(int image, SIZE& size) const override;
    BOOL GetClientArea(RECT& rect) const override;
    BOOL QueryScrollPos(int bar, int& pos, int& trackPos) const override;
    void StoreScrollPos(int bar, int pos, BOOL redraw) override;
    void StoreScrollRange(int bar, int max, int page, BOOL disableNoScroll) override;
    void ShowScrollBarCtrl(int bar, BOOL show) override;
    void InvalidateArea(const RECT* rect) override;
    void ShowMessage(LPCTSTR text, UINT type) override;

    // hooks of input (GridWindowInput.cpp)
    BOOL IsKeyHeld(UINT key) const override;
    BOOL PutClipboardText(const CString& text) override;
    BOOL GetClipboardText(CString& text) override;
    BOOL ClipboardHasText() override;
    void PasteIntoEditor(CWnd* editor) override;
    void MoveToNextControl() override;
    CWnd* StartInPlaceEdit(CWnd* existing, int row, int col, const RECT& rect, DWORD style, UINT id, UINT key,
                           const CString& text) override;
    void EndInPlaceEdit(CWnd* editor) override;

    using CGridLayout::SetRedraw;
    // The grid's receiver of notifications: its owner, else its parent.
    CWnd* GetOwnerWindow() const;

    // Counts that fill the client area with default cells (one fixed row and
    // column), then expanded to fit it.
    void SizeToClient();

    // ---- painting (GridDraw.cpp)
    virtual void OnDraw(CDC* dc);
    void PaintBackground(CDC* dc);
    virtual BOOL CanSkipOffscreen(int row, int col) { return TRUE; }
    // SPI_GETWHEELSCROLLLINES, or the registry's "WheelScrollLines".
    static int ReadMouseScrollLines();

    // ---- printing (GridPrint.cpp)
    void Print(CPrintDialog* dialog = nullptr);
    virtual void OnBeginPrinting(CDC* dc, CPrintInfo* info);
    virtual void OnPrint(CDC* dc, CPrintInfo* info);
    virtual void OnEndPrinting(CDC* dc, CPrintInfo* info);
    const GridPrintLayout& GetPrintLayout() const { return m_PrintLayout; }
    // The footer's page text, "Page %u of %u".
    static CString PageText(UINT page, UINT pages);
    // The drop target's registration (first WM_SIZE); TRUE once registered.
    virtual BOOL RegisterDropTarget() { return m_DropTarget.Register(this); }
    const CGridDropTarget& GetDropTarget() const { return m_DropTarget; }
    void DestroyTitleTip() { m_TitleTip.DestroyWindow(); }
    void HideTitleTip() override { m_TitleTip.Hide(); }
    // Shows text in the title tip for the cell (row, col): text rectangle and
    // hover rectangle in client coordinates.
    virtual void ShowTitleTip(int row, int col, const RECT& hover, const RECT& textRect, LPCTSTR text, int xOffset,
                              const LOGFONTW* font, COLORREF textClr, COLORREF backClr);
    const CVexaTitleTip& GetTitleTip() const { return m_TitleTip; }
    // Narrows rect, the cell's rectangle, to the part its text is drawn in,
    // where the title tip measures and hit-tests the text: the whole cell
    // here; the tree grid leaves out the tree and the check box.
    virtual void GetTextArea(int row, int col, CGridCellBase& cell, RECT& rect) {}

    // The image list of cell images (the grid does not own it).
    void SetImageList(CImageList* images) { m_pImageList = images; }
    CImageList* GetImageList() const { return m_pImageList; }

    // ---- clipboard and drag source (GridWindowDrag.cpp)
    // The selection's text in a data source; null when it cannot be copied.
    CGridDataSource::Ptr CopyTextFromGrid(const std::vector<int>& excluded);
    // The mouse moved with a drag prepared: the OLE drag of the selection's
    // text (or of a header for a column drag), a move cutting the text.
    virtual void OnBeginDrag();
    // The focus cell drawn into an image list of its size (written to size).
    std::unique_ptr<CImageList> CreateDragImage(SIZE* size);
    // Data put on the clipboard by a grid of this process; a grid being
    // destroyed flushes it so that copied text stays on the clipboard.
    static CGridDataSource::Ptr s_pClipboardSource;
    static void FlushClipboardSource();

    // ---- messages of the layout (GridWindowLayout.cpp)
    using CGridLayout::OnHScroll;
    using CGridLayout::OnVScroll;
    void OnHScroll(UINT code, UINT pos, CWnd* bar);
    void OnVScroll(UINT code, UINT pos, CWnd* bar);
    BOOL OnMouseWheel(UINT flags, short delta, CPoint point);
    void OnMouseMove(UINT flags, CPoint point);
    void OnLButtonDown(UINT flags, CPoint point);
    void OnLButtonUp(UINT flags, CPoint point);
    void OnLButtonDblClk(UINT flags, CPoint point);
    BOOL OnSetCursor(CWnd* wnd, UINT hitTest, UINT message);
    int GetMouseMode() const { return m_MouseMode; }

protected:
    DECLARE_MESSAGE_MAP()
    // input messages (GridWindowInput.cpp); the left-button handlers call
    // the Input* steps for presses that do not size
    void InputButtonDown(UINT flags, CPoint point);
    void InputButtonUp(CPoint point);
    void InputMouseMove(CPoint point);
    void InputDoubleClick(CPoint point);
    void InputHover(CPoint point);
    BOOL TextHit(const CCellID& cell, CPoint point);
    void OnDestroy();
    void OnRButtonDown(UINT flags, CPoint point);
    void OnRButtonUp(UINT flags, CPoint point);
    void OnCaptureChanged(CWnd* wnd);
    void OnTimer(UINT_PTR id);
    void OnKeyDown(UINT key, UINT repeat, UINT flags);
    void OnChar(UINT key, UINT repeat, UINT flags);
    LRESULT OnImeChar(WPARAM key, LPARAM);
    void OnEditorEnd(NMHDR* header, LRESULT* result);
    void OnUpdateEditCopy(CCmdUI* ui);
    void OnUpdateEditCut(CCmdUI* ui);
    void OnUpdateEditPaste(CCmdUI* ui);
    void OnUpdateEditSelectAll(CCmdUI* ui);
    void OnPaint();
    BOOL OnEraseBkgnd(CDC* dc);
    void OnSize(UINT type, int cx, int cy);
    UINT OnGetDlgCode();
    LRESULT OnSetFontMessage(WPARAM wParam, LPARAM lParam);
    LRESULT OnGetFontMessage(WPARAM wParam, LPARAM lParam);
    void OnSysColorChange();

    // painting steps
    void DrawGroup(CDC* dc, const GridPaintPlan::CellGroup& group);
    void DrawFillers(CDC* dc, const GridPaintPlan& plan, bool headers);
    void DrawLines(CDC* dc, const GridPaintPlan& plan);
    void DrawMerged(CDC* dc, const GridPaintPlan& plan);
    // sizing by mouse
    void StartSizing(CPoint point);
    void InvertTrackingLine(CPoint at);
    int ColumnLeftOfBorder(CPoint point) const;
    // printing
    void BoldPrinterFont(CFont& bold) const;
    void PrintHeader(CDC* dc, CPrintInfo* info);
    void PrintFooter(CDC* dc, CPrintInfo* info);
    void PrintCells(CDC* dc, int firstRow, int endRow, int firstCol, int endCol, POINT origin);
    CString DocumentTitle() const;

    CGridDropTarget m_DropTarget;
    CVexaTitleTip m_TitleTip;
    CImageList* m_pImageList = nullptr;
    bool m_bDropTargetTried = false;
    GridPaintPlan m_PaintPlan;  // kept from paint to paint for its room
    int m_MouseMode = GridMouseMode::Nothing;
    BOOL m_bLMouseButtonDown = FALSE;
    CPoint m_LeftClickDownPoint, m_LastMousePoint;
    int m_nSizingIndex = -1;  // the row or column being sized
    CFont m_PrinterFont;
    GridPrintLayout m_PrintLayout;
};
