// The plug-in's tag selection facade over dialog 10000: CDevSelectTagDialog
// holds a DEVICE::CTagSeletList made by its constructor and forwards the
// twelve slots of DEVICE::CDevSelectTag (DevSelectTag.h) to it.
// InstallSelectTagDialog makes the device controls of the process build one
// for each "Tag Import" command (varnel.dll's entry point calls it).
#pragma once

#include <memory>

#include "DevSelectTag.h"

namespace DEVICE {

class CTagSeletList;

class CDevSelectTagDialog final : public CDevSelectTag {
public:
    CDevSelectTagDialog();
    ~CDevSelectTagDialog();
    CDevSelectTagDialog(const CDevSelectTagDialog&) = delete;
    CDevSelectTagDialog& operator=(const CDevSelectTagDialog&) = delete;

    void SetTagTree(const ITreeWide* root) override;
    void SetOption(int option) override;
    void SetSelectTag(const std::vector<const ITreeWide*>& selected) override;
    int GetSelectTag(std::vector<const ITreeWide*>& out) override;
    void SetUnselectFlag(bool flag) override;
    bool GetUnselectFlag() override;
    void SetImportCallback(stCallBack* callback) override;
    bool DoModal() override;
    void SetMaxSelectCount(unsigned count) override;
    void ShowSelectAllButtons(bool show) override;
    void SetCheckFilter(CTagCheckFilter* filter) override;
    bool SetTagAddress(std::shared_ptr<DevTagAddressNS::DeviceTagAddress> store) override;

    CTagSeletList& Dialog() { return *m_dialog; }

private:
    std::shared_ptr<CTagSeletList> m_dialog;
};

// The selection runner of every device control: a CDevSelectTagDialog per
// command.
void InstallSelectTagDialog();

}  // namespace DEVICE
