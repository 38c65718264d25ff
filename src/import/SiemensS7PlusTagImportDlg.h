// The tag import dialog (resource 101): its state and its decisions, shown by
// an ImportDialogView (the dialog window, or a script). The view puts the
// controls' contents into the public fields before it calls a handler and
// shows the fields again afterwards; a handler that answers true ends the
// dialog with IDOK.
//
//   Load Online (1017)   parameters checked, connect, password, upload
//   Load Project (1004)  parameters checked, the project loaded (through a
//                        copy for projects newer than version 18)
//   Browse (1016)        the chosen file into the project path
//
// A failure appends a timestamped line to the error list, shows one message
// box and keeps the dialog open.
#pragma once

#include <array>
#include <memory>

#include "Afx.h"
#include "ImportDialogView.h"

struct S7PlusCommConfig;
class S7PlusTagLoad;
class S7PlusCommunication;

// The contents of the IP address control: four bytes, and how many of the
// four fields hold a number (the control's answer to IPM_GETADDRESS).
struct IpAddressFields {
    std::array<BYTE, 4> bytes{};
    int filled = 0;
};

class SiemensS7PlusTagImportDlg {
public:
    // Control ids of template 101.
    enum Control : UINT {
        IDC_GROUP_DEVICE = 1001,
        IDC_LABEL_PROJECT = 1003,
        IDC_LOAD_PROJECT = 1004,
        IDC_LABEL_RACK = 1006,
        IDC_LABEL_SLOT = 1007,
        IDC_LABEL_IP = 1008,
        IDC_LABEL_PORT = 1009,
        IDC_RACK = 1010,
        IDC_SLOT = 1011,
        IDC_PORT = 1012,
        IDC_IP = 1013,
        IDC_LABEL_DELAY = 1014,
        IDC_PROJECT_PATH = 1015,
        IDC_BROWSE = 1016,
        IDC_LOAD_ONLINE = 1017,
        IDC_GROUP_HELP = 1018,
        IDC_GROUP_ERRORS = 1019,
        IDC_ERRORS = 1020,
        IDC_HELP1 = 1021,
        IDC_HELP2 = 1022,
        IDC_HELP3 = 1023,
        IDC_SEND_DELAY = 1024,
        IDC_PASSWORD = 1025,
        IDC_LABEL_PASSWORD = 1026,
        IDC_IGNORE_GROUPS = 1027,
    };
    static constexpr UINT IDD = 101;
    static constexpr int kMaxPort = 65535;
    // The open-file dialog's filter and default extension.
    static const XCHAR* const kBrowseFilter;
    static const XCHAR* const kBrowseDefaultExt;

    SiemensS7PlusTagImportDlg() = default;

    void setCommConfig(const std::shared_ptr<S7PlusCommConfig>& config) { m_config = config; }
    void setTagLoad(const std::shared_ptr<S7PlusTagLoad>& loader) { m_loader = loader; }
    void setCommunication(const std::shared_ptr<S7PlusCommunication>& comm) { m_comm = comm; }
    void setProjectPath(const CString& path) { m_strProjectPath = path; }
    CString getProjectPath() const { return m_strProjectPath; }

    // Shows the dialog through the process's view: IDOK after a load,
    // otherwise IDCANCEL (or -1 without a view).
    INT_PTR DoModal();

    // ---- handlers for the view
    // Fills the fields from the settings; the IP control from the settings'
    // address when it is a dotted quad, else empty.
    void OnOpen();
    bool OnLoadOnline();
    bool OnLoadProject();
    void OnBrowsed(const CString& path) { m_strProjectPath = path; }

    // ---- the controls' contents
    CString m_strRack;
    CString m_strSlot;
    CString m_strPort;
    CString m_strSendDelay;
    CString m_strProjectPath;
    CString m_strErrors;
    CString m_strPassword;
    IpAddressFields m_ip;
    bool m_bIgnoreGroups = true;  // check box 1027

    // A number field: digits only ("^\d+$") and within [0, max]; false leaves value.
    static bool ParseField(const CString& text, int max, int& value);
    // The settings' address as four bytes; false unless it is a dotted quad.
    static bool ParseIp(const std::string& text, IpAddressFields& out);

private:
    // The shared check of both loads: the four numbers and a complete IP
    // address into the settings; false (message 9051 by the caller) leaves
    // the settings as they were.
    bool collectParameters();
    bool _Fail(int connError);
    void _AppendError(const CString& text);

    std::shared_ptr<S7PlusCommConfig> m_config;
    std::shared_ptr<S7PlusTagLoad> m_loader;
    std::shared_ptr<S7PlusCommunication> m_comm;
};
