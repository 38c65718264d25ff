// CVexaGridCell, the grid's ordinary text cell and default cell class, and
// CGridDefaultCell, the defaults of one kind of cell (four per grid).
#pragma once

#include <memory>

#include "GridCellBase.h"

#if defined(_WIN32)
#  include "AfxWin.h"
#endif

// The grid's ordinary text cell keeps each attribute in its own field, and the setters store
// values without any check. An empty tip text falls back to the cell text, and a null font pointer
// means the cell has no font of its own.
class CVexaGridCell : public CGridCellBase {
    DECLARE_DYNCREATE(CVexaGridCell)
public:
    CVexaGridCell();
    ~CVexaGridCell() override;

    void SetText(LPCTSTR text) override { m_strText = text; }
    void SetTipText(LPCTSTR text) override { m_strTipText = text; }
    void SetImage(int image) override { m_nImage = image; }
    void SetData(LPARAM data) override { m_lParam = data; }
    void SetFormat(UINT format) override { m_nFormat = format; }
    void SetTextClr(COLORREF clr) override { m_crFgClr = clr; }
    void SetBackClr(COLORREF clr) override { m_crBkClr = clr; }
    void SetFont(const LOGFONTW* font) override;
    void SetMargin(UINT margin) override { m_nMargin = margin; }
    void SetGrid(CGridModel* grid) override { m_pGrid = grid; }

    LPCTSTR GetText() const override { return m_strText; }
    // A cell with no tip text of its own shows its text as the tip.
    LPCTSTR GetTipText() const override { return m_strTipText.IsEmpty() ? GetText() : m_strTipText.GetString(); }
    int GetImage() const override { return m_nImage; }
    LPARAM GetData() const override { return m_lParam; }
    UINT GetFormat() const override;
    COLORREF GetTextClr() const override { return m_crFgClr; }
    COLORREF GetBackClr() const override { return m_crBkClr; }
    const LOGFONTW* GetFont() const override;
    CFont* GetFontObject() const override;
    CGridModel* GetGrid() const override { return m_pGrid; }
    CWnd* GetEditWnd() const override { return m_pEditWnd; }
    UINT GetMargin() const override;
    int PreprocessEditText(CString& text) override;

    // CopyFrom reads this and passes null instead of a font, so a copy of a default-font cell
    // stays on the default font instead of holding a private duplicate.
    BOOL IsDefaultFont() const override { return m_plfFont == nullptr; }
    BOOL IsEditing() const override { return m_bEditing; }

    void CopyAttributes(const CGridCellBase* other) override;
    void Reset() override;
    BOOL Edit(int row, int col, RECT rect, POINT point, UINT id, UINT key) override;
    void EndEdit() override;
    void OnEndEdit() override;

protected:
    CString m_strText;
    CString m_strTipText;
    LPARAM m_lParam = 0;
    int m_nImage = -1;
    UINT m_nFormat = 0xFFFFFFFF;
    COLORREF m_crFgClr = CLR_DEFAULT;
    COLORREF m_crBkClr = CLR_DEFAULT;
    // An owned copy of the cell's own font; it stays null while the cell uses the default font.
    std::unique_ptr<LOGFONTW> m_plfFont;
    UINT m_nMargin = 0xFFFFFFFF;
    // IsEditing answers from this flag, and OnEditPaste and EndEditing use that answer to find the
    // cell whose editor is open.
    BOOL m_bEditing = FALSE;
    CString m_strUnused;
    DWORD m_dwUnused = 0;
    // The owning grid, not owned here; CopyFrom copies it from the source cell.
    CGridModel* m_pGrid = nullptr;
    // OnEditPaste pastes into this window instead of into the cells while the cell reports it is
    // editing.
    CWnd* m_pEditWnd = nullptr;
};

// One kind of cell's defaults (fixed row or not, fixed column or not). It ignores data and state,
// always reports read-only, holds its font by value and supplies the size that empty cells measure
// as.
class CGridDefaultCell : public CVexaGridCell {
    DECLARE_DYNCREATE(CGridDefaultCell)
public:
    CGridDefaultCell();
    ~CGridDefaultCell() override;

    // SetData and SetState do nothing, so a CopyFrom into a default cell leaves its data and state
    // bits as they were.
    void SetData(LPARAM) override {}
    void SetState(UINT) override {}
    // ReadOnly is added to any stored state, so IsReadOnly and every check of CellState::ReadOnly
    // through GetState are always true here.
    UINT GetState() const override { return CVexaGridCell::GetState() | CellState::ReadOnly; }
    void SetFont(const LOGFONTW* font) override;
    // Never null, because the font is a member held by value, so Escapement always reads a real
    // escapement for a default cell.
    const LOGFONTW* GetFont() const override { return &m_lfFont; }
    CFont* GetFontObject() const override;
    UINT GetMargin() const override { return m_nMargin; }

    virtual int GetSpare() const { return m_nSpare; }
    virtual void SetSpare(int spare) { m_nSpare = spare; }
    virtual int GetWidth() const { return m_Size.cx; }
    virtual int GetHeight() const { return m_Size.cy; }
    virtual void SetWidth(int width) { m_Size.cx = width; }
    virtual void SetHeight(int height) { m_Size.cy = height; }

private:
    // The default width and height. GetTextExtent returns {30, 18} for a cell with null or empty
    // text, or whose text fails to measure.
    SIZE m_Size{30, 18};
    LOGFONTW m_lfFont{};
#if defined(_WIN32)
    // Mutable, so the const GetFontObject may change it.
    mutable CFont m_Font;
#endif
    int m_nSpare = 0;
};
