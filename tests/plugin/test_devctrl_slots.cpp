// The device control's views have the slot layout the host relies on: each
// slot is called by its index through the object's raw table, the way the
// host calls it, and the operation that answers is checked. Slot 0 of the
// narrow view and slot 9 of the wide view are the deleting destructor, one
// slot each.
#include <gtest/gtest.h>

#include "SvrExports.h"
#include "interface_wraper.h"
#include "support/DevCtrlFixture.h"

using namespace devctrlfx;

namespace {

void* const* tableOf(const void* object)
{
    return *static_cast<void* const* const*>(object);
}

template <class F> F slot(const void* object, int i)
{
    return reinterpret_cast<F>(tableOf(object)[i]);
}

TEST(DevCtrlSlots, NarrowViewOfTheWrapper)
{
    PluginFolder folder;
    PluginFolder::setChinese(true);
    auto* view = static_cast<DEVICE::DevCtrlInterface*>(CreateDeviceCtrl());
    ASSERT_NE(nullptr, view);
    EXPECT_EQ(0, slot<int (*)(void*)>(view, 1)(view));
    EXPECT_EQ(100, slot<int (*)(void*)>(view, 2)(view));
    EXPECT_EQ("varnel", slot<std::string (*)(void*)>(view, 6)(view));
    EXPECT_EQ(0, slot<int (*)(void*)>(view, 7)(view));
    EXPECT_EQ("8.0.1.27", slot<std::string (*)(void*)>(view, 13)(view));
    EXPECT_EQ(30000, slot<int (*)(void*)>(view, 14)(view));
    CByteArray container;
    EXPECT_TRUE(slot<bool (*)(void*, CByteArray&)>(view, 16)(view, container));
    EXPECT_GT(container.GetSize(), 20);
    const auto list = slot<DEVICE::PropertyList (*)(void*)>(view, 19)(view);
    EXPECT_EQ(7u, list.size());
    const auto ui = slot<std::vector<DEVICE::stCustomUI> (*)(void*)>(view, 20)(view);
    ASSERT_EQ(1u, ui.size());
    EXPECT_EQ(nullptr, slot<const void* (*)(void*)>(view, 26)(view));  // no tag tree yet
    // Slot 0 with bit 0: destroyed and freed (AddressSanitizer sees a leak or a double free).
    slot<void* (*)(void*, unsigned int)>(view, 0)(view, DEVICE::DESTROY_FREE);
}

TEST(DevCtrlSlots, WideViewOfTheWrapper)
{
    PluginFolder folder;
    PluginFolder::setChinese(true);
    auto* narrow = static_cast<DEVICE::DevCtrlInterface*>(CreateDeviceCtrl());
    ASSERT_NE(nullptr, narrow);
    auto* wrapper = static_cast<DEVICE::DevCtrlTagWide*>(static_cast<DEVICE::DevCtrlTag*>(narrow));
    DEVICE::DevCtrlInterfaceWide* wide = wrapper;
    EXPECT_EQ("varnel", N(slot<CString (*)(void*)>(wide, 0)(wide)));
    EXPECT_EQ("8.0.1.27", N(slot<CString (*)(void*)>(wide, 3)(wide)));
    const auto list = slot<DEVICE::PropertyListW (*)(void*)>(wide, 6)(wide);
    ASSERT_EQ(7u, list.size());
    EXPECT_EQ(shownName(0), N(list[0]->GetProNameW()));
    slot<void* (*)(void*, unsigned int)>(wide, 9)(wide, DEVICE::DESTROY_FREE);
}

TEST(DevCtrlSlots, FrameworkSlotsOfTheControl)
{
    PluginFolder folder;
    PluginFolder::setChinese(true);
    Control control = makeControl(folder.dir());
    DEVICE::DevCtrlInterface* view = control.get();
    CByteArray blob;
    EXPECT_TRUE(slot<bool (*)(void*, CByteArray&)>(view, 29)(view, blob));
    EXPECT_EQ(blobOf(*control), Bytes(blob.GetData(), blob.GetData() + blob.GetSize()));
    EXPECT_EQ(-1, slot<int (*)(void*)>(view, 4)(view));  // no library files next to the plug-in
    folder.writeLibraries();
    EXPECT_EQ(0, slot<int (*)(void*)>(view, 4)(view));  // files there, no channels
    // Slot 41: no display store under a Chinese UI; another under an English one.
    if (PluginFolder::setChinese(true))
        EXPECT_EQ(nullptr, (slot<std::shared_ptr<DevicePropertyConfigWraper> (*)(void*)>(view, 41)(view)));
    if (PluginFolder::setChinese(false)) {
        const auto display = slot<std::shared_ptr<DevicePropertyConfigWraper> (*)(void*)>(view, 41)(view);
        ASSERT_NE(nullptr, display);
        EXPECT_NE(control->PropertyStore(), display);
    }
}

}  // namespace
