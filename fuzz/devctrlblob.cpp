// Fuzz target: the device control's loaders. The first byte chooses the form:
// even, the rest is a configuration blob (LoadDevData); odd, a design-time
// container (SerializeConfig). A refused input leaves the control as it was
// (the other writer saves the same bytes before and after) and is what the
// control hands back (the blob writer answers the refused blob, the container
// writer the refused container); an accepted one saves a blob that a fresh
// control loads and saves again to the same bytes. A trailer channel that
// names no leaf (no node, a structure or an array; reported with 7001) is
// saved without its name, and the first save names it as the rejected
// channel: then, and only in that, the second save may differ from the
// first. Both are decoded: every section is the same byte for byte, except
// section 9, which holds that channel's path in the first and nothing in the
// second; the prefix words differ only by the container's length; the
// trailers are the same; a third save is the second again. The control
// refuses a tag store beyond the plug-in's node limit, so no input builds a
// tree larger than the plug-in affords.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <unistd.h>
#include <vector>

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

uint32_t u32At(const std::string& bytes, uint64_t at)
{
    uint32_t value = 0;
    for (int i = 3; i >= 0; --i) value = value << 8 | static_cast<uint8_t>(bytes[at + static_cast<unsigned>(i)]);
    return value;
}

// Whether one of the channels that an accepted blob's trailer added (the last
// ones loaded, one per record) has this path (UTF-8), names no leaf, and was
// reported to the host with 7001.
bool reportedTrailerChannelWithoutLeaf(SiemensS7Plus::SiemensS7PlusDeviceCtrl& control,
                                       const DevEnv::DevEnvHostV1& host, const std::string& blob,
                                       const std::string& pathUtf8)
{
    if (blob.size() < 16 || u32At(blob, 12) == 0) return false;
    const uint32_t records = u32At(blob, 16 + uint64_t(u32At(blob, 8)));
    const unsigned count = control.GetChannelCount();
    check(records <= count);
    for (unsigned i = count - records; i < count; ++i) {
        const CString path = control.GetChannelPath(static_cast<int>(i));
        std::string utf8;
        WideToUtf8(path, utf8);
        if (path.IsEmpty() || utf8 != pathUtf8 || control.FindLeafNodeWide(path) != nullptr) continue;
        for (const DevEnv::Report& report : host.reports)
            if (report.item == path && report.message == LANG_STR_TAGINCOMPLETE) return true;
    }
    return false;
}

struct Section {
    uint32_t id;
    std::string payload;
};

// The sections of a container in the order of its descriptor table; false
// when the bytes are not a container.
bool sectionsOf(const std::string& container, std::vector<Section>& out)
{
    const uint64_t size = container.size();
    if (size < 20 || u32At(container, 0) != 40000 || u32At(container, 4) != size) return false;
    const uint64_t count = u32At(container, 12);
    const uint64_t table = u32At(container, 16);
    if (table < 20 || table + 12 * count != size) return false;
    out.clear();
    for (uint64_t at = table; at < size; at += 12) {
        const uint64_t offset = u32At(container, at + 4);
        const uint64_t length = u32At(container, at + 8);
        if (offset < 20 || offset + length > table) return false;
        out.push_back({u32At(container, at), container.substr(offset, length)});
    }
    return true;
}

// A blob's prefix words {total size, 2, container length, trailer length},
// its container and its trailer; false when the prefix delimits no container.
struct BlobParts {
    uint32_t words[4];
    std::string container;
    std::string trailer;
};

bool partsOf(const std::string& blob, BlobParts& out)
{
    if (blob.size() < 16) return false;
    for (int i = 0; i < 4; ++i) out.words[i] = u32At(blob, 4 * unsigned(i));
    if (16 + uint64_t(out.words[2]) > blob.size()) return false;
    out.container = blob.substr(16, out.words[2]);
    out.trailer = blob.substr(16 + uint64_t(out.words[2]));
    return true;
}

// Whether the second save differs from the first in nothing but the rejected
// channel name: in the first, the path of a trailer channel of the input
// that names no leaf and was reported with 7001; in the second, none.
bool onlyTheRejectedTrailerChannelDiffers(SiemensS7Plus::SiemensS7PlusDeviceCtrl& control,
                                          const DevEnv::DevEnvHostV1& host, const std::string& input,
                                          const std::string& first, const std::string& second)
{
    BlobParts a, b;
    if (!partsOf(first, a) || !partsOf(second, b)) return false;
    if (a.words[1] != b.words[1] || a.words[3] != b.words[3] || a.trailer != b.trailer) return false;
    if (uint64_t(a.words[0]) - a.words[2] != uint64_t(b.words[0]) - b.words[2]) return false;
    std::vector<Section> as, bs;
    if (!sectionsOf(a.container, as) || !sectionsOf(b.container, bs) || as.size() != bs.size()) return false;
    bool rejected = false;
    for (size_t i = 0; i < as.size(); ++i) {
        if (as[i].id != bs[i].id) return false;
        if (as[i].id != 9) {
            if (as[i].payload != bs[i].payload) return false;
            continue;
        }
        if (as[i].payload.empty() || !bs[i].payload.empty()) return false;
        rejected = reportedTrailerChannelWithoutLeaf(control, host, input, as[i].payload);
        if (!rejected) return false;
    }
    return rejected;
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
    check(isBlob && onlyTheRejectedTrailerChannelDiffers(*control, host, textOf(input), after, twice));
    Control third = make();
    bytesOf(twice, saved);
    check(third->LoadDevData(saved));
    check(twice == blobOf(*third));
    return 0;
}
