// varnel_demo_blob: makes a device's configuration blob for a simulated PLC,
// as the configuration plug-in would after importing the PLC's tags.
//
//   varnel_demo_blob PLC-DESCRIPTION TAGS-FILE OUT-BLOB
//
// The PLC description is loaded into the simulated AGLink library, which
// saves the PLC's symbol file (section 5 of the blob). The tags file names
// the PLC, the device's connection settings, the tag tree and the channels:
//   plc NAME
//   device IP PORT RACK SLOT
//   tag PATH TYPE                  (PATH below the root, TYPE as REAL, INT, STR ...)
//   array PATH TYPE LO..HI[,LO..HI]
//   structarray PATH LO..HI[,LO..HI]
//   channel PATH [string]          (in channel order)
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "AGLink40Sim.h"
#include "BlobBuilder.h"

namespace {

bool parseDims(const std::string& text, blobtest::Dims& dims)
{
    std::istringstream in(text);
    std::string one;
    while (std::getline(in, one, ',')) {
        size_t dots = one.find("..");
        if (dots == std::string::npos) return false;
        const std::string loText = one.substr(0, dots), hiText = one.substr(dots + 2);
        char* end = nullptr;
        long lo = std::strtol(loText.c_str(), &end, 10);
        if (loText.empty() || *end != '\0') return false;
        long hi = std::strtol(hiText.c_str(), &end, 10);
        if (hiText.empty() || *end != '\0' || hi < lo) return false;
        dims.push_back({static_cast<int32_t>(lo), static_cast<int32_t>(hi)});
    }
    return !dims.empty();
}

int fail(const std::string& message)
{
    std::fprintf(stderr, "varnel_demo_blob: %s\n", message.c_str());
    return 1;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 4) return fail("usage: varnel_demo_blob PLC-DESCRIPTION TAGS-FILE OUT-BLOB");
    const std::string description = argv[1], tagsFile = argv[2], outFile = argv[3];

    blobtest::BlobPlan plan;
    plan.aglinkLib.clear();  // the panel has its AGLink library already
    std::ifstream tags(tagsFile);
    if (!tags) return fail("cannot read " + tagsFile);
    std::string line;
    int number = 0;
    while (std::getline(tags, line)) {
        ++number;
        std::istringstream in(line);
        std::string word;
        if (!(in >> word) || word[0] == '#') continue;
        std::string a, b, c;
        bool ok = true;
        if (word == "plc") {
            ok = static_cast<bool>(in >> plan.plcName);
        } else if (word == "device") {
            ok = static_cast<bool>(in >> plan.props.ip >> plan.props.port >> plan.props.rack >> plan.props.slot);
        } else if (word == "tag") {
            ok = static_cast<bool>(in >> a >> b);
            if (ok) plan.tags.add(a, b);
        } else if (word == "array") {
            blobtest::Dims dims;
            ok = (in >> a >> b >> c) && parseDims(c, dims);
            if (ok) plan.tags.addArray(a, b, dims);
        } else if (word == "structarray") {
            blobtest::Dims dims;
            ok = (in >> a >> c) && parseDims(c, dims);
            if (ok) plan.tags.structArray(a, dims);
        } else if (word == "channel") {
            ok = static_cast<bool>(in >> a);
            if (ok) plan.channels.push_back("PLC." + a);
        } else {
            ok = false;
        }
        if (!ok) return fail(tagsFile + ":" + std::to_string(number) + ": cannot read \"" + line + "\"");
    }
    if (plan.plcName.empty()) return fail(tagsFile + ": no plc line");

    char error[512] = {0};
    if (SIM_LoadPlcFile(description.c_str(), error, sizeof error) != 0) return fail(description + ": " + error);
    const std::string symbols = outFile + ".sym";
    if (SIM_SaveSymbolFile(plan.plcName.c_str(), symbols.c_str()) != 0)
        return fail("the simulator has no PLC " + plan.plcName);
    {
        std::ifstream in(symbols, std::ios::binary);
        plan.symbolFile.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    unlink(symbols.c_str());
    if (plan.symbolFile.empty()) return fail("empty symbol file");

    const blobtest::Bytes blob = blobtest::buildBlob(plan);
    const std::vector<uint32_t> ids = blobtest::leafIds(plan.tags, plan.channels);
    for (size_t i = 0; i < ids.size(); ++i)
        if (ids[i] == 0xFFFFFFFFu) return fail("channel " + plan.channels[i] + " is no tag of the tree");
    std::ofstream out(outFile, std::ios::binary);
    out.write(reinterpret_cast<const char*>(blob.data()), static_cast<std::streamsize>(blob.size()));
    if (!out) return fail("cannot write " + outFile);
    std::printf("configuration blob %s: %zu bytes, PLC %s at %s:%u, %zu channels, symbol file %zu bytes\n",
                outFile.c_str(), blob.size(), plan.plcName.c_str(), plan.props.ip.c_str(), plan.props.port,
                plan.channels.size(), plan.symbolFile.size());
    return 0;
}
