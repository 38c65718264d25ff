// S7PlusCommunication (plug-in): see S7PlusCommunication.h.
#include "S7PlusCommunication.h"

#include <cstdint>
#include <cstring>
#include <vector>

#include "AGL_SymbolLoad.h"

namespace Link = DevResult::Link;

// Both pointers may be null; each public call checks _Usable first and answers at once when it
// fails.
S7PlusCommunication::S7PlusCommunication(const std::shared_ptr<AGL_SymbolLoad>& binding,
                                         const std::shared_ptr<S7PlusCommConfig>& config)
    : m_agl(binding), m_config(config)
{}

S7PlusCommunication::~S7PlusCommunication()
{
    // The answer is dropped; a level that refuses to close stays as it is.
    _TearDown();
}

bool S7PlusCommunication::_Usable() const
{
    return m_config && m_agl && m_agl->isLoaded();
}

// Down to closed, also after a refusal that kept the lower levels.
int S7PlusCommunication::_TearDown()
{
    if (!_Usable()) return kOk;
    // Cleared so that a flag left by an aborted PLC connect cannot stop Disconnect after a single
    // level.
    m_bKeepLowerLevels = false;
    return Disconnect();
}

// Patches one PLC's entry of the parameter block in place; multi-byte fields go through memcpy in
// host byte order, so the offsets need no alignment.
void S7PlusCommunication::_WriteEntry(unsigned char* entry) const
{
    const S7PlusCommConfig& c = *m_config;
    // The send delay is the value written into the timeout field.
    const uint32_t delay = static_cast<uint32_t>(c.m_nSendDelay);
    std::memcpy(entry + AGL40_PARA_TIMEOUT_MS, &delay, sizeof delay);
    const uint16_t plc = static_cast<uint16_t>(c.m_nPlcNr);
    std::memcpy(entry + AGL40_PARA_PLCNR, &plc, sizeof plc);
    entry[AGL40_PARA_CONNTYPE] = AGL40_CONNTYPE_S7PLUS;
    entry[AGL40_PARA_RESERVED16] = 0;
    unsigned char* ip = entry + AGL40_PARA_IPADDR;
    std::memset(ip, 0, AGL40_PARA_IPADDR_LEN);
    const size_t ipLength = std::strlen(c.m_strIP.c_str());  // up to the first NUL
    // The address is cut to the field's length; the zero fill just before leaves the rest of a
    // shorter address as zero bytes.
    std::memcpy(ip, c.m_strIP.data(), ipLength < AGL40_PARA_IPADDR_LEN ? ipLength : AGL40_PARA_IPADDR_LEN);
    const uint16_t port = static_cast<uint16_t>(c.m_nPort);
    std::memcpy(entry + AGL40_PARA_PORT, &port, sizeof port);
    // The secure word as AGLink has it: only bits 0 and 1 are ours.
    uint32_t flags = 0;
    if (c.m_bSecure) {
        std::memcpy(&flags, entry + AGL40_PARA_FLAGS, sizeof flags);
        flags = (flags | AGL40_FLAG_SECURE) & ~AGL40_FLAG_LEGACY_FALLBACK;
    }
    // Without secure, the flags word is written as 0.
    std::memcpy(entry + AGL40_PARA_FLAGS, &flags, sizeof flags);
}

