// Scan benchmarks (see scan.cmake). Figures: the 100-channel scan's time
// over the baseline's, and the 10,000-channel sweep's over the 1,000-channel
// sweep's (at most 11 for linear growth).
#include <algorithm>
#include <benchmark/benchmark.h>
#include <memory>
#include <string>
#include <vector>

#include "AGLink40.h"
#include "BlobBuilder.h"
#include "PanelControl.h"
#include "SimEnv.h"
#include "SimPlc.h"
#include "siemensconvertlayer.h"

namespace {

// A host that answers value types and drops the values handed to it.
class NullHost : public IDevRtdbCtrl {
public:
    // Value types indexed by channel number, filled by Device in the same order as its leaf paths,
    // so channel i answers the type of paths[i].
    std::vector<DATATYPE> types;
    // Counts every value handed in through any SetValueByChannel overload; the value itself is
    // dropped.
    long long handed = 0;
    // Every by-name call, and every by-channel getter other than the type, answers -1.
    int GetValueTypeByName(const char*, DATATYPE&) override { return -1; }
    int GetValueByName(const char*, int&) override { return -1; }
    int GetValueByName(const char*, double&) override { return -1; }
    int GetValueByName(const char*, std::string&) override { return -1; }
    int SetValueByName(const char*, int) override { return -1; }
    int SetValueByName(const char*, double) override { return -1; }
    int SetValueByName(const char*, std::string&) override { return -1; }
    int GetValueTypeByChannel(int c, DATATYPE& t) override
    {
        // A negative channel, or one past the end of types, answers -1 and leaves t as it was.
        if (c < 0 || static_cast<std::size_t>(c) >= types.size()) return -1;
        t = types[static_cast<std::size_t>(c)];
        return 0;
    }
    int GetValueByChannel(int, int&) override { return -1; }
    int GetValueByChannel(int, double&) override { return -1; }
    int GetValueByChannel(int, std::string&) override { return -1; }
    // Each setter only counts the call and answers 0, so no scan fails for the host's sake.
    int SetValueByChannel(int, int) override
    {
        ++handed;
        return 0;
    }
    int SetValueByChannel(int, double) override
    {
        ++handed;
        return 0;
    }
    int SetValueByChannel(int, std::string&) override
    {
        ++handed;
        return 0;
    }
    int GetValueIDByChannel(int, int&) override { return -1; }
};

// One member kind: the type name the simulator's PLC description gets, the tag type given to the
// blob, and the host type NullHost answers for channels of that kind.
struct Kind {
    const char* sim;
    const char* tag;
    DATATYPE host;
};
// Ten kinds in a fixed order: plcOf and hostTypeOfPath both pick a kind by its index here, so
// reordering changes both alike but adding a kind changes every member's modulus. For example,
// member M13 is kind 13 % 10 = 3, a Bool, answered as DATATYPE_INT.
const Kind kKinds[] = {
    {"Int", "INT", DATATYPE_DOUBLE},        {"Real", "REAL", DATATYPE_DOUBLE},
    {"DInt", "DINT", DATATYPE_DOUBLE},      {"Bool", "BOOL", DATATYPE_INT},
    {"String[20]", "STR", DATATYPE_STRING}, {"LReal", "LREAL", DATATYPE_DOUBLE},
    {"UInt", "UINT", DATATYPE_DOUBLE},      {"WString[10]", "WSTR", DATATYPE_STRING},
    {"Counter", "UINT", DATATYPE_DOUBLE},   {"Date_And_Time", "STR", DATATYPE_STRING},
};

// The process's simulated PLC environment: a host directory whose
// "project/device/libAGLink40.so" is the simulator.
struct Environment {
    std::string hostDir;
    simtest::SimApi sim;
    // Makes the host directory, links the simulator library in as project/device/libAGLink40.so
    // and opens it there, then resets it, turns its call log off and points the panel at the
    // directory; a failed link or open throws.
    Environment()
    {
        hostDir = simtest::makeHostDir();
        const std::string lib = hostDir + "/project/device/libAGLink40.so";
        if (::symlink(AGLSIM_PATH, lib.c_str()) != 0 || !sim.open(lib)) throw std::runtime_error("simulator");
        sim.SIM_Reset();
        sim.SIM_EnableCallLog(0);
        panel::setDirectory(hostDir);
    }
    // Removes the whole host directory, with the link and any files written into it.
    ~Environment() { simtest::removeTree(hostDir); }
    static Environment& get()
    {
        // Made on the first call, from Device or baseline, and shared by every benchmark of the
        // process until it exits.
        static Environment e;
        return e;
    }
};

// n members cycling through the kinds (mixed), or arrays of them (sweep).
blobtest::SimPlcPlan plcOf(int n, bool arrays)
{
    blobtest::SimPlcPlan plan;
    // The name tells the size and layout apart, e.g. PB100m for 100 mixed members, PB1000a for the
    // 1,000-channel sweep.
    plan.plcName = "PB" + std::to_string(n) + (arrays ? "a" : "m");
    // Each PLC of the process at an address of its own.
    plan.ip =
        "10." + std::to_string(arrays ? 2 : 1) + "." + std::to_string((n >> 8) & 0xFF) + "." + std::to_string(n & 0xFF);
    blobtest::SimDb db;
    db.name = "B";
    const int kinds = static_cast<int>(sizeof kKinds / sizeof kKinds[0]);
    if (arrays) {
        for (int k = 0; k < kinds; ++k) {
            blobtest::SimMember m = blobtest::SimMember::elem("A" + std::to_string(k), kKinds[k].sim, kKinds[k].tag);
            // Each kind becomes one array indexed from 1 to n / 10, with integer division: n =
            // 1000 gives A0 to A9 of 100 elements each, and n = 1005 would give the same.
            m.dims = {{1, n / kinds}};
            db.members.push_back(m);
        }
    } else {
        // Mixed layout: members M0 to M(n-1), member i of kind i % 10.
        for (int i = 0; i < n; ++i) {
            const Kind& k = kKinds[i % kinds];
            db.members.push_back(blobtest::SimMember::elem("M" + std::to_string(i), k.sim, k.tag));
        }
    }
    plan.dbs.push_back(db);
    return plan;
}

DATATYPE hostTypeOfPath(const blobtest::SimPlcPlan& plan, const std::string& path)
{
    // PLC.B.M<i> or PLC.B.A<k>[j]
    const std::string name = path.substr(6);
    const int kinds = static_cast<int>(sizeof kKinds / sizeof kKinds[0]);
    int k = 0;
    if (name[0] == 'M') {
        // M<i> maps back through i % 10, the same rule plcOf used to give the member its kind.
        k = std::stoi(name.substr(1)) % kinds;
    } else {
        // A<k>[j] takes the digits between 'A' and '[' as the kind: "PLC.B.A3[7]" gives "A3[7]",
        // find('[') = 2, substr(1, 1) = "3", a Bool.
        k = std::stoi(name.substr(1, name.find('[') - 1));
    }
    (void)plan;
    return kKinds[k].host;
}

// One connected device whose channels are every leaf of the PLC.
struct Device {
    NullHost host;
    std::unique_ptr<SiemensConvertLayer> dev;
    std::vector<std::string> paths;
    std::vector<int> flags;

