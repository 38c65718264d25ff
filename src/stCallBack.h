// The callback of the tag selection dialog's import button: DEVICE::stCallBack
// (one operation), and stCallBackImport_base, the import run's frame: it runs
// the import (doImport, stCallBackImport in src/import/) and, when that
// chose a PLC, builds the new tag tree beside the device control's, commits
// what the import staged, swaps the tree in and shows it in the dialog.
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
    // the facade keeps the control's tag store, the control builds the
    // parser's tree under the chosen PLC's name into a new store, endImport
    // commits the staged files, the control swaps the new tree in (nothing
    // can fail after that) and the facade shows it. A refused tree, a failed
    // commit or an exception changes nothing (endImport(false) drops what was
    // staged and reports) and answers false. Never throws.
    bool execute() override;

    virtual std::shared_ptr<Fileparser> getFileParser() = 0;
    virtual void setDevProperty(const std::shared_ptr<DevicePropertyConfigWraper>& properties) = 0;
    virtual void setSymbolLoad(const std::shared_ptr<AGL_SymbolLoad>& binding) = 0;
    virtual void setBinaryMgr(const std::shared_ptr<TagBinaryMgr>& files) = 0;
    virtual CString getSelectedPlcName() = 0;
    virtual bool doImport() = 0;
    // After a successful doImport: true commits what the import staged
    // (false when that failed: the old state is back), false drops it after
    // a refused tree or an exception and reports the failure.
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
