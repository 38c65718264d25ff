// The tag selection dialog's selection map: one entry per tree item that is a
// pre-selected leaf or an ancestor of one, with the item's child entries and
// a state (nothing, all or some of its leaves selected). It gives every row
// its first check state before the row's branch was ever loaded, so that a
// pre-selected leaf deep in a collapsed branch shows its ancestors partly
// checked.
#pragma once

#include <unordered_map>
#include <vector>

#include "VirtualTreeWide.h"

namespace DEVICE {

enum class SelectState : int {
    None = 1,   // nothing below is selected
    All = 2,    // the item (every leaf below it) is selected
    Mixed = 4,  // some of the leaves below are selected
};

class TagSelectMap {
public:
    struct Entry {
        const ITreeWide* item = nullptr;
        std::vector<Entry*> children;  // the child entries, in the order entered
        SelectState state = SelectState::None;
    };

    // Enters every pre-selected item (nulls are skipped) with its ancestors up
    // to the tree root, then works out every entry's state bottom-up: a
    // pre-selected item is All; an entry with child entries takes Mixed when
    // they differ or one is Mixed, else theirs, and Mixed when All but not
    // every child of its item is entered. Walks without recursion.
    void Build(const std::vector<const ITreeWide*>& selected);
    void Clear() { m_entries.clear(); }

    // The entry of an item; null when it has none.
    const Entry* Find(const ITreeWide* item) const;
    // The row check an item starts with: Mixed 2, All 1, None or no entry 0.
    int InitialCheck(const ITreeWide* item) const;
    bool IsMixed(const ITreeWide* item) const;
    size_t Size() const { return m_entries.size(); }

private:
    std::unordered_map<const ITreeWide*, Entry> m_entries;
};

}  // namespace DEVICE
