// The callback of the tag selection dialog's import button: DEVICE::stCallBack
// (one operation), and stCallBackImport_base, the import run's frame: it runs
// the import (doImport, stCallBackImport in src/import/) and, when that
// chose a PLC, rebuilds the device control's tag tree from the parser and
// shows the new tree in the dialog.
#pragma once

#include <memory>

#include "Afx.h"
#include "PropertyConfWide.h"

class AGL_SymbolLoad;
class Fileparser;
class TagBinaryMgr;

namespace DEVICE {

class CDevSelectTag;
class DeviceCtrl_Base;

class stCallBack {
public:
    virtual bool execute() = 0;
    virtual ~stCallBack() = default;
};

}  // namespace DEVICE

class stCallBackImport_base : public DEVICE::stCallBack {
public:
    // doImport; when it succeeds and both the control and the facade are set:
    // the facade keeps the control's tag store, the control rebuilds its tree
    // from the parser under the chosen PLC's name, the facade shows the new
    // tree. True when the import succeeded and the tree (if asked) was
    // rebuilt; a failed rebuild leaves the tree as it was and answers false.
    // endImport learns which.
    bool execute() override;

    virtual std::shared_ptr<Fileparser> getFileParser() = 0;
    virtual void setDevProperty(const std::shared_ptr<DevicePropertyConfigWraper>& properties) = 0;
    virtual void setSymbolLoad(const std::shared_ptr<AGL_SymbolLoad>& binding) = 0;
    virtual void setBinaryMgr(const std::shared_ptr<TagBinaryMgr>& files) = 0;
    virtual CString getSelectedPlcName() = 0;
    virtual bool doImport() = 0;
    // After a successful doImport: whether the run is complete (the tree was
    // rebuilt, or not asked for); a derived import keeps or drops what it
    // staged. Answers false when it could not keep it.
    virtual bool endImport(bool complete)
    {
        (void)complete;
        return true;
    }

    void setSelectTag(DEVICE::CDevSelectTag* facade) { m_pSelectTag = facade; }
    void setDeviceCtrl(DEVICE::DeviceCtrl_Base* control) { m_pDevCtrl = control; }
    DEVICE::CDevSelectTag* selectTag() const { return m_pSelectTag; }
    // The result of the last run.
    bool lastResult() const { return m_bResult; }

protected:
    DEVICE::CDevSelectTag* m_pSelectTag = nullptr;  // the dialog's facade; not owned
    DEVICE::DeviceCtrl_Base* m_pDevCtrl = nullptr;  // not owned
    bool m_bResult = false;
};
