// SiemensS7PlusTagImportDlg: see SiemensS7PlusTagImportDlg.h.
#include "SiemensS7PlusTagImportDlg.h"

#include <climits>
#include <ctime>
#include <regex>
#include <string>

#include "LangStrings.h"
#include "ProjectCopy.h"
#include "S7PlusCommunication.h"
#include "S7PlusTagLoad.h"
#include "WinStringConvert.h"

// Both strings go to the open-file dialog unchanged.
const XCHAR* const SiemensS7PlusTagImportDlg::kBrowseFilter = _T("ap14,ap15,ap16,ap17,ap18|*.ap*||");
const XCHAR* const SiemensS7PlusTagImportDlg::kBrowseDefaultExt = _T("ap14,ap15,ap16,ap17,ap18|*.ap*");

namespace {

// Message ids 9050 to 9058 of the connection and project loads.
enum ConnError {
    // Each value indexes LANG_STR_CONNERR and, added to kConnErrorBase, gives the message id:
    // kPasswordWrong is 4, so its box carries 9054.
    kProgramError = 0,  // 9050
    kBadParameter,      // 9051
    kInitFailed,        // 9052
    kConnectFailed,     // 9053
    kPasswordWrong,     // 9054
    kUploadFailed,      // 9055
    kNoProjectPath,     // 9056
    kProjectFailed,     // 9057
    kSecureNeeded,      // 9058
};
constexpr UINT kConnErrorBase = 9050;

CString decimal(int value)
{
    CString text;
    text.Format(_T("%d"), value);
    return text;
}

}  // namespace

// With no current view there is nothing to show, so the result is -1. Otherwise the view runs the
// dialog and its result is returned unchanged.
INT_PTR SiemensS7PlusTagImportDlg::DoModal()
{
    const std::shared_ptr<ImportDialogView> view = ImportDialogView::Current();
    return view ? view->runTagImport(*this) : -1;
}

bool SiemensS7PlusTagImportDlg::ParseIp(const std::string& text, IpAddressFields& out)
{
    // Each group matches 250-255, 200-249, 100-199, or an optional 0 followed by at most two
    // digits, which also matches an empty group. The pattern is built once, on first use.
    static const std::regex dottedQuad(
        R"(^(25[0-5]|2[0-4]\d|1\d\d|0{0,1}\d{0,2})\.(25[0-5]|2[0-4]\d|1\d\d|0{0,1}\d{0,2})\.)"
        R"((25[0-5]|2[0-4]\d|1\d\d|0{0,1}\d{0,2})\.(25[0-5]|2[0-4]\d|1\d\d|0{0,1}\d{0,2})$)");
    // Only the text before the first NUL is matched. When there is no NUL, find gives npos and
    // substr keeps the whole string.
    const std::string cut = text.substr(0, text.find('\0'));
    std::smatch match;
    if (!std::regex_match(cut, match, dottedQuad) || match.size() != 5) return false;
    // An empty group stands for 0, so "10..0.1" gives 10, 0, 0, 1. No group exceeds 255, so the
    // cast to BYTE keeps its value.
    for (size_t i = 0; i < 4; ++i) {
        const std::string group = match[i + 1].str();
        out.bytes[i] = static_cast<BYTE>(group.empty() ? 0 : std::stoi(group));
    }
    // This is reached only after a full match, so a rejected address leaves out untouched.
    out.filled = 4;
    return true;
}

bool SiemensS7PlusTagImportDlg::ParseField(const CString& text, int max, int& value)
{
    const int length = text.GetLength();
    if (length == 0) return false;
    // parsed is checked against max after every digit, so it never exceeds max * 10 + 9 and the
    // long long cannot overflow. With max 65535, "65536" fails at its last digit.
    long long parsed = 0;
    for (int i = 0; i < length; ++i) {
        const XCHAR c = text[i];
        // Signs, spaces and any other character reject the field, so "-1" and " 5" both fail.
        if (c < '0' || c > '9') return false;
        parsed = parsed * 10 + (c - '0');
        if (parsed > max) return false;
    }
    value = static_cast<int>(parsed);
    return true;
}

