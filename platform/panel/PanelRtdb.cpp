// The panel stand-in's host database (see PanelRtdb.h).
#include "PanelRtdb.h"

namespace panel {

bool HostValue::operator==(const HostValue& o) const
{
    // Only the member that matches the type is compared; two values of any other type are equal
    // whatever their members hold.
    if (type != o.type) return false;
    switch (type) {
        case DATATYPE_INT:
            return i == o.i;
        case DATATYPE_DOUBLE:
            return d == o.d;
        case DATATYPE_STRING:
            return s == o.s;
        default:
            return true;
    }
}

namespace {

// A double that fits an int, truncated; false for NaN and out of range.
bool toInt(double v, int& out)
{
    // The test is written as a negated conjunction so that NaN, for which every comparison is
    // false, is rejected. The open bounds allow everything that truncates toward zero into int:
    // -2147483648.9 gives -2147483648 and 2147483647.9 gives 2147483647, while 2147483648.0 fails.
    if (!(v > -2147483649.0 && v < 2147483648.0)) return false;
    out = static_cast<int>(v);
    return true;
}

}  // namespace

void PanelRtdb::count(const char* operation)
{
    // operator[] starts a new operation's counter at zero. Every caller already holds m_mutex.
    ++m_calls[operation];
}

HostValue* PanelRtdb::findVariable(const char* name)
{
    if (name == nullptr) return nullptr;
    auto it = m_variables.find(name);
    return it == m_variables.end() ? nullptr : &it->second;
}

PanelRtdb::Channel* PanelRtdb::findChannel(int channel)
{
    // Negative and too-large indexes both yield null, which callers report as kNotFound.
    if (channel < 0 || channel >= static_cast<int>(m_channels.size())) return nullptr;
    return &m_channels[static_cast<std::size_t>(channel)];
}

// Stores value into target, converting numbers into the target's own type.
int PanelRtdb::store(HostValue& target, const HostValue& value)
{
    // The conversion rules are these. An int target takes an int, or a double that toInt accepts,
    // truncated (3.7 gives 3, -3.7 gives -3). A double target takes an int or a double. A string
    // target takes only a string. Every other target type rejects all values. On kWrongType the
    // target is left as it was, because toInt writes only on success.
    switch (target.type) {
        case DATATYPE_INT:
            if (value.type == DATATYPE_INT) {
                target.i = value.i;
                return 0;
            }
            if (value.type == DATATYPE_DOUBLE && toInt(value.d, target.i)) return 0;
            return kWrongType;
        case DATATYPE_DOUBLE:
            if (value.type == DATATYPE_INT) {
                target.d = value.i;
                return 0;
            }
            if (value.type == DATATYPE_DOUBLE) {
                target.d = value.d;
                return 0;
            }
            return kWrongType;
        case DATATYPE_STRING:
            if (value.type != DATATYPE_STRING) return kWrongType;
            target.s = value.s;
            return 0;
        default:
            return kWrongType;
    }
}

// Reads source as the requested type into out.
int PanelRtdb::load(const HostValue& source, DATATYPE type, HostValue& out)
{
    // Clearing out first means no member from an earlier use survives. Giving it the requested
    // type makes store do the conversion; for example, a stored double 2.5 read as int yields 2,
    // and a string read as int yields kWrongType.
    out = HostValue();
    out.type = type;
    return store(out, source);
}

void PanelRtdb::defineVariable(const std::string& name, const HostValue& value)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // Defining a name again replaces its value and its type. The SetValueByName calls can never
    // create a variable.
    m_variables[name] = value;
}

bool PanelRtdb::hasVariable(const std::string& name) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_variables.count(name) != 0;
}

HostValue PanelRtdb::variable(const std::string& name) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    auto it = m_variables.find(name);
    // An unknown name gives a default HostValue rather than an error, so callers cannot tell
    // "missing" from "default".
    return it == m_variables.end() ? HostValue() : it->second;
}

std::vector<std::string> PanelRtdb::variableNames() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    std::vector<std::string> names;
    for (const auto& v : m_variables) names.push_back(v.first);
    return names;
}

void PanelRtdb::setChannelCount(int count, DATATYPE type)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // Resizing discards every channel's value and history, not only the added ones. A negative
    // count leaves no channels.
    m_channels.assign(count > 0 ? static_cast<std::size_t>(count) : 0u, Channel());
    for (Channel& c : m_channels) c.value.type = type;
}

void PanelRtdb::setChannelType(int channel, DATATYPE type)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // An index out of range is silently ignored.
    if (Channel* c = findChannel(channel)) c->value.type = type;
}

int PanelRtdb::channelCount() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return static_cast<int>(m_channels.size());
}

HostValue PanelRtdb::channel(int channel) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // The range check is repeated here because findChannel is non-const and this method is const.
    if (channel < 0 || channel >= static_cast<int>(m_channels.size())) return HostValue();
    return m_channels[static_cast<std::size_t>(channel)].value;
}

std::vector<HostValue> PanelRtdb::channelHistory(int channel) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (channel < 0 || channel >= static_cast<int>(m_channels.size())) return {};
    // A channel's history holds every value the driver wrote, in order, including values that
    // store rejected.
    return m_channels[static_cast<std::size_t>(channel)].history;
}

int PanelRtdb::callCount(const std::string& operation) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    auto it = m_calls.find(operation);
    return it == m_calls.end() ? 0 : it->second;
}

