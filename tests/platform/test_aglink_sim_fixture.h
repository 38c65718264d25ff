// Shared set-up of the simulated AGLink library's tests: a PLC with every
// data type, the connection walk, and helpers that read and write values
// through accesses, the typed getters and setters and mixed jobs.
#pragma once

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <random>
#include <string>
#include <vector>

#include "AGLink40.h"
#include "AGLink40Sim.h"

namespace aglsimtest {

// One PLC with every kind of variable the driver handles.
inline const char* kPlcText = R"(AGLSIM-PLC 1
cultures 1033 2052 reference 1033
plc "PLC_1" comment 1033 "Line controller" comment 2052 "线控制器" {
  address 192.168.0.10 port 102 rack 0 slot 1
  types {
    udt "Motor" comment 1033 "A motor" {
      Bool on
      Real speed comment 1033 "rpm"
      Struct { Int a
               USInt b } inner
    }
  }
  db "Data" comment 1033 "Process data" {
    Bool b = true
    Byte by = 16#7F
    Char c = "A"
    WChar wc = "中"
    SInt si = -5
    USInt usi = 200
    Int i = -1234 comment 1033 "An int" comment 2052 "整数"
    UInt ui = 60000
    Word w = 16#BEEF
    DInt di = -100000
    UDInt udi = 4000000000
    DWord dw = 16#DEADBEEF
    LInt li = -9000000000
    ULInt uli = 18000000000000000000
    LWord lw = 16#0123456789ABCDEF
    Real r = 2.5
    LReal lr = -1.25e100
    String[10] s = "hello"
    WString[8] ws = "wide 字"
    Date d = 2024-01-31
    Time t = -5000
    Time_Of_Day tod = 3600000
    LTime lt = 123456789
    LDT ldt = 1700000000000000000
    S5Time s5 = 1500
    Date_And_Time dt = 2024-01-31-08:05:09.007
    DTL dtl = 2024-02-29-23:59:58.123456789
    Int ro readonly = 7
    Array[-5..5] of Int arr
    Array[1..2, 0..3] of Real m
    Array[0..2] of String[4] names
    Array[0..1] of "Motor" motors
    Struct { Bool flag
             Array[0..1] of DTL stamps } st
    "Motor" motor
    Pointer p
  }
  db "MotorDB" of "Motor"
  db "Locked" readonly { Int x }
  tags {
    Bool "Start button"
    Timer T1
    Counter C1
  }
}
)";

// kPlcText with Data.i, the structure Data.st and the data block Locked
// withheld from the panel.
inline std::string withheldPlcText()
{
    // Each pair is a piece of kPlcText and the same piece with the withheld mark added.
    std::string text = kPlcText;
    const std::pair<const char*, const char*> marks[] = {
        {"    Int i = -1234", "    Int i withheld = -1234"},
        {"DTL stamps } st\n", "DTL stamps } st withheld\n"},
        {"db \"Locked\" readonly {", "db \"Locked\" readonly withheld {"},
    };
    // Only the first occurrence of each piece is replaced. A piece not found is skipped silently,
    // which returns a text without that mark.
    for (const auto& mark : marks) {
        const size_t at = text.find(mark.first);
        if (at != std::string::npos) text.replace(at, std::strlen(mark.first), mark.second);
    }
    return text;
}

inline std::string callLog()
{
    int len = 0;
    // The first call passes no buffer and only asks for the length. The string gets one extra byte
    // for the terminator and is then cut to the length the second call reports.
    SIM_GetCallLog(nullptr, 0, &len);
    std::string s(static_cast<size_t>(len) + 1, '\0');
    int n = 0;
    // A failed call gives an empty string, which makes log searches in the tests fail.
    if (SIM_GetCallLog(&s[0], static_cast<int>(s.size()), &n) != AGL40_SUCCESS) return std::string();
    s.resize(static_cast<size_t>(n));
    return s;
}

