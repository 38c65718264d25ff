// SelectableTag: see SelectableTag.h.
#include "SelectableTag.h"

#include <vector>

#include "VirtualTreeWide.h"

namespace DEVICE {

namespace {

// The item's kind comes from its label; an item without a label counts as TagKind::Unknown. The
// item must not be null.
int kindOf(const ITreeWide* item)
{
    const ILabelWide* label = item->getLabel();
    return label != nullptr ? label->getDataType() : TagKind::Unknown;
}

}  // namespace

bool IsSelectableByItself(const ITreeWide* item)
{
    if (item == nullptr) return false;
    const int kind = kindOf(item);
    // A structure or array is selectable only with at least one child, since an empty one would
    // select nothing.
    if (kind == TagKind::Struct || kind == TagKind::Array) return item->getChildCount() > 0;
    return kind != TagKind::Unknown;
}

bool IsSelectable(const ITreeWide* item)
{
    if (IsSelectableByItself(item)) return true;
    // A known kind that failed above, such as an empty structure, stays unselectable without a
    // search.
    if (item == nullptr || kindOf(item) != TagKind::Unknown || item->getChildCount() == 0) return false;
    // An unknown kind with children: selectable through a descendant.
    std::vector<const ITreeWide*> pending{item};
    // Depth-first search with an explicit stack, so a deep tree needs no recursion. It skips null
    // children and stops at the first descendant that is selectable by itself.
    while (!pending.empty()) {
        const ITreeWide* node = pending.back();
        pending.pop_back();
        const int count = node->getChildCount();
        for (int i = 0; i < count; ++i) {
            const ITreeWide* child = node->getChild(static_cast<uint32_t>(i));
            if (child == nullptr) continue;
            if (IsSelectableByItself(child)) return true;
            pending.push_back(child);
        }
    }
    return false;
}

}  // namespace DEVICE
