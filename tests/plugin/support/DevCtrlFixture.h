// A device control over a folder of its own (the files next to the plug-in,
// the temporary symbol files), a tag tree shaped like a PLC's, and helpers
// that take a configuration blob apart.
#pragma once

#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Afx.h"
#include "DevCtrlInterface.h"
#include "SiemensS7PlusDeviceCtrl.h"

namespace devctrlfx {

using Bytes = std::vector<uint8_t>;
using Control = std::unique_ptr<SiemensS7Plus::SiemensS7PlusDeviceCtrl, DEVICE::DevCtrlDeleter>;

// A temporary folder that is the plug-in's folder while it lives (natively
// also the UI language: English unless chinese()).
class PluginFolder {
public:
    PluginFolder();
    ~PluginFolder();
    PluginFolder(const PluginFolder&) = delete;
    PluginFolder& operator=(const PluginFolder&) = delete;

    // With its trailing separator.
    CString dir() const;
    std::filesystem::path path(const std::string& name) const { return m_dir / name; }
    void writeFile(const std::string& name, const Bytes& bytes) const;
    Bytes readFile(const std::string& name) const;
    // The six library files the configuration check looks for.
    void writeLibraries() const;
    // Switches the UI language (natively); false where it cannot (Windows).
    static bool setChinese(bool chinese);
    static bool chinese();

private:
    std::filesystem::path m_dir;
    HINSTANCE m_savedModule = nullptr;
#if !defined(_WIN32)
    AfxNativeModule m_native;
#endif
};

Control makeControl(const CString& dir);
// The name under which the host sees property id in the current UI language.
std::string shownName(int id);

// PLC.DB1.{Speed Real, Count Int, Flag Bool, Arr[0..3] Int}, PLC.DB2.{Level Real},
// PLC.DB3.{Items[0..1] of {Val Int}} under the main type "S7PlusRoot";
// withDb2 false drops DB2 (a changed PLC).
void loadTags(SiemensS7Plus::SiemensS7PlusDeviceCtrl& control, bool withDb2 = true);
std::vector<std::string> channelPaths(SiemensS7Plus::SiemensS7PlusDeviceCtrl& control);

Bytes bytesOf(const CByteArray& a);
void toArray(const Bytes& b, CByteArray& out);
Bytes blobOf(SiemensS7Plus::SiemensS7PlusDeviceCtrl& control);
bool load(SiemensS7Plus::SiemensS7PlusDeviceCtrl& control, const Bytes& blob);
uint32_t u32(const Bytes& bytes, size_t offset);
// The sections of a blob's container; empty when it is not one.
std::map<uint32_t, Bytes> sectionsOf(const Bytes& blob);
Bytes containerOf(const std::map<uint32_t, Bytes>& sections);
Bytes blobAround(const Bytes& container);
// A blob around the container with these channel names in its trailer.
Bytes blobWithTrailer(const Bytes& container, const std::vector<std::string>& names);
// The blob with section id's payload replaced (or added).
Bytes withSection(const Bytes& blob, uint32_t id, const Bytes& payload);
// The bytes with the u32 at `at` set to v.
Bytes patched(Bytes bytes, size_t at, uint32_t v);
// The words as little-endian u32s.
Bytes u32s(std::initializer_list<uint32_t> words);
// loadTags, the channels of these paths, and the port 4102.
void configure(SiemensS7Plus::SiemensS7PlusDeviceCtrl& control, const std::vector<std::string>& channels);

CString W(const std::string& utf8);
std::string N(const CString& text);

}  // namespace devctrlfx
