// Loading a run-time driver and driving one device (see PanelDriver.h).
#include "PanelDriver.h"

#include <dlfcn.h>

namespace panel {

// RTLD_NOW resolves every symbol of the driver at load time, so a library with unresolved
// references fails here rather than at its first call. RTLD_LOCAL keeps the driver's symbols from
// serving libraries loaded later.
DriverLibrary::DriverLibrary(const std::string& path) : m_path(path)
{
    m_handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (m_handle == nullptr) {
        // dlerror can return null, so a fixed text stands in for it. The three entry points are
        // then never looked up.
        const char* e = dlerror();
        m_error = e ? e : "dlopen failed";
        return;
    }
    m_create = reinterpret_cast<PFN_CreateDeviceCtrl>(dlsym(m_handle, "CreateDeviceCtrl"));
    m_destroy = reinterpret_cast<PFN_DestroyDeviceCtrl>(dlsym(m_handle, "DestroyDeviceCtrl"));
    m_version = reinterpret_cast<PFN_GetInterfaceVersion>(dlsym(m_handle, "GetInterfaceVersion"));
    // dlsym returns null for a missing export. The forwarding methods below turn a null pointer
    // into nullptr or -1 instead of calling through it.
    if (!loaded()) m_error = "the library lacks one of CreateDeviceCtrl, DestroyDeviceCtrl, GetInterfaceVersion";
}

DriverLibrary::~DriverLibrary()
{
    if (m_handle != nullptr) dlclose(m_handle);
}

IDeviceCtrl* DriverLibrary::CreateDeviceCtrl(const char* name, IDevRtdbCtrl* host) const
{
    return m_create ? m_create(name, host) : nullptr;
}

int DriverLibrary::DestroyDeviceCtrl(IDeviceCtrl* device) const
{
    // -1 means the library has no DestroyDeviceCtrl; any other value is the driver's own answer.
    return m_destroy ? m_destroy(device) : -1;
}

int DriverLibrary::GetInterfaceVersion(int version, IDeviceCtrl* device) const
{
    return m_version ? m_version(version, device) : -1;
}

PanelDevice::PanelDevice(const DriverLibrary& library, const std::string& name, IDevRtdbCtrl* host) : m_library(library)
{
    m_device = m_library.CreateDeviceCtrl(name.c_str(), host);
}

PanelDevice::~PanelDevice()
{
    destroy();
}

IDeviceCtrl3* PanelDevice::device3() const
{
    // The downcast is used only after version() has recorded an interface version of 3 or higher
    // for a created device. Otherwise readSync gets null and answers -1.
    return m_device != nullptr && m_interfaceVersion >= 3 ? static_cast<IDeviceCtrl3*>(m_device) : nullptr;
}

int PanelDevice::version(int hostVersion)
{
    int v = m_library.GetInterfaceVersion(hostVersion, m_device);
    // The version is recorded only when a device exists, so a failed CreateDeviceCtrl keeps
    // device3() returning null.
    if (m_device != nullptr) m_interfaceVersion = v;
    return v;
}

int PanelDevice::init(const std::vector<unsigned char>& blob)
{
    // An empty blob reaches the driver as a null pointer with length 0, not as a pointer into an
    // empty vector.
    return init(blob.empty() ? nullptr : blob.data(), static_cast<int>(blob.size()));
}

int PanelDevice::init(const unsigned char* blob, int length)
{
    return m_device->InitDevice(blob, length);
}

int PanelDevice::refChange(const std::vector<int>& refs)
{
    return m_device->ChannelRefChange(refs.empty() ? nullptr : refs.data(), static_cast<int>(refs.size()));
}

int PanelDevice::refAll(int channels)
{
    // Builds one flag of 1 per channel; for example, channels 4 gives {1,1,1,1}. A zero or
    // negative count sends an empty list, which refChange passes as null with length 0.
    return refChange(std::vector<int>(channels > 0 ? channels : 0, 1));
}

int PanelDevice::collect(const std::vector<int>& flags)
{
    return m_device->CollectDevData(flags.empty() ? nullptr : flags.data(), static_cast<int>(flags.size()));
}

int PanelDevice::command(const char* text)
{
    return m_device->DevIOCtrl(text);
}

int PanelDevice::write(int channel, DATATYPE type, void* value)
{
    return m_device->WriteChannel(channel, type, value);
}

int PanelDevice::readSync(const std::vector<int>& channels, std::vector<stValue>& values)
{
    IDeviceCtrl3* d = device3();
    return d ? d->ReadChannelSync(channels, values) : -1;
}

int PanelDevice::cleanup()
{
    if (m_device == nullptr) return -1;
    // The flag is set before the call, so destroy will not run CleanupDevice a second time even
    // when this cleanup fails.
    m_cleaned = true;
    return m_device->CleanupDevice();
}

int PanelDevice::destroy()
{
    // Returns 1 when there is nothing to destroy. Because the pointer is cleared below, an
    // explicit destroy followed by the destructor calls the driver only once.
    if (m_device == nullptr) return 1;
    // CleanupDevice always runs before DestroyDeviceCtrl, whether or not the caller cleaned up
    // first.
    if (!m_cleaned) cleanup();
    int r = m_library.DestroyDeviceCtrl(m_device);
    m_device = nullptr;
    return r;
}

}  // namespace panel