void PanelRtdb::resetCounts()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_calls.clear();
}

void PanelRtdb::failTypeQueryOfChannel(int channel)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // Only one channel can be made to fail at a time; a later call replaces the earlier one.
    // Negative values match no real channel, because findChannel rejects them first.
    m_failTypeChannel = channel;
}

// A name that is no variable leaves the type as the caller preset it.
int PanelRtdb::GetValueTypeByName(const char* name, DATATYPE& type)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // The call is counted before the lookup, so failed queries count too.
    count("GetValueTypeByName");
    HostValue* v = findVariable(name);
    if (v == nullptr) return kNotFound;
    type = v->type;
    return 0;
}

int PanelRtdb::GetValueByName(const char* name, int& value)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // All three overloads share the single counter "GetValueByName", so callCount cannot tell the
    // requested types apart.
    count("GetValueByName");
    HostValue* v = findVariable(name);
    if (v == nullptr) return kNotFound;
    HostValue out;
    int r = load(*v, DATATYPE_INT, out);
    // The caller's variable is written only on success; on kWrongType it keeps its previous value.
    if (r == 0) value = out.i;
    return r;
}

int PanelRtdb::GetValueByName(const char* name, double& value)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    count("GetValueByName");
    HostValue* v = findVariable(name);
    if (v == nullptr) return kNotFound;
    HostValue out;
    int r = load(*v, DATATYPE_DOUBLE, out);
    if (r == 0) value = out.d;
    return r;
}

int PanelRtdb::GetValueByName(const char* name, std::string& value)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    count("GetValueByName");
    HostValue* v = findVariable(name);
    if (v == nullptr) return kNotFound;
    HostValue out;
    int r = load(*v, DATATYPE_STRING, out);
    if (r == 0) value = out.s;
    return r;
}

int PanelRtdb::SetValueByName(const char* name, int value)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    count("SetValueByName");
    HostValue* v = findVariable(name);
    // The value is converted into the variable's existing type. Setting 2.9 on an int variable
    // stores 2, while setting a string on it yields kWrongType and leaves it unchanged.
    return v == nullptr ? kNotFound : store(*v, HostValue::ofInt(value));
}

int PanelRtdb::SetValueByName(const char* name, double value)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    count("SetValueByName");
    HostValue* v = findVariable(name);
    return v == nullptr ? kNotFound : store(*v, HostValue::ofDouble(value));
}

int PanelRtdb::SetValueByName(const char* name, std::string& value)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    count("SetValueByName");
    HostValue* v = findVariable(name);
    return v == nullptr ? kNotFound : store(*v, HostValue::ofString(value));
}

int PanelRtdb::GetValueTypeByChannel(int channel, DATATYPE& type)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    count("GetValueTypeByChannel");
    Channel* c = findChannel(channel);
    // A channel marked by failTypeQueryOfChannel reports kNotFound here even though it exists. Its
    // values can still be read and written.
    if (c == nullptr || channel == m_failTypeChannel) return kNotFound;
    type = c->value.type;
    return 0;
}

int PanelRtdb::GetValueByChannel(int channel, int& value)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    count("GetValueByChannel");
    Channel* c = findChannel(channel);
    if (c == nullptr) return kNotFound;
    HostValue out;
    int r = load(c->value, DATATYPE_INT, out);
    if (r == 0) value = out.i;
    return r;
}

int PanelRtdb::GetValueByChannel(int channel, double& value)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    count("GetValueByChannel");
    Channel* c = findChannel(channel);
    if (c == nullptr) return kNotFound;
    HostValue out;
    int r = load(c->value, DATATYPE_DOUBLE, out);
    if (r == 0) value = out.d;
    return r;
}

int PanelRtdb::GetValueByChannel(int channel, std::string& value)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    count("GetValueByChannel");
    Channel* c = findChannel(channel);
    if (c == nullptr) return kNotFound;
    HostValue out;
    int r = load(c->value, DATATYPE_STRING, out);
    if (r == 0) value = out.s;
    return r;
}

int PanelRtdb::SetValueByChannel(int channel, int value)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    count("SetValueByChannel");
    Channel* c = findChannel(channel);
    if (c == nullptr) return kNotFound;
    // The value is appended to the history before store runs. A rejected write, such as a string
    // sent to a double channel, therefore shows in channelHistory while the channel's value stays
    // as it was.
    c->history.push_back(HostValue::ofInt(value));
    return store(c->value, c->history.back());
}

int PanelRtdb::SetValueByChannel(int channel, double value)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    count("SetValueByChannel");
    Channel* c = findChannel(channel);
    if (c == nullptr) return kNotFound;
    c->history.push_back(HostValue::ofDouble(value));
    return store(c->value, c->history.back());
}

int PanelRtdb::SetValueByChannel(int channel, std::string& value)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    count("SetValueByChannel");
    Channel* c = findChannel(channel);
    if (c == nullptr) return kNotFound;
    c->history.push_back(HostValue::ofString(value));
    return store(c->value, c->history.back());
}

int PanelRtdb::GetValueIDByChannel(int channel, int& id)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    count("GetValueIDByChannel");
    if (findChannel(channel) == nullptr) return kNotFound;
    // The channel index itself serves as the value ID.
    id = channel;
    return 0;
}

}  // namespace panel
