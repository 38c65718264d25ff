/*
 * Converts a flat list of variable paths into nested type definitions in a DataTypeList. Convert
 * turns the variables into a pointer list and calls convertLevel, which groups one level's
 * variables by their first path component in a fifo_map and then builds each group in first-seen
 * order: leaves become members, groups recurse into a struct definition, and bracketed groups
 * become element definitions that convert_arrayType wraps into an array definition spanning the
 * indices seen. Each built definition passes checkDataTypeRepeat before insertion, and Convert
 * finally inserts the root under a free name.
 */
#include "ConvertDataType.h"

#include <algorithm>
#include <string_view>

#include "ITagDataTypeIndex.h"

// ---- fifo_map --------------------------------------------------------------

void ConvertDataType::fifo_map::insert(const std::string& key, const stConvertNode& value)
{
    // The index records the deque position before the append, so it points at the slot the new
    // pair lands in; a key already indexed is neither re-indexed nor appended, so the first value
    // wins.
    if (m_index.emplace(key, m_entries.size()).second) m_entries.emplace_back(key, value);
}

ConvertDataType::stConvertNode* ConvertDataType::fifo_map::find(const std::string& key)
{
    auto it = m_index.find(key);
    // Appending at a deque's end does not move existing elements, so a returned pointer stays
    // valid across later inserts.
    return it == m_index.end() ? nullptr : &m_entries[it->second].second;
}

// ---- path components -------------------------------------------------------

