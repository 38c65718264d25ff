// The plug-in's connection to one PLC through AGLink, for the online tag
// upload: the device parameters, the four connection levels (open device,
// dial up, init adapter, PLC connect) taken one at a time, the PLC password.
// It keeps the states and result codes of the panel's connection
// (run/AGLink/S7PlusCommunication) and differs where the import needs it:
// no log lines, the PLC connect is tried again while the PLC does not answer
// (three calls at most), the password waits for the send delay, and the
// parameters are written here. The panel's class logs every call through its
// printer and reads and writes tags over another function table, so the two
// are separate classes with the same names and codes.
#pragma once

#include <memory>
#include <string>

class AGL_SymbolLoad;

// How far the connection got; each level only from the one below (the
// panel's connection names its levels the same).
enum class LinkLevel : int {
    Closed = 0,
    DeviceOpen = 1,
    DialedUp = 2,
    AdapterReady = 3,
    PlcConnected = 4,
};

// The connection's settings, filled by the import from the device's
// properties. Every field starts defined: a connection that is destroyed
// before it was used has nothing to take down.
struct S7PlusCommConfig {
    int m_nDevNr = 0;
    int m_nPlcNr = 0;
    int m_nRack = 0;
    int m_nSlot = 0;
    std::string m_strIP;  // dotted quad
    int m_nPort = 0;
    int m_nSendDelay = 0;  // ms
    LinkLevel m_eState = LinkLevel::Closed;
    int m_nConnHandle = -1;
    std::string m_strPassword;
    bool m_bSecure = false;
    std::string m_strOpenSSLDir;  // ANSI code page, with a trailing backslash
    std::string m_strSslLib;
    std::string m_strCryptoLib;
};

class S7PlusCommunication {
public:
    // Results (the panel's codes).
    static constexpr int kOk = 0;
    static constexpr int kDevTypeFailed = 1;  // initParas
    static constexpr int kParasFailed = 2;    // initParas: no settings, parameters not read or written
    static constexpr int kOpenDeviceFailed = 3;
    static constexpr int kDialUpFailed = 4;
    static constexpr int kInitAdapterFailed = 5;
    static constexpr int kPlcConnectFailed = 6;
    static constexpr int kPasswordRefused = 7;
    static constexpr int kPlcDisconnectFailed = 8;
    static constexpr int kExitAdapterFailed = 9;
    static constexpr int kHangUpFailed = 10;
    static constexpr int kCloseDeviceFailed = 11;
    static constexpr int kSecureRequired = 14;

    // PLC connect calls while the PLC does not answer (-720892).
    static constexpr int kConnectTries = 3;

    S7PlusCommunication(const std::shared_ptr<AGL_SymbolLoad>& binding,
                        const std::shared_ptr<S7PlusCommConfig>& config);
    // Takes down every level that was reached.
    ~S7PlusCommunication();
    S7PlusCommunication(const S7PlusCommunication&) = delete;
    S7PlusCommunication& operator=(const S7PlusCommunication&) = delete;

    // Takes down whatever an earlier attempt left open, then writes the
    // device type and the PLC's parameter entry: 0, 1 or 2.
    int initParas();
    int Connect();      // 0, 3, 4, 5, 6 or 14
    int Disconnect();   // 0, 8, 9, 10 or 11
    int setPassword();  // 0 or 7
    int getConnHandle() const { return m_config ? m_config->m_nConnHandle : -1; }

    int getPasswordResult() const { return m_nPasswordResult; }
    LinkLevel getState() const { return m_config ? m_config->m_eState : LinkLevel::Closed; }

private:
    bool _Usable() const;
    int _TearDown();
    int _ConnectPlc();
    int _DisconnectStep(int result, LinkLevel below, int failure, bool& done);
    void _WriteEntry(unsigned char* entry) const;

    std::shared_ptr<AGL_SymbolLoad> m_agl;
    std::shared_ptr<S7PlusCommConfig> m_config;
    int m_nPasswordResult = 0;
    bool m_bKeepLowerLevels = false;
};
