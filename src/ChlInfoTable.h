// The device's channel table: its channels are leaves of the wide tag tree
// (VirtualTreeWide.h), each held by its full tag path, kept in step with the
// host's own channel list and announced to the host when the plug-in adds
// them (DevSetInterface.h: IDevSetInterface slot 0, IDevSetInterfaceEx2
// slots 7 and 9).
//
// Every rebuild of the store's tag tree frees the old tree (a load after a
// load, an import after an import). The table therefore keeps paths, not
// nodes: before it hands out or reads a node it resolves every path again in
// the current tree when the tree it resolved against is not the current one
// any more (held by a weak pointer, so a freed tree is never mistaken for a
// new one at the same address). A path the current tree does not know gives
// a null node and is reported by GetMissingChannels; it resolves again after
// a rebuild that brings it back. The node pointers handed out are valid until
// the store next rebuilds its tree.
#pragma once

#include <memory>
#include <set>
#include <vector>

#include "Afx.h"
#include "DevSetInterface.h"

class VirtualTreeWide;

namespace DevTagAddressNS {
class DeviceTagAddress;
}

namespace DEVICE {

class ITreeWide;

// A channel record for the host: the channel's full tag path, taken when the
// record is made (so that a host that keeps the record never reads a tree).
class stChlInfoDevCtrl : public stChlInfo {
public:
    explicit stChlInfoDevCtrl(const CString& path) : m_path(path) {}
    virtual ~stChlInfoDevCtrl() = default;

    void* Destroy(unsigned int flags) override;
    CString GetChlName() const override { return m_path; }
    CString GetChlNote() const override { return CString(); }

    static std::shared_ptr<stChlInfo> make(const CString& path);

private:
    CString m_path;
};

class stChlInfoTable {
public:
    void SetDevSetInterface(IDevSetInterface* host) { m_host = host; }
    void SetDeviceTagAddress(std::shared_ptr<DevTagAddressNS::DeviceTagAddress> store);

    // The channels' tree nodes in channel order (null for a path the current
    // tree does not know), after taking the host's list (slot 7) when the
    // store has a wide tree and the host is an IDevSetInterfaceEx2. A failing
    // host leaves the channels as they were.
    const std::vector<const ITreeWide*>& GetChannels();
    // Appends the nodes not yet added (by path) and announces all given nodes
    // to a version 2 host (slot 9); the host's answer, true without a host to
    // tell, false when the host fails.
    bool AddChannel(const std::vector<const ITreeWide*>& nodes);
    // Tells a version 2 host of channels of these paths (slot 9; empty paths
    // are left out) without adding them; AddChannel's answer.
    bool AnnounceChannels(const std::vector<CString>& paths);
    // AddChannel of the node the path names; false without a tree or when the
    // path names no node.
    bool AddChannelByPath(const CString& path);
    // Appends a channel by its path whether or not the tree knows it (empty:
    // a channel without a path), without telling the host: a loaded channel
    // keeps its place.
    void KeepChannel(const CString& path) { KeepChannelAt(GetChannelCount(), path); }
    // The same at index (at the end when the table is shorter): a channel
    // the selection dialog could not show keeps its place. Its index.
    unsigned KeepChannelAt(unsigned index, const CString& path);
    // The full name of channel i's node; empty when i is out of range or its
    // path names no node.
    CString GetChannelName(int i);
    // Channel i's path as kept; empty when i is out of range.
    CString GetChannelPath(int i) const;
    bool RemoveChannel(unsigned i);
    // Removes the channels at these indices in one pass (indices outside the
    // table and repeated ones count once or not at all); how many went.
    unsigned RemoveChannels(std::vector<unsigned> indices);
    void Clear();
    unsigned GetChannelCount() const { return static_cast<unsigned>(m_paths.size()); }
    // Indices of the channels whose path names no node of the current tree.
    std::vector<unsigned> GetMissingChannels();

private:
    std::shared_ptr<VirtualTreeWide> _CurrentTree() const;
    // Resolves every path again when the tree changed since the last time.
    void _Resolve();
    IDevSetInterfaceEx2* _HostEx2() const;
    // The non-empty paths, once per channel.
    static std::multiset<CString> _PathsOf(const std::vector<CString>& paths);
    // One channel of this path went: its entry in m_added goes with it.
    void _Forget(const CString& path) noexcept;

    IDevSetInterface* m_host = nullptr;  // the host's; not owned
    std::shared_ptr<DevTagAddressNS::DeviceTagAddress> m_store;
    std::vector<CString> m_paths;           // channel order
    std::vector<const ITreeWide*> m_nodes;  // m_paths resolved in m_resolvedFor
    std::weak_ptr<VirtualTreeWide> m_resolvedFor;
    std::multiset<CString> m_added;  // every channel's path, once per channel that has it
};

}  // namespace DEVICE