namespace {

// Deepest nesting of variable paths that is converted. Type lists refuse
// deeper types anyway; the limit keeps the recursion off the stack's end.
constexpr unsigned kMaxNesting = 256;

// Passed by value: depth grows by one per nested level, while tooDeep points at the single flag
// that Convert reads after the walk.
struct Walk {
    unsigned depth;
    bool* tooDeep;
};

using VarList = std::vector<const Tag::TagVariable*>;

// Declared ahead because elementRule recurses into it for struct elements.
void convertLevel(const VarList& variables, const std::string& prefix, Tag::TagDataType& type,
                  const std::shared_ptr<Tag::DataTypeList>& types, ConvertDataType::fifo_map& level, Walk walk);

// Where the text of a component starting at `start` may hold separators: after
// its closing quote when it begins with a double quote, else at `start`.
size_t afterQuote(std::string_view s, size_t start)
{
    // For "\"My.DB\".Value" with start 0 the closing quote is at 6, so separators are searched
    // from 7; an unclosed quote gives start back and its dots count as separators.
    if (start < s.size() && s[start] == '"') {
        const size_t close = s.find('"', start + 1);
        if (close != std::string_view::npos) return close + 1;
    }
    return start;
}

// The last component of a dotted prefix (quoted names keep their dots).
std::string lastComponent(const std::string& prefix)
{
    // Steps dot by dot, skipping a quoted component each time: "Motor.Data" gives "Data",
    // "\"My.DB\"" gives the whole quoted name.
    size_t start = 0;
    for (;;) {
        const size_t dot = prefix.find('.', afterQuote(prefix, start));
        if (dot == std::string::npos) return prefix.substr(start);
        start = dot + 1;
    }
}

// Saturates at the uint32_t maximum instead of wrapping, so a huge struct never reports a small
// length.
uint32_t addLength(uint32_t a, uint32_t b)
{
    const uint64_t s = static_cast<uint64_t>(a) + b;
    return s > 0xFFFFFFFFull ? 0xFFFFFFFFu : static_cast<uint32_t>(s);
}

bool beginsWithBracket(const std::string& key)
{
    return !key.empty() && key[0] == '[';
}

void addToLevel(ConvertDataType::fifo_map& level, std::string_view key, const Tag::TagVariable* var, bool isArray)
{
    const std::string k(key);
    // A known key only collects the variable as a child; the entry's variable and isArray stay as
    // the first variable set them.
    if (ConvertDataType::stConvertNode* entry = level.find(k)) {
        entry->children.push_back(var);
        return;
    }
    ConvertDataType::stConvertNode entry;
    entry.variable = var;
    entry.isArray = isArray;
    entry.children.push_back(var);
    level.insert(k, entry);
}

// Element level of an array (keys [i], [i,j] ...): the element definition.
void elementRule(const std::string& key, ConvertDataType::stConvertNode& entry, const std::string& prefix,
                 Tag::TagDataType& type, const std::shared_ptr<Tag::DataTypeList>& types, Walk walk)
{
    // Only leaf keys, added without children, arrive here empty: for "Data[3]" the level below
    // "Data" holds the leaf key "[3]".
    if (entry.children.empty()) {
        // Elements are leaves: the element definition is their type's own.
        if (!types->getDataType(entry.variable->dataTypeName, type)) {
            type = Tag::TagDataType();
            type.name = entry.variable->dataTypeName;  // a type the list lacks
        }
        return;
    }
    // Elements are structs, built from the first element.
    Tag::TagDataType elem;
    ConvertDataType::fifo_map nested;
    // Only the first element's variables are grouped, under the prefix "Data[1]" for
    // Data[1].Value; the element struct takes the array's own component name ("Data").
    convertLevel(entry.children, prefix + key, elem, types, nested, Walk{walk.depth + 1, walk.tooDeep});
    elem.name = lastComponent(prefix);
    ConvertDataType::checkDataTypeRepeat(types, elem, 1);
    types->insertDataType(elem.name, elem);
    type = elem;
}

// ---- conversion ------------------------------------------------------------

void convertLevel(const VarList& variables, const std::string& prefix, Tag::TagDataType& type,
                  const std::shared_ptr<Tag::DataTypeList>& types, ConvertDataType::fifo_map& level, Walk walk)
{
    using stConvertNode = ConvertDataType::stConvertNode;
    using fifo_map = ConvertDataType::fifo_map;
    // Past the limit the flag is raised and this level is left empty, so Convert returns no root.
    if (walk.depth > kMaxNesting) {
        *walk.tooDeep = true;
        return;
    }
    // Grouping: every variable goes to the entry of its first component.
    for (const Tag::TagVariable* var : variables) {
        // rest is the part of the name below prefix, cut by length only since every variable here
        // was grouped under it; a name no longer than the prefix leaves rest empty.
        std::string_view rest;
        if (prefix.empty())
            rest = var->name;
        else if (var->name.size() > prefix.size())
            rest = std::string_view(var->name).substr(prefix.size());
        if (!prefix.empty() && !rest.empty() && rest[0] == '.') rest.remove_prefix(1);

        // Leading dots are skipped only for the separator search; head still includes them.
        size_t lead = 0;
        while (lead < rest.size() && rest[lead] == '.') ++lead;
        const size_t dot = rest.find('.', afterQuote(rest, lead));
        // A dot that ends the name is not a separator, so such a name is handled in the leaf
        // branch below.
        if (dot != std::string_view::npos && dot + 1 != rest.size()) {
            const std::string_view head = rest.substr(0, dot);
            // "Motor.Speed" gives struct key "Motor"; "Data[1].Value" gives array key "Data";
            // below Data, "[1].Value" gives element key "[1]", marked as array.
            const size_t bracket = head.find('[', afterQuote(head, 0));
            if (bracket == std::string_view::npos)
                addToLevel(level, head, var, false);
            else if (bracket == 0)
                addToLevel(level, head, var, true);
            else
                addToLevel(level, head.substr(0, bracket), var, true);
        } else {
            // Searching from position 1 keeps a leading bracket: "Data[3]" gives array key "Data",
            // but below it "[3]" stays a leaf key for elementRule.
            const size_t bracket = rest.find('[', std::max<size_t>(1, afterQuote(rest, 0)));
            if (bracket != std::string_view::npos) {
                addToLevel(level, rest.substr(0, bracket), var, true);
            } else {
                const std::string key(rest);
                if (level.find(key) == nullptr) {
                    stConvertNode leaf;
                    leaf.variable = var;
                    level.insert(key, leaf);  // a repeated leaf keeps the first variable
                }
            }
        }
    }

    // Building, entries in first-insertion order.
    if (level.empty()) return;
    // Members appear in the order in which their first variable came.
    for (auto& item : level) {
        const std::string& key = item.first;
        stConvertNode& entry = item.second;
        // The first bracketed key makes this an element level: type becomes the element definition
        // and the other keys of the level are not built.
        if (beginsWithBracket(key)) {
            elementRule(key, entry, prefix, type, types, walk);
            return;
        }
        // Leaf entries are members of the variable's own type; their length counts only when types
        // knows that type.
        if (entry.children.empty()) {
            type.members.emplace_back(key, entry.variable->dataTypeName, entry.variable->comment, 0);
            if (const Tag::TagDataType* member = types->peekDataType(entry.variable->dataTypeName))
                type.length = addLength(type.length, member->length);
            // A member of a type the list lacks has no size; the level stays a
            // struct (its other members keep their tags).
            type.type = DT_STRUCT;
            continue;
        }
        const std::string childPrefix = prefix.empty() ? key : prefix + "." + key;
        Tag::TagDataType sub;
        fifo_map nested;
        convertLevel(entry.children, childPrefix, sub, types, nested, Walk{walk.depth + 1, walk.tooDeep});
        // The child is an array when its key had a bracket or the level below it was built from
        // element keys.
        const bool elementLevel = !nested.empty() && beginsWithBracket(nested.begin()->first);
        if (entry.isArray || elementLevel) {
            // When the first element key holds a dot the element type takes the key's name;
            // convert_arrayType then wraps sub.name into "array [lo..hi] OF name", and the
            // element's members are dropped from the array definition.
            if (!nested.empty() && nested.begin()->first.find('.') != std::string::npos) sub.name = key;
            ConvertDataType::convert_arrayType(entry.children, childPrefix, sub);
            sub.type = DT_ARRAY;
            sub.members.clear();
        } else {
            sub.name = key;
            sub.type = DT_STRUCT;
        }
        // A clash with a different definition renames sub before insertion, and the member added
        // below refers to the final name.
        ConvertDataType::checkDataTypeRepeat(types, sub, 1);
        types->insertDataType(sub.name, sub);
        type.members.emplace_back(key, sub.name, sub.notes, 0);
        type.length = addLength(type.length, sub.length);
        type.type = DT_STRUCT;
    }
}

}  // namespace

