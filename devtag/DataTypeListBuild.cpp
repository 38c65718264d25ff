// InteriorDataTypeList: building nodes from imported definitions, and taking a
// main type from a compatible root.
#include <algorithm>
#include <new>

#include "DataTypeList.h"

ITagDataType* InteriorDataTypeList::_CreateBasicType(const Tag::TagDataType& def)
{
    return new BasicType(def.name, def.notes, def.type, def.length);
}

ITagDataType* InteriorDataTypeList::_CreateArrayType(const Tag::TagDataType& def)
{
    std::unique_ptr<ArrayType> node(m_formatter ? new ArrayType(def.name, def.notes, def.type, def.length, m_formatter)
                                                : new ArrayType(def.name, def.notes, def.type, def.length));
    node->setArrayIndex(def.arrayInfo.indices);
    node->setElementType(_Ref(def.arrayInfo.name));
    return node.release();
}

ITagDataType* InteriorDataTypeList::_CreateStructType(const Tag::TagDataType& def)
{
    std::unique_ptr<StructType> node(new StructType(def.name, def.notes, def.type, def.length));
    node->reserveSubItems(def.members.size());
    for (const Tag::TagSubItem& m : def.members)
        node->addSubItem(StructType::TagSubItem(m.name, _Ref(m.typeName), m.notes, m.offset));
    return node.release();
}

ITagDataType* InteriorDataTypeList::_CreatePointerType(const Tag::TagDataType& def)
{
    auto* node = new PointerType(def.name, def.notes, def.type, def.length);
    node->setPointType(_Ref(def.targetTypeName));
    return node;
}

ITagDataType* InteriorDataTypeList::_CreateAliasType(const Tag::TagDataType& def)
{
    auto* node = new AliasType(def.name, def.notes, def.type, def.length);
    node->setAliasType(_Ref(def.targetTypeName));
    return node;
}

namespace {

// Names a definition refers to, by its type code.
template <class Fn> void forEachReference(const Tag::TagDataType& def, Fn fn)
{
    switch (def.type) {
        case DT_ARRAY:
            fn(def.arrayInfo.name);
            break;
        case DT_STRUCT:
            for (const Tag::TagSubItem& m : def.members) fn(m.typeName);
            break;
        case DT_POINTER:
        case DT_ALIAS:
            fn(def.targetTypeName);
            break;
        default:
            break;
    }
}

}  // namespace

int InteriorDataTypeList::initDataTypeList(std::shared_ptr<Tag::DataTypeList> types, const std::string& mainTypeName)
{
    if (!types) return -1;
    const size_t oldSize = m_nodes.size();
    ITagDataType* const oldMain = m_main;
    try {
        // The definitions in name order, and which of them each one waits for:
        // a referenced name that the definitions have and that is no node of
        // this list yet.
        std::vector<const Tag::TagDataType*> defs;
        std::vector<const std::string*> keys;
        std::unordered_map<std::string, size_t> byName;
        defs.reserve(types->getDataTypeCount());
        for (const auto& entry : *types) {
            byName.emplace(entry.first, defs.size());
            keys.push_back(&entry.first);
            defs.push_back(&entry.second);
        }
        const size_t n = defs.size();
        std::vector<std::vector<size_t>> dependents(n);
        std::vector<size_t> waiting(n, 0);
        for (size_t d = 0; d < n; ++d) {
            forEachReference(*defs[d], [&](const std::string& name) {
                auto it = byName.find(name);
                if (it == byName.end() || m_index.count(name) != 0) return;
                dependents[it->second].push_back(d);
                ++waiting[d];
            });
        }
        // Passes over the waiting definitions in name order make a definition
        // a node in the first pass where everything it refers to is a node:
        // pass(d) = max over its references e of pass(e), plus one when e
        // comes after d in name order. Worked out once per reference here.
        std::vector<uint64_t> pass(n, 1);
        std::vector<size_t> ready;
        for (size_t d = 0; d < n; ++d)
            if (waiting[d] == 0) ready.push_back(d);
        std::vector<bool> resolved(n, false);
        for (size_t k = 0; k < ready.size(); ++k) {
            const size_t e = ready[k];
            resolved[e] = true;
            for (size_t d : dependents[e]) {
                pass[d] = std::max(pass[d], pass[e] + (e > d ? 1 : 0));
                if (--waiting[d] == 0) ready.push_back(d);
            }
        }
        std::vector<size_t> order;
        order.reserve(n);
        for (size_t d = 0; d < n; ++d)
            if (resolved[d]) order.push_back(d);
        std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return pass[a] < pass[b]; });
        // What is left waits in a cycle (or for one): made in name order, with
        // references to types that are still missing left empty.
        for (size_t d = 0; d < n; ++d)
            if (!resolved[d]) order.push_back(d);

        m_nodes.reserve(oldSize + n);
        for (size_t d : order) {
            const Tag::TagDataType* def = defs[d];
            Tag::TagDataType renamed;
            if (def->name != *keys[d]) {
                // References go by the name the definition is kept under.
                renamed = *def;
                renamed.name = *keys[d];
                def = &renamed;
            }
            ITagDataType* node = nullptr;
            switch (def->type) {
                case DT_ARRAY:
                    node = _CreateArrayType(*def);
                    break;
                case DT_STRUCT:
                    node = _CreateStructType(*def);
                    break;
                case DT_POINTER:
                    node = _CreatePointerType(*def);
                    break;
                case DT_ALIAS:
                    node = _CreateAliasType(*def);
                    break;
                default:
                    node = _CreateBasicType(*def);
                    break;
            }
            _Insert(node->getDataTypeName(), node);
        }
        m_nodes.shrink_to_fit();
        _SetMain(_Ref(mainTypeName));
        if (!_Validate()) {
            _Rollback(oldSize, oldMain);
            return -1;
        }
        _InitAll();
        return 0;
    } catch (const std::bad_alloc&) {
        _Rollback(oldSize, oldMain);
        return -1;
    }
}

int InteriorDataTypeList::fromCompatibleRoot(const ITagDataType* root)
{
    if (m_main != nullptr || root == nullptr || root->getDataType() != DT_STRUCT) return -1;
    for (ITagDataType* n : m_nodes) {
        if (n == root) {
            _SetMain(n);
            return 0;
        }
    }
    const uint32_t count = root->getSubItemCount();
    for (ITagDataType* n : m_nodes) {
        if (n->getDataType() != DT_STRUCT || n->getSubItemCount() != count ||
            n->getDataTypeLength() != root->getDataTypeLength() || n->getDataTypeName() != root->getDataTypeName() ||
            n->getDataTypeNotes() != root->getDataTypeNotes())
            continue;
        bool same = true;
        for (uint32_t i = 0; i < count && same; ++i)
            same = n->getMemberDataType(i) == root->getMemberDataType(i) &&
                   n->getMemberName(i) == root->getMemberName(i) && n->getMemberNotes(i) == root->getMemberNotes(i) &&
                   n->getMemberOffset(i) == root->getMemberOffset(i);
        if (same) {
            _SetMain(n);
            return 0;
        }
    }
    return -2;
}
