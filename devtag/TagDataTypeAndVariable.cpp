/*
 * Implements the lookups and checks on the parser's type records: equality of whole definitions,
 * array bounds as (lo, hi) pairs, inserts and exact or case-insensitive lookups in a DataTypeList,
 * a check that referenced type names are present, and the walk over leaf comments. Everything
 * works on the std::map members, so every walk follows byte-wise key order.
 */
#include "TagDataTypeAndVariable.h"

#include <cctype>

namespace Tag {

bool TagDataType::operator==(const TagDataType& o) const
{
    // Compares every field, member offsets and notes included, so two definitions differ even when
    // only a comment differs.
    return name == o.name && notes == o.notes && type == o.type && length == o.length && arrayInfo == o.arrayInfo &&
           members == o.members && targetTypeName == o.targetTypeName;
}

std::vector<std::pair<int32_t, int32_t>> TagDataType::getArrayRange() const
{
    std::vector<std::pair<int32_t, int32_t>> out;
    out.reserve(arrayInfo.indices.size());
    for (const TagArrayIndex& d : arrayInfo.indices) out.emplace_back(d.lo, d.hi);
    return out;
}

bool DataTypeList::insertDataType(const std::string& name, const TagDataType& type)
{
    // .second is false when the name is already present; the stored definition then stays as it
    // was.
    return m_types.emplace(name, type).second;
}

bool DataTypeList::insertDataType(const std::string& name, TagDataType&& type)
{
    // try_emplace moves from type only when it really inserts, which is what keeps type intact on
    // a duplicate name.
    return m_types.try_emplace(name, std::move(type)).second;
}

bool DataTypeList::getDataType(const std::string& name, TagDataType& out) const
{
    auto it = m_types.find(name);
    if (it == m_types.end()) return false;
    out = it->second;
    return true;
}

static std::string upperBytes(const std::string& s)
{
    std::string u(s);
    // Casting to unsigned char keeps negative char values away from toupper; what bytes above 127
    // become depends on the current C locale.
    for (char& c : u) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return u;
}

bool DataTypeList::getDataTypeNoCase(const std::string& name, TagDataType& out) const
{
    const std::string wanted = upperBytes(name);
    // Linear scan in name order: with "ABC" and "abc" both stored, a lookup of "Abc" answers
    // "ABC", because 'A' sorts before 'a' byte-wise.
    for (const auto& entry : m_types) {
        // The size test avoids upper-casing names that cannot match.
        if (entry.first.size() == wanted.size() && upperBytes(entry.first) == wanted) {
            out = entry.second;
            return true;
        }
    }
    return false;
}

bool DataTypeList::checkDataTypeIsExist() const
{
    for (const auto& entry : m_types) {
        const TagDataType& t = entry.second;
        // Chooses by type code, not by the vectors, so a struct-coded entry with no members passes
        // and a member list under any other code is never checked.
        if (t.type == DT_ARRAY) {
            if (!find(t.arrayInfo.name)) return false;
        } else if (t.type == DT_STRUCT) {
            for (const TagSubItem& m : t.members)
                if (!find(m.typeName)) return false;
        }
    }
    return true;
}

std::string LeafCommentList::getComment(const std::string& path) const
{
    auto it = m_comments.find(path);
    // An absent path and a stored empty comment give the same answer.
    return it == m_comments.end() ? std::string() : it->second;
}

int LeafCommentList::forEachItem(const LeafCommentFn& fn) const
{
    int result = 0;
    for (const auto& entry : m_comments) result = fn(entry.first, entry.second);
    return result;
}

}  // namespace Tag
