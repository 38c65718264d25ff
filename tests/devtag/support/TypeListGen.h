// Generators of type definitions and type lists for tests, fuzz seeds and
// benchmarks: random nested structs, arrays of structs, multi-dimensional
// arrays with signed bounds, shared types, quoted member names, pointers and
// aliases, and large regular lists. Every generated list comes with the leaf
// paths it must have, worked out here independently of the type nodes, so that
// tests can compare the model against them (id i must be leafPaths[i]).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "DataTypeList.h"
#include "TagDataTypeAndVariable.h"

namespace typegen {

// Small deterministic random source (the same numbers on every platform).
class Rng {
public:
    explicit Rng(uint64_t seed) : m_state(seed * 0x9E3779B97F4A7C15ull + 0x1234567ull) {}
    uint64_t next();
    // Uniform in [lo, hi] (hi >= lo).
    int64_t range(int64_t lo, int64_t hi);
    bool chance(unsigned percent) { return range(0, 99) < static_cast<int64_t>(percent); }

private:
    uint64_t m_state;
};

struct Options {
    uint64_t seed = 1;
    int maxDepth = 4;       // struct/array levels below the root
    int maxMembers = 5;     // members per struct (at least 1)
    int rootMembers = 0;    // members of the root; 0 = like any struct
    int maxDims = 3;        // dimensions per array
    int maxDimSize = 3;     // indices per dimension
    int32_t minBound = -5;  // lower bounds are drawn from [minBound, maxBound]
    int32_t maxBound = 5;
    unsigned extremeBoundsPercent = 5;  // dimensions at the ends of the 32-bit range
    unsigned quotedPercent = 15;        // quoted names holding ". [ ] , - blank"
    unsigned sharePercent = 25;         // members reusing an earlier struct type
    unsigned arrayOfArrayPercent = 0;   // array elements that are arrays themselves
    unsigned pointerPercent = 0;        // pointer members (a leaf without a path)
    unsigned aliasPercent = 0;          // aliases of basic types (leaves with paths)
    uint64_t maxLeaves = 4000;          // growth stops near this many leaves
    std::string rootName = "ROOT";
};

struct Generated {
    std::shared_ptr<Tag::DataTypeList> types;
    std::string mainName;
    // Expected leaves in id order: the path (empty for a leaf that has none,
    // such as a pointer) and the basic type name of the leaf.
    std::vector<std::string> leafPaths;
    std::vector<std::string> leafTypes;
};

// Definition builders for hand-made lists.
Tag::TagDataType basicDef(const std::string& name, DataType_t code, uint32_t length);
Tag::TagDataType structDef(const std::string& name,
                           const std::vector<std::pair<std::string, std::string>>& members);  // {name, type}
Tag::TagDataType arrayDef(const std::string& name, const std::string& element,
                          const std::vector<Tag::TagArrayIndex>& dims);
Tag::TagDataType pointerDef(const std::string& name, const std::string& target);
Tag::TagDataType aliasDef(const std::string& name, const std::string& target);
// A list holding the given definitions (each under its own name).
std::shared_ptr<Tag::DataTypeList> listOf(const std::vector<Tag::TagDataType>& defs);

// The elementary definitions a parser would insert ("Bool", "Int", "Real" ...).
void addBasicTypes(Tag::DataTypeList& types);
const std::vector<std::string>& basicTypeNames();

// A random nested list under a root struct.
Generated generate(const Options& options);

// A regular list: a root with `blocks` members, each of its own struct type
// with `members` elementary members (blocks x members leaves).
Generated makeBlocks(uint32_t blocks, uint32_t members);

// A root with `blocks` members, each an array [0..count-1] of one shared
// struct type with `members` elementary members.
Generated makeArrayBlocks(uint32_t blocks, uint32_t count, uint32_t members);

// Works out the expected leaves of a definition list (independent of the
// compiled nodes). Stops (returns false) beyond maxLeaves leaves.
bool expectedLeaves(const Tag::DataTypeList& types, const std::string& mainName, std::vector<std::string>& paths,
                    std::vector<std::string>& leafTypes, uint64_t maxLeaves = 10000000);

// One variable per leaf path, as a parser of flat variable lists delivers them
// (only for lists without pointers and arrays of arrays).
std::vector<Tag::TagVariable> variablesOf(const Generated& g);

// Compiles the definitions; null when the list refuses them.
std::unique_ptr<InteriorDataTypeList> compile(const Generated& g);

std::vector<uint8_t> toBytes(const InteriorDataTypeList& list);
// Reads bytes into a new list; null when the list refuses them.
std::unique_ptr<InteriorDataTypeList> fromBytes(const std::vector<uint8_t>& bytes);

// True when every member name of every struct in the list can be written into
// a path without ambiguity: not empty, and either free of . [ ] " or quoted
// ("..." with no quote inside).
bool hasPathSafeNames(const InteriorDataTypeList& list);

}  // namespace typegen
