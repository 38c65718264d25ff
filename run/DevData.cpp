// stDevData's read-group look-ups: see DevData.h.
#include "DevData.h"

#include <algorithm>

// Binary search for the first group whose lowest channel lies above channel; the group before it
// is the answer. With groups starting at 0, 100 and 200, channel 150 ends with lo 2 and gives 1.
int LastGroupStartingAtOrBefore(const CArray<stBlock, const stBlock&>& blocks, int channel)
{
    int lo = 0;
    int hi = blocks.GetSize();
    while (lo < hi) {
        const int mid = lo + (hi - lo) / 2;
        const std::set<int>& members = blocks[mid].m_setChannels;
        // An empty group has no lowest channel, so the search gives up and GroupOf checks every
        // group instead.
        if (members.empty()) return -1;
        if (*members.begin() <= channel) {
            lo = mid + 1;
        } else {
            hi = mid;
        }
    }
    return lo - 1;
}

const stBlock* stDevData::GroupOf(int channel) const
{
    const int g = LastGroupStartingAtOrBefore(m_arrBlocks, channel);
    // Only this group can hold the channel, so a channel in a gap gets null without looking at
    // other groups.
    if (g >= 0) return m_arrBlocks[g].m_setChannels.count(channel) != 0 ? &m_arrBlocks[g] : nullptr;
    // An empty group has no range: look at each.
    for (int k = 0; k < m_arrBlocks.GetSize(); ++k) {
        if (m_arrBlocks[k].m_setChannels.count(channel) != 0) return &m_arrBlocks[k];
    }
    return nullptr;
}

bool stDevData::HasNoAccess(int channel) const
{
    const stBlock* group = GroupOf(channel);
    if (group == nullptr) return false;
    // binary_search relies on m_vecNoAccess being ascending; a group not built yet has an empty
    // list, so the answer is false.
    return std::binary_search(group->m_vecNoAccess.begin(), group->m_vecNoAccess.end(), channel);
}
