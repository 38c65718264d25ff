/*
 * Builds VirtualTree node trees over ITagDataType graphs and counts how large they would be. Each
 * public builder fills a BuildRule and calls build. build first asks countTreeNodes for the size,
 * so an oversized tree is refused before any node is allocated. It then expands types depth first,
 * giving each node its member type and, as the rule says, its name, a leaf count or an address.
 * The builders that take variables first rebuild m_list from m_definitions through
 * ConvertDataType, and _Root picks the main type out of m_list.
 */
#include "TreeVisitor.h"

#include <algorithm>
#include <unordered_map>

#include "ConvertDataType.h"
#include "DataTypeList.h"
#include "ITagDataType.h"
#include "TagDataTypeAndVariable.h"
#include "TreeNodeMessage.h"

namespace {

// What build counts: nothing; non-root nodes that are not array, struct or pointer; or nodes that
// are not array, struct or unknown, which are also offered ids.
enum class Count {
    none,
    leaves,
    withIds
};

// ids to idsEnd is the address range consumed in depth-first order; both are null unless count is
// withIds.
struct BuildRule {
    bool descendPointers = false;
    bool setNames = false;
    Count count = Count::none;
    const uint32_t* ids = nullptr;
    const uint32_t* idsEnd = nullptr;
};

// A non-root type is expanded only when it is an array or struct, or a pointer when asked, and has
// at least one member.
bool descends(ITagDataType* type, bool descendPointers)
{
    const DataType_t kind = treeKindOf(type);
    return type != nullptr && (kind == DT_ARRAY || kind == DT_STRUCT || (descendPointers && kind == DT_POINTER)) &&
           type->getSubItemCount() != 0;
}

// Clamps to MAX_TREE_NODES + 1, so sums stay far from uint64 overflow and any over-limit total
// still compares greater than the limit.
uint64_t saturate(uint64_t v)
{
    return v > TreeVisitor::MAX_TREE_NODES ? TreeVisitor::MAX_TREE_NODES + 1 : v;
}

// Builds the whole tree depth first with an explicit stack (children pushed
// in reverse, so child i's subtree is finished before child i + 1 starts).
std::shared_ptr<VirtualTree> build(ITagDataType* rootType, const BuildRule& rule, uint32_t& nodes, uint32_t& leaves)
{
    if (rootType == nullptr) return nullptr;
    // The full count runs first, so a tree that is too large returns null before any VirtualTree
    // is allocated.
    if (TreeVisitor::countTreeNodes(rootType, rule.descendPointers) > TreeVisitor::MAX_TREE_NODES) return nullptr;

    auto root = std::make_shared<VirtualTree>();
    root->setDataTypePtr(rootType);
    // nodeCount starts at 1 for the root; the root itself is never counted as a leaf.
    uint64_t nodeCount = 1;
    uint64_t leafCount = 0;
    const uint32_t* cursor = rule.ids;

    std::vector<VirtualTree*> stack{root.get()};
    while (!stack.empty()) {
        VirtualTree* node = stack.back();
        stack.pop_back();
        ITagDataType* type = node->getDataTypePtr();
        const bool isRoot = node == root.get();
        // A node whose member type is null stays childless and uncounted.
        if (type == nullptr) continue;
        const DataType_t kind = treeKindOf(type);

        if (!isRoot && rule.count == Count::leaves) {
            if (kind != DT_ARRAY && kind != DT_STRUCT && kind != DT_POINTER) ++leafCount;
        } else if (!isRoot && rule.count == Count::withIds) {
            if (kind != DT_ARRAY && kind != DT_STRUCT && kind != DT_UNKNOWN) {
                ++leafCount;
                if (cursor != rule.idsEnd) {
                    // The cursor advances only when setAddr accepts the id, so a node that refuses
                    // it leaves that id for the next leaf.
                    if (node->setAddr(*cursor)) ++cursor;
                } else if (node->setAddr(0)) {
                    return nullptr;  // this leaf needs an id and none is left
                }
            }
        }

        // The root always expands when it has members, whatever its kind; other nodes expand only
        // when descends allows it.
        if (!isRoot && !descends(type, rule.descendPointers)) continue;
        const uint32_t n = type->getSubItemCount();
        if (n == 0) continue;
        // The children form one contiguous array of n nodes, handed to the parent together with
        // their count.
        VirtualTree* children = new VirtualTree[n];
        node->setChildrenPtr(children, n);
        for (uint32_t i = 0; i < n; ++i) {
            children[i].setParentPtr(node);
            children[i].setDataTypePtr(type->getMemberDataType(i));
            if (rule.setNames) children[i].setNodeNamePtr(type->getMemberNamePtr(i));
        }
        nodeCount += n;
        for (uint32_t i = n; i-- > 0;) stack.push_back(&children[i]);
    }
    // Counts are added only on success and only under a counting rule; the sums are truncated to
    // 32 bits.
    if (rule.count != Count::none) {
        nodes = static_cast<uint32_t>(nodes + nodeCount);
        leaves = static_cast<uint32_t>(leaves + leafCount);
    }
    return root;
}

}  // namespace

