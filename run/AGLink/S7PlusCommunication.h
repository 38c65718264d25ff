// The run-time driver's connection to one PLC through AGLink: the four
// connection levels (open device, dial up, init adapter, PLC connect) taken
// one at a time, the PLC password, and the mixed symbolic read and write of a
// list of tag accesses. Every AGLink call is logged through DevLogPrinter.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "AGLink40.h"
#include "DevLogPrinter.h"
#include "LinkLevel.h"

class AGL_SymbolLoad;
class TagRWData;

// Settings of one connection, filled by the device's first connection.
struct S7PlusCommConfig {
    int m_nDevNr = 0;  // AGLink device number (driver number / 4)
    int m_nPlcNr = 0;  // AGLink PLC number (driver number % 4)
    int m_nRack = 0;
    int m_nSlot = 0;
    std::string m_strIP;  // dotted text of the PLC's address
    int m_nPort = 0;
    int m_nWaitTime = 0;        // send delay in ms
    int m_nState = 0;           // a LinkLevel
    int m_nConnHandle = -1;     // AGLink connection number
    std::string m_strPassword;  // empty: none
    std::string m_strDevName;   // the host's name of the device (log lines)
    bool m_bSecure = false;
    std::string m_strOpenSSLDir;
    std::string m_strSslLib = "libssl.so.3";
    std::string m_strCryptoLib = "libcrypto.so.3";
};

class S7PlusCommunication : private DevLogPrinter {
public:
    // The printer's device name is the settings' device name.
    S7PlusCommunication(const std::shared_ptr<AGL_SymbolLoad>& agl, const std::shared_ptr<S7PlusCommConfig>& config);
    // Disconnects (answer ignored).
    ~S7PlusCommunication() override;

    AGL_SymbolLoad* getAGL() override { return m_agl.get(); }

    int Connect();
    int Disconnect();
    int Reset();
    int isReady() const;
    int ReadTag(std::vector<std::shared_ptr<TagRWData>>& accesses);
    int WriteTag(const std::vector<std::shared_ptr<TagRWData>>& accesses);
    // The scan's group read, where each record's own result counts. Every
    // record's result is preset to kResultUnset before the mixed read; a
    // record that is not read gets the error flag and its result
    // (TagRWData::GetJobResult; the call's answer when the library left it
    // unset). When the call answers 0, every record is read but those whose
    // result the library set to non-zero; when it answers an error, only
    // those whose result it set to 0. Answers 0 when the PLC answered (the
    // library set some record's result, or the call answered 0): the last
    // result becomes 0, so the connection stays ready. Answers 12 when the
    // read failed whole (no record answered; the PLC's protection refused
    // the access, -720010, and no record was read; or the connection was
    // lost: -720892 and -720893 set the lost flag); the last result keeps
    // the call's answer. A record refused beside records that were read is
    // flagged like any other. The call's answer is logged as it is.
    int ReadTagRecords(std::vector<std::shared_ptr<TagRWData>>& accesses);
    // A record result the library never gives (its results are 0 or
    // negative codes).
    static constexpr int32_t kResultUnset = INT32_MAX;

    const std::shared_ptr<S7PlusCommConfig>& GetConfig() const { return m_config; }
    int GetState() const { return m_config->m_nState; }
    int GetLastResult() const { return m_nLastResult; }
    bool IsConnectionLost() const { return m_bLost; }

private:
    int _MixCall(const std::vector<std::shared_ptr<TagRWData>>& accesses, bool write);
    // Copies the records of the accesses to read or write into the scratch
    // lists, each with result preset.
    void _GatherRecords(const std::vector<std::shared_ptr<TagRWData>>& accesses, int32_t preset);
    // Flags the accesses whose record was not read, with their result
    // (ReadTagRecords): false, flagging nothing, when the PLC did not answer
    // (the call answered an error and set no record's result).
    bool _FlagUnreadRecords(int answer);
    // True when the library set some record's result to 0 (ReadTagRecords).
    bool _AnyRecordRead() const;

    std::shared_ptr<AGL_SymbolLoad> m_agl;
    std::shared_ptr<S7PlusCommConfig> m_config;
    int m_nLastResult = 0;
    bool m_bLost = false;
    // Scratch lists of _MixCall.
    std::vector<SymbolicRW_t> m_vecRecords;
    std::vector<TagRWData*> m_vecOwners;
};
