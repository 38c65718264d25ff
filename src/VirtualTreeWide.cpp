/*
 * Builds a node tree that mirrors a wide type, with one node for each struct member and array
 * element, all created up front by build. The root lives inside a holder together with the type
 * list and the comment texts that nodes point into, and callers get an aliasing pointer that keeps
 * that holder alive. After the tree is built, build attaches each comment text to the node its key
 * path resolves to. Navigation resolves path text such as a.b[1,2] one member name or bracket
 * group at a time, using the node types' own find. Labels, notes and kinds are read from the
 * parent's type at each call, so nodes store no names.
 */
#include "VirtualTreeWide.h"

#include <vector>

#include "DataTypeListWide.h"
#include "TreeNodeMessage.h"

using DEVICE::ITagDataTypeWide;

namespace {

// The tree's root with what its nodes point into.
struct TreeHolder {
    // The type list that m_type pointers point into; it lives as long as any pointer returned by
    // build.
    std::shared_ptr<const CDataTypeListWide> list;
    // The map that m_comment pointers point into, kept alive for the same reason.
    std::shared_ptr<const TreeNodeMessage> texts;
    VirtualTreeWide root;
};

CString textOf(const std::u16string& text)
{
    // Both are UTF-16 code units (char16_t natively, wchar_t on Windows).
    return CString(reinterpret_cast<const XCHAR*>(text.data()), static_cast<int>(text.size()));
}

CString textOf(std::basic_string_view<XCHAR> view)
{
    return CString(view.data(), static_cast<int>(view.size()));
}

bool isArrayKind(const ITagDataTypeWide* type)
{
    // A null type is not an array.
    return type != nullptr && type->getDataType() == BasicTypeWide::KIND_ARRAY;
}

}  // namespace

// ---- building -------------------------------------------------------------------

bool VirtualTreeWide::_Builds(uint64_t& total)
{
    // Creates the children of every node below this one, one array per
    // parent, with an explicit stack.
    std::vector<VirtualTreeWide*> pending{this};
    while (!pending.empty()) {
        VirtualTreeWide* node = pending.back();
        pending.pop_back();
        // A node without a type, or with no sub-items, gets no children.
        const uint32_t n = node->m_type ? node->m_type->getSubItemCount() : 0;
        if (n == 0) continue;
        total += n;
        // total starts at 1 for the root, so it counts every node. Building stops once it passes
        // MAX_NODES.
        if (total > MAX_NODES) return false;
        // Each parent's children are one contiguous array; _Index relies on this to compute a
        // child's index by subtracting pointers.
        node->m_children = std::make_unique<VirtualTreeWide[]>(n);
        for (uint32_t i = 0; i < n; ++i) {
            VirtualTreeWide& child = node->m_children[i];
            child.m_parent = node;
            child.m_type = node->m_type->getMemberDataType(i);
        }
        // Pushed in reverse, so the first child is popped first.
        for (uint32_t i = n; i-- > 0;) {
            VirtualTreeWide& child = node->m_children[i];
            // Only children with sub-items are pushed; others stay leaves of the tree.
            if (child.m_type != nullptr && child.m_type->getSubItemCount() > 0) pending.push_back(&child);
        }
    }
    return true;
}

std::shared_ptr<VirtualTreeWide> VirtualTreeWide::build(const ITagDataTypeWide* root,
                                                        std::shared_ptr<const CDataTypeListWide> list,
                                                        std::shared_ptr<const TreeNodeMessage> texts)
{
    // A null root gives no tree.
    if (root == nullptr) return nullptr;
    auto holder = std::make_shared<TreeHolder>();
    holder->list = std::move(list);
    holder->texts = std::move(texts);
    holder->root.m_type = root;
    uint64_t total = 1;
    // On failure the holder, with its partial tree, is freed when this function returns.
    if (!holder->root._Builds(total)) return nullptr;
    if (holder->texts) {
        // Each key is resolved as a path below the root; keys that name no node are ignored.
        for (const auto& entry : holder->texts->GetMessageMap()) {
            const CString key = textOf(entry.first);
            const auto* node = static_cast<const VirtualTreeWide*>(holder->root.GetTree(key));
            // m_comment points into texts' map, which the holder keeps alive.
            if (node != nullptr) const_cast<VirtualTreeWide*>(node)->m_comment = &entry.second;
        }
    }
    // Aliasing constructor: the returned pointer addresses the root but owns the whole holder.
    return std::shared_ptr<VirtualTreeWide>(holder, &holder->root);
}

// ---- navigation -----------------------------------------------------------------

int VirtualTreeWide::getChildCount() const
{
    return m_type ? static_cast<int>(m_type->getSubItemCount()) : 0;
}

const DEVICE::ITreeWide* VirtualTreeWide::getChild(uint32_t index) const
{
    // The bounds check uses the current sub-item count, and no children array means no child.
    if (!m_children || m_type == nullptr || index >= m_type->getSubItemCount()) return nullptr;
    return &m_children[index];
}

int64_t VirtualTreeWide::_Index() const
{
    if (m_parent == nullptr || !m_parent->m_children) return -1;
    // Pointer difference into the parent's contiguous children array; the root answers -1.
    return this - m_parent->m_children.get();
}

const VirtualTreeWide* VirtualTreeWide::_Find(View name) const
{
    if (m_type == nullptr || name.empty() || !m_children) return nullptr;
    // The type's find maps a struct member name, or an array element's bracket text, to an index.
    const int index = m_type->find(textOf(name));
    // An index beyond the children is treated as not found.
    if (index < 0 || static_cast<uint32_t>(index) >= m_type->getSubItemCount()) return nullptr;
    return &m_children[static_cast<uint32_t>(index)];
}

