// Files the device writes before it first connects (the AGLink library, the
// OpenSSL libraries, the device's symbol file) and the bookkeeping of driver
// numbers. Used by ConvertLayer (siemensconnect.cpp).
#pragma once

#include <string>
#include <vector>

namespace VexaSiemensS7PlusDriver {

// Numbers given back by devices that were cleaned up, handed out again
// before g_nDrvNr grows (guarded by g_mutex).
extern std::vector<int> g_vecFreeDrvNr;

// Gives a driver number back (takes g_mutex). Negative numbers are ignored.
void ReleaseDrvNr(int number);

// Writes image to path through a temporary file in the same folder, which is
// checked and then renamed over path. Never writes an empty or one-byte
// (placeholder) image, and never a file that this process has loaded as a
// shared library. 0 written; -1 refused or failed (path left as it was).
int WriteFileImage(const std::string& path, const std::vector<unsigned char>& image);

// True when the shared library at path is loaded in this process.
bool IsLibraryLoaded(const std::string& path);

}  // namespace VexaSiemensS7PlusDriver
