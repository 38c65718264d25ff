// The tag selection dialog's selection map: see TagSelectMap.h.
#include "TagSelectMap.h"

namespace DEVICE {

namespace {

// ORs the child states as bit flags. Any Mixed, or None together with All, gives Mixed; otherwise
// the one kind seen remains. For example, {All, All} gives 2 (All) and {None, All} gives 3, which
// becomes Mixed. Build only calls it with a non-empty list, so the 0 of an empty list never
// appears.
SelectState Combine(const std::vector<SelectState>& states)
{
    unsigned bits = 0;
    for (SelectState s : states) bits |= static_cast<unsigned>(s);
    if ((bits & static_cast<unsigned>(SelectState::Mixed)) != 0) return SelectState::Mixed;
    const unsigned both = static_cast<unsigned>(SelectState::None) | static_cast<unsigned>(SelectState::All);
    if ((bits & both) == both) return SelectState::Mixed;
    return static_cast<SelectState>(bits);
}

}  // namespace

void TagSelectMap::Build(const std::vector<const ITreeWide*>& selected)
{
    m_entries.clear();
    m_entries.reserve(selected.size() + selected.size() / 4);  // the leaves and a share of ancestors
    std::vector<Entry*> roots;
    for (const ITreeWide* leaf : selected) {
        if (leaf == nullptr) continue;
        // Enter the item and its ancestors until one is already entered.
        Entry* child = nullptr;
        for (const ITreeWide* item = leaf; item != nullptr; item = item->getParent()) {
            // An entry is created only for an item not yet entered; placed.second tells whether it
            // is new, and a new ancestor starts as None.
            const auto placed = m_entries.try_emplace(item, Entry{item, {}, SelectState::None});
            Entry& entry = placed.first->second;
            if (item == leaf) entry.state = SelectState::All;
            if (child != nullptr) entry.children.push_back(child);
            // An item that was already entered already has its ancestors entered. So the climb
            // stops once it has linked the child, and a duplicate leaf adds nothing.
            if (!placed.second) break;
            // Only a newly entered item without a parent counts as a root, so each root is listed
            // once.
            if (item->getParent() == nullptr) roots.push_back(&entry);
            child = &entry;
        }
    }
    // Bottom-up: post-order over the entries from each root (entries stay
    // where they are while the map is not changed).
    struct Step {
        Entry* entry;
        size_t next;
    };
    std::vector<SelectState> states;
    for (Entry* root : roots) {
        std::vector<Step> stack{{root, 0}};
        while (!stack.empty()) {
            Step& top = stack.back();
            // next is the index of the child to descend into. An entry's state is worked out only
            // after every child entry below it is finished.
            if (top.next < top.entry->children.size()) {
                // top is fetched again on each pass because push_back can move the stack's
                // elements.
                Entry* child = top.entry->children[top.next++];
                stack.push_back({child, 0});
                continue;
            }
            Entry& e = *top.entry;
            // An entry with no child entries keeps its entered state, which is All for a
            // pre-selected leaf.
            if (!e.children.empty()) {
                states.clear();
                for (const Entry* c : e.children) states.push_back(c->state);
                e.state = Combine(states);
                // For example, an item with 3 children of which only 2 are entered, both All,
                // becomes Mixed.
                if (e.state == SelectState::All && static_cast<int>(e.children.size()) != e.item->getChildCount())
                    e.state = SelectState::Mixed;
            }
            stack.pop_back();
        }
    }
}

const TagSelectMap::Entry* TagSelectMap::Find(const ITreeWide* item) const
{
    const auto found = m_entries.find(item);
    return found == m_entries.end() ? nullptr : &found->second;
}

int TagSelectMap::InitialCheck(const ITreeWide* item) const
{
    const Entry* e = Find(item);
    if (e == nullptr) return 0;
    switch (e->state) {
        case SelectState::Mixed:
            return 2;
        case SelectState::All:
            return 1;
        case SelectState::None:
            break;
    }
    return 0;
}

bool TagSelectMap::IsMixed(const ITreeWide* item) const
{
    const Entry* e = Find(item);
    return e != nullptr && e->state == SelectState::Mixed;
}

}  // namespace DEVICE
