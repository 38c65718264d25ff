// CVexaGridCtrl: the input messages over CGridInput's rules: the mouse
// buttons, the auto-scroll timer, keys and characters, the in-place editor
// and its report, the edit commands (the clipboard: GridWindowDrag.cpp).
#include <algorithm>

#include "InPlaceEdit.h"
#include "VexaGridCtrl.h"

namespace {
// The timer is used only for auto-scroll and is killed on release or lost capture; the interval is
// in milliseconds.
constexpr UINT_PTR AutoScrollTimer = 513;
constexpr UINT AutoScrollInterval = 150;
// The in-place editor's control ID; OnEditorEnd ignores notifications from any other.
constexpr UINT EditorId = 8;
}  // namespace

// ---- hooks

BOOL CVexaGridCtrl::IsKeyHeld(UINT key) const
{
    // GetKeyState sets the high bit while the key is down, which makes the value negative.
    return ::GetKeyState(static_cast<int>(key)) < 0;
}

void CVexaGridCtrl::PasteIntoEditor(CWnd* editor)
{
    editor->SendMessage(WM_PASTE);
}

void CVexaGridCtrl::MoveToNextControl()
{
    if (CWnd* parent = GetParent()) parent->SendMessage(WM_NEXTDLGCTL, 0, 0);
}

CWnd* CVexaGridCtrl::StartInPlaceEdit(CWnd* existing, int row, int col, const RECT& rect, DWORD style, UINT id,
                                      UINT key, const CString& text)
{
    // An editor already open is returned unchanged, and none is made before the grid has a window.
    if (existing != nullptr || m_hWnd == nullptr) return existing;
    auto* editor = new CInPlaceEdit(this, rect, style, id, row, col, text, key);
    // If the editor's window wasn't created, the object is deleted and null returned.
    if (!editor->IsWindow()) {
        delete editor;
        return nullptr;
    }
    // A typed character replaces the selected text.
    if (key >= 0x20 || key == VK_BACK) editor->SendMessage(WM_CHAR, key, 0);
    return editor;
}

void CVexaGridCtrl::EndInPlaceEdit(CWnd* editor)
{
    // Editors that aren't a CInPlaceEdit are left alone.
    if (auto* edit = dynamic_cast<CInPlaceEdit*>(editor)) edit->EndEdit();
}

void CVexaGridCtrl::OnEditorEnd(NMHDR* header, LRESULT* result)
{
    *result = 0;
    if (header->idFrom != EditorId || m_hWnd == nullptr) return;
    // The notification header starts a GridDispInfo; the item's lParam carries the key as a UINT.
    const GridItem& item = reinterpret_cast<GridDispInfo*>(header)->item;
    OnEditorReport(item.row, item.col, item.strText, static_cast<UINT>(item.lParam));
}

// ---- the left button (the sizing handlers call these for other presses)

BOOL CVexaGridCtrl::TextHit(const CCellID& cell, CPoint point)
{
    CRect rect;
    CGridCellBase* target = GetCell(cell.row, cell.col);
    // FALSE when there is no cell, no cell rectangle or no text rectangle.
    if (target == nullptr || !GetCellRect(cell.row, cell.col, rect) || !target->GetTextRect(rect)) return FALSE;
    return rect.PtInRect(point);
}

void CVexaGridCtrl::InputButtonDown(UINT flags, CPoint point)
{
    // A press while the current cell is editing ends the edit and goes to PressAfterEdit alone,
    // skipping focus, selection and capture.
    bool endedEdit = false;
    if (CGridCellBase* focus = GetCell(m_idCurrentCell.row, m_idCurrentCell.col))
        if (focus->IsEditing()) {
            focus->EndEdit();
            m_bLMouseButtonDown = FALSE;
            endedEdit = true;
        }
    const CCellID cell = GetCellFromPt(point, TRUE);
    // Stored even when invalid, so later moves and the release see that the press hit no cell.
    m_LeftClickDownCell = cell;
    if (!IsValid(cell)) return;
    if (endedEdit) {
        PressAfterEdit(cell);
        return;
    }
    EndEditing();
    SetFocus();
    m_nInputMode = GridMouse::None;
    CRect focusRect, clickRect;
    GetCellRect(m_idCurrentCell.row, m_idCurrentCell.col, focusRect);
    // The clicked cell gets the focus cell's rectangle and the point relative to its own top-left.
    if (CGridCellBase* clicked = GetCell(cell.row, cell.col))
        if (GetCellRect(cell.row, cell.col, clickRect))
            clicked->OnClickDown(focusRect, CPoint(point.x - clickRect.left, point.y - clickRect.top));
    // PressFirst decides whether the press goes on; capture makes the release arrive even outside
    // the window, and PressSecond's timer flag starts auto-scroll.
    if (!PressFirst(cell, flags, TextHit(cell, point))) return;
    SetCapture();
    if (PressSecond(cell, flags).timer) SetTimer(AutoScrollTimer, AutoScrollInterval);
}

