// BasicTypeWide and StructTypeWide: leaves member after member, as the tag
// library's StructType numbers and names them.
#include "TagDataTypeWide.h"

#include <algorithm>
#include <unordered_set>

#include "ITagDataType.h"
#include "ITagDataTypeCount.h"
#include "TagSubscriptWide.h"

using DEVICE::ITagDataTypeWide;
using DEVICE::TagSubItemWide;

namespace {

// Leaf ids at or above this bound are answered as LEAF_ID_NOT_FOUND by every look-up in this file.
constexpr uint64_t kMaxLeafCount = BasicType::kMaxLeafCount;

size_t lengthOf(const XCHAR* text)
{
    // Counts units up to the terminator; getLeafID and getType check for null before calling it.
    return std::char_traits<XCHAR>::length(text);
}

}  // namespace

// ---- BasicTypeWide -----------------------------------------------------------------

BasicTypeWide::BasicTypeWide(const CString& name, const CString& notes, DataType_t code)
    : BasicTypeWide(name, notes, code, code != DT_ARRAY && code != DT_STRUCT && code != DT_POINTER, code == DT_STRUCT)
{}

// leafType and structKind are stored as given, so an alias can carry the facts of the type it
// names rather than those of its own code.
BasicTypeWide::BasicTypeWide(const CString& name, const CString& notes, DataType_t code, bool leafType, bool structKind)
    : m_name(name), m_notes(notes), m_code(code), m_leafType(leafType), m_structKind(structKind)
{}

int BasicTypeWide::getDataType() const
{
    // Only the narrow code is mapped here; StructTypeWide and ArrayTypeWide override this with
    // their kind numbers.
    return getTagDataType(m_code);
}

const BasicTypeWide* BasicTypeWide::asNode(const ITagDataTypeWide* type)
{
    // Yields null both for a null type and for a type that is not a BasicTypeWide; callers treat
    // either as a member with no leaves.
    return dynamic_cast<const BasicTypeWide*>(type);
}

uint32_t BasicTypeWide::initLeafCount()
{
    // Counts every type below this one once, members before the types that
    // hold them, with an explicit stack: no nesting a type list can build
    // reaches the call stack.
    struct Frame {
        BasicTypeWide* node;
        uint32_t next;
    };
    // next is the index of the frame's next child to visit, so a frame is finished once next
    // reaches its child count.
    std::vector<Frame> stack{{this, 0}};
    // Types already counted; a type reached again through another parent is not pushed a second
    // time.
    std::unordered_set<const BasicTypeWide*> done;
    while (!stack.empty()) {
        // top is a reference into the vector and is used only before push_back, which may
        // reallocate the vector.
        Frame& top = stack.back();
        // An array's one type below it is its element, whatever its count.
        const auto* array = dynamic_cast<const ArrayTypeWide*>(top.node);
        const uint32_t n = array ? 1 : top.node->getSubItemCount();
        if (top.next < n) {
            const ITagDataTypeWide* below = array ? array->getElementType() : top.node->getMemberDataType(top.next);
            // The index advances before the push, while top is still valid.
            ++top.next;
            const BasicTypeWide* child = asNode(below);
            // A child that is null or not a BasicTypeWide is not visited; its parent later counts
            // it as 0 leaves.
            if (child != nullptr && done.count(child) == 0)
                stack.push_back(Frame{const_cast<BasicTypeWide*>(child), 0});  // the list owns its types mutable
            continue;
        }
        // Every child has been counted by now, so a struct can sum its members' _Leaves and an
        // array can multiply its element's.
        top.node->_CountLeaves();
        done.insert(top.node);
        stack.pop_back();
    }
    return getLeafCount();
}

uint32_t BasicTypeWide::getLeafCount() const
{
    // _Leaves counts in 64 bits; clamp32 narrows that count for the 32-bit interface.
    return TagCount::clamp32(_Leaves());
}

