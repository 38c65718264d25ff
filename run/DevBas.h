// Framework helpers: the configuration directory and the device data record.
#pragma once

#include <memory>
#include <string>

#include "DevCtrlIntf.h"
#include "VexaMfc.h"

class CDevBas {
public:
    // name becomes Vexa_GetDirectory(0) + "/project/device/" + name.
    static void getConfigFilePath(std::string& name);
    // The dotted text of an IPv4 address held as its inet_addr value.
    static std::string ipAddressText(DWORD address);
    // The configuration directory with its trailing "/".
    static std::string libOpenSSLDir();
    // Creates the device data record with its initial values when data has
    // none (the AGLink library path is the configuration directory +
    // "libAGLink40.so") and records it in data. Answers the new record for
    // the device to own, or null when data had one.
    static std::unique_ptr<stDevData> mfCheckDevDataInit(VEXA_DATA& data);
    // The framework's generic command parser (reached only through the base
    // CDevCtrl::DevIOCtrl, which the S7plus device overrides): knows the
    // command names of IOCTRL_STR_PROPERTYNAME, compared without case.
    // Answers 0x80000001 for a known command (this kit carries no generic
    // protocol to run it) and -1 for any other text.
    static int mfDevIOCtrl(VEXA_DATA& data, CString& command, CArray<double, double>& values, CStringArray& texts);
};
