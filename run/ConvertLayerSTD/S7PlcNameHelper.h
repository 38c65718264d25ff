// Tag paths inside the device (tag tree, leaf ids, channel records) begin with
// the fixed root name "PLC"; paths handed to AGLink begin with the PLC's own
// name from the configuration. S7PlcNameHelper maps between the two.
#pragma once

#include <string>

// The root name under which the device's tag tree and channel paths are kept.
extern const std::string UniquePlcName;

class S7PlcNameHelper {
public:
    S7PlcNameHelper() = default;
    explicit S7PlcNameHelper(std::string plcName) : m_plcName(std::move(plcName)) {}

    void SetPlcName(const std::string& plcName) { m_plcName = plcName; }
    const std::string& GetPlcName() const { return m_plcName; }

    // "<PLC name>.rest" becomes "PLC.rest". Nothing changes when the PLC name
    // is empty or the path does not begin with it followed by ".".
    void fromOriginalName(std::string& name) const;
    // "PLC.rest" becomes "<PLC name>.rest". Nothing changes when the PLC name
    // is empty or the path does not begin with "PLC.".
    void toOriginalName(std::string& name) const;

private:
    std::string m_plcName;
};
