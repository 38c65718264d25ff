// CGridCellBase: the interface of every cell of a CGridModel grid (the state
// bits, text and attributes, drawing, measuring, editing entry and the click
// reactions). The cell classes are in GridCell.h (CVexaGridCell,
// CGridDefaultCell) and GridCellCheck.h; the drawing bodies are in
// win/GridCellDraw.cpp (posix/GridCellDraw.cpp natively, where no DC exists).
#pragma once

#include "GridTypes.h"

class CDC;
class CFont;
class CWnd;
class CGridModel;
class CGridDefaultCell;

// The interface of every cell. Each accessor has a do-nothing or neutral default, so a cell class
// overrides only what it stores. The base itself keeps only the state bits, and every Is* answer
// is read through GetState.
class CGridCellBase : public CObject {
    DECLARE_DYNAMIC(CGridCellBase)
public:
    CGridCellBase() = default;
    ~CGridCellBase() override = default;

    virtual void SetText(LPCTSTR) {}
    virtual void SetTipText(LPCTSTR) {}
    virtual void SetImage(int) {}
    virtual void SetData(LPARAM) {}
    // The state bits are the only attribute this base class stores itself.
    virtual void SetState(UINT state) { m_nState = state; }
    virtual void SetFormat(UINT) {}
    virtual void SetTextClr(COLORREF) {}
    virtual void SetBackClr(COLORREF) {}
    virtual void SetFont(const LOGFONTW*) {}
    virtual void SetMargin(UINT) {}
    virtual void SetGrid(CGridModel*) {}
    virtual void SetCoords(int, int) {}

    virtual LPCTSTR GetText() const { return _T(""); }
    virtual LPCTSTR GetTipText() const { return GetText(); }
    // -1 means no image; GetTextRect and GetCellExtent reserve image space only for values of 0 or
    // more.
    virtual int GetImage() const { return -1; }
    virtual LPARAM GetData() const { return 0; }
    virtual UINT GetState() const { return m_nState; }
    virtual UINT GetFormat() const { return 0; }
    virtual COLORREF GetTextClr() const { return CLR_DEFAULT; }
    virtual COLORREF GetBackClr() const { return CLR_DEFAULT; }
    virtual const LOGFONTW* GetFont() const { return nullptr; }
    virtual CFont* GetFontObject() const { return nullptr; }
    virtual CGridModel* GetGrid() const { return nullptr; }
    virtual CWnd* GetEditWnd() const { return nullptr; }
    virtual UINT GetMargin() const { return 0; }
    // SetItemTextByUser passes user text through this filter and then hands the result to
    // AcceptText; by default the text passes unchanged.
    virtual CString FilterInputText(const CString& text) { return text; }
    // 0 store when changed, 1 store always, 2 discard.
    virtual int PreprocessEditText(CString&) { return 0; }
    // CGridCellCheck::CopyAttributes reads the check through this, so non-check cells answer 0.
    virtual int GetCheck() const { return 0; }
    // SetItemTextByUser stores the filtered text only when this is TRUE.
    virtual BOOL AcceptText(const CString&) { return TRUE; }

    virtual CGridDefaultCell* GetDefaultCell() const;
    virtual BOOL IsDefaultFont() const { return TRUE; }
    virtual BOOL IsEditing() const { return FALSE; }
    // Every Is* test goes through Has and therefore through the virtual GetState, so an override
    // such as the default cell's always-read-only state changes these answers too.
    virtual BOOL IsFocused() const { return Has(CellState::Focused); }
    virtual BOOL IsFixed() const { return Has(CellState::Fixed); }
    virtual BOOL IsFixedCol() const { return Has(CellState::FixedColumn); }
    virtual BOOL IsFixedRow() const { return Has(CellState::FixedRow); }
    virtual BOOL IsSelected() const { return Has(CellState::Selected); }
    virtual BOOL IsReadOnly() const { return Has(CellState::ReadOnly); }
    virtual BOOL IsModified() const { return Has(CellState::Modified); }
    virtual BOOL IsDropHighlighted() const { return Has(CellState::DropHighlighted); }
    virtual BOOL IsDisabled() const { return Has(CellState::Disabled); }
    virtual BOOL IsLocked() const { return Has(CellState::Locked); }

    // Copies the common attributes through the virtual getters and setters, then calls
    // CopyAttributes.
    virtual void CopyFrom(const CGridCellBase* other);
    virtual void CopyAttributes(const CGridCellBase*) {}
    // Only the state bits are cleared here; subclasses reset their own fields.
    virtual void Reset() { m_nState = 0; }
    virtual void OnCellTypeChanged() {}

    virtual BOOL Draw(CDC* dc, int row, int col, RECT rect, BOOL eraseBkgnd = TRUE);
    virtual BOOL GetTextRect(LPRECT rect);
    // The tip is placed where the text is.
    virtual BOOL GetTipTextRect(LPRECT rect) { return GetTextRect(rect); }
    virtual SIZE GetTextExtent(LPCTSTR text, CDC* dc = nullptr);
    virtual SIZE GetCellExtent(CDC* dc);
    // By default no editor is opened and FALSE is returned.
    virtual BOOL Edit(int, int, RECT, POINT, UINT, UINT) { return FALSE; }
    // StoreCheckedText puts the old text back when this answers FALSE.
    virtual BOOL ValidateEdit(LPCTSTR) { return TRUE; }
    virtual void EndEdit() {}
    virtual BOOL PrintCell(CDC* dc, int row, int col, RECT rect);
    virtual void OnEndEdit() {}
    virtual void ReservedHook1() {}
    virtual void OnMouseOver() {}
    virtual void ReservedHook2() {}
    virtual void OnClick(RECT, POINT) {}
    virtual void OnClickDown(RECT, POINT) {}
    virtual void OnDblClick(RECT, POINT) {}
    virtual void OnRClick(RECT, POINT) {}
    virtual void ReservedHook3(LPARAM) {}
    virtual BOOL OnSetCursor();

protected:
    // TRUE when any of the given bits is set in GetState, not in m_nState, so subclass overrides
    // are respected.
    BOOL Has(UINT bit) const { return (GetState() & bit) != 0 ? TRUE : FALSE; }
    // The font's escapement of vertical text (900 or -900), else 0.
    LONG Escapement() const;

    UINT m_nState = 0;
};