void CVexaGridCtrl::InputButtonUp(CPoint point)
{
    if (GetCapture() == this) {
        ::ReleaseCapture();
        KillTimer(AutoScrollTimer);
        // Releasing capture also ends auto-scroll and clears its frozen-area flags.
        m_bFrozenRowsReached = m_bFrozenColsReached = FALSE;
    }
    CRect focusRect, clickRect;
    GetCellRect(m_idCurrentCell.row, m_idCurrentCell.col, focusRect);
    const CPoint relative(point.x - focusRect.left, point.y - focusRect.top);
    const CCellID click = m_LeftClickDownCell;
    switch (m_nInputMode) {
        // The press armed an edit of the current cell, which starts on release.
        case GridMouse::PrepareEdit:
            OnEditCell(m_idCurrentCell.row, m_idCurrentCell.col, relative, VK_LBUTTON);
            break;
        // Released without moving, so no drag began: it counts as a click on the focus cell.
        case GridMouse::PrepareDrag:
            if (CGridCellBase* focus = GetCell(m_idCurrentCell.row, m_idCurrentCell.col))
                focus->OnClick(focusRect, relative);
            ReleaseWithoutDrag();
            break;
        default:
            ReleaseSelection();
            if (CGridCellBase* clicked = GetCell(click.row, click.col))
                if (!m_bDoubleClick && GetCellRect(click.row, click.col, clickRect))
                    clicked->OnClick(clickRect, CPoint(point.x - clickRect.left, point.y - clickRect.top));
            SendMessageToParent(click.row, click.col, GridNotify::Click);
            break;
    }
    m_nInputMode = GridMouse::None;
    if (IsValid(click)) {
        // After a release on a valid cell the owner gets a WM_COMMAND with the grid's control ID
        // and code 0, and only then does the double-click flag clear.
        if (CWnd* owner = GetOwnerWindow())
            owner->PostMessage(WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(), 0), reinterpret_cast<LPARAM>(m_hWnd));
        m_bDoubleClick = FALSE;
    }
}

void CVexaGridCtrl::InputMouseMove(CPoint point)
{
    if (!m_bLMouseButtonDown || !IsValid(m_LeftClickDownCell)) return;
    // The first move after a press in PrepareDrag starts the OLE drag, which blocks until it ends;
    // any other move extends the selection.
    if (m_nInputMode == GridMouse::PrepareDrag)
        OnBeginDrag();
    else
        DragSelectTo(GetCellFromPt(point, TRUE));
}

void CVexaGridCtrl::InputDoubleClick(CPoint point)
{
    // Set first so the release that follows skips OnClick.
    m_bDoubleClick = TRUE;
    const CCellID cell = GetCellFromPt(point, TRUE);
    CRect rect;
    if (!IsValid(cell) || !GetCellRect(cell.row, cell.col, rect)) return;
    const CPoint relative(point.x - rect.left, point.y - rect.top);
    const bool scrolled = cell.row >= m_nFixedRows && cell.col >= m_nFixedCols;
    // Editing starts only on a scrolled cell's text, and only when the press hit a cell or the
    // grid is in list mode.
    if (scrolled && TextHit(cell, point) && (IsValid(m_LeftClickDownCell) || m_bListMode))
        OnEditCell(cell.row, cell.col, relative, VK_LBUTTON);
    if (CGridCellBase* target = GetCell(cell.row, cell.col)) target->OnDblClick(rect, relative);
    SendMessageToParent(cell.row, cell.col, GridNotify::DoubleClick);
}

void CVexaGridCtrl::OnDestroy()
{
    // Revoked while the window still exists, since RevokeDragDrop needs its handle.
    m_DropTarget.Revoke();
    Default();
}

// ---- the title tip

void CVexaGridCtrl::InputHover(CPoint point)
{
    if (!m_bTitleTips || m_bRMouseButtonDown) return;
    const CCellID cell = GetCellFromPt(point, TRUE);
    CGridCellBase* target = GetCell(cell.row, cell.col);
    if (target == nullptr) return;
    target->OnMouseOver();
    const CString tip = target->GetTipText();
    const CString text = target->GetText();
    // No tip when the cell has no tip text or is being edited.
    if (tip.IsEmpty() || target->IsEditing()) return;
    CRect cellRect;
    if (!GetCellRect(cell.row, cell.col, cellRect)) return;
    CRect area = cellRect, hover = cellRect;
    GetTextArea(cell.row, cell.col, *target, area);
    CRect textRect = area, hitRect = area;
    target->GetTipTextRect(textRect);
    target->GetTextRect(hitRect);
    GetMergedCellRect(cell.row, cell.col, hover);
    // the room the text has: the cell, less what the text area leaves out
    const LONG room = hover.Width() - (area.left - cellRect.left);
    const SIZE extent = target->GetTextExtent(text);
    // The tip shows when its text differs from the cell's or the text doesn't fit: a merged width
    // of 120 with the text area 4 pixels in leaves 116, so text 130 wide gets a tip. The cursor
    // must be over the text rectangle.
    if ((tip != text || extent.cx >= room) && hitRect.PtInRect(point))
        ShowTitleTip(cell.row, cell.col, hover, textRect, tip, 0, target->GetFont(), m_crTTipTextClr, m_crTTipBackClr);
}