TreeVisitor::TreeVisitor(std::shared_ptr<Tag::DataTypeList> definitions, std::shared_ptr<InteriorDataTypeList> list)
    : m_definitions(std::move(definitions)), m_list(std::move(list))
{}

// Without definitions, _Convert fails, so only the builders that take no variables can succeed.
TreeVisitor::TreeVisitor(std::shared_ptr<InteriorDataTypeList> list) : m_list(std::move(list))
{}

uint64_t TreeVisitor::countTreeNodes(ITagDataType* root, bool descendPointers)
{
    if (root == nullptr) return 0;
    // Nodes below (and including) a non-root node of each type, memoised:
    // the type graph is acyclic but shares types freely.
    std::unordered_map<const ITagDataType*, uint64_t> memo;
    // A type that does not descend counts as one node without touching memo; a descending type is
    // known only once compute has stored it.
    auto known = [&](ITagDataType* t, uint64_t& out) {
        if (!descends(t, descendPointers)) {
            out = 1;
            return true;
        }
        const auto it = memo.find(t);
        if (it == memo.end()) return false;
        out = it->second;
        return true;
    };
    struct Frame {
        ITagDataType* type;
        uint32_t next;
        uint64_t sum;
    };
    // Computes memo[t] for a type that descends, iteratively.
    auto compute = [&](ITagDataType* top) {
        // sum starts at 1 for the type's own node, and next is the member to add next.
        std::vector<Frame> stack{{top, 0, 1}};
        while (!stack.empty()) {
            // f is taken again from the back on each pass because push_back may move the frames.
            Frame& f = stack.back();
            const uint32_t n = f.type->getSubItemCount();
            // An array adds only its first member's count, n times: an array of 10 structs, each
            // with two leaf members (3 nodes), gives 1 + 10 * 3 = 31.
            const bool array = treeKindOf(f.type) == DT_ARRAY;
            bool pushed = false;
            while (f.next < (array ? 1u : n)) {
                ITagDataType* member = f.type->getMemberDataType(f.next);
                uint64_t v = 0;
                // An unknown member is pushed; the frame resumes at the same next once the
                // member's count is in memo.
                if (!known(member, v)) {
                    stack.push_back({member, 0, 1});
                    pushed = true;
                    break;
                }
                f.sum = saturate(f.sum + (array ? saturate(static_cast<uint64_t>(n) * v) : v));
                ++f.next;
            }
            if (pushed) continue;
            // Memoised by type pointer, so a type shared by many members is walked only once.
            memo[f.type] = f.sum;
            stack.pop_back();
        }
    };

    // The root's members are always created, whatever its kind.
    uint64_t total = 1;
    const uint32_t n = root->getSubItemCount();
    const bool array = treeKindOf(root) == DT_ARRAY;
    // min keeps an array root with no members from reading member 0.
    for (uint32_t i = 0; i < (array ? std::min<uint32_t>(n, 1) : n); ++i) {
        ITagDataType* member = root->getMemberDataType(i);
        uint64_t v = 0;
        if (!known(member, v)) {
            compute(member);
            // After compute the member is in memo, so this call fills v.
            known(member, v);
        }
        total = saturate(total + (array ? saturate(static_cast<uint64_t>(n) * v) : v));
    }
    return total;
}

