// stCallBackImport: see stCallBackImport.h.
#include "stCallBackImport.h"

#include <string>

#include "AGL_SymbolLoad.h"
#include "DlgSelectPlc.h"
#include "LangStrings.h"
#include "S7PlusTagLoad.h"
#include "SiemensS7PlusTagImportDlg.h"
#include "TagBinaryMgr.h"
#include "WinStringConvert.h"

namespace {

// The fixed storage keys of the device's properties.
const XCHAR* const kKeyRack = _T("机架号[Rack]");
const XCHAR* const kKeySlot = _T("槽号[Slot]");
const XCHAR* const kKeyIp = _T("IP地址");
const XCHAR* const kKeyPort = _T("端口号");
const XCHAR* const kKeySendDelay = _T("通讯等待时间");
const XCHAR* const kKeyPassword = _T("PLC密码");
const XCHAR* const kKeySecure = _T("HMI安全通信");

}  // namespace

void stCallBackImport::_FillCommConfig(std::shared_ptr<S7PlusCommConfig>& config) const
{
    // An empty pointer gets a new config. The same object is filled in place, so callers holding
    // it see the values.
    if (!config) config = std::make_shared<S7PlusCommConfig>();
    S7PlusCommConfig& c = *config;
    c.m_bSecure = false;
    // Without properties, rack, slot, IP, port, delay and password keep the values the config
    // already held.
    if (m_properties) {
        const DevicePropertyConfigWraper& p = *m_properties;
        auto readInt = [&p](const XCHAR* key, int& field) {
            // A property that is missing by name leaves its field unchanged.
            if (const auto property = p.getPropertyFromName(CString(key))) field = property->GetProValueInt();
        };
        // Texts in the ANSI code page, as AGLink takes them.
        auto readText = [&p](const XCHAR* key, std::string& field) {
            if (const auto property = p.getPropertyFromName(CString(key)))
                WideToAnsi(property->GetProValueStrW(), field);
        };
        readInt(kKeyRack, c.m_nRack);
        readInt(kKeySlot, c.m_nSlot);
        readText(kKeyIp, c.m_strIP);
        readInt(kKeyPort, c.m_nPort);
        readInt(kKeySendDelay, c.m_nSendDelay);
        readText(kKeyPassword, c.m_strPassword);
        int secure = 0;
        readInt(kKeySecure, secure);
        // Any non-zero stored value turns secure communication on.
        c.m_bSecure = secure != 0;
    }
    c.m_nDevNr = 0;
    c.m_nPlcNr = 0;
    // The plug-in directory is used as the OpenSSL directory, with the two library file names
    // fixed.
    WideToAnsi(m_strPluginDir, c.m_strOpenSSLDir);
    c.m_strSslLib = "libssl-3.dll";
    c.m_strCryptoLib = "libcrypto-3.dll";
}

stCallBackImport::stCallBackImport() : m_parser(std::make_shared<SiemensS7Plus::SiemensS7PlusFileparser>())
{}

bool stCallBackImport::doImport()
{
    const std::shared_ptr<AGL_SymbolLoad> binding = m_agl.lock();
    // The binding is held weakly. If it is gone or not loaded, an error box is shown and the
    // import fails.
    if (!binding || !binding->isLoaded()) return _Failed(kNoBindingMessage, LANG_STR_IMPORTERR[0]);
    // The run's settings, symbol holder and connection last until the run
    // ends (the connection's end disconnects).
    Run run;
    try {
        // A cancelled dialog returns false with no message. Any exception from the dialog is
        // reported as a connection error.
        if (_RunImportDialog(binding, run) != Step::Loaded) return false;
    } catch (...) {
        return _Failed(kProgramErrorMessage, LANG_STR_CONNERR[0]);
    }
    try {
        // Success needs parsing, staging and a PLC choice. The helpers show their own messages on
        // failure, and staged symbols are then discarded.
        if (_ParseAndStage(binding, run.loader) && _ChoosePlc()) return true;
    } catch (...) {
        _DiscardStaged();
        return _Failed(kConvertFailedMessage, LANG_STR_IMPORTERR[2]);
    }
    _DiscardStaged();
    return false;
}

// Dialog 101 with this run's settings, symbol holder and connection.
stCallBackImport::Step stCallBackImport::_RunImportDialog(const std::shared_ptr<AGL_SymbolLoad>& binding, Run& run)
{
    // The three objects are created fresh for each run, and the communication shares the config.
    // Because the config is non-null, _FillCommConfig fills this same object.
    run.config = std::make_shared<S7PlusCommConfig>();
    run.loader = std::make_shared<S7PlusTagLoad>(binding);
    run.comm = std::make_shared<S7PlusCommunication>(binding, run.config);
    SiemensS7PlusTagImportDlg dialog;
    _FillCommConfig(run.config);
    dialog.setCommConfig(run.config);
    dialog.setTagLoad(run.loader);
    dialog.setCommunication(run.comm);
    dialog.setProjectPath(m_strProjectPath);
    if (dialog.DoModal() != ImportUi::kIdOk) return Step::Cancelled;
    // The project path is kept only on OK and becomes the starting path of the next run.
    m_strProjectPath = dialog.getProjectPath();
    return Step::Loaded;
}

bool stCallBackImport::_ParseAndStage(const std::shared_ptr<AGL_SymbolLoad>& binding,
                                      std::shared_ptr<S7PlusTagLoad>& loader)
{
    m_parser->setSymbolLoad(binding);
    if (m_parser->parseSymbols(loader->handleAddress()) != 0)
        return _Failed(kConvertFailedMessage, LANG_STR_IMPORTERR[2]);
    const std::shared_ptr<TagBinaryMgr> files = m_binaryMgr.lock();
    // A vanished file manager and a failed save are both reported as a save error. Saved symbols
    // are only staged here; endImport commits them.
    if (!files || files->saveSymbols(loader) != 0) return _Failed(kSaveFailedMessage, LANG_STR_IMPORTERR[1]);
    return true;
}

// Dialog 102: the chosen PLC (by its index) narrows the parser's output.
bool stCallBackImport::_ChoosePlc()
{
    DlgSelectPlc dialog(m_parser);
    // Cancelling the PLC choice shows a warning rather than an error.
    if (dialog.DoModal() != ImportUi::kIdOk) {
        ImportMessageBox(LANG_STR_NODEVSELECTED, ImportUi::kIconWarning, kNoDeviceMessage);
        return false;
    }
    if (m_parser->selectPlc(static_cast<unsigned>(dialog.getPlcIndex()), dialog.getSyncName()) == 0) return true;
    return _Failed(kConvertFailedMessage, LANG_STR_IMPORTERR[2]);
}

bool stCallBackImport::endImport(bool complete)
{
    const std::shared_ptr<TagBinaryMgr> files = m_binaryMgr.lock();
    // An incomplete import discards the staged symbols and reports a conversion failure.
    if (!complete) {
        _DiscardStaged();
        return _Failed(kConvertFailedMessage, LANG_STR_IMPORTERR[2]);
    }
    // A commit happens only when something is staged. A missing file manager counts as success.
    if (files && files->hasStagedSymbols() && files->commitSymbols() != 0)
        return _Failed(kSaveFailedMessage, LANG_STR_IMPORTERR[1]);
    return true;
}

void stCallBackImport::_DiscardStaged()
{
    if (const std::shared_ptr<TagBinaryMgr> files = m_binaryMgr.lock()) files->discardSymbols();
}

bool stCallBackImport::_Failed(UINT id, const CString& text)
{
    // Always false, so callers can return its result directly.
    ImportMessageBox(text, ImportUi::kIconError, id);
    return false;
}
