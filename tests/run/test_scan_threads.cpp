// Two devices of one process connecting, scanning and writing on two host
// threads at once: only the process-wide AGLink state (load count, driver
// numbers, library files) is shared, under the driver's one mutex. Run under
// ThreadSanitizer by the tsan preset.
#include <atomic>
#include <chrono>
#include <thread>

#include "ScanFixture.h"

using simtest::ScanFixture;

namespace {

using ScanThreads = ScanFixture;

TEST_F(ScanThreads, TwoDevicesConnectAndScanOnTwoThreads)
{
    // The library comes from the blobs: both devices race to load (and one
    // of them to write) it.
    const std::vector<std::string> channels = {"PLC.DB1.I", "PLC.DB1.R", "PLC.DB1.Str", "PLC.DB1.Arr[-1]"};
    const blobtest::BlobPlan plan = blobFor(channels, true);
    auto a = makeDevice("A", channels, &plan);
    auto b = makeDevice("B", channels, &plan);
    std::atomic<int> failures{0};
    std::atomic<int> ready{0};
    auto run = [&](simtest::HostDevice* d, double value) {
        ++ready;
        while (ready.load() < 2) std::this_thread::yield();
        // The first scans connect; the simulator may not hold the PLC yet.
        int r = d->collectAll();
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (r != 0 && std::chrono::steady_clock::now() < until) {
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            r = d->collectAll();
        }
        EXPECT_EQ(r, 0) << d->device->device();
        if (r != 0) ++failures;
        for (int i = 0; i < 20; ++i) {
            if (d->collectAll() != 0) ++failures;
            if (d->writeDouble("PLC.DB1.Arr[-1]", value + i) != 0) ++failures;
        }
    };
    // Load the PLC as soon as the library is on disk (written by a device).
    std::thread ta(run, a.get(), 100);
    std::thread tb(run, b.get(), 200);
    for (int i = 0; i < 20000 && !sim.handle; ++i) {
        if (simtest::readFile(libPath) == simImage && sim.open(libPath)) {
            loadPlc();
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ta.join();
    tb.join();
    EXPECT_EQ(failures.load(), 0);
    EXPECT_EQ(a->value("PLC.DB1.R").d, 1.5);
    EXPECT_EQ(b->value("PLC.DB1.I").d, -1234);
    EXPECT_TRUE(simtest::exists(deviceDir + "s7plus_tagbin_d0p0.bin"));
    EXPECT_TRUE(simtest::exists(deviceDir + "s7plus_tagbin_d1p0.bin"));
    std::thread ca([&] { EXPECT_EQ(a->device->cleanup(), 0); });
    std::thread cb([&] { EXPECT_EQ(b->device->cleanup(), 0); });
    ca.join();
    cb.join();
    ASSERT_NE(sim.handle, nullptr);
    EXPECT_EQ(sim.SIM_GetOpenHandleCount(SIM_HANDLES_ALL), 0);
}

}  // namespace
