// The device's wrapper of the host database: forwards every operation to the
// host's IDevRtdbCtrl once the host has declared an interface version of at
// least 1, and answers 0x80000002 before. It does not own the host object.
#pragma once

#include "DevCtrlIntf.h"

class CDevRtdb : public IDevRtdbCtrl {
public:
    CDevRtdb(int version, IDevRtdbCtrl* host) : m_nVersion(version), m_pHost(host) {}
    ~CDevRtdb() override = default;

    int GetVersion() const { return m_nVersion; }
    void SetVersion(int version) { m_nVersion = version; }
    IDevRtdbCtrl* GetHost() const { return m_pHost; }

    int GetValueTypeByName(const char* name, DATATYPE& type) override;
    int GetValueByName(const char* name, int& value) override;
    int GetValueByName(const char* name, double& value) override;
    int GetValueByName(const char* name, std::string& value) override;
    int SetValueByName(const char* name, int value) override;
    int SetValueByName(const char* name, double value) override;
    int SetValueByName(const char* name, std::string& value) override;
    int GetValueTypeByChannel(int channel, DATATYPE& type) override;
    int GetValueByChannel(int channel, int& value) override;
    int GetValueByChannel(int channel, double& value) override;
    int GetValueByChannel(int channel, std::string& value) override;
    int SetValueByChannel(int channel, int value) override;
    int SetValueByChannel(int channel, double value) override;
    int SetValueByChannel(int channel, std::string& value) override;
    int GetValueIDByChannel(int channel, int& id) override;

private:
    bool usable() const { return m_nVersion >= 1 && m_pHost != nullptr; }

    int m_nVersion;
    IDevRtdbCtrl* m_pHost;
};
