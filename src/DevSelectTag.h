// The tag selection dialog as the device control sees it: the facade
// DEVICE::CDevSelectTag, twelve slots that the plug-in's facade
// (import/TagSeletList/win/DevSelectTagDialog.h) forwards to dialog 10000,
// and that the tests' headless facade (tests/plugin/support/
// HeadlessSelectTag.h) answers from a script, so that the import command
// runs without windows.
//
// The device control builds the facade on the stack for one command; it
// reaches it through a runner (DeviceCtrl_Base::SetSelectTagRunner) that
// builds one and hands it over for the length of the call. Nothing deletes a
// facade through this interface.
#pragma once

#include <memory>
#include <vector>

namespace DevTagAddressNS {
class DeviceTagAddress;
}

namespace DEVICE {

class ITreeWide;
class stCallBack;

// Decides for rows that are not selectable by themselves.
class CTagCheckFilter {
public:
    virtual bool accept(const ITreeWide* node) = 0;

protected:
    ~CTagCheckFilter() = default;
};

class CDevSelectTag {
public:
    // slot 0: the tree to show (the wide tag tree's root); a different tree is marked changed.
    virtual void SetTagTree(const ITreeWide* root) = 0;
    // slot 1: stored, not read.
    virtual void SetOption(int option) = 0;
    // slot 2: the pre-selected leaves (the current channels).
    virtual void SetSelectTag(const std::vector<const ITreeWide*>& selected) = 0;
    // slot 3: a copy of the result list; its count.
    virtual int GetSelectTag(std::vector<const ITreeWide*>& out) = 0;
    // slots 4, 5: the state of the "retain unselected tags" check box.
    virtual void SetUnselectFlag(bool flag) = 0;
    virtual bool GetUnselectFlag() = 0;
    // slot 6: run by the import button; not owned.
    virtual void SetImportCallback(stCallBack* callback) = 0;
    // slot 7: true when the dialog ended with OK.
    virtual bool DoModal() = 0;
    // slot 8: 0 = no limit.
    virtual void SetMaxSelectCount(unsigned count) = 0;
    // slot 9: shows the select-all and clear buttons.
    virtual void ShowSelectAllButtons(bool show) = 0;
    // slot 10: not owned.
    virtual void SetCheckFilter(CTagCheckFilter* filter) = 0;
    // slot 11: kept; its module data is kept alive (setModuleDataSave(true));
    // true unless that answered non-zero.
    virtual bool SetTagAddress(std::shared_ptr<DevTagAddressNS::DeviceTagAddress> store) = 0;

protected:
    CDevSelectTag() = default;
    ~CDevSelectTag() = default;
};

}  // namespace DEVICE
