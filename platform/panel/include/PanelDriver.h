// The panel stand-in's side of loading a run-time driver: the library with
// its three exports, and one device driven in the host's order of calls.
#pragma once

#include <string>
#include <vector>

#include "DevCtrlIntf.h"

namespace panel {

// A driver library opened with dlopen; its three exports bound by name.
class DriverLibrary {
public:
    explicit DriverLibrary(const std::string& path);
    ~DriverLibrary();
    DriverLibrary(const DriverLibrary&) = delete;
    DriverLibrary& operator=(const DriverLibrary&) = delete;

    bool loaded() const { return m_create && m_destroy && m_version; }
    const std::string& error() const { return m_error; }
    const std::string& path() const { return m_path; }

    IDeviceCtrl* CreateDeviceCtrl(const char* name, IDevRtdbCtrl* host) const;
    int DestroyDeviceCtrl(IDeviceCtrl* device) const;
    int GetInterfaceVersion(int version, IDeviceCtrl* device) const;

private:
    std::string m_path;
    std::string m_error;
    void* m_handle = nullptr;
    PFN_CreateDeviceCtrl m_create = nullptr;
    PFN_DestroyDeviceCtrl m_destroy = nullptr;
    PFN_GetInterfaceVersion m_version = nullptr;
};

// One device of the host: created on construction; CleanupDevice and
// DestroyDeviceCtrl run on destruction unless done before.
class PanelDevice {
public:
    PanelDevice(const DriverLibrary& library, const std::string& name, IDevRtdbCtrl* host);
    ~PanelDevice();
    PanelDevice(const PanelDevice&) = delete;
    PanelDevice& operator=(const PanelDevice&) = delete;

    IDeviceCtrl* device() const { return m_device; }
    IDeviceCtrl3* device3() const;  // null unless the interface version is 3

    int version(int hostVersion);
    int init(const std::vector<unsigned char>& blob);
    int init(const unsigned char* blob, int length);
    int refChange(const std::vector<int>& refs);
    int refAll(int channels);  // every channel referenced
    int collect(const std::vector<int>& flags);
    int command(const char* text);
    int write(int channel, DATATYPE type, void* value);
    int readSync(const std::vector<int>& channels, std::vector<stValue>& values);
    int cleanup();
    int destroy();

private:
    const DriverLibrary& m_library;
    IDeviceCtrl* m_device = nullptr;
    int m_interfaceVersion = 0;
    bool m_cleaned = false;
};

}  // namespace panel
