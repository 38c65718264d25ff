// GridSizeIndex: the row heights of a grid (one UINT per row, 0 = hidden)
// with a Fenwick tree of their running sums beside them, so that the sum of
// any prefix, the row at a given distance from the top and the next or
// previous row that is not hidden cost O(log n) instead of a walk over the
// rows. Appending and dropping the last entries keep the tree in step in
// O(log n); inserting or erasing a run of entries in the middle rebuilds
// only the tree nodes from that place on, in O(entries after it), as the
// caller's own arrays move that far anyway; replacing a run sets its entries
// one by one or rebuilds from there, whichever costs less. A memory failure
// changes nothing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "AfxTypes.h"

class GridSizeIndex {
public:
    size_t size() const { return m_sizes.size(); }
    bool empty() const { return m_sizes.empty(); }
    size_t capacity() const { return m_sizes.capacity(); }
    void reserve(size_t count);
    UINT operator[](size_t index) const { return m_sizes[index]; }
    const std::vector<UINT>& values() const { return m_sizes; }

    void set(size_t index, UINT value);
    void push_back(UINT value);
    void pop_back();
    void insert(size_t index, UINT value) { insert(index, 1, value); }
    // count entries of value before index.
    void insert(size_t index, size_t count, UINT value);
    // Drops count entries from index on (all of them inside the index).
    void erase(size_t index, size_t count = 1);
    // Replaces the entries from first on by values (first + values.size()
    // must not pass size()).
    void setRange(size_t first, const std::vector<UINT>& values);
    void resize(size_t count, UINT value = 0);
    void clear();
    // Replaces every entry (a sort's new order).
    void assign(std::vector<UINT> sizes);
    void assign(size_t count, UINT value) { assign(std::vector<UINT>(count, value)); }

    // The sum of the first count entries (count is clamped to size()).
    int64_t sum(size_t count) const;
    int64_t sum(size_t first, size_t end) const { return end > first ? sum(end) - sum(first) : 0; }
    int64_t total() const { return sum(m_sizes.size()); }
    // The smallest count in [0, size()] whose sum(count) >= target;
    // size() + 1 when even the total falls short.
    size_t lowerBound(int64_t target) const;
    // The first entry at or after index that is not 0; size() when none.
    size_t nextNonZero(size_t index) const;
    // The last entry before index that is not 0; -1 when none.
    long prevNonZero(size_t index) const;

private:
    // Recomputes the tree nodes above index (those covering an entry at or
    // after index) from the entries; the nodes below stay as they are.
    void rebuildFrom(size_t index);

    std::vector<UINT> m_sizes;
    std::vector<int64_t> m_tree;  // 1-based: m_tree[i] sums (i - lowbit(i), i]
};
