/*
 * Keeps the device's channels as tag paths, with their nodes resolved lazily in the store's
 * current wide tree and a multiset of paths used to skip repeats when adding. Reads of m_nodes are
 * preceded by _Resolve, which resolves every path again only when the tree last used is gone or
 * replaced or the two vectors differ in length. GetChannels replaces the table with the host's
 * list; AddChannel appends and, through AnnounceChannels, hands a version 2 host fresh path-only
 * records. Single and batch removals go through _Forget, so the multiset loses one entry per
 * channel removed.
 */
#include "ChlInfoTable.h"

#include <algorithm>

#include "DeviceTagAddress.h"
#include "VirtualTreeWide.h"
#include "WideStoreViews.h"

namespace DEVICE {

// ---- channel records ---------------------------------------------------------------

void* stChlInfoDevCtrl::Destroy(unsigned int flags)
{
    // The address is taken first so it can be returned after delete; without DESTROY_FREE only the
    // destructor runs and the memory stays with its owner.
    void* self = this;
    if (flags & DESTROY_FREE)
        delete this;
    else
        this->~stChlInfoDevCtrl();
    return self;
}

std::shared_ptr<stChlInfo> stChlInfoDevCtrl::make(const CString& path)
{
    return std::shared_ptr<stChlInfo>(new stChlInfoDevCtrl(path), stChlInfoDeleter());
}

// ---- the table ---------------------------------------------------------------------

void stChlInfoTable::SetDeviceTagAddress(std::shared_ptr<DevTagAddressNS::DeviceTagAddress> store)
{
    m_store = std::move(store);
    // Forgetting the resolved tree makes _Resolve rebuild every node even when the new store
    // shares the old tree.
    m_resolvedFor.reset();
    _Resolve();
}

std::shared_ptr<VirtualTreeWide> stChlInfoTable::_CurrentTree() const
{
    if (!m_store) return nullptr;
    const DevTagAddressNS::WideStoreViews* views = DevTagAddressNS::WideStoreViews::of(*m_store);
    return views ? views->wideTree() : nullptr;
}

void stChlInfoTable::_Resolve()
{
    const std::shared_ptr<VirtualTreeWide> current = _CurrentTree();
    // Nothing is done only when the same tree is still alive and every path has a node slot; with
    // no tree the nodes are reset on every call.
    if (current && m_resolvedFor.lock() == current && m_nodes.size() == m_paths.size()) return;
    m_nodes.assign(m_paths.size(), nullptr);
    m_resolvedFor = current;
    // With no tree every channel has a null node, so every channel counts as missing.
    if (!current) return;
    for (size_t i = 0; i < m_paths.size(); ++i)
        if (!m_paths[i].IsEmpty()) m_nodes[i] = current->GetTree(m_paths[i]);
}

IDevSetInterfaceEx2* stChlInfoTable::_HostEx2() const
{
    return m_host ? dynamic_cast<IDevSetInterfaceEx2*>(m_host) : nullptr;
}

const std::vector<const ITreeWide*>& stChlInfoTable::GetChannels()
{
    _Resolve();
    IDevSetInterfaceEx2* host = _HostEx2();
    // Without a tree or an Ex2 host, the host's list is not asked for and the table stays as it
    // is.
    if (!_CurrentTree() || host == nullptr) return m_nodes;
    try {
        std::vector<stChlInfo*> items;
        host->GetChlInfoList(items);
        std::vector<CString> paths;
        paths.reserve(items.size());
        // A null record counts as a channel with an empty path.
        for (stChlInfo* item : items) paths.push_back(item ? item->GetChlName() : CString());
        // Built before anything changes; the swap and move below then replace the table without
        // throwing.
        std::multiset<CString> added = _PathsOf(paths);
        // The host may have rebuilt the tree from inside its call: resolve in
        // whatever tree is current now.
        m_paths.swap(paths);
        m_added = std::move(added);
        m_resolvedFor.reset();
        _Resolve();
    } catch (...) {
        _Resolve();  // the channels stay as they were
    }
    return m_nodes;
}

bool stChlInfoTable::AddChannel(const std::vector<const ITreeWide*>& nodes)
{
    // The paths first: the nodes may be the table's own vector, and the host
    // may change the table from inside its call.
    std::vector<CString> given;
    given.reserve(nodes.size());
    for (const ITreeWide* node : nodes) {
        if (node == nullptr) continue;
        const ILabelWide* label = node->getLabel();
        given.push_back(label ? label->getLabelFullName() : CString());
    }
    _Resolve();
    const std::shared_ptr<VirtualTreeWide> current = _CurrentTree();
    for (const CString& path : given) {
        // Empty paths and paths already in the table are skipped, and a path repeated in nodes is
        // added once since it enters m_added first.
        if (path.IsEmpty() || m_added.count(path) != 0) continue;
        m_added.insert(path);
        m_paths.push_back(path);
        m_nodes.push_back(current ? current->GetTree(path) : nullptr);
    }
    // Every given path is announced, including ones skipped above; empty ones are dropped there.
    return AnnounceChannels(given);
}

bool stChlInfoTable::AnnounceChannels(const std::vector<CString>& paths)
{
    if (m_host == nullptr) return true;
    try {
        // Hosts of any other version answer true without being told.
        if (m_host->GetVersion() != 2) return true;
        IDevSetInterfaceEx2* host = _HostEx2();
        if (host == nullptr) return true;
        std::vector<std::shared_ptr<stChlInfo>> records;
        records.reserve(paths.size());
        for (const CString& path : paths)
            if (!path.IsEmpty()) records.push_back(stChlInfoDevCtrl::make(path));
        return host->AddChlInfoList(records);
    } catch (...) {
        return false;
    }
}

bool stChlInfoTable::AddChannelByPath(const CString& path)
{
    const std::shared_ptr<VirtualTreeWide> current = _CurrentTree();
    const ITreeWide* node = current ? current->GetTree(path) : nullptr;
    if (node == nullptr) return false;
    return AddChannel(std::vector<const ITreeWide*>{node});
}

unsigned stChlInfoTable::KeepChannelAt(unsigned index, const CString& path)
{
    _Resolve();
    const std::shared_ptr<VirtualTreeWide> current = _CurrentTree();
    const ITreeWide* node = current && !path.IsEmpty() ? current->GetTree(path) : nullptr;
    // The index is clamped: 100 on a three-channel table inserts at 3, the end.
    const size_t at = std::min<size_t>(index, m_paths.size());
    // Room first: the table changes whole or not at all.
    CString kept = path;
    m_paths.reserve(m_paths.size() + 1);
    m_nodes.reserve(m_nodes.size() + 1);
    // A path already held gains a second entry, one per channel.
    if (!path.IsEmpty()) m_added.insert(path);
    m_paths.insert(m_paths.begin() + static_cast<std::ptrdiff_t>(at), std::move(kept));
    m_nodes.insert(m_nodes.begin() + static_cast<std::ptrdiff_t>(at), node);
    return static_cast<unsigned>(at);
}

CString stChlInfoTable::GetChannelName(int i)
{
    _Resolve();
    // A channel whose path names no node gives an empty name.
    if (i < 0 || static_cast<size_t>(i) >= m_nodes.size() || m_nodes[i] == nullptr) return CString();
    const ILabelWide* label = m_nodes[i]->getLabel();
    return label ? label->getLabelFullName() : CString();
}

CString stChlInfoTable::GetChannelPath(int i) const
{
    if (i < 0 || static_cast<size_t>(i) >= m_paths.size()) return CString();
    return m_paths[i];
}

bool stChlInfoTable::RemoveChannel(unsigned i)
{
    if (i >= m_paths.size()) return false;
    // Resolved first so m_nodes has an entry for every path before the paired erase.
    _Resolve();
    _Forget(m_paths[i]);
    m_paths.erase(m_paths.begin() + i);
    m_nodes.erase(m_nodes.begin() + i);
    return true;
}

unsigned stChlInfoTable::RemoveChannels(std::vector<unsigned> indices)
{
    // Sorted, deduplicated and stripped of out-of-range indices: {5, 1, 1, 9} on four channels
    // becomes {1}, and the answer is 1.
    std::sort(indices.begin(), indices.end());
    indices.erase(std::unique(indices.begin(), indices.end()), indices.end());
    while (!indices.empty() && indices.back() >= m_paths.size()) indices.pop_back();
    if (indices.empty()) return 0;
    _Resolve();
    size_t kept = 0;
    size_t next = 0;  // the next index to remove
    // One pass compacts both vectors, moving each kept channel down over the removed ones.
    for (size_t i = 0; i < m_paths.size(); ++i) {
        if (next < indices.size() && indices[next] == i) {
            _Forget(m_paths[i]);
            ++next;
            continue;
        }
        if (kept != i) {
            m_paths[kept] = std::move(m_paths[i]);
            m_nodes[kept] = m_nodes[i];
        }
        ++kept;
    }
    m_paths.resize(kept);
    m_nodes.resize(kept);
    return static_cast<unsigned>(indices.size());
}

void stChlInfoTable::Clear()
{
    m_paths.clear();
    m_nodes.clear();
    m_added.clear();
}

std::multiset<CString> stChlInfoTable::_PathsOf(const std::vector<CString>& paths)
{
    std::multiset<CString> out;
    for (const CString& path : paths)
        if (!path.IsEmpty()) out.insert(path);
    return out;
}

void stChlInfoTable::_Forget(const CString& path) noexcept
{
    const auto it = m_added.find(path);
    // Erasing by iterator removes one entry; erasing by key would drop every channel's entry for
    // the path.
    if (it != m_added.end()) m_added.erase(it);
}

std::vector<unsigned> stChlInfoTable::GetMissingChannels()
{
    _Resolve();
    std::vector<unsigned> missing;
    for (size_t i = 0; i < m_nodes.size(); ++i)
        if (m_nodes[i] == nullptr) missing.push_back(static_cast<unsigned>(i));
    return missing;
}

}  // namespace DEVICE
