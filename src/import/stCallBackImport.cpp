// stCallBackImport: see stCallBackImport.h.
#include "stCallBackImport.h"

#include <string>

#include "WinStringConvert.h"

namespace {

// The fixed storage keys of the device's properties.
const XCHAR* const kKeyRack = _T("机架号[Rack]");
const XCHAR* const kKeySlot = _T("槽号[Slot]");
const XCHAR* const kKeyIp = _T("IP地址");
const XCHAR* const kKeyPort = _T("端口号");
const XCHAR* const kKeySendDelay = _T("通讯等待时间");
const XCHAR* const kKeyPassword = _T("PLC密码");
const XCHAR* const kKeySecure = _T("HMI安全通信");

}  // namespace

void stCallBackImport::_FillCommConfig(std::shared_ptr<S7PlusCommConfig>& config) const
{
    if (!config) config = std::make_shared<S7PlusCommConfig>();
    S7PlusCommConfig& c = *config;
    c.m_bSecure = false;
    if (m_properties) {
        const DevicePropertyConfigWraper& p = *m_properties;
        auto readInt = [&p](const XCHAR* key, int& field) {
            if (const auto property = p.getPropertyFromName(CString(key))) field = property->GetProValueInt();
        };
        // Texts in the ANSI code page, as AGLink takes them.
        auto readText = [&p](const XCHAR* key, std::string& field) {
            if (const auto property = p.getPropertyFromName(CString(key)))
                WideToAnsi(property->GetProValueStrW(), field);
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
