// AGLink devices and connections: device type and parameter block, the four
// connection levels (open device, dial up, init adapter, PLC connect) taken
// in order, passwords, the OpenSSL path and the UTF-8 switch.
#include <algorithm>
#include <array>
#include <cstdio>
#include <map>
#include <set>

#include "sim_core.h"
#include "sim_plc.h"

using namespace aglsim;

namespace aglsim {

namespace {

// One simulated device. The parameter block holds one entry of AGL40_PARAS_ENTRY_SIZE bytes per
// PLC number, and type stays 0 until AGL_SetDevType sets it.
struct Device {
    int type = 0;
    std::array<uint8_t, AGL40_PARAS_SIZE> paras{};
    int level = 0;  // 0 closed, 1 open, 2 dialled up, 3 adapter initialised
};

// All device and connection state of the library. Connections are keyed by their handle, and the
// UTF-8 set records which function groups have UTF-8 enabled.
struct DeviceState {
    std::array<Device, AGL40_MAX_DEVICES> devices;
    std::map<int, Connection> connections;
    // The handle counter starts at 1 and is set back to 1 if it ever passes the largest int.
    int nextConnection = 1;
    std::string sslDirectory, sslCrypto, sslLibrary;
    std::set<int> utf8Groups;
};

// Function-local static, created on first use; resetDevices replaces its whole content.
DeviceState& ds()
{
    static DeviceState s;
    return s;
}

bool validDev(int dev)
{
    return dev >= 0 && dev < AGL40_MAX_DEVICES;
}

// Moves a device one level, from exactly 'from' to 'to'. It checks the device number first, then
// rejects a Wait of 0, then the current level. For example, a dial-up (from 1 to 2) on a closed
// device returns AGL40_E_SEQUENCE and leaves the level unchanged.
int levelStep(int dev, int wait, int from, int to)
{
    if (!validDev(dev)) return AGL40_E_DEVICE_NUMBER;
    if (wait == 0) return AGL40_E_PARAMETER;
    Device& d = ds().devices[static_cast<size_t>(dev)];
    if (d.level != from) return AGL40_E_SEQUENCE;
    d.level = to;
    return AGL40_SUCCESS;
}

bool hasConnections(int dev)
{
    // Scans every connection, since the map is keyed by handle and not by device.
    for (const auto& kv : ds().connections)
        if (kv.second.dev == dev) return true;
    return false;
}

// Strict dotted IPv4 text.
bool parseIp(const char* text, uint32_t& ip)
{
    uint32_t parts[4];
    const char* p = text;
    for (int i = 0; i < 4; ++i) {
        if (*p < '0' || *p > '9') return false;
        uint32_t v = 0;
        int n = 0;
        while (*p >= '0' && *p <= '9') {
            v = v * 10 + static_cast<uint32_t>(*p - '0');
            ++p;
            // The digit count stops the loop at the fourth digit, so v stays small and cannot
            // overflow before the range check.
            if (++n > 3) return false;
        }
        if (v > 255) return false;
        parts[i] = v;
        if (i < 3 && *p++ != '.') return false;
    }
    if (*p != '\0') return false;
    ip = (parts[0] << 24) | (parts[1] << 16) | (parts[2] << 8) | parts[3];
    return true;
}

// Opens a connection to the PLC described by parameter entry plcNr. Without rack and slot, only a
// PLC at rack 0, slot 0 matches. The device must be at level 3, and each device and PLC number
// pair may have only one connection at a time.
int connect(int dev, int plcNr, bool withRackSlot, int rack, int slot, int* connNr, int wait)
{
    if (!validDev(dev) || plcNr < 0 || plcNr >= AGL40_MAX_PLC_PER_DEVICE) return AGL40_E_DEVICE_NUMBER;
    if (!connNr || wait == 0) return AGL40_E_PARAMETER;
    Device& d = ds().devices[static_cast<size_t>(dev)];
    if (d.level != 3) return AGL40_E_SEQUENCE;
    for (const auto& kv : ds().connections)
        if (kv.second.dev == dev && kv.second.plcNr == plcNr) return AGL40_E_SEQUENCE;
    // The entry for plcNr starts at plcNr times the entry size, e.g. entry 2 starts at byte 2 *
    // AGL40_PARAS_ENTRY_SIZE.
    const uint8_t* e = d.paras.data() + static_cast<size_t>(plcNr) * AGL40_PARAS_ENTRY_SIZE;
    uint16_t entryPlc, port;
    uint32_t flags;
    // memcpy reads the fields in host byte order and at any alignment within the byte block.
    std::memcpy(&entryPlc, e + AGL40_PARA_PLCNR, 2);
    std::memcpy(&port, e + AGL40_PARA_PORT, 2);
    std::memcpy(&flags, e + AGL40_PARA_FLAGS, 4);
    // The entry must be S7Plus, must store its own index as its PLC number, and must have a
    // non-zero port.
    if (e[AGL40_PARA_CONNTYPE] != AGL40_CONNTYPE_S7PLUS || entryPlc != plcNr || port == 0) return AGL40_E_PARAMETER;
    // The buffer is one byte longer than the field and zero-filled, so a completely filled address
    // field still ends in a NUL.
    char ipText[AGL40_PARA_IPADDR_LEN + 1] = {};
    std::memcpy(ipText, e + AGL40_PARA_IPADDR, AGL40_PARA_IPADDR_LEN);
    uint32_t ip;
    if (!parseIp(ipText, ip)) return AGL40_E_PARAMETER;
    std::vector<LivePlc*> there = plcsAt(ip, port);
    LivePlc* target = nullptr;
    bool anyOnline = false;
    // PLCs that are offline are skipped. If several online PLCs match rack and slot, the last one
    // in the list is used.
    for (LivePlc* p : there) {
        if (!p->online) continue;
        anyOnline = true;
        int r = withRackSlot ? rack : 0;
        int s = withRackSlot ? slot : 0;
        if (p->rack == r && p->slot == s) target = p;
    }
    // No online PLC at the address means no response. An online PLC at another rack or slot gives
    // AGL40_E_NO_CPU instead.
    if (!anyOnline) return AGL40_E_NO_RESPONSE;
    if (!target) return AGL40_E_NO_CPU;
    const bool secure = (flags & AGL40_FLAG_SECURE) != 0;
    if (target->secureRequired && !secure) return AGL40_E_SECURE_REQUIRED;
    // A secure connection only needs the OpenSSL directory to be set; the library names are not
    // checked here.
    if (secure && ds().sslDirectory.empty()) return AGL40_E_SSL_NOT_CONFIGURED;
    Connection c;
    c.handle = ds().nextConnection++;
    if (ds().nextConnection <= 0) ds().nextConnection = 1;
    c.dev = dev;
    c.plcNr = plcNr;
    // The connection stores the PLC's session, not a pointer, so connectionTarget looks the PLC up
    // again on every use.
    c.plcSession = target->session;
    ds().connections[c.handle] = c;
    *connNr = c.handle;
    return AGL40_SUCCESS;
}

}  // namespace

// The returned pointer points into the map and stays valid until that connection is erased or
// resetDevices runs.
Connection* findConnection(int handle)
{
    auto it = ds().connections.find(handle);
    return it == ds().connections.end() ? nullptr : &it->second;
}

int connectionTarget(Connection& c, LivePlc*& plc)
{
    // Once a connection is marked lost it stays lost, even if a PLC with that session comes back
    // online.
    plc = c.lost ? nullptr : plcBySession(c.plcSession);
    if (!plc || !plc->online) {
        c.lost = true;
        plc = nullptr;
        return AGL40_E_CONNECTION_CLOSED;
    }
    return AGL40_SUCCESS;
}

size_t connectionCount()
{
    return ds().connections.size();
}

// Counts every device that is open or further along (level above 0).
size_t openDeviceCount()
{
    size_t n = 0;
    for (const Device& d : ds().devices)
        if (d.level > 0) ++n;
    return n;
}

int deviceLevel(int dev)
{
    if (!validDev(dev)) return AGL40_E_DEVICE_NUMBER;
    return ds().devices[static_cast<size_t>(dev)].level;
}

// Drops every connection, the OpenSSL path and the UTF-8 groups, and sets the handle counter back
// to 1.
void resetDevices()
{
    ds() = DeviceState();
}

bool utf8Enabled(int group)
{
    return ds().utf8Groups.count(group) != 0;
}

}  // namespace aglsim

