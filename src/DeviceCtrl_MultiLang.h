// The device control's properties under their display names: the host sees
// (and names) the properties of the display store (slot 41) where the UI
// language gives one, while the control's own store keeps the fixed keys.
// Both stores register the same properties in the same order, so they
// correspond by id.
//
// Secret properties (the PLC password) are shown masked by every slot the
// host reads properties through; setting the mask text back leaves the value
// as it is.
#pragma once

#include <set>

#include "DeviceCtrl_Base.h"

namespace DEVICE {

// What the host is shown instead of a secret that is set.
extern const XCHAR* const kSecretMask;

class DeviceCtrl_MultiLang : public DeviceCtrl_Base {
public:
    bool SetPropertyByName(const std::string& name, std::shared_ptr<stProperty> p) override;
    std::shared_ptr<stProperty> GetPropertyByName(const std::string& name) override;
    bool SetPropertyByNameW(const CString& name, std::shared_ptr<stPropertyWide> p) override;
    std::shared_ptr<stPropertyWide> GetPropertyByNameW(const CString& name) override;
    PropertyListW GetPropertiesW() override;

    // Slot 41 (declared in the framework): the properties under the UI
    // language's names; null when the fixed keys are the display names (a
    // Chinese UI). The concrete control builds them.

protected:
    explicit DeviceCtrl_MultiLang(const CString& pluginDir) : DeviceCtrl_Base(pluginDir) {}
    ~DeviceCtrl_MultiLang() = default;

    // Ids of properties shown masked.
    std::set<uint32_t> m_secretIds;

private:
    uint32_t _IdOf(const CString& name, const DevicePropertyConfigWraper* display) const;
    // The property the host sees for id: the display store's (value taken
    // from the control's) or the control's own, masked when secret.
    std::shared_ptr<stPropertyWide> _Shown(uint32_t id, DevicePropertyConfigWraper* display) const;
    // A set that changes the value is a change of the device (DeviceChanged).
    bool _Set(const CString& name, const std::shared_ptr<const stProperty>& p);
    bool _SetValue(uint32_t id, const std::shared_ptr<stPropertyWide>& own,
                   const std::shared_ptr<DevicePropertyConfigWraper>& display,
                   const std::shared_ptr<const stProperty>& p);
};

}  // namespace DEVICE
