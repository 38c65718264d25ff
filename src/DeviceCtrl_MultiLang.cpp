// DeviceCtrl_MultiLang: see DeviceCtrl_MultiLang.h.
#include "DeviceCtrl_MultiLang.h"

#include "WinStringConvert.h"

namespace DEVICE {

// The text shown in place of a secret that has a value; _SetValue treats an incoming text equal to
// it as "leave the value as it is".
const XCHAR* const kSecretMask = _T("********");

namespace {
// Converts through the ANSI code page so the narrow entry points reuse the wide ones.
CString widen(const std::string& text)
{
    CString out;
    AnsiToWide(text, out);
    return out;
}
}  // namespace

// Names are looked up in the display store when there is one, so the host names properties in the
// UI language; without either store the answer is PROPERTY_UNKNOWN.
uint32_t DeviceCtrl_MultiLang::_IdOf(const CString& name, const DevicePropertyConfigWraper* display) const
{
    if (display != nullptr) return display->getProIdFromName(name);
    return m_properties ? m_properties->getProIdFromName(name) : PROPERTY_UNKNOWN;
}

std::shared_ptr<stPropertyWide> DeviceCtrl_MultiLang::_Shown(uint32_t id, DevicePropertyConfigWraper* display) const
{
    if (!m_properties) return nullptr;
    std::shared_ptr<stPropertyWide> own = m_properties->getPropertyFromProId(id);
    if (!own) return nullptr;
    std::shared_ptr<stPropertyWide> shown = own;
    if (display != nullptr) {
        shown = display->getPropertyFromProId(id);
        if (!shown) return nullptr;
        // The display record is given the own record's current value before it is returned, so the
        // display store is refreshed on every read even though this method is const.
        display->setPropertyFromProId(id, own);
    }
    // Only a secret with a non-empty value is masked; an unset secret is shown as its empty text.
    if (m_secretIds.count(id) != 0 && !own->GetProValueStrW().IsEmpty()) {
        // The mask goes on a clone so the stored record keeps the real value; a clone that is not
        // a stPropertyWide yields null.
        auto masked = std::dynamic_pointer_cast<stPropertyWide>(shown->clone());
        if (!masked) return nullptr;
        masked->SetProValueStrW(kSecretMask);
        return masked;
    }
    return shown;
}

namespace {
// Everything a property's value can be read as.
struct PropertyValue {
    int number;
    double real;
    CString text;
    explicit PropertyValue(const stPropertyWide& p)
        : number(p.GetProValueInt()), real(p.GetProValueDouble()), text(p.GetProValueStrW())
    {}
    // All three readings are compared, so a change shows whatever the property's kind.
    bool operator==(const PropertyValue& o) const { return number == o.number && real == o.real && text == o.text; }
};
}  // namespace

bool DeviceCtrl_MultiLang::_Set(const CString& name, const std::shared_ptr<const stProperty>& p)
{
    if (!m_properties || !p) return false;
    const auto display = GetDisplayProperties();
    const uint32_t id = _IdOf(name, display.get());
    const auto own = m_properties->getPropertyFromProId(id);
    if (!own) return false;
    // Taken before the set and compared after it, so DeviceChanged fires on any real change, even
    // when _SetValue reports failure after a partial update.
    const PropertyValue before(*own);
    const bool done = _SetValue(id, own, display, p);
    if (!(PropertyValue(*own) == before)) DeviceChanged();
    return done;
}

bool DeviceCtrl_MultiLang::_SetValue(uint32_t id, const std::shared_ptr<stPropertyWide>& own,
                                     const std::shared_ptr<DevicePropertyConfigWraper>& display,
                                     const std::shared_ptr<const stProperty>& p)
{
    // The mask handed back unchanged is no new secret.
    if (m_secretIds.count(id) != 0 && PropertyTextTraits<CString>::textOf(*p) == kSecretMask) return true;
    if (display) {
        // Items are matched in the display store's language, then copied by index.
        const auto shown = display->getPropertyFromProId(id);
        if (!shown) return false;
        // Order matters: the display record first takes the own value, then p's value is applied
        // in the display language, and only then does the own store take the result. A failure in
        // either display step leaves the own store untouched.
        if (!display->setPropertyFromProId(id, own) || !display->setPropertyFromProId(id, p)) return false;
        return m_properties->setPropertyFromProId(id, shown);
    }
    // Without a display store p goes straight into the own store.
    return m_properties->setPropertyFromProId(id, p);
}

bool DeviceCtrl_MultiLang::SetPropertyByNameW(const CString& name, std::shared_ptr<stPropertyWide> p)
{
    return _Set(name, p);
}

bool DeviceCtrl_MultiLang::SetPropertyByName(const std::string& name, std::shared_ptr<stProperty> p)
{
    return _Set(widen(name), p);
}

std::shared_ptr<stPropertyWide> DeviceCtrl_MultiLang::GetPropertyByNameW(const CString& name)
{
    const auto display = GetDisplayProperties();
    const uint32_t id = _IdOf(name, display.get());
    // An unknown name answers null before any store is touched.
    if (id == PROPERTY_UNKNOWN) return nullptr;
    return _Shown(id, display.get());
}

std::shared_ptr<stProperty> DeviceCtrl_MultiLang::GetPropertyByName(const std::string& name)
{
    return GetPropertyByNameW(widen(name));
}

PropertyListW DeviceCtrl_MultiLang::GetPropertiesW()
{
    PropertyListW list;
    if (!m_properties) return list;
    const auto display = GetDisplayProperties();
    const size_t count = m_properties->getProperties().size();
    // Ids are taken as 0 to count-1; an id the display store lacks puts a null entry in the list.
    for (uint32_t id = 0; id < count; ++id) list.push_back(_Shown(id, display.get()));
    return list;
}

}  // namespace DEVICE
