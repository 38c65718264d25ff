// The wide tag tree: one VirtualTreeWide node per member (array: element) of
// the root type, recursively, so that every leaf is a node whose full path
// (a.b[1,2].c) is the text IntfTagWide::getTagID turns into its leaf id. The
// UTF-16 twin of the tag library's VirtualTree (devtag/VirtualTree.h), with
// the wide kinds 1000 (struct) and 1001 (array).
//
// Nodes point into the wide type list and the node texts without owning them;
// the root handed out by build() keeps both alive, so that whoever holds the
// root may read every node. Building, look-ups and paths walk without
// recursion; a tree is never larger than MAX_NODES nodes.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "Afx.h"
#include "TagDataTypeWide.h"

class CDataTypeListWide;
class TreeNodeMessage;

namespace DEVICE {

class ILabelWide;

class ITreeWide {
public:
    virtual const ILabelWide* getLabel() const = 0;
    virtual const ITreeWide* getParent() const = 0;
    virtual int getChildCount() const = 0;
    virtual const ITreeWide* getChild(uint32_t index) const = 0;
    // The node the path names below this node, or null.
    virtual const ITreeWide* GetTree(const CString& path) const = 0;
    virtual ~ITreeWide() = default;
};

class ILabelWide {
public:
    virtual CString getLabelName() const = 0;
    virtual CString getLabelComment() const = 0;
    virtual int getDataType() const = 0;
    virtual CString getLinkName() const = 0;
    virtual CString getChannelName() const = 0;
    virtual bool isArray() const = 0;
    virtual CString getLabelFullName() const = 0;
    virtual CString getDataTypeName() const = 0;
    virtual const ITagDataTypeWide* getTagDataType() const = 0;
    virtual ~ILabelWide() = default;
};

}  // namespace DEVICE

class VirtualTreeWide : public DEVICE::ITreeWide, public DEVICE::ILabelWide {
public:
    // Largest tree (nodes, the root included) the 32-bit plug-in builds and
    // its stores accept (WideStoreViews::maxTreeNodes). The trees of a store
    // (the wide one and the narrow one the host may ask for) take 115 bytes
    // of heap per node natively (bench_widetree, StoreHeapPerNode, blocks
    // sharing their types; a 32-bit build needs less), so a tree at the limit
    // stays below 256 MB per device, whatever few bytes declared it. Type
    // lists grow with the bytes that hold them, not with this limit.
    static constexpr uint64_t MAX_NODES = 1ull << 21;

    // The tree over root (null for a null root or a tree beyond the node
    // limit), with the comment overrides of texts. The root keeps list and
    // texts alive (either may be null).
    static std::shared_ptr<VirtualTreeWide> build(const DEVICE::ITagDataTypeWide* root,
                                                  std::shared_ptr<const CDataTypeListWide> list,
                                                  std::shared_ptr<const TreeNodeMessage> texts);

    VirtualTreeWide() = default;
    VirtualTreeWide(const VirtualTreeWide&) = delete;
    VirtualTreeWide& operator=(const VirtualTreeWide&) = delete;

    const DEVICE::ILabelWide* getLabel() const override { return this; }
    const DEVICE::ITreeWide* getParent() const override { return m_parent; }
    int getChildCount() const override;
    const DEVICE::ITreeWide* getChild(uint32_t index) const override;
    const DEVICE::ITreeWide* GetTree(const CString& path) const override;

    CString getLabelName() const override;
    CString getLabelComment() const override;
    int getDataType() const override;
    CString getLinkName() const override { return getLabelFullName(); }
    CString getChannelName() const override { return getLabelFullName(); }
    bool isArray() const override;
    CString getLabelFullName() const override;
    CString getDataTypeName() const override;
    const DEVICE::ITagDataTypeWide* getTagDataType() const override { return m_type; }

private:
    using View = std::basic_string_view<XCHAR>;

    // Index in the parent's children; -1 for the root.
    int64_t _Index() const;
    const VirtualTreeWide* _Find(View name) const;
    const VirtualTreeWide* _FindChildByOffset(View path, size_t pos) const;
    bool _Builds(uint64_t& total);

    const DEVICE::ITagDataTypeWide* m_type = nullptr;  // not owned
    const VirtualTreeWide* m_parent = nullptr;
    std::unique_ptr<VirtualTreeWide[]> m_children;
    const std::u16string* m_comment = nullptr;  // a text of the node texts; not owned
    // A node's name is its parent type's member name (a struct's member
    // record, an array's element name), asked for when needed.
};
