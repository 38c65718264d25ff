// InitDevice benchmarks (see initdevice.cmake). Figures: time per InitDevice
// at 10,000 and 100,000 tags and channels, per format; their ratio shows the
// growth (at most 11 for linear).
#include <benchmark/benchmark.h>
#include <map>
#include <string>
#include <vector>

#include "BlobBuilder.h"
#include "DevExports.h"
#include "PanelRtdb.h"

namespace {

// Tags DB<k>.V<i> (100 blocks, REAL and DINT alternating), every one a channel.
const blobtest::Bytes& blobOf(uint32_t format, int tags)
{
    static std::map<std::pair<uint32_t, int>, blobtest::Bytes> cache;
    auto key = std::make_pair(format, tags);
    auto it = cache.find(key);
    if (it != cache.end()) return it->second;
    blobtest::BlobPlan plan;
    plan.format = format;
    plan.plcName = "S7_1500";
    for (int i = 0; i < tags; ++i) {
        std::string path = "DB" + std::to_string(i % 100) + ".V" + std::to_string(i);
        plan.tags.add(path, i % 2 ? "DINT" : "REAL");
        plan.channels.push_back("PLC." + path);
    }
    return cache[key] = blobtest::buildBlob(plan);
}

void InitDevice(benchmark::State& state)
{
    const uint32_t format = static_cast<uint32_t>(state.range(0));
    const int tags = static_cast<int>(state.range(1));
    const blobtest::Bytes& blob = blobOf(format, tags);
    panel::PanelRtdb host;
    for (auto _ : state) {
        IDeviceCtrl* device = CreateDeviceCtrl("Bench", &host);
        int r = device->InitDevice(blob.data(), static_cast<int>(blob.size()));
        if (r != 0) state.SkipWithError("InitDevice refused the blob");
        device->CleanupDevice();
        DestroyDeviceCtrl(device);
    }
    state.counters["tags"] = tags;
    state.counters["blob_bytes"] = static_cast<double>(blob.size());
}

}  // namespace

BENCHMARK(InitDevice)
    ->Args({30000, 10000})
    ->Args({30000, 100000})
    ->Args({20000, 10000})
    ->Args({20000, 100000})
    ->Unit(benchmark::kMillisecond)
    ->MinTime(1.0);
