// Entry point of varnel.dll: remembers the plug-in's own module (files next
// to the plug-in are found through it), makes it the resource module, lets
// the device controls show the tag selection dialog, and gives the window
// layer the text of a command that failed (9050).
#include "AfxWnd.h"
#include "DevSelectTagDialog.h"
#include "LangStrings.h"
#include "PluginModule.h"

namespace {

CString CommandFailureText()
{
    return LANG_STR_CONNERR[0];
}

}  // namespace

BOOL WINAPI DllMain(HINSTANCE module, DWORD reason, LPVOID)
{
    if (reason == DLL_PROCESS_ATTACH) {
        Plugin::SetPluginModule(module);
        AfxSetResourceHandle(module);
        DEVICE::InstallSelectTagDialog();
        AfxSetCommandFailureText(&CommandFailureText);
    }
    return TRUE;
}
