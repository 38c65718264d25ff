// Writes the seed corpora of the tag address store fuzz targets:
//   store_seeds <corpus folder>
// fills <folder>/store_run, store_set, addrmap and nodetext with run and set
// forms of generated and hand-made stores, address maps and node-text blocks
// (plain and compressed), and a few damaged ones.
#include <cstdio>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "DataTypeList.h"
#include "DevSerialize.h"
#include "DeviceTagAddress.h"
#include "TagAddrMap.h"
#include "TreeNodeMessage.h"
#include "serializex.h"
#include "support/TypeListGen.h"

using Bytes = std::vector<uint8_t>;

namespace {

// An empty buffer gives an empty vector without touching data().
Bytes bytesOf(const utils::MemoryBuffer& b)
{
    return b.size() ? Bytes(b.data(), b.data() + b.size()) : Bytes();
}

// The folder is not created here, so the corpus subfolders must already exist before this runs.
void put(const std::string& folder, const std::string& name, const Bytes& bytes)
{
    std::ofstream out(folder + "/" + name, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Passes the prepared type list, variables and node texts to initParsedTree.
class Parser : public Fileparser {
public:
    std::shared_ptr<Tag::DataTypeList> types;
    std::vector<Tag::TagVariable> vars;
    std::vector<std::pair<std::string, std::string>> texts;
    std::shared_ptr<Tag::DataTypeList> getDataTypeList() override { return types; }
    std::vector<Tag::TagVariable>& getTagVariables() override { return vars; }
    std::vector<std::pair<std::string, std::string>> getCommentMessageVec() override { return texts; }
};

// Reads the form as a section container and writes sections 1 to 7 again in id order. A changed id
// gets its replacement bytes, and an empty replacement still writes an empty section. Other ids
// are copied only if the form has them, and ids outside 1..7 are dropped. For example, {{2,
// u32(0)}} keeps sections 1 and 3..7 as read and makes section 2 the four bytes of 0.
Bytes sectionsWith(const Bytes& form, const std::map<uint32_t, Bytes>& changes)
{
    utils::memoryRef view(form.data(), form.size());
    DevDeserialize d;
    d.fromBuffer(view);
    DevSerialize s;
    for (uint32_t id = 1; id <= 7; ++id) {
        utils::MemoryBuffer b;
        auto c = changes.find(id);
        if (c != changes.end()) {
            if (!c->second.empty()) b.write(c->second.data(), c->second.size());
            s.writeSection(id, b);
        } else if (d.readSection(id, b)) {
            s.writeSection(id, b);
        }
    }
    return bytesOf(s.toBuffer());
}

// Encodes the value through utils::Serialize, so its byte layout matches what the section readers
// decode.
Bytes u32(uint32_t v)
{
    utils::MemoryBuffer b;
    utils::Serialize(&b, v);
    return bytesOf(b);
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: store_seeds <corpus folder>\n");
        return 2;
    }
    const std::string root = argv[1];
    const std::string runDir = root + "/store_run", setDir = root + "/store_set";
    const std::string mapDir = root + "/addrmap", textDir = root + "/nodetext";

    // Stores: generated lists imported with a few node texts and addresses.
    int n = 0;
    // Ten seeds give varied trees: seeds 3, 6 and 9 quote 40 percent of names instead of 5, and
    // seeds 4 and 8 use 20 percent aliases.
    for (uint64_t seed = 1; seed <= 10; ++seed) {
        typegen::Options o;
        o.seed = seed;
        o.maxLeaves = 30;
        o.maxMembers = 4;
        o.maxDepth = 3;
        o.quotedPercent = seed % 3 == 0 ? 40 : 5;
        o.aliasPercent = seed % 4 == 0 ? 20 : 0;
        const typegen::Generated g = typegen::generate(o);
        auto parser = std::make_shared<Parser>();
        parser->types = std::make_shared<Tag::DataTypeList>(*g.types);
        parser->vars = typegen::variablesOf(g);
        // Every third leaf path gets a text, at indices 0, 3, 6 and so on.
        for (size_t i = 0; i < g.leafPaths.size(); i += 3)
            parser->texts.emplace_back(g.leafPaths[i], "text " + std::to_string(i));
        DevTagAddressNS::DeviceTagAddress store;
        // A refused tree is skipped before n is increased, so the gen_ file names run without
        // gaps.
        if (store.initParsedTree(parser, 0) != 0) continue;
        if (!g.leafPaths.empty()) {
            DevTagAddressNS::TagAddrData a;
            // The first leaf gets an address of seed times 100, for example 300 for seed 3.
            a.address = static_cast<uint32_t>(seed * 100);
            store.setTagAddress(g.leafPaths[0], a);
        }
        ++n;
        utils::MemoryBuffer run, set;
        store.serializeRun(&run);
        store.serializeSet(&set);
        put(runDir, "gen_" + std::to_string(n), bytesOf(run));
        put(setDir, "gen_" + std::to_string(n), bytesOf(set));
        // The damaged variants are built only if seed 1's store was accepted.
        if (seed == 1) {
            // Damaged variants of one store.
            const Bytes form = bytesOf(set);
            put(runDir, "encoding_gbk", sectionsWith(form, {{2, u32(0)}}));
            put(runDir, "version_old", sectionsWith(form, {{1, u32(19999)}}));
            put(runDir, "map_record_size_0",
                sectionsWith(form, {{4, Bytes{0x20, 0x4E, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}}}));
            put(setDir, "expected_huge", sectionsWith(form, {{6, Bytes{0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0}}}));
            put(setDir, "section7_short", sectionsWith(form, {{7, Bytes{1, 0}}}));
            Bytes cut = form;
            // Keeps the first half of the bytes, rounded down, so a 101-byte form becomes 50
            // bytes.
            cut.resize(cut.size() / 2);
            put(runDir, "truncated", cut);
        }
    }
    {
        // A store that was never filled gives the smallest valid forms.
        DevTagAddressNS::DeviceTagAddress empty;
        utils::MemoryBuffer run, set;
        empty.serializeRun(&run);
        empty.serializeSet(&set);
        put(runDir, "empty", bytesOf(run));
        put(setDir, "empty", bytesOf(set));
    }

    // Address maps.
    {
        DevTagAddressNS::TagAddrMap map;
        utils::MemoryBuffer b;
        map.serialize(&b);
        put(mapDir, "empty", bytesOf(b));
        // Each of the four records has a different field set, so the serialized map covers every
        // setter.
        map.resize(4);
        map.setAddress(0, 0x12345678);
        map.setAddressBit(1, 7);
        map.setRWFlag(2, 2);
        map.setRegisterType(3, 0x84);
        utils::MemoryBuffer c;
        map.serialize(&c);
        put(mapDir, "four", bytesOf(c));
        // A hand-built map: u32(20000), then the words 8 and 16, then sixteen bytes of 0x5A.
        Bytes eight = u32(20000);
        for (uint32_t w : {8u, 16u})
            for (uint8_t x : u32(w)) eight.push_back(x);
        eight.resize(eight.size() + 16, 0x5A);
        put(mapDir, "eight_byte_records", eight);
        // Same layout with the words 6 and 7 and seven bytes of 1.
        Bytes odd = u32(20000);
        for (uint32_t w : {6u, 7u})
            for (uint8_t x : u32(w)) odd.push_back(x);
        odd.resize(odd.size() + 7, 1);
        put(mapDir, "not_whole_records", odd);
    }

    // Node texts: plain blocks (mode 0) and compressed ones (mode 1).
    {
        TreeNodeMessage texts;
        const std::vector<std::vector<std::pair<std::string, std::string>>> sets = {
            {},
            {{"a.x", "one"}},
            {{"DB1.Motor[1].Speed", "\xE9\x80\x9F\xE5\xBA\xA6"}, {"B", "b"}, {"a", "a"}, {"ab", "\xF0\x9F\x98\x80"}},
        };
        int k = 0;
        for (const auto& entries : sets) {
            // The same object is reused, so it is cleared first to keep earlier entries out of
            // later blocks.
            texts.clearMap();
            for (const auto& e : entries) texts.SetMessageItem(e.first, e.second);
            utils::MemoryBuffer plain, packed;
            texts.serialize(&plain);
            // A leading mode byte of 0 marks a plain block, followed by the serialized block.
            Bytes mode0{0};
            const Bytes p = bytesOf(plain);
            mode0.insert(mode0.end(), p.begin(), p.end());
            put(textDir, "plain_" + std::to_string(k), mode0);
            // A packed_ seed is written only when compression succeeds, so some k values may have
            // no packed file.
            if (texts.compressBuffer(plain, packed) == 0) {
                Bytes mode1{1};
                const uint64_t expected = plain.size();
                // The expected length is written low byte first across eight bytes, so 300 becomes
                // 0x2C, 0x01 and six zeros.
                for (int i = 0; i < 8; ++i) mode1.push_back(static_cast<uint8_t>(expected >> (8 * i)));
                const Bytes z = bytesOf(packed);
                mode1.insert(mode1.end(), z.begin(), z.end());
                put(textDir, "packed_" + std::to_string(k), mode1);
            }
            ++k;
        }
        // A hand-written mode 0 block, stored under the name repeated_key.
        put(textDir, "repeated_key",
            Bytes{0, 2, 0, 0, 0, 1, 0, 0, 0, 'k', 1, 0, 0, 0, '1', 1, 0, 0, 0, 'k', 1, 0, 0, 0, '2'});
    }
    // Only accepted generated stores are counted; the hand-made files are not.
    std::printf("wrote %d generated stores\n", n);
    return 0;
}
