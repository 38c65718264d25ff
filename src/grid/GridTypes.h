// The grid control's shared value types: cell addresses and ranges, the cell
// state bits, the notification codes, the item and display records and the
// column layout block's magic number.
#pragma once

#include <cstdint>

#include "Afx.h"
#include "AfxWinTypes.h"

// A cell address; -1 means none.
class CCellID {
public:
    int row;
    int col;

    CCellID(int nRow = -1, int nCol = -1) : row(nRow), col(nCol) {}
    bool IsValid() const { return row >= 0 && col >= 0; }
    bool operator==(const CCellID& other) const { return row == other.row && col == other.col; }
    bool operator!=(const CCellID& other) const { return !(*this == other); }
};

// The full (row, column) pair is the key: rows beyond 65,535 are cells of
// their own.
template <> inline UINT HashKey<const CCellID&>(const CCellID& key)
{
    return afx_detail::mixBits((static_cast<uint64_t>(static_cast<uint32_t>(key.row)) << 32) |
                               static_cast<uint32_t>(key.col));
}

// A rectangle of cells; all -1 means empty.
class CCellRange {
public:
    CCellRange(int minRow = -1, int minCol = -1, int maxRow = -1, int maxCol = -1)
        : m_nMinRow(minRow), m_nMinCol(minCol), m_nMaxRow(maxRow), m_nMaxCol(maxCol)
    {}
    void Set(int minRow = -1, int minCol = -1, int maxRow = -1, int maxCol = -1)
    {
        *this = CCellRange(minRow, minCol, maxRow, maxCol);
    }
    bool IsValid() const
    {
        return m_nMinRow >= 0 && m_nMinCol >= 0 && m_nMaxRow >= 0 && m_nMaxCol >= 0 && m_nMinRow <= m_nMaxRow &&
               m_nMinCol <= m_nMaxCol;
    }
    bool InRange(int row, int col) const
    {
        return m_nMinRow <= row && row <= m_nMaxRow && m_nMinCol <= col && col <= m_nMaxCol;
    }
    bool InRange(const CCellID& cell) const { return InRange(cell.row, cell.col); }
    CCellRange Intersect(const CCellRange& other) const;

    int GetMinRow() const { return m_nMinRow; }
    int GetMinCol() const { return m_nMinCol; }
    int GetMaxRow() const { return m_nMaxRow; }
    int GetMaxCol() const { return m_nMaxCol; }
    CCellID GetTopLeft() const { return CCellID(m_nMinRow, m_nMinCol); }
    bool operator==(const CCellRange& o) const
    {
        return m_nMinRow == o.m_nMinRow && m_nMinCol == o.m_nMinCol && m_nMaxRow == o.m_nMaxRow &&
               m_nMaxCol == o.m_nMaxCol;
    }

private:
    int m_nMinRow, m_nMinCol, m_nMaxRow, m_nMaxCol;
};

// Cell state bits.
namespace CellState {
enum : UINT {
    Focused = 0x1,
    Selected = 0x2,
    DropHighlighted = 0x4,
    ReadOnly = 0x8,
    Fixed = 0x10,
    FixedRow = 0x20,
    FixedColumn = 0x40,
    Modified = 0x80,
    Disabled = 0x200,
    Expanded = 0x400,
    Collapsed = 0x800,
    Locked = 0x2000,
};
}

// WM_NOTIFY codes the grid sends to its owner.
namespace GridNotify {
enum : int {
    Click = -2,
    DoubleClick = -3,
    RightClick = -5,
    SelectionChanging = -100,
    SelectionChanged = -101,
    EditStarted = -104,
    BeginDrag = -109,
    CacheHint = -113,
    BeginEdit = -175,
    EndEdit = -176,
    GetDispInfo = -177,
};
}

// Mask bits of GridItem.
namespace GridItemMask {
enum : UINT {
    Text = 0x1,
    Image = 0x2,
    Data = 0x4,
    State = 0x8,
    BkClr = 0x10,
    FgClr = 0x20,
    Format = 0x40,
    Font = 0x80,
    Margin = 0x100,
};
}

struct GridItem {
    int row;
    int col;
    UINT mask;
    UINT nState;
    UINT nFormat;
    int iImage;
    COLORREF crBkClr;
    COLORREF crFgClr;
    LPARAM lParam;
    LOGFONTW lfFont;
    UINT nMargin;
    CString strText;
};

struct GridDispInfo {
    NMHDR hdr;
    GridItem item;
};

struct GridNotifyInfo {
    NMHDR hdr;
    int iRow;
    int iColumn;
};

struct GridCacheHint {
    NMHDR hdr;
    CCellRange range;
};

// First int of a column layout block.
constexpr int GridLayoutMagic = 0x05FD4E64;
