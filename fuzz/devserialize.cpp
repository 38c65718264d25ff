// Fuzz target: the section container reader. Every section the table names is
// read; whatever comes back must be the bytes of the input at the descriptor's
// place, and the sections must survive a write / read round trip.
#include "DevSerialize.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <map>
#include <vector>

namespace {

uint32_t word(const uint8_t* p)
{
    uint32_t v;
    std::memcpy(&v, p, 4);
    return v;
}

void check(bool condition)
{
    if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    utils::memoryRef ref(data, size);
    DevDeserialize reader;
    const bool accepted = reader.fromBuffer(ref);
    check(accepted == (size >= 20 && word(data) == 40000 && word(data + 4) == size));

    // The ids to try: every id the table names (as far as it lies in the
    // input) and the ones the configuration blob uses.
    std::vector<uint32_t> ids = {0, 1, 2, 3, 4, 5, 6, 7, 9, 10, 11, 12, 99, 100, 0xFFFE, 0xFFFF};
    std::map<uint32_t, std::pair<uint32_t, uint32_t>> firstDescriptor;
    if (size >= 20) {
        const uint64_t count = word(data + 12);
        const uint64_t table = word(data + 16);
        for (uint64_t i = 0; i < count && table + 12 * (i + 1) <= size; ++i) {
            const uint8_t* d = data + table + 12 * i;
            ids.push_back(word(d));
            firstDescriptor.emplace(word(d), std::make_pair(word(d + 4), word(d + 8)));
        }
    }

    DevSerialize writer;
    std::map<uint32_t, std::vector<uint8_t>> sections;
    for (const uint32_t id : ids) {
        utils::MemoryBuffer out;
        if (!reader.readSection(id, out)) {
            check(out.length() == 0);
            continue;
        }
        check(accepted);
        // The payload is the first descriptor's bytes of the input.
        const auto it = firstDescriptor.find(id);
        check(it != firstDescriptor.end());
        check(out.length() == it->second.second);
        check(static_cast<uint64_t>(it->second.first) + it->second.second <= size);
        check(out.length() == 0 || std::memcmp(out.data(), data + it->second.first, out.length()) == 0);
        if (sections.emplace(id, std::vector<uint8_t>(out.data(), out.data() + out.length())).second)
            writer.writeSection(id, out);
    }

    // Round trip of what was read.
    utils::MemoryBuffer& rebuilt = writer.toBuffer();
    utils::memoryRef again(rebuilt.data(), rebuilt.length());
    DevDeserialize second;
    check(second.fromBuffer(again));
    check(second.sectionCount() == sections.size());
    for (const auto& s : sections) {
        utils::MemoryBuffer out;
        check(second.readSection(s.first, out));
        check(out.length() == s.second.size());
        check(s.second.empty() || std::memcmp(out.data(), s.second.data(), s.second.size()) == 0);
    }
    return 0;
}
