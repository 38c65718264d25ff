// CVexaTitleTip: a borderless pop-up of class "VexaTitleTip" that shows a
// cell's whole text when the mouse rests over a cell too narrow for it. It
// holds the mouse while shown; leaving its hover rectangle, a key or a
// button hides it and hands the message on to the grid. A double-click on
// it reaches the grid's parent as -3 with the tip's cell.
#pragma once

#include <vector>

#include "AfxWin.h"
#include "GridTypes.h"

class CVexaTitleTip : public CWnd {
public:
    static constexpr const wchar_t* WindowClassName = L"VexaTitleTip";

    CVexaTitleTip();
    ~CVexaTitleTip() override;
    BOOL Create(CWnd* parentGrid);
    BOOL DestroyWindow() override;
    void SetCell(int row, int col)
    {
        m_nRow = row;
        m_nCol = col;
    }
    // rect: the cell's text rectangle (grid client coordinates); hover: the
    // rectangle the mouse may rest in (rect when null).
    void Show(RECT rect, LPCTSTR text, int xOffset = 0, const RECT* hover = nullptr, const LOGFONTW* font = nullptr,
              COLORREF textClr = CLR_DEFAULT, COLORREF backClr = CLR_DEFAULT);
    void Hide();
    void NotifyParent(int code);
    BOOL PreTranslateMessage(MSG* msg) override;

protected:
    DECLARE_MESSAGE_MAP()
    void OnMouseMove(UINT flags, CPoint point);
    void OnLButtonDown(UINT flags, CPoint point);
    void OnRButtonDown(UINT flags, CPoint point);
    void OnMButtonDown(UINT flags, CPoint point);
    void OnPaint();
    // Hides the tip and hands a mouse message at point (tip client
    // coordinates) to the window under it (the grid for the tip itself).
    void PassOn(UINT message, UINT flags, CPoint point);
    void Paint(HDC dc);

    CWnd* m_pParentWnd = nullptr;
    RECT m_rectTitle{};
    RECT m_rectHover{};
    DWORD m_dwLastLButtonDown = static_cast<DWORD>(-1);
    DWORD m_dwDblClickMsecs;
    DWORD m_dwSecondClick = static_cast<DWORD>(-1);
    BOOL m_bCreated = FALSE;
    int m_nRow = -1, m_nCol = -1;
    // what is shown
    std::vector<CString> m_Lines;
    HFONT m_hFont = nullptr;
    bool m_bOwnFont = false;
    COLORREF m_crText = CLR_DEFAULT, m_crBack = CLR_DEFAULT;
    int m_nLineHeight = 0, m_nLeading = 0;
};
