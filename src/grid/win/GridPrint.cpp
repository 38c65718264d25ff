// CVexaGridCtrl: printing. The page setup (GridPrintLayout) is made in
// OnBeginPrinting from the printer font and the page, so OnPrint knows its
// rows, columns and the page count before the first page. Logical units are
// screen pixels: the grid prints at its size on screen.
#include <algorithm>
#include <ctime>
#include <memory>

#include "VexaGridCtrl.h"

namespace {

constexpr UINT AppTitleId = 0xE000;  // AFX_IDS_APP_TITLE

// MM_ANISOTROPIC with the logical page mapped onto the paper.
class PageMapping {
public:
    // Maps the logical page onto the paper with the window origin at 0,0; the map mode and origin
    // it replaced are put back when the mapping leaves scope.
    PageMapping(CDC* dc, SIZE logical, SIZE paper) : m_dc(dc->GetSafeHdc())
    {
        m_mode = ::SetMapMode(m_dc, MM_ANISOTROPIC);
        ::SetWindowExtEx(m_dc, logical.cx, logical.cy, nullptr);
        ::SetViewportExtEx(m_dc, paper.cx, paper.cy, nullptr);
        ::SetWindowOrgEx(m_dc, 0, 0, &m_origin);
    }
    ~PageMapping()
    {
        ::SetWindowOrgEx(m_dc, m_origin.x, m_origin.y, nullptr);
        ::SetMapMode(m_dc, m_mode);
    }
    PageMapping(const PageMapping&) = delete;
    PageMapping& operator=(const PageMapping&) = delete;

private:
    HDC m_dc;
    int m_mode;
    POINT m_origin{};
};

SIZE PaperOf(const CPrintInfo* info)
{
    // Each side is at least 1, so an empty draw rectangle never gives a zero extent.
    return SIZE{std::max<LONG>(info->m_rectDraw.Width(), 1), std::max<LONG>(info->m_rectDraw.Height(), 1)};
}

void Line(CDC* dc, int x1, int y1, int x2, int y2)
{
    dc->MoveTo(x1, y1);
    dc->LineTo(x2, y2);
}

}  // namespace

CString CVexaGridCtrl::PageText(UINT page, UINT pages)
{
    CString text;
    text.Format(L"Page %u of %u", page, pages);
    return text;
}

// Walks up the parent chain and returns the first non-empty window text, or an empty string if
// none has one.
CString CVexaGridCtrl::DocumentTitle() const
{
    for (CWnd* wnd = GetParent(); wnd != nullptr; wnd = wnd->GetParent()) {
        CString title;
        wnd->GetWindowText(title);
        if (!title.IsEmpty()) return title;
    }
    return CString();
}

void CVexaGridCtrl::Print(CPrintDialog* dialog)
{
    std::unique_ptr<CPrintDialog> own;
    // Without a caller's dialog, one is shown here and owned by this method; cancelling it prints
    // nothing.
    if (dialog == nullptr) {
        own = std::make_unique<CPrintDialog>(
            FALSE, PD_NOSELECTION | PD_NOPAGENUMS | PD_USEDEVMODECOPIES | PD_HIDEPRINTTOFILE, this);
        if (own->DoModal() != IDOK) return;
        dialog = own.get();
    }
    if (dialog->GetPrinterDC() == nullptr) return;
    CDC dc;
    dc.Attach(dialog->GetPrinterDC());
    // Attaching a bare handle doesn't set m_bPrinting; setting it makes IsPrinting true for
    // drawing code such as CGridMemDC.
    dc.m_bPrinting = TRUE;

    CString name;
    name.LoadString(AppTitleId);
    // The job name is the application title, or the nearest window title when that string is
    // empty.
    if (name.IsEmpty()) name = DocumentTitle();
    DOCINFOW doc{};
    doc.cbSize = sizeof(doc);
    doc.lpszDocName = name;
    bool ok = ::StartDocW(dc.GetSafeHdc(), &doc) > 0;

    CPrintInfo info;
    info.m_pPD = dialog;
    info.m_rectDraw = CRect(0, 0, dc.GetDeviceCaps(HORZRES), dc.GetDeviceCaps(VERTRES));
    OnBeginPrinting(&dc, &info);
    // A failed StartDoc skips the page loop; a failed StartPage or EndPage stops it.
    for (UINT page = info.GetMinPage(); ok && page <= info.GetMaxPage(); ++page) {
        ok = ::StartPage(dc.GetSafeHdc()) > 0;
        if (!ok) break;
        info.m_nCurPage = page;
        OnPrint(&dc, &info);
        ok = ::EndPage(dc.GetSafeHdc()) > 0;
    }
    // OnEndPrinting runs on every path after OnBeginPrinting; the job ends with EndDoc only if
    // every step succeeded, else with AbortDoc.
    OnEndPrinting(&dc, &info);
    if (ok)
        ::EndDoc(dc.GetSafeHdc());
    else
        ::AbortDoc(dc.GetSafeHdc());
    // Detached before dc leaves scope, so its destructor doesn't delete the printer DC, which
    // belongs to the dialog.
    dc.Detach();
}

