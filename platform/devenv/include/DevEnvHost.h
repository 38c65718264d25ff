// The stand-in of the development environment's callback object: a scripted
// host that answers IDevSetInterface, IDevSetInterfaceEx and, from version 2
// on, IDevSetInterfaceEx2 (DevSetInterface.h), and records what the plug-in
// reported and announced.
//
//   DevEnvHost host(2);                    // version 2: also an Ex2
//   host.setChannels({u"DB1.a", u""});     // the host's channel list ("" = a null record)
//   host.answerAdd = false;                // slot 9's answer
//   host.throwIn = DevEnvHost::Call::add;  // slot 9 throws
//   host.during = [&] { ... };             // runs inside slots 7 and 9 (re-entry)
//   table.SetDevSetInterface(host.callback());
//
// Slot 9 appends each announced channel whose path the host does not hold
// yet and skips the others; every announced path is recorded in call order.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "DevSetInterface.h"

namespace DevEnv {

// A channel record the host owns.
class HostChannel : public DEVICE::stChlInfo {
public:
    HostChannel(const CString& name, const CString& note) : m_name(name), m_note(note) {}
    void* Destroy(unsigned int flags) override;
    CString GetChlName() const override { return m_name; }
    CString GetChlNote() const override { return m_note; }
    virtual ~HostChannel() = default;

private:
    CString m_name;
    CString m_note;
};

struct Report {
    CString item;
    CString message;
};

// Common state and records of the stand-in hosts.
class HostScript {
public:
    enum class Call {
        none,
        version,
        report,
        channels,
        add,
        beforeSave
    };

    int version = 2;
    bool answerAdd = true;
    Call throwIn = Call::none;     // the call that throws std::runtime_error
    std::function<void()> during;  // run inside slots 7 and 9

    // The host's channel list; an empty name stands for a null record.
    void setChannels(const std::vector<CString>& names);
    std::vector<CString> channelNames() const;

    std::vector<Report> reports;
    std::vector<std::vector<CString>> announcements;  // slot 9 calls: the paths announced
    int beforeSaveCalls = 0;
    int channelListCalls = 0;
    std::vector<int> reservedCalls;  // slot numbers of reserved calls, in order

protected:
    void _Enter(Call call);
    int _Version();
    int _Report(LPCWSTR item, LPCWSTR message);
    void _BeforeSave();
    int _Reserved(int slot);
    void _FillChannels(std::vector<DEVICE::stChlInfo*>& out);
    bool _Add(const std::vector<std::shared_ptr<DEVICE::stChlInfo>>& channels);

    std::vector<std::unique_ptr<HostChannel>> m_channels;  // null: a null record
};

// A host of version 1: an IDevSetInterfaceEx, not an Ex2.
class DevEnvHostV1 : public DEVICE::IDevSetInterfaceEx, public HostScript {
public:
    DevEnvHostV1() { version = 1; }
    virtual ~DevEnvHostV1() = default;
    DEVICE::IDevSetInterface* callback() { return this; }

    int GetVersion() override { return _Version(); }
    int Reserved1() override { return _Reserved(1); }
    int Reserved2() override { return _Reserved(2); }
    int Reserved3() override { return _Reserved(3); }
    int Reserved4() override { return _Reserved(4); }
    int ReportError(LPCWSTR item, LPCWSTR message) override { return _Report(item, message); }
    int Reserved6() override { return _Reserved(6); }
    int Reserved7() override { return _Reserved(7); }
    void BeforeSaveDevData() override { _BeforeSave(); }
};

// A host of the given version that is an IDevSetInterfaceEx2 and an
// IDevSetInterfaceEx (version 1 here: an Ex2 object that does not say so).
class DevEnvHost : public DEVICE::IDevSetInterfaceEx2, public DEVICE::IDevSetInterfaceEx, public HostScript {
public:
    explicit DevEnvHost(int hostVersion = 2) { version = hostVersion; }
    virtual ~DevEnvHost() = default;
    // The pointer the host hands the plug-in (its Ex2 side).
    DEVICE::IDevSetInterface* callback() { return static_cast<DEVICE::IDevSetInterfaceEx2*>(this); }

    int GetVersion() override { return _Version(); }
    int Reserved1() override { return _Reserved(1); }
    int Reserved2() override { return _Reserved(2); }
    int Reserved3() override { return _Reserved(3); }
    int Reserved4() override { return _Reserved(4); }
    int ReportError(LPCWSTR item, LPCWSTR message) override { return _Report(item, message); }
    int Reserved6() override { return _Reserved(6); }
    int Reserved7() override { return _Reserved(7); }
    int Reserved8() override { return _Reserved(8); }
    void GetChlInfoList(std::vector<DEVICE::stChlInfo*>& out) override { _FillChannels(out); }
    bool AddChlInfoList(const std::vector<std::shared_ptr<DEVICE::stChlInfo>>& channels) override
    {
        return _Add(channels);
    }
    void BeforeSaveDevData() override { _BeforeSave(); }
};

}  // namespace DevEnv
