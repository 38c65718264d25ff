// The run-time driver's exports: see DevExports.h.
#include "DevExports.h"

#include "siemensconvertlayer.h"

namespace {

// Null for an IDeviceCtrl that is not a SiemensConvertLayer.
SiemensConvertLayer* deviceOf(IDeviceCtrl* device)
{
    return dynamic_cast<SiemensConvertLayer*>(device);
}

}  // namespace

extern "C" IDeviceCtrl* CreateDeviceCtrl(const char* name, IDevRtdbCtrl* host)
{
    SiemensConvertLayer* device = new SiemensConvertLayer(name ? name : "", host);
    // The IDeviceCtrl the host receives is the base reached through IDeviceCtrl3.
    return static_cast<IDeviceCtrl3*>(device);
}

extern "C" int GetInterfaceVersion(int version, IDeviceCtrl* device)
{
    if (device == nullptr) return 1;
    SiemensConvertLayer* d = deviceOf(device);
    // Sets the version only on this driver's device while it still has its wrapper; the answer is
    // 3 in either case.
    if (d != nullptr && d->GetDevRtdb() != nullptr) d->GetDevRtdb()->SetVersion(version);
    return 3;
}

extern "C" int DestroyDeviceCtrl(IDeviceCtrl* device)
{
    if (device == nullptr) return 1;
    SiemensConvertLayer* d = deviceOf(device);
    // Deleting null does nothing, so another driver's device also gets 0.
    delete d;
    return 0;
}