uint32_t BasicTypeWide::getLeafID(const XCHAR* path) const
{
    // A null path finds nothing; otherwise the view covers the text without its terminator.
    return path == nullptr ? LEAF_ID_NOT_FOUND : _LeafID(View(path, lengthOf(path)));
}

// Takes an explicit length, so path may be a part of a longer text with no terminator at length.
uint32_t BasicTypeWide::leafIdOf(const XCHAR* path, size_t length) const
{
    return _LeafID(View(path, length));
}

int BasicTypeWide::getPath(uint32_t leaf, CString& out) const
{
    return _Path(leaf, out);
}

const ITagDataTypeWide* BasicTypeWide::getType(uint32_t leaf) const
{
    return _TypeAt(leaf);
}

const ITagDataTypeWide* BasicTypeWide::getType(const XCHAR* path) const
{
    return path == nullptr ? nullptr : _TypeOf(View(path, lengthOf(path)));
}

const ITagDataTypeWide* BasicTypeWide::typeOf(const XCHAR* path, size_t length) const
{
    return _TypeOf(View(path, length));
}

// A basic type is a single leaf named by its parent, so any path text left over for it names
// nothing.
uint32_t BasicTypeWide::_LeafID(View) const
{
    return LEAF_ID_NOT_FOUND;
}

const ITagDataTypeWide* BasicTypeWide::_TypeOf(View) const
{
    return nullptr;
}

// A pointer is not a leaf type, so StructTypeWide::_Path and ArrayTypeWide::_Path call this for it
// and get -1: its leaf has an id but no path.
int BasicTypeWide::_Path(uint64_t, CString&) const
{
    return -1;
}

const ITagDataTypeWide* BasicTypeWide::_TypeAt(uint64_t) const
{
    // Likewise a pointer's leaf yields no type from _TypeAt.
    return nullptr;
}

// ---- StructTypeWide ----------------------------------------------------------------

StructTypeWide::StructTypeWide(const CString& name, const CString& notes)
    : BasicTypeWide(name, notes, DT_STRUCT, false, true)
{}

bool StructTypeWide::addMember(TagSubItemWide&& member)
{
    const View name(member.name.GetString(), static_cast<size_t>(member.name.GetLength()));
    // Duplicate names are rejected, so each member name maps to exactly one index in the slot
    // table.
    if (_FindMember(name) >= 0) return false;
    m_longestName = std::max(m_longestName, name.size());
    m_memberNodes.push_back(asNode(member.type));
    m_members.push_back(std::move(member));
    // leafSum stays 0 until _CountLeaves runs, so leaf look-ups need a new count after members are
    // added.
    m_members.back().leafSum = 0;
    // Keeps the table at most half full and a power of two in size. For example, adding a 5th
    // member to 8 slots gives 10 > 8, so 16 slots are cleared and all 5 members are indexed again.
    if (m_members.size() * 2 > m_slots.size()) {
        m_slots.assign(std::max<size_t>(8, m_slots.size() * 2), 0);
        for (uint32_t i = 0; i < m_members.size(); ++i) _IndexMember(i);
    } else {
        _IndexMember(static_cast<uint32_t>(m_members.size() - 1));
    }
    return true;
}

void StructTypeWide::reserveMembers(size_t n)
{
    m_members.reserve(n);
    m_memberNodes.reserve(n);
    size_t slots = 8;
    while (slots < n * 2) slots *= 2;
    // The table never shrinks, and an existing table that is large enough keeps its entries.
    if (slots <= m_slots.size()) return;
    m_slots.assign(slots, 0);
    for (uint32_t i = 0; i < m_members.size(); ++i) _IndexMember(i);
}

void StructTypeWide::_IndexMember(uint32_t i)
{
    const CString& name = m_members[i].name;
    const size_t mask = m_slots.size() - 1;
    // The mask gives the hash modulo the size only because the size is a power of two.
    size_t at = _Hash(View(name.GetString(), static_cast<size_t>(name.GetLength()))) & mask;
    while (m_slots[at] != 0) at = (at + 1) & mask;
    // The stored value is index plus one, so 0 can mark a free slot.
    m_slots[at] = i + 1;
}