const DEVICE::ITreeWide* VirtualTreeWide::GetTree(const CString& path) const
{
    const View view(path.GetString(), static_cast<size_t>(path.GetLength()));
    // The whole path is first tried as one name, since member names may hold "." or "[".
    if (const VirtualTreeWide* child = _Find(view)) return child;
    return _FindChildByOffset(view, 0);
}

// Walks down the path from pos, one member or element at a time. A found name
// commits to its node (no backtracking), as the type list's own look-up does,
// so that a path finds the node whose leaf id the type list gives it.
const VirtualTreeWide* VirtualTreeWide::_FindChildByOffset(View path, size_t pos) const
{
    const VirtualTreeWide* node = this;
    const size_t size = path.size();
    for (;;) {
        if (node == nullptr || node->m_type == nullptr || pos >= size) return nullptr;
        const int kind = node->m_type->getDataType();
        size_t skip = 0;
        XCHAR close = 0;
        if (kind == BasicTypeWide::KIND_STRUCT) {
            // A quoted name runs to the next quote and is looked up with both quotes.
            if (path[pos] == '"') {
                skip = 1;
                close = '"';
            } else {
                const VirtualTreeWide* next = nullptr;
                size_t nextPos = 0;
                // The first prefix that names a member wins, and later separators are not tried.
                for (size_t i = pos; i < size && next == nullptr; ++i) {
                    const XCHAR c = path[i];
                    if (c != '.' && c != '[') continue;
                    if (const VirtualTreeWide* child = node->_Find(path.substr(pos, i - pos))) {
                        next = child;
                        // A "." is stepped over; a "[" stays for the array group that follows.
                        nextPos = c == '.' ? i + 1 : i;
                    }
                }
                if (next == nullptr) {
                    // At offset 0, GetTree has already tried the whole path as one name.
                    if (pos == 0) return nullptr;  // the whole path was tried as one name
                    // No separator split off a member, so the rest is tried as one name.
                    return node->_Find(path.substr(pos));
                }
                node = next;
                pos = nextPos;
                continue;
            }
        } else if (kind == BasicTypeWide::KIND_ARRAY) {
            // "[i,j]", or "[]" for the element of an array without dimensions
            if (path[pos] != '[' || size - pos < 2) return nullptr;
            skip = 1;
            close = ']';
        } else {
            return nullptr;
        }

        // A bracket group or a quoted member name: path[pos .. close].
        const size_t end = path.find(close, pos + skip);
        if (end == View::npos) return nullptr;
        const VirtualTreeWide* found = node->_Find(path.substr(pos, end - pos + 1));
        // A node found at the end of the path is the answer, at any depth.
        if (found == nullptr || end + 1 == size) return found;
        const XCHAR after = path[end + 1];
        // A "[" starts the next group at the found node; a "." is skipped.
        if (after == '[') {
            node = found;
            pos = end + 1;
        } else if (after == '.') {
            node = found;
            pos = end + 2;
        } else {
            // Any other character after a group or a quoted name makes the path invalid.
            return nullptr;
        }
    }
}

// ---- label ----------------------------------------------------------------------

CString VirtualTreeWide::getLabelName() const
{
    if (m_parent == nullptr) return CString();
    const int64_t index = _Index();
    const ITagDataTypeWide* parentType = m_parent->m_type;
    // An array element's label is its bracket text, such as [2,1], from getMemberName.
    if (parentType == nullptr || index < 0 || index >= parentType->getSubItemCount()) return CString();
    return parentType->getMemberName(static_cast<uint32_t>(index));
}

CString VirtualTreeWide::getLabelFullName() const
{
    // The chain from the root's member down to this node, then joined.
    std::vector<const VirtualTreeWide*> chain;
    // The root is left out, so a member of the root starts the name.
    for (const VirtualTreeWide* n = this; n->m_parent != nullptr; n = n->m_parent) chain.push_back(n);
    CString path;
    for (size_t k = chain.size(); k-- > 0;) {
        const VirtualTreeWide* n = chain[k];
        // No "." goes before an element's bracket text, so names read like a.b[2,1].c.
        if (!path.IsEmpty() && !isArrayKind(n->m_parent->m_type)) path += XCHAR('.');
        path += n->getLabelName();
    }
    return path;
}

CString VirtualTreeWide::getLabelComment() const
{
    // Elements share their array's comment: walk up past them.
    const VirtualTreeWide* n = this;
    for (;;) {
        if (n->m_type == nullptr) return CString();
        // A comment attached by path takes precedence at every level.
        if (n->m_comment != nullptr) return textOf(*n->m_comment);
        // The root shows its type's notes.
        if (n->m_parent == nullptr) return n->m_type->getDataTypeNotes();
        // An element with no comment of its own falls back to its array's comment, so the walk
        // climbs to the first node whose parent is not an array.
        if (!isArrayKind(n->m_parent->m_type)) break;
        n = n->m_parent;
    }
    const ITagDataTypeWide* parentType = n->m_parent->m_type;
    const int64_t index = n->_Index();
    if (parentType == nullptr || index < 0) return n->m_type->getDataTypeNotes();
    // That node's notes are the notes the parent type stores for that member.
    return parentType->getMemberNotes(static_cast<uint32_t>(index));
}

int VirtualTreeWide::getDataType() const
{
    // A node without a type answers -1.
    return m_type ? m_type->getDataType() : -1;
}

bool VirtualTreeWide::isArray() const
{
    // True when this node or any ancestor has an array type.
    for (const VirtualTreeWide* n = this; n != nullptr; n = n->m_parent)
        if (isArrayKind(n->m_type)) return true;
    return false;
}

CString VirtualTreeWide::getDataTypeName() const
{
    return m_type ? m_type->getDataTypeName() : CString();
}