// ---- Exports ------------------------------------------------------------------------

extern "C" {

AGL40_API int AGL40_CALL AGL_SetDevType(int DevNr, int DevType)
{
    // The device type can only change while the device is closed, and S7Plus over TCP/IP is the
    // only type accepted.
    return apiCall(FN_AGL_SetDevType, AGLSIM_ARGS(DevNr, DevType), [&] {
        if (!validDev(DevNr)) return AGL40_E_DEVICE_NUMBER;
        if (DevType != AGL40_DEVTYPE_S7PLUS_TCPIP) return AGL40_E_DEVICE_TYPE;
        Device& d = ds().devices[static_cast<size_t>(DevNr)];
        if (d.level != 0) return AGL40_E_SEQUENCE;
        d.type = DevType;
        return AGL40_SUCCESS;
    });
}

AGL40_API int AGL40_CALL AGL_GetDevType(int DevNr)
{
    // Returns the stored type itself as the result, which is 0 if it was never set.
    return apiCall(FN_AGL_GetDevType, AGLSIM_ARGS(DevNr), [&] {
        if (!validDev(DevNr)) return AGL40_E_DEVICE_NUMBER;
        return ds().devices[static_cast<size_t>(DevNr)].type;
    });
}

AGL40_API int AGL40_CALL AGL_GetParas(int DevNr, int DevType, void* Paras, int Len)
{
    // Len must cover at least one entry. The whole stored block is copied at most, and any caller
    // bytes beyond it are zero-filled.
    return apiCall(FN_AGL_GetParas, AGLSIM_ARGS(DevNr, DevType, Paras, Len), [&] {
        if (!validDev(DevNr)) return AGL40_E_DEVICE_NUMBER;
        Device& d = ds().devices[static_cast<size_t>(DevNr)];
        if (DevType != AGL40_DEVTYPE_S7PLUS_TCPIP || d.type != DevType) return AGL40_E_DEVICE_TYPE;
        if (!Paras || Len < AGL40_PARAS_ENTRY_SIZE) return AGL40_E_PARAMETER;
        size_t n = std::min<size_t>(static_cast<size_t>(Len), AGL40_PARAS_SIZE);
        std::memcpy(Paras, d.paras.data(), n);
        if (static_cast<size_t>(Len) > n)
            std::memset(static_cast<uint8_t*>(Paras) + n, 0, static_cast<size_t>(Len) - n);
        return AGL40_SUCCESS;
    });
}

AGL40_API int AGL40_CALL AGL_SetParas(int DevNr, int DevType, void* Paras, int Len)
{
    // A Len shorter than the block overwrites only its first Len bytes and leaves the rest of the
    // stored parameters as they were.
    return apiCall(FN_AGL_SetParas, AGLSIM_ARGS(DevNr, DevType, Paras, Len), [&] {
        if (!validDev(DevNr)) return AGL40_E_DEVICE_NUMBER;
        Device& d = ds().devices[static_cast<size_t>(DevNr)];
        if (DevType != AGL40_DEVTYPE_S7PLUS_TCPIP || d.type != DevType) return AGL40_E_DEVICE_TYPE;
        if (!Paras || Len < AGL40_PARAS_ENTRY_SIZE) return AGL40_E_PARAMETER;
        size_t n = std::min<size_t>(static_cast<size_t>(Len), AGL40_PARAS_SIZE);
        std::memcpy(d.paras.data(), Paras, n);
        return AGL40_SUCCESS;
    });
}

AGL40_API int AGL40_CALL AGL_OpenDevice(int DevNr)
{
    // Opening needs a device type that is set and supported, and moves the device from level 0 to
    // 1.
    return apiCall(FN_AGL_OpenDevice, AGLSIM_ARGS(DevNr), [&] {
        if (!validDev(DevNr)) return AGL40_E_DEVICE_NUMBER;
        Device& d = ds().devices[static_cast<size_t>(DevNr)];
        if (d.type != AGL40_DEVTYPE_S7PLUS_TCPIP) return AGL40_E_DEVICE_TYPE;
        if (d.level != 0) return AGL40_E_SEQUENCE;
        d.level = 1;
        return AGL40_SUCCESS;
    });
}

AGL40_API int AGL40_CALL AGL_CloseDevice(int DevNr)
{
    // Closing works only from level 1, so a device that has dialled up must hang up first.
    return apiCall(FN_AGL_CloseDevice, AGLSIM_ARGS(DevNr), [&] {
        if (!validDev(DevNr)) return AGL40_E_DEVICE_NUMBER;
        Device& d = ds().devices[static_cast<size_t>(DevNr)];
        if (d.level != 1) return AGL40_E_SEQUENCE;
        d.level = 0;
        return AGL40_SUCCESS;
    });
}

// The three level steps form the chain 1 to 2 (dial up), 2 to 1 (hang up) and 2 to 3 (init
// adapter).
AGL40_API int AGL40_CALL AGL_DialUp(int DevNr, int Wait, intptr_t UserVal)
{
    return apiCall(FN_AGL_DialUp, AGLSIM_ARGS(DevNr, Wait, UserVal), [&] { return levelStep(DevNr, Wait, 1, 2); });
}

AGL40_API int AGL40_CALL AGL_HangUp(int DevNr, int Wait, intptr_t UserVal)
{
    return apiCall(FN_AGL_HangUp, AGLSIM_ARGS(DevNr, Wait, UserVal), [&] { return levelStep(DevNr, Wait, 2, 1); });
}

AGL40_API int AGL40_CALL AGL_InitAdapter(int DevNr, int Wait, intptr_t UserVal)
{
    return apiCall(FN_AGL_InitAdapter, AGLSIM_ARGS(DevNr, Wait, UserVal), [&] { return levelStep(DevNr, Wait, 2, 3); });
}

AGL40_API int AGL40_CALL AGL_ExitAdapter(int DevNr, int Wait, intptr_t UserVal)
{
    return apiCall(FN_AGL_ExitAdapter, AGLSIM_ARGS(DevNr, Wait, UserVal), [&] {
        // The adapter cannot be shut down while this device still has connections. An invalid
        // device number skips this check and gets its error from levelStep.
        if (validDev(DevNr) && hasConnections(DevNr)) return AGL40_E_SEQUENCE;
        return levelStep(DevNr, Wait, 3, 2);
    });
}

AGL40_API int AGL40_CALL AGL_PLCConnect(int DevNr, int PlcNr, int* ConnNr, int Wait, intptr_t UserVal)
{
    return apiCall(FN_AGL_PLCConnect, AGLSIM_ARGS(DevNr, PlcNr, ConnNr, Wait, UserVal),
                   [&] { return connect(DevNr, PlcNr, false, 0, 0, ConnNr, Wait); });
}

AGL40_API int AGL40_CALL AGL_PLCConnectEx(int DevNr, int PlcNr, int Rack, int Slot, int* ConnNr, int Wait,
                                          intptr_t UserVal)
{
    return apiCall(FN_AGL_PLCConnectEx, AGLSIM_ARGS(DevNr, PlcNr, Rack, Slot, ConnNr, Wait, UserVal),
                   [&] { return connect(DevNr, PlcNr, true, Rack, Slot, ConnNr, Wait); });
}

AGL40_API int AGL40_CALL AGL_PLCDisconnect(int ConnNr, int Wait, intptr_t UserVal)
{
    // Disconnecting does not look at the device level; erase returns 0 for an unknown handle.
    return apiCall(FN_AGL_PLCDisconnect, AGLSIM_ARGS(ConnNr, Wait, UserVal), [&] {
        if (Wait == 0) return AGL40_E_PARAMETER;
        if (!ds().connections.erase(ConnNr)) return AGL40_E_CONNECTION_HANDLE;
        return AGL40_SUCCESS;
    });
}

AGL40_API int AGL40_CALL AGL_SetPassword(int ConnNr, const char* Password, int Wait, intptr_t UserVal)
{
    // Masked() takes the place of the password in the argument list passed to apiCall. A PLC with
    // an empty password accepts any text, and a refused password also clears an earlier
    // legitimation.
    return apiCall(FN_AGL_SetPassword, AGLSIM_ARGS(ConnNr, Masked(), Wait, UserVal), [&] {
        Connection* c = findConnection(ConnNr);
        if (!c) return AGL40_E_CONNECTION_HANDLE;
        if (!Password || Wait == 0) return AGL40_E_PARAMETER;
        LivePlc* plc;
        int rc = connectionTarget(*c, plc);
        if (rc != AGL40_SUCCESS) return rc;
        if (!plc->password.empty() && plc->password != Password) {
            c->legitimated = false;
            return AGL40_E_PASSWORD;
        }
        c->legitimated = true;
        return AGL40_SUCCESS;
    });
}

#ifndef AGLSIM_OMIT_UNSETPASSWORD
// (A test build leaves this export out to check that bindings notice.)
AGL40_API int AGL40_CALL AGL_UnSetPassword(int ConnNr, int Wait, intptr_t UserVal)
{
    // Clears legitimation without contacting the PLC, so it also works on a connection that is
    // marked lost.
    return apiCall(FN_AGL_UnSetPassword, AGLSIM_ARGS(ConnNr, Wait, UserVal), [&] {
        Connection* c = findConnection(ConnNr);
        if (!c) return AGL40_E_CONNECTION_HANDLE;
        if (Wait == 0) return AGL40_E_PARAMETER;
        c->legitimated = false;
        return AGL40_SUCCESS;
    });
}
#endif

AGL40_API int AGL40_CALL AGL_SSL_SetLibraryPathEx(const char* Directory, const char* CryptoLibrary,
                                                  const char* SslLibrary)
{
    // All three names must be non-empty, and a later call replaces the earlier values.
    return apiCall(FN_AGL_SSL_SetLibraryPathEx, AGLSIM_ARGS(Directory, CryptoLibrary, SslLibrary), [&] {
        if (!Directory || !CryptoLibrary || !SslLibrary || !*Directory || !*CryptoLibrary || !*SslLibrary)
            return AGL40_E_PARAMETER;
        ds().sslDirectory = Directory;
        ds().sslCrypto = CryptoLibrary;
        ds().sslLibrary = SslLibrary;
        return AGL40_SUCCESS;
    });
}

AGL40_API int AGL40_CALL AGL_EnableUTF8SupportForFunctionsGroup(int FunctionGroup, int Reserved)
{
    // Only the TIA project group with Reserved 0 is accepted; enabling it twice has no further
    // effect, because the groups are kept in a set.
    return apiCall(FN_AGL_EnableUTF8SupportForFunctionsGroup, AGLSIM_ARGS(FunctionGroup, Reserved), [&] {
        if (FunctionGroup != AGL40_UTF8_GROUP_TIA_PROJECT || Reserved != 0) return AGL40_E_PARAMETER;
        ds().utf8Groups.insert(FunctionGroup);
        return AGL40_SUCCESS;
    });
}

}  // extern "C"