    // Loads the plan into the simulator, sets the host's types from the leaf paths, builds the
    // blob without its SEC_AGLINKLIB section and starts the device from it; any failure throws,
    // with the simulator's own message for a refused PLC text.
    Device(const blobtest::SimPlcPlan& plan)
    {
        Environment& env = Environment::get();
        char error[256] = {0};
        if (env.sim.SIM_LoadPlcText(blobtest::plcDescription(plan).c_str(), error, sizeof error) != 0)
            throw std::runtime_error(error);
        paths = blobtest::leafPaths(plan);
        for (const std::string& p : paths) host.types.push_back(hostTypeOfPath(plan, p));
        blobtest::BlobPlan blob = blobtest::blobPlanOf(plan, paths);
        blob.omit.insert(blobtest::SEC_AGLINKLIB);
        const blobtest::Bytes bytes = blobtest::buildBlob(blob);
        dev = std::make_unique<SiemensConvertLayer>("Bench", &host);
        if (dev->InitDevice(bytes.data(), static_cast<int>(bytes.size())) != 0) throw std::runtime_error("init");
        // Every channel is given a reference of 1 before the first scan.
        std::vector<int> refs(paths.size(), 1);
        dev->ChannelRefChange(refs.data(), static_cast<int>(refs.size()));
        // One flag of 1 per channel, handed to every later CollectDevData.
        flags.assign(paths.size(), 1);
        // One scan per group of 100 channels, rounded up (1,000 channels give 10 scans, 1,005 give
        // 11), so the device has read every group once before any timing starts.
        for (std::size_t g = 0; g < (paths.size() + 99) / 100; ++g) {
            if (scan() != 0) throw std::runtime_error("first sweep");
        }
    }
    // Runs CleanupDevice before the unique_ptr destroys the layer.
    ~Device() { dev->CleanupDevice(); }
    int scan() { return dev->CollectDevData(flags.data(), static_cast<int>(flags.size())); }
};

void BM_ScanGroupOf100(benchmark::State& state)
{
    // 100 mixed members make a single group, so each iteration is one CollectDevData of one group.
    Device d(plcOf(100, false));
    long long n = 0;
    for (auto _ : state) {
        if (d.scan() != 0) state.SkipWithError("scan failed");
        // Clearing the panel log every 4,096 scans happens inside the timed loop, so its cost is
        // spread over those scans in the figure.
        if (++n % 4096 == 0) panel::clearLog();
    }
    panel::clearLog();
    state.counters["channels"] = 100;
}
BENCHMARK(BM_ScanGroupOf100);

// The same 100 tags through the simulator alone: one mixed read and one
// typed getter per tag.
// n tags (mixed members, or arrays for the sweep), read in mixed reads of 100.
void baseline(benchmark::State& state, int n, bool arrays)
{
    const blobtest::SimPlcPlan plan = plcOf(n, arrays);
    Environment& env = Environment::get();
    char error[256] = {0};
    // The load's result is not checked; a refused PLC shows up later as a failed connect or read.
    env.sim.SIM_LoadPlcText(blobtest::plcDescription(plan).c_str(), error, sizeof error);
    void* h = env.sim.handle;
// Looks each entry point up by name in the simulator's open library and casts it to the matching
// <name>_t type.
#define BIND(name) auto name = reinterpret_cast<name##_t>(dlsym(h, #name))
    BIND(AGL_SetDevType);
    BIND(AGL_GetParas);
    BIND(AGL_SetParas);
    BIND(AGL_OpenDevice);
    BIND(AGL_DialUp);
    BIND(AGL_InitAdapter);
    BIND(AGL_PLCConnectEx);
    BIND(AGL_PLCDisconnect);
    BIND(AGL_ExitAdapter);
    BIND(AGL_HangUp);
    BIND(AGL_CloseDevice);
    BIND(AGL_Symbolic_LoadAGLinkSymbolsFromFile);
    BIND(AGL_Symbolic_CreateAccessByPath);
    BIND(AGL_Symbolic_GetAccessBufferSize);
    BIND(AGL_Symbolic_GetAccessElementValueType);
    BIND(AGL_Symbolic_FreeHandle);
    BIND(AGL_Symbolic_ReadMixEx);
    BIND(AGL_Symbolic_GetAccessBufferInt16);
    BIND(AGL_Symbolic_GetAccessBufferFloat32);
    BIND(AGL_Symbolic_GetAccessBufferInt32);
    BIND(AGL_Symbolic_GetAccessBufferUInt8);
    BIND(AGL_Symbolic_GetAccessBufferString8);
    BIND(AGL_Symbolic_GetAccessBufferFloat64);
    BIND(AGL_Symbolic_GetAccessBufferUInt16);
    BIND(AGL_Symbolic_GetAccessBufferString16);
    BIND(AGL_Symbolic_GetAccessBufferS7_Counter);
    BIND(AGL_Symbolic_GetAccessBufferS7_Date_and_TimeParts);
#undef BIND
    // Separate device numbers for the mixed and the array baseline.
    const int dev = arrays ? 201 : 200;
    AGL_SetDevType(dev, 21);
    unsigned char block[512] = {0};
    // Reads back the device's parameter block, then writes in the plan's address at offset 32, the
    // byte at offset 8 and the port at offset 100 in host byte order before setting it again.
    AGL_GetParas(dev, 21, block, 512);
    std::memcpy(block + 32, plan.ip.data(), plan.ip.size());
    block[8] = 0x28;
    const uint16_t port = 102;
    std::memcpy(block + 100, &port, 2);
    AGL_SetParas(dev, 21, block, 512);
    int conn = -1;
    AGL_OpenDevice(dev);
    AGL_DialUp(dev, 1, 0);
    AGL_InitAdapter(dev, 1, 0);
    // A failed connect marks the run as skipped with an error, but setup still goes on.
    if (AGL_PLCConnectEx(dev, 0, 0, 1, &conn, 1, 0) != 0) state.SkipWithError("connect");
    const std::string symPath = env.hostDir + "/baseline.bin";
    // The symbol file for the plan is written into the host directory and loaded as sym.
    simtest::writeFile(symPath, blobtest::symbolFile(plan));
    int sym = 0;
    AGL_Symbolic_LoadAGLinkSymbolsFromFile(symPath.c_str(), &sym);
    std::vector<SymbolicRW_t> records;
    std::vector<std::vector<unsigned char>> buffers;
    std::vector<int> types;
    for (const std::string& p : blobtest::leafPaths(plan)) {
        // Replaces the leading "PLC" of each leaf path with the plan's PLC name, e.g. "PLC.B.M5"
        // becomes "PB100m.B.M5".
        const std::string path = plan.plcName + p.substr(3);
        int access = 0, pos = 0, size = 0, vt = -1;
        AGL_Symbolic_CreateAccessByPath(sym, path.c_str(), &access, &pos);
        AGL_Symbolic_GetAccessBufferSize(access, &size);
        AGL_Symbolic_GetAccessElementValueType(access, &vt);
        // One buffer per tag, sized as the access handle asks; the value type is stored alongside
        // to pick the getter later.
        buffers.emplace_back(static_cast<std::size_t>(size));
        SymbolicRW_t r;
        std::memset(&r, 0, sizeof r);
        r.AccessHandle = access;
        r.BufferLen = size;
        records.push_back(r);
        types.push_back(vt);
    }
    // Each record's buffer pointer is set once all buffers exist.
    for (std::size_t i = 0; i < records.size(); ++i) records[i].Buffer = buffers[i].data();
    char text[512];
    uint16_t wide[512];
    for (auto _ : state) {
        // Reads the tags 100 at a time, the last read taking what is left: 100 tags give one read,
        // 1,000 give ten.
        for (std::size_t from = 0; from < records.size(); from += 100) {
            const std::size_t to = std::min(records.size(), from + 100);
            int result = 0;
            if (AGL_Symbolic_ReadMixEx(conn, records.data() + from, static_cast<int>(to - from), &result, 1, 0) != 0)
                state.SkipWithError("read");
            for (std::size_t i = from; i < to; ++i) {
                const SymbolicRW_t& r = records[i];
                int len = 0;
                // One typed getter per tag, chosen by the value type the access reported; a type
                // not listed here is read but not decoded.
                switch (types[i]) {
                    case AGL40_VT_INT16: {
                        int16_t v;
                        AGL_Symbolic_GetAccessBufferInt16(r.AccessHandle, r.Buffer, r.BufferLen, 0, &v);
                        benchmark::DoNotOptimize(v);
                        break;
                    }
                    case AGL40_VT_FLOAT32: {
                        float v;
                        AGL_Symbolic_GetAccessBufferFloat32(r.AccessHandle, r.Buffer, r.BufferLen, 0, &v);
                        benchmark::DoNotOptimize(v);
                        break;
                    }
                    case AGL40_VT_INT32: {
                        int32_t v;
                        AGL_Symbolic_GetAccessBufferInt32(r.AccessHandle, r.Buffer, r.BufferLen, 0, &v);
                        benchmark::DoNotOptimize(v);
                        break;
                    }
                    case AGL40_VT_UINT8: {
                        uint8_t v;
                        AGL_Symbolic_GetAccessBufferUInt8(r.AccessHandle, r.Buffer, r.BufferLen, 0, &v);
                        benchmark::DoNotOptimize(v);
                        break;
                    }
                    case AGL40_VT_STRING8:
                        AGL_Symbolic_GetAccessBufferString8(r.AccessHandle, r.Buffer, r.BufferLen, 0, text, r.BufferLen,
                                                            &len);
                        break;
                    case AGL40_VT_FLOAT64: {
                        double v;
                        AGL_Symbolic_GetAccessBufferFloat64(r.AccessHandle, r.Buffer, r.BufferLen, 0, &v);
                        benchmark::DoNotOptimize(v);
                        break;
                    }
                    case AGL40_VT_UINT16: {
                        uint16_t v;
                        AGL_Symbolic_GetAccessBufferUInt16(r.AccessHandle, r.Buffer, r.BufferLen, 0, &v);
                        benchmark::DoNotOptimize(v);
                        break;
                    }
                    case AGL40_VT_STRING16:
                        AGL_Symbolic_GetAccessBufferString16(r.AccessHandle, r.Buffer, r.BufferLen, 0, wide,
                                                             r.BufferLen, &len);
                        break;
                    case AGL40_VT_S7_NUMBER: {
                        uint16_t v;
                        AGL_Symbolic_GetAccessBufferS7_Counter(r.AccessHandle, r.Buffer, r.BufferLen, 0, &v);
                        benchmark::DoNotOptimize(v);
                        break;
                    }
                    case AGL40_VT_S7_DATETIME: {
                        uint16_t y, ms;
                        uint8_t mo, d, wd, hh, mi, ss;
                        AGL_Symbolic_GetAccessBufferS7_Date_and_TimeParts(r.AccessHandle, r.Buffer, r.BufferLen, 0, &y,
                                                                          &mo, &d, &wd, &hh, &mi, &ss, &ms);
                        benchmark::DoNotOptimize(y);
                        break;
                    }
                    default:
                        break;
                }
            }
        }
    }
    // Frees the handles and closes the connection in the reverse order of their setup.
    for (const SymbolicRW_t& r : records) AGL_Symbolic_FreeHandle(r.AccessHandle);
    AGL_Symbolic_FreeHandle(sym);
    AGL_PLCDisconnect(conn, 1, 0);
    AGL_ExitAdapter(dev, 1, 0);
    AGL_HangUp(dev, 1, 0);
    AGL_CloseDevice(dev);
    state.counters["channels"] = static_cast<double>(records.size());
}

void BM_BaselineMixedReadAndGetters(benchmark::State& state)
{
    // The same 100 mixed members as BM_ScanGroupOf100, so the two figures can be set side by side.
    baseline(state, 100, false);
}
BENCHMARK(BM_BaselineMixedReadAndGetters);

// The simulator's own share of a sweep: the same tags, mixed reads of 100.
void BM_BaselineSweep(benchmark::State& state)
{
    // The same array PLC as BM_SweepAllGroups for the same argument, through the simulator alone.
    baseline(state, static_cast<int>(state.range(0)), true);
}
BENCHMARK(BM_BaselineSweep)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

// One sweep: every group of the device read once. A function of its own so
// that callgrind can count its instructions alone
// (--toggle-collect='*sweepOnce*').
__attribute__((noinline)) int sweepOnce(Device& d, int groups)
{
    // Answers the number of scans that failed; 0 when every group was read.
    int failed = 0;
    for (int g = 0; g < groups; ++g) {
        if (d.scan() != 0) ++failed;
    }
    return failed;
}

void BM_SweepAllGroups(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    Device d(plcOf(n, true));
    // Groups of 100 rounded up, the same count as the constructor's first sweep: 10,000 channels
    // give 100 scans per sweep.
    const int groups = (static_cast<int>(d.paths.size()) + 99) / 100;
    for (auto _ : state) {
        if (sweepOnce(d, groups) != 0) state.SkipWithError("scan failed");
        // The log is cleared after every sweep, inside the timed loop.
        panel::clearLog();
    }
    state.counters["channels"] = static_cast<double>(d.paths.size());
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(d.paths.size()));
}
BENCHMARK(BM_SweepAllGroups)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace
