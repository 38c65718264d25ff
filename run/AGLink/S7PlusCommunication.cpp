// S7PlusCommunication: see S7PlusCommunication.h.
#include "S7PlusCommunication.h"

#include <cstdio>
#include <cstring>

#include "AGLCall.h"
#include "DevResult.h"
#include "TagRWData.h"

using namespace DevResult;

// A null config is replaced by a default settings object, so every member can dereference m_config
// without a check.
S7PlusCommunication::S7PlusCommunication(const std::shared_ptr<AGL_SymbolLoad>& agl,
                                         const std::shared_ptr<S7PlusCommConfig>& config)
    : m_agl(agl), m_config(config ? config : std::make_shared<S7PlusCommConfig>())
{
    // The printer keeps only this pointer into m_strDevName; it stays good while the settings are
    // alive (m_config holds them) and that string is not changed.
    setDeviceName(m_config->m_strDevName.c_str());
}

S7PlusCommunication::~S7PlusCommunication()
{
    // Unwinds from whatever level the settings record. The lost flag may stop that after one step.
    Disconnect();
}

// Resumes from the level stored in m_nState rather than from Closed. Each successful step stores
// the next level and falls through to the following step, so a call after a partial unwind repeats
// only the missing steps. At PlcConnected, or at any unknown level, it answers 0 and calls
// nothing.
int S7PlusCommunication::Connect()
{
    const AGL_PanelFunctionTable& fn = AGLFn(m_agl.get());
    S7PlusCommConfig& c = *m_config;
    int r;
    switch (static_cast<LinkLevel>(c.m_nState)) {
        case LinkLevel::Closed:
            r = fn.AGL_OpenDevice(c.m_nDevNr);
            printLog("API_OpenDevice", r);
            // Nothing is open yet, so there is nothing to unwind; the state stays Closed.
            if (r != 0) return Link::kOpenDeviceFailed;
            c.m_nState = level(LinkLevel::DeviceOpen);
            [[fallthrough]];
        case LinkLevel::DeviceOpen:
            r = fn.AGL_DialUp(c.m_nDevNr, 1, 0);
            printLog("API_DialUp", r);
            if (r != 0) {
                // Unwinds the device opened just above, back to Closed (unless the lost flag is
                // set), before the error is answered.
                Disconnect();
                return Link::kDialUpFailed;
            }
            c.m_nState = level(LinkLevel::DialedUp);
            [[fallthrough]];
        case LinkLevel::DialedUp:
            r = fn.AGL_InitAdapter(c.m_nDevNr, 1, 0);
            printLog("API_InitAdapter", r);
            if (r != 0) {
                Disconnect();
                return Link::kInitAdapterFailed;
            }
            c.m_nState = level(LinkLevel::AdapterReady);
            [[fallthrough]];
        case LinkLevel::AdapterReady: {
            // Any non-zero rack or slot selects the Ex call that takes both; rack 0, slot 0 uses
            // the plain connect.
            if (c.m_nRack != 0 || c.m_nSlot != 0) {
                r = fn.AGL_PLCConnectEx(c.m_nDevNr, c.m_nPlcNr, c.m_nRack, c.m_nSlot, &c.m_nConnHandle, 1, 0);
                printLog("API_PLCConnectEx", r);
            } else {
                r = fn.AGL_PLCConnect(c.m_nDevNr, c.m_nPlcNr, &c.m_nConnHandle, 1, 0);
                printLog("API_PLCConnect", r);
            }
            if (r == 0) {
                c.m_nState = level(LinkLevel::PlcConnected);
                // A fresh connection clears the last result, so isReady answers 0 right after a
                // successful Connect.
                m_nLastResult = 0;
                return 0;
            }
            // With the lost flag set, the Disconnect below starts at AdapterReady, runs only
            // ExitAdapter and stops at DialedUp. The next Connect then resumes at InitAdapter
            // instead of reopening the device.
            if (r == AGL40_E_CONNECTION_ABORTED) m_bLost = true;
            // The password is no part of this line.
            char text[257] = {0};
            // snprintf truncates to the 256 characters the buffer can end with a NUL; a long
            // address text only shortens the line.
            std::snprintf(text, 257, "Dev%03d,Plc%02d, Rack:%d,Slot %d; IP:%s,Port:%d, Waitfor:%d, Error:%d",
                          c.m_nDevNr, c.m_nPlcNr, c.m_nRack, c.m_nSlot, c.m_strIP.c_str(), c.m_nPort, c.m_nWaitTime, r);
            printLog("Remote-Connect Fail Para: ", text);
            Disconnect();
            // A secure-required refusal gets its own answer; every other connect error maps to the
            // generic PLC connect failure.
            return r == AGL40_E_SECURE_REQUIRED ? Link::kSecureRequired : Link::kPlcConnectFailed;
        }
        default:
            return 0;
    }
}

// Steps down one level per AGLink call, storing each lower level as it goes. When the lost flag is
// set it stops after the first successful step and clears the flag. Any failing step clears the
// flag and answers that step's error, leaving m_nState at the level that could not be left.
int S7PlusCommunication::Disconnect()
{
    const AGL_PanelFunctionTable& fn = AGLFn(m_agl.get());
    S7PlusCommConfig& c = *m_config;
    int r;
    switch (static_cast<LinkLevel>(c.m_nState)) {
        case LinkLevel::PlcConnected:
            r = fn.AGL_PLCDisconnect(c.m_nConnHandle, 1, 0);
            printLog("API_PLCDisconnect", r);
            if (r != 0) {
                // The flag is cleared on failure too, so a later Disconnect walks all remaining
                // levels.
                m_bLost = false;
                return Link::kPlcDisconnectFailed;
            }
            c.m_nState = level(LinkLevel::AdapterReady);
            // Example: lost while PlcConnected, then only AGL_PLCDisconnect runs, the state
            // becomes AdapterReady, and 0 is answered.
            if (m_bLost) {
                m_bLost = false;
                return 0;
            }
            [[fallthrough]];
        case LinkLevel::AdapterReady:
            r = fn.AGL_ExitAdapter(c.m_nDevNr, 1, 0);
            printLog("API_ExitAdapter", r);
            if (r != 0) {
                m_bLost = false;
                return Link::kExitAdapterFailed;
            }
            c.m_nState = level(LinkLevel::DialedUp);
            if (m_bLost) {
                m_bLost = false;
                return 0;
            }
            [[fallthrough]];
        case LinkLevel::DialedUp:
            r = fn.AGL_HangUp(c.m_nDevNr, 1, 0);
            printLog("API_HangUp", r);
            if (r != 0) {
                m_bLost = false;
                return Link::kHangUpFailed;
            }
            c.m_nState = level(LinkLevel::DeviceOpen);
            if (m_bLost) {
                m_bLost = false;
                return 0;
            }
            [[fallthrough]];
        case LinkLevel::DeviceOpen:
            r = fn.AGL_CloseDevice(c.m_nDevNr);
            printLog("API_CloseDevice", r);
            if (r != 0) {
                m_bLost = false;
                return Link::kCloseDeviceFailed;
            }
            c.m_nState = level(LinkLevel::Closed);
            // Reaching Closed always clears the flag, whether it was set or not.
            m_bLost = false;
            return 0;
        default:
            return 0;
    }
}

// An unwind followed by Connect. After a lost connection the unwind takes one level only, so from
// PlcConnected only the PLC connect is redone. The password is applied only after a successful
// connect, on the new connection handle.
int S7PlusCommunication::Reset()
{
    int r = Disconnect();
    if (r != 0) return r;
    r = Connect();
    if (r != 0) return r;
    const std::string& password = m_config->m_strPassword;
    // An empty password, or one whose first byte is NUL, means none; the connection is left
    // without a password and 0 is answered.
    if (password.empty() || password[0] == '\0') return 0;
    // A zero-filled copy one byte longer than the text, wiped after use.
    std::vector<char> buffer(password.size() + 1, '\0');
    std::memcpy(buffer.data(), password.data(), password.size());
    const AGL_PanelFunctionTable& fn = AGLFn(m_agl.get());
    m_nLastResult = fn.AGL_SetPassword(m_config->m_nConnHandle, buffer.data(), 1, 0);
    // Writing through a volatile reference keeps these stores from being dropped, so the copy is
    // wiped before the vector frees it.
    for (volatile char& ch : buffer) ch = '\0';
    printLog("API_SetPassword", m_nLastResult);
    if (m_nLastResult != 0) {
        // The refused password is unset again. That call's result is only logged, and the answer
        // is the refusal whatever it says. m_nLastResult keeps the SetPassword error, so isReady
        // answers not ready.
        int u = fn.AGL_UnSetPassword(m_config->m_nConnHandle, 1, 0);
        printLog("API_UnSetPassword", u);
        return Link::kPasswordRefused;
    }
    return 0;
}

// Answers the PLC-connect failure code for any level below PlcConnected. When connected, it
// answers 0 only while the last AGLink call that recorded a result succeeded.
int S7PlusCommunication::isReady() const
{
    if (m_config->m_nState != level(LinkLevel::PlcConnected)) return Link::kPlcConnectFailed;
    return m_nLastResult == 0 ? 0 : Link::kNotReady;
}

// Skips null accesses, accesses already flagged, and accesses without a record. Because of this,
// m_vecOwners[i] is always the access whose record is m_vecRecords[i], and both lists have the
// same length.
void S7PlusCommunication::_GatherRecords(const std::vector<std::shared_ptr<TagRWData>>& accesses, int32_t preset)
{
    // Copies of the records share their buffers with the accesses, so read
    // data lands in each access's own buffer. The two lists keep their
    // capacity from call to call.
    std::vector<SymbolicRW_t>& records = m_vecRecords;
    std::vector<TagRWData*>& owners = m_vecOwners;
    records.clear();
    owners.clear();
    for (const std::shared_ptr<TagRWData>& access : accesses) {
        if (!access || access->IsError()) continue;
        const SymbolicRW_t* rec = access->GetRecord();
        if (rec == nullptr) continue;
        records.push_back(*rec);
        // The preset is what the result reads afterwards for a record the library does not touch:
        // 0 makes it count as done, kResultUnset lets ReadTagRecords tell it apart.
        records.back().Result = preset;
        owners.push_back(access.get());
    }
}

// Results are preset to 0, so here a record counts as failed only when the library wrote a
// non-zero result into it.
int S7PlusCommunication::_MixCall(const std::vector<std::shared_ptr<TagRWData>>& accesses, bool write)
{
    _GatherRecords(accesses, 0);
    std::vector<SymbolicRW_t>& records = m_vecRecords;
    int result = 0;
    // With no record to send, a null pointer and a count of 0 are passed instead of a pointer into
    // an empty vector.
    SymbolicRW_t* data = records.empty() ? nullptr : records.data();
    const int count = static_cast<int>(records.size());
    const AGL_PanelFunctionTable& fn = AGLFn(m_agl.get());
    if (write) {
        m_nLastResult = fn.AGL_Symbolic_WriteMixEx(m_config->m_nConnHandle, data, count, &result, 1, 0);
        printLog("API_Symbolic_WriteMixEx", m_nLastResult);
    } else {
        m_nLastResult = fn.AGL_Symbolic_ReadMixEx(m_config->m_nConnHandle, data, count, &result, 1, 0);
        printLog("API_Symbolic_ReadMixEx", m_nLastResult);
    }
    if (m_nLastResult == 0) {
        // A job that failed on its own leaves its buffer without a good value
        // (read) or its value unwritten (write): its access is flagged.
        for (std::size_t i = 0; i < records.size(); ++i) {
            // A flagged access is skipped by the next _GatherRecords, so it stays out of later
            // mixed calls until its flag is cleared.
            if (records[i].Result != 0) m_vecOwners[i]->SetError(true);
        }
        return 0;
    }
    // Only these two answers mark the connection lost, which shortens the next Disconnect to one
    // level; any other error only makes isReady answer not ready.
    if (m_nLastResult == AGL40_E_NO_RESPONSE || m_nLastResult == AGL40_E_CONNECTION_CLOSED) m_bLost = true;
    return write ? Link::kWriteFailed : Link::kNotReady;
}

