// ArrayTypeWide: elements by linear index (last dimension fastest) and by their
// bracket text with the PLC's own signed indices, as the tag library's
// ArrayType numbers and names them.
#include <string>

#include "ITagDataType.h"
#include "ITagDataTypeCount.h"
#include "TagDataTypeWide.h"
#include "TagSubscriptWide.h"

using DEVICE::ITagDataTypeWide;

namespace {

constexpr uint64_t kMaxLeafCount = BasicType::kMaxLeafCount;

// The digits and minus sign from std::to_string are ASCII, so widening each char is exact.
void appendInt(CString& out, int64_t v)
{
    for (char c : std::to_string(v)) out += static_cast<XCHAR>(c);
}

}  // namespace

ArrayTypeWide::ArrayTypeWide(const CString& name, const CString& notes)
    : BasicTypeWide(name, notes, DT_ARRAY, false, false)
{}

void ArrayTypeWide::setElementType(const ITagDataTypeWide* element)
{
    m_element = element;
    // m_elementNode is null when the element isn't a BasicTypeWide; the look-ups below then find
    // nothing.
    m_elementNode = asNode(element);
}

void ArrayTypeWide::setRanges(const std::vector<Tag::TagArrayIndex>& ranges)
{
    m_dims = ranges;
    uint64_t count = 1;
    // No dimensions leave the count at 1. Dimensions 1..3 and 0..1 give 3 * 2 = 6.
    for (const Tag::TagArrayIndex& d : m_dims) count = TagCount::mul(count, d.size());
    // A product above kMaxElementCount sets the count to 0, so that array holds no elements.
    m_count = count <= BasicType::kMaxElementCount ? count : 0;
}

int ArrayTypeWide::getArrayRanges(std::vector<Tag::TagArrayIndex>& ranges) const
{
    ranges = m_dims;
    return 0;
}

int32_t ArrayTypeWide::_FindElement(View text) const
{
    std::vector<int32_t> values;
    // The group must give exactly one index per dimension; with no dimensions, only a group with
    // no indices matches.
    if (m_count == 0 || !TagSubscriptWide::parseGroup(text, values) || values.size() != m_dims.size()) return -1;
    uint64_t index = 0;
    for (size_t k = 0; k < m_dims.size(); ++k) {
        const Tag::TagArrayIndex& d = m_dims[k];
        // Each index is checked against its own dimension's signed bounds.
        if (values[k] < d.lo || values[k] > d.hi) return -1;
        // index < m_count <= 2^31 throughout, so this cannot overflow
        index = index * d.size() + static_cast<uint64_t>(static_cast<int64_t>(values[k]) - d.lo);
    }
    return index < m_count ? static_cast<int32_t>(index) : -1;
}

int ArrayTypeWide::find(const CString& name) const
{
    return _FindElement(View(name.GetString(), static_cast<size_t>(name.GetLength())));
}

CString ArrayTypeWide::getMemberName(uint32_t i) const
{
    if (m_count == 0) return CString();  // an empty dimension (hi < lo) or too many elements
    std::vector<int64_t> values(m_dims.size());
    uint64_t rest = i;
    // Undoes the row-major index from the last dimension up: i = 3 gives 3 % 2 = 1, so values[1] =
    // 1; then 1 % 3 = 1, so values[0] = 2; the name is [2,1].
    for (size_t k = m_dims.size(); k-- > 0;) {
        const uint64_t size = m_dims[k].size();
        values[k] = static_cast<int64_t>(m_dims[k].lo) + static_cast<int64_t>(rest % size);
        rest /= size;
    }
    CString name(XCHAR('['));
    for (size_t k = 0; k < values.size(); ++k) {
        if (k != 0) name += XCHAR(',');
        appendInt(name, values[k]);
    }
    name += XCHAR(']');
    return name;
}

uint64_t ArrayTypeWide::_CountLeaves()
{
    // initLeafCount counts the element first, so _ElementLeaves reads its final count here.
    m_leaves = TagCount::mul(m_count, _ElementLeaves());
    return m_leaves;
}

bool ArrayTypeWide::_SplitPath(View path, uint64_t& element, View& rest) const
{
    // The path must start with a bracket group; an array is never entered by a name or a ".".
    const size_t end = TagSubscriptWide::groupEnd(path);
    if (end == 0) return false;
    const int32_t i = _FindElement(path.substr(0, end));
    if (i < 0) return false;
    element = static_cast<uint64_t>(i);
    rest = path.substr(end);
    return true;
}

uint32_t ArrayTypeWide::_LeafID(View path) const
{
    uint64_t e = 0;
    View rest;
    if (m_elementNode == nullptr || !_SplitPath(path, e, rest)) return LEAF_ID_NOT_FOUND;
    const uint64_t per = _ElementLeaves();
    // With elements that hold no leaves, no path below this array names a leaf.
    if (per == 0) return LEAF_ID_NOT_FOUND;
    if (!rest.empty()) {
        // A "." after the group is valid only into a struct element; a "[" is left for a nested
        // array element.
        if (rest[0] == '.' && m_elementNode->isStructKind())
            rest.remove_prefix(1);
        else if (rest[0] != '[')
            return LEAF_ID_NOT_FOUND;
    }
    // Element e's leaves start at e * per: 4 elements of a 3-leaf struct give [2].x = 6 + 1 = 7
    // when x is its second member.
    const uint64_t first = e * per;
    if (rest.empty()) return first >= kMaxLeafCount ? LEAF_ID_NOT_FOUND : static_cast<uint32_t>(first);
    const uint32_t sub = m_elementNode->_LeafID(rest);
    if (sub == LEAF_ID_NOT_FOUND) return LEAF_ID_NOT_FOUND;
    const uint64_t id = first + sub;
    return id >= kMaxLeafCount ? LEAF_ID_NOT_FOUND : static_cast<uint32_t>(id);
}

const ITagDataTypeWide* ArrayTypeWide::_TypeOf(View path) const
{
    uint64_t e = 0;
    View rest;
    if (m_elementNode == nullptr || !_SplitPath(path, e, rest)) return nullptr;
    if (_ElementLeaves() == 0) return nullptr;
    if (!rest.empty()) {
        if (rest[0] == '.' && m_elementNode->isStructKind())
            rest.remove_prefix(1);
        else if (rest[0] != '[')
            return nullptr;
    }
    // A path ending at the group names the element, so its type is the element type.
    if (rest.empty()) return m_element;
    return m_elementNode->_TypeOf(rest);
}

int ArrayTypeWide::_Path(uint64_t leaf, CString& out) const
{
    const uint64_t per = _ElementLeaves();
    if (m_elementNode == nullptr || per == 0) return -1;
    // The inverse of _LeafID: leaf 7 with per 3 gives element 2 and leaf 1 within it.
    const uint64_t e = leaf / per;
    if (e >= m_count) return -1;
    out += getMemberName(static_cast<uint32_t>(e));
    if (m_elementNode->isStructKind()) out += XCHAR('.');
    // An elementary element's path ends with its bracket text.
    if (m_elementNode->isLeafType()) return 0;
    return m_elementNode->_Path(leaf % per, out);
}

const ITagDataTypeWide* ArrayTypeWide::_TypeAt(uint64_t leaf) const
{
    const uint64_t per = _ElementLeaves();
    if (m_elementNode == nullptr || per == 0) return nullptr;
    // The leaf's element must exist; leaf % per then selects the leaf within it.
    if (leaf / per >= m_count) return nullptr;
    if (m_elementNode->isLeafType()) return m_element;
    return m_elementNode->_TypeAt(leaf % per);
}