inline std::string tagValue(const char* plc, const char* path)
{
    char buf[1024];
    int len = 0;
    int rc = SIM_GetTagValue(plc, path, buf, sizeof buf, &len);
    // A failure returns "error" followed by the code, so a test comparing values shows the code in
    // its message.
    if (rc != AGL40_SUCCESS) return "error " + std::to_string(rc);
    return std::string(buf, static_cast<size_t>(len));
}

// Writes the PLC's parameter entry as the driver does.
inline int setParas(int dev, const char* ip, int port, bool secure, int plc = 0, int timeout = 3000)
{
    // The device type is only changed when needed, because AGL_SetDevType is refused on an open
    // device. This lets setParas rewrite the entry of a device that is already raised.
    if (AGL_GetDevType(dev) != AGL40_DEVTYPE_S7PLUS_TCPIP) {
        int rc = AGL_SetDevType(dev, AGL40_DEVTYPE_S7PLUS_TCPIP);
        if (rc != AGL40_SUCCESS) return rc;
    }
    // Fetches the whole block first, so the entries of the other PLC numbers keep their contents.
    std::vector<uint8_t> block(512, 0);
    int rc = AGL_GetParas(dev, AGL40_DEVTYPE_S7PLUS_TCPIP, block.data(), 512);
    if (rc != AGL40_SUCCESS) return rc;
    uint8_t* e = block.data() + plc * AGL40_PARAS_ENTRY_SIZE;
    uint32_t t = static_cast<uint32_t>(timeout);
    // The port is cut to 16 bits; the timeout, PLC number and port are copied in the host's byte
    // order.
    uint16_t p16 = static_cast<uint16_t>(plc), port16 = static_cast<uint16_t>(port);
    std::memcpy(e + AGL40_PARA_TIMEOUT_MS, &t, 4);
    std::memcpy(e + AGL40_PARA_PLCNR, &p16, 2);
    e[AGL40_PARA_CONNTYPE] = AGL40_CONNTYPE_S7PLUS;
    e[AGL40_PARA_RESERVED16] = 0;
    // The address field is zeroed before the address text is copied without its terminator, so a
    // shorter address ends in zeros.
    std::memset(e + AGL40_PARA_IPADDR, 0, AGL40_PARA_IPADDR_LEN);
    std::memcpy(e + AGL40_PARA_IPADDR, ip, std::strlen(ip));
    std::memcpy(e + AGL40_PARA_PORT, &port16, 2);
    uint32_t flags;
    std::memcpy(&flags, e + AGL40_PARA_FLAGS, 4);
    // Secure sets AGL40_FLAG_SECURE and clears AGL40_FLAG_LEGACY_FALLBACK while keeping the other
    // bits; non-secure clears every flag.
    flags = secure ? ((flags | AGL40_FLAG_SECURE) & ~AGL40_FLAG_LEGACY_FALLBACK) : 0;
    std::memcpy(e + AGL40_PARA_FLAGS, &flags, 4);
    return AGL_SetParas(dev, AGL40_DEVTYPE_S7PLUS_TCPIP, block.data(), 512);
}

// The three lower connection levels.
inline int openLevels(int dev)
{
    // Stops at the first step that fails and returns its code, leaving the device at the level
    // reached.
    int rc = AGL_OpenDevice(dev);
    if (rc == AGL40_SUCCESS) rc = AGL_DialUp(dev, 1, 0);
    if (rc == AGL40_SUCCESS) rc = AGL_InitAdapter(dev, 1, 0);
    return rc;
}

inline void closeLevels(int dev)
{
    // Return codes are ignored, so this can be called on a device at any level; steps that do not
    // apply are simply refused.
    AGL_ExitAdapter(dev, 1, 0);
    AGL_HangUp(dev, 1, 0);
    AGL_CloseDevice(dev);
}

// A temporary folder of the test's own, removed with everything in it.
class TempDir {
public:
    TempDir()
    {
        std::random_device rd;
        // Two random_device values in the name make clashes between concurrent test runs unlikely.
        dir_ = std::filesystem::temp_directory_path() / ("aglsim_" + std::to_string(rd()) + "_" + std::to_string(rd()));
        std::filesystem::create_directories(dir_);
    }
    ~TempDir()
    {
        std::error_code ec;
        // The error_code overload keeps the destructor from throwing if removal fails.
        std::filesystem::remove_all(dir_, ec);
    }
    std::string file(const std::string& name) const { return (dir_ / name).string(); }
    std::string path() const { return dir_.string(); }

private:
    std::filesystem::path dir_;
};

