// CGridLayout: the print margins and the page setup made before printing.
#include <utility>

#include "GridLayout.h"

// Zero is a valid margin. Only negative arguments leave a member as it is, so
// SetPrintMarginInfo(-1, -1, 0, -1, -1, -1, -1) changes just the left margin.
void CGridLayout::SetPrintMarginInfo(int header, int footer, int left, int right, int top, int bottom, int gap)
{
    // a negative value keeps the margin
    for (auto [value, member] :
         {std::pair{header, &m_nHeaderHeight}, std::pair{footer, &m_nFooterHeight}, std::pair{left, &m_nLeftMargin},
          std::pair{right, &m_nRightMargin}, std::pair{top, &m_nTopMargin}, std::pair{bottom, &m_nBottomMargin},
          std::pair{gap, &m_nGap}})
        if (value >= 0) *member = value;
}

void CGridLayout::GetPrintMarginInfo(int& header, int& footer, int& left, int& right, int& top, int& bottom,
                                     int& gap) const
{
    header = m_nHeaderHeight;
    footer = m_nFooterHeight;
    left = m_nLeftMargin;
    right = m_nRightMargin;
    top = m_nTopMargin;
    bottom = m_nBottomMargin;
    gap = m_nGap;
}

GridPrintLayout CGridLayout::ComputePrintLayout(SIZE pageSize, SIZE charSize) const
{
    // The defaults of GridPrintMargins are all overwritten by the grid's stored margins.
    GridPrintMargins margins;
    GetPrintMarginInfo(margins.header, margins.footer, margins.left, margins.right, margins.top, margins.bottom,
                       margins.gap);
    std::vector<int> widths(static_cast<size_t>(m_nCols));
    // Widths come from GetColumnWidth for each column index 0..m_nCols-1.
    for (int col = 0; col < m_nCols; ++col) widths[static_cast<size_t>(col)] = GetColumnWidth(col);
    // Only m_nFixedRows and m_nFixedCols are passed as fixed, so frozen rows and columns are
    // banded with the scrolled ones.
    return GridPrintLayout::Compute(pageSize, charSize, margins, m_arRowHeights, widths, m_nFixedRows, m_nFixedCols);
}