void SiemensS7PlusTagImportDlg::OnOpen()
{
    // Every opening resets the check box and the IP control, even when there are no settings.
    m_bIgnoreGroups = true;
    m_ip = IpAddressFields{};
    // Without settings, the number and password fields keep whatever they held.
    if (!m_config) return;
    m_strRack = decimal(m_config->m_nRack);
    m_strSlot = decimal(m_config->m_nSlot);
    m_strPort = decimal(m_config->m_nPort);
    m_strSendDelay = decimal(m_config->m_nSendDelay);
    AnsiToWide(m_config->m_strPassword, m_strPassword);
    IpAddressFields ip;
    // A malformed address leaves the control empty rather than partly filled.
    if (ParseIp(m_config->m_strIP, ip)) m_ip = ip;
}

bool SiemensS7PlusTagImportDlg::collectParameters()
{
    int rack = 0, slot = 0, port = 0, delay = 0;
    // Only the port has a real bound, kMaxPort. Rack, slot and delay accept any non-negative int.
    if (!ParseField(m_strRack, INT_MAX, rack) || !ParseField(m_strSlot, INT_MAX, slot) ||
        !ParseField(m_strPort, kMaxPort, port) || !ParseField(m_strSendDelay, INT_MAX, delay))
        return false;
    // A blank field of the address control is no address.
    if (m_ip.filled < 4) return false;
    m_config->m_nRack = rack;
    m_config->m_nSlot = slot;
    m_config->m_nPort = port;
    m_config->m_nSendDelay = delay;
    char address[24];
    std::snprintf(address, sizeof address, "%d.%d.%d.%d", m_ip.bytes[0], m_ip.bytes[1], m_ip.bytes[2], m_ip.bytes[3]);
    m_config->m_strIP = address;
    return true;
}

bool SiemensS7PlusTagImportDlg::OnLoadOnline()
{
    // Missing collaborators are reported as 9050, before any input is checked.
    if (!m_config || !m_loader || !m_comm) return _Fail(kProgramError);
    if (!collectParameters()) return _Fail(kBadParameter);
    // Each step runs only after the one before it answered 0: settings written, initParas,
    // Connect, setPassword, then the upload over the connection handle.
    if (m_comm->initParas() != 0) return _Fail(kInitFailed);
    const int connected = m_comm->Connect();
    // A Connect result of DevResult::Link::kSecureRequired gets message 9058; any other non-zero
    // result gets 9053.
    if (connected != 0) return _Fail(connected == DevResult::Link::kSecureRequired ? kSecureNeeded : kConnectFailed);
    if (m_comm->setPassword() != 0) return _Fail(kPasswordWrong);
    if (m_loader->loadFromPlc(m_comm->getConnHandle()) != 0) return _Fail(kUploadFailed);
    return true;
}

bool SiemensS7PlusTagImportDlg::OnLoadProject()
{
    if (!m_config || !m_loader) return _Fail(kProgramError);
    if (!collectParameters()) return _Fail(kBadParameter);
    if (m_strProjectPath.IsEmpty()) return _Fail(kNoProjectPath);
    int loaded = -1;
    {
        // The copy, when one is made, goes with this scope, whatever the load did.
        const ProjectCopy project(m_strProjectPath);
        // The loader gets the path ProjectCopy reports, together with the ignore-groups check box.
        loaded = m_loader->loadTiaProject(project.loadPath().GetString(), m_bIgnoreGroups);
    }
    if (loaded != 0) return _Fail(kProjectFailed);
    return true;
}

bool SiemensS7PlusTagImportDlg::_Fail(int connError)
{
    // connError indexes the table directly, so it must be a ConnError value.
    const CString& text = LANG_STR_CONNERR[connError];
    _AppendError(text);
    ImportMessageBox(text, ImportUi::kIconError, kConnErrorBase + static_cast<UINT>(connError));
    // _Fail always returns false, so a handler can end with return _Fail(...) and the dialog stays
    // open.
    return false;
}

void SiemensS7PlusTagImportDlg::_AppendError(const CString& text)
{
    char stamp[128] = "";
    const std::time_t now = std::time(nullptr);
    std::tm local{};
#if defined(_WIN32)
    // localtime_s and localtime_r take their arguments in opposite orders; both fill local from
    // now.
    localtime_s(&local, &now);
#else
    localtime_r(&now, &local);
#endif
    // Each line reads stamp, colon, space, message, CRLF.
    std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H:%M:%S: ", &local);
    CString line;
    AnsiToWide(stamp, line);
    line += text;
    line += _T("\r\n");
    m_strErrors += line;
}
