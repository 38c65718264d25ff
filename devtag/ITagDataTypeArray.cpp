// ArrayType: elements by linear index (last dimension fastest) and by their
// bracket text with the PLC's own signed indices.
#include "ITagDataType.h"
#include "ITagDataTypeCount.h"
#include "ITagDataTypeIndex.h"
#include "serializex.h"

ArrayType::ArrayType(const std::string& name, const std::string& notes, DataType_t type, uint32_t length)
    : BasicType(name, notes, type, length)
{}

ArrayType::ArrayType(const std::string& name, const std::string& notes, DataType_t type, uint32_t length,
                     ArrayNameFormatter formatter)
    : BasicType(name, notes, type, length), m_formatter(formatter)
{}

// asNode may answer null. The leaf methods then treat the element as having no leaves. The cached
// leaf count is dropped so that the next _InitLeaves recomputes it for the new element.
void ArrayType::setElementType(ITagDataType* element)
{
    m_element = element;
    m_elementNode = asNode(element);
    m_leavesReady = false;
}

void ArrayType::setArrayIndex(const std::vector<Tag::TagArrayIndex>& dims)
{
    m_dims = dims;
    uint64_t count = 1;
    // TagCount::mul saturates, so a product of huge dimensions cannot wrap. For example, dimension
    // sizes 10 and 3 give 30.
    for (const Tag::TagArrayIndex& d : m_dims) count = TagCount::mul(count, d.size());
    m_rawCount = count;
    // A count above kMaxElementCount is stored as 0. find, getMemberName, getMemberOffset and the
    // leaf methods then see an empty array, while m_rawCount keeps the real product.
    m_count = count <= kMaxElementCount ? count : 0;
    m_leavesReady = false;
}

// The index is row-major, with the last dimension fastest. Take two dimensions: the first has lo 1
// and size 3, the second lo 0 and size 5. Then "[2,4]" gives (2-1)*5 + (4-0) = 9.
int32_t ArrayType::_FindElement(std::string_view text) const
{
    std::vector<int32_t> values;
    // "[]" parses to no values, so it matches only an array without dimensions. Its count is the
    // empty product 1, and "[]" names element 0.
    if (m_count == 0 || !TagIndexText::parseGroup(text, values) || values.size() != m_dims.size()) return -1;
    uint64_t index = 0;
    for (size_t k = 0; k < m_dims.size(); ++k) {
        const Tag::TagArrayIndex& d = m_dims[k];
        // The range is checked before subtracting. The 64-bit difference keeps a negative lo from
        // overflowing.
        if (values[k] < d.lo || values[k] > d.hi) return -1;
        // index < m_count <= 2^31 throughout, so this cannot overflow
        index = index * d.size() + static_cast<uint64_t>(static_cast<int64_t>(values[k]) - d.lo);
    }
    return index < m_count ? static_cast<int32_t>(index) : -1;
}

int32_t ArrayType::find(const std::string& name) const
{
    return _FindElement(name);
}

// This is the inverse of _FindElement: each pass peels off the last remaining dimension with % and
// /. With the dimensions above, i = 9 gives 9 % 5 = 4 and then 1 + 9 / 5 = 2, so the name is
// "[2,4]".
std::string ArrayType::getMemberName(uint32_t i) const
{
    if (m_count == 0) return std::string();  // an empty dimension (hi < lo) or too many elements
    std::vector<int32_t> values;             // last dimension first
    values.reserve(m_dims.size());
    uint64_t rest = i;
    for (size_t k = m_dims.size(); k-- > 0;) {
        const Tag::TagArrayIndex& d = m_dims[k];
        const uint64_t size = d.size();
        values.push_back(static_cast<int32_t>(static_cast<int64_t>(d.lo) + static_cast<int64_t>(rest % size)));
        rest /= size;
    }
    // The formatter gets the values last dimension first, as they were collected.
    if (m_formatter != nullptr) return m_formatter(values);
    std::string name = "[";
    // The loop walks backwards so that the text lists the first dimension first.
    for (size_t k = values.size(); k-- > 0;) {
        TagIndexText::appendInt(name, values[k]);
        if (k != 0) name += ',';
    }
    name += ']';
    return name;
}

// 0xFFFFFFFF answers "no such element". For example, element 3 of a 4-byte element type is at 12.
// An offset that reaches the sentinel also answers the sentinel.
uint32_t ArrayType::getMemberOffset(uint32_t i) const
{
    if (m_element == nullptr || i >= m_count) return 0xFFFFFFFFu;
    const uint64_t offset = static_cast<uint64_t>(i) * m_element->getDataTypeLength();
    return offset >= 0xFFFFFFFFull ? 0xFFFFFFFFu : static_cast<uint32_t>(offset);
}

