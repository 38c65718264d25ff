// GridSizeIndex against a plain array: every operation, then every sum,
// lower bound and next/previous visible entry compared with a walk.
#include <algorithm>
#include <gtest/gtest.h>
#include <random>
#include <vector>

#include "GridSizeIndex.h"

namespace {

// Checks every query against a direct walk of the plain array. sum(i) is the total of the first i
// entries; nextNonZero(i) is the first nonzero index at or after i, or the size; prevNonZero(i) is
// the last nonzero index before i, or -1; lowerBound(t) is the fewest entries whose total reaches
// t, or size + 1 when the total never reaches t. For {0, 0, 7}, lowerBound(0) is 0, lowerBound(1)
// is 3 and lowerBound(8) is 4.
void ExpectSame(const GridSizeIndex& index, const std::vector<UINT>& plain)
{
    ASSERT_EQ(index.size(), plain.size());
    int64_t sum = 0;
    for (size_t i = 0; i <= plain.size(); ++i) {
        ASSERT_EQ(index.sum(i), sum) << i;
        if (i < plain.size()) {
            ASSERT_EQ(index[i], plain[i]);
            size_t next = i;
            while (next < plain.size() && plain[next] == 0) ++next;
            ASSERT_EQ(index.nextNonZero(i), next) << i;
            sum += plain[i];
        }
        long prev = static_cast<long>(i) - 1;
        while (prev >= 0 && plain[static_cast<size_t>(prev)] == 0) --prev;
        ASSERT_EQ(index.prevNonZero(i), prev) << i;
    }
    // Targets run from one below zero to one past the total, so both out-of-range answers are
    // checked.
    for (int64_t target = -1; target <= sum + 1; ++target) {
        size_t count = 0;
        int64_t running = 0;
        while (running < target && count < plain.size()) running += plain[count++];
        const size_t expected = running >= target ? count : plain.size() + 1;
        ASSERT_EQ(index.lowerBound(target), expected) << target;
    }
}

TEST(GridSizeIndex, MatchesAPlainArrayThroughEveryChange)
{
    // A fixed seed makes the operation sequence the same on every run.
    std::mt19937 random(17);
    GridSizeIndex index;
    std::vector<UINT> plain;
    ExpectSame(index, plain);
    for (int step = 0; step < 300; ++step) {
        // One draw in four forces a zero, and the second draw can also give zero, so zeros are
        // common and exercise the next and previous searches that skip them.
        const UINT value = random() % 4 == 0 ? 0 : random() % 5;
        // at can equal the size, so insert may append, while erase and set are guarded to indices
        // that exist.
        const size_t at = plain.empty() ? 0 : random() % (plain.size() + 1);
        switch (random() % 7) {
            case 0:
            case 1:
                index.push_back(value);
                plain.push_back(value);
                break;
            case 2:
                index.insert(at, value);
                plain.insert(plain.begin() + static_cast<long>(at), value);
                break;
            case 3:
                if (at < plain.size()) {
                    index.erase(at);
                    plain.erase(plain.begin() + static_cast<long>(at));
                }
                break;
            case 4:
                if (at < plain.size()) {
                    index.set(at, value);
                    plain[at] = value;
                }
                break;
            case 5:
                // Resizing to at + 3 can grow or shrink the array, filling any new entries with
                // value.
                index.resize(at + 3, value);
                plain.resize(at + 3, value);
                break;
            default:
                if (!plain.empty()) {
                    index.pop_back();
                    plain.pop_back();
                }
                break;
        }
        ExpectSame(index, plain);
    }
    index.assign({0, 0, 7});
    ExpectSame(index, {0, 0, 7});
    index.clear();
    ExpectSame(index, {});
}

// Runs of entries inserted, replaced and erased at once, anywhere: the tree
// nodes from that place on are rebuilt, those before it kept.
TEST(GridSizeIndex, RunsAndErasesMatchAPlainArray)
{
    std::mt19937 random(29);
    GridSizeIndex index;
    std::vector<UINT> plain;
    for (int step = 0; step < 300; ++step) {
        const UINT value = random() % 3 == 0 ? 0 : random() % 9;
        const size_t at = random() % (plain.size() + 1);
        // Counts are mostly 0..4, with one in four falling between 17 and 56, so some changes span
        // many entries at once.
        const size_t count = random() % 4 == 0 ? 17 + random() % 40 : random() % 5;
        switch (random() % 3) {
            case 0:
                index.insert(at, count, value);
                plain.insert(plain.begin() + static_cast<long>(at), count, value);
                break;
            case 1: {
                std::vector<UINT> values;
                // Only as many values as fit from at are drawn, so setRange never runs past the
                // end; the list is empty when at equals the size.
                for (size_t i = at; i < plain.size() && values.size() < count; ++i)
                    values.push_back(random() % 2 == 0 ? 0 : random() % 7);
                index.setRange(at, values);
                std::copy(values.begin(), values.end(), plain.begin() + static_cast<long>(at));
                break;
            }
            default: {
                // The erase is clipped to the entries left after at, so it may remove nothing.
                const size_t erased = std::min(count, plain.size() - at);
                index.erase(at, erased);
                plain.erase(plain.begin() + static_cast<long>(at), plain.begin() + static_cast<long>(at + erased));
                break;
            }
        }
        ExpectSame(index, plain);
    }
}

}  // namespace
