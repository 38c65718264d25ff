// CCellSelection: a set of cells kept as one bit per cell, row after row
// (every row the same number of 64-bit words). Adding, removing and testing a
// cell touch one word; a walk visits the cells in row and column order, so a
// large selection is built, read and copied at a cost linear in its rows.
// Memory follows the highest selected row, not the number of cells.
#pragma once

#include <cstdint>
#include <vector>

#include "GridTypes.h"

class CCellSelection {
public:
    bool Contains(const CCellID& cell) const;
    // Cells with a negative row or column are not stored.
    void Add(const CCellID& cell);
    void Remove(const CCellID& cell);
    void RemoveAll();
    int GetCount() const { return m_nCount; }
    // The cells in row order, in each row in column order.
    std::vector<CCellID> Keys() const;
    // The smallest range holding every cell; FALSE (range untouched) when empty.
    bool GetBounds(CCellRange& range) const;

private:
    static constexpr int WordBits = 64;
    size_t WordIndex(int row, int col) const
    {
        return static_cast<size_t>(row) * m_nWordsPerRow + static_cast<size_t>(col / WordBits);
    }
    void WidenRows(int col);

    std::vector<uint64_t> m_bits;
    size_t m_nWordsPerRow = 1;
    int m_nCount = 0;
    // Rows that may hold cells (a removal does not narrow them; emptying resets them).
    int m_nFirstRow = 0, m_nLastRow = -1;
};
