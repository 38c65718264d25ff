// The PLC selection dialog (resource 102): its state and decisions, shown by
// an ImportDialogView. The drop-down list holds the parser's PLC names in
// order; the check box "PLC name sync with project" is forced on (and
// disabled) for a nested PLC. OK hands back the chosen index, which names
// the PLC even when two names differ only in letter case.
#pragma once

#include <memory>
#include <vector>

#include "Afx.h"
#include "ImportDialogView.h"

namespace SiemensS7Plus {
class SiemensS7PlusFileparser;
}

class DlgSelectPlc {
public:
    enum Control : UINT {
        IDC_PLC_LIST = 1005,
        IDC_SYNC_NAME = 1006,
    };
    static constexpr UINT IDD = 102;

    explicit DlgSelectPlc(std::shared_ptr<SiemensS7Plus::SiemensS7PlusFileparser> parser);

    // Shows the dialog through the process's view: IDOK when a PLC was chosen.
    INT_PTR DoModal();

    // After IDOK: the chosen PLC's index, its name and the check box.
    int getPlcIndex() const { return m_nChosen; }
    CString getPlcName() const { return m_strPlcName; }
    bool getSyncName() const { return m_bSyncName; }

    // ---- handlers for the view
    // The list's entries; the first is selected.
    void OnOpen();
    void OnSelChange(int index);
    // True (the dialog ends with IDOK) when index is a listed PLC with a
    // name; otherwise message 7006 and the dialog stays.
    bool OnOK(int index);

    // ---- the controls' contents
    std::vector<CString> m_names;
    int m_nSelected = -1;
    bool m_bCheck = false;        // check box 1006
    bool m_bCheckEnabled = true;  // disabled for a nested PLC

private:
    std::shared_ptr<SiemensS7Plus::SiemensS7PlusFileparser> m_parser;
    CString m_strPlcName;
    bool m_bSyncName = false;
    int m_nChosen = -1;
};
