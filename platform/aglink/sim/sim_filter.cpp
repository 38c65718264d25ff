// Paths over the model, symbol filters and the removal of group folders.
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <map>

#include "sim_model.h"

namespace aglsim {

// Walks the path one component at a time. A quoted name runs to the next '"' and may hold dots or
// brackets; a bare name stops at '.', '[' or '"'. Each component may carry one bracket group,
// after which only '.' or the end may follow. Example: a."b c"[1,-2] yields the steps a and "b c",
// the second with index {1, -2}.
bool parsePath(const std::string& path, std::vector<PathStep>& steps, size_t& errPos)
{
    steps.clear();
    size_t i = 0;
    const size_t n = path.size();
    for (;;) {
        PathStep st;
        st.pos = i;
        if (i < n && path[i] == '"') {
            size_t close = path.find('"', i + 1);
            // An unterminated quote or an empty quoted name "" fails at the opening quote.
            if (close == std::string::npos || close == i + 1) {
                errPos = i;
                return false;
            }
            st.name = path.substr(i + 1, close - i - 1);
            i = close + 1;
        } else {
            size_t start = i;
            while (i < n && path[i] != '.' && path[i] != '[' && path[i] != '"') ++i;
            // An empty bare name fails here; this covers an empty path, a leading dot, two dots in
            // a row and a trailing dot.
            if (i == start) {
                errPos = i;
                return false;
            }
            st.name = path.substr(start, i - start);
        }
        if (i < n && path[i] == '[') {
            st.hasIndex = true;
            ++i;
            for (;;) {
                size_t start = i;
                if (i < n && path[i] == '-') ++i;
                size_t digits = i;
                while (i < n && path[i] >= '0' && path[i] <= '9') ++i;
                // At most ten digits keeps strtoll within its range, so the range check below sees
                // the true value. A lone '-' with no digits fails at the sign.
                if (i == digits || i - digits > 10) {
                    errPos = start;
                    return false;
                }
                long long v = std::strtoll(path.substr(start, i - start).c_str(), nullptr, 10);
                if (v < INT32_MIN || v > INT32_MAX) {
                    errPos = start;
                    return false;
                }
                st.index.push_back(static_cast<int32_t>(v));
                if (i < n && path[i] == ',') {
                    ++i;
                    continue;
                }
                if (i < n && path[i] == ']') {
                    ++i;
                    break;
                }
                errPos = i;
                return false;
            }
        }
        steps.push_back(std::move(st));
        // Reaching the end right after a complete component is the only successful exit.
        if (i == n) return true;
        if (path[i] != '.') {
            errPos = i;
            return false;
        }
        ++i;
    }
}

// Row-major order: each dimension multiplies the running value by its size and adds the offset
// from its lower bound. Example with dims [0..2, 1..4] and index {2, 3}: 0*3+2 = 2, then 2*4+(3-1)
// = 10.
bool linearIndex(const TypeDef& a, const std::vector<int32_t>& index, uint64_t& linear)
{
    if (a.form != Form::Array || index.size() != a.dims.size()) return false;
    linear = 0;
    for (size_t d = 0; d < a.dims.size(); ++d) {
        const Dim& dim = a.dims[d];
        if (index[d] < dim.lower || index[d] > dim.upper) return false;
        // The subtraction is done in 64 bits so that a negative lower bound cannot overflow.
        linear = linear * dim.size() + static_cast<uint64_t>(static_cast<int64_t>(index[d]) - dim.lower);
    }
    return true;
}

// Inverse of linearIndex: peels off the last dimension first with modulo and division. With the
// dims above, 10 gives 10%4=2, so the index is 3; then 2%3=2, so the index is 2.
void indicesOf(const TypeDef& a, uint64_t linear, std::vector<int32_t>& index)
{
    index.assign(a.dims.size(), 0);
    for (size_t d = a.dims.size(); d-- > 0;) {
        const Dim& dim = a.dims[d];
        uint64_t sz = dim.size();
        index[d] = static_cast<int32_t>(static_cast<int64_t>(dim.lower) + static_cast<int64_t>(linear % sz));
        linear /= sz;
    }
}

namespace {

// Structures a filter may thin out; everything else is kept whole.
bool prunable(const TypeDef& t)
{
    if (t.form != Form::Struct || t.isUdt) return false;
    switch (t.systemType) {
        case AGL40_ST_ROOT:
        case AGL40_ST_GROUP_FOLDER:
        case AGL40_ST_COMMON_FOLDER:
        case AGL40_ST_SYSTEM_FOLDER:
        case AGL40_ST_PLC:
        case AGL40_ST_DATABLOCK:
        case AGL40_ST_STRUCT:
            return true;
        default:
            return false;
    }
}

// A node of the kept tree. When whole is set, the node and everything below it are kept; otherwise
// kids holds the kept members, keyed by their index in the parent's members.
struct Keep {
    bool whole = false;
    std::map<uint32_t, Keep> kids;
};

// Checks that the whole path names a node, then marks what it keeps.
bool addPath(const TypeDef& root, Keep& keepRoot, const std::vector<PathStep>& steps)
{
    // This first pass validates the whole path before anything is marked, so a path that is not
    // found leaves the keep tree untouched.
    const TypeDef* t = &root;
    for (const PathStep& st : steps) {
        if (t->form != Form::Struct) return false;
        int idx = t->memberByName(st.name);
        if (idx < 0) return false;
        t = t->members[static_cast<size_t>(idx)].type.get();
        if (st.hasIndex) {
            uint64_t lin;
            if (!linearIndex(*t, st.index, lin)) return false;
            t = t->element.get();
        }
    }
    Keep* k = &keepRoot;
    t = &root;
    for (const PathStep& st : steps) {
        // An ancestor that is already kept whole covers this path.
        if (k->whole) return true;
        // A node that cannot be thinned, such as a UDT instance, is kept whole from here on.
        if (!prunable(*t)) {
            k->whole = true;
            return true;
        }
        // The first pass proved that the name exists, so memberByName cannot answer -1 here.
        uint32_t idx = static_cast<uint32_t>(t->memberByName(st.name));
        const TypeDef* next = t->members[idx].type.get();
        if (t->systemType == AGL40_ST_PLC) {
            // A kept PLC keeps its data types, which its instances refer to.
            for (uint32_t i = 0; i < t->members.size(); ++i)
                if (t->members[i].type->systemType == AGL40_ST_TYPE_FOLDER) k->kids[i].whole = true;
        }
        k = &k->kids[idx];
        t = next;
        // Marks the member that holds the array, so the whole array is kept rather than one
        // element.
        if (st.hasIndex) {
            k->whole = true;  // arrays are kept whole
            return true;
        }
    }
    k->whole = true;
    return true;
}

// Rebuilds only the kept members, in their original order because the map iterates by index.
// makeStruct assigns fresh offsets for the thinned structure. An empty keep tree yields a root
// with no members.
TypeRef prune(const TypeRef& t, const Keep& k)
{
    if (k.whole) return t;
    std::vector<Member> ms;
    for (const auto& kv : k.kids) {
        Member m = t->members[kv.first];
        m.type = prune(m.type, kv.second);
        ms.push_back(std::move(m));
    }
    // The kept names come from one structure and the kept values are a subset of the original, so
    // neither of makeStruct's failures can arise here.
    auto n = makeStruct(t->systemType, t->hierarchy, std::move(ms), nullptr);
    n->name = t->name;
    return n;
}

// Flattens group folders into their parent, recursing through group, common and system folders.
// Every other member, including a PLC, is copied as it is, so any groups below it stay. A group's
// contents can clash with sibling names; makeStruct then fails and the null result propagates
// upward.
TypeRef withoutGroups(const TypeRef& t, std::string* error)
{
    std::vector<Member> ms;
    for (const Member& m : t->members) {
        const int st = m.type->systemType;
        if (st == AGL40_ST_GROUP_FOLDER) {
            TypeRef inner = withoutGroups(m.type, error);
            if (!inner) return nullptr;
            for (const Member& c : inner->members) ms.push_back(c);
        } else if (st == AGL40_ST_COMMON_FOLDER || st == AGL40_ST_SYSTEM_FOLDER) {
            Member c = m;
            c.type = withoutGroups(m.type, error);
            if (!c.type) return nullptr;
            ms.push_back(std::move(c));
        } else {
            ms.push_back(m);
        }
    }
    auto n = makeStruct(t->systemType, t->hierarchy, std::move(ms), error);
    if (n) n->name = t->name;
    return n;
}

}  // namespace

// Each line of filter is one escaped path. Lines may end in "\r\n", and blank lines are skipped
// without being counted. A line counts as found only when it parses and names a node. The copy
// shares everything with model except root.
std::shared_ptr<Model> filterModel(const Model& model, const std::string& filter, int* found, int* notFound)
{
    Keep keep;
    int f = 0, nf = 0;
    size_t start = 0;
    // The <= lets a final line without a trailing newline be read. After a trailing newline, start
    // equals the size and produces an empty line, which is skipped.
    while (start <= filter.size()) {
        size_t end = filter.find('\n', start);
        if (end == std::string::npos) end = filter.size();
        std::string line = filter.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        start = end + 1;
        if (line.empty()) continue;
        std::vector<PathStep> steps;
        size_t errPos;
        if (parsePath(line, steps, errPos) && addPath(*model.root, keep, steps))
            ++f;
        else
            ++nf;
    }
    auto out = std::make_shared<Model>(model);
    out->root = prune(model.root, keep);
    if (found) *found = f;
    if (notFound) *notFound = nf;
    return out;
}

// Answers null when flattening repeats a name or exceeds the value limit; the error text is
// dropped.
std::shared_ptr<Model> dropGroupFolders(const Model& model)
{
    std::string error;
    TypeRef root = withoutGroups(model.root, &error);
    if (!root) return nullptr;
    auto out = std::make_shared<Model>(model);
    out->root = root;
    return out;
}

}  // namespace aglsim