void ConvertDataType::convert_variable(std::vector<Tag::TagVariable>& variables, const std::string& prefix,
                                       Tag::TagDataType& type, std::shared_ptr<Tag::DataTypeList> types,
                                       fifo_map& level)
{
    if (!types) return;
    VarList vars;
    vars.reserve(variables.size());
    for (const Tag::TagVariable& v : variables) vars.push_back(&v);
    // The depth flag is local here, so a conversion cut off at the limit is not reported to the
    // caller.
    bool tooDeep = false;
    convertLevel(vars, prefix, type, types, level, Walk{0, &tooDeep});
}

std::string ConvertDataType::Convert(std::shared_ptr<Tag::DataTypeList> types, std::vector<Tag::TagVariable>& variables,
                                     bool flag)
{
    if (!types) return std::string();
    Tag::TagDataType root;
    // With flag set no nested definitions are built; the root's members name the variables' own
    // types directly.
    if (flag) {
        root.type = DT_STRUCT;
        for (const Tag::TagVariable& v : variables) root.members.emplace_back(v.name, v.dataTypeName, v.comment, 0);
    } else {
        VarList vars;
        vars.reserve(variables.size());
        for (const Tag::TagVariable& v : variables) vars.push_back(&v);
        fifo_map level;
        bool tooDeep = false;
        convertLevel(vars, std::string(), root, types, level, Walk{0, &tooDeep});
        if (tooDeep) return std::string();  // nested beyond what a type list takes: no root
        if (root.type == DT_UNKNOWN && root.members.empty())
            root.type = DT_STRUCT;  // no variables: a root without members, not a one-leaf basic type
    }
    std::string name = "VEXA_ROOT";
    // The counter is appended to the already extended name rather than to the base, so suffixes
    // accumulate.
    for (uint64_t counter = 0; types->find(name); ++counter) name += std::to_string(counter);
    root.name = name;  // the root is looked up by this name later
    types->insertDataType(name, root);
    return name;
}

