// The import's callback: one run per press of the selection dialog's import
// button (doImport): the tag import dialog loads the PLC's symbols online or
// from a project, the parser reads them, the full symbol set is staged in
// the device's symbol files, the PLC selection dialog picks one PLC. The
// staged files are committed only when the run completed (endImport, after
// the device control built the new tree and before it swaps it in); a
// cancelled or failed run leaves files, tree and channels as they were. An
// exception is a failure like any other: 9050 before the parse, 9002 from
// the parse on.
//
// It holds the device's properties, the AGLink binding and the symbol files
// (both weakly: the device control holds them for the command), the
// plug-in's directory, the parser (reused by every run) and the project path
// of the last accepted import dialog.
#pragma once

#include <memory>

#include "Afx.h"
#include "PropertyConfWide.h"
#include "S7PlusCommunication.h"
#include "SiemensS7PlusFileparser.h"
#include "stCallBack.h"

class S7PlusTagLoad;

class stCallBackImport : public stCallBackImport_base {
public:
    // Message ids of the run.
    static constexpr UINT kNoBindingMessage = 9000;
    static constexpr UINT kSaveFailedMessage = 9001;
    static constexpr UINT kConvertFailedMessage = 9002;
    static constexpr UINT kNoDeviceMessage = 7005;
    static constexpr UINT kProgramErrorMessage = 9050;

    stCallBackImport();

    std::shared_ptr<DevicePropertyConfigWraper> m_properties;  // the device's properties
    CString m_strPluginDir;                                    // with its trailing backslash

    std::shared_ptr<Fileparser> getFileParser() override { return m_parser; }
    void setDevProperty(const std::shared_ptr<DevicePropertyConfigWraper>& properties) override
    {
        m_properties = properties;
    }
    void setSymbolLoad(const std::shared_ptr<AGL_SymbolLoad>& binding) override { m_agl = binding; }
    void setBinaryMgr(const std::shared_ptr<TagBinaryMgr>& files) override { m_binaryMgr = files; }
    CString getSelectedPlcName() override { return m_parser->getSelectedPlcName(); }
    // True when the symbols were loaded, parsed, staged and a PLC chosen.
    bool doImport() override;
    // complete: commits the staged symbol files (9001 when they cannot be
    // moved in: the old files stay); else drops them and shows 9002.
    bool endImport(bool complete) override;

    std::shared_ptr<AGL_SymbolLoad> symbolLoad() const { return m_agl.lock(); }
    std::shared_ptr<TagBinaryMgr> binaryMgr() const { return m_binaryMgr.lock(); }
    const std::shared_ptr<SiemensS7Plus::SiemensS7PlusFileparser>& parser() const { return m_parser; }
    const CString& lastProjectPath() const { return m_strProjectPath; }

    // Fills the settings from the properties under their fixed keys; a
    // missing property leaves its field as it was (the secure flag: off).
    // Device and PLC number become 0, the OpenSSL files those next to the
    // plug-in.
    void _FillCommConfig(std::shared_ptr<S7PlusCommConfig>& config) const;

private:
    enum class Step {
        Loaded,     // dialog 101 ended with a load
        Cancelled,  // dialog 101 closed otherwise
    };
    // What one run makes for dialog 101.
    struct Run {
        std::shared_ptr<S7PlusCommConfig> config;
        std::shared_ptr<S7PlusTagLoad> loader;
        std::shared_ptr<S7PlusCommunication> comm;
    };
    Step _RunImportDialog(const std::shared_ptr<AGL_SymbolLoad>& binding, Run& run);
    bool _ParseAndStage(const std::shared_ptr<AGL_SymbolLoad>& binding, std::shared_ptr<S7PlusTagLoad>& loader);
    bool _ChoosePlc();
    bool _Failed(UINT id, const CString& text);
    void _DiscardStaged();

    std::shared_ptr<SiemensS7Plus::SiemensS7PlusFileparser> m_parser;
    std::weak_ptr<AGL_SymbolLoad> m_agl;
    std::weak_ptr<TagBinaryMgr> m_binaryMgr;
    CString m_strProjectPath;
};