void CVexaGridCtrl::ShowTitleTip(int row, int col, const RECT& hover, const RECT& textRect, LPCTSTR text, int xOffset,
                                 const LOGFONTW* font, COLORREF textClr, COLORREF backClr)
{
    // The title tip window is made on first use; if that fails nothing shows.
    if (!m_TitleTip.IsWindow() && !m_TitleTip.Create(this)) return;
    m_TitleTip.SetCell(row, col);
    m_TitleTip.Show(textRect, text, xOffset, &hover, font, textClr, backClr);
}

// ---- the right button, the timer, the capture

void CVexaGridCtrl::OnRButtonDown(UINT, CPoint point)
{
    // Default handling runs before the grid's own right-press logic.
    Default();
    RightPress(GetCellFromPt(point, TRUE));
}

void CVexaGridCtrl::OnRButtonUp(UINT, CPoint point)
{
    Default();
    RightRelease(GetCellFromPt(point, TRUE));
}

void CVexaGridCtrl::OnCaptureChanged(CWnd* wnd)
{
    // Losing capture to another window stops auto-scroll and ends a drag mode.
    if (wnd == this) return;
    KillTimer(AutoScrollTimer);
    if (m_nInputMode == GridMouse::Dragging) m_nInputMode = GridMouse::None;
}

void CVexaGridCtrl::OnTimer(UINT_PTR id)
{
    if (id != AutoScrollTimer) return;
    POINT point;
    ::GetCursorPos(&point);
    ScreenToClient(&point);
    RECT client;
    GetClientRect(&client);
    const CCellID top = GetTopleftNonFixedCell();
    const CCellID under = GetCellFromPt(point, TRUE);
    // A frozen area counts as reached when the view has left the first scrolled row or column and
    // either the cursor is above or left of the top-left scrolled cell or the press was at or
    // beyond it; the fixed height and width then take that into account.
    m_bFrozenRowsReached = top.row != FirstScrolledRow() && (top.row > under.row || m_LeftClickDownCell.row >= top.row);
    m_bFrozenColsReached =
        top.col != FirstScrolledColumn() && (top.col > under.col || m_LeftClickDownCell.col >= top.col);
    // Clamped to the client area for picking the edge cell.
    const LONG x = std::clamp<LONG>(point.x, 0, client.right), y = std::clamp<LONG>(point.y, 0, client.bottom);
    const int fixedHeight = GetFixedRowHeight(m_bFrozenRowsReached);
    const int fixedWidth = GetFixedColumnWidth(m_bFrozenColsReached);
    // Each tick past an edge sends one arrow key to scroll a step, then extends the selection to
    // the cell at that edge; vertical and horizontal are checked apart, so past a corner both
    // scroll.
    if (point.y > client.bottom) {
        SendMessage(WM_KEYDOWN, VK_DOWN, 0);
        OnSelecting(GetCellFromPt(CPoint(x, client.bottom), TRUE));
    } else if (point.y < fixedHeight) {
        SendMessage(WM_KEYDOWN, VK_UP, 0);
        // fixedHeight + 1 picks the first row below the fixed area.
        OnSelecting(GetCellFromPt(CPoint(x, fixedHeight + 1), TRUE));
    }
    if (point.x > client.right) {
        SendMessage(WM_KEYDOWN, VK_RIGHT, 0);
        OnSelecting(GetCellFromPt(CPoint(client.right, y), TRUE));
    } else if (point.x < fixedWidth) {
        SendMessage(WM_KEYDOWN, VK_LEFT, 0);
        OnSelecting(GetCellFromPt(CPoint(fixedWidth + 1, y), TRUE));
    }
}

// ---- keys

void CVexaGridCtrl::OnKeyDown(UINT key, UINT, UINT)
{
    // Default handling runs only for keys HandleKeyDown didn't take.
    if (!HandleKeyDown(key, IsKeyHeld(VK_SHIFT), IsKeyHeld(VK_CONTROL))) Default();
}

void CVexaGridCtrl::OnChar(UINT key, UINT, UINT)
{
    HandleChar(key, IsKeyHeld(VK_CONTROL));
    // Unlike keys, characters always reach default handling as well.
    Default();
}

LRESULT CVexaGridCtrl::OnImeChar(WPARAM key, LPARAM)
{
    // Passes TRUE as the third argument, which OnChar leaves at its default; the message is
    // answered with 0.
    HandleChar(static_cast<UINT>(key), IsKeyHeld(VK_CONTROL), TRUE);
    return 0;
}

// ---- the edit commands

void CVexaGridCtrl::OnUpdateEditCopy(CCmdUI* ui)
{
    // Each update handler enables its command exactly when the matching Can check allows it.
    ui->Enable(CanCopy());
}
void CVexaGridCtrl::OnUpdateEditCut(CCmdUI* ui)
{
    ui->Enable(CanCut());
}
void CVexaGridCtrl::OnUpdateEditPaste(CCmdUI* ui)
{
    ui->Enable(CanPaste());
}
void CVexaGridCtrl::OnUpdateEditSelectAll(CCmdUI* ui)
{
    ui->Enable(CanSelectAll());
}
