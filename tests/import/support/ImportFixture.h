// Shared pieces of the import's tests: where the simulated AGLink library
// is, temporary folders, the simulator's call log, and projects written to
// disk for the TIA project loader.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "AGL_SymbolLoad.h"
#include "AGLink40Sim.h"
#include "Afx.h"

namespace importtest {

// The simulated library as the binding loads it ("AGLink40.dll" next to the
// test on Windows, libAGLink40.so of the build natively).
CString SimLibraryPath();
// The same library without AGL_UnSetPassword.
CString IncompleteLibraryPath();
std::shared_ptr<AGL_SymbolLoad> LoadSim();

// A fresh folder, removed with everything in it.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    std::string file(const std::string& name) const;  // narrow path
    CString wfile(const std::string& name) const;     // the same as CString
    CString base() const;                             // the folder with its trailing separator
    std::vector<std::string> names() const;           // file names in the folder

private:
    std::string m_dir;
};

bool WriteText(const std::string& path, const std::string& text);
// UTF-8 and the CString UTF-16 form.
std::string Utf8Of(const CString& text);
CString WideOf(const std::string& utf8);
// Lines of the call log that begin with the function name.
std::vector<std::string> CallsOf(const std::string& function);
std::string CallLog();

// Loads a PLC description into the simulator (asserting success).
void LoadPlc(const std::string& text);

}  // namespace importtest
