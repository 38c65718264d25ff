// The three exports of the run-time driver (C linkage, bound by name).
#pragma once

#include "DevCtrlIntf.h"

extern "C" {
// A new device object named name over the host's database; nothing is read
// or connected yet.
IDeviceCtrl* CreateDeviceCtrl(const char* name, IDevRtdbCtrl* host);
// 1 for a null device; otherwise the device's host database wrapper takes
// version as the host's interface version (nothing to take after
// CleanupDevice) and the answer is 3.
int GetInterfaceVersion(int version, IDeviceCtrl* device);
// 1 for a null device; 0 otherwise (a device of another driver is left alone).
int DestroyDeviceCtrl(IDeviceCtrl* device);
}
