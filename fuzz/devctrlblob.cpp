// Fuzz target: the device control's loaders. The first byte chooses the form:
// even, the rest is a configuration blob (LoadDevData); odd, a design-time
// container (SerializeConfig). A refused input leaves the control as it was
// (the other writer saves the same bytes before and after) and is what the
// control hands back (the blob writer answers the refused blob, the container
// writer the refused container); an accepted one saves a blob that a fresh
// control loads and saves again to the same bytes (from the second save on,
// when a trailer named channels that name no tag: those are saved without
// their names). The control refuses a tag store beyond the plug-in's node
// limit, so no input builds a tree larger than the plug-in affords.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <unistd.h>

#include "SiemensS7PlusDeviceCtrl.h"
#include "WinStringConvert.h"

namespace {

using Control = std::unique_ptr<SiemensS7Plus::SiemensS7PlusDeviceCtrl, DEVICE::DevCtrlDeleter>;

void check(bool condition)
{
    if (!condition) std::abort();
}

// A folder of this process's own, removed at exit: two runs never share one.
struct Folder {
    std::filesystem::path path;
    CString text;
    Folder()
    {
        path = std::filesystem::temp_directory_path() / ("varnel_fuzz_devctrl_" + std::to_string(getpid()));
        std::filesystem::create_directories(path);
        Utf8ToWide((path / "").string(), text);
    }
    ~Folder()
    {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
};

const CString& folder()
{
    static const Folder dir;
    return dir.text;
}

Control make()
{
    return Control(new SiemensS7Plus::SiemensS7PlusDeviceCtrl(folder()));
}

std::string textOf(const CByteArray& bytes)
{
    return std::string(reinterpret_cast<const char*>(bytes.GetData()), static_cast<size_t>(bytes.GetSize()));
}

std::string blobOf(SiemensS7Plus::SiemensS7PlusDeviceCtrl& control)
{
    CByteArray out;
    check(control.GetDevDataBlob(out));
    return textOf(out);
}

std::string configOf(SiemensS7Plus::SiemensS7PlusDeviceCtrl& control)
{
    CByteArray out;
    check(control.SerializeConfig(out, false));
    return textOf(out);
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
    const std::string configBefore = configOf(*control);
    const bool isBlob = (data[0] & 1) == 0;
    const bool accepted = isBlob ? control->LoadDevData(input) : control->SerializeConfig(input, true);
    const std::string after = blobOf(*control);
    if (!accepted) {
        check(control->KeepsRefusedData());
        if (isBlob) {
            check(after == textOf(input));
            check(configBefore == configOf(*control));
        } else {
            check(before == after);
            check(configOf(*control) == textOf(input));
        }
        return 0;
    }
    Control again = make();
    CByteArray saved;
    bytesOf(after, saved);
    check(again->LoadDevData(saved));
    const std::string twice = blobOf(*again);
    if (twice == after) return 0;
    // A channel named in a trailer that names no tag is saved as a channel
    // without a name: from the second save on, the bytes stay the same.
    Control third = make();
    bytesOf(twice, saved);
    check(third->LoadDevData(saved));
    check(twice == blobOf(*third));
    return 0;
}
