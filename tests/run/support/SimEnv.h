// Test environment of the run-time driver against the simulated AGLink
// library: a host directory of its own (host directory + "/project/device/"),
// the simulator as the driver loads it from there, and the simulator's
// control exports bound by name. Header only; needs dlopen.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <dlfcn.h>
#include <fstream>
#include <ftw.h>
#include <iterator>
#include <stdexcept>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "AGLink40Sim.h"

namespace simtest {

using Bytes = std::vector<unsigned char>;

inline Bytes readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) return Bytes();
    const std::streamoff size = in.tellg();
    Bytes bytes(size > 0 ? static_cast<std::size_t>(size) : 0u);
    in.seekg(0);
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return bytes;
}

inline void writeFile(const std::string& path, const Bytes& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

inline bool exists(const std::string& path)
{
    struct stat st;
    return ::stat(path.c_str(), &st) == 0;
}

inline ino_t inodeOf(const std::string& path)
{
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 ? st.st_ino : 0;
}

// A fresh host directory with its "project/device/" folder.
inline std::string makeHostDir()
{
    char templ[] = "/tmp/varnel-scan-XXXXXX";
    const char* dir = ::mkdtemp(templ);
    if (dir == nullptr) throw std::runtime_error("mkdtemp failed");
    std::string base(dir);
    ::mkdir((base + "/project").c_str(), 0755);
    ::mkdir((base + "/project/device").c_str(), 0755);
    return base;
}

// Removes a host directory made by makeHostDir with everything in it.
inline void removeTree(const std::string& dir)
{
    if (dir.rfind("/tmp/varnel-scan-", 0) != 0) return;
    ::nftw(
        dir.c_str(), [](const char* path, const struct stat*, int, struct FTW*) { return ::remove(path); }, 16,
        FTW_DEPTH | FTW_PHYS);
}

// The simulator's control exports of one loaded library file.
struct SimApi {
    void* handle = nullptr;
#define SIMTEST_FN(name) decltype(&::name) name = nullptr;
    SIMTEST_FN(SIM_Reset)
    SIMTEST_FN(SIM_LoadPlcText)
    SIMTEST_FN(SIM_ChangePlcProgram)
    SIMTEST_FN(SIM_RemovePlc)
    SIMTEST_FN(SIM_SetPlcOnline)
    SIMTEST_FN(SIM_SetTagValue)
    SIMTEST_FN(SIM_GetTagValue)
    SIMTEST_FN(SIM_GetWriteLog)
    SIMTEST_FN(SIM_ClearWriteLog)
    SIMTEST_FN(SIM_InjectError)
    SIMTEST_FN(SIM_ClearInjectedErrors)
    SIMTEST_FN(SIM_InjectPartialRead)
    SIMTEST_FN(SIM_SetLatency)
    SIMTEST_FN(SIM_EnableCallLog)
    SIMTEST_FN(SIM_GetCallLog)
    SIMTEST_FN(SIM_ClearCallLog)
    SIMTEST_FN(SIM_GetCallCount)
    SIMTEST_FN(SIM_GetOpenHandleCount)
    SIMTEST_FN(SIM_GetDeviceLevel)
#undef SIMTEST_FN

    // Opens the library file (the same instance the driver loads from that
    // path) and binds the control exports.
    bool open(const std::string& path)
    {
        handle = dlopen(path.c_str(), RTLD_NOW);
        if (handle == nullptr) return false;
#define SIMTEST_BIND(name) name = reinterpret_cast<decltype(name)>(dlsym(handle, #name));
        SIMTEST_BIND(SIM_Reset)
        SIMTEST_BIND(SIM_LoadPlcText)
        SIMTEST_BIND(SIM_ChangePlcProgram)
        SIMTEST_BIND(SIM_RemovePlc)
        SIMTEST_BIND(SIM_SetPlcOnline)
        SIMTEST_BIND(SIM_SetTagValue)
        SIMTEST_BIND(SIM_GetTagValue)
        SIMTEST_BIND(SIM_GetWriteLog)
        SIMTEST_BIND(SIM_ClearWriteLog)
        SIMTEST_BIND(SIM_InjectError)
        SIMTEST_BIND(SIM_ClearInjectedErrors)
        SIMTEST_BIND(SIM_InjectPartialRead)
        SIMTEST_BIND(SIM_SetLatency)
        SIMTEST_BIND(SIM_EnableCallLog)
        SIMTEST_BIND(SIM_GetCallLog)
        SIMTEST_BIND(SIM_ClearCallLog)
        SIMTEST_BIND(SIM_GetCallCount)
        SIMTEST_BIND(SIM_GetOpenHandleCount)
        SIMTEST_BIND(SIM_GetDeviceLevel)
#undef SIMTEST_BIND
        return SIM_Reset && SIM_GetDeviceLevel;
    }

    // Loads a PLC description; the error text on failure.
    std::string loadPlc(const std::string& text) const
    {
        return load(SIM_LoadPlcText, text);
    }
    // Downloads a changed program into the running PLC of the description
    // (its connections stay); the error text on failure.
    std::string changeProgram(const std::string& text) const
    {
        return load(SIM_ChangePlcProgram, text);
    }
    std::string load(int (*loader)(const char*, char*, int), const std::string& text) const
    {
        char error[512] = {0};
        if (loader(text.c_str(), error, sizeof error) != 0) return error[0] ? error : "failed";
        return std::string();
    }

    std::string tag(const std::string& plc, const std::string& path) const
    {
        std::vector<char> buffer(70000);
        int length = 0;
        if (SIM_GetTagValue(plc.c_str(), path.c_str(), buffer.data(), static_cast<int>(buffer.size()), &length) != 0)
            return "<error>";
        return std::string(buffer.data(), static_cast<std::size_t>(length));
    }

    std::string text(int (*getter)(char*, int, int*)) const
    {
        int length = 0;
        getter(nullptr, 0, &length);
        std::vector<char> buffer(static_cast<std::size_t>(length) + 1);
        if (getter(buffer.data(), static_cast<int>(buffer.size()), &length) != 0) return std::string();
        return std::string(buffer.data(), static_cast<std::size_t>(length));
    }
    std::string callLog() const
    {
        return text(SIM_GetCallLog);
    }
    std::string writeLog() const
    {
        return text(SIM_GetWriteLog);
    }
};

}  // namespace simtest
