// Fuzz target: the device control's loaders. The first byte chooses the form:
// even, the rest is a configuration blob (LoadDevData); odd, a design-time
// container (SerializeConfig). A refused input leaves the control as it was
// (the other writer saves the same bytes before and after) and is what the
// control hands back (the blob writer answers the refused blob, the container
// writer the refused container); an accepted one saves a blob that a fresh
// control loads and saves again to the same bytes. Only when the load
// reported a trailer channel that names no tag (7001) may the second save
// differ from the first, since such a channel is saved without its name;
// from the second save on, the bytes stay the same. The control refuses a tag
// store beyond the plug-in's node limit, so no input builds a tree larger
// than the plug-in affords.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <unistd.h>

#include "DevEnvHost.h"
#include "LangStrings.h"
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

uint32_t u32At(const CByteArray& bytes, uint64_t at)
{
    uint32_t value = 0;
    for (int i = 3; i >= 0; --i) value = value << 8 | bytes[static_cast<int>(at) + i];
    return value;
}

// Whether the host heard 7001 for one of the channels that an accepted blob's
// trailer added: they are the last ones loaded, one per record.
bool reportedTrailerChannelWithoutTag(SiemensS7Plus::SiemensS7PlusDeviceCtrl& control, const DevEnv::DevEnvHostV1& host,
                                      const CByteArray& blob)
{
    if (blob.GetSize() < 16 || u32At(blob, 12) == 0) return false;
    const uint32_t records = u32At(blob, 16 + uint64_t(u32At(blob, 8)));
    const unsigned count = control.GetChannelCount();
    check(records <= count);
    for (unsigned i = count - records; i < count; ++i) {
        const CString path = control.GetChannelPath(static_cast<int>(i));
        if (control.FindTagNodeWide(path) != nullptr) continue;
        CString item = path;
        if (item.IsEmpty()) item.Format(_T("channel %u"), i);
        for (const DevEnv::Report& report : host.reports)
            if (report.item == item && report.message == LANG_STR_TAGINCOMPLETE) return true;
    }
    return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1 || size > (1 << 20)) return 0;
    CByteArray input;
    input.SetSize(static_cast<int>(size - 1));
    for (size_t i = 1; i < size; ++i) input[static_cast<int>(i - 1)] = data[i];

    DevEnv::DevEnvHostV1 host;
    Control control = make();
    control->SetDevSetInterface(host.callback());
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
    check(isBlob && reportedTrailerChannelWithoutTag(*control, host, input));
    Control third = make();
    bytesOf(twice, saved);
    check(third->LoadDevData(saved));
    check(twice == blobOf(*third));
    return 0;
}
