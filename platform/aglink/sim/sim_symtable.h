// Symbol tables: one loaded symbol tree with its node handles. Nodes are made
// on first use and keep their handle until the table is freed, so the same
// node always answers with the same handle.
#pragma once

#include <memory>
#include <unordered_map>
#include <vector>

#include "sim_core.h"
#include "sim_model.h"

namespace aglsim {

constexpr uint32_t kNoNode = 0xFFFFFFFFu;

struct NodeInst {
    uint32_t parent = kNoNode;  // kNoNode: the root, or a detached type node
    uint64_t index = 0;         // member index or linear element index
    const TypeDef* type = nullptr;
    const Member* member = nullptr;  // null for the root, elements and type nodes
    int systemType = 0;
    int segment = AGL40_SEGMENT_NONE;
    bool readOnly = false;
    bool hasValue = false;
    bool isElement = false;
    int handle = 0;
};

struct SymTable {
    int handle = 0;  // also the root node's handle
    std::shared_ptr<const Model> model;
    std::vector<NodeInst> nodes;                      // nodes[0] is the root
    std::unordered_map<uint64_t, uint32_t> children;  // (parent, index) -> node
    uint32_t s5timeNode = kNoNode;
};

// Makes a table over the model and registers its root handle.
SymTable* createTable(std::shared_ptr<const Model> model);
// Frees a table by its handle; false when h is no table.
bool freeTable(int h);
size_t tableCount();
void resetTables();

// Looks up a node handle (the root handle included).
bool findNode(int h, SymTable*& table, uint32_t& node);

uint64_t childCount(const NodeInst& n);
// The child node (index must be below childCount).
uint32_t childNode(SymTable& t, uint32_t parent, uint64_t index);
// Resolves an escaped path from the root. errPos: offset of the failing part.
int resolvePath(SymTable& t, const std::string& path, uint32_t& node, int& errPos);

std::string nodeName(const SymTable& t, uint32_t node);
std::string escapedPath(const SymTable& t, uint32_t node);
// The node defining a node's type: the data type of an instance, the S5Time
// of a timer.
int typeNodeOf(SymTable& t, uint32_t node, uint32_t& typeNode);

}  // namespace aglsim
