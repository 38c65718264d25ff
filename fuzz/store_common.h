// Shared checks of the tag address store fuzz targets: what a store that
// accepted a form must answer, whatever the form held.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "DataTypeList.h"
#include "DeviceTagAddress.h"
#include "DeviceTagAddressImpl.h"
#include "ITagDataType.h"
#include "TreeNodeMessage.h"
#include "TreeVisitor.h"

namespace storefuzz {

inline void check(bool ok)
{
    if (!ok) std::abort();
}

inline std::vector<uint8_t> bytesOf(const utils::MemoryBuffer& b)
{
    return b.size() ? std::vector<uint8_t>(b.data(), b.data() + b.size()) : std::vector<uint8_t>();
}

// Writes the store in the given form, reads it into a new store, and checks
// that the new store writes the same bytes and answers the same look-ups.
inline void checkRoundTrip(const DevTagAddressNS::DeviceTagAddress& store, bool setForm)
{
    utils::MemoryBuffer first;
    check((setForm ? store.serializeSet(&first) : store.serializeRun(&first)) == 0);
    DevTagAddressNS::DeviceTagAddress again;
    check((setForm ? again.deserializeSet(&first) : again.deserializeRun(&first)) == 0);
    utils::MemoryBuffer second;
    check((setForm ? again.serializeSet(&second) : again.serializeRun(&second)) == 0);
    check(bytesOf(first) == bytesOf(second));
    check(again.getIntfTag()->getLeafCount() == store.getIntfTag()->getLeafCount());
}

// Walks at most `limit` leaves through the tag interface, and, where the tree
// is small, builds it and checks its leaf ids against the type list's.
inline void exerciseLookups(const DevTagAddressNS::DeviceTagAddress& store)
{
    const DevTagAddressNS::IntfTag* tag = store.getIntfTag();
    const uint32_t leaves = tag->getLeafCount();
    const uint32_t limit = leaves < 512 ? leaves : 512;
    for (uint32_t i = 0; i < limit; ++i) {
        const std::string path = tag->getPath(i);
        if (!path.empty()) (void)tag->getTagID(path);
        (void)tag->getTagType(i);
        (void)store.getIntfAddress()->getAddress(i);
    }
    (void)tag->getPath(leaves);
    (void)tag->getTagID("a.b[1,2].c");

    const std::shared_ptr<InteriorDataTypeList>& list = store.impl()->typeList();
    ITagDataType* main = list->getMainDataType();
    if (main == nullptr || TreeVisitor::countTreeNodes(main, false) > 20000) return;
    std::shared_ptr<VirtualTree> root = TreeVisitor(list).makeTree(store.impl()->nodeTexts().get());
    if (!root) return;
    // Depth-first leaves are numbered 0, 1, 2 ... by the type list as well.
    uint32_t next = 0;
    std::vector<const VirtualTree*> stack{root.get()};
    while (!stack.empty()) {
        const VirtualTree* n = stack.back();
        stack.pop_back();
        for (int i = n->getChildCount(); i-- > 0;) stack.push_back(n->getChild(i));
        if (n == root.get() || n->getDataTypePtr() == nullptr) continue;
        const DataType_t kind = treeKindOf(n->getDataTypePtr());
        if (kind == DT_ARRAY || kind == DT_STRUCT) continue;
        uint32_t id = 0;
        check(n->_GetLeafID(id) == 0 && id == next);
        ++next;
        (void)n->getLabelFullName();
        (void)n->getLabelComment();
        (void)n->getDataType();
    }
    check(next == leaves);
}

}  // namespace storefuzz