void CVexaGridCtrl::OnBeginPrinting(CDC* dc, CPrintInfo* info)
{
    if (dc == nullptr || info == nullptr) return;
    // logical page: the paper in screen pixels
    int screenX = 96, screenY = 96;
    if (HDC screen = ::GetDC(nullptr)) {
        screenX = ::GetDeviceCaps(screen, LOGPIXELSX);
        screenY = ::GetDeviceCaps(screen, LOGPIXELSY);
        ::ReleaseDC(nullptr, screen);
    }
    // Printer densities are kept at least 1 so MulDiv never divides by zero.
    const int printerX = std::max(dc->GetDeviceCaps(LOGPIXELSX), 1);
    const int printerY = std::max(dc->GetDeviceCaps(LOGPIXELSY), 1);
    const SIZE paper = PaperOf(info);
    // The paper in screen pixels: 4800 printer pixels across at 600 dpi with a 96 dpi screen give
    // MulDiv(4800, 96, 600) = 768 logical units.
    const SIZE logical{std::max(::MulDiv(paper.cx, screenX, printerX), 1),
                       std::max(::MulDiv(paper.cy, screenY, printerY), 1)};

    // The printer font is rebuilt from the default cell's font for each job and freed in
    // OnEndPrinting.
    m_PrinterFont.DeleteObject();
    m_PrinterFont.CreateFontIndirect(m_cellDefault->GetFont());
    SIZE charSize{8, 16};
    {
        // The character size is measured under the same mapping OnPrint uses, so it comes out in
        // logical units; 8 by 16 stays when the measure is empty.
        PageMapping mapping(dc, logical, paper);
        CFont* old = dc->SelectObject(&m_PrinterFont);
        const SIZE x = dc->GetTextExtent(L"X", 1);
        if (x.cx > 0 && x.cy > 0) charSize = x;
        dc->SelectObject(old);
    }
    m_PrintLayout = ComputePrintLayout(logical, charSize);
    info->SetMinPage(1);
    // Pages run from 1 to the layout's page count, and OnPrint hands these page numbers to
    // PageRows and PageColumns.
    info->SetMaxPage(static_cast<UINT>(m_PrintLayout.pageCount));
}

void CVexaGridCtrl::OnEndPrinting(CDC*, CPrintInfo*)
{
    m_PrinterFont.DeleteObject();
}

void CVexaGridCtrl::PrintCells(CDC* dc, int firstRow, int endRow, int firstCol, int endCol, POINT origin)
{
    // the cells of rows [firstRow, endRow) and columns [firstCol, endCol),
    // with the grid lines under and right of each
    const bool horizontal = m_nGridLines == 3 || m_nGridLines == 1;
    // m_nGridLines 1 and 3 give horizontal lines, 2 and 3 vertical ones.
    const bool vertical = m_nGridLines == 3 || m_nGridLines == 2;
    LONG y = origin.y;
    for (int row = firstRow; row < endRow; ++row) {
        const int height = GetRowHeight(row);
        // Zero-height rows and zero-width columns are skipped and take no space.
        if (height <= 0) continue;
        LONG x = origin.x;
        for (int col = firstCol; col < endCol; ++col) {
            const int width = GetColumnWidth(col);
            if (width <= 0) continue;
            // The rectangle stops one pixel short so the right and bottom grid lines land on the
            // cell's last pixel: width 50 at x 10 spans 10 to 59, the line is at x 59 and the next
            // cell starts at 60.
            const RECT rect{x, y, x + width - 1, y + height - 1};
            if (CGridCellBase* cell = GetCell(row, col)) cell->PrintCell(dc, row, col, rect);
            if (vertical) Line(dc, rect.right, y, rect.right, rect.bottom + 1);
            // The outer left and top lines are added only for column 0 and row 0, so only a range
            // that starts at the grid's first column or row draws them.
            if (vertical && col == 0) Line(dc, x, y, x, rect.bottom + 1);
            x += width;
        }
        if (horizontal) Line(dc, origin.x, y + height - 1, x, y + height - 1);
        if (horizontal && row == 0) Line(dc, origin.x, y, x, y);
        y += height;
    }
}

