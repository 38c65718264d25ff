// stCallBackImport_base: see stCallBack.h.
#include "stCallBack.h"

#include "DevSelectTag.h"
#include "DeviceCtrl_Base.h"

bool stCallBackImport_base::execute()
{
    m_bResult = doImport();
    if (!m_bResult) return false;
    if (m_pDevCtrl != nullptr && m_pSelectTag != nullptr) {
        m_pSelectTag->SetTagAddress(m_pDevCtrl->TagStore());
        const CString plcName = getSelectedPlcName();
        m_pDevCtrl->SetParsedTree(getFileParser(), plcName);
        m_pSelectTag->SetTagTree(m_pDevCtrl->GetTagTreeWide());
    }
    return true;
}
