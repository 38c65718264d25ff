// Device control benchmarks at 10,000 and 100,000 channels (one channel per
// leaf of blocks of 100 members), so that the ratio shows how the cost grows
// (linear: about 10x for 10x the channels).
//   DevSave:     GetDevDataBlob (properties, tag store, channel ids, files)
//   DevLoad:     LoadDevData of that blob into a fresh control
//   DevList:     SvrGetChlInfo of every channel
//   DevDelete:   SvrDeleteChlInfo of 10,000 indices spread over the table
//   DevCheck:    CheckDevConfig with every library file present
#include <benchmark/benchmark.h>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>

#include "DataTypeList.h"
#include "DeviceTagAddress.h"
#include "ScratchDir.h"
#include "SiemensS7PlusDeviceCtrl.h"
#include "SvrExports.h"
#include "WinStringConvert.h"
#include "interface_wraper.h"
#include "support/TypeListGen.h"

namespace {

using Control = std::unique_ptr<SiemensS7Plus::SiemensS7PlusDeviceCtrl, DEVICE::DevCtrlDeleter>;

// The plug-in's folder, with the library files the configuration check looks
// for; empty when it could not be made.
const CString& folder()
{
    static const ScratchDir scratch;
    static const CString dir = [] {
        const std::filesystem::path& path = scratch.path();
        if (path.empty()) return CString();
        for (const char* name :
             {"AGLink40.dll", "libAGLink40.so", "libssl-3.dll", "libcrypto-3.dll", "libssl.so.3", "libcrypto.so.3"})
            std::ofstream((path / name).string()) << "image";
        CString out;
        Utf8ToWide((path / "").string(), out);
        return out;
    }();
    return dir;
}

struct Fixture {
    std::shared_ptr<InteriorDataTypeList> list;
    std::vector<CString> paths;
    std::vector<uint8_t> blob;
};

const Fixture& fixture(uint32_t channels)
{
    static std::map<uint32_t, Fixture> cache;
    Fixture& f = cache[channels];
    if (f.list) return f;
    const typegen::Generated g = typegen::makeBlocks(channels / 100, 100);
    f.list = std::make_shared<InteriorDataTypeList>();
    f.list->initDataTypeList(g.types, g.mainName);
    for (const std::string& p : g.leafPaths) {
        CString w;
        Utf8ToWide(p, w);
        f.paths.push_back(w);
    }
    return f;
}

// A control with the fixture's tree and one channel per leaf.
Control configured(const Fixture& f)
{
    Control control(new SiemensS7Plus::SiemensS7PlusDeviceCtrl(folder()));
    control->TagStore()->initParsedTree(f.list);
    for (const CString& p : f.paths) control->AddChannelByPath(p);
    return control;
}

// False, the run skipped with an error, when the plug-in's folder is missing.
bool haveFolder(benchmark::State& state)
{
    if (!folder().IsEmpty()) return true;
    state.SkipWithError("no scratch folder for the plug-in");
    return false;
}

void label(benchmark::State& state)
{
    state.SetItemsProcessed(state.iterations() * state.range(0));
    state.counters["channels"] = static_cast<double>(state.range(0));
}

void DevSave(benchmark::State& state)
{
    if (!haveFolder(state)) return;
    Control control = configured(fixture(uint32_t(state.range(0))));
    for (auto _ : state) {
        CByteArray blob;
        control->GetDevDataBlob(blob);
        benchmark::DoNotOptimize(blob.GetData());
    }
    label(state);
}

void DevLoad(benchmark::State& state)
{
    if (!haveFolder(state)) return;
    Control source = configured(fixture(uint32_t(state.range(0))));
    CByteArray blob;
    source->GetDevDataBlob(blob);
    for (auto _ : state) {
        state.PauseTiming();
        Control control(new SiemensS7Plus::SiemensS7PlusDeviceCtrl(folder()));
        state.ResumeTiming();
        benchmark::DoNotOptimize(control->LoadDevData(blob));
        state.PauseTiming();
        control.reset();
        state.ResumeTiming();
    }
    label(state);
}

// A host record whose control (made by the exports) holds the fixture's tree.
SiemensS7Plus::SiemensS7PlusDeviceCtrl& recordWithTree(SvrDevRecord& record, const Fixture& f)
{
    SvrInitDevSet(&record);
    using Wrapper = DEVICE::interface_wraper<SiemensS7Plus::SiemensS7PlusDeviceCtrl>;
    auto& control = static_cast<Wrapper*>(static_cast<DEVICE::DevCtrlInterface*>(record.pDevCtrl))->wrapped();
    control.TagStore()->initParsedTree(f.list);
    return control;
}

void DevList(benchmark::State& state)
{
    const Fixture& f = fixture(uint32_t(state.range(0)));
    SvrDevRecord record;
    auto& control = recordWithTree(record, f);
    for (const CString& p : f.paths) control.AddChannelByPath(p);
    for (auto _ : state) {
        CIntArray all;
        CChlInfoArray out;
        benchmark::DoNotOptimize(SvrGetChlInfo(&record, &all, &out));
    }
    SvrExitDevRun(&record);
    label(state);
}

void DevDelete(benchmark::State& state)
{
    const Fixture& f = fixture(uint32_t(state.range(0)));
    SvrDevRecord record;
    auto& control = recordWithTree(record, f);
    const int step = int(state.range(0) / 10000);
    for (auto _ : state) {
        state.PauseTiming();
        control.DeleteAllChannels();
        for (const CString& p : f.paths) control.AddChannelByPath(p);
        CIntArray indices;
        for (int i = 9999; i >= 0; --i) indices.Add(i * step);
        state.ResumeTiming();
        benchmark::DoNotOptimize(SvrDeleteChlInfo(&record, &indices));
    }
    SvrExitDevRun(&record);
    label(state);
}

void DevCheck(benchmark::State& state)
{
    if (!haveFolder(state)) return;
    Control control = configured(fixture(uint32_t(state.range(0))));
    for (auto _ : state) benchmark::DoNotOptimize(control->CheckDevConfig());
    label(state);
}

}  // namespace

BENCHMARK(DevSave)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(DevLoad)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(DevList)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(DevDelete)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(DevCheck)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