int32_t StructTypeWide::_FindMember(View name) const
{
    // An empty table, or a name longer than every member name, answers -1 without hashing.
    if (m_slots.empty() || name.size() > m_longestName) return -1;
    const size_t mask = m_slots.size() - 1;
    // Probing stops at the first free slot, since _IndexMember never leaves a gap in a name's
    // probe chain.
    for (size_t at = _Hash(name) & mask; m_slots[at] != 0; at = (at + 1) & mask) {
        const CString& candidate = m_members[m_slots[at] - 1].name;
        if (View(candidate.GetString(), static_cast<size_t>(candidate.GetLength())) == name)
            return static_cast<int32_t>(m_slots[at] - 1);
    }
    return -1;
}

int StructTypeWide::find(const CString& name) const
{
    return _FindMember(View(name.GetString(), static_cast<size_t>(name.GetLength())));
}

CString StructTypeWide::getMemberName(uint32_t i) const
{
    // An index out of range gives an empty string rather than failing.
    return i < m_members.size() ? m_members[i].name : CString();
}

CString StructTypeWide::getMemberNotes(uint32_t i) const
{
    return i < m_members.size() ? m_members[i].notes : CString();
}

const ITagDataTypeWide* StructTypeWide::getMemberDataType(uint32_t i) const
{
    return i < m_members.size() ? m_members[i].type : nullptr;
}

// Stores a running total: a(1 leaf), b(3), c(0), d(1) give leafSums 1, 4, 4, 5. A member without a
// node adds 0.
uint64_t StructTypeWide::_CountLeaves()
{
    uint64_t sum = 0;
    for (size_t i = 0; i < m_members.size(); ++i) {
        const BasicTypeWide* node = m_memberNodes[i];
        sum = TagCount::add(sum, node ? node->_Leaves() : 0);
        m_members[i].leafSum = sum;
    }
    return sum;
}

bool StructTypeWide::_MemberOfLeaf(uint64_t leaf, uint32_t& member) const
{
    // Leaves 0 to last leafSum - 1 exist; any higher leaf belongs to no member.
    if (m_members.empty() || leaf >= m_members.back().leafSum) return false;
    // upper_bound finds the first member whose leafSum exceeds leaf. With 1, 4, 4, 5, leaf 3 gives
    // b and leaf 4 gives d; c holds no leaves and is skipped.
    auto it = std::upper_bound(m_members.begin(), m_members.end(), leaf,
                               [](uint64_t v, const TagSubItemWide& m) { return v < m.leafSum; });
    member = static_cast<uint32_t>(it - m_members.begin());
    return true;
}

bool StructTypeWide::_SplitPath(View path, uint32_t& member, View& rest) const
{
    // A quoted name runs to the next double quote, whatever it holds.
    if (!path.empty() && path[0] == '"') {
        // A quoted member name is stored with its quotes, so a closing quote further than
        // m_longestName units into the path cannot end any member name.
        const size_t close = path.substr(0, m_longestName).find(XCHAR('"'), 1);
        if (close != View::npos) {
            const int32_t i = _FindMember(path.substr(0, close + 1));
            if (i >= 0) {
                member = static_cast<uint32_t>(i);
                rest = path.substr(close + 1);
                return true;
            }
        }
    }
    // Otherwise a name ends at a "." or a bracket group; a name that is no
    // member lets the scan go on, so names holding "." or "[" are found too.
    const size_t scanEnd = std::min(path.size(), m_longestName + 1);
    for (size_t q = 0; q < scanEnd; ++q) {
        const XCHAR c = path[q];
        // A "[" ends a name only where a valid bracket group starts.
        if (c != '.' && !(c == '[' && TagSubscriptWide::groupEnd(path.substr(q)) != 0)) continue;
        const int32_t i = _FindMember(path.substr(0, q));
        if (i >= 0) {
            member = static_cast<uint32_t>(i);
            rest = path.substr(q);
            return true;
        }
    }
    // No separator ended a member name, so the whole path is tried as one name with nothing left
    // after it.
    const int32_t i = _FindMember(path);
    if (i < 0) return false;
    member = static_cast<uint32_t>(i);
    rest = View();
    return true;
}

