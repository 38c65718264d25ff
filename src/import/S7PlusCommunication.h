// The plug-in's connection to one PLC through AGLink, for the online tag
// upload: the device parameters, the four connection levels (open device,
// dial up, init adapter, PLC connect) taken one at a time, the PLC password.
// It shares the levels (run/AGLink/LinkLevel.h) and the answers
// (run/DevResult.h, DevResult::Link) of the panel's connection
// (run/AGLink/S7PlusCommunication) and differs where the import needs it:
// no log lines, the PLC connect is tried again while the PLC does not answer
// (three calls at most), the password waits for the send delay, and the
// parameters are written here. The panel's class logs every call through its
// printer and reads and writes tags over another function table, so the two
// are separate classes with the same names and codes.
#pragma once

#include <memory>
#include <string>

// The levels and answers the panel's connection has too.
#include "../../run/AGLink/LinkLevel.h"
#include "../../run/DevResult.h"

class AGL_SymbolLoad;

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
    // Answers of initParas; the others are the panel's (DevResult::Link).
    static constexpr int kOk = DevResult::kOk;
    static constexpr int kDevTypeFailed = 1;
    static constexpr int kParasFailed = 2;  // no settings, parameters not read or written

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
