// varnel_make_blob DIR: writes sample configuration blobs of the sample tag
// set into DIR, one per format the run-time driver reads:
//   blob_20000.bin  type list (section 100) and channel names in the trailer
//   blob_30000.bin  tag store (0xFFFF) and channel leaf ids (0xFFFE)
//   blob_40000.bin  channel names in the trailer, resolved in the tree of an
//                   earlier blob
//   blob_bad.bin    a blob whose container length runs past its end
// Each channel list is PLC.DB1.Speed, PLC.DB1.Arr[2], PLC.DB1.Motors[2].Rpm;
// the PLC's own name is S7_1500.
#include <cstdio>
#include <fstream>
#include <string>

#include "BlobBuilder.h"

namespace {

bool save(const std::string& path, const blobtest::Bytes& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: varnel_make_blob DIR\n");
        return 2;
    }
    const std::string dir = argv[1];
    blobtest::BlobPlan plan;
    plan.tags = blobtest::sampleTags();
    plan.plcName = "S7_1500";
    plan.channels = {"PLC.DB1.Speed", "PLC.DB1.Arr[2]", "PLC.DB1.Motors[2].Rpm"};
    bool ok = true;
    for (uint32_t format : {20000u, 30000u, 40000u}) {
        plan.format = format;
        ok = save(dir + "/blob_" + std::to_string(format) + ".bin", blobtest::buildBlob(plan)) && ok;
    }
    plan.format = 30000;
    blobtest::Bytes bad = blobtest::buildBlob(plan);
    blobtest::putU32(bad, 8, static_cast<uint32_t>(bad.size()));
    ok = save(dir + "/blob_bad.bin", bad) && ok;
    if (!ok) std::fprintf(stderr, "varnel_make_blob: cannot write into %s\n", dir.c_str());
    return ok ? 0 : 1;
}
