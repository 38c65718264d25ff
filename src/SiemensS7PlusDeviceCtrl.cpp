// SiemensS7PlusDeviceCtrl: see SiemensS7PlusDeviceCtrl.h.
#include "SiemensS7PlusDeviceCtrl.h"

#include <limits>

#include "LangPlatform.h"
#include "LangStrings.h"
#include "PluginModule.h"
#include "WinStringConvert.h"
#include "stCallBackImport.h"

namespace SiemensS7Plus {

// Indexed by PropertyId, so this order must match the enum and the order in which _MakeProperties
// inserts the definitions.
const XCHAR* const kPropertyKeys[7] = {_T("通讯等待时间"), _T("机架号[Rack]"), _T("槽号[Slot]"), _T("IP地址"),
                                       _T("端口号"),       _T("PLC密码"),      _T("HMI安全通信")};

const ParentDefaults kParentDefaults = {_T("169.254.1.1"), _T("169.254.1.190"), 48898, 0, 1, 0};

namespace {

const XCHAR* const kSecureItems[2] = {_T("0 - 关闭"), _T("1 - 开启")};
constexpr WORD kChineseLanguage = 4;  // primary language of the UI language

// Masks the primary language out of the thread's UI LANGID (its low ten bits) and compares it with
// the Chinese primary language.
bool chineseUi()
{
    return (LangPlatform::threadUiLanguage() & 0x3FF) == kChineseLanguage;
}

}  // namespace

SiemensS7PlusDeviceCtrl::SiemensS7PlusDeviceCtrl() : SiemensS7PlusDeviceCtrl(Plugin::GetPluginDirectory())
{}

SiemensS7PlusDeviceCtrl::SiemensS7PlusDeviceCtrl(const CString& pluginDir) : DeviceCtrl_MultiLang(pluginDir)
{
    // The strings are loaded before InitDriverIdentity, which reads LANG_STR_DRVNAME. The password
    // property is then marked secret by its id (5).
    LoadLanguageStrings();
    InitDriverIdentity();
    InitDevProperties();
    m_secretIds.insert(PROP_PASSWORD);
}

void* SiemensS7PlusDeviceCtrl::Destroy(unsigned int flags)
{
    // With DESTROY_FREE the object also frees its own memory. Without it, only the destructor runs
    // and the storage stays with the caller.
    if ((flags & DEVICE::DESTROY_FREE) != 0)
        delete this;
    else
        this->~SiemensS7PlusDeviceCtrl();
    return this;
}

void SiemensS7PlusDeviceCtrl::InitDriverIdentity()
{
    m_strName = _T("varnel");
    m_strDisplayName = LANG_STR_DRVNAME;
    m_strDisplayName2 = LANG_STR_DRVNAME;
    m_strVersion = _T("8.0.1.27");
    m_nIdentityCode = kIdentityCode;
    m_nDataVersion = kDataFormat;
    m_nReserved = 0;
    m_nParam1 = 0;
    m_nParam2 = 0;
}

// Inserts the seven definitions in PropertyId order, each under kPropertyVersion. Only the names
// and the enum item texts differ between calls, so fixed keys and display names get the same
// defaults.
std::shared_ptr<DevicePropertyConfigWraper> SiemensS7PlusDeviceCtrl::_MakeProperties(const CString* names,
                                                                                     const CString* items)
{
    using Unsigned = DEVICE::GeneralPropertyConfig<unsigned int>;
    constexpr unsigned int kMax = std::numeric_limits<unsigned int>::max();
    auto store = std::make_shared<DevicePropertyConfigWraper>();
    // Unsigned properties range from min up to UINT_MAX. For example, the send delay defaults to
    // 2000 with minimum 1, the port to 102 with minimum 1, and rack and slot to 0 with minimum 0.
    auto addUnsigned = [&](const CString& name, unsigned int value, unsigned int min) {
        store->insert(kPropertyVersion, std::make_shared<PropertyWraper<unsigned int>>(
                                            std::make_shared<Unsigned>(name, value, min, kMax)));
    };
    auto addString = [&](const CString& name, const CString& value) {
        store->insert(kPropertyVersion, std::make_shared<PropertyWraper<DEVICE::StringPropertyConfig>>(
                                            std::make_shared<DEVICE::StringPropertyConfig>(name, value)));
    };
    addUnsigned(names[PROP_SEND_DELAY], 2000, 1);
    addUnsigned(names[PROP_RACK], 0, 0);
    addUnsigned(names[PROP_SLOT], 0, 0);
    addString(names[PROP_IP], _T("192.168.0.1"));
    addUnsigned(names[PROP_PORT], 102, 1);
    addString(names[PROP_PASSWORD], CString());
    // The secure-communication choice starts at item 0, and items must point to at least two
    // texts.
    auto secure = std::make_shared<DEVICE::EnumPropertyConfig>(names[PROP_SECURE], 0);
    secure->addItem(items[0]);
    secure->addItem(items[1]);
    store->insert(kPropertyVersion, std::make_shared<PropertyWraper<DEVICE::EnumPropertyConfig>>(secure));
    return store;
}

void SiemensS7PlusDeviceCtrl::InitDevProperties()
{
    CString names[7];
    for (int i = 0; i < 7; ++i) names[i] = kPropertyKeys[i];
    const CString items[2] = {kSecureItems[0], kSecureItems[1]};
    // m_properties keeps the fixed keys whatever the UI language. Display names come from
    // GetDisplayProperties.
    m_properties = _MakeProperties(names, items);
}

std::shared_ptr<DevicePropertyConfigWraper> SiemensS7PlusDeviceCtrl::GetDisplayProperties()
{
    // A Chinese UI answers null. Any other UI gets a new set each call, named from the language
    // table.
    if (chineseUi()) return nullptr;
    return _MakeProperties(LANG_STR_PROPNAME, LANG_STR_SWITCHITEM);
}

DEVICE::stComConfig& SiemensS7PlusDeviceCtrl::GetParentConfigDefaults(DEVICE::stComConfig& record)
{
    // Converts the wide defaults into the record's ANSI address fields and copies the integers
    // unchanged. It returns the same record.
    WideToAnsi(CString(kParentDefaults.address1), record.strAddress1);
    WideToAnsi(CString(kParentDefaults.address2), record.strAddress2);
    record.nPort = kParentDefaults.port;
    record.nParam1 = kParentDefaults.param1;
    record.nParam2 = kParentDefaults.param2;
    record.nParam3 = kParentDefaults.param3;
    return record;
}

void SiemensS7PlusDeviceCtrl::CreateImportCallback(std::shared_ptr<stCallBackImport_base>& out,
                                                   DEVICE::CDevSelectTag* facade)
{
    // Each call builds a new callback that shares this control's property set through the
    // shared_ptr and its plug-in directory, and binds it to the caller's selection facade.
    auto callback = std::make_shared<stCallBackImport>();
    callback->m_properties = m_properties;
    callback->m_strPluginDir = PluginDirectory();
    callback->setSelectTag(facade);
    out = callback;
}

}  // namespace SiemensS7Plus
