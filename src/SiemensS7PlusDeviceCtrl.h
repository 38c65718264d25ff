// The driver's device control: identity, the seven device properties (fixed
// Chinese keys, display names from the UI string table), communication
// defaults, hooks and the import callback (slots 32-41).
#pragma once

#include "DeviceCtrl_MultiLang.h"

namespace SiemensS7Plus {

// The fixed keys of the seven properties, in registration (id) order.
extern const XCHAR* const kPropertyKeys[7];
enum PropertyId : uint32_t {
    PROP_SEND_DELAY = 0,
    PROP_RACK = 1,
    PROP_SLOT = 2,
    PROP_IP = 3,
    PROP_PORT = 4,
    PROP_PASSWORD = 5,
    PROP_SECURE = 6,
};
constexpr uint32_t kPropertyVersion = 20000;
constexpr uint32_t kIdentityCode = 0x0800011B;
constexpr uint32_t kDataFormat = 30000;

class SiemensS7PlusDeviceCtrl final : public DEVICE::DeviceCtrl_MultiLang {
public:
    // pluginDir: where the files next to the plug-in are looked for (with its
    // trailing separator); the plug-in's own folder by default.
    SiemensS7PlusDeviceCtrl();
    explicit SiemensS7PlusDeviceCtrl(const CString& pluginDir);

    void* Destroy(unsigned int flags) override;
    void* DestroyW(unsigned int flags) override { return Destroy(flags); }

    void InitDriverIdentity() override;
    void InitDevProperties() override;
    DEVICE::stComConfig& GetDevConfigDefaults(DEVICE::stComConfig& record) override { return record; }
    DEVICE::stComConfig& GetParentConfigDefaults(DEVICE::stComConfig& record) override;
    bool OnSaveConfig(utils::imemorywrite*) override { return true; }
    bool OnLoadConfig(utils::imemoryread*) override { return true; }
    bool OnSaveDevData(utils::imemorywrite*) override { return true; }
    bool OnLoadDevData(utils::imemoryread*) override { return true; }
    void CreateImportCallback(std::shared_ptr<stCallBackImport_base>& out, DEVICE::CDevSelectTag* facade) override;
    std::shared_ptr<DevicePropertyConfigWraper> GetDisplayProperties() override;

private:
    ~SiemensS7PlusDeviceCtrl() = default;
    // The seven definitions under the given names and secure-communication items.
    static std::shared_ptr<DevicePropertyConfigWraper> _MakeProperties(const CString* names, const CString* items);
};

// Parent communication defaults (slot 35 and the export SvrGetParentCofig).
struct ParentDefaults {
    const XCHAR* address1;
    const XCHAR* address2;
    int port;
    int param1;
    int param2;
    int param3;
};
extern const ParentDefaults kParentDefaults;

}  // namespace SiemensS7Plus