ITagDataType* TreeVisitor::_Root() const
{
    // A main type must be set, yet the root is looked up by the main name, so a name with no
    // stored type also gives null.
    if (!m_list || m_list->getMainDataType() == nullptr) return nullptr;
    return m_list->find(m_list->getMainDataTypeName());
}

bool TreeVisitor::_Convert(std::vector<Tag::TagVariable>& variables)
{
    if (!m_definitions || !m_list) return false;
    // The list is cleared and rebuilt from scratch, so the previous types are gone even when
    // initialisation then fails.
    const std::string mainName = ConvertDataType::Convert(m_definitions, variables, false);
    m_list->clear();
    return m_list->initDataTypeList(m_definitions, mainName) == 0;
}

std::shared_ptr<VirtualTree> TreeVisitor::makeTreeButtomToUp(std::vector<Tag::TagVariable>& variables, uint32_t& nodes,
                                                             uint32_t& leaves)
{
    // A failed conversion returns null without touching nodes or leaves.
    if (!_Convert(variables)) return nullptr;
    return makeTreeButtomToUp(nodes, leaves);
}

std::shared_ptr<VirtualTree> TreeVisitor::makeTreeButtomToUp(uint32_t& nodes, uint32_t& leaves)
{
    BuildRule rule;
    rule.descendPointers = true;
    // Pointers are descended into and never counted as leaves.
    rule.count = Count::leaves;
    return build(_Root(), rule, nodes, leaves);
}

std::shared_ptr<VirtualTree> TreeVisitor::makeTreeButtomToUp(uint32_t& nodes, uint32_t& leaves, const uint32_t* begin,
                                                             const uint32_t* end)
{
    // An empty range is accepted here and fails only when a leaf asks for an address.
    if (begin == nullptr || end == nullptr || end < begin) return nullptr;
    BuildRule rule;
    rule.count = Count::withIds;
    rule.ids = begin;
    rule.idsEnd = end;
    return build(_Root(), rule, nodes, leaves);
}

std::shared_ptr<VirtualTree> TreeVisitor::makeTree(TreeNodeMessage* texts)
{
    BuildRule rule;
    rule.setNames = true;
    uint32_t unused = 0;
    // Both counters alias one dummy, which Count::none leaves untouched.
    std::shared_ptr<VirtualTree> root = build(_Root(), rule, unused, unused);
    // Node texts are attached only once the whole tree exists; a null texts pointer is passed on
    // as is.
    if (root) root->_InitNodeMessage(texts);
    return root;
}

std::shared_ptr<VirtualTree> TreeVisitor::makeTree(std::vector<Tag::TagVariable>& variables)
{
    if (!_Convert(variables)) return nullptr;
    return makeTree(static_cast<TreeNodeMessage*>(nullptr));
}

std::shared_ptr<InteriorDataTypeList> TreeVisitor::makeDataTypes(std::shared_ptr<Tag::DataTypeList> definitions,
                                                                 std::vector<Tag::TagVariable>& variables, bool flag)
{
    if (!definitions) return nullptr;
    auto list = std::make_shared<InteriorDataTypeList>();
    // Unlike _Convert, flag is passed through, and the caller's own definitions are the ones
    // extended.
    const std::string mainName = ConvertDataType::Convert(definitions, variables, flag);
    list->clear();
    if (list->initDataTypeList(definitions, mainName) != 0) return nullptr;
    // Both a main-type pointer and a stored type of the main name are required.
    if (list->find(mainName) == nullptr || list->getMainDataType() == nullptr) return nullptr;
    return list;
}
