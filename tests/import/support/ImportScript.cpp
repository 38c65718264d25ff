// ScriptedImportView: see ImportScript.h.
#include "ImportScript.h"

#include <fstream>
#include <sstream>

#include "WinStringConvert.h"

namespace {

CString wide(const std::string& utf8)
{
    CString out;
    Utf8ToWide(utf8, out);
    return out;
}

// Only the exact words "on" and "off" are accepted; on any other text the flag is left as it was.
bool parseSwitch(const std::string& text, bool& on)
{
    if (text != "on" && text != "off") return false;
    on = text == "on";
    return true;
}

// "A.B.C.D" with parts 0 to 255 or empty (a blank field).
bool parseAddress(const std::string& text, IpAddressFields& out)
{
    // The address is built in a local and copied out only on success, so a rejected address leaves
    // the dialog's control unchanged.
    IpAddressFields fields;
    std::vector<std::string> parts(1);
    for (char c : text) {
        if (c == '.')
            parts.emplace_back();
        else
            parts.back() += c;
    }
    // Splitting on dots gives "1..3.4" four parts with an empty second one, a blank field, so
    // filled counts 3; "1.2.3" has three parts and is rejected.
    if (parts.size() != 4) return false;
    for (size_t i = 0; i < 4; ++i) {
        if (parts[i].empty()) continue;
        int value = 0;
        // Each non-empty part goes through the dialog's own field parser with 255 as the limit, so
        // "256" or "x" fails the whole address.
        if (!SiemensS7PlusTagImportDlg::ParseField(wide(parts[i]), 255, value)) return false;
        fields.bytes[i] = static_cast<BYTE>(value);
        ++fields.filled;
    }
    out = fields;
    return true;
}

}  // namespace

// Line numbers count every physical line, including skipped blank and comment lines, so error
// messages point into the file as written.
ScriptedImportView::ScriptedImportView(const std::string& script)
{
    std::istringstream in(script);
    std::string text;
    for (int line = 1; std::getline(in, text); ++line) {
        // The trailing CR of CRLF scripts is dropped, so arguments do not carry it into the dialog
        // fields.
        if (!text.empty() && text.back() == '\r') text.pop_back();
        const size_t first = text.find_first_not_of(" \t");
        // A '#' counts as a comment only as the first non-blank character of a line; later on a
        // line it is part of the argument.
        if (first == std::string::npos || text[first] == '#') continue;
        const size_t verbEnd = text.find_first_of(" \t", first);
        Step step{line, text.substr(first, verbEnd == std::string::npos ? std::string::npos : verbEnd - first), ""};
        // the argument as typed: everything after the one blank behind the verb
        if (verbEnd != std::string::npos) step.argument = text.substr(verbEnd + 1);
        m_steps.push_back(step);
    }
}

std::shared_ptr<ScriptedImportView> ScriptedImportView::FromFile(const CString& path)
{
    std::string narrow;
    WideToUtf8(path, narrow);
    std::ifstream in(narrow, std::ios::binary);
    std::ostringstream text;
    // Reading a stream that failed to open yields empty text; the view is still returned, with no
    // steps and a script error.
    text << in.rdbuf();
    auto view = std::make_shared<ScriptedImportView>(text.str());
    if (!in) view->scriptErrors.push_back("script " + narrow + ": not readable");
    return view;
}

std::vector<UINT> ScriptedImportView::messageIds() const
{
    std::vector<UINT> ids;
    for (const Message& m : messages) ids.push_back(m.id);
    return ids;
}

int ScriptedImportView::messageBox(const CString& text, UINT type, UINT id)
{
    messages.push_back(Message{id, type, text});
    // Every message box is recorded and answered with OK, whatever buttons its type asks for.
    return static_cast<int>(ImportUi::kIdOk);
}

void ScriptedImportView::_Error(const Step& step, const char* what)
{
    std::ostringstream text;
    text << "line " << step.line << ": " << what << " (" << step.verb << ")";
    scriptErrors.push_back(text.str());
}

