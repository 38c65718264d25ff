// The panel stand-in's host database: variables by name and channel values
// by channel index, with a history of every value the driver set.
#pragma once

#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "DevCtrlIntf.h"

namespace panel {

// One host value: the type decides which member counts.
struct HostValue {
    DATATYPE type = DATATYPE_NONE;
    int i = 0;
    double d = 0.0;
    std::string s;

    static HostValue ofInt(int v)
    {
        HostValue h;
        h.type = DATATYPE_INT;
        h.i = v;
        return h;
    }
    static HostValue ofDouble(double v)
    {
        HostValue h;
        h.type = DATATYPE_DOUBLE;
        h.d = v;
        return h;
    }
    static HostValue ofString(const std::string& v)
    {
        HostValue h;
        h.type = DATATYPE_STRING;
        h.s = v;
        return h;
    }
    bool operator==(const HostValue& o) const;
};

class PanelRtdb : public IDevRtdbCtrl {
public:
    // Result of every operation on an unknown name or channel, or a type that
    // cannot take the value.
    static constexpr int kNotFound = -1;
    static constexpr int kWrongType = -2;

    // ---- set-up and inspection (not part of IDevRtdbCtrl)
    void defineVariable(const std::string& name, const HostValue& value);
    void defineInt(const std::string& name, int v) { defineVariable(name, HostValue::ofInt(v)); }
    void defineDouble(const std::string& name, double v) { defineVariable(name, HostValue::ofDouble(v)); }
    void defineString(const std::string& name, const std::string& v) { defineVariable(name, HostValue::ofString(v)); }
    bool hasVariable(const std::string& name) const;
    HostValue variable(const std::string& name) const;  // type NONE when unknown
    std::vector<std::string> variableNames() const;     // in name order
    // Channels 0 .. count-1, each of the given type (default: double).
    void setChannelCount(int count, DATATYPE type = DATATYPE_DOUBLE);
    void setChannelType(int channel, DATATYPE type);
    int channelCount() const;
    HostValue channel(int channel) const;
    std::vector<HostValue> channelHistory(int channel) const;  // every SetValueByChannel, in order
    // Number of calls of each operation, by its name (e.g. "GetValueTypeByName").
    int callCount(const std::string& operation) const;
    void resetCounts();
    // When set, GetValueTypeByChannel answers kNotFound for this channel.
    void failTypeQueryOfChannel(int channel);

    // ---- IDevRtdbCtrl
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
    struct Channel {
        HostValue value;
        std::vector<HostValue> history;
    };
    void count(const char* operation);
    HostValue* findVariable(const char* name);
    Channel* findChannel(int channel);
    static int store(HostValue& target, const HostValue& value);
    static int load(const HostValue& source, DATATYPE type, HostValue& out);

    mutable std::mutex m_mutex;
    std::map<std::string, HostValue> m_variables;
    std::vector<Channel> m_channels;
    std::map<std::string, int> m_calls;
    int m_failTypeChannel = -1;
};

}  // namespace panel
