// stCallBackImport: see stCallBackImport.h.
#include "stCallBackImport.h"

#include <string>

#include "WinStringConvert.h"

namespace {

// The fixed storage keys of the device's properties.
const char* const kKeyRack = u8"机架号[Rack]";
const char* const kKeySlot = u8"槽号[Slot]";
const char* const kKeyIp = u8"IP地址";
const char* const kKeyPort = u8"端口号";
const char* const kKeySendDelay = u8"通讯等待时间";
const char* const kKeyPassword = u8"PLC密码";
const char* const kKeySecure = u8"HMI安全通信";

}  // namespace

void stCallBackImport::_FillCommConfig(std::shared_ptr<S7PlusCommConfig>& config) const
{
    if (!config) config = std::make_shared<S7PlusCommConfig>();
    S7PlusCommConfig& c = *config;
    c.m_bSecure = false;
    if (m_properties) {
        const DevicePropertyConfigWraper& p = *m_properties;
        auto readInt = [&p](const char* key, int& field) {
            if (const auto property = p.getPropertyFromName(key)) field = property->GetProValueInt();
        };
        auto readText = [&p](const char* key, std::string& field) {
            if (const auto property = p.getPropertyFromName(key)) field = property->GetProValueStr();
        };
        readInt(kKeyRack, c.m_nRack);
        readInt(kKeySlot, c.m_nSlot);
        readText(kKeyIp, c.m_strIP);
        readInt(kKeyPort, c.m_nPort);
        readInt(kKeySendDelay, c.m_nSendDelay);
        readText(kKeyPassword, c.m_strPassword);
        int secure = 0;
        readInt(kKeySecure, secure);
        c.m_bSecure = secure != 0;
    }
    c.m_nDevNr = 0;
    c.m_nPlcNr = 0;
    WideToAnsi(m_strPluginDir, c.m_strOpenSSLDir);
    c.m_strSslLib = "libssl-3.dll";
    c.m_strCryptoLib = "libcrypto-3.dll";
}
