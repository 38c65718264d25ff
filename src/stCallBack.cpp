// stCallBackImport_base: see stCallBack.h.
#include "stCallBack.h"

#include "DevSelectTag.h"
#include "DeviceCtrl_Base.h"

bool stCallBackImport_base::execute()
{
    // Reset first, so lastResult reports false for any run that leaves early.
    m_bResult = false;
    bool swapped = false;
    try {
        if (!doImport()) return false;
        // Without a control or a facade there is no tree to build, so the staged files are
        // committed directly.
        if (m_pDevCtrl == nullptr || m_pSelectTag == nullptr) return m_bResult = endImport(true);
        m_pSelectTag->SetTagAddress(m_pDevCtrl->TagStore());
        const CString plcName = getSelectedPlcName();
        DEVICE::ParsedTree built;
        if (!m_pDevCtrl->BuildParsedTree(getFileParser(), plcName, built)) {
            endImport(false);
            return false;
        }
        if (!endImport(true)) return false;
        m_pDevCtrl->UseParsedTree(built);
        // swapped is set before SetTagTree, so an exception there cannot reach endImport(false)
        // after the commit.
        swapped = m_bResult = true;
        m_pSelectTag->SetTagTree(m_pDevCtrl->GetTagTreeWide());
        return true;
    } catch (...) {
        // Nothing is undone after the swap; before it nothing had changed.
        if (swapped) return true;
        try {
            endImport(false);
        } catch (...) {}
        return false;
    }
}
