// The plug-in's own module: the handle stored when the library is attached
// (DllMain, src/win/) and the paths of the files that lie next to the plug-in
// (the language library, the AGLink library images, temporary symbol files).
// They are always found through this handle, never through the host
// program's folder or the current directory.
#pragma once

#include "Afx.h"

namespace Plugin {

HINSTANCE GetPluginModule();
void SetPluginModule(HINSTANCE module);

// The plug-in file's path cut after its last separator ('\\', or '/' in the
// native build), separator included; empty when no module is stored or its
// path is unknown.
CString GetPluginDirectory();

// The directory above followed by fileName; empty when the directory is.
CString GetPluginFilePath(const XCHAR* fileName);

}  // namespace Plugin
