// The native build's stand-in of the device control's system services.
#include "DevCtrlPlatform.h"

namespace DevCtrlPlatform {
namespace {
CString g_hostDirectory;
bool g_openResult = true;
CString g_lastOpened;
}  // namespace

CString HostProgramDirectory()
{
    return g_hostDirectory;
}

bool OpenDocument(const CString& path)
{
    g_lastOpened = path;
    return g_openResult;
}

void setHostProgramDirectory(const CString& directory)
{
    g_hostDirectory = directory;
}

void setOpenResult(bool opened)
{
    g_openResult = opened;
}

const CString& lastOpened()
{
    return g_lastOpened;
}

}  // namespace DevCtrlPlatform
