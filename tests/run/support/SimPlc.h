// One tag description for both sides of a test: the simulated PLC (its
// description text for the simulated AGLink library, and the symbol file made
// from it for blob section 5) and the device's tag list (the TagSet of the
// blob's type list). Channel paths (PLC.DB1.Speed) and symbol paths
// (PLC_1.DB1.Speed) then name the same variables.
#pragma once

#include <string>
#include <vector>

#include "BlobBuilder.h"

namespace blobtest {

// One member of a data block.
struct SimMember {
    std::string name;
    // Type in the simulator's description ("Real", "Int", "String[20]",
    // "WString[10]", "Date_And_Time", "S5Time", "Counter", "DTL" ...);
    // ignored for a structure (members not empty).
    std::string simType;
    // Type in the device's tag list ("REAL", "INT", "STR" ...); a DTL is
    // listed as its eight parts.
    std::string tagType;
    Dims dims;                       // an array of this type when not empty
    std::vector<SimMember> members;  // a structure (or array of structures)
    bool readOnly = false;
    bool withheld = false;  // the PLC withholds it from the panel (its description only)
    std::string value;      // initial value text (elementary, no array)

    static SimMember elem(const std::string& name, const std::string& simType, const std::string& tagType,
                          const std::string& value = std::string())
    {
        SimMember m;
        m.name = name;
        m.simType = simType;
        m.tagType = tagType;
        m.value = value;
        return m;
    }
};

struct SimDb {
    std::string name;
    std::vector<SimMember> members;
    bool readOnly = false;
    bool withheld = false;  // the PLC withholds it from the panel (its description only)
};

struct SimPlcPlan {
    std::string plcName = "PLC_1";
    std::string ip = "192.168.0.1";
    int port = 102;
    int rack = 0;
    int slot = 1;
    std::string password;
    bool secureRequired = false;
    std::vector<SimDb> dbs;
};

// "AGLSIM-PLC 1" description: address, password, security and values.
std::string plcDescription(const SimPlcPlan& plan);
// "AGLSIM-SYMBOLS 1" symbol file of the same tree (no address, no values).
Bytes symbolFile(const SimPlcPlan& plan);
// The device's tag list of the same tree.
TagSet tagSetOf(const SimPlcPlan& plan);
// Every leaf's tree path (PLC.DB1.Arr[-5]), in leaf order.
std::vector<std::string> leafPaths(const SimPlcPlan& plan);

// A blob for the plan: the properties point at the PLC, section 10 holds its
// name, section 5 its symbol file, the channels are the given tree paths.
BlobPlan blobPlanOf(const SimPlcPlan& plan, const std::vector<std::string>& channels);

// A PLC with a tag of every supported kind: numbers of every width, arrays
// with signed bounds, a structure (and an array of it), strings (String and
// WString), Date_And_Time, DTL, S5Time, Counter and a read-only tag.
SimPlcPlan everyTypePlc();

}  // namespace blobtest
