// The import dialogs as windows: templates 101 and 102 of the plug-in's
// resources (ImportDialogs.rc, English and Chinese), real controls, message
// boxes through AfxMessageBox. Each window only moves the controls' contents
// into its SiemensS7PlusTagImportDlg or DlgSelectPlc and back, and calls
// their handlers.
#pragma once

#include "AfxControls.h"
#include "AfxDialog.h"
#include "DlgSelectPlc.h"
#include "ImportDialogView.h"
#include "SiemensS7PlusTagImportDlg.h"

// Which language's template a dialog is made from.
enum class DialogLanguage {
    FromUi,  // Chinese when the thread's UI language is, else English
    English,
    Chinese,
};

// The dialog template id in the language from the resource module (the
// resource handle, else the program); null when there is none.
const DLGTEMPLATE* LoadImportTemplate(UINT id, DialogLanguage language);

class TagImportWindow : public CDialog {
public:
    TagImportWindow(SiemensS7PlusTagImportDlg& dialog, const DLGTEMPLATE* dialogTemplate);

protected:
    BOOL OnInitDialog() override;
    // Enter does not end the dialog: only a load does.
    void OnOK() override {}
    void OnLoadOnline();
    void OnLoadProject();
    void OnBrowse();
    DECLARE_MESSAGE_MAP()

private:
    void _ReadControls();
    void _WriteResults();
    void _Load(bool online);

    SiemensS7PlusTagImportDlg& m_dlg;
    CIPAddressCtrl m_ipCtrl;
};

class SelectPlcWindow : public CDialog {
public:
    SelectPlcWindow(DlgSelectPlc& dialog, const DLGTEMPLATE* dialogTemplate);

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnSelChange();
    DECLARE_MESSAGE_MAP()

private:
    void _ShowCheck();

    DlgSelectPlc& m_dlg;
    CComboBox m_list;
};

class WindowImportView : public ImportDialogView {
public:
    explicit WindowImportView(DialogLanguage language = DialogLanguage::FromUi) : m_language(language) {}
    INT_PTR runTagImport(SiemensS7PlusTagImportDlg& dialog) override;
    INT_PTR runSelectPlc(DlgSelectPlc& dialog) override;
    int messageBox(const CString& text, UINT type, UINT id) override;

private:
    DialogLanguage m_language;
};