bool StructTypeWide::_Rest(uint32_t i, View& rest) const
{
    // A member without a type or a node can't be looked into, even with no rest.
    if (m_members[i].type == nullptr || m_memberNodes[i] == nullptr) return false;
    if (rest.empty()) return true;
    // The "." into a struct member is consumed here; a "." or "[" before any other member is
    // passed on, and that member's own look-up accepts or rejects it.
    if (rest[0] == '.' && m_memberNodes[i]->isStructKind()) {
        rest.remove_prefix(1);
        return true;
    }
    return rest[0] == '.' || rest[0] == '[';
}

uint32_t StructTypeWide::_LeafID(View path) const
{
    uint32_t i = 0;
    View rest;
    if (!_SplitPath(path, i, rest) || !_Rest(i, rest)) return LEAF_ID_NOT_FOUND;
    const uint64_t first = _FirstLeaf(i);
    if (rest.empty()) {
        // A member without leaves names no leaf (not the next member's first).
        if (m_members[i].leafSum == first || first >= kMaxLeafCount) return LEAF_ID_NOT_FOUND;
        return static_cast<uint32_t>(first);
    }
    // sub is relative to the member. For example, with b an int array from 0 holding 3 leaves and
    // first = 1, b[2] gives sub 2 and id 3.
    const uint32_t sub = m_memberNodes[i]->_LeafID(rest);
    if (sub == LEAF_ID_NOT_FOUND) return LEAF_ID_NOT_FOUND;
    const uint64_t id = first + sub;
    return id >= kMaxLeafCount ? LEAF_ID_NOT_FOUND : static_cast<uint32_t>(id);
}

const ITagDataTypeWide* StructTypeWide::_TypeOf(View path) const
{
    uint32_t i = 0;
    View rest;
    if (!_SplitPath(path, i, rest) || !_Rest(i, rest)) return nullptr;
    // A member with no leaves has no type by path, matching _LeafID.
    if (rest.empty()) return m_members[i].leafSum == _FirstLeaf(i) ? nullptr : m_members[i].type;
    return m_memberNodes[i]->_TypeOf(rest);
}

// Appends each name on the way down: leaf 3 in the example above appends b, then the array appends
// [2]. On failure out keeps what was appended.
int StructTypeWide::_Path(uint64_t leaf, CString& out) const
{
    uint32_t i = 0;
    if (!_MemberOfLeaf(leaf, i)) return -1;
    const TagSubItemWide& m = m_members[i];
    const BasicTypeWide* node = m_memberNodes[i];
    if (m.type == nullptr || node == nullptr) return -1;
    out += m.name;
    // The "." after a struct member's name is written before descending.
    if (node->isStructKind()) out += XCHAR('.');
    if (node->isLeafType()) return 0;
    // The member's part of the leaf is passed down, relative to its first leaf.
    return node->_Path(leaf - _FirstLeaf(i), out);
}

const ITagDataTypeWide* StructTypeWide::_TypeAt(uint64_t leaf) const
{
    uint32_t i = 0;
    if (!_MemberOfLeaf(leaf, i)) return nullptr;
    const BasicTypeWide* node = m_memberNodes[i];
    if (m_members[i].type == nullptr || node == nullptr) return nullptr;
    // An elementary member is the leaf itself, so its type is the answer.
    if (node->isLeafType()) return m_members[i].type;
    return node->_TypeAt(leaf - _FirstLeaf(i));
}
