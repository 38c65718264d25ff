/*
 * Scripted host callbacks: each hook except _Reserved first calls _Enter, which throws when
 * throwIn names that call, so a script can make the host fail at a chosen point. Received
 * channels, reports and call counts are recorded for later checks, and the optional during hook
 * runs inside the channel-list and add calls.
 */
#include "DevEnvHost.h"

#include <stdexcept>

namespace DevEnv {

void* HostChannel::Destroy(unsigned int flags)
{
    void* self = this;
    // With DESTROY_FREE the object is deleted; otherwise only its destructor runs and the storage
    // stays with its owner.
    if (flags & DEVICE::DESTROY_FREE)
        delete this;
    else
        this->~HostChannel();
    return self;
}

void HostScript::setChannels(const std::vector<CString>& names)
{
    m_channels.clear();
    for (const CString& name : names)
        m_channels.push_back(name.IsEmpty() ? nullptr : std::make_unique<HostChannel>(name, CString()));
}

std::vector<CString> HostScript::channelNames() const
{
    std::vector<CString> names;
    for (const auto& c : m_channels) names.push_back(c ? c->GetChlName() : CString());
    return names;
}

void HostScript::_Enter(Call call)
{
    if (throwIn == call) throw std::runtime_error("scripted host failure");
}

void HostScript::_FillChannels(std::vector<DEVICE::stChlInfo*>& out)
{
    ++channelListCalls;
    _Enter(Call::channels);
    if (during) during();
    out.clear();
    // The pointers stay owned by m_channels and dangle once the list is replaced.
    for (const auto& c : m_channels) out.push_back(c.get());
}

bool HostScript::_Add(const std::vector<std::shared_ptr<DEVICE::stChlInfo>>& channels)
{
    _Enter(Call::add);
    std::vector<CString> announced;
    for (const auto& record : channels) {
        if (!record) continue;
        const CString name = record->GetChlName();
        announced.push_back(name);
        bool held = false;
        for (const auto& c : m_channels) held = held || (c && c->GetChlName() == name);
        // A name already held is not added again, yet it still counts as announced.
        if (!held) m_channels.push_back(std::make_unique<HostChannel>(name, record->GetChlNote()));
    }
    announcements.push_back(announced);
    if (during) during();
    return answerAdd;
}

int HostScript::_Version()
{
    _Enter(Call::version);
    return version;
}

int HostScript::_Report(LPCWSTR item, LPCWSTR message)
{
    _Enter(Call::report);
    reports.push_back(Report{CString(item), CString(message)});
    return 0;
}

void HostScript::_BeforeSave()
{
    _Enter(Call::beforeSave);
    ++beforeSaveCalls;
}

int HostScript::_Reserved(int slot)
{
    reservedCalls.push_back(slot);
    return 0;
}

}  // namespace DevEnv