inline bool writeFile(const std::string& path, const std::string& text)
{
    std::ofstream f(path, std::ios::binary);
    f << text;
    // Reports the stream's state after the write, so a file that could not be opened or written
    // gives false.
    return static_cast<bool>(f);
}

inline std::string readFile(const std::string& path)
{
    std::ifstream f(path, std::ios::binary);
    // Reads the whole file as bytes; a file that cannot be opened gives an empty string.
    return std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

// A connected device 0 to PLC_1 with its symbols uploaded.
class SimFixture : public ::testing::Test {
protected:
    // Every test starts with a reset simulator and PLC_1 loaded, but no device raised and no
    // connection open; tests call connectPlc when they need one.
    void SetUp() override
    {
        ASSERT_EQ(SIM_Reset(), AGL40_SUCCESS);
        char err[256] = {};
        ASSERT_EQ(SIM_LoadPlcText(kPlcText, err, sizeof err), AGL40_SUCCESS) << err;
    }
    // The reset drops any connection, access or injected rule a test leaves behind.
    void TearDown() override { SIM_Reset(); }

    // Raises device dev to level 3, connects into conn_ and uploads the symbols into sym_, which
    // access and node then use.
    void connectPlc(int dev = 0)
    {
        ASSERT_EQ(setParas(dev, "192.168.0.10", 102, false), AGL40_SUCCESS);
        ASSERT_EQ(openLevels(dev), AGL40_SUCCESS);
        ASSERT_EQ(AGL_PLCConnectEx(dev, 0, 0, 1, &conn_, 1, 0), AGL40_SUCCESS);
        ASSERT_EQ(AGL_Symbolic_LoadAGLinkSymbolsFromPLC(conn_, &sym_), AGL40_SUCCESS);
    }

    int access(const std::string& path)
    {
        int h = 0, pos = 0;
        // A failed lookup is recorded as a test failure and returns 0, so the test goes on with an
        // invalid handle.
        EXPECT_EQ(AGL_Symbolic_CreateAccessByPath(sym_, path.c_str(), &h, &pos), AGL40_SUCCESS) << path;
        return h;
    }

    int node(const std::string& path)
    {
        int n = 0, pos = 0;
        EXPECT_EQ(AGL_Symbolic_GetNodeByPath(sym_, path.c_str(), &n, &pos), AGL40_SUCCESS) << path;
        return n;
    }

    std::vector<uint8_t> bufferOf(int acc)
    {
        int size = 0;
        EXPECT_EQ(AGL_Symbolic_GetAccessBufferSize(acc, &size), AGL40_SUCCESS);
        // The buffer is sized by the access itself and zero-filled.
        return std::vector<uint8_t>(static_cast<size_t>(size), 0);
    }

    int read(int acc, std::vector<uint8_t>& buf)
    {
        SymbolicRW_t r{};
        r.AccessHandle = acc;
        r.Buffer = buf.data();
        r.BufferLen = static_cast<int32_t>(buf.size());
        int result = 0;
        // A one-record mixed job on conn_. The call's return code is passed back, while the result
        // out-parameter and the record's Result are discarded.
        return AGL_Symbolic_ReadMixEx(conn_, &r, 1, &result, 1, 0);
    }

    int write(int acc, std::vector<uint8_t>& buf)
    {
        SymbolicRW_t r{};
        r.AccessHandle = acc;
        r.Buffer = buf.data();
        r.BufferLen = static_cast<int32_t>(buf.size());
        int result = 0;
        return AGL_Symbolic_WriteMixEx(conn_, &r, 1, &result, 1, 0);
    }

    // Both stay 0 until connectPlc or a test fills them.
    int conn_ = 0;
    int sym_ = 0;
};

}  // namespace aglsimtest
