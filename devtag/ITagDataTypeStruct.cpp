// StructType: members by index and name, leaves member after member.
#include <algorithm>

#include "ITagDataType.h"
#include "ITagDataTypeCount.h"
#include "ITagDataTypeIndex.h"
#include "serializex.h"

StructType::StructType(const std::string& name, const std::string& notes, DataType_t type, uint32_t length)
    : BasicType(name, notes, type, length)
{}

// A name already present is refused. m_members and m_memberNodes grow together, so they stay
// parallel by position. m_longestName bounds the name scans of _SplitPath.
bool StructType::addSubItem(const TagSubItem& member)
{
    if (m_index.count(member.name) != 0) return false;
    m_index.emplace(member.name, static_cast<uint32_t>(m_members.size()));
    m_longestName = std::max(m_longestName, member.name.size());
    m_members.push_back(member);
    m_memberNodes.push_back(asNode(member.type));
    m_leavesReady = false;
    return true;
}

// This is the running leaf count through member i. It holds only after _InitLeaves, and
// _ResetLeaves sets it to 0.
uint32_t StructType::getLeafSum(uint32_t i) const
{
    return i < m_members.size() ? TagCount::clamp32(m_members[i].leafSum) : 0;
}

// m_index is looked up with a std::string, so the view is copied.
int32_t StructType::_FindMember(std::string_view name) const
{
    auto it = m_index.find(std::string(name));
    return it == m_index.end() ? -1 : static_cast<int32_t>(it->second);
}

int32_t StructType::find(const std::string& name) const
{
    auto it = m_index.find(name);
    return it == m_index.end() ? -1 : static_cast<int32_t>(it->second);
}

std::string StructType::getMemberName(uint32_t i) const
{
    return i < m_members.size() ? m_members[i].name : std::string();
}

const std::string* StructType::getMemberNamePtr(uint32_t i) const
{
    return i < m_members.size() ? &m_members[i].name : nullptr;
}

ITagDataType* StructType::getMemberDataType(uint32_t i) const
{
    return i < m_members.size() ? m_members[i].type : nullptr;
}

std::string StructType::getMemberNotes(uint32_t i) const
{
    return i < m_members.size() ? m_members[i].notes : std::string();
}

// 0xFFFFFFFF answers an index past the last member.
uint32_t StructType::getMemberOffset(uint32_t i) const
{
    return i < m_members.size() ? m_members[i].offset : 0xFFFFFFFFu;
}

// After the head and the member count, each member writes its name, its type's name (empty without
// a type), its notes and its offset.
int StructType::serialize(utils::imemorywrite* writer) const
{
    if (writer == nullptr) return -1;
    _WriteHead(writer);
    utils::Serialize(writer, static_cast<uint32_t>(m_members.size()));
    for (const TagSubItem& m : m_members) {
        utils::Serialize(writer, m.name);
        utils::Serialize(writer, m.type ? m.type->getDataTypeName() : std::string());
        utils::Serialize(writer, m.notes);
        utils::Serialize(writer, m.offset);
    }
    return 0;
}

// The index, the members and the nodes are rebuilt together, so positions stay parallel. The
// running leaf sums are cleared because positions may have moved.
void StructType::_Reindex()
{
    // Converted names may collide; the first member of a name stays, as when
    // the struct was built.
    std::vector<TagSubItem> members;
    std::vector<BasicType*> nodes;
    members.reserve(m_members.size());
    nodes.reserve(m_members.size());
    m_index.clear();
    m_longestName = 0;
    for (size_t i = 0; i < m_members.size(); ++i) {
        if (!m_index.emplace(m_members[i].name, static_cast<uint32_t>(members.size())).second) continue;
        m_longestName = std::max(m_longestName, m_members[i].name.size());
        members.push_back(m_members[i]);
        nodes.push_back(m_memberNodes[i]);
    }
    m_members.swap(members);
    m_memberNodes.swap(nodes);
    _ResetLeaves();
}

// fn is given a copy because it writes into the same string it reads. Members are reindexed
// because converted names can collide.
int StructType::convEncoding(EncodingConverter fn)
{
    if (fn == nullptr) return -1;
    for (TagSubItem& m : m_members) {
        fn(std::string(m.name), m.name);
        fn(std::string(m.notes), m.notes);
    }
    _Reindex();
    fn(std::string(m_name), m_name);
    fn(std::string(m_notes), m_notes);
    return 0;
}

