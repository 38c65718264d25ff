// CInPlaceEdit: the multi-line edit control a cell creates over itself. It
// grows with its text (wider as lines lengthen, taller for a text of several
// lines and when Alt+Enter breaks a line), ends on Enter, Tab, Escape (which cancels), the arrows
// when editing started by typing, and on losing the focus; the end is
// reported to the grid with -176 and a GridDispInfo (data = the last key),
// then the window closes and the object deletes itself.
#pragma once

#include "AfxControls.h"
#include "AfxWin.h"
#include "GridTypes.h"

class CInPlaceEdit : public CEdit {
public:
    CInPlaceEdit(CWnd* grid, const RECT& rect, DWORD alignStyle, UINT id, int row, int col, const CString& initial,
                 UINT firstChar);
    void EndEdit();
    BOOL PreTranslateMessage(MSG* msg) override;
    UINT GetLastKey() const { return m_nLastChar; }

protected:
    DECLARE_MESSAGE_MAP()
    void PostNcDestroy() override;
    void OnChar(UINT ch, UINT repeat, UINT flags);
    void OnKeyDown(UINT key, UINT repeat, UINT flags);
    void OnSysKeyDown(UINT key, UINT repeat, UINT flags);
    void OnKillFocus(CWnd* newWnd);
    UINT OnGetDlgCode() { return DLGC_WANTALLKEYS; }
    // Focus goes back to the grid, which ends the edit through WM_KILLFOCUS.
    void LeaveWith(UINT key);
    void FitWidth();
    // Taller to (lines + 1) text heights when it is lower, within the grid.
    void FitHeight();
    // The size of text in the grid's font.
    SIZE TextExtent(const CString& text);

    CWnd* m_pGrid;
    int m_nRow, m_nColumn;
    CString m_sInitText;
    UINT m_nLastChar = 0;
    BOOL m_bExitOnArrows;
    RECT m_Rect;
};
