/*
 * Builds UTF-16 twins of narrow tag type nodes in a single forward pass and answers name, leaf-id
 * and path look-ups through them. The constructor walks the types in list order. For each node,
 * Converter::convert makes one twin, finds each referenced type among the twins already made, and
 * adds up leaf counts and nesting depth so the model's limits can be checked. When a limit is
 * crossed or a reference is not found, conversion stops and no root is set, so the path look-ups
 * give their not-found values. The static setters change twins afterwards, after a dynamic cast to
 * the array or struct kind.
 */
#include "DataTypeListWide.h"

#include <algorithm>
#include <unordered_map>

#include "ITagDataType.h"
#include "ITagDataTypeCount.h"
#include "WinStringConvert.h"

using DEVICE::ITagDataTypeWide;
using DEVICE::TagSubItemWide;

namespace {

CString wide(const std::string& utf8)
{
    // Most names and notes are plain ASCII: the same units in UTF-16.
    bool ascii = true;
    // A zero byte counts as non-ASCII, so text holding one goes through Utf8ToWide instead of the
    // unit-by-unit copy.
    for (unsigned char c : utf8) ascii = ascii && c != 0 && c < 0x80;
    // Each byte below 0x80 widens to the same UTF-16 unit, for example 'A' (0x41) becomes 0x0041.
    if (ascii) return CString(CString::StringType(utf8.begin(), utf8.end()));
    CString out;
    Utf8ToWide(utf8, out);
    return out;
}

bool holdsNul(const CString& text)
{
    return text.str().find(XCHAR(0)) != CString::StringType::npos;
}

}  // namespace

// One conversion run: the twins made so far and what the limits need to know
// of each (the tag library's own checks, in the same order).
struct CDataTypeListWide::Converter {
    struct Made {
        BasicTypeWide* twin;
        uint64_t leaves;
        uint32_t depth;
    };
    // Keyed by the narrow node; a miss means the type was not converted earlier in this run.
    std::unordered_map<const ITagDataType*, Made> made;
    // Once false it is never set back; the constructor stops at the first type that clears it.
    bool withinLimits = true;

    // The twin of a referenced type, adding its facts; false when the type is
    // not an earlier one of the list.
    bool ref(const ITagDataType* narrow, BasicTypeWide*& twin, uint64_t& leaves, uint32_t& depth)
    {
        twin = nullptr;
        // A missing reference succeeds and leaves leaves and depth untouched.
        if (narrow == nullptr) return true;  // absent: no leaves
        auto it = made.find(narrow);
        if (it == made.end()) return false;
        twin = it->second.twin;
        // Leaves add up over references, so a struct whose members have 3 and 4 leaves gets 7.
        leaves = TagCount::add(leaves, it->second.leaves);
        // Depth takes the deepest reference; the constructor then adds one for the type itself, so
        // a basic type ends at 1 and a struct of basic members at 2.
        depth = std::max(depth, it->second.depth);
        return true;
    }

    std::unique_ptr<BasicTypeWide> convert(const ITagDataType* n, uint64_t& leaves, uint32_t& depth)
    {
        const CString name = wide(n->getDataTypeName()), notes = wide(n->getDataTypeNotes());
        BasicTypeWide* below = nullptr;
        if (const auto* a = dynamic_cast<const ArrayType*>(n)) {
            auto twin = std::make_unique<ArrayTypeWide>(name, notes);
            // Starts at 0, so an array without an element type has 0 leaves.
            uint64_t element = 0;
            // Too many elements, or an element type not made earlier, marks the run as out of
            // limits; the twin is still finished, but the constructor then discards it.
            if (a->getRawElementCount() > BasicType::kMaxElementCount ||
                !ref(a->getElementType(), below, element, depth))
                withinLimits = false;
            twin->setElementType(below);
            twin->setRanges(a->getArrayIndex());
            // The array's leaves are the element count times the element's leaves, for example 10
            // elements of a 7-leaf struct give 70.
            leaves = TagCount::mul(a->getRawElementCount(), element);
            return twin;
        }
        if (const auto* s = dynamic_cast<const StructType*>(n)) {
            auto twin = std::make_unique<StructTypeWide>(name, notes);
            twin->reserveMembers(s->getSubItemCount());
            for (uint32_t k = 0; k < s->getSubItemCount(); ++k) {
                const StructType::TagSubItem* m = s->getSubItem(k);
                // Each member adds straight into leaves, so a struct's count is the sum of its
                // members' counts; below is null for a member without a type.
                if (!ref(m->type, below, leaves, depth)) withinLimits = false;
                twin->addMember(TagSubItemWide{wide(m->name), below, wide(m->notes), 0});
            }
            return twin;
        }
        // Pointers and aliases are one leaf; their targets count for nesting only.
        const ITagDataType* target = nullptr;
        // A node that is neither a pointer nor an alias keeps a null target, which ref accepts.
        if (const auto* p = dynamic_cast<const PointerType*>(n)) target = p->getPointType();
        if (const auto* al = dynamic_cast<const AliasType*>(n)) target = al->getAliasType();
        // The target's leaves are thrown away, but ref still raises depth from it.
        uint64_t ignored = 0;
        if (!ref(target, below, ignored, depth)) withinLimits = false;
        leaves = 1;
        // The struct flag comes from the data type code, not from the node's class.
        return std::make_unique<BasicTypeWide>(name, notes, n->getDataType(), BasicType::isBasic(n),
                                               n->getDataType() == DT_STRUCT);
    }
};