int S7PlusCommunication::ReadTag(std::vector<std::shared_ptr<TagRWData>>& accesses)
{
    return _MixCall(accesses, false);
}

int S7PlusCommunication::WriteTag(const std::vector<std::shared_ptr<TagRWData>>& accesses)
{
    return _MixCall(accesses, true);
}

int S7PlusCommunication::ReadTagRecords(std::vector<std::shared_ptr<TagRWData>>& accesses)
{
    // The preset is a value the library never writes, so after the call a result still equal to
    // kResultUnset shows the record was never answered.
    _GatherRecords(accesses, kResultUnset);
    std::vector<SymbolicRW_t>& records = m_vecRecords;
    int result = 0;
    const int answer = AGLFn(m_agl.get())
                           .AGL_Symbolic_ReadMixEx(m_config->m_nConnHandle, records.empty() ? nullptr : records.data(),
                                                   static_cast<int>(records.size()), &result, 1, 0);
    printLog("API_Symbolic_ReadMixEx", answer);
    // A lost connection fails the read whole, whatever the records say. So
    // does a refusal by the PLC's protection when no record was read: the
    // connection itself is refused, and the password of a reconnect may lift
    // it. A refusal beside records that were read withholds those records
    // only.
    const bool lost = answer == AGL40_E_NO_RESPONSE || answer == AGL40_E_CONNECTION_CLOSED;
    // _AnyRecordRead is consulted only for an access-denied answer; any other error leaves this
    // false.
    const bool refused = answer == AGL40_E_ACCESS_DENIED && !_AnyRecordRead();
    // The records are flagged only when the read is not failed whole. A read failed whole flags
    // nothing, so no access of it is excluded from the next scan.
    if (!lost && !refused && _FlagUnreadRecords(answer)) {
        m_nLastResult = 0;
        return 0;
    }
    m_nLastResult = answer;
    if (lost) m_bLost = true;
    return Link::kNotReady;
}

// Counts only results the library set to 0; an unset record never counts as read.
bool S7PlusCommunication::_AnyRecordRead() const
{
    for (const SymbolicRW_t& record : m_vecRecords)
        if (record.Result == 0) return true;
    return false;
}

// Example: the answer is an error and the results are [0, kResultUnset, -5]. Record 0 is read,
// record 1 is flagged with the call's answer, record 2 is flagged with -5, and true is answered.
// Had all three stayed kResultUnset, nothing would be flagged and false answered.
bool S7PlusCommunication::_FlagUnreadRecords(int answer)
{
    const std::vector<SymbolicRW_t>& records = m_vecRecords;
    if (answer == 0) {
        // A record the library left unset counts as read.
        for (std::size_t i = 0; i < records.size(); ++i) {
            const int32_t r = records[i].Result;
            // The result is stored with the flag, so TagRWData::GetJobResult can report the
            // record's own code.
            if (r != 0 && r != kResultUnset) m_vecOwners[i]->SetError(true, r);
        }
        return true;
    }
    bool answered = false;
    // Stops at the first result the library set; one set record is enough to count as an answer
    // from the PLC.
    for (std::size_t i = 0; i < records.size() && !answered; ++i) answered = records[i].Result != kResultUnset;
    if (!answered) return false;
    // Only a record the library set to 0 was read.
    for (std::size_t i = 0; i < records.size(); ++i) {
        const int32_t r = records[i].Result;
        // Under an error answer an unset record takes the call's answer as its result, since it
        // has no code of its own.
        if (r != 0) m_vecOwners[i]->SetError(true, r == kResultUnset ? answer : r);
    }
    return true;
}
