/*
 * Builds in-memory tag trees for the tag selection tests, either parsed from an indented text
 * fixture or generated at a given size, and answers full names, data type names and path lookups
 * through the DEVICE::ITreeWide interface that GetTree returns. Each node owns its children
 * through unique_ptr and keeps a plain pointer to its parent. The root has no name and no parent,
 * so full names and lookups start at its children. Parse and Large both go through Add, which sets
 * the parent link that getLabelFullName walks. The destructor tears the tree down with a work list
 * instead of recursion.
 */
#include "FakeTagTree.h"

#include <sstream>

#include "WinStringConvert.h"

namespace tagselectfx {

namespace {

// The fixture letters map to kind numbers that getDataTypeName turns back into names; an unknown
// letter gives -1, shown as "?".
int KindOf(char c)
{
    switch (c) {
        case 's':
            return 1000;
        case 'a':
            return 1001;
        case 'i':
            return 3;
        case 'r':
            return 7;
        case 'b':
            return 1;
        default:
            return -1;
    }
}

}  // namespace

std::unique_ptr<FakeTagTree> FakeTagTree::Parse(const std::string& fixture)
{
    auto root = std::make_unique<FakeTagTree>();
    root->m_name = CString();
    std::vector<FakeTagTree*> levels{root.get()};
    std::istringstream lines(fixture);
    std::string line;
    while (std::getline(lines, line)) {
        size_t indent = 0;
        while (indent < line.size() && line[indent] == ' ') ++indent;
        if (indent == line.size()) continue;
        // Two spaces make one level, and odd indents round down, so three spaces count as level 1.
        const size_t level = indent / 2;
        std::istringstream words(line.substr(indent));
        std::string name, kind;
        words >> name >> kind;
        // levels[d] is the parent for depth d; after the resize the new node is pushed as the
        // parent for depth d + 1, e.g. "DB s" then "  x" makes x a child of DB.
        levels.resize(level + 1);
        CString wide;
        Utf8ToWide(name, wide);
        // A line with no kind word is added as Int.
        FakeTagTree* node = levels[level]->Add(wide, KindOf(kind.empty() ? 'i' : kind[0]));
        levels.push_back(node);
    }
    return root;
}

std::unique_ptr<FakeTagTree> FakeTagTree::Large(int n)
{
    auto root = std::make_unique<FakeTagTree>();
    // This gives two children of the root, each with n Int children: DB.T0 to DB.T(n-1) and Arr[0]
    // to Arr[n-1].
    FakeTagTree* db = root->Add(_T("DB"), 1000);
    FakeTagTree* arr = root->Add(_T("Arr"), 1001);
    CString name;
    for (int i = 0; i < n; ++i) {
        name.Format(_T("T%d"), i);
        db->Add(name, 3);
        name.Format(_T("[%d]"), i);
        arr->Add(name, 3);
    }
    return root;
}

FakeTagTree::~FakeTagTree()
{
    // Children are detached into a work list before each node is destroyed, so every destructor
    // call meets an empty child list and depth does not grow the call stack.
    std::vector<std::unique_ptr<FakeTagTree>> pending = std::move(m_children);
    while (!pending.empty()) {
        std::unique_ptr<FakeTagTree> node = std::move(pending.back());
        pending.pop_back();
        for (auto& child : node->m_children) pending.push_back(std::move(child));
        node->m_children.clear();
    }
}

FakeTagTree* FakeTagTree::Add(const CString& name, int kind)
{
    auto child = std::make_unique<FakeTagTree>();
    child->m_name = name;
    child->m_kind = kind;
    child->m_parent = this;
    m_children.push_back(std::move(child));
    return m_children.back().get();
}

CString FakeTagTree::getLabelFullName() const
{
    std::vector<const FakeTagTree*> chain;
    // The walk stops before the root, whose name is never part of a full name.
    for (const FakeTagTree* n = this; n->m_parent != nullptr; n = n->m_parent) chain.push_back(n);
    CString path;
    for (size_t k = chain.size(); k-- > 0;) {
        const CString& name = chain[k]->m_name;
        // No dot is placed before names starting with '[', so Arr, [3] and x join to "Arr[3].x".
        if (!path.IsEmpty() && !(name.GetLength() > 0 && name.GetAt(0) == XCHAR('['))) path += XCHAR('.');
        path += name;
    }
    return path;
}

CString FakeTagTree::getDataTypeName() const
{
    switch (m_kind) {
        case 1000:
            return _T("Struct");
        case 1001:
            return _T("Array");
        case 3:
            return _T("Int");
        case 7:
            return _T("Real");
        case 1:
            return _T("Bool");
        default:
            return _T("?");
    }
}

const DEVICE::ITreeWide* FakeTagTree::GetTree(const CString& path) const
{
    // Breadth of the tests' trees is small: compare full paths along the way.
    std::vector<const FakeTagTree*> pending{this};
    while (!pending.empty()) {
        const FakeTagTree* node = pending.back();
        pending.pop_back();
        for (const auto& child : node->m_children) {
            const CString full = child->getLabelFullName();
            if (full == path) return child.get();
            const int n = full.GetLength();
            // The search only descends into a child whose full name is a prefix of the path
            // followed by '.' or '[', so "DB.T5" enters DB but not DBX; the root is never matched
            // itself.
            if (n < path.GetLength() && path.Left(n) == full &&
                (path.GetAt(n) == XCHAR('.') || path.GetAt(n) == XCHAR('[')))
                pending.push_back(child.get());
        }
    }
    return nullptr;
}

const FakeTagTree* FakeTagTree::At(const std::string& path) const
{
    CString wide;
    Utf8ToWide(path, wide);
    // The cast holds because GetTree only returns FakeTagTree nodes of this tree.
    return static_cast<const FakeTagTree*>(GetTree(wide));
}

}  // namespace tagselectfx
