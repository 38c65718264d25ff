// Faults met while connecting and scanning, injected through the simulated
// AGLink library: a refused password (never logged), a lost link and the
// reconnect, a PLC that accepts only secure communication, a group with one
// failing access, a failed write, and more devices than driver numbers.
#include <cstring>
#include <dlfcn.h>
#include <thread>

#include "ScanFixture.h"

using simtest::ScanFixture;

namespace {

bool logMentions(const std::string& text)
{
    for (const panel::LogLine& line : panel::logLines()) {
        if (line.text.find(text) != std::string::npos || line.device.find(text) != std::string::npos ||
            line.function.find(text) != std::string::npos)
            return true;
    }
    return false;
}

std::vector<std::string> someChannels()
{
    return {"PLC.DB1.I", "PLC.DB1.R", "PLC.DB1.Str", "PLC.DB1.Si", "PLC.DB1.Arr[0]"};
}

using ScanFaults = ScanFixture;

TEST_F(ScanFaults, RefusedPasswordIsReportedAndNeverLogged)
{
    const std::string good = "Pw-Secret-1";
    const std::string bad = "Wrong-Pass-9";
    plc.password = good;
    installSimulator();
    blobtest::BlobPlan plan = blobFor(someChannels());
    plan.props.password = bad;
    auto d = makeDevice("Dev1", someChannels(), &plan);
    EXPECT_EQ(d->collectAll(), -1005);
    EXPECT_EQ(d->collectAll(), -1005);
    EXPECT_TRUE(logMentions("API_SetPassword"));
    EXPECT_TRUE(logMentions("API_UnSetPassword"));
    EXPECT_FALSE(logMentions(bad));
    EXPECT_EQ(d->host.channelHistory(0).size(), 0u);
    EXPECT_EQ(d->device->cleanup(), 0);

    panel::clearLog();
    plan.props.password = good;
    auto ok = makeDevice("Dev2", someChannels(), &plan);
    EXPECT_EQ(ok->collectAll(), 0);
    EXPECT_EQ(ok->value("PLC.DB1.I").d, -1234);
    EXPECT_EQ(ok->writeDouble("PLC.DB1.I", 5), 0);
    EXPECT_EQ(sim.tag("PLC_1", "DB1.I"), "5");
    EXPECT_FALSE(logMentions(good));
    EXPECT_EQ(ok->device->cleanup(), 0);
    EXPECT_EQ(sim.SIM_GetOpenHandleCount(SIM_HANDLES_ALL), 0);
}

TEST_F(ScanFaults, LostLinkDuringAReadIsRebuiltByTheNextScan)
{
    installSimulator();
    auto d = makeDevice("Dev1", someChannels());
    ASSERT_EQ(d->collectAll(), 0);
    ASSERT_EQ(sim.SIM_InjectError("AGL_Symbolic_ReadMixEx", 1, AGL40_E_NO_RESPONSE), 0);
    EXPECT_EQ(d->collectAll(), 4);
    EXPECT_EQ(d->host.channelHistory(0).size(), 1u);

    sim.SIM_ClearCallLog();
    ASSERT_EQ(sim.SIM_SetTagValue("PLC_1", "DB1.I", "99"), 0);
    EXPECT_EQ(d->collectAll(), 0);
    EXPECT_EQ(d->value("PLC.DB1.I").d, 99);
    // Only the PLC connection was taken down and made again.
    const std::string log = sim.callLog();
    EXPECT_NE(log.find("AGL_PLCDisconnect"), std::string::npos) << log;
    EXPECT_NE(log.find("AGL_PLCConnectEx"), std::string::npos) << log;
    EXPECT_EQ(log.find("AGL_ExitAdapter"), std::string::npos) << log;
    EXPECT_EQ(log.find("AGL_CloseDevice"), std::string::npos) << log;
    EXPECT_EQ(log.find("AGL_OpenDevice"), std::string::npos) << log;

    // A PLC that is gone: the scans report the failed reconnect until it is
    // back.
    ASSERT_EQ(sim.SIM_SetPlcOnline("PLC_1", 0), 0);
    EXPECT_EQ(d->collectAll(), 4);
    EXPECT_EQ(d->collectAll(), -1004);
    ASSERT_EQ(sim.SIM_SetPlcOnline("PLC_1", 1), 0);
    EXPECT_EQ(d->collectAll(), 0);
    EXPECT_EQ(d->device->cleanup(), 0);
    EXPECT_EQ(sim.SIM_GetOpenHandleCount(SIM_HANDLES_ALL), 0);
}

TEST_F(ScanFaults, SecureOnlyPlcNeedsSecureCommunication)
{
    plc.secureRequired = true;
    installSimulator();
    auto plain = makeDevice("Plain", someChannels());
    EXPECT_EQ(plain->collectAll(), -1006);
    EXPECT_TRUE(logMentions("Remote-Connect Fail Para: "));
    EXPECT_FALSE(simtest::exists(deviceDir + "libssl.so.3"));
    EXPECT_EQ(plain->device->cleanup(), 0);

    blobtest::BlobPlan plan = blobFor(someChannels());
    plan.props.secure = 1;
    plan.libSsl = blobtest::Bytes(300, 0x55);
    plan.libCrypto = blobtest::Bytes(400, 0x66);
    auto secure = makeDevice("Secure", someChannels(), &plan);
    EXPECT_EQ(secure->collectAll(), 0);
    EXPECT_EQ(secure->value("PLC.DB1.R").d, 1.5);
    EXPECT_EQ(simtest::readFile(deviceDir + "libssl.so.3"), simtest::Bytes(300, 0x55));
    EXPECT_EQ(simtest::readFile(deviceDir + "libcrypto.so.3"), simtest::Bytes(400, 0x66));
    EXPECT_EQ(secure->device->cleanup(), 0);
    EXPECT_EQ(sim.SIM_GetOpenHandleCount(SIM_HANDLES_ALL), 0);
}

TEST_F(ScanFaults, GroupWithOneFailingAccessHandsBackTheOthers)
{
    installSimulator();
    auto d = makeDevice("Dev1", someChannels());
    ASSERT_EQ(d->collectAll(), 0);
    for (int c = 0; c < 5; ++c) ASSERT_EQ(d->host.channelHistory(c).size(), 1u);
    ASSERT_EQ(sim.SIM_SetTagValue("PLC_1", "DB1.I", "11"), 0);
    // The REAL's getter fails once: its access is flagged, its channel is not
    // handed back; the others are.
    ASSERT_EQ(sim.SIM_InjectError("AGL_Symbolic_GetAccessBufferFloat32", 1, AGL40_E_INVALID_DATA), 0);
    EXPECT_EQ(d->collectAll(), 6);
    const std::vector<std::size_t> once = {2, 1, 2, 2, 2};
    for (int c = 0; c < 5; ++c) EXPECT_EQ(d->host.channelHistory(c).size(), once[c]) << c;
    EXPECT_EQ(d->value("PLC.DB1.I").d, 11);
    EXPECT_TRUE(panel::logContains("LOG_TRACE DATA_PARSE_ERROR GetDataBySymRWBuffer [PLC_1.DB1.R: "));
    // The next read hands it back again.
    EXPECT_EQ(d->collectAll(), 0);
    for (int c = 0; c < 5; ++c) EXPECT_EQ(d->host.channelHistory(c).size(), once[c] + 1) << c;
    EXPECT_EQ(d->value("PLC.DB1.R").d, 1.5);
    EXPECT_EQ(d->device->cleanup(), 0);
}

TEST_F(ScanFaults, FailedWriteIsReportedAndChangesNothing)
{
    installSimulator();
    auto d = makeDevice("Dev1", someChannels());
    ASSERT_EQ(sim.SIM_InjectError("AGL_Symbolic_WriteMixEx", 1, AGL40_E_ACCESS_DENIED), 0);
    EXPECT_EQ(d->writeDouble("PLC.DB1.I", 42), 4);
    EXPECT_EQ(sim.tag("PLC_1", "DB1.I"), "-1234");
    EXPECT_TRUE(logMentions("API_Symbolic_WriteMixEx"));
    // Writes wait for the scan to rebuild the connection.
    EXPECT_EQ(d->writeDouble("PLC.DB1.I", 42), 11);
    EXPECT_EQ(d->collectAll(), 0);
    EXPECT_EQ(d->writeDouble("PLC.DB1.I", 42), 0);
    EXPECT_EQ(sim.tag("PLC_1", "DB1.I"), "42");
    EXPECT_EQ(d->device->cleanup(), 0);
}

TEST_F(ScanFaults, DriverNumbersRunOutAt256DevicesAndComeBack)
{
    // A PLC with the one tag the devices read.
    plc.dbs[0].members.resize(8);  // ... DB1.I is the eighth member
    installSimulator();
    const std::vector<std::string> one = {"PLC.DB1.I"};
    blobtest::BlobPlan plan = blobFor(one);
    std::vector<std::unique_ptr<simtest::HostDevice>> devices;
    for (int i = 0; i < 256; ++i) {
        devices.push_back(makeDevice("D" + std::to_string(i), one, &plan));
        ASSERT_EQ(devices.back()->collectAll(), 0) << i;
    }
    EXPECT_TRUE(simtest::exists(deviceDir + "s7plus_tagbin_d255p0.bin"));
    auto extra = makeDevice("D256", one, &plan);
    EXPECT_EQ(extra->collectAll(), -10005);
    EXPECT_EQ(extra->collectAll(), -10005);
    // A device cleaned up gives its number back.
    EXPECT_EQ(devices[17]->device->cleanup(), 0);
    EXPECT_EQ(extra->collectAll(), 0);
    EXPECT_EQ(extra->value("PLC.DB1.I").d, -1234);
    EXPECT_EQ(extra->device->cleanup(), 0);
    for (auto& d : devices) d->device->cleanup();
    EXPECT_EQ(sim.SIM_GetOpenHandleCount(SIM_HANDLES_ALL), 0);
}

// A failing parameter call answers -10007 and keeps no connection, so the
// next scan sets the device up again and reads.
TEST_F(ScanFaults, FailedParameterCallsAreRetriedByTheNextScan)
{
    installSimulator();
    auto d = makeDevice("Dev1", someChannels());
    for (const char* function : {"AGL_GetParas", "AGL_SetParas"}) {
        SCOPED_TRACE(function);
        ASSERT_EQ(sim.SIM_InjectError(function, 1, AGL40_E_PARAMETER), 0);
        EXPECT_EQ(d->collectAll(), -10007);
        EXPECT_TRUE(logMentions(std::string("API_") + (function + 4)));
        EXPECT_EQ(d->host.channelHistory(0).size(), 0u);
        EXPECT_EQ(d->collectAll(), 0);
        EXPECT_EQ(d->value("PLC.DB1.I").d, -1234);
        EXPECT_EQ(d->device->cleanup(), 0);
        EXPECT_EQ(sim.SIM_GetOpenHandleCount(SIM_HANDLES_ALL), 0);
        d = makeDevice("Dev1", someChannels());
    }
    EXPECT_EQ(d->device->cleanup(), 0);
}

// The entry of the device's PLC number in AGLink's parameter block, as the
// simulator keeps it after the driver set it up.
TEST_F(ScanFaults, ParameterEntryAsAGLinkKeepsIt)
{
    installSimulator();
    blobtest::BlobPlan plan = blobFor(someChannels());
    plan.props.sendDelay = 1234;
    auto d = makeDevice("Dev1", someChannels(), &plan);
    ASSERT_EQ(d->collectAll(), 0);

    using GetDevType = int (*)(int);
    using GetParas = int (*)(int, int, void*, int);
    const auto getDevType = reinterpret_cast<GetDevType>(dlsym(sim.handle, "AGL_GetDevType"));
    const auto getParas = reinterpret_cast<GetParas>(dlsym(sim.handle, "AGL_GetParas"));
    ASSERT_NE(getDevType, nullptr);
    ASSERT_NE(getParas, nullptr);
    // The one entry that carries the blob's address.
    const std::string ip = plan.props.ip;
    int found = 0;
    for (int devNr = 0; devNr < 256; ++devNr) {
        if (getDevType(devNr) != 21) continue;
        unsigned char block[512] = {0};
        ASSERT_EQ(getParas(devNr, 21, block, 512), 0);
        for (int plcNr = 0; plcNr < 4; ++plcNr) {
            const unsigned char* entry = block + plcNr * 128;
            if (std::string(reinterpret_cast<const char*>(entry + 32), ip.size()) != ip) continue;
            ++found;
            uint32_t delay = 0, flags = 0xFFFFFFFF;
            uint16_t plcNumber = 0xFFFF, port = 0;
            std::memcpy(&delay, entry, 4);
            std::memcpy(&plcNumber, entry + 6, 2);
            std::memcpy(&port, entry + 100, 2);
            std::memcpy(&flags, entry + 108, 4);
            EXPECT_EQ(delay, 1234u);
            EXPECT_EQ(plcNumber, plcNr);
            EXPECT_EQ(entry[8], 0x28);
            EXPECT_EQ(entry[16], 0);
            for (std::size_t i = ip.size(); i < 64; ++i) EXPECT_EQ(entry[32 + i], 0) << i;
            EXPECT_EQ(port, plan.props.port);
            EXPECT_EQ(flags, 0u);  // no secure communication
        }
    }
    EXPECT_EQ(found, 1);
    EXPECT_EQ(d->device->cleanup(), 0);
}

}  // namespace
