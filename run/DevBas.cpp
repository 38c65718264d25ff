// CDevBas: see DevBas.h.
#include "DevBas.h"

#include <cstdio>

#include "DevData.h"
#include "DevKitStr.h"
#include "DevResult.h"
#include "VexaHost.h"

using namespace DevResult;

const DWORD DEV_DWORD_PROPERTYINITVALUE[8] = {200, 0, 0, 0, 0, 0, 0, 102};

void CDevBas::getConfigFilePath(std::string& name)
{
    // A null directory becomes empty, giving a path that starts with "/project/device/".
    const char* base = Vexa_GetDirectory(0);
    name = std::string(base ? base : "") + "/project/device/" + name;
}

std::string CDevBas::ipAddressText(DWORD address)
{
    char text[24];
    std::snprintf(text, sizeof text, "%d.%d.%d.%d", static_cast<int>(address & 0xFF),
                  static_cast<int>((address >> 8) & 0xFF), static_cast<int>((address >> 16) & 0xFF),
                  static_cast<int>((address >> 24) & 0xFF));
    return text;
}

std::string CDevBas::libOpenSSLDir()
{
    std::string dir;
    // An empty name leaves only the directory with its trailing "/".
    getConfigFilePath(dir);
    return dir;
}

std::unique_ptr<stDevData> CDevBas::mfCheckDevDataInit(VEXA_DATA& data)
{
    if (data.pDevData != nullptr) return nullptr;
    auto record = std::make_unique<stDevData>();
    record->m_strAGLinkPath = "libAGLink40.so";
    getConfigFilePath(record->m_strAGLinkPath);
    // data keeps a raw view while the returned pointer owns the record; CDevCtrl clears the view
    // before deleting it.
    data.pDevData = record.get();
    return record;
}

int CDevBas::mfDevIOCtrl(VEXA_DATA&, CString& command, CArray<double, double>&, CStringArray&)
{
    CString name = command;
    int open = name.Find('(');
    // Arguments in parentheses are dropped before the comparison, e.g. "Name (1)" is compared as
    // "Name".
    if (open >= 0) name = name.Left(open);
    name.Trim();
    for (const CString& known : IOCTRL_STR_PROPERTYNAME) {
        if (name.CompareNoCase(known) == 0) return kBadArgument;
    }
    return -1;
}
