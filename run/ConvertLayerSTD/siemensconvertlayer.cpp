// SiemensConvertLayer: the device object (see siemensconvertlayer.h). The
// reading of the configuration blob is in SiemensInitDevice.cpp.
#include "siemensconvertlayer.h"

#include "DevData.h"
#include "DevResult.h"
#include "DeviceTagAddress.h"
#include "S7PlcNameHelper.h"
#include "VexaHost.h"

using namespace DevResult;

namespace {
// Builds the Siemens S7 device object, its property definitions and the mapping from tag paths to
// ids. The constructor creates the PLC name helper and the tag address store. InitDevice builds a
// fresh property set in _InitDevPro and lets the base ConvertLayer::InitDevice read the
// configuration while that set is pending. It then drops the set, whatever the result. idOf passes
// a path through the name helper and looks up its leaf id in the store's tags, and the destructor
// releases the device record before the helper and the store it refers to.
const char* const kLogSource = "../run/ConvertLayerSTD/siemensconvertlayer";
}

// Logs at level 3 with this source, the calling line and the device name, ahead of the message
// arguments.
#define SCL_LOG(function, kind, ...)                                                                                   \
  logger_printf(3, function, kLogSource, __LINE__, 0, kind, m_VexaData.strDevName, __VA_ARGS__)

// These keys are the names under which _InitDevPro inserts the device's settings.
const char* const SiemensConvertLayer::kKeySendDelay = "通讯等待时间";
const char* const SiemensConvertLayer::kKeyRack = "机架号[Rack]";
const char* const SiemensConvertLayer::kKeySlot = "槽号[Slot]";
const char* const SiemensConvertLayer::kKeyIpAddress = "IP地址";
const char* const SiemensConvertLayer::kKeyPort = "端口号";
const char* const SiemensConvertLayer::kKeyPassword = "PLC密码";
const char* const SiemensConvertLayer::kKeySecure = "HMI安全通信";

SiemensConvertLayer::SiemensConvertLayer(const char* name, IDevRtdbCtrl* host)
    : ConvertLayer(name, host), m_pPlcNameHelper(std::make_unique<S7PlcNameHelper>()),
      m_pTagAddress(std::make_shared<DevTagAddressNS::DeviceTagAddress>())
{}

// The device data record's channels point at the store and the PLC name
// helper: a device destroyed without CleanupDevice releases its record first.
SiemensConvertLayer::~SiemensConvertLayer()
{
    // CleanupDevice runs first because the record still refers to the store and the helper that
    // are reset below.
    ConvertLayer::CleanupDevice();
    m_pTagAddress.reset();
    m_pPlcNameHelper.reset();
    m_pProperties.reset();
}

void SiemensConvertLayer::_InitDevPro()
{
    using DEVICE::EnumPropertyConfig;
    using DEVICE::GeneralPropertyConfig;
    using DEVICE::StringPropertyConfig;
    auto properties = std::make_shared<DevicePropertyConfigWraper>();
    // Unsigned properties accept values from min up to 0xFFFFFFFF, and every property goes into
    // version m_nPropertyVersion.
    auto number = [&](const char* key, unsigned int value, unsigned int min) {
        properties->insert(m_nPropertyVersion,
                           std::make_shared<PropertyWraper<unsigned int>>(
                               std::make_shared<GeneralPropertyConfig<unsigned int>>(key, value, min, 0xFFFFFFFFu)));
    };
    auto text = [&](const char* key, const char* value) {
        properties->insert(m_nPropertyVersion, std::make_shared<PropertyWraper<StringPropertyConfig>>(
                                                   std::make_shared<StringPropertyConfig>(key, value)));
    };
    number(kKeySendDelay, 800, 1);
    number(kKeyRack, 0, 0);
    number(kKeySlot, 0, 0);
    text(kKeyIpAddress, "0.0.0.0");
    number(kKeyPort, 0, 0);
    text(kKeyPassword, "");
    // The secure setting is an enumeration of two items that starts at item 0.
    auto secure = std::make_shared<EnumPropertyConfig>(kKeySecure, 0);
    secure->addItem("0 - 关闭");
    secure->addItem("1 - 开启");
    properties->insert(m_nPropertyVersion, std::make_shared<PropertyWraper<EnumPropertyConfig>>(secure));
    m_pPendingProperties = properties;
}

int SiemensConvertLayer::InitDevice(const unsigned char* cfg, int len)
{
    _InitDevPro();
    int r = ConvertLayer::InitDevice(cfg, len);
    // The pending set lives only during the base InitDevice and is dropped on success and failure
    // alike.
    m_pPendingProperties.reset();
    return r;
}

int SiemensConvertLayer::idOf(const std::string& path) const
{
    // Gives -1 when there is no store or the store has no tags yet.
    if (!m_pTagAddress) return -1;
    const DevTagAddressNS::IntfTag* tags = m_pTagAddress->getIntfTag();
    if (tags == nullptr) return -1;
    // The helper rewrites a copy, so the caller's path is unchanged.
    std::string mapped = path;
    m_pPlcNameHelper->fromOriginalName(mapped);
    return SChlInfo::leafIdOf(*tags, mapped);
}

// DevIOCtrl: the device commands, siemenscommands.cpp and siemensrebind.cpp.

int SiemensConvertLayer::ChannelRefChange(const int* refs, int n)
{
    return ConvertLayer::ChannelRefChange(refs, n);
}

int SiemensConvertLayer::SetChannelAddress(int, int)
{
    return m_bStop ? 0 : kStopped;
}

// ReadChannelSync: siemenssync.cpp.
