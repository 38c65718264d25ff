// The import's callback state (the tag import run builds on it): for now the
// device's properties and the plug-in's directory, from which the settings
// of the PLC connection are filled.
#pragma once

#include <memory>

#include "Afx.h"
#include "PropertyConfWide.h"
#include "S7PlusCommunication.h"

struct stCallBackImport {
    std::shared_ptr<DevicePropertyConfigWraper> m_properties;  // the device's properties
    CString m_strPluginDir;                                    // with its trailing backslash

    // Fills the settings from the properties under their fixed keys; a
    // missing property leaves its field as it was (the secure flag: off).
    // Device and PLC number become 0, the OpenSSL files those next to the
    // plug-in.
    void _FillCommConfig(std::shared_ptr<S7PlusCommConfig>& config) const;
};