void CVexaGridCtrl::OnPrint(CDC* dc, CPrintInfo* info)
{
    if (dc == nullptr || info == nullptr) return;
    const GridPrintLayout& layout = m_PrintLayout;
    PageMapping mapping(dc, layout.pageSize, PaperOf(info));
    CFont* oldFont = dc->SelectObject(&m_PrinterFont);
    const SIZE ch = layout.charSize;
    // Margins, header and footer heights and the gap count in character cells: with an X 8 units
    // wide and m_nLeftMargin 2, the page starts 16 logical units in.
    const LONG left = ch.cx * m_nLeftMargin, top = ch.cy * m_nTopMargin;
    const LONG right = layout.pageSize.cx - ch.cx * m_nRightMargin;
    const LONG bottom = layout.pageSize.cy - ch.cy * m_nBottomMargin;

    // m_rectDraw carries the header band to PrintHeader, and later the footer band to PrintFooter.
    info->m_rectDraw = CRect(left, top, right, top + ch.cy * m_nHeaderHeight);
    PrintHeader(dc, info);

    int firstRow = 0, endRow = 0, firstCol = 0, endCol = 0;
    layout.PageRows(static_cast<int>(info->m_nCurPage), firstRow, endRow);
    layout.PageColumns(static_cast<int>(info->m_nCurPage), firstCol, endCol);
    // The grid starts below the header and the gap; this page's scrolled cells start right of the
    // fixed columns and below the fixed rows.
    const LONG gridTop = top + ch.cy * (m_nHeaderHeight + m_nGap);
    const LONG cellsLeft = left + layout.fixedWidth, cellsTop = gridTop + layout.fixedHeight;
    CPen black(PS_SOLID, 0, RGB(0, 0, 0));
    CPen* oldPen = dc->SelectObject(&black);
    // headings: the fixed corner and the fixed rows over this page's columns
    PrintCells(dc, 0, m_nFixedRows, 0, m_nFixedCols, POINT{left, gridTop});
    PrintCells(dc, 0, m_nFixedRows, firstCol, endCol, POINT{cellsLeft, gridTop});
    // the fixed columns beside this page's rows, then its cells
    PrintCells(dc, firstRow, endRow, 0, m_nFixedCols, POINT{left, cellsTop});
    PrintCells(dc, firstRow, endRow, firstCol, endCol, POINT{cellsLeft, cellsTop});
    dc->SelectObject(oldPen);

    info->m_rectDraw = CRect(left, bottom - ch.cy * m_nFooterHeight, right, bottom);
    PrintFooter(dc, info);
    dc->SelectObject(oldFont);
}

// Copies the printer font with bold weight into bold, which the caller's CFont frees when it
// leaves scope.
void CVexaGridCtrl::BoldPrinterFont(CFont& bold) const
{
    LOGFONTW font{};
    m_PrinterFont.GetLogFont(&font);
    font.lfWeight = FW_BOLD;
    bold.CreateFontIndirect(&font);
}

void CVexaGridCtrl::PrintHeader(CDC* dc, CPrintInfo* info)
{
    CString app;
    app.LoadString(AppTitleId);
    const CString title = DocumentTitle();
    CFont bold;
    BoldPrinterFont(bold);
    CFont* old = dc->SelectObject(&bold);
    dc->SetBkMode(TRANSPARENT);
    CRect rect = info->m_rectDraw;
    // Title centred and application name right-aligned in the same band, then a rule along the
    // band's bottom.
    dc->DrawText(title, rect, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    rect = info->m_rectDraw;
    dc->DrawText(app, rect, DT_RIGHT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    CGdiObject* pen = dc->SelectStockObject(BLACK_PEN);
    Line(dc, info->m_rectDraw.left, info->m_rectDraw.bottom, info->m_rectDraw.right, info->m_rectDraw.bottom);
    dc->SelectObject(pen);
    dc->SelectObject(old);
}

void CVexaGridCtrl::PrintFooter(CDC* dc, CPrintInfo* info)
{
    const CString page = PageText(info->m_nCurPage, info->GetMaxPage());
    wchar_t date[128] = L"";
    const std::time_t now = std::time(nullptr);
    // Local date and time in the %c form; the text stays empty if localtime fails.
    if (const std::tm* local = std::localtime(&now)) std::wcsftime(date, 128, L"%c", local);
    CGdiObject* pen = dc->SelectStockObject(BLACK_PEN);
    // The rule runs along the top of the footer band.
    Line(dc, info->m_rectDraw.left, info->m_rectDraw.top, info->m_rectDraw.right, info->m_rectDraw.top);
    dc->SelectObject(pen);
    CFont bold;
    BoldPrinterFont(bold);
    CFont* old = dc->SelectObject(&bold);
    dc->SetBkMode(TRANSPARENT);
    dc->SetTextColor(RGB(0, 0, 0));
    CRect rect = info->m_rectDraw;
    dc->DrawText(page, rect, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    rect = info->m_rectDraw;
    dc->DrawText(date, -1, rect, DT_RIGHT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    dc->SelectObject(old);
}
