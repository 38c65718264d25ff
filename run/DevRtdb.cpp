// CDevRtdb: see DevRtdb.h.
#include "DevRtdb.h"

#include "DevResult.h"

using namespace DevResult;

// Each method checks usable() on every call, so a version set later through GetInterfaceVersion
// takes effect on the next call. Before that, the answer is kNoInterface and the host is not
// called.
int CDevRtdb::GetValueTypeByName(const char* name, DATATYPE& type)
{
    return usable() ? m_pHost->GetValueTypeByName(name, type) : kNoInterface;
}
int CDevRtdb::GetValueByName(const char* name, int& value)
{
    return usable() ? m_pHost->GetValueByName(name, value) : kNoInterface;
}
int CDevRtdb::GetValueByName(const char* name, double& value)
{
    return usable() ? m_pHost->GetValueByName(name, value) : kNoInterface;
}
int CDevRtdb::GetValueByName(const char* name, std::string& value)
{
    // The host fills value; when the wrapper refuses, value is left as the caller passed it.
    return usable() ? m_pHost->GetValueByName(name, value) : kNoInterface;
}
int CDevRtdb::SetValueByName(const char* name, int value)
{
    return usable() ? m_pHost->SetValueByName(name, value) : kNoInterface;
}
int CDevRtdb::SetValueByName(const char* name, double value)
{
    return usable() ? m_pHost->SetValueByName(name, value) : kNoInterface;
}
// value goes to the host as a non-const reference, exactly as the caller passed it.
int CDevRtdb::SetValueByName(const char* name, std::string& value)
{
    return usable() ? m_pHost->SetValueByName(name, value) : kNoInterface;
}
int CDevRtdb::GetValueTypeByChannel(int channel, DATATYPE& type)
{
    // The channel is passed on unchanged as the host's 0-based index; there is no range check
    // here.
    return usable() ? m_pHost->GetValueTypeByChannel(channel, type) : kNoInterface;
}
int CDevRtdb::GetValueByChannel(int channel, int& value)
{
    return usable() ? m_pHost->GetValueByChannel(channel, value) : kNoInterface;
}
int CDevRtdb::GetValueByChannel(int channel, double& value)
{
    return usable() ? m_pHost->GetValueByChannel(channel, value) : kNoInterface;
}
int CDevRtdb::GetValueByChannel(int channel, std::string& value)
{
    return usable() ? m_pHost->GetValueByChannel(channel, value) : kNoInterface;
}
int CDevRtdb::SetValueByChannel(int channel, int value)
{
    return usable() ? m_pHost->SetValueByChannel(channel, value) : kNoInterface;
}
int CDevRtdb::SetValueByChannel(int channel, double value)
{
    return usable() ? m_pHost->SetValueByChannel(channel, value) : kNoInterface;
}
// Non-zero host answers come back unchanged, so only 0x80000002 can come from the wrapper itself.
int CDevRtdb::SetValueByChannel(int channel, std::string& value)
{
    return usable() ? m_pHost->SetValueByChannel(channel, value) : kNoInterface;
}
// id comes only from the host; on kNoInterface it is left untouched.
int CDevRtdb::GetValueIDByChannel(int channel, int& id)
{
    return usable() ? m_pHost->GetValueIDByChannel(channel, id) : kNoInterface;
}
