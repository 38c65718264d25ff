// Fuzz target: the device control's loaders. The first byte chooses the form:
// even, the rest is a configuration blob (LoadDevData); odd, a design-time
// container (SerializeConfig). A refused input leaves the control as it was
// (it saves the same bytes before and after); an accepted one saves a blob
// that a fresh control loads and saves again to the same bytes.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "SiemensS7PlusDeviceCtrl.h"
#include "WinStringConvert.h"

namespace {

using Control = std::unique_ptr<SiemensS7Plus::SiemensS7PlusDeviceCtrl, DEVICE::DevCtrlDeleter>;

void check(bool condition)
{
    if (!condition) std::abort();
}

const CString& folder()
{
    static const CString dir = [] {
        const auto path = std::filesystem::temp_directory_path() / "varnel_fuzz_devctrl";
        std::filesystem::create_directories(path);
        CString out;
        Utf8ToWide((path / "").string(), out);
        return out;
    }();
    return dir;
}

Control make()
{
    return Control(new SiemensS7Plus::SiemensS7PlusDeviceCtrl(folder()));
}

std::string blobOf(SiemensS7Plus::SiemensS7PlusDeviceCtrl& control)
{
    CByteArray out;
    check(control.GetDevDataBlob(out));
    return std::string(reinterpret_cast<const char*>(out.GetData()), static_cast<size_t>(out.GetSize()));
}

void bytesOf(const std::string& text, CByteArray& out)
{
    out.SetSize(static_cast<int>(text.size()));
    for (size_t i = 0; i < text.size(); ++i) out[static_cast<int>(i)] = static_cast<BYTE>(text[i]);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1 || size > (1 << 20)) return 0;
    CByteArray input;
    input.SetSize(static_cast<int>(size - 1));
    for (size_t i = 1; i < size; ++i) input[static_cast<int>(i - 1)] = data[i];

    Control control = make();
    const std::string before = blobOf(*control);
    const bool accepted = (data[0] & 1) == 0 ? control->LoadDevData(input) : control->SerializeConfig(input, true);
    const std::string after = blobOf(*control);
    if (!accepted) {
        check(before == after);
        return 0;
    }
    Control again = make();
    CByteArray saved;
    bytesOf(after, saved);
    check(again->LoadDevData(saved));
    check(after == blobOf(*again));
    return 0;
}
