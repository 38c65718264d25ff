// Writes the seed corpus of the type-list fuzz target: generated lists of
// every shape the generator makes, hand-made corner cases and a few damaged
// lists. Usage: typelist_seeds <folder>
#include <cstdio>
#include <fstream>
#include <string>

#include "DataTypeList.h"
#include "support/TypeListGen.h"

using namespace typegen;

// Writes the bytes as one file in the folder; std::ofstream truncates by default, so a rerun
// replaces a seed of the same name instead of appending to it.
static void put(const std::string& folder, const std::string& name, const std::vector<uint8_t>& bytes)
{
    std::ofstream out(folder + "/" + name, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

int main(int argc, char** argv)
{
    // Exactly one argument, the output folder, is accepted; anything else prints the usage and
    // exits with 2.
    if (argc != 2) {
        std::fprintf(stderr, "usage: typelist_seeds <folder>\n");
        return 2;
    }
    const std::string folder = argv[1];
    // n counts only lists that compile, so the gen_ files are numbered 1, 2, 3 ... without gaps
    // even when a seed yields no list.
    int n = 0;
    for (uint64_t seed = 1; seed <= 24; ++seed) {
        Options o;
        o.seed = seed;
        o.maxLeaves = 40;
        o.maxMembers = 4;
        o.maxDepth = 3;
        // Each percentage is switched on by divisibility of the seed. Seed 12, for example, gets
        // 40% quoted names, 40% arrays of arrays, no pointers (12 % 5 = 2) and 20% aliases, while
        // seed 1 gets only the 5% quoted names.
        o.quotedPercent = seed % 3 == 0 ? 40 : 5;
        o.arrayOfArrayPercent = seed % 4 == 0 ? 40 : 0;
        o.pointerPercent = seed % 5 == 0 ? 20 : 0;
        o.aliasPercent = seed % 6 == 0 ? 20 : 0;
        const Generated g = generate(o);
        std::unique_ptr<InteriorDataTypeList> list = compile(g);
        // compile can answer null; that seed then writes no file and leaves n unchanged.
        if (list) put(folder, "gen_" + std::to_string(++n), toBytes(*list));
    }
    {
        InteriorDataTypeList empty;
        put(folder, "empty", toBytes(empty));
    }
    {
        InteriorDataTypeList self;
        // S reaches itself through the pointer type PS, M reaches S both directly and through the
        // alias AS, E is a struct with no members and Z is an array with an empty dimension list.
        self.initDataTypeList(listOf({basicDef("INT", DT_INT, 2), structDef("S", {{"v", "INT"}, {"me", "PS"}}),
                                      pointerDef("PS", "S"), aliasDef("AS", "S"), aliasDef("AI", "INT"),
                                      structDef("M", {{"s", "S"}, {"a", "AS"}, {"i", "AI"}, {"e", "E"}}),
                                      structDef("E", {}), arrayDef("Z", "INT", {})}),
                              "M");
        put(folder, "pointer_alias", toBytes(self));
    }
    {
        InteriorDataTypeList bounds;
        // Dimensions at both ends of the int32 range, an array B whose elements are the array A,
        // and a quoted member name holding a dot and brackets.
        bounds.initDataTypeList(
            listOf({basicDef("INT", DT_INT, 2),
                    arrayDef("A", "INT", {{INT32_MIN, INT32_MIN + 1}, {INT32_MAX - 1, INT32_MAX}}),
                    arrayDef("B", "A", {{-3, -1}}), structDef("M", {{"b", "B"}, {"\"q.[1]\"", "A"}})}),
            "M");
        const std::vector<uint8_t> bytes = toBytes(bounds);
        put(folder, "bounds", bytes);
        // The first half of the same bytes, by integer division (41 bytes give 20), stored as a
        // damaged list.
        put(folder, "bounds_cut", std::vector<uint8_t>(bytes.begin(), bytes.begin() + bytes.size() / 2));
    }
    return 0;
}
