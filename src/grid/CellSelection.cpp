// CCellSelection: the bit rows.
#include "CellSelection.h"

#include <algorithm>

namespace {

// The lowest and the highest set bit of a non-zero word.
int LowBit(uint64_t bits)
{
    // The count of trailing zeros is the index of the lowest set bit; for example 0b1000 gives 3.
    return __builtin_ctzll(bits);
}
int HighBit(uint64_t bits)
{
    // Sixty-three minus the leading zeros; for example 0b1000 gives 63 - 60 = 3.
    return 63 - __builtin_clzll(bits);
}

}  // namespace

bool CCellSelection::Contains(const CCellID& cell) const
{
    // A column past the current row width, or a row past the end of m_bits, cannot hold a set bit,
    // so the answer is false without reading out of range.
    if (!cell.IsValid() || cell.col >= static_cast<int>(m_nWordsPerRow) * WordBits) return false;
    const size_t word = WordIndex(cell.row, cell.col);
    return word < m_bits.size() && (m_bits[word] >> (cell.col % WordBits) & 1U) != 0;
}

void CCellSelection::WidenRows(int col)
{
    // Example: col 130 needs 130/64 + 1 = 3 words. Each row is copied to the start of its wider
    // slot, so WordIndex still finds every set bit.
    const size_t words = static_cast<size_t>(col / WordBits) + 1;
    if (words <= m_nWordsPerRow) return;
    const size_t rows = m_bits.size() / m_nWordsPerRow;
    std::vector<uint64_t> wider(rows * words, 0);
    for (size_t row = 0; row < rows; ++row)
        std::copy_n(m_bits.begin() + static_cast<std::ptrdiff_t>(row * m_nWordsPerRow), m_nWordsPerRow,
                    wider.begin() + static_cast<std::ptrdiff_t>(row * words));
    m_bits.swap(wider);
    m_nWordsPerRow = words;
}

void CCellSelection::Add(const CCellID& cell)
{
    // Duplicates return early, so m_nCount counts each cell once.
    if (!cell.IsValid() || Contains(cell)) return;
    WidenRows(cell.col);
    const size_t word = WordIndex(cell.row, cell.col);
    // The vector grows to cover every row up to cell.row, and the rows in between are zero.
    if (word >= m_bits.size()) m_bits.resize((static_cast<size_t>(cell.row) + 1) * m_nWordsPerRow, 0);
    m_bits[word] |= uint64_t{1} << (cell.col % WordBits);
    // The first cell sets both row bounds; later cells only widen them.
    if (m_nCount++ == 0) {
        m_nFirstRow = m_nLastRow = cell.row;
    } else {
        m_nFirstRow = std::min(m_nFirstRow, cell.row);
        m_nLastRow = std::max(m_nLastRow, cell.row);
    }
}

void CCellSelection::Remove(const CCellID& cell)
{
    if (!Contains(cell)) return;
    m_bits[WordIndex(cell.row, cell.col)] &= ~(uint64_t{1} << (cell.col % WordBits));
    // When the last cell goes, RemoveAll frees the bits and resets the bounds; otherwise the
    // bounds stay as wide as before.
    if (--m_nCount == 0) RemoveAll();
}

void CCellSelection::RemoveAll()
{
    m_bits.clear();
    m_nCount = 0;
    m_nFirstRow = 0;
    m_nLastRow = -1;
}

std::vector<CCellID> CCellSelection::Keys() const
{
    std::vector<CCellID> keys;
    keys.reserve(static_cast<size_t>(m_nCount));
    // After RemoveAll m_nLastRow is -1, so no row is walked; bits &= bits - 1 clears the lowest
    // set bit on each turn.
    for (int row = m_nFirstRow; row <= m_nLastRow; ++row)
        for (size_t w = 0; w < m_nWordsPerRow; ++w)
            for (uint64_t bits = m_bits[WordIndex(row, 0) + w]; bits != 0; bits &= bits - 1)
                keys.emplace_back(row, static_cast<int>(w) * WordBits + LowBit(bits));
    return keys;
}

bool CCellSelection::GetBounds(CCellRange& range) const
{
    if (m_nCount == 0) return false;
    // minCol starts past any stored column and maxCol below any, so the first non-empty word sets
    // both.
    int minRow = -1, maxRow = -1, minCol = static_cast<int>(m_nWordsPerRow) * WordBits, maxCol = -1;
    for (int row = m_nFirstRow; row <= m_nLastRow; ++row) {
        bool any = false;
        for (size_t w = 0; w < m_nWordsPerRow; ++w) {
            const uint64_t bits = m_bits[WordIndex(row, 0) + w];
            if (bits == 0) continue;
            any = true;
            const int base = static_cast<int>(w) * WordBits;
            minCol = std::min(minCol, base + LowBit(bits));
            maxCol = std::max(maxCol, base + HighBit(bits));
        }
        // The row bounds may include rows emptied by removals; only rows that still hold a bit
        // count for minRow and maxRow.
        if (!any) continue;
        if (minRow < 0) minRow = row;
        maxRow = row;
    }
    range = CCellRange(minRow, minCol, maxRow, maxCol);
    return true;
}
