// The import's callback (the tag import run builds on it): the device's
// properties, the AGLink binding and the symbol files (both held weakly: the
// device control holds them for the run), the plug-in's directory, from
// which the settings of the PLC connection are filled.
#pragma once

#include <memory>

#include "Afx.h"
#include "PropertyConfWide.h"
#include "S7PlusCommunication.h"
#include "stCallBack.h"

class stCallBackImport : public stCallBackImport_base {
public:
    std::shared_ptr<DevicePropertyConfigWraper> m_properties;  // the device's properties
    CString m_strPluginDir;                                    // with its trailing backslash

    std::shared_ptr<Fileparser> getFileParser() override { return nullptr; }
    void setDevProperty(const std::shared_ptr<DevicePropertyConfigWraper>& properties) override
    {
        m_properties = properties;
    }
    void setSymbolLoad(const std::shared_ptr<AGL_SymbolLoad>& binding) override { m_agl = binding; }
    void setBinaryMgr(const std::shared_ptr<TagBinaryMgr>& files) override { m_binaryMgr = files; }
    CString getSelectedPlcName() override { return CString(); }
    // The import dialogs are not part of this build yet: no PLC is chosen.
    bool doImport() override { return false; }

    std::shared_ptr<AGL_SymbolLoad> symbolLoad() const { return m_agl.lock(); }
    std::shared_ptr<TagBinaryMgr> binaryMgr() const { return m_binaryMgr.lock(); }

    // Fills the settings from the properties under their fixed keys; a
    // missing property leaves its field as it was (the secure flag: off).
    // Device and PLC number become 0, the OpenSSL files those next to the
    // plug-in.
    void _FillCommConfig(std::shared_ptr<S7PlusCommConfig>& config) const;

private:
    std::weak_ptr<AGL_SymbolLoad> m_agl;
    std::weak_ptr<TagBinaryMgr> m_binaryMgr;
};
