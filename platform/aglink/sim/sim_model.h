// The symbol model: types, members and the tree of one symbol source
// (a PLC, a project or a symbol file). Types are immutable once built and
// shared between the live PLCs, the symbol tables and the accesses.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "AGLink40.h"

namespace aglsim {

struct Comment {
    int culture = 0;
    std::string text;
};

struct TypeDef;
using TypeRef = std::shared_ptr<const TypeDef>;

struct Member {
    std::string name;
    TypeRef type;
    int systemType = 0;  // 0: the type's own
    int segment = -1;    // -1: the parent's
    bool readOnly = false;
    bool hasValue = true;  // false for type definitions and containers
    uint64_t offset = 0;   // bytes from the start of the parent's value
    std::vector<Comment> comments;
};

struct Dim {
    int32_t lower = 0;
    int32_t upper = 0;
    uint64_t size() const { return static_cast<uint64_t>(static_cast<int64_t>(upper) - lower + 1); }
};

enum class Form : uint8_t {
    Elementary,
    Struct,
    Array
};

struct TypeDef {
    Form form = Form::Elementary;
    int systemType = 0;
    int valueType = AGL40_VT_NONE;
    int hierarchy = AGL40_HIERARCHY_ELEMENTARY;
    uint64_t size = 0;    // bytes of one value
    uint32_t maxLen = 0;  // String / WString: maximum characters
    std::string name;     // elementary type name, "DTL", or a UDT's name
    bool isUdt = false;
    bool outdated = false;   // a data block of a data type whose layout is its own (not compiled again)
    bool needsInit = false;  // a zero image is no valid value (strings, DT, DTL)
    std::vector<Member> members;
    std::unordered_map<std::string, uint32_t> memberIndex;
    std::vector<Dim> dims;
    TypeRef element;
    uint64_t count = 0;  // array elements

    int memberByName(const std::string& n) const
    {
        auto it = memberIndex.find(n);
        return it == memberIndex.end() ? -1 : static_cast<int>(it->second);
    }
};

// Limits every description and file is checked against.
constexpr uint64_t kMaxValueBytes = 256ull << 20;  // one PLC's memory
constexpr uint64_t kMaxArrayElements = 16u << 20;
constexpr int kMaxDims = 6;
constexpr int kMaxDepth = 24;
constexpr uint32_t kMaxStringLen = 254;
constexpr uint32_t kMaxWStringLen = 16382;
constexpr size_t kMaxNameBytes = 256;

// Elementary types by name (case-insensitive); null when unknown.
TypeRef elementaryType(const std::string& name);
TypeRef stringType(uint32_t maxLen);
TypeRef wstringType(uint32_t maxLen);
TypeRef dtlType();
TypeRef s5timeType();

// Builds a structure; members get their offsets and the index. Answers null
// when the value would exceed kMaxValueBytes or a name repeats.
std::shared_ptr<TypeDef> makeStruct(int systemType, int hierarchy, std::vector<Member> members, std::string* error);
// Builds an array; null when the dimensions are invalid or too large.
TypeRef makeArray(std::vector<Dim> dims, TypeRef element, std::string* error);

// Structural equality (same encoding, layout and names).
bool sameType(const TypeDef& a, const TypeDef& b);

// One loaded tree.
struct Model {
    TypeRef root;               // Struct, AGL40_ST_ROOT
    std::vector<int> cultures;  // first is the default
    int referenceCulture = 1033;
    int projectVersion = 0;  // projects only
};

// A PLC as its description declares it, with what only the simulated
// PLC needs (address, password, initial values).
struct PlcDecl {
    std::string name;
    TypeRef type;  // the PLC's structure (AGL40_ST_PLC)
    std::vector<Comment> comments;
    bool hasAddress = false;
    uint32_t ip = 0;  // a.b.c.d as (a << 24) | ... | d
    int port = 102;
    int rack = 0;
    int slot = 1;
    std::string password;
    int protection = 0;  // 0 none, 1 write, 2 read and write
    bool secureRequired = false;
    std::vector<std::pair<std::string, std::string>> values;  // escaped path below the PLC, text
    // Escaped paths below the PLC of the data blocks and variables that the
    // PLC's protection withholds from the panel (not part of the symbols).
    std::vector<std::string> withheld;
};

enum class DescKind {
    Plc,
    Project,
    Symbols
};

struct Description {
    DescKind kind = DescKind::Symbols;
    std::shared_ptr<Model> model;
    std::vector<PlcDecl> plcs;  // every PLC of the tree, in order
};

// Parses a description text; on failure answers false and sets error to
// "line N: message".
bool parseDescription(const std::string& text, Description& out, std::string& error);

// Writes a model as a symbol file (no addresses, passwords or values).
std::string writeSymbols(const Model& model);

// Keeps only the nodes on the given escaped paths (with their ancestors and,
// for a path that ends at a node, everything below it). Answers the new
// model and counts the lines found and not found.
std::shared_ptr<Model> filterModel(const Model& model, const std::string& filter, int* found, int* notFound);

// Removes group folders, putting their contents in their place.
std::shared_ptr<Model> dropGroupFolders(const Model& model);

// One component of an escaped path: a name, optionally followed by one
// bracket group of array indices.
struct PathStep {
    std::string name;
    bool hasIndex = false;
    std::vector<int32_t> index;
    size_t pos = 0;  // byte offset of the component in the path
};
// Splits an escaped path ("PLC_1.\"my db\".arr[-2,3].x"). Indices are signed
// 32-bit decimals without blanks. On failure errPos is the offending offset.
bool parsePath(const std::string& path, std::vector<PathStep>& steps, size_t& errPos);

// Linear index of an element (last dimension fastest); false when an index
// lies outside its bounds or the count of indices is wrong.
bool linearIndex(const TypeDef& array, const std::vector<int32_t>& index, uint64_t& linear);
void indicesOf(const TypeDef& array, uint64_t linear, std::vector<int32_t>& index);

// Name escaping for paths: bare when the name is an identifier, else quoted.
bool needsQuotes(const std::string& name);
bool escapeName(const std::string& name, std::string& out);  // false: holds a '"'

}  // namespace aglsim
