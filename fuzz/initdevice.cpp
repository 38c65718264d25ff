// Fuzz target: SiemensConvertLayer::InitDevice (reading the configuration
// blob) on arbitrary bytes, through the driver's exports. An accepted blob is
// read a second time into the same device (the re-initialisation path), its
// channels are regrouped and named; a refused one must leave a fresh device
// stopped. The bytes are copied into a block of exactly their size so that
// any read past them is caught.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "DevData.h"
#include "DevExports.h"
#include "PanelControl.h"
#include "PanelRtdb.h"
#include "siemensconvertlayer.h"

namespace {

constexpr int kRefused = static_cast<int>(0x80000001u);

void check(bool ok)
{
    if (!ok) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static panel::PanelRtdb host;
    static const bool prepared = [] {
        panel::setDirectory("/nonexistent-varnel-fuzz");
        panel::setManualClock(true);
        return true;
    }();
    (void)prepared;
    if (size > 0x7FFFFFFF) return 0;

    std::unique_ptr<unsigned char[]> blob(new unsigned char[size ? size : 1]);
    if (size) std::memcpy(blob.get(), data, size);
    const int length = static_cast<int>(size);

    IDeviceCtrl* handle = CreateDeviceCtrl("Fuzz", &host);
    auto* dev = dynamic_cast<SiemensConvertLayer*>(handle);
    check(dev != nullptr);
    const int first = handle->InitDevice(blob.get(), length);
    check(first == 0 || first == kRefused);
    if (first == kRefused) {
        check(dev->IsStopped());
        check(dev->GetDevData() == nullptr);
    } else {
        const std::size_t channels = dev->GetDevData()->m_vecChannels.size();
        check(handle->InitDevice(blob.get(), length) == 0);  // the same blob again
        check(dev->GetDevData()->m_vecChannels.size() == channels);
        std::vector<int> refs(channels, 1);
        check(handle->ChannelRefChange(refs.data(), static_cast<int>(channels)) == 0);
        for (const SChlInfo& c : dev->GetDevData()->m_vecChannels) (void)c.getName();
        panel::clearLog();
    }
    check(handle->CleanupDevice() == 0);
    check(DestroyDeviceCtrl(handle) == 0);
    return 0;
}
