// A device object connected to a simulated PLC, for the tests of the device
// commands and the channel rebinding commands. The PLC "Plant" (description
// below) is loaded into the simulated AGLink library; the device's host
// directory is a fresh temporary folder whose project/device/libAGLink40.so is
// a link to that same library, so the driver and the test share one
// simulator.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "AGLink40Sim.h"
#include "BlobBuilder.h"
#include "DevData.h"
#include "PanelControl.h"
#include "PanelRtdb.h"
#include "siemensconvertlayer.h"

namespace cmdtest {

// The simulated PLC. Paths given to the simulator's control functions are
// below the PLC ("DB1.Arr[2]"); paths in commands carry the PLC's own name.
inline const char* plantDescription()
{
    return R"(AGLSIM-PLC 1
plc Plant {
  address 192.168.0.10 port 102 rack 0 slot 1
  db DB1 {
    Real Speed = 12.5
    Int Count = 7
    Bool Flag = true
    String[20] Name = "pump"
    WString[20] Label = "label"
    LReal Precise = 0.25
    Array[0..5] of Int Arr
    Array[1..2, 1..3] of Int M
    Array[0..3] of String[10] Names
    DTL Stamp = 2024-01-31-08:05:09.0
    Date_And_Time Moment = 2024-01-31-08:05:09.007
    Struct {
      Bool On
      DInt Rpm = 1500
    } Motor
    DInt Locked readonly = 5
  }
  db DB2 {
    Array[0..5] of Int Arr
    Real Speed = 1.5
    String[20] Name = "fan"
    Struct {
      Bool On
      DInt Rpm = 900
    } Motor
  }
  db DB3 readonly {
    Int Fixed = 3
  }
  db DB4 {
    Array[0..1] of Struct {
      Int A
      Int B
    } Pumps
  }
}
)";
}

// The device's tag tree: what an import of Plant would have given.
inline blobtest::TagSet plantTags()
{
    blobtest::TagSet t;
    for (const char* db : {"DB1", "DB2"}) {
        std::string p = db;
        t.add(p + ".Speed", "REAL").add(p + ".Name", "STR").addArray(p + ".Arr", "INT", {{0, 5}});
        t.add(p + ".Motor.On", "BOOL").add(p + ".Motor.Rpm", "DINT");
    }
    t.add("DB1.Count", "INT").add("DB1.Flag", "BOOL").add("DB1.Label", "WSTR").add("DB1.Precise", "LREAL");
    t.addArray("DB1.M", "INT", {{1, 2}, {1, 3}});
    t.addArray("DB1.Names", "STR", {{0, 3}});
    t.add("DB1.Locked", "DINT");
    // Last, so that the leaf ids before it stay.
    t.structArray("DB4.Pumps", {{0, 1}}).add("DB4.Pumps.A", "INT").add("DB4.Pumps.B", "INT");
    return t;
}

inline std::vector<uint8_t> readBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Simulator value of a tag below the PLC, as text ("" when unknown).
inline std::string simValue(const std::string& path)
{
    char buf[512];
    int len = 0;
    if (SIM_GetTagValue("Plant", path.c_str(), buf, sizeof buf, &len) != 0) return std::string();
    return std::string(buf, static_cast<size_t>(len));
}

inline void setSimValue(const std::string& path, const std::string& value)
{
    ASSERT_EQ(SIM_SetTagValue("Plant", path.c_str(), value.c_str()), 0) << path << " = " << value;
}

class DeviceFixture : public ::testing::Test {
protected:
    // Channels the device is configured with (tree paths); the default is
    // none, tests of channels set their own before SetUp.
    std::vector<std::string> m_channels;

    void SetUp() override
    {
        ASSERT_EQ(SIM_Reset(), 0);
        char error[256] = {0};
        ASSERT_EQ(SIM_LoadPlcText(plantDescription(), error, sizeof error), 0) << error;
        for (int i = 0; i <= 5; ++i) {
            setSimValue("DB1.Arr[" + std::to_string(i) + "]", std::to_string(10 + i));
            setSimValue("DB2.Arr[" + std::to_string(i) + "]", std::to_string(20 + i));
        }
        for (int r = 1; r <= 2; ++r)
            for (int c = 1; c <= 3; ++c)
                setSimValue("DB1.M[" + std::to_string(r) + "," + std::to_string(c) + "]", std::to_string(r * 10 + c));

        char tmpl[] = "/tmp/varnel-cmd-XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        m_dir = tmpl;
        std::filesystem::create_directories(m_dir + "/project/device");
        std::filesystem::create_symlink(VARNEL_AGLSIM_PATH, m_dir + "/project/device/libAGLink40.so");
        panel::setDirectory(m_dir);
        panel::clearLog();

        const std::string symbols = m_dir + "/plant.sym";
        ASSERT_EQ(SIM_SaveSymbolFile("Plant", symbols.c_str()), 0);
        blobtest::BlobPlan plan;
        plan.props.ip = "192.168.0.10";
        plan.props.port = 102;
        plan.props.rack = 0;
        plan.props.slot = 1;
        plan.plcName = "Plant";
        plan.tags = plantTags();
        plan.channels = m_channels;
        plan.symbolFile = readBytes(symbols);
        plan.aglinkLib.clear();
        m_blob = blobtest::buildBlob(plan);

        m_dev = new SiemensConvertLayer("Dev1", &m_rtdb);
        ASSERT_EQ(m_dev->InitDevice(m_blob.data(), static_cast<int>(m_blob.size())), 0);
        m_rtdb.setChannelCount(static_cast<int>(m_channels.size()));
    }

    void TearDown() override
    {
        if (m_dev != nullptr) {
            m_dev->CleanupDevice();
            delete m_dev;
        }
        EXPECT_EQ(SIM_GetOpenHandleCount(SIM_HANDLES_ACCESSES), 0);
        std::error_code ec;
        if (!m_dir.empty()) std::filesystem::remove_all(m_dir, ec);
    }

    int cmd(const std::string& text) { return m_dev->DevIOCtrl(text.c_str()); }

    stDevData& devData() { return *m_dev->GetDevData(); }

    // A host variable's value: a number (int or double) or a text.
    double number(const std::string& name)
    {
        panel::HostValue v = m_rtdb.variable(name);
        return v.type == DATATYPE_INT ? v.i : v.d;
    }
    std::string text(const std::string& name) { return m_rtdb.variable(name).s; }

    // Connected at once, so that tests see one settled device.
    void connect() { ASSERT_EQ(m_dev->UpdataCommunication(nullptr), 0); }

    panel::PanelRtdb m_rtdb;
    SiemensConvertLayer* m_dev = nullptr;
    std::string m_dir;
    std::vector<uint8_t> m_blob;
};

}  // namespace cmdtest
