// The connection levels of an AGLink PLC connection, taken one at a time;
// the panel's connection (S7PlusCommunication.h beside this file) and the
// plug-in's (src/import/S7PlusCommunication.h) both walk them. Their answers
// are in run/DevResult.h (DevResult::Link).
#pragma once

enum class LinkLevel : int {
    Closed = 0,
    DeviceOpen = 1,    // AGL_OpenDevice
    DialedUp = 2,      // AGL_DialUp
    AdapterReady = 3,  // AGL_InitAdapter
    PlcConnected = 4,  // AGL_PLCConnect(Ex)
};
constexpr int level(LinkLevel l)
{
    return static_cast<int>(l);
}
