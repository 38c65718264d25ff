// One host channel of the device: the leaf of the device's tag tree it was
// configured with and, after a rebinding, the leaf it now reads (offset id).
// It keeps the device's tag address store and PLC name helper (owned by the
// device, which outlives its channels), never a pointer into a tag tree:
// paths are resolved through the store each time they are needed.
#pragma once

#include <cstdint>
#include <string>

namespace DevTagAddressNS {
class DeviceTagAddress;
class IntfTag;
}
class S7PlcNameHelper;

struct SChlInfo {
    uint32_t m_nTagId = 0xFFFFFFFFu;  // configured leaf id
    int m_nOffsetId = -1;             // leaf id after a rebinding, -1 when none
    DevTagAddressNS::DeviceTagAddress* m_pTagAddr = nullptr;
    S7PlcNameHelper* m_pPlcName = nullptr;

    SChlInfo() = default;
    SChlInfo(uint32_t tagId, DevTagAddressNS::DeviceTagAddress* store, S7PlcNameHelper* plcName)
        : m_nTagId(tagId), m_pTagAddr(store), m_pPlcName(plcName)
    {}

    // The channel's current path with the PLC's own name: that of the offset
    // id when set, else of the configured id.
    std::string getName() const;
    // Path of a leaf id with the PLC's own name; empty when the store has no
    // tag interface or the id names no leaf.
    std::string path(uint32_t id) const;
    // Rebinds the channel to the tag path name (with the PLC's own name):
    // 0, or -1 (nothing changed) when the store has no such leaf.
    int setOffsetName(const std::string& name);

    // Leaf id of a tag path (with the PLC's name in the tree): -1 when the
    // path names no tag, or names a structure or an array, whose first leaf
    // the id lookup would answer. What the path names counts, not its text:
    // "Arr[01]" names the leaf of "Arr[1]".
    static int leafIdOf(const DevTagAddressNS::IntfTag& tags, const std::string& path);
};
