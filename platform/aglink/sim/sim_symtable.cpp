/*
 * Keeps the process-wide set of symbol tables, keyed by their root handle, and grows each table's
 * node vector lazily as children are asked for. createTable registers a root node whose handle
 * becomes the table handle. childNode makes and caches each (parent, index) child once, deriving
 * its type, segment, read-only and value flags from the parent. resolvePath walks parsed path
 * steps through childNode, and nodeName and escapedPath read the parent chain back. Node indices
 * stay valid while the vector grows but references into it do not, so callers copy a node before
 * anything may append.
 */
#include "sim_symtable.h"

namespace aglsim {

namespace {

// A function-local static, so the map is built on first use. It owns every table, and the raw
// pointers handed out stay valid until freeTable or resetTables erases the entry.
std::unordered_map<int, std::unique_ptr<SymTable>>& tables()
{
    static std::unordered_map<int, std::unique_ptr<SymTable>> t;
    return t;
}

// The index is taken before the push, so it equals the new element's position. The handle is
// registered as a Node reference to (table, index), which is what findNode reads back. Any
// reference into t.nodes held across this call may dangle after push_back.
uint32_t addNode(SymTable& t, NodeInst n)
{
    uint32_t idx = static_cast<uint32_t>(t.nodes.size());
    n.handle = allocHandle();
    HandleRef ref;
    ref.kind = HandleKind::Node;
    ref.table = &t;
    ref.node = idx;
    registerHandle(n.handle, ref);
    t.nodes.push_back(n);
    return idx;
}

// Splits a linear element index into per-dimension indices via indicesOf and joins them; indices 2
// and 5 give "[2,5]".
std::string indexText(const TypeDef& array, uint64_t linear)
{
    std::vector<int32_t> idx;
    indicesOf(array, linear, idx);
    std::string s = "[";
    for (size_t i = 0; i < idx.size(); ++i) {
        if (i) s += ',';
        s += std::to_string(idx[i]);
    }
    return s + "]";
}

}  // namespace

SymTable* createTable(std::shared_ptr<const Model> model)
{
    auto t = std::make_unique<SymTable>();
    t->model = std::move(model);
    NodeInst root;
    root.type = t->model->root.get();
    root.systemType = AGL40_ST_ROOT;
    uint32_t idx = addNode(*t, root);
    // The root's handle doubles as the table handle, so findNode on a table handle lands on node
    // 0.
    t->handle = t->nodes[idx].handle;
    SymTable* raw = t.get();
    tables()[raw->handle] = std::move(t);
    return raw;
}

bool freeTable(int h)
{
    auto it = tables().find(h);
    if (it == tables().end()) return false;
    // Every node handle, the root's included, leaves the handle registry before the table is
    // erased, so findNode no longer answers any of them.
    for (const NodeInst& n : it->second->nodes) unregisterHandle(n.handle);
    tables().erase(it);
    return true;
}

size_t tableCount()
{
    return tables().size();
}

void resetTables()
{
    tables().clear();
}

bool findNode(int h, SymTable*& table, uint32_t& node)
{
    HandleRef* r = findHandle(h);
    if (!r || r->kind != HandleKind::Node) return false;
    table = r->table;
    node = r->node;
    return true;
}

uint64_t childCount(const NodeInst& n)
{
    // Struct nodes have one child per member and array nodes take the type's count; every other
    // form is a leaf.
    if (n.type->form == Form::Struct) return n.type->members.size();
    if (n.type->form == Form::Array) return n.type->count;
    return 0;
}

uint32_t childNode(SymTable& t, uint32_t parent, uint64_t index)
{
    // Packs the parent into the high 32 bits and the index into the low ones; parent 3, index 7
    // gives 0x0000000300000007.
    const uint64_t key = (static_cast<uint64_t>(parent) << 32) | index;
    auto it = t.children.find(key);
    if (it != t.children.end()) return it->second;
    const NodeInst p = t.nodes[parent];  // copy: addNode may move the vector
    NodeInst c;
    c.parent = parent;
    c.index = index;
    if (p.type->form == Form::Struct) {
        const Member& m = p.type->members[static_cast<size_t>(index)];
        c.type = m.type.get();
        c.member = &m;
        // The member's own nonzero system type wins over the one its type carries.
        c.systemType = m.systemType ? m.systemType : m.type->systemType;
        // A negative member segment means the child inherits the parent's segment.
        c.segment = m.segment >= 0 ? m.segment : p.segment;
        c.readOnly = p.readOnly || m.readOnly;
        // A member carries a value only when declared so and its parent has a value or is a PLC
        // node, so value-bearing subtrees start at PLC nodes.
        c.hasValue = m.hasValue && (p.hasValue || p.systemType == AGL40_ST_PLC);
    } else {
        // Array elements take every flag from the array node itself.
        c.type = p.type->element.get();
        c.isElement = true;
        c.systemType = c.type->systemType;
        c.segment = p.segment;
        c.readOnly = p.readOnly;
        c.hasValue = p.hasValue;
    }
    uint32_t idx = addNode(t, c);
    // Cached only after addNode, so repeat calls return the same node and therefore the same
    // handle.
    t.children.emplace(key, idx);
    return idx;
}

int resolvePath(SymTable& t, const std::string& path, uint32_t& node, int& errPos)
{
    std::vector<PathStep> steps;
    size_t bad = 0;
    // On a parse failure, errPos is the offset parsePath reports; on a lookup failure, it is the
    // failing step's own position.
    if (!parsePath(path, steps, bad)) {
        errPos = static_cast<int>(bad);
        return AGL40_E_PATH_NOT_FOUND;
    }
    uint32_t cur = 0;
    for (const PathStep& st : steps) {
        const TypeDef* type = t.nodes[cur].type;
        // Only struct nodes have named members, so a name under any other form fails.
        int m = type->form == Form::Struct ? type->memberByName(st.name) : -1;
        if (m < 0) {
            errPos = static_cast<int>(st.pos);
            return AGL40_E_PATH_NOT_FOUND;
        }
        // A step with an index makes two nodes: the member, then the element that linearIndex
        // computes inside that member's array type. Nodes made for earlier steps stay in the table
        // even when a later step fails.
        cur = childNode(t, cur, static_cast<uint64_t>(m));
        if (st.hasIndex) {
            uint64_t lin;
            if (!linearIndex(*t.nodes[cur].type, st.index, lin)) {
                errPos = static_cast<int>(st.pos);
                return AGL40_E_PATH_NOT_FOUND;
            }
            cur = childNode(t, cur, lin);
        }
    }
    node = cur;
    errPos = 0;
    return AGL40_SUCCESS;
}

std::string nodeName(const SymTable& t, uint32_t node)
{
    const NodeInst& n = t.nodes[node];
    if (n.member) return n.member->name;
    if (n.isElement) return indexText(*t.nodes[n.parent].type, n.index);
    // A node with no parent other than the root is a detached type node (such as the shared S5Time
    // node) and is named by its type. The root itself gets an empty name.
    if (n.parent == kNoNode && node != 0) return n.type->name;
    return std::string();
}

std::string escapedPath(const SymTable& t, uint32_t node)
{
    std::vector<uint32_t> chain;
    // Collects the chain from the node up to, but not including, the root, which adds nothing to
    // the path.
    for (uint32_t n = node; n != kNoNode && n != 0; n = t.nodes[n].parent) chain.push_back(n);
    std::string out;
    // Walks outermost first: element steps append their index text with no dot, and named steps
    // are dot-joined and escaped.
    for (size_t i = chain.size(); i-- > 0;) {
        const NodeInst& n = t.nodes[chain[i]];
        if (n.isElement) {
            out += indexText(*t.nodes[n.parent].type, n.index);
        } else {
            if (!out.empty()) out += '.';
            escapeName(n.member ? n.member->name : n.type->name, out);
        }
    }
    return out;
}

int typeNodeOf(SymTable& t, uint32_t node, uint32_t& typeNode)
{
    // Copied because addNode or childNode below may reallocate t.nodes.
    const NodeInst n = t.nodes[node];
    if (n.systemType == AGL40_ST_TIMER) {
        // All timers share one detached S5Time node, made on the first request.
        if (t.s5timeNode == kNoNode) {
            NodeInst d;
            d.type = s5timeType().get();
            d.systemType = AGL40_ST_S5TIME;
            t.s5timeNode = addNode(t, d);
        }
        typeNode = t.s5timeNode;
        return AGL40_SUCCESS;
    }
    if (n.systemType != AGL40_ST_TYPE_INSTANCE || !n.type->isUdt) return AGL40_E_NO_TYPE_NODE;
    uint32_t plc = n.parent;
    while (plc != kNoNode && t.nodes[plc].systemType != AGL40_ST_PLC) plc = t.nodes[plc].parent;
    if (plc == kNoNode) return AGL40_E_NO_TYPE_NODE;
    const TypeDef* plcType = t.nodes[plc].type;
    for (uint32_t i = 0; i < plcType->members.size(); ++i) {
        const TypeDef* folder = plcType->members[i].type.get();
        if (folder->systemType != AGL40_ST_TYPE_FOLDER) continue;
        int def = folder->memberByName(n.type->name);
        // The first type folder decides: if it lacks the name, the search ends without trying
        // later folders.
        if (def < 0) break;
        // The folder and definition nodes are made through childNode, so they get the same stable
        // handles as nodes reached by browsing.
        uint32_t f = childNode(t, plc, i);
        typeNode = childNode(t, f, static_cast<uint64_t>(def));
        return AGL40_SUCCESS;
    }
    return AGL40_E_NO_TYPE_NODE;
}

}  // namespace aglsim
