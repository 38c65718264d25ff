// Entry point of varnel.dll: remembers the plug-in's own module (files next
// to the plug-in are found through it), makes it the resource module, and
// lets the device controls show the tag selection dialog.
#include "DevSelectTagDialog.h"
#include "PluginModule.h"

BOOL WINAPI DllMain(HINSTANCE module, DWORD reason, LPVOID)
{
    if (reason == DLL_PROCESS_ATTACH) {
        Plugin::SetPluginModule(module);
        AfxSetResourceHandle(module);
        DEVICE::InstallSelectTagDialog();
    }
    return TRUE;
}