// After the head come the element type's name (empty without an element), the number of
// dimensions, and each lo and hi as 32-bit values. A negative bound keeps its two's-complement
// bits.
int ArrayType::serialize(utils::imemorywrite* writer) const
{
    if (writer == nullptr) return -1;
    _WriteHead(writer);
    utils::Serialize(writer, m_element ? m_element->getDataTypeName() : std::string());
    utils::Serialize(writer, static_cast<uint32_t>(m_dims.size()));
    for (const Tag::TagArrayIndex& d : m_dims) {
        utils::Serialize(writer, static_cast<uint32_t>(d.lo));
        utils::Serialize(writer, static_cast<uint32_t>(d.hi));
    }
    return 0;
}

uint64_t ArrayType::_ElementLeaves() const
{
    return m_elementNode ? m_elementNode->_Leaves() : 0;
}

// The element's node is initialised first, so nested types fill their own caches. The array's
// leaves are then count × leaves per element, saturating.
uint64_t ArrayType::_InitLeaves()
{
    if (!m_leavesReady) {
        const uint64_t element = m_elementNode ? m_elementNode->_InitLeaves() : 0;
        m_leaves = TagCount::mul(m_count, element);
        m_leavesReady = true;
    }
    return m_leaves;
}

uint64_t ArrayType::_Leaves() const
{
    // Without the cache, the count is computed again on each call and nothing is stored.
    return m_leavesReady ? m_leaves : TagCount::mul(m_count, _ElementLeaves());
}

// Only the leading bracket group is taken. For example, "[2,4].x" gives element 9 and rest ".x".
bool ArrayType::_SplitPath(std::string_view path, uint64_t& element, std::string_view& rest) const
{
    const size_t end = TagIndexText::groupEnd(path);
    if (end == 0) return false;
    const int32_t i = _FindElement(path.substr(0, end));
    if (i < 0) return false;
    element = static_cast<uint64_t>(i);
    rest = path.substr(end);
    return true;
}

// Element e owns leaf ids e*per up to (e+1)*per-1. For example, with per = 3, element 2 and a leaf
// 1 within it give id 7.
uint32_t ArrayType::_LeafID(std::string_view path) const
{
    uint64_t e = 0;
    std::string_view rest;
    if (m_element == nullptr || m_elementNode == nullptr || !_SplitPath(path, e, rest)) return LEAF_ID_NOT_FOUND;
    const uint64_t per = _ElementLeaves();
    if (per == 0) return LEAF_ID_NOT_FOUND;
    // A "." is accepted only after a struct element and is dropped. A "[" is passed on to a nested
    // array. Any other character names no leaf.
    if (!rest.empty()) {
        if (rest[0] == '.' && m_element->getDataType() == DT_STRUCT)
            rest.remove_prefix(1);
        else if (rest[0] != '[')
            return LEAF_ID_NOT_FOUND;
    }
    const uint64_t first = e * per;
    // A path naming a whole element answers that element's first leaf.
    if (rest.empty()) return first >= kMaxLeafCount ? LEAF_ID_NOT_FOUND : static_cast<uint32_t>(first);
    const uint32_t sub = m_elementNode->_LeafID(rest);
    if (sub == LEAF_ID_NOT_FOUND) return LEAF_ID_NOT_FOUND;
    const uint64_t id = first + sub;
    return id >= kMaxLeafCount ? LEAF_ID_NOT_FOUND : static_cast<uint32_t>(id);
}

// The same path rules as _LeafID apply. An element without leaves names no type.
ITagDataType* ArrayType::_TypeOf(std::string_view path) const
{
    uint64_t e = 0;
    std::string_view rest;
    if (m_element == nullptr || m_elementNode == nullptr || !_SplitPath(path, e, rest)) return nullptr;
    if (_ElementLeaves() == 0) return nullptr;
    if (!rest.empty()) {
        if (rest[0] == '.' && m_element->getDataType() == DT_STRUCT)
            rest.remove_prefix(1);
        else if (rest[0] != '[')
            return nullptr;
    }
    if (rest.empty()) return m_element;
    return m_elementNode->_TypeOf(rest);
}

// Works the other way from _LeafID: element = leaf / per and the leaf within it = leaf % per. For
// example, with per = 3, leaf 7 is element 2, leaf 1.
int ArrayType::_Path(uint64_t leaf, std::string& out) const
{
    const uint64_t per = _ElementLeaves();
    if (m_element == nullptr || per == 0) return -1;
    const uint64_t e = leaf / per;
    if (e >= m_count) return -1;
    out += getMemberName(static_cast<uint32_t>(e));
    // The "." comes before the recursion so that a struct element's member name follows it. A
    // basic element ends the path.
    if (m_element->getDataType() == DT_STRUCT) out += '.';
    if (isBasic(m_element)) return 0;
    return m_elementNode ? m_elementNode->_Path(leaf % per, out) : -1;
}

// Uses the same split as _Path, but without building any text.
ITagDataType* ArrayType::_TypeAt(uint64_t leaf) const
{
    const uint64_t per = _ElementLeaves();
    if (m_element == nullptr || per == 0) return nullptr;
    if (leaf / per >= m_count) return nullptr;
    if (isBasic(m_element)) return m_element;
    return m_elementNode ? m_elementNode->_TypeAt(leaf % per) : nullptr;
}
