// A tag selection facade without a dialog: DoModal follows a script (press
// the import button, pick these paths, end with OK or Cancel) and records
// what the device control handed it.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Afx.h"
#include "DevSelectTag.h"

namespace devctrlfx {

class HeadlessSelectTag : public DEVICE::CDevSelectTag {
public:
    // ---- the script
    bool pressImport = false;      // DoModal runs the import callback first
    std::vector<CString> pick;     // the result: these paths in the tree shown at the end
    bool answerOk = true;          // DoModal's answer
    std::function<void()> during;  // runs inside DoModal, after the import

    // ---- the records
    const DEVICE::ITreeWide* tree = nullptr;
    int treeChanges = 0;
    std::vector<CString> preselected;  // full names of the pre-selected leaves
    DEVICE::stCallBack* callback = nullptr;
    bool importAnswer = false;
    int modalRuns = 0;
    std::shared_ptr<DevTagAddressNS::DeviceTagAddress> store;

    void SetTagTree(const DEVICE::ITreeWide* root) override;
    void SetOption(int option) override { m_option = option; }
    void SetSelectTag(const std::vector<const DEVICE::ITreeWide*>& selected) override;
    int GetSelectTag(std::vector<const DEVICE::ITreeWide*>& out) override;
    void SetUnselectFlag(bool flag) override { m_unselect = flag; }
    bool GetUnselectFlag() override { return m_unselect; }
    void SetImportCallback(DEVICE::stCallBack* cb) override { callback = cb; }
    bool DoModal() override;
    void SetMaxSelectCount(unsigned count) override { m_max = count; }
    void ShowSelectAllButtons(bool show) override { m_showAll = show; }
    void SetCheckFilter(DEVICE::CTagCheckFilter* filter) override { m_filter = filter; }
    bool SetTagAddress(std::shared_ptr<DevTagAddressNS::DeviceTagAddress> tagStore) override;

private:
    std::vector<const DEVICE::ITreeWide*> m_result;
    int m_option = 0;
    bool m_unselect = false;
    unsigned m_max = 0;
    bool m_showAll = false;
    DEVICE::CTagCheckFilter* m_filter = nullptr;
};

}  // namespace devctrlfx
