// File access of the simulated library.
#pragma once

#include <string>

namespace aglsim {

// TIA Portal projects: file names ".ap14" to ".ap18" are opened; their
// contents may be of version 14 to 19.
constexpr int kMinProjectVersion = 14;
constexpr int kMaxProjectFileVersion = 18;
constexpr int kMaxProjectContentVersion = 19;

// Paths are in the system's narrow encoding, or UTF-8 when utf8 is set (this
// only makes a difference on Windows).
int readTextFile(const char* path, bool utf8, std::string& out);
int writeTextFile(const char* path, const std::string& data);
int projectExtensionVersion(const std::string& path);

}  // namespace aglsim
