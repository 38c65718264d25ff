// CVexaGridCtrl: the clipboard and the drag source over OLE. Copied and
// dragged text travels in the grid's own data source (CF_UNICODETEXT); the
// clipboard's text is read through OLE's clipboard object, as a drop reads
// the dragged data.
#include "VexaGridCtrl.h"

// Keeps the data source last put on the clipboard alive while OLE may still read it;
// FlushClipboardSource lets it go.
CGridDataSource::Ptr CVexaGridCtrl::s_pClipboardSource;

// ---- the clipboard

CGridDataSource::Ptr CVexaGridCtrl::CopyTextFromGrid(const std::vector<int>& excluded)
{
    CString text;
    // Null unless the copy text was fully built.
    if (BuildCopyText(excluded, text) != GridCopyResult::Copied) return nullptr;
    return CGridDataSource::WithText(text);
}

BOOL CVexaGridCtrl::PutClipboardText(const CString& text)
{
    CGridDataSource::Ptr source = CGridDataSource::WithText(text);
    // The source is kept only if OLE accepted it, and then replaces the one kept before.
    if (::OleSetClipboard(source.get()) != S_OK) return FALSE;
    s_pClipboardSource = std::move(source);
    return TRUE;
}

BOOL CVexaGridCtrl::GetClipboardText(CString& text)
{
    IDataObject* data = nullptr;
    if (::OleGetClipboard(&data) != S_OK) return FALSE;
    // The clipboard object is released on every return path.
    const std::unique_ptr<IDataObject, ComRelease> held(data);
    return ReadUnicodeText(data, text);
}

BOOL CVexaGridCtrl::ClipboardHasText()
{
    // Checks the format without opening the clipboard.
    return ::IsClipboardFormatAvailable(CF_UNICODETEXT);
}

void CVexaGridCtrl::FlushClipboardSource()
{
    // If the grid's source is still on the clipboard, flushing renders its data so the text
    // outlives the source; either way the reference is dropped.
    if (s_pClipboardSource && ::OleIsCurrentClipboard(s_pClipboardSource.get()) == S_OK) ::OleFlushClipboard();
    s_pClipboardSource.reset();
}

// ---- the drag source

void CVexaGridCtrl::OnBeginDrag()
{
    const bool columnDrag = IsColumnDragPrepared();
    // A column drag goes ahead even with text drag and drop off, and carries an empty data source.
    if (!m_bAllowDragAndDrop && !columnDrag) return;
    CGridDataSource::Ptr source = columnDrag ? CGridDataSource::Empty() : CopyTextFromGrid({});
    if (!source) return;
    const CCellRange selection = GetSelectedCellRange();
    SendMessageToParent(selection.GetMinRow(), selection.GetMinCol(), GridNotify::BeginDrag);
    // DoDragDrop runs its own loop and takes the button release, so the input mode and button flag
    // are set here rather than in InputButtonUp.
    m_nInputMode = GridMouse::Dragging;
    m_bLMouseButtonDown = FALSE;
    CGridDropSource dropSource;
    DWORD effect = DROPEFFECT_NONE;
    const HRESULT result = ::DoDragDrop(source.get(), &dropSource, DROPEFFECT_COPY | DROPEFFECT_MOVE, &effect);
    m_nInputMode = GridMouse::None;
    PrepareColumnDrag(-1);  // the drag is over wherever it ended
    // A drop taken as a move removes the dragged text from the grid.
    if (result == DRAGDROP_S_DROP && (effect & DROPEFFECT_MOVE)) CutSelectedText();
}

std::unique_ptr<CImageList> CVexaGridCtrl::CreateDragImage(SIZE* size)
{
    CGridCellBase* focus = GetCell(m_idCurrentCell.row, m_idCurrentCell.col);
    CRect rect;
    if (m_hWnd == nullptr || focus == nullptr || !GetCellRect(m_idCurrentCell.row, m_idCurrentCell.col, rect))
        return nullptr;
    // Moved to 0,0 so the cell draws at the bitmap's origin.
    rect.OffsetRect(-rect.left, -rect.top);
    if (size != nullptr) *size = SIZE{rect.Width(), rect.Height()};
    CClientDC dc(this);
    auto images = std::make_unique<CImageList>();
    if (!images->Create(rect.Width(), rect.Height(), ILC_MASK, 1, 1)) return nullptr;
    CDC memory;
    CBitmap bitmap;
    if (!memory.CreateCompatibleDC(&dc) || !bitmap.CreateCompatibleBitmap(&dc, rect.Width(), rect.Height()))
        return nullptr;
    CBitmap* old = memory.SelectObject(&bitmap);
    focus->Draw(&memory, m_idCurrentCell.row, m_idCurrentCell.col, rect, FALSE);
    memory.SelectObject(old);
    // Pixels in the default cell's background colour become the image's mask.
    if (images->Add(&bitmap, GetDefaultCell(FALSE, FALSE)->GetBackClr()) < 0) return nullptr;
    return images;
}
