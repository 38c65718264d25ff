// stCallBackImport_base: see stCallBack.h.
#include "stCallBack.h"

#include "DevSelectTag.h"
#include "DeviceCtrl_Base.h"

bool stCallBackImport_base::execute()
{
    m_bResult = doImport();
    if (!m_bResult) return false;
    bool rebuilt = true;
    if (m_pDevCtrl != nullptr && m_pSelectTag != nullptr) {
        m_pSelectTag->SetTagAddress(m_pDevCtrl->TagStore());
        const CString plcName = getSelectedPlcName();
        rebuilt = m_pDevCtrl->SetParsedTree(getFileParser(), plcName);
        if (rebuilt) m_pSelectTag->SetTagTree(m_pDevCtrl->GetTagTreeWide());
    }
    m_bResult = endImport(rebuilt) && rebuilt;
    return m_bResult;
}
