// Fixture of the driver's end-to-end tests: the driver library loaded as the
// panel's run time loads it, a host directory of the test's own with the
// simulated AGLink library in "project/device/", a simulated PLC with a tag
// of every supported kind, and devices made from blobs of that PLC.
// Needs VARNEL_DRIVER_PATH and AGLSIM_PATH.
#pragma once

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

#include "BlobBuilder.h"
#include "PanelControl.h"
#include "PanelDriver.h"
#include "PanelRtdb.h"
#include "SimEnv.h"
#include "SimPlc.h"

namespace simtest {

inline const panel::DriverLibrary& driverLibrary()
{
    static panel::DriverLibrary library(VARNEL_DRIVER_PATH);
    return library;
}

// Host value type of a channel of everyTypePlc(): texts for the string and
// date-and-time tags, integers for the booleans, doubles for the rest.
inline DATATYPE hostTypeOf(const std::string& path)
{
    static const char* const texts[] = {"PLC.DB1.Str", "PLC.DB1.Gb", "PLC.DB1.Ws", "PLC.DB1.Dt"};
    for (const char* t : texts) {
        if (path == t) return DATATYPE_STRING;
    }
    if (path == "PLC.DB1.Flag" || path.find(".On") != std::string::npos) return DATATYPE_INT;
    return DATATYPE_DOUBLE;
}

// DB2 of the group and scan tests: Big (Array[1..250] of INT), the REALs Up
// 2.5, Down -2.5 and Small 0.4.
inline blobtest::SimDb scanDb()
{
    blobtest::SimDb db;
    db.name = "DB2";
    blobtest::SimMember big = blobtest::SimMember::elem("Big", "Int", "INT");
    big.dims = {{1, 250}};
    db.members.push_back(big);
    db.members.push_back(blobtest::SimMember::elem("Up", "Real", "REAL", "2.5"));
    db.members.push_back(blobtest::SimMember::elem("Down", "Real", "REAL", "-2.5"));
    db.members.push_back(blobtest::SimMember::elem("Small", "Real", "REAL", "0.4"));
    return db;
}

// One host with its device.
struct HostDevice {
    panel::PanelRtdb host;
    std::unique_ptr<panel::PanelDevice> device;
    std::vector<std::string> channels;

    int collectAll() { return device->collect(std::vector<int>(channels.size(), 1)); }
    // How many values each channel got handed so far.
    std::vector<std::size_t> handedCounts() const
    {
        std::vector<std::size_t> n;
        for (std::size_t i = 0; i < channels.size(); ++i) n.push_back(host.channelHistory(static_cast<int>(i)).size());
        return n;
    }
    int indexOf(const std::string& path) const
    {
        for (std::size_t i = 0; i < channels.size(); ++i)
            if (channels[i] == path) return static_cast<int>(i);
        return -1;
    }
    panel::HostValue value(const std::string& path) const { return host.channel(indexOf(path)); }
    int writeDouble(const std::string& path, double v) { return device->write(indexOf(path), DATATYPE_DOUBLE, &v); }
    int writeInt(const std::string& path, int v) { return device->write(indexOf(path), DATATYPE_INT, &v); }
    int writeText(const std::string& path, const std::string& v)
    {
        std::vector<char> text(v.begin(), v.end());
        text.push_back('\0');
        return device->write(indexOf(path), DATATYPE_STRING, text.data());
    }
};

class ScanFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(driverLibrary().loaded()) << driverLibrary().error();
        hostDir = makeHostDir();
        deviceDir = hostDir + "/project/device/";
        libPath = deviceDir + "libAGLink40.so";
        static const Bytes image = readFile(AGLSIM_PATH);
        simImage = image;
        ASSERT_GT(simImage.size(), 1000u);
        panel::setDirectory(hostDir);
        panel::setManualClock(true);
        panel::clearLog();
        plc = blobtest::everyTypePlc();
    }
    void TearDown() override
    {
        panel::setManualClock(false);
        removeTree(hostDir);
    }

    // Puts the simulator at the library path (as if an earlier run had
    // written it) and loads the PLC into it.
    void installSimulator()
    {
        writeFile(libPath, simImage);
        ASSERT_TRUE(sim.open(libPath));
        sim.SIM_Reset();
        loadPlc();
    }
    void loadPlc() { ASSERT_EQ(sim.loadPlc(blobtest::plcDescription(plc)), ""); }

    // Without section 7 (the library is on disk); withLibrary puts the
    // simulator's image into it.
    blobtest::BlobPlan blobFor(const std::vector<std::string>& channels, bool withLibrary = false) const
    {
        blobtest::BlobPlan plan = blobtest::blobPlanOf(plc, channels);
        if (withLibrary) {
            plan.aglinkLib = simImage;
        } else {
            plan.omit.insert(blobtest::SEC_AGLINKLIB);
        }
        return plan;
    }

    // A device initialised with the blob, its channels referenced and typed.
    std::unique_ptr<HostDevice> makeDevice(const std::string& name, const std::vector<std::string>& channels,
                                           const blobtest::BlobPlan* plan = nullptr)
    {
        auto d = std::make_unique<HostDevice>();
        d->channels = channels;
        d->host.setChannelCount(static_cast<int>(channels.size()));
        for (std::size_t i = 0; i < channels.size(); ++i)
            d->host.setChannelType(static_cast<int>(i), hostTypeOf(channels[i]));
        d->device = std::make_unique<panel::PanelDevice>(driverLibrary(), name, &d->host);
        EXPECT_EQ(d->device->version(1), 3);
        const blobtest::BlobPlan own = blobFor(channels);
        EXPECT_EQ(d->device->init(blobtest::buildBlob(plan ? *plan : own)), 0);
        EXPECT_EQ(d->device->refAll(static_cast<int>(channels.size())), 0);
        return d;
    }

    std::string hostDir;
    std::string deviceDir;
    std::string libPath;
    Bytes simImage;
    SimApi sim;
    blobtest::SimPlcPlan plc;
};

}  // namespace simtest