int S7PlusCommunication::initParas()
{
    if (!_Usable()) return kParasFailed;
    // A retry after a failed connect, a refused password or a failed upload
    // starts from a closed device, never from the levels an attempt left.
    if (_TearDown() != kOk) return kParasFailed;
    S7PlusCommConfig& c = *m_config;
    // After the teardown the state is set to Closed, so the next Connect starts by opening the
    // device.
    c.m_eState = LinkLevel::Closed;
    // The number must select one of the block's entries; it is checked before anything is written.
    if (c.m_nPlcNr < 0 || c.m_nPlcNr >= AGL40_MAX_PLC_PER_DEVICE) return kParasFailed;
    const AGL_PluginFunctionTable& fn = m_agl->GetFunctions();
    std::vector<unsigned char> block(AGL40_PARAS_SIZE, 0);
    // The device type is set only when it differs; a failed set answers 1 before the parameters
    // are touched.
    if (fn.AGL_GetDevType(c.m_nDevNr) != AGL40_DEVTYPE_S7PLUS_TCPIP &&
        fn.AGL_SetDevType(c.m_nDevNr, AGL40_DEVTYPE_S7PLUS_TCPIP) != 0)
        return kDevTypeFailed;
    // The whole block, with every PLC's entry, is read first so that writing it back changes only
    // entry m_nPlcNr.
    if (fn.AGL_GetParas(c.m_nDevNr, AGL40_DEVTYPE_S7PLUS_TCPIP, block.data(), AGL40_PARAS_SIZE) != 0)
        return kParasFailed;
    // Entry offset example: PLC 2 starts at 2 * AGL40_PARAS_ENTRY_SIZE.
    _WriteEntry(block.data() + static_cast<size_t>(c.m_nPlcNr) * AGL40_PARAS_ENTRY_SIZE);
    // The answer of the library path call is not checked.
    if (c.m_bSecure)
        fn.AGL_SSL_SetLibraryPathEx(c.m_strOpenSSLDir.c_str(), c.m_strCryptoLib.c_str(), c.m_strSslLib.c_str());
    if (fn.AGL_SetParas(c.m_nDevNr, AGL40_DEVTYPE_S7PLUS_TCPIP, block.data(), AGL40_PARAS_SIZE) != 0)
        return kParasFailed;
    return kOk;
}

// The PLC connect, tried again while the PLC does not answer.
int S7PlusCommunication::_ConnectPlc()
{
    S7PlusCommConfig& c = *m_config;
    const AGL_PluginFunctionTable& fn = m_agl->GetFunctions();
    int r = 0;
    // Only AGL40_E_NO_RESPONSE repeats, with no pause between calls; after three of them that code
    // is returned. Rack 0 with slot 0 uses the plain connect, any other pair the Ex form.
    for (int attempt = 0; attempt < kConnectTries; ++attempt) {
        if (c.m_nRack == 0 && c.m_nSlot == 0)
            r = fn.AGL_PLCConnect(c.m_nDevNr, c.m_nPlcNr, &c.m_nConnHandle, 1, 0);
        else
            r = fn.AGL_PLCConnectEx(c.m_nDevNr, c.m_nPlcNr, c.m_nRack, c.m_nSlot, &c.m_nConnHandle, 1, 0);
        if (r != AGL40_E_NO_RESPONSE) break;
    }
    return r;
}

int S7PlusCommunication::Connect()
{
    if (!_Usable()) return Link::kOpenDeviceFailed;
    S7PlusCommConfig& c = *m_config;
    const AGL_PluginFunctionTable& fn = m_agl->GetFunctions();
    // Starts at the level already reached and falls through upward, storing each new level at once
    // so that a failure's Disconnect undoes exactly what was reached; at PlcConnected nothing is
    // called.
    switch (c.m_eState) {
        case LinkLevel::Closed:
            if (fn.AGL_OpenDevice(c.m_nDevNr) != 0) return Link::kOpenDeviceFailed;
            c.m_eState = LinkLevel::DeviceOpen;
            [[fallthrough]];
        case LinkLevel::DeviceOpen:
            if (fn.AGL_DialUp(c.m_nDevNr, 1, 0) != 0) {
                // A failed dial-up closes the device again before answering.
                Disconnect();
                return Link::kDialUpFailed;
            }
            c.m_eState = LinkLevel::DialedUp;
            [[fallthrough]];
        case LinkLevel::DialedUp:
            if (fn.AGL_InitAdapter(c.m_nDevNr, 1, 0) != 0) {
                Disconnect();
                return Link::kInitAdapterFailed;
            }
            c.m_eState = LinkLevel::AdapterReady;
            [[fallthrough]];
        case LinkLevel::AdapterReady: {
            const int r = _ConnectPlc();
            if (r == 0) {
                c.m_eState = LinkLevel::PlcConnected;
                // A new connection clears the last password answer.
                m_nPasswordResult = 0;
                return kOk;
            }
            // After an aborted connection the keep flag makes Disconnect exit the adapter only:
            // the state ends at DialedUp, and the next Connect resumes with InitAdapter.
            if (r == AGL40_E_CONNECTION_ABORTED) m_bKeepLowerLevels = true;
            Disconnect();
            // The AGLink code itself is not passed on; only the secure-required case has its own
            // answer.
            return r == AGL40_E_SECURE_REQUIRED ? Link::kSecureRequired : Link::kPlcConnectFailed;
        }
        case LinkLevel::PlcConnected:
            break;
    }
    return kOk;
}

