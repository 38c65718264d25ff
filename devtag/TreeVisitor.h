// Builds tag trees (VirtualTree.h) from a type list, or from imported
// variables that it first converts into a type list, and converts imported
// variables into a type list for the tag address store (makeDataTypes).
//
// The builders differ in which kinds they descend into, whether nodes get
// their member-name pointers, and what they count:
//   makeTreeButtomToUp(nodes, leaves)            arrays, structs, pointers; counts
//   makeTreeButtomToUp(nodes, leaves, ids...)    arrays, structs; counts; leaf addresses
//   makeTreeButtomToUp(variables, nodes, leaves) converts, then as the first
//   makeTree(texts)                              arrays, structs; names; node texts
//   makeTree(variables)                          converts, then as makeTree(nullptr)
// The root's members are always created. Each builder answers the root, or
// null when the list has no main type (or the tree would exceed
// MAX_TREE_NODES nodes).
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "VirtualTree.h"

class InteriorDataTypeList;
class TreeNodeMessage;
namespace Tag {
class DataTypeList;
class TagVariable;
}  // namespace Tag

class TreeVisitor {
public:
    // Largest tree a builder makes (nodes, the root included).
    static constexpr uint64_t MAX_TREE_NODES = 1ull << 24;

    TreeVisitor(std::shared_ptr<Tag::DataTypeList> definitions, std::shared_ptr<InteriorDataTypeList> list);
    explicit TreeVisitor(std::shared_ptr<InteriorDataTypeList> list);

    // nodes and leaves are added to (not reset), and only by a builder that
    // answers a root.
    virtual std::shared_ptr<VirtualTree> makeTreeButtomToUp(std::vector<Tag::TagVariable>& variables, uint32_t& nodes,
                                                            uint32_t& leaves);
    virtual std::shared_ptr<VirtualTree> makeTreeButtomToUp(uint32_t& nodes, uint32_t& leaves);
    // Leaf addresses from the ids in [begin, end), in depth-first order, one
    // per leaf that takes an address (a pointer takes none). Null for a null
    // or reversed range and when the ids run out before the leaves do.
    virtual std::shared_ptr<VirtualTree> makeTreeButtomToUp(uint32_t& nodes, uint32_t& leaves, const uint32_t* begin,
                                                            const uint32_t* end);
    std::shared_ptr<VirtualTree> makeTree(TreeNodeMessage* texts);
    std::shared_ptr<VirtualTree> makeTree(std::vector<Tag::TagVariable>& variables);

    // A new type list from the imported definitions and variables (the
    // definitions gain the converted types and the root); null when the list
    // has no type of the root's name.
    static std::shared_ptr<InteriorDataTypeList> makeDataTypes(std::shared_ptr<Tag::DataTypeList> definitions,
                                                               std::vector<Tag::TagVariable>& variables, bool flag);

    // Number of nodes a tree over root would have (descending into pointers
    // or not), saturated at MAX_TREE_NODES + 1.
    static uint64_t countTreeNodes(ITagDataType* root, bool descendPointers);

    const std::shared_ptr<InteriorDataTypeList>& getList() const { return m_list; }

    virtual ~TreeVisitor() = default;

private:
    // Rebuilds the visitor's list from its definitions and the variables.
    bool _Convert(std::vector<Tag::TagVariable>& variables);
    ITagDataType* _Root() const;

    std::shared_ptr<Tag::DataTypeList> m_definitions;
    std::shared_ptr<InteriorDataTypeList> m_list;
};
