// What the device control needs from the system besides files: the host
// program's folder and opening a document with the shell. src/win/ uses
// GetModuleFileNameW (null) and ShellExecuteW "open"; src/posix/ stands in
// (a settable folder, and an opener that records the path and answers a
// settable result), so that tests never start another program.
#pragma once

#include "Afx.h"

namespace DevCtrlPlatform {

// The host program's path cut before its last separator; empty when unknown
// or when the separator is the first character.
CString HostProgramDirectory();
// True when the shell reports that it opened the document.
bool OpenDocument(const CString& path);

#if !defined(_WIN32)
void setHostProgramDirectory(const CString& directory);
void setOpenResult(bool opened);
const CString& lastOpened();
#endif

}  // namespace DevCtrlPlatform
