// GridSizeIndex: row sizes with a Fenwick tree of their running sums.
#include "GridSizeIndex.h"

#include <algorithm>
#include <limits>
#include <utility>

namespace {

size_t LowBit(size_t i)
{
    return i & (~i + 1);
}

// The running-sum tree of sizes, in O(n).
std::vector<int64_t> BuildTree(const std::vector<UINT>& sizes)
{
    const size_t n = sizes.size();
    std::vector<int64_t> tree(n + 1, 0);
    for (size_t i = 1; i <= n; ++i) {
        tree[i] += sizes[i - 1];
        const size_t parent = i + LowBit(i);
        if (parent <= n) tree[parent] += tree[i];
    }
    return tree;
}

}  // namespace

void GridSizeIndex::reserve(size_t count)
{
    m_sizes.reserve(count);
    m_tree.reserve(count + 1);
}

void GridSizeIndex::set(size_t index, UINT value)
{
    const int64_t delta = static_cast<int64_t>(value) - static_cast<int64_t>(m_sizes[index]);
    m_sizes[index] = value;
    for (size_t i = index + 1; i < m_tree.size(); i += LowBit(i)) m_tree[i] += delta;
}

void GridSizeIndex::push_back(UINT value)
{
    // room in both first: a memory failure changes nothing
    if (m_tree.empty()) m_tree.push_back(0);
    m_tree.reserve(m_tree.size() + 1);
    m_sizes.push_back(value);
    // The new node i covers (i - lowbit(i), i]: its own value plus the nodes
    // that tile the entries just below it.
    const size_t i = m_sizes.size();
    int64_t node = value;
    for (size_t child = i - 1; child > i - LowBit(i); child -= LowBit(child)) node += m_tree[child];
    m_tree.push_back(node);
}

void GridSizeIndex::pop_back()
{
    // A node covers only entries at or below its own index, so the tree of
    // the shorter array is a prefix of this one.
    m_sizes.pop_back();
    m_tree.pop_back();
}

void GridSizeIndex::insert(size_t index, size_t count, UINT value)
{
    if (count == 0) return;
    // room in both first (growing geometrically): past that point nothing
    // allocates
    const size_t needed = m_sizes.size() + count;
    if (m_sizes.capacity() < needed || m_tree.capacity() < needed + 1)
        reserve(std::max(needed, 2 * m_sizes.capacity()));
    if (index == m_sizes.size()) {
        for (size_t i = 0; i < count; ++i) push_back(value);
        return;
    }
    m_sizes.insert(m_sizes.begin() + static_cast<std::ptrdiff_t>(index), count, value);
    m_tree.resize(m_sizes.size() + 1);
    rebuildFrom(index);
}

void GridSizeIndex::erase(size_t index, size_t count)
{
    const auto first = m_sizes.begin() + static_cast<std::ptrdiff_t>(index);
    m_sizes.erase(first, first + static_cast<std::ptrdiff_t>(count));
    m_tree.resize(m_sizes.size() + 1);
    // the nodes before index cover only entries before it (as for pop_back)
    if (index < m_sizes.size()) rebuildFrom(index);
}

void GridSizeIndex::setRange(size_t first, const std::vector<UINT>& values)
{
    // One by one costs about log2(size) per entry, the rebuild one step per
    // entry from first on: whichever is less.
    size_t depth = 1;
    while (depth + 1 < std::numeric_limits<size_t>::digits && (size_t{1} << depth) < m_sizes.size()) ++depth;
    if (values.size() * depth <= m_sizes.size() - first) {
        for (size_t i = 0; i < values.size(); ++i) set(first + i, values[i]);
        return;
    }
    std::copy(values.begin(), values.end(), m_sizes.begin() + static_cast<std::ptrdiff_t>(first));
    rebuildFrom(first);
}

void GridSizeIndex::rebuildFrom(size_t index)
{
    // Node i covers the entries (i - lowbit(i), i]; the nodes 1..index cover
    // only entries before index and are still right. Each node above is its
    // own entry plus its children, all of which lie below it: the children at
    // or below index are the nodes of the prefix sum up to index (they are
    // added first), the others are built on the way up.
    const size_t n = m_sizes.size();
    for (size_t i = index + 1; i <= n; ++i) m_tree[i] = m_sizes[i - 1];
    for (size_t child = index; child > 0; child -= LowBit(child)) {
        const size_t parent = child + LowBit(child);
        if (parent <= n) m_tree[parent] += m_tree[child];
    }
    for (size_t i = index + 1; i <= n; ++i) {
        const size_t parent = i + LowBit(i);
        if (parent <= n) m_tree[parent] += m_tree[i];
    }
}

void GridSizeIndex::resize(size_t count, UINT value)
{
    if (count < m_sizes.size()) {
        m_sizes.resize(count);
        m_tree.resize(count + 1);
        return;
    }
    std::vector<UINT> sizes = m_sizes;
    sizes.resize(count, value);
    assign(std::move(sizes));
}

void GridSizeIndex::clear()
{
    m_sizes.clear();
    m_tree.clear();
}

void GridSizeIndex::assign(std::vector<UINT> sizes)
{
    // the tree first: a memory failure leaves the index as it was
    std::vector<int64_t> tree = BuildTree(sizes);
    m_sizes = std::move(sizes);
    m_tree = std::move(tree);
}

int64_t GridSizeIndex::sum(size_t count) const
{
    int64_t total = 0;
    for (size_t i = std::min(count, m_sizes.size()); i > 0; i -= LowBit(i)) total += m_tree[i];
    return total;
}

size_t GridSizeIndex::lowerBound(int64_t target) const
{
    if (target <= 0) return 0;
    const size_t n = m_sizes.size();
    size_t step = 1;
    while (step * 2 <= n) step *= 2;
    // Binary lifting: the largest pos whose sum(pos) < target.
    size_t pos = 0;
    int64_t below = 0;
    for (; step > 0; step /= 2)
        if (pos + step <= n && below + m_tree[pos + step] < target) {
            pos += step;
            below += m_tree[pos];
        }
    return pos + 1;  // n + 1 when the total falls short
}

size_t GridSizeIndex::nextNonZero(size_t index) const
{
    if (index >= m_sizes.size()) return m_sizes.size();
    const size_t count = lowerBound(sum(index) + 1);
    return std::min(count, m_sizes.size() + 1) - 1;
}

long GridSizeIndex::prevNonZero(size_t index) const
{
    const int64_t before = sum(index);
    if (before == 0) return -1;
    return static_cast<long>(lowerBound(before)) - 1;
}