CDataTypeListWide::CDataTypeListWide(const std::vector<const ITagDataType*>& types, const ITagDataType* main)
{
    Converter run;
    run.made.reserve(types.size());
    m_types.reserve(types.size());
    for (const ITagDataType* n : types) {
        // Skips nodes the model does not recognise and repeated entries of types, so each node
        // gets at most one twin.
        if (BasicType::asNode(n) == nullptr || run.made.count(n) != 0) continue;  // not a node of the model
        uint64_t leaves = 0;
        uint32_t depth = 0;
        std::unique_ptr<BasicTypeWide> twin = run.convert(n, leaves, depth);
        ++depth;
        if (leaves > BasicType::kMaxLeafCount || depth > BasicType::kMaxTypeDepth) run.withinLimits = false;
        // Only the twins made before the failing type are kept; the failing twin is destroyed at
        // the end of this scope.
        if (!run.withinLimits) break;  // nothing deeper is linked
        twin->_CountLeaves();          // everything it refers to is counted already
        BasicTypeWide* raw = twin.get();
        run.made.emplace(n, Converter::Made{raw, leaves, depth});
        // emplace keeps the first twin of a name; later twins with the same name are owned but
        // find cannot reach them.
        m_byName.emplace(raw->getDataTypeName(), raw);
        m_types.push_back(std::move(twin));
    }
    // Without main, or after any limit failure, m_root stays null.
    if (main == nullptr || !run.withinLimits) return;
    auto it = run.made.find(main);
    // A main that was skipped or not listed gives no root.
    m_root = it == run.made.end() ? nullptr : it->second.twin;
}

const ITagDataTypeWide* CDataTypeListWide::find(const CString& name) const
{
    auto it = m_byName.find(name);
    return it == m_byName.end() ? nullptr : it->second;
}

std::vector<const ITagDataTypeWide*> CDataTypeListWide::getDataTypes() const
{
    std::vector<const ITagDataTypeWide*> out;
    out.reserve(m_byName.size());
    // Map order, so the result is sorted by name.
    for (const auto& entry : m_byName) out.push_back(entry.second);
    return out;
}

uint32_t CDataTypeListWide::getTagID(const CString& path) const
{
    if (m_root == nullptr || holdsNul(path)) return DEVICE::ITagDataTypeLeafWide::LEAF_ID_NOT_FOUND;
    return m_root->leafIdOf(path.GetString(), static_cast<size_t>(path.GetLength()));
}

CString CDataTypeListWide::getPath(uint32_t leaf) const
{
    CString out;
    // A non-zero answer from the root means the leaf is unknown; whatever out holds is dropped and
    // an empty string returned.
    if (m_root == nullptr || m_root->getPath(leaf, out) != 0) return CString();
    return out;
}

const ITagDataTypeWide* CDataTypeListWide::getTagType(const CString& path) const
{
    if (m_root == nullptr || holdsNul(path)) return nullptr;
    return m_root->typeOf(path.GetString(), static_cast<size_t>(path.GetLength()));
}

const ITagDataTypeWide* CDataTypeListWide::getTagType(uint32_t leaf) const
{
    return m_root ? m_root->getType(leaf) : nullptr;
}

uint32_t CDataTypeListWide::getLeafCount() const
{
    return m_root ? m_root->getLeafCount() : 0;
}

void CDataTypeListWide::initLeafCount()
{
    if (m_root) m_root->initLeafCount();
}

void CDataTypeListWide::clear()
{
    // The root points into m_types, so it is cleared before the twins are freed.
    m_root = nullptr;
    m_byName.clear();
    m_types.clear();
}

int CDataTypeListWide::setElementType(ITagDataTypeWide* array, ITagDataTypeWide* element)
{
    // dynamic_cast yields null for a null argument and for a twin that is not an array, and both
    // give -1.
    auto* a = dynamic_cast<ArrayTypeWide*>(array);
    if (a == nullptr) return -1;
    a->setElementType(element);
    return 0;
}

int CDataTypeListWide::setRanges(ITagDataTypeWide* array, const std::vector<Tag::TagArrayIndex>& ranges)
{
    auto* a = dynamic_cast<ArrayTypeWide*>(array);
    if (a == nullptr) return -1;
    a->setRanges(ranges);
    return 0;
}

int CDataTypeListWide::addMember(ITagDataTypeWide* structType, const TagSubItemWide& member)
{
    auto* s = dynamic_cast<StructTypeWide*>(structType);
    // A non-struct twin and a rejected member, such as a duplicate name, both give -1.
    if (s == nullptr || !s->addMember(member)) return -1;
    return 0;
}