INT_PTR ScriptedImportView::runTagImport(SiemensS7PlusTagImportDlg& dialog)
{
    ++tagImportRuns;
    // OnOpen runs before the records are taken, so ipShown and pathShown hold what the dialog
    // displayed on opening.
    dialog.OnOpen();
    ipShown.push_back(dialog.m_ip);
    pathShown.push_back(dialog.m_strProjectPath);
    INT_PTR result = ImportUi::kIdCancel;
    // The cursor m_next lives in the view, not in this call, so one script drives successive
    // dialogs in order; when the steps run out the result stays Cancel.
    while (m_next < m_steps.size()) {
        const Step& step = m_steps[m_next++];
        if (_PlayTagImportStep(dialog, step, result)) break;
    }
    // The error list is taken after the steps have played, so it shows the state at closing.
    errorList = dialog.m_strErrors;
    return result;
}

// True when the step ended the dialog (result set).
bool ScriptedImportView::_PlayTagImportStep(SiemensS7PlusTagImportDlg& dialog, const Step& step, INT_PTR& result)
{
    const std::string& verb = step.verb;
    const CString value = wide(step.argument);
    if (verb == "rack") {
        dialog.m_strRack = value;
    } else if (verb == "slot") {
        dialog.m_strSlot = value;
    } else if (verb == "port") {
        dialog.m_strPort = value;
    } else if (verb == "delay") {
        dialog.m_strSendDelay = value;
    } else if (verb == "password") {
        dialog.m_strPassword = value;
    } else if (verb == "project") {
        dialog.m_strProjectPath = value;
    } else if (verb == "browse") {
        dialog.OnBrowsed(value);
    } else if (verb == "ip") {
        if (!parseAddress(step.argument, dialog.m_ip)) _Error(step, "not an address");
    } else if (verb == "groups") {
        if (!parseSwitch(step.argument, dialog.m_bIgnoreGroups)) _Error(step, "on or off expected");
    } else if (verb == "online" || verb == "load-project") {
        if (verb == "online" ? dialog.OnLoadOnline() : dialog.OnLoadProject()) {
            result = ImportUi::kIdOk;
            return true;
        }
    } else if (verb == "cancel") {
        result = ImportUi::kIdCancel;
        return true;
    } else {
        // An unknown verb, such as a step of the other dialog, is recorded and closes this dialog
        // as cancelled, so later steps are not played against the wrong dialog.
        _Error(step, "not a step of the tag import dialog");
        result = ImportUi::kIdCancel;
        return true;
    }
    return false;
}

INT_PTR ScriptedImportView::runSelectPlc(DlgSelectPlc& dialog)
{
    ++selectPlcRuns;
    dialog.OnOpen();
    // The list, the check box value and its enabled state are recorded as the dialog showed them
    // on opening, before any step runs.
    plcLists.push_back(PlcList{dialog.m_names, dialog.m_bCheck, dialog.m_bCheckEnabled});
    INT_PTR result = ImportUi::kIdCancel;
    while (m_next < m_steps.size()) {
        const Step& step = m_steps[m_next++];
        if (_PlaySelectPlcStep(dialog, step, result)) break;
    }
    return result;
}

bool ScriptedImportView::_PlaySelectPlcStep(DlgSelectPlc& dialog, const Step& step, INT_PTR& result)
{
    const std::string& verb = step.verb;
    if (verb == "choose") {
        int index = 0;
        // The index goes through ParseField with the int maximum and is then bounded by the list,
        // so "choose 3" with two entries is an error and the selection stays as it was.
        if (!SiemensS7PlusTagImportDlg::ParseField(wide(step.argument), 0x7FFFFFFF, index) ||
            static_cast<size_t>(index) >= dialog.m_names.size())
            _Error(step, "no such entry");
        else
            dialog.OnSelChange(index);
    } else if (verb == "sync") {
        bool on = false;
        if (!parseSwitch(step.argument, on))
            _Error(step, "on or off expected");
        else if (!dialog.m_bCheckEnabled)
            _Error(step, "the check box is disabled");
        else
            dialog.m_bCheck = on;
    } else if (verb == "ok") {
        // OK passes the current selection; if OnOK refuses it, the dialog stays open and the
        // script goes on.
        if (dialog.OnOK(dialog.m_nSelected)) {
            result = ImportUi::kIdOk;
            return true;
        }
    } else if (verb == "close") {
        result = ImportUi::kIdCancel;
        return true;
    } else {
        _Error(step, "not a step of the PLC selection dialog");
        result = ImportUi::kIdCancel;
        return true;
    }
    return false;
}
