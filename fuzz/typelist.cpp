// Fuzz target of the type-list reader. Whatever it accepts must
//  - write bytes that read back and write again to the very same bytes, with
//    the same leaf count and the same path for every id (the plug-in and the
//    panel see one list through these bytes), and
//  - name its leaves so that a path read back gives its id again, wherever
//    the member names can stand in a path without ambiguity.
// Whatever it refuses must leave the list empty.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "DataTypeList.h"
#include "support/TypeListGen.h"

namespace {

void fail(const char* what, uint32_t id)
{
    std::fprintf(stderr, "typelist oracle failed: %s (id %u)\n", what, id);
    std::abort();
}

bool sameBytes(const utils::MemoryBuffer& a, const utils::MemoryBuffer& b)
{
    return a.size() == b.size() && (a.size() == 0 || std::memcmp(a.data(), b.data(), a.size()) == 0);
}

void checkId(const InteriorDataTypeList& first, const InteriorDataTypeList& second, bool safeNames, uint32_t id)
{
    const std::string path = first.getPath(id);
    if (path != second.getPath(id)) fail("paths differ after the byte round trip", id);
    const ITagDataType* t1 = first.getTagType(id);
    const ITagDataType* t2 = second.getTagType(id);
    if ((t1 == nullptr) != (t2 == nullptr) || (t1 && t1->getDataTypeName() != t2->getDataTypeName()))
        fail("leaf types differ after the byte round trip", id);
    if (path.empty()) return;
    const uint32_t back = first.getTagID(path);
    if (safeNames && back != id) fail("path does not read back as its id", id);
    if (back != ITagDataTypeLeaf::LEAF_ID_NOT_FOUND && back >= first.getLeafCount())
        fail("path resolves beyond the leaf count", id);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    InteriorDataTypeList first;
    utils::memoryRef in(data, size);
    if (first.deserialize(&in) != 0) {
        if (first.getNodeCount() != 0 || first.getMainDataType() != nullptr) fail("refused input left nodes behind", 0);
        return 0;
    }
    utils::MemoryBuffer bytes1;
    first.serialize(&bytes1);
    InteriorDataTypeList second;
    if (second.deserialize(&bytes1) != 0) fail("written bytes do not read back", 0);
    utils::MemoryBuffer bytes2;
    second.serialize(&bytes2);
    if (!sameBytes(bytes1, bytes2)) fail("bytes differ after the round trip", 0);
    const uint32_t leaves = first.getLeafCount();
    if (leaves != second.getLeafCount()) fail("leaf counts differ after the round trip", leaves);

    const bool safeNames = typegen::hasPathSafeNames(first);
    const uint32_t head = leaves < 2048 ? leaves : 2048;
    for (uint32_t id = 0; id < head; ++id) checkId(first, second, safeNames, id);
    for (uint32_t k = 1; k <= 64 && k <= leaves - head; ++k) checkId(first, second, safeNames, leaves - k);
    if (!first.getPath(leaves).empty()) fail("an id past the leaves has a path", leaves);

    // The input's own bytes as paths: answers, never crashes.
    const std::string text(reinterpret_cast<const char*>(data), size < 256 ? size : 256);
    const uint32_t id = first.getTagID(text);
    if (id != ITagDataTypeLeaf::LEAF_ID_NOT_FOUND && id >= leaves) fail("text resolves beyond the leaf count", id);
    return 0;
}
