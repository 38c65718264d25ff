// Simulated PLCs, AGLink devices and PLC connections.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "sim_model.h"

namespace aglsim {

struct LivePlc {
    std::string name;
    uint32_t ip = 0;
    int port = 102;
    int rack = 0;
    int slot = 1;
    std::string password;
    int protection = 0;  // 0 none, 1 write, 2 read and write
    bool secureRequired = false;
    bool online = true;
    TypeRef type;                         // the PLC's structure; offsets index image
    std::shared_ptr<const Model> upload;  // root -> this PLC, for symbol uploads
    std::vector<uint8_t> image;           // the PLC's memory
    uint64_t serial = 0;                  // the program: new for every load (accesses resolve again)
    uint64_t session = 0;                 // the PLC's run, which connections belong to
    // Byte ranges {offset, end} of image that the PLC's protection withholds
    // from the panel: a job's record that touches one is refused.
    std::vector<std::pair<uint64_t, uint64_t>> withheld;
};

// Adds every PLC of the description that has an address, replacing PLCs of
// the same name. All or nothing. A replaced PLC starts a new run (its
// connections break) unless keepRunning is set and it stays at the same
// address, rack and slot: then only its program changes, as when a changed
// program is downloaded into a running PLC, and it keeps its connections and
// its online state.
int addPlcs(const Description& d, std::string& error, bool keepRunning = false);
LivePlc* plcByName(const std::string& name);
LivePlc* plcBySession(uint64_t session);
std::vector<LivePlc*> plcsAt(uint32_t ip, int port);
bool removePlc(const std::string& name);
void resetPlcs();

// Where a path below a PLC lands in its memory.
struct PlcSpot {
    const TypeDef* type = nullptr;
    uint64_t offset = 0;
    bool readOnly = false;
    int64_t dtlOffset = -1;  // start of the DTL that contains the spot
};
int resolveInPlc(const LivePlc& plc, const std::vector<PathStep>& steps, PlcSpot& spot);
// True when size bytes at offset touch a range the PLC withholds.
bool isWithheld(const LivePlc& plc, uint64_t offset, uint64_t size);

struct Connection {
    int handle = 0;
    int dev = 0;
    int plcNr = 0;
    uint64_t plcSession = 0;
    bool legitimated = false;
    bool lost = false;
};

Connection* findConnection(int handle);
// The PLC behind a connection; AGL40_E_CONNECTION_CLOSED (and the connection
// marked lost) when it went offline, was removed or was reloaded.
int connectionTarget(Connection& c, LivePlc*& plc);

size_t connectionCount();
size_t openDeviceCount();
int deviceLevel(int dev);
void resetDevices();

// Appends "PLC.path=value" to the write log.
void logWrite(const std::string& line);
std::string writeLogText();
void clearWriteLog();

}  // namespace aglsim