// Builds running sums. For example, members with 1, 4, 0 and 2 leaves get leaf sums 1, 5, 5 and 7,
// and the struct has 7 leaves. Once ready, the last sum is answered without recursing.
uint64_t StructType::_InitLeaves()
{
    if (m_leavesReady) return m_members.empty() ? 0 : m_members.back().leafSum;
    uint64_t sum = 0;
    for (size_t i = 0; i < m_members.size(); ++i) {
        BasicType* node = m_memberNodes[i];
        sum = TagCount::add(sum, node ? node->_InitLeaves() : 0);
        m_members[i].leafSum = sum;
    }
    m_leavesReady = true;
    return sum;
}

void StructType::_ResetLeaves()
{
    m_leavesReady = false;
    for (TagSubItem& m : m_members) m.leafSum = 0;
}

// Reads the last running sum, which is current only after _InitLeaves.
uint64_t StructType::_Leaves() const
{
    return m_members.empty() ? 0 : m_members.back().leafSum;
}

bool StructType::_MemberOfLeaf(uint64_t leaf, uint32_t& member) const
{
    // The first member whose leaf sum exceeds the leaf. Members usually hold
    // similar numbers of leaves, so the search starts where an even spread
    // would put the leaf and widens from there (a binary search at worst).
    const size_t n = m_members.size();
    if (n == 0 || leaf >= m_members.back().leafSum) return false;
    const uint64_t total = m_members.back().leafSum;
    // Take the sums 1, 5, 5, 7 and leaf 5. The guess is 5*4/7 = 2. Sum 5 is not above 5, so the
    // search widens upward to index 3. upper_bound over (2,3] then answers member 3, which owns
    // leaves 5 and 6.
    size_t guess = static_cast<size_t>(leaf * n / total);  // leaf < total <= 2^40, n < 2^32
    if (guess >= n) guess = n - 1;
    auto above = [&](size_t i) { return m_members[i].leafSum > leaf; };
    size_t lo, hi;  // the answer lies in (lo, hi]; lo == n stands for "before 0"
    if (above(guess)) {
        hi = guess;
        size_t step = 1;
        for (;;) {
            if (hi < step) {
                lo = n;
                break;
            }
            const size_t i = hi - step;
            if (!above(i)) {
                lo = i;
                break;
            }
            hi = i;
            step *= 2;
        }
    } else {
        lo = guess;
        size_t step = 1;
        for (;;) {
            // The last member's sum is the total, which is above every valid leaf, so clamping to
            // n-1 always ends this loop.
            const size_t i = lo + step < n - 1 ? lo + step : n - 1;
            if (above(i)) {
                hi = i;
                break;
            }
            lo = i;
            step *= 2;
        }
    }
    auto first = m_members.begin() + static_cast<std::ptrdiff_t>(lo == n ? 0 : lo + 1);
    auto last = m_members.begin() + static_cast<std::ptrdiff_t>(hi + 1);
    // upper_bound finds the first running sum above the leaf within the window (lo, hi].
    auto it = std::upper_bound(first, last, leaf, [](uint64_t v, const TagSubItem& m) { return v < m.leafSum; });
    member = static_cast<uint32_t>(it - m_members.begin());
    return true;
}

void StructType::reserveSubItems(size_t n)
{
    m_members.reserve(n);
    m_memberNodes.reserve(n);
    m_index.reserve(n);
}

// A member name is at most m_longestName long, so no scan needs to look further. A quoted member
// is looked up with its quotes; for example, "\"a.b\".x" gives rest ".x".
bool StructType::_SplitPath(std::string_view path, uint32_t& member, std::string_view& rest) const
{
    // A quoted name runs to the next double quote, whatever it holds.
    if (!path.empty() && path[0] == '"') {
        const size_t close = path.substr(0, m_longestName).find('"', 1);
        if (close != std::string_view::npos) {
            const int32_t i = _FindMember(path.substr(0, close + 1));
            if (i >= 0) {
                member = static_cast<uint32_t>(i);
                rest = path.substr(close + 1);
                return true;
            }
        }
    }
    // Otherwise the name ends at a "." or a bracket group; a name that is no
    // member lets the scan go on, so names holding "." or "[" are found too.
    const size_t scanEnd = std::min(path.size(), m_longestName + 1);
    for (size_t q = 0; q < scanEnd; ++q) {
        const char c = path[q];
        // A "[" ends a name only where a whole bracket group starts. A "[" inside a name lets the
        // scan go on.
        if (c != '.' && !(c == '[' && TagIndexText::groupEnd(path.substr(q)) != 0)) continue;
        const int32_t i = _FindMember(path.substr(0, q));
        if (i >= 0) {
            member = static_cast<uint32_t>(i);
            rest = path.substr(q);
            return true;
        }
    }
    // With no separator, the whole path must be a member name.
    const int32_t i = path.size() > m_longestName ? -1 : _FindMember(path);
    if (i < 0) return false;
    member = static_cast<uint32_t>(i);
    rest = std::string_view();
    return true;
}

