// The development environment's callback interfaces, as the plug-in and the
// stand-in host (DevEnvHost.h) both see them. Fixed once here; nothing else
// declares them.
//
// Slot layout. The host is a 32-bit Windows program built with that
// platform's usual compiler, so these interfaces have the layout that
// compiler gives them, whatever compiler builds the plug-in:
//  - single inheritance, one table per object, slots numbered from 0 in
//    declaration order, a derived interface's slots after its base's;
//  - a destructor is one slot (the "deleting destructor", taking a flags word
//    whose bit 0 says "free the memory too"). A C++ virtual destructor under
//    g++ takes two slots and would shift every later slot, so no interface
//    here declares one: where a slot is the destructor it is the explicit
//    method Destroy (flags), and the classes' own destructors are protected
//    and non-virtual. Nobody deletes these objects through a base pointer.
// tests/plugin/test_host_slots.cpp calls every slot by index through the raw
// table and checks which operation answers.
//
// Decisions (where the host's contract leaves them open):
//  - IDevSetInterface slot 0 is the interface version, not a destructor: the
//    plug-in never deletes the host's callback object, which the host owns.
//    Slots 1-4 are the host's own (the plug-in never calls them); they are
//    declared here, as Reserved1-4, only to fix the position of slot 5.
//  - Slot 5 (report a configuration problem) takes two NUL-terminated UTF-16
//    texts, the item and the message (plain pointers: no class layout crosses
//    the boundary), and answers an int the plug-in ignores.
//  - IDevSetInterfaceEx and IDevSetInterfaceEx2 each derive from
//    IDevSetInterface only; Ex2 does not derive from Ex, so Ex's slot 8 and
//    Ex2's slots 7 and 9 lie in separate tables. A host that offers both
//    derives from both; the plug-in reaches each by a run-time type test
//    (dynamic_cast) from the IDevSetInterface pointer it was given. Version 2
//    (slot 0) promises that the object is an IDevSetInterfaceEx2.
//  - Ex2 slot 7 replaces the vector's content with the host's channel records
//    in the host's channel order; the records stay the host's and are valid
//    until the host's channel list next changes. Slot 9 hands the host new
//    channel records; the host keeps the shared pointers as long as it likes.
//
// The stand-in host's own semantics (DevEnvHost.h): slot 9 appends the
// channels whose path it does not hold yet and skips the others (it keeps one
// channel per path), then answers its scripted answer (true by default); it
// may call back into the plug-in from inside slots 7 and 9, and it may throw
// from them, as a host can.
#pragma once

#include <memory>
#include <vector>

#include "Afx.h"

namespace DEVICE {

// Slot numbers of the host-facing interfaces, for the tests and the reader.
enum HostSlot : int {
    SLOT_CHLINFO_DESTROY = 0,
    SLOT_CHLINFO_NAME = 1,
    SLOT_CHLINFO_NOTE = 2,
    SLOT_DEVSET_VERSION = 0,
    SLOT_DEVSET_REPORT = 5,
    SLOT_DEVSET_EX_BEFORE_SAVE = 8,
    SLOT_DEVSET_EX2_CHANNELS = 7,
    SLOT_DEVSET_EX2_ADD = 9,
};

// Bit 0 of Destroy's flags: free the memory as well as destroying the object.
constexpr unsigned int DESTROY_FREE = 1;

// A channel record handed between the plug-in and the host.
class stChlInfo {
public:
    // slot 0: the deleting destructor; answers the object's address.
    virtual void* Destroy(unsigned int flags) = 0;
    // slot 1: the channel's full tag path.
    virtual CString GetChlName() const = 0;
    // slot 2: the channel's note.
    virtual CString GetChlNote() const = 0;

protected:
    stChlInfo() = default;
    stChlInfo(const stChlInfo&) = default;
    stChlInfo& operator=(const stChlInfo&) = default;
    ~stChlInfo() = default;
};

// Deleter of shared records: slot 0 with DESTROY_FREE.
struct stChlInfoDeleter {
    void operator()(stChlInfo* record) const
    {
        if (record != nullptr) record->Destroy(DESTROY_FREE);
    }
};

class IDevSetInterface {
public:
    // slot 0: the interface version; 2: the object is also an IDevSetInterfaceEx2.
    virtual int GetVersion() = 0;
    // slots 1-4: the host's own.
    virtual int Reserved1() = 0;
    virtual int Reserved2() = 0;
    virtual int Reserved3() = 0;
    virtual int Reserved4() = 0;
    // slot 5: reports one configuration problem: item and message text.
    virtual int ReportError(LPCWSTR item, LPCWSTR message) = 0;

protected:
    IDevSetInterface() = default;
    IDevSetInterface(const IDevSetInterface&) = default;
    IDevSetInterface& operator=(const IDevSetInterface&) = default;
    ~IDevSetInterface() = default;
};

class IDevSetInterfaceEx : public IDevSetInterface {
public:
    // slots 6-7: the host's own.
    virtual int Reserved6() = 0;
    virtual int Reserved7() = 0;
    // slot 8: called without arguments before the device data is saved.
    virtual void BeforeSaveDevData() = 0;

protected:
    ~IDevSetInterfaceEx() = default;
};

class IDevSetInterfaceEx2 : public IDevSetInterface {
public:
    // slot 6: the host's own.
    virtual int Reserved6() = 0;
    // slot 7: replaces out with the host's current channel records (host order).
    virtual void GetChlInfoList(std::vector<stChlInfo*>& out) = 0;
    // slot 8: the host's own.
    virtual int Reserved8() = 0;
    // slot 9: the host takes these channels; its answer.
    virtual bool AddChlInfoList(const std::vector<std::shared_ptr<stChlInfo>>& channels) = 0;

protected:
    ~IDevSetInterfaceEx2() = default;
};

}  // namespace DEVICE
