// How the tag import's two dialogs are shown: SiemensS7PlusTagImportDlg
// (resource 101) and DlgSelectPlc (resource 102) hold the dialogs' state and
// every decision; a view shows them and turns the engineer's input into
// their calls. The window view (win/ImportDialogWindows.cpp: the dialog
// templates, real controls and AfxMessageBox) is the process's view on
// Windows; the tests' ScriptedImportView (tests/import/support/ImportScript.h)
// plays a script instead, so that the import runs without windows. Natively
// there is no view until one is set: the dialogs then end at once with -1.
#pragma once

#include <memory>

#include "Afx.h"

class SiemensS7PlusTagImportDlg;
class DlgSelectPlc;

namespace ImportUi {

// Dialog results and message box types, with the values of Windows.
constexpr INT_PTR kIdOk = 1;
constexpr INT_PTR kIdCancel = 2;
constexpr UINT kIconError = 0x10;
constexpr UINT kIconWarning = 0x30;

}  // namespace ImportUi

class ImportDialogView {
public:
    virtual ~ImportDialogView() = default;
    // Runs the dialog modally: its result (kIdOk ends a successful load).
    virtual INT_PTR runTagImport(SiemensS7PlusTagImportDlg& dialog) = 0;
    virtual INT_PTR runSelectPlc(DlgSelectPlc& dialog) = 0;
    // One message box; the button pressed.
    virtual int messageBox(const CString& text, UINT type, UINT id) = 0;

    // The process's view (made on first use on Windows; natively none).
    static std::shared_ptr<ImportDialogView> Current();
    // Replaces the process's view (null: back to the default); the old one.
    static std::shared_ptr<ImportDialogView> SetCurrent(std::shared_ptr<ImportDialogView> view);
};

// Sets a view for the length of a scope and puts the earlier one back.
class ScopedImportView {
public:
    explicit ScopedImportView(std::shared_ptr<ImportDialogView> view)
        : m_previous(ImportDialogView::SetCurrent(std::move(view)))
    {}
    ~ScopedImportView() { ImportDialogView::SetCurrent(std::move(m_previous)); }
    ScopedImportView(const ScopedImportView&) = delete;
    ScopedImportView& operator=(const ScopedImportView&) = delete;

private:
    std::shared_ptr<ImportDialogView> m_previous;
};

// The platform's default view: the window view on Windows, null natively.
std::shared_ptr<ImportDialogView> MakeDefaultImportView();

// A message box through the current view (none: nothing shown, answer 0).
int ImportMessageBox(const CString& text, UINT type, UINT id);
