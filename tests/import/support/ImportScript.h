// A view of the import dialogs without windows, for the tests: it plays a
// script of field entries and button presses against
// SiemensS7PlusTagImportDlg and DlgSelectPlc (the same handlers the dialog
// windows call) and records what the dialogs showed. The tests run the whole
// import with it (the demo plays the real dialogs, by window messages):
//
//   ScopedImportView view(std::make_shared<ScriptedImportView>(script));
//   control->ShowCustomUIW({LANG_STR_TAGIMPORT, 0});  // the import runs headless
//
// Script: one step per line, '#' starts a comment, texts are UTF-8; a step's
// argument is everything after the one blank behind its name. Each
// step goes to the dialog that is open; a dialog that is still open when the
// script ends is cancelled.
//   tag import dialog (101)
//     rack N | slot N | port N | delay N | password TEXT   the edit fields (as typed)
//     ip A.B.C.D           the address control; an empty part is a blank field
//     project PATH         the project path field (the rest of the line)
//     browse PATH          Browse, the file dialog answering PATH
//     groups on|off        check box "Ignore Group Folder while importing"
//     online               Load Online
//     load-project         Load Project
//     cancel               Cancel
//   PLC selection dialog (102)
//     choose N             list entry N (0 = first) selected
//     sync on|off          check box "PLC name sync with project" (when enabled)
//     ok                   OK
//     close                Escape
#pragma once

#include <string>
#include <vector>

#include "DlgSelectPlc.h"
#include "ImportDialogView.h"
#include "SiemensS7PlusTagImportDlg.h"

class ScriptedImportView : public ImportDialogView {
public:
    struct Message {
        UINT id;
        UINT type;
        CString text;
    };
    // What dialog 102 showed when it opened.
    struct PlcList {
        std::vector<CString> names;
        bool check;
        bool checkEnabled;
    };

    explicit ScriptedImportView(const std::string& script);
    // The script in a UTF-8 file; an unreadable file is a script error.
    static std::shared_ptr<ScriptedImportView> FromFile(const CString& path);

    INT_PTR runTagImport(SiemensS7PlusTagImportDlg& dialog) override;
    INT_PTR runSelectPlc(DlgSelectPlc& dialog) override;
    int messageBox(const CString& text, UINT type, UINT id) override;

    // ---- records
    std::vector<Message> messages;
    std::vector<UINT> messageIds() const;
    std::vector<IpAddressFields> ipShown;  // the address control as each dialog 101 opened
    std::vector<CString> pathShown;        // the project path as each dialog 101 opened
    CString errorList;                     // dialog 101's error list when it closed last
    std::vector<PlcList> plcLists;
    int tagImportRuns = 0;
    int selectPlcRuns = 0;
    std::vector<std::string> scriptErrors;  // "line N: ..." for steps that could not be played
    // Steps not played yet.
    size_t remainingSteps() const { return m_steps.size() - m_next; }

private:
    struct Step {
        int line;
        std::string verb;
        std::string argument;
    };
    bool _PlayTagImportStep(SiemensS7PlusTagImportDlg& dialog, const Step& step, INT_PTR& result);
    bool _PlaySelectPlcStep(DlgSelectPlc& dialog, const Step& step, INT_PTR& result);
    void _Error(const Step& step, const char* what);

    std::vector<Step> m_steps;
    size_t m_next = 0;
};