// Adapter for callers holding the variables themselves; it builds the pointer list the other
// overload takes.
int32_t ConvertDataType::convert_arrayType(std::vector<Tag::TagVariable>& variables, const std::string& prefix,
                                           Tag::TagDataType& type)
{
    std::vector<const Tag::TagVariable*> vars;
    vars.reserve(variables.size());
    for (const Tag::TagVariable& v : variables) vars.push_back(&v);
    return convert_arrayType(vars, prefix, type);
}

int32_t ConvertDataType::convert_arrayType(const std::vector<const Tag::TagVariable*>& variables,
                                           const std::string& prefix, Tag::TagDataType& type)
{
    std::vector<Tag::TagArrayIndex>& dims = type.arrayInfo.indices;
    for (size_t k = 0; k < variables.size(); ++k) {
        const std::string& name = variables[k]->name;
        // A variable without text after prefix, or whose index text fails to parse, makes the call
        // answer 0 without renaming type.
        if (name.size() <= prefix.size()) return 0;
        std::string_view part = std::string_view(name).substr(prefix.size());
        // The index text ends at the first dot: below prefix "Data", "Data[-1].Value" gives
        // "[-1]".
        part = part.substr(0, part.find('.'));
        std::vector<int32_t> index;
        if (!TagIndexText::parseIndexList(part, index)) return 0;
        // The first variable fixes the number of dimensions; later ones only widen each
        // dimension's lo..hi.
        if (k == 0) {
            dims.clear();
            for (int32_t v : index) dims.push_back(Tag::TagArrayIndex{v, v});
            continue;
        }
        // Indices beyond the first variable's dimensions are ignored.
        for (size_t d = 0; d < dims.size() && d < index.size(); ++d) {
            dims[d].lo = std::min(dims[d].lo, index[d]);
            dims[d].hi = std::max(dims[d].hi, index[d]);
        }
    }
    if (dims.empty()) return 0;
    uint64_t count = 1;
    std::string name = "array [";
    // Data[-1] and Data[2] below prefix "Data" give "array [-1..2] OF Data", with the element's
    // name kept in arrayInfo.name.
    for (size_t d = 0; d < dims.size(); ++d) {
        TagIndexText::appendInt(name, dims[d].lo);
        name += "..";
        TagIndexText::appendInt(name, dims[d].hi);
        name += d + 1 == dims.size() ? "]" : ",";
        count *= dims[d].size();
        if (count > 0x7FFFFFFFull) return 0;  // more elements than an array may have
    }
    name += " OF ";
    name += type.name;
    type.arrayInfo.name = type.name;
    type.name = name;
    // Element length times the count, saturated at the uint32_t maximum like addLength.
    const uint64_t length = static_cast<uint64_t>(type.length) * count;
    type.length = length > 0xFFFFFFFFull ? 0xFFFFFFFFu : static_cast<uint32_t>(length);
    return static_cast<int32_t>(count);
}

std::vector<int32_t> ConvertDataType::getArrayIndex(const std::string& text)
{
    std::vector<int32_t> out;
    // A partly parsed list is discarded, so callers get all indices or none.
    if (!TagIndexText::parseIndexList(text, out)) out.clear();
    return out;
}

void ConvertDataType::checkDataTypeRepeat(std::shared_ptr<Tag::DataTypeList> types, Tag::TagDataType& type, int n)
{
    if (!types) return;
    // With n = 1, "Motor" becomes Motor1, then Motor2 (the previous digit is popped first), until
    // the name is free or holds an equal definition.
    for (;; ++n) {
        const Tag::TagDataType* existing = types->peekDataType(type.name);
        if (existing == nullptr || *existing == type) return;  // free, or an equal definition to share
        if (n != 1 && !type.name.empty()) type.name.pop_back();
        type.name += std::to_string(n);
    }
}
