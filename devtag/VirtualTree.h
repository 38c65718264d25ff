// The browsable tag tree: one node per member of the main type of a type
// list, recursively, so that every leaf of the type is a node whose full path
// (a.b[1,2].c) names a PLC tag. Nodes point into the type list (types, member
// names) and into a TreeNodeMessage (comment overrides) without owning them:
// both must outlive the tree. Trees are built by TreeVisitor (TreeVisitor.h).
#pragma once

#include <cstdint>
#include <string>

#include "DevDataType.h"

class ITagDataType;
class TreeNodeMessage;

namespace DEVICE {

class ILabel;

// Navigation over tree nodes.
class ITree {
public:
    virtual const ILabel* getLabel() const = 0;
    virtual const ITree* getParent() const = 0;  // null for the root
    virtual int getChildCount() const = 0;
    virtual const ITree* getChild(int index) const = 0;  // null out of range
    // The node the path names below this node, or null.
    virtual const ITree* GetTree(const std::string& path) const = 0;
    virtual ~ITree() = default;
};

// What a node shows.
class ILabel {
public:
    virtual std::string getLabelName() const = 0;
    virtual std::string getLabelComment() const = 0;
    // Host tag type code (getTagDataType), -1 when none.
    virtual int getDataType() const = 0;
    virtual std::string getLinkName() const = 0;     // the full path
    virtual std::string getChannelName() const = 0;  // the full path
    virtual bool isArray() const = 0;
    virtual std::string getLabelFullName() const = 0;  // the full path
    virtual std::string getDataTypeName() const = 0;
    virtual ~ILabel() = default;
};

}  // namespace DEVICE

// The structural kind of a type as the tree sees it: array (19), struct (20),
// pointer (28) and alias (29) by what the node is, whatever code its record
// carries; for an alias, not the kind of the aliased type it reports through
// getDataType(). An alias is one leaf, as in the type list. Other nodes answer
// their own code (a plain node carrying 19, 20, 28 or 29 answers 21 unknown).
// DT_UNKNOWN for null.
DataType_t treeKindOf(const ITagDataType* type);

class VirtualTree : public DEVICE::ITree, public DEVICE::ILabel {
public:
    VirtualTree() = default;
    // Destroys the children arrays of the whole subtree (without recursion, so
    // that deep trees cannot exhaust the stack).
    ~VirtualTree() override;
    VirtualTree(const VirtualTree&) = delete;
    VirtualTree& operator=(const VirtualTree&) = delete;

    void setDataTypePtr(ITagDataType* type) { m_type = type; }
    void setParentPtr(VirtualTree* parent) { m_parent = parent; }
    void setNodeNamePtr(const std::string* name) { m_name = name; }
    void setCommentPtr(const std::u16string* comment) { m_comment = comment; }
    // Adopts an array made with new[] of count nodes (any previous one is
    // released).
    void setChildrenPtr(VirtualTree* children, uint32_t count);
    ITagDataType* getDataTypePtr() const { return m_type; }
    VirtualTree* getParentOrign() const { return m_parent; }

    // ITree
    const DEVICE::ILabel* getLabel() const override { return this; }
    const VirtualTree* getParent() const override { return m_parent; }
    // Number of child nodes this node has (0 without a type, and for a node
    // the builder did not descend into).
    int getChildCount() const override;
    const VirtualTree* getChild(int index) const override;
    const VirtualTree* GetTree(const std::string& path) const override { return _FindSubTree(path); }
    // Child i without the sign test.
    const VirtualTree* at(uint32_t i) const;
    const VirtualTree* find(const std::string& path) const { return _FindSubTree(path); }

    // Stores an address on a leaf: false without a type, for a node with
    // children and for a pointer (its target is a member).
    bool setAddr(uint32_t value);
    bool getAddr(uint32_t& out) const;

    bool _IsBasicType() const;    // neither array, struct nor unknown
    bool _IsArrayType() const;    // 19
    bool _IsStructType() const;   // 20
    bool _IsPointerType() const;  // 28
    bool _IsUnknownType() const;  // 21, or no type

    // ILabel
    std::string getLabelName() const override { return _GetNodeName(); }
    // Comment override (converted to GBK), else the array's comment for its
    // elements, else the member notes in the parent type, else (root) the
    // type's notes.
    std::string getLabelComment() const override;
    int getDataType() const override;
    std::string getLinkName() const override { return _GetFullPath(); }
    std::string getChannelName() const override { return _GetFullPath(); }
    bool isArray() const override;
    std::string getLabelFullName() const override { return _GetFullPath(); }
    std::string getDataTypeName() const override;

    std::string _GetNodeName() const;
    std::string _GetFullPath() const;
    const VirtualTree* _FindSubTree(const std::string& path) const;
    const VirtualTree* _Find(const std::string& name) const;

    // Gives every node named by a key of the texts (converted from UTF-16 to
    // GBK and looked up from this node) that text as its comment. Nothing for
    // null.
    void _InitNodeMessage(TreeNodeMessage* message);
    // Adds this node's first leaf id (relative to the root) to id: 0, or -1
    // when a parent is neither struct nor array or the node is not inside its
    // parent's children.
    int _GetLeafID(uint32_t& id) const;

private:
    // Frees a children array and every array below it.
    static void _ReleaseArrays(VirtualTree* children, uint32_t count);
    // Position in the parent's children; -1 when not inside them.
    int64_t _Index() const;
    DataType_t _Kind() const { return treeKindOf(m_type); }
    const VirtualTree* _FindChildByOffset(const std::string& path, size_t pos) const;

    ITagDataType* m_type = nullptr;             // not owned
    VirtualTree* m_parent = nullptr;            // not owned
    const std::u16string* m_comment = nullptr;  // not owned
    const std::string* m_name = nullptr;        // not owned
    VirtualTree* m_children = nullptr;          // owned array of m_childCount nodes
    uint32_t m_childCount = 0;
    uint32_t m_addr = 0;
};
