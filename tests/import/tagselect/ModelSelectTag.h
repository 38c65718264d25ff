// The device control's tag selection facade over the selection dialog's own
// logic (TagSeletListModel over the window-free tree grid): DoModal opens
// the model as the dialog's OnInitDialog does, plays the script and presses
// OK (or Cancel).
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "DevSelectTag.h"
#include "SelectTestGrid.h"
#include "TagSeletListModel.h"

namespace tagselectfx {

class ModelSelectTag final : public DEVICE::CDevSelectTag {
public:
    std::function<void(DEVICE::TagSeletListModel&)> script;
    bool cancel = false;  // DoModal ends with Cancel

    void SetTagTree(const DEVICE::ITreeWide* root) override { model.SetTagTree(root); }
    void SetOption(int option) override { model.SetOption(option); }
    void SetSelectTag(const std::vector<const DEVICE::ITreeWide*>& selected) override { model.SetSelectTag(selected); }
    int GetSelectTag(std::vector<const DEVICE::ITreeWide*>& out) override { return model.GetSelectTag(out); }
    void SetUnselectFlag(bool flag) override { model.SetUnselectFlag(flag); }
    bool GetUnselectFlag() override { return model.GetUnselectFlag(); }
    void SetImportCallback(DEVICE::stCallBack* callback) override { model.SetImportCallback(callback); }
    bool DoModal() override
    {
        model.InitUI();
        if (script) script(model);
        if (cancel) return false;
        return model.Ok(true) == DEVICE::TagSeletListModel::OkAnswer::Close;
    }
    void SetMaxSelectCount(unsigned count) override { model.SetMaxSelectCount(count); }
    void ShowSelectAllButtons(bool show) override { model.ShowSelectAllButtons(show); }
    void SetCheckFilter(DEVICE::CTagCheckFilter* filter) override { model.SetCheckFilter(filter); }
    bool SetTagAddress(std::shared_ptr<DevTagAddressNS::DeviceTagAddress> store) override
    {
        return model.SetTagAddress(std::move(store));
    }

    SelectTestGrid grid;
    DEVICE::TagSeletListModel model{grid};
};

}  // namespace tagselectfx