// After a non-struct member, a "." is kept and left for the member's node to judge, unlike after
// an array element. A member's ids start at _FirstLeaf(i) and go up to its own running sum.
uint32_t StructType::_MemberLeafID(uint32_t i, std::string_view rest) const
{
    const TagSubItem& m = m_members[i];
    const BasicType* node = m_memberNodes[i];
    if (m.type == nullptr || node == nullptr) return LEAF_ID_NOT_FOUND;
    if (!rest.empty()) {
        if (rest[0] == '.' && m.type->getDataType() == DT_STRUCT)
            rest.remove_prefix(1);
        else if (rest[0] != '.' && rest[0] != '[')
            return LEAF_ID_NOT_FOUND;
    }
    const uint64_t first = _FirstLeaf(i);
    if (rest.empty()) {
        // A member without leaves names no leaf (not the next member's first).
        if (m.leafSum == first || first >= kMaxLeafCount) return LEAF_ID_NOT_FOUND;
        return static_cast<uint32_t>(first);
    }
    const uint32_t sub = node->_LeafID(rest);
    if (sub == LEAF_ID_NOT_FOUND) return LEAF_ID_NOT_FOUND;
    const uint64_t id = first + sub;
    return id >= kMaxLeafCount ? LEAF_ID_NOT_FOUND : static_cast<uint32_t>(id);
}

ITagDataType* StructType::_MemberTypeOf(uint32_t i, std::string_view rest) const
{
    const TagSubItem& m = m_members[i];
    const BasicType* node = m_memberNodes[i];
    if (m.type == nullptr || node == nullptr) return nullptr;
    if (!rest.empty()) {
        if (rest[0] == '.' && m.type->getDataType() == DT_STRUCT)
            rest.remove_prefix(1);
        else if (rest[0] != '.' && rest[0] != '[')
            return nullptr;
    }
    // A member whose running sum equals its first leaf has no leaves, so it names no type.
    if (rest.empty()) return m.leafSum == _FirstLeaf(i) ? nullptr : m.type;
    return node->_TypeOf(rest);
}

uint32_t StructType::_LeafID(std::string_view path) const
{
    uint32_t i = 0;
    std::string_view rest;
    if (!_SplitPath(path, i, rest)) return LEAF_ID_NOT_FOUND;
    return _MemberLeafID(i, rest);
}

ITagDataType* StructType::_TypeOf(std::string_view path) const
{
    uint32_t i = 0;
    std::string_view rest;
    if (!_SplitPath(path, i, rest)) return nullptr;
    return _MemberTypeOf(i, rest);
}

// Appends the member name, then "." for a struct member, then the rest of the path for the leaf
// relative to the member's first leaf.
int StructType::_Path(uint64_t leaf, std::string& out) const
{
    uint32_t i = 0;
    if (!_MemberOfLeaf(leaf, i)) return -1;
    const TagSubItem& m = m_members[i];
    const BasicType* node = m_memberNodes[i];
    if (m.type == nullptr) return -1;
    out += m.name;
    if (m.type->getDataType() == DT_STRUCT) out += '.';
    if (isBasic(m.type)) return 0;
    return node ? node->_Path(leaf - _FirstLeaf(i), out) : -1;
}

// Uses the same member search as _Path. A basic member answers its own type.
ITagDataType* StructType::_TypeAt(uint64_t leaf) const
{
    uint32_t i = 0;
    if (!_MemberOfLeaf(leaf, i)) return nullptr;
    const TagSubItem& m = m_members[i];
    const BasicType* node = m_memberNodes[i];
    if (m.type == nullptr) return nullptr;
    if (isBasic(m.type)) return m.type;
    return node ? node->_TypeAt(leaf - _FirstLeaf(i)) : nullptr;
}
