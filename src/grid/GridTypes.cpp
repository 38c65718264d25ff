/*
 * Intersects two cell ranges by taking the larger minimums and smaller maximums; disjoint or empty
 * inputs give a range whose IsValid is false.
 */
#include "GridTypes.h"

#include <algorithm>

CCellRange CCellRange::Intersect(const CCellRange& other) const
{
    return CCellRange(std::max(m_nMinRow, other.m_nMinRow), std::max(m_nMinCol, other.m_nMinCol),
                      std::min(m_nMaxRow, other.m_nMaxRow), std::min(m_nMaxCol, other.m_nMaxCol));
}
