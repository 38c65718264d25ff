// Symbolic accesses: a handle over one node's value, independent of the
// symbol table it was made from (freeing the table leaves it usable).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "sim_core.h"
#include "sim_model.h"
#include "sim_plc.h"

namespace aglsim {

struct SymTable;

struct Access {
    std::shared_ptr<const Model> model;  // keeps the types alive
    const TypeDef* type = nullptr;       // the node's type
    const TypeDef* elem = nullptr;       // element type (the type itself unless an array)
    uint64_t count = 1;                  // elements in the buffer
    uint64_t size = 0;                   // buffer bytes
    std::string path;                    // escaped path below the PLC
    std::vector<PathStep> steps;
    uint64_t cacheSerial = 0;  // PLC load the cached spot belongs to
    PlcSpot cache;
};

int createAccess(SymTable& t, uint32_t node, int* handle);
Access* findAccess(int h);
bool freeAccess(int h);
size_t accessCount();
void resetAccesses();

}  // namespace aglsim
