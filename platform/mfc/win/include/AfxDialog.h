// Dialogs of the window layer: CDialog and CDialogEx from dialog templates
// (a resource id or a template in memory), run by a modal loop of our own that
// gives PreTranslateMessage the first look at every message before
// IsDialogMessage (one that throws has not translated the message: a debug
// line, and the message is dispatched; the owner is enabled again however
// DoModal ends); dialog data exchange (UpdateData, DDX_Text); and the
// message box seam.
#pragma once

#include "AfxWnd.h"

class CDataExchange {
public:
    CDataExchange(CWnd* dlg, BOOL saveAndValidate) : m_pDlgWnd(dlg), m_bSaveAndValidate(saveAndValidate) {}
    // The control's window; a missing control fails the exchange.
    HWND PrepareCtrl(int id);
    // Ends a failed exchange: the control gets the focus, the exchange throws
    // CUserException (UpdateData answers FALSE).
    [[noreturn]] void Fail();

    CWnd* m_pDlgWnd;
    BOOL m_bSaveAndValidate;
    HWND m_hWndLastControl = nullptr;
};

void DDX_Text(CDataExchange* dx, int id, CString& value);
// Numbers are read strictly: a text that is not a number in range is refused
// with message box 0xF110 (the id of MFC's "Please enter an integer.") and the
// variable keeps its value.
void DDX_Text(CDataExchange* dx, int id, int& value);
void DDX_Text(CDataExchange* dx, int id, UINT& value);

class CDialog : public CWnd {
    DECLARE_DYNAMIC(CDialog)
public:
    CDialog() = default;
    explicit CDialog(UINT templateId, CWnd* parent = nullptr);
    ~CDialog() override;

    // A template in memory (DLGTEMPLATE and its items), used instead of a
    // resource id.
    BOOL InitModalIndirect(const DLGTEMPLATE* dialogTemplate, CWnd* parent = nullptr);

    virtual INT_PTR DoModal();
    // Creates the dialog without running the modal loop.
    BOOL Create(UINT templateId, CWnd* parent = nullptr);
    BOOL CreateIndirect(const DLGTEMPLATE* dialogTemplate, CWnd* parent = nullptr);
    void EndDialog(int result);

    virtual BOOL OnInitDialog();
    virtual void OnOK();
    virtual void OnCancel();
    BOOL PreTranslateMessage(MSG* msg) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

    UINT m_nIDHelp = 0;

protected:
    LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    static INT_PTR CALLBACK DialogProc(HWND, UINT, WPARAM, LPARAM);
    const DLGTEMPLATE* LoadTemplate() const;
    BOOL CreateModeless(const DLGTEMPLATE* dialogTemplate, CWnd* parent);
    void RunModalLoop();

    UINT m_nIDTemplate = 0;
    const DLGTEMPLATE* m_lpDialogTemplate = nullptr;
    CWnd* m_pParentWnd = nullptr;
    bool m_bModalRunning = false;
    INT_PTR m_nModalResult = -1;
};

class CDialogEx : public CDialog {
    DECLARE_DYNAMIC(CDialogEx)
public:
    using CDialog::CDialog;
    // A background colour of the dialog (CLR_DEFAULT: the system's).
    void SetBackgroundColor(COLORREF colour) { m_crBackground = colour; }

protected:
    COLORREF m_crBackground = CLR_DEFAULT;
};

// Shows a message box through the current handler (MessageBoxW by default);
// tests install a handler that records the text, the id and the type
// (button and icon bits) and answers as scripted. The id of a text is its
// idHelp (0 unless given).
using AfxMessageBoxHandler = int (*)(LPCTSTR text, UINT type, UINT idPrompt);
AfxMessageBoxHandler AfxSetMessageBoxHandler(AfxMessageBoxHandler handler);
int AfxMessageBox(LPCTSTR text, UINT type = MB_OK, UINT idHelp = 0);
// The prompt from the resource string id.
int AfxMessageBox(UINT idPrompt, UINT type = MB_OK, UINT idHelp = static_cast<UINT>(-1));
