// The host-facing interfaces have the slot layout the host's compiler gives
// them: each slot is called by its index through the object's raw table (as
// the host does), and the operation that answers is checked. Slot 0 of a
// channel record is the deleting destructor, one slot.
#include <gtest/gtest.h>
#include <new>

#include "ChlInfoTable.h"
#include "DevEnvHost.h"
#include "DevSetInterface.h"

using namespace DEVICE;
using DevEnv::DevEnvHost;
using DevEnv::DevEnvHostV1;

namespace {

// The raw table of a polymorphic object: its first word.
void* const* tableOf(const void* object)
{
    return *static_cast<void* const* const*>(object);
}

// Slot i of the object's table as a plain function taking the object first
// (how g++ passes `this`; a class result goes through a hidden pointer before
// it, as for any function).
template <class F> F slot(const void* object, int i)
{
    return reinterpret_cast<F>(tableOf(object)[i]);
}

class ProbeRecord : public stChlInfo {
public:
    void* Destroy(unsigned int flags) override
    {
        destroyedWith = static_cast<int>(flags);
        return this;
    }
    CString GetChlName() const override { return CString(_T("name")); }
    CString GetChlNote() const override { return CString(_T("note")); }
    int destroyedWith = -1;
};

TEST(HostSlots, ChannelRecordSlots)
{
    ProbeRecord probe;
    EXPECT_EQ(&probe, slot<void* (*)(void*, unsigned int)>(&probe, SLOT_CHLINFO_DESTROY)(&probe, 3));
    EXPECT_EQ(3, probe.destroyedWith);
    EXPECT_EQ(CString(_T("name")), slot<CString (*)(const void*)>(&probe, SLOT_CHLINFO_NAME)(&probe));
    EXPECT_EQ(CString(_T("note")), slot<CString (*)(const void*)>(&probe, SLOT_CHLINFO_NOTE)(&probe));
}

TEST(HostSlots, PluginChannelRecordAnswersAndDeletesThroughSlotZero)
{
    stChlInfo* record = new stChlInfoDevCtrl(CString(_T("DB1.a[2]")));
    EXPECT_EQ(CString(_T("DB1.a[2]")), slot<CString (*)(const void*)>(record, SLOT_CHLINFO_NAME)(record));
    EXPECT_EQ(CString(), slot<CString (*)(const void*)>(record, SLOT_CHLINFO_NOTE)(record));
    // Flags with bit 0: destroyed and freed (a leak or a double free would
    // show under AddressSanitizer).
    slot<void* (*)(void*, unsigned int)>(record, SLOT_CHLINFO_DESTROY)(record, DESTROY_FREE);
    // Flags without it: destroyed in place, the memory stays the caller's.
    alignas(stChlInfoDevCtrl) unsigned char storage[sizeof(stChlInfoDevCtrl)];
    stChlInfo* inPlace = new (storage) stChlInfoDevCtrl(CString(_T("x")));
    EXPECT_EQ(static_cast<void*>(storage),
              slot<void* (*)(void*, unsigned int)>(inPlace, SLOT_CHLINFO_DESTROY)(inPlace, 0));
    // The shared records the table hands out are freed through slot 0 too.
    std::shared_ptr<stChlInfo> shared = stChlInfoDevCtrl::make(CString(_T("y")));
    EXPECT_EQ(CString(_T("y")), shared->GetChlName());
}

// Slots 0-5 of IDevSetInterface, on whichever of the host's tables.
void checkBaseSlots(DevEnv::HostScript& script, const void* table, int version)
{
    EXPECT_EQ(version, slot<int (*)(void*)>(table, SLOT_DEVSET_VERSION)(const_cast<void*>(table)));
    for (int i = 1; i <= 4; ++i) EXPECT_EQ(0, slot<int (*)(void*)>(table, i)(const_cast<void*>(table)));
    EXPECT_EQ(0, slot<int (*)(void*, LPCWSTR, LPCWSTR)>(table, SLOT_DEVSET_REPORT)(const_cast<void*>(table), _T("item"),
                                                                                   _T("message")));
    ASSERT_EQ(1u, script.reports.size());
    EXPECT_EQ(CString(_T("item")), script.reports[0].item);
    EXPECT_EQ(CString(_T("message")), script.reports[0].message);
    EXPECT_EQ((std::vector<int>{1, 2, 3, 4}), script.reservedCalls);
    script.reports.clear();
    script.reservedCalls.clear();
}

TEST(HostSlots, VersionTwoHostTables)
{
    DevEnvHost host(2);
    host.setChannels({CString(_T("a")), CString(), CString(_T("b"))});
    IDevSetInterfaceEx2* ex2 = &host;
    IDevSetInterfaceEx* ex = &host;
    checkBaseSlots(host, ex2, 2);
    checkBaseSlots(host, ex, 2);

    EXPECT_EQ(0, slot<int (*)(void*)>(ex2, 6)(ex2));
    EXPECT_EQ(0, slot<int (*)(void*)>(ex2, 8)(ex2));
    EXPECT_EQ((std::vector<int>{6, 8}), host.reservedCalls);
    std::vector<stChlInfo*> items{nullptr, nullptr, nullptr, nullptr};
    slot<void (*)(void*, std::vector<stChlInfo*>*)>(ex2, SLOT_DEVSET_EX2_CHANNELS)(ex2, &items);
    ASSERT_EQ(3u, items.size());
    EXPECT_EQ(CString(_T("a")), items[0]->GetChlName());
    EXPECT_EQ(nullptr, items[1]);
    const std::vector<std::shared_ptr<stChlInfo>> records{stChlInfoDevCtrl::make(CString(_T("c")))};
    host.answerAdd = false;
    EXPECT_FALSE(
        slot<bool (*)(void*, const std::vector<std::shared_ptr<stChlInfo>>*)>(ex2, SLOT_DEVSET_EX2_ADD)(ex2, &records));
    ASSERT_EQ(1u, host.announcements.size());
    EXPECT_EQ(std::vector<CString>{CString(_T("c"))}, host.announcements[0]);

    host.reservedCalls.clear();
    EXPECT_EQ(0, slot<int (*)(void*)>(ex, 6)(ex));
    EXPECT_EQ(0, slot<int (*)(void*)>(ex, 7)(ex));
    slot<void (*)(void*)>(ex, SLOT_DEVSET_EX_BEFORE_SAVE)(ex);
    EXPECT_EQ(1, host.beforeSaveCalls);
    EXPECT_EQ((std::vector<int>{6, 7}), host.reservedCalls);
}

TEST(HostSlots, VersionOneHostTable)
{
    DevEnvHostV1 host;
    IDevSetInterfaceEx* ex = &host;
    checkBaseSlots(host, ex, 1);
    slot<void (*)(void*)>(ex, SLOT_DEVSET_EX_BEFORE_SAVE)(ex);
    EXPECT_EQ(1, host.beforeSaveCalls);
    EXPECT_EQ(nullptr, dynamic_cast<IDevSetInterfaceEx2*>(host.callback()));
}

TEST(HostSlots, TypeTestsFromTheCallbackPointer)
{
    DevEnvHost host(2);
    IDevSetInterface* callback = host.callback();
    EXPECT_NE(nullptr, dynamic_cast<IDevSetInterfaceEx2*>(callback));
    EXPECT_NE(nullptr, dynamic_cast<IDevSetInterfaceEx*>(callback));
}

}  // namespace