// One level down: on success the state drops to `below`; `done` ends the
// teardown after a refusal that keeps the lower levels.
int S7PlusCommunication::_DisconnectStep(int result, LinkLevel below, int failure, bool& done)
{
    // A refused step leaves the state at the level that refused, so a later Disconnect starts
    // there again.
    if (result != 0) {
        m_bKeepLowerLevels = false;
        done = true;
        return failure;
    }
    m_config->m_eState = below;
    // The keep flag lets exactly one level go and is used up by it.
    if (m_bKeepLowerLevels) {
        m_bKeepLowerLevels = false;
        done = true;
    }
    return kOk;
}

int S7PlusCommunication::Disconnect()
{
    if (!_Usable()) return kOk;
    S7PlusCommConfig& c = *m_config;
    const AGL_PluginFunctionTable& fn = m_agl->GetFunctions();
    bool done = false;
    int r = kOk;
    // Falls through downward from the current level and stops at the first refusal, answering that
    // level's code.
    switch (c.m_eState) {
        case LinkLevel::PlcConnected:
            r = _DisconnectStep(fn.AGL_PLCDisconnect(c.m_nConnHandle, 1, 0), LinkLevel::AdapterReady,
                                Link::kPlcDisconnectFailed, done);
            if (done) return r;
            [[fallthrough]];
        case LinkLevel::AdapterReady:
            r = _DisconnectStep(fn.AGL_ExitAdapter(c.m_nDevNr, 1, 0), LinkLevel::DialedUp, Link::kExitAdapterFailed,
                                done);
            if (done) return r;
            [[fallthrough]];
        case LinkLevel::DialedUp:
            r = _DisconnectStep(fn.AGL_HangUp(c.m_nDevNr, 1, 0), LinkLevel::DeviceOpen, Link::kHangUpFailed, done);
            if (done) return r;
            [[fallthrough]];
        case LinkLevel::DeviceOpen:
            r = _DisconnectStep(fn.AGL_CloseDevice(c.m_nDevNr), LinkLevel::Closed, Link::kCloseDeviceFailed, done);
            // The last level clears the flag whatever its step answered.
            m_bKeepLowerLevels = false;
            return r;
        case LinkLevel::Closed:
            break;
    }
    return kOk;
}

int S7PlusCommunication::setPassword()
{
    if (!_Usable()) return Link::kPasswordRefused;
    const std::string& password = m_config->m_strPassword;
    // An empty password sends nothing and leaves m_nPasswordResult as it was.
    if (password.empty() || password[0] == '\0') return kOk;
    // The copy is NUL-terminated for the call and wiped through volatile afterwards, so the wipe
    // is not dropped as a dead store.
    std::vector<char> buffer(password.size() + 1, '\0');
    std::memcpy(buffer.data(), password.data(), password.size());
    const AGL_PluginFunctionTable& fn = m_agl->GetFunctions();
    const int conn = m_config->m_nConnHandle;
    const int wait = m_config->m_nSendDelay;
    // The send delay serves as the call's wait argument; the raw answer stays readable through
    // getPasswordResult.
    m_nPasswordResult = fn.AGL_SetPassword(conn, buffer.data(), wait, 0);
    for (volatile char& ch : buffer) ch = '\0';
    if (m_nPasswordResult != 0) {
        // A refused password is unset again; that call's answer is dropped.
        fn.AGL_UnSetPassword(conn, wait, 0);
        return Link::kPasswordRefused;
    }
    return kOk;
}
