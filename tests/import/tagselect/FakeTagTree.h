// A wide tag tree for the selection dialog's tests and benchmarks, built from
// an indented text fixture (two spaces per level):
//
//   Motor s          a struct (kind 1000) ...
//     Speed i        ... with an Int member
//   Data a           an array (kind 1001) ...
//     [0] i          ... whose element names begin with "["
//   Odd u            a member of unknown kind (-1)
//
// Kinds: s struct, a array, i Int, r Real, b Bool, u unknown (-1). Paths
// join names with "." except before an element ("Data[0]"), as the plug-in's
// wide tree does.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "VirtualTreeWide.h"

namespace tagselectfx {

class FakeTagTree : public DEVICE::ITreeWide, public DEVICE::ILabelWide {
public:
    // The tree of a fixture under an unnamed root.
    static std::unique_ptr<FakeTagTree> Parse(const std::string& fixture);
    // A root holding a struct "DB" of n Int members "T<i>" and an array
    // "Arr" of n Int elements "[i]".
    static std::unique_ptr<FakeTagTree> Large(int n);

    FakeTagTree() = default;
    // Takes the subtrees apart without recursion (the tests build deep chains).
    ~FakeTagTree() override;

    FakeTagTree* Add(const CString& name, int kind);
    // The node a full path names (the fixture's own look-up, for the tests).
    const FakeTagTree* At(const std::string& path) const;

    const DEVICE::ILabelWide* getLabel() const override { return this; }
    const DEVICE::ITreeWide* getParent() const override { return m_parent; }
    int getChildCount() const override { return static_cast<int>(m_children.size()); }
    const DEVICE::ITreeWide* getChild(uint32_t index) const override
    {
        return index < m_children.size() ? m_children[index].get() : nullptr;
    }
    const DEVICE::ITreeWide* GetTree(const CString& path) const override;

    CString getLabelName() const override { return m_name; }
    CString getLabelComment() const override { return m_comment; }
    int getDataType() const override { return m_kind; }
    CString getLinkName() const override { return getLabelFullName(); }
    CString getChannelName() const override { return getLabelFullName(); }
    bool isArray() const override { return m_kind == 1001; }
    CString getLabelFullName() const override;
    CString getDataTypeName() const override;
    const DEVICE::ITagDataTypeWide* getTagDataType() const override { return nullptr; }

    CString m_comment;

private:
    CString m_name;
    int m_kind = 1000;
    FakeTagTree* m_parent = nullptr;
    std::vector<std::unique_ptr<FakeTagTree>> m_children;
};

}  // namespace tagselectfx
