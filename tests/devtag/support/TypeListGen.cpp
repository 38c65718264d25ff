/*
 * Builds tag type definition lists for tests and, separately from the compiled nodes, works out
 * the leaf paths and leaf type names that each list must produce. A splitmix64 Rng drives Builder,
 * which first inserts the basic types and then grows a root struct through memberType, structType
 * and arrayType, inserting each definition into one shared DataTypeList and counting leaves
 * against a budget. The Expect walker then traverses the finished list from the main type in
 * member order, so its i-th path belongs to leaf id i. Further helpers build regular block lists
 * and flat variables, and round-trip lists through compile, serialize and deserialize.
 */
#include "TypeListGen.h"

#include <set>
#include <unordered_map>

#include "memorybuffer.h"

namespace typegen {

// Each call adds a fixed increment to the state and scrambles the sum, so the sequence depends
// only on the seed.
uint64_t Rng::next()
{
    // splitmix64
    uint64_t z = (m_state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

int64_t Rng::range(int64_t lo, int64_t hi)
{
    // The span is formed in unsigned arithmetic; for example, range(-5, 5) gives a span of 11 and
    // returns -5 plus next() % 11, which lies in -5..5.
    const uint64_t span = static_cast<uint64_t>(hi - lo) + 1;
    return lo + static_cast<int64_t>(next() % span);
}

namespace {

// One elementary type: its name, the code it is inserted with and its byte length. Several names
// share a code (Char with SInt, Time with DInt, Date with UInt), and the strings have length 0.
struct BasicDef {
    const char* name;
    DataType_t code;
    uint32_t bytes;
};

// This order fixes the order of basicTypeNames, which makeBlocks and makeArrayBlocks index by
// position.
const BasicDef kBasics[] = {
    {"Bool", DT_BOOL, 1},   {"Byte", DT_BYTE, 1},    {"USInt", DT_USINT, 1}, {"SInt", DT_SINT, 1},
    {"Char", DT_SINT, 1},   {"Int", DT_INT, 2},      {"UInt", DT_UINT, 2},   {"Word", DT_WORD, 2},
    {"DInt", DT_DINT, 4},   {"UDInt", DT_UDINT, 4},  {"DWord", DT_DWORD, 4}, {"LInt", DT_LINT, 8},
    {"ULInt", DT_ULINT, 8}, {"LWord", DT_LWORD, 8},  {"Real", DT_REAL, 4},   {"LReal", DT_LREAL, 8},
    {"String", DT_STR, 0},  {"WString", DT_WSTR, 0}, {"Time", DT_DINT, 4},   {"Date", DT_UINT, 2},
};

}  // namespace

const std::vector<std::string>& basicTypeNames()
{
    // A function-local static is built once, on first use, so the returned reference stays valid
    // for the whole run.
    static const std::vector<std::string> names = [] {
        std::vector<std::string> v;
        for (const BasicDef& b : kBasics) v.push_back(b.name);
        return v;
    }();
    return names;
}

void addBasicTypes(Tag::DataTypeList& types)
{
    for (const BasicDef& b : kBasics) {
        Tag::TagDataType t;
        t.name = b.name;
        t.type = b.code;
        t.length = b.bytes;
        types.insertDataType(t.name, t);
    }
}

Tag::TagDataType basicDef(const std::string& name, DataType_t code, uint32_t length)
{
    Tag::TagDataType t;
    t.name = name;
    t.type = code;
    t.length = length;
    return t;
}

// Each member gets the note "note <name>" and an offset two above the previous one (0, 2, 4 ...),
// whatever its type; the struct's length is left at its default.
Tag::TagDataType structDef(const std::string& name, const std::vector<std::pair<std::string, std::string>>& members)
{
    Tag::TagDataType t;
    t.name = name;
    t.type = DT_STRUCT;
    uint32_t offset = 0;
    for (const auto& m : members) {
        t.members.emplace_back(m.first, m.second, "note " + m.first, offset);
        offset += 2;
    }
    return t;
}

// Leaves the length unset; the element type is named only, so it must be inserted into the same
// list on its own.
Tag::TagDataType arrayDef(const std::string& name, const std::string& element,
                          const std::vector<Tag::TagArrayIndex>& dims)
{
    Tag::TagDataType t;
    t.name = name;
    t.type = DT_ARRAY;
    t.arrayInfo.name = element;
    t.arrayInfo.indices = dims;
    return t;
}

// A pointer has a fixed length of 4 and names its target type.
Tag::TagDataType pointerDef(const std::string& name, const std::string& target)
{
    Tag::TagDataType t;
    t.name = name;
    t.type = DT_POINTER;
    t.length = 4;
    t.targetTypeName = target;
    return t;
}

// An alias has no length of its own; Expect resolves its kind through targetTypeName.
Tag::TagDataType aliasDef(const std::string& name, const std::string& target)
{
    Tag::TagDataType t;
    t.name = name;
    t.type = DT_ALIAS;
    t.targetTypeName = target;
    return t;
}

// No basic types are added here, and expectedLeaves skips any member whose type name is absent, so
// hand-made lists must include basicDef entries for the elementary types they use.
std::shared_ptr<Tag::DataTypeList> listOf(const std::vector<Tag::TagDataType>& defs)
{
    auto list = std::make_shared<Tag::DataTypeList>();
    for (const Tag::TagDataType& d : defs) list->insertDataType(d.name, d);
    return list;
}

// ---- expected leaves -------------------------------------------------------

namespace {

// Turns a flat element number into its index tuple, with the last dimension varying fastest. For
// example, with dims [1..2, -1..1] (sizes 2 and 3) and e = 4: k=1 gives -1 + 4%3 = 0 and e becomes
// 1; k=0 gives 1 + 1%2 = 2; the result is "[2,0]".
std::string elementName(const std::vector<Tag::TagArrayIndex>& dims, uint64_t e)
{
    std::vector<int64_t> values(dims.size());
    // Counts k down from size-1 to 0; the k-- > 0 test avoids the unsigned wrap that a k >= 0 test
    // would hit.
    for (size_t k = dims.size(); k-- > 0;) {
        const uint64_t size = dims[k].size();
        values[k] = dims[k].lo + static_cast<int64_t>(e % size);
        e /= size;
    }
    std::string s = "[";
    for (size_t k = 0; k < values.size(); ++k) {
        if (k) s += ',';
        s += std::to_string(values[k]);
    }
    return s + "]";
}

// Walks a definition list depth first from the main type and appends each leaf's path and type
// name, in visit order, to the caller's vectors. m_ok turns false once maxLeaves is reached or
// nesting passes 300, and every later step then returns at once.
class Expect {
public:
    // m_index points into the list's entries, so the list must outlive the walker and stay
    // unchanged during the walk.
    Expect(const Tag::DataTypeList& types, std::vector<std::string>& paths, std::vector<std::string>& leafTypes,
           uint64_t maxLeaves)
        : m_paths(paths), m_leafTypes(leafTypes), m_max(maxLeaves)
    {
        // Index by name once (the list is a std::map; a hash index is faster).
        for (const auto& e : types) m_index.emplace(e.first, &e.second);
    }

    // An unknown main type yields no leaves and counts as success. The root itself is never a
    // leaf, and its members' paths start with no prefix.
    bool root(const std::string& mainName)
    {
        const Tag::TagDataType* t = def(mainName);
        if (t == nullptr) return true;
        node(t, std::string(), true, 0);
        return m_ok;
    }

private:
    const Tag::TagDataType* def(const std::string& name) const
    {
        // An empty name is never looked up and counts as unknown.
        if (name.empty()) return nullptr;
        auto it = m_index.find(name);
        return it == m_index.end() ? nullptr : it->second;
    }

    void leaf(const std::string& path, const std::string& type)
    {
        // Once m_max paths are stored, further leaves are dropped and the walk is marked failed,
        // so the vectors never hold more than m_max entries.
        if (m_paths.size() >= m_max) {
            m_ok = false;
            return;
        }
        m_paths.push_back(path);
        m_leafTypes.push_back(type);
    }

    // Kind of a type as the nodes see it: aliases answer their target's kind.
    DataType_t kind(const Tag::TagDataType* t, int hops = 0) const
    {
        // Follows alias chains by name. An unknown target, or a chain longer than 300 hops,
        // answers DT_ALIAS, which also ends alias cycles.
        if (t->type != DT_ALIAS) return t->type;
        const Tag::TagDataType* target = def(t->targetTypeName);
        if (target == nullptr || hops > 300) return DT_ALIAS;
        return kind(target, hops + 1);
    }

    // A leaf on its own: not an array or struct by kind, and without members
    // (a pointer has one, "^").
    bool isBasic(const Tag::TagDataType* t) const
    {
        // An alias of Int answers DT_INT and counts as basic. An alias whose target is missing
        // answers DT_ALIAS and so also counts as basic.
        const DataType_t k = kind(t);
        return k != DT_ARRAY && k != DT_STRUCT && k != DT_POINTER;
    }

    // Dispatches on the type's own code, not its resolved kind, so an alias is handled by the
    // default branch. depth counts struct and array levels.
    void node(const Tag::TagDataType* t, const std::string& path, bool isRoot, int depth)
    {
        if (!m_ok) return;
        if (depth > 300) {
            m_ok = false;
            return;
        }
        switch (t->type) {
            case DT_STRUCT: {
                std::set<std::string> seen;
                for (const Tag::TagSubItem& m : t->members) {
                    if (!seen.insert(m.name).second)
                        continue;  // a repeated name is not a member of the compiled struct
                    const Tag::TagDataType* mt = def(m.typeName);
                    // A member whose type is not in the list adds no leaves.
                    if (mt == nullptr) continue;
                    member(mt, path + m.name, depth);
                }
                break;
            }
            case DT_ARRAY: {
                const Tag::TagDataType* et = def(t->arrayInfo.name);
                if (et == nullptr) break;
                uint64_t count = 1;
                // count is the product of the dimension sizes, so [1..2, -1..1] gives 6 elements,
                // walked in elementName order. An array with no dimensions gives 1.
                for (const Tag::TagArrayIndex& d : t->arrayInfo.indices) count *= d.size();
                // Testing m_ok in the loop stops a huge array as soon as the limit is hit, instead
                // of running through every element.
                for (uint64_t e = 0; e < count && m_ok; ++e)
                    member(et, path + elementName(t->arrayInfo.indices, e), depth);
                break;
            }
            default:
                // A root that is neither a struct nor an array produces no leaves.
                if (!isRoot) leaf(path, t->name);
                break;
        }
    }

    // A member or element of type t whose name ends `path`.
    void member(const Tag::TagDataType* t, const std::string& path, int depth)
    {
        // Struct members get a dot before their names, while arrays append their brackets
        // directly. For a member a: struct type gives "a.x", array type gives "a[0]", and an array
        // of struct gives "a[0].x".
        if (t->type == DT_STRUCT) {
            node(t, path + ".", false, depth + 1);
        } else if (t->type == DT_ARRAY) {
            node(t, path, false, depth + 1);
        } else if (t->type == DT_POINTER || t->type == DT_ALIAS) {
            // A pointer yields one leaf with an empty path. An alias keeps its path unless it
            // resolves to a pointer, struct or array, in which case its path is empty as well. In
            // both cases the recorded type is the pointer's or alias's own name.
            leaf(isBasic(t) ? path : std::string(), t->name);
        } else {
            leaf(path, t->name);
        }
    }

    // The walk only appends to these caller-owned vectors; expectedLeaves clears them beforehand.
    std::vector<std::string>& m_paths;
    std::vector<std::string>& m_leafTypes;
    uint64_t m_max;
    // Cleared by a leaf past m_max or by nesting beyond 300; after that, every node call returns
    // at once.
    bool m_ok = true;
    std::unordered_map<std::string, const Tag::TagDataType*> m_index;
};

}  // namespace

bool expectedLeaves(const Tag::DataTypeList& types, const std::string& mainName, std::vector<std::string>& paths,
                    std::vector<std::string>& leafTypes, uint64_t maxLeaves)
{
    // Both vectors are cleared first, so on failure they hold exactly the leaves found up to the
    // limit.
    paths.clear();
    leafTypes.clear();
    Expect e(types, paths, leafTypes, maxLeaves);
    return e.root(mainName);
}

// ---- random lists ----------------------------------------------------------

namespace {

// Grows a random list from one Options value and one Rng, inserting every definition into m_types
// as soon as it is built. Struct, pointer and alias names take a running number from m_next, while
// array names are spelled from their bounds and element, so two identical arrays get the same
// name.
class Builder {
public:
    explicit Builder(const Options& o) : m_o(o), m_rng(o.seed), m_types(std::make_shared<Tag::DataTypeList>())
    {
        // The basic types go in first, so every name that basic() returns resolves in the list.
        addBasicTypes(*m_types);
    }

    Generated run()
    {
        Generated g;
        g.types = m_types;
        // A positive rootMembers overrides the draw; otherwise the root draws 1..maxMembers like
        // any struct.
        const int members = m_o.rootMembers > 0 ? m_o.rootMembers : static_cast<int>(m_rng.range(1, m_o.maxMembers));
        g.mainName = makeStruct(m_o.maxDepth, members, m_o.rootName);
        // The expected leaves come from walking the finished list with the default limit, not from
        // the Made counts, which only steer growth.
        expectedLeaves(*m_types, g.mainName, g.leafPaths, g.leafTypes);
        return g;
    }

private:
    // A generated type with its height and leaf count, used to keep growth within maxDepth and
    // maxLeaves and to choose structs for reuse.
    struct Made {
        std::string name;
        int height;       // levels of nesting below and including it
        uint64_t leaves;  // leaf count
    };

    // range is inclusive, hence size - 1; names sharing a code, such as Char and SInt, are each
    // drawn.
    std::string basic() { return basicTypeNames()[m_rng.range(0, basicTypeNames().size() - 1)]; }

    std::string plainName()
    {
        static const char first[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ_";
        static const char rest[] = "abcdefghijklmnopqrstuvwxyz0123456789_";
        // sizeof counts the terminating NUL, so sizeof - 2 is the index of the last real
        // character. Names are one leading letter or underscore followed by 0 to 6 more
        // characters.
        std::string s(1, first[m_rng.range(0, sizeof(first) - 2)]);
        const int64_t n = m_rng.range(0, 6);
        for (int64_t i = 0; i < n; ++i) s += rest[m_rng.range(0, sizeof(rest) - 2)];
        return s;
    }

    std::string quotedName()
    {
        // Wraps 1 to 6 characters, drawn from dot, brackets, comma, dash, blank, digit and
        // letters, in double quotes, so such names are path-safe only in quoted form.
        static const char chars[] = "ab.[],- 1x";
        std::string s = "\"";
        const int64_t n = m_rng.range(1, 6);
        for (int64_t i = 0; i < n; ++i) s += chars[m_rng.range(0, sizeof(chars) - 2)];
        return s + "\"";
    }

    std::string memberName(std::set<std::string>& used)
    {
        // Draws until a name not yet in used comes up, which keeps member names unique within one
        // struct.
        for (;;) {
            std::string s = m_rng.chance(m_o.quotedPercent) ? quotedName() : plainName();
            if (used.insert(s).second) return s;
        }
    }

    Tag::TagArrayIndex dimension()
    {
        // hi is always lo + size - 1, so the dimension has exactly the drawn size. For example, lo
        // -5 with size 3 gives [-5..-3], and the extreme branch with size 3 gives
        // [INT32_MAX-2..INT32_MAX].
        const int64_t size = m_rng.range(1, m_o.maxDimSize);
        if (m_rng.chance(m_o.extremeBoundsPercent)) {
            if (m_rng.chance(50)) return {INT32_MIN, static_cast<int32_t>(INT32_MIN + size - 1)};
            return {static_cast<int32_t>(INT32_MAX - size + 1), INT32_MAX};
        }
        const int32_t lo = static_cast<int32_t>(m_rng.range(m_o.minBound, m_o.maxBound));
        return {lo, static_cast<int32_t>(lo + size - 1)};
    }

    // A member type fitting in `height` levels and about `budget` leaves.
    Made memberType(int height, uint64_t budget, bool arrays = true)
    {
        // With no levels left, or a budget of one leaf or less, the result is a basic type of
        // height 0 with one leaf.
        if (height <= 0 || budget <= 1) return Made{basic(), 0, 1};
        if (m_rng.chance(m_o.pointerPercent)) {
            Tag::TagDataType p;
            p.name = "P" + std::to_string(m_next++);
            p.type = DT_POINTER;
            p.length = 4;
            // Targets a basic type, or the first struct made when the coin flip fails and any
            // struct exists. Either way it counts as one leaf, since expectedLeaves gives a
            // pointer a single pathless leaf.
            p.targetTypeName = m_rng.chance(50) || m_structs.empty() ? basic() : m_structs[0].name;
            m_types->insertDataType(p.name, p);
            return Made{p.name, 1, 1};
        }
        if (m_rng.chance(m_o.aliasPercent)) {
            Tag::TagDataType a;
            a.name = "AL" + std::to_string(m_next++);
            a.type = DT_ALIAS;
            // Aliases target only basic types, so each yields one leaf with a path.
            a.targetTypeName = basic();
            m_types->insertDataType(a.name, a);
            return Made{a.name, 1, 1};
        }
        // Of the draws that reach here, 40 in 100 pick a basic type, 20 a struct and 40 an array;
        // with arrays off, the array share also goes to structs.
        const int64_t pick = m_rng.range(0, 99);
        if (pick < 40) return Made{basic(), 0, 1};
        if (pick < 60 || !arrays) {
            // Reuse scans earlier structs in creation order and takes the first that fits in
            // height and budget on a coin flip, so one struct can serve several members; if none
            // is taken, a new struct is built.
            if (m_rng.chance(m_o.sharePercent))
                for (const Made& s : m_structs)
                    if (s.height <= height && s.leaves <= budget && m_rng.chance(50)) return s;
            return structType(height, budget);
        }
        return arrayType(height, budget);
    }

    // The new struct joins m_structs only after all its members exist, so it is never offered for
    // reuse or as a pointer target inside itself.
    Made structType(int height, uint64_t budget)
    {
        const std::string name = "S" + std::to_string(m_next++);
        const Made made = makeStructMade(height, static_cast<int>(m_rng.range(1, m_o.maxMembers)), name, budget);
        m_structs.push_back(made);
        return made;
    }

    Made arrayType(int height, uint64_t budget)
    {
        // Dimensions are added while the element count stays within budget, stopping at the first
        // that would exceed it. For budget 10 and sizes 3, 3, 2: count goes 3, then 9, then 18 >
        // 10, so two dimensions are kept. If even the first is too large, a single [0..0]
        // dimension is used.
        const int64_t dims = m_rng.range(1, m_o.maxDims);
        std::vector<Tag::TagArrayIndex> d;
        uint64_t count = 1;
        for (int64_t i = 0; i < dims; ++i) {
            Tag::TagArrayIndex x = dimension();
            if (count * x.size() > budget) break;
            count *= x.size();
            d.push_back(x);
        }
        if (d.empty()) {
            d.push_back(Tag::TagArrayIndex{0, 0});
            count = 1;
        }
        Made element;
        // The element gets one level less and a budget of budget / count. memberType is called
        // with arrays off, so an element becomes an array only through the arrayOfArrayPercent
        // branch.
        if (height > 1 && m_rng.chance(m_o.arrayOfArrayPercent))
            element = arrayType(height - 1, budget / count);
        else if (height > 1 && m_rng.chance(50))
            element = memberType(height - 1, budget / count, /*arrays*/ false);
        else
            element = Made{basic(), 0, 1};
        Tag::TagDataType a;
        a.type = DT_ARRAY;
        a.arrayInfo.name = element.name;
        a.arrayInfo.indices = d;
        // Spells the bounds and the element, for example "array [-5..-3,0..1] OF Int".
        std::string n = "array [";
        for (size_t i = 0; i < d.size(); ++i) {
            n += std::to_string(d[i].lo) + ".." + std::to_string(d[i].hi);
            n += i + 1 == d.size() ? "]" : ",";
        }
        a.name = n + " OF " + element.name;
        m_types->insertDataType(a.name, a);
        // Height adds one level over the element, and leaves multiply by the element count.
        return Made{a.name, element.height + 1, count * element.leaves};
    }

    Made makeStructMade(int height, int members, const std::string& name, uint64_t budget)
    {
        Tag::TagDataType s;
        s.name = name;
        s.type = DT_STRUCT;
        s.notes = "notes of " + name;
        std::set<std::string> used;
        uint64_t leaves = 0;
        int childHeight = 0;
        for (int i = 0; i < members; ++i) {
            // The remaining budget is split evenly over the members still to be made: budget 12
            // with 3 members gives the first 4, and if that member used 4, the second gets
            // (12-4)/2 = 4. Once leaves reach the budget, later members get 1 or 0 and so become
            // basic.
            const uint64_t left = budget > leaves ? budget - leaves : 1;
            const Made t = memberType(height - 1, left / static_cast<uint64_t>(members - i));
            // Offsets are i * 4 whatever the member's size, and comments are "c<i>".
            Tag::TagSubItem m(memberName(used), t.name, "c" + std::to_string(i), static_cast<uint32_t>(i * 4));
            s.members.push_back(m);
            leaves += t.leaves;
            childHeight = std::max(childHeight, t.height);
        }
        // Inserted after its members, so every member type is already in the list.
        m_types->insertDataType(s.name, s);
        // Height is one above the tallest member, and leaves are the sum of the members' Made
        // counts.
        return Made{name, childHeight + 1, leaves};
    }

    std::string makeStruct(int height, int members, const std::string& name)
    {
        // The root starts with the whole maxLeaves budget.
        return makeStructMade(height, members, name, m_o.maxLeaves).name;
    }

    Options m_o;
    Rng m_rng;
    std::shared_ptr<Tag::DataTypeList> m_types;
    // Structs made so far, in creation order; they are the candidates for reuse and for pointer
    // targets.
    std::vector<Made> m_structs;
    // A running number shared by struct, pointer and alias names, which keeps those names
    // distinct.
    uint64_t m_next = 0;
};

}  // namespace

Generated generate(const Options& options)
{
    // The same Options, seed included, give the same list and the same leaves.
    return Builder(options).run();
}

// Builds the leaves directly instead of calling expectedLeaves: member m of block b becomes
// "DB<b>.Member_<m>", in block-major order, matching the root's member order.
Generated makeBlocks(uint32_t blocks, uint32_t members)
{
    Generated g;
    g.types = std::make_shared<Tag::DataTypeList>();
    addBasicTypes(*g.types);
    const std::vector<std::string>& basics = basicTypeNames();
    Tag::TagDataType root;
    root.name = "ROOT";
    root.type = DT_STRUCT;
    // The product is formed in size_t, so blocks times members cannot overflow 32 bits.
    g.leafPaths.reserve(static_cast<size_t>(blocks) * members);
    g.leafTypes.reserve(static_cast<size_t>(blocks) * members);
    for (uint32_t b = 0; b < blocks; ++b) {
        Tag::TagDataType t;
        t.name = "T" + std::to_string(b);
        t.type = DT_STRUCT;
        const std::string block = "DB" + std::to_string(b);
        for (uint32_t m = 0; m < members; ++m) {
            // Types rotate across blocks: block 1, member 2 picks index 3, "SInt".
            const std::string& type = basics[(b + m) % basics.size()];
            const std::string name = "Member_" + std::to_string(m);
            t.members.emplace_back(name, type, std::string(), m * 4);
            g.leafPaths.push_back(block + "." + name);
            g.leafTypes.push_back(type);
        }
        g.types->insertDataType(t.name, t);
        // Every block member is recorded at offset 0.
        root.members.emplace_back(block, t.name, std::string(), 0);
    }
    g.types->insertDataType(root.name, root);
    g.mainName = root.name;
    return g;
}

// One Element struct and one array type are shared by all blocks, so the list stays small while
// the leaves number blocks x count x members. For 2, 3, 2 that gives 12 leaves, the first being
// "Arr0[0].v0".
Generated makeArrayBlocks(uint32_t blocks, uint32_t count, uint32_t members)
{
    Generated g;
    g.types = std::make_shared<Tag::DataTypeList>();
    addBasicTypes(*g.types);
    Tag::TagDataType e;
    e.name = "Element";
    e.type = DT_STRUCT;
    for (uint32_t m = 0; m < members; ++m)
        e.members.emplace_back("v" + std::to_string(m), basicTypeNames()[m % basicTypeNames().size()]);
    g.types->insertDataType(e.name, e);
    Tag::TagDataType a;
    a.type = DT_ARRAY;
    // The name follows the format arrayType uses, "array [lo..hi] OF element".
    a.name = "array [0.." + std::to_string(count - 1) + "] OF Element";
    a.arrayInfo.name = e.name;
    a.arrayInfo.indices.push_back(Tag::TagArrayIndex{0, static_cast<int32_t>(count - 1)});
    g.types->insertDataType(a.name, a);
    Tag::TagDataType root;
    root.name = "ROOT";
    root.type = DT_STRUCT;
    for (uint32_t b = 0; b < blocks; ++b) root.members.emplace_back("Arr" + std::to_string(b), a.name);
    g.types->insertDataType(root.name, root);
    g.mainName = root.name;
    expectedLeaves(*g.types, g.mainName, g.leafPaths, g.leafTypes);
    return g;
}

// Each variable takes the leaf path as its name and "PLC." plus the path as its full path. Its
// type code is filled only when the leaf's type name is found in the list; otherwise it keeps its
// default.
std::vector<Tag::TagVariable> variablesOf(const Generated& g)
{
    std::vector<Tag::TagVariable> vars;
    vars.reserve(g.leafPaths.size());
    for (size_t i = 0; i < g.leafPaths.size(); ++i) {
        Tag::TagVariable v;
        v.name = g.leafPaths[i];
        v.fullPath = "PLC." + g.leafPaths[i];
        v.comment = "comment " + std::to_string(i);
        v.dataTypeName = g.leafTypes[i];
        Tag::TagDataType t;
        if (g.types->getDataType(v.dataTypeName, t)) v.dataType = t.type;
        vars.push_back(v);
    }
    return vars;
}

std::unique_ptr<InteriorDataTypeList> compile(const Generated& g)
{
    std::unique_ptr<InteriorDataTypeList> list(new InteriorDataTypeList());
    // Any nonzero status from initDataTypeList yields null.
    if (list->initDataTypeList(g.types, g.mainName) != 0) return nullptr;
    return list;
}

std::vector<uint8_t> toBytes(const InteriorDataTypeList& list)
{
    utils::MemoryBuffer buf;
    list.serialize(&buf);
    // The bytes are copied out, so the result outlives the buffer.
    return std::vector<uint8_t>(buf.data(), buf.data() + buf.size());
}

std::unique_ptr<InteriorDataTypeList> fromBytes(const std::vector<uint8_t>& bytes)
{
    std::unique_ptr<InteriorDataTypeList> list(new InteriorDataTypeList());
    // The reader views the vector's bytes in place; any nonzero status from deserialize yields
    // null.
    utils::memoryRef reader(bytes.data(), bytes.size());
    if (list->deserialize(&reader) != 0) return nullptr;
    return list;
}

static bool pathSafe(const std::string& name)
{
    if (name.empty()) return false;
    // A quoted name must be at least two characters long, end in a quote and hold no quote in
    // between: "a.b" with its quotes passes, but "a"b" fails at the inner quote. An unquoted name
    // must avoid dots, brackets and quotes.
    if (name[0] == '"') return name.size() >= 2 && name.back() == '"' && name.find('"', 1) == name.size() - 1;
    return name.find_first_of(".[]\"") == std::string::npos;
}

bool hasPathSafeNames(const InteriorDataTypeList& list)
{
    for (ITagDataType* n : list.getDataTypeList()) {
        // Only StructType nodes are checked; the names of other nodes are not inspected.
        const StructType* s = dynamic_cast<const StructType*>(n);
        if (s == nullptr) continue;
        for (uint32_t i = 0; i < s->getSubItemCount(); ++i)
            if (!pathSafe(s->getMemberName(i))) return false;
    }
    return true;
}

}  // namespace typegen
