// The plug-in's tag selection facade: see DevSelectTagDialog.h.
#include "DevSelectTagDialog.h"

#include "DeviceCtrl_Base.h"
#include "TagSeletList.h"

namespace DEVICE {

// The constructor always creates the dialog object. Every forwarding method below dereferences
// m_dialog without a null check and relies on this.
CDevSelectTagDialog::CDevSelectTagDialog() : m_dialog(std::make_shared<CTagSeletList>())
{}

CDevSelectTagDialog::~CDevSelectTagDialog() = default;

void CDevSelectTagDialog::SetTagTree(const ITreeWide* root)
{
    m_dialog->Model().SetTagTree(root);
}

void CDevSelectTagDialog::SetOption(int option)
{
    m_dialog->Model().SetOption(option);
}

void CDevSelectTagDialog::SetSelectTag(const std::vector<const ITreeWide*>& selected)
{
    m_dialog->Model().SetSelectTag(selected);
}

int CDevSelectTagDialog::GetSelectTag(std::vector<const ITreeWide*>& out)
{
    return m_dialog->Model().GetSelectTag(out);
}

void CDevSelectTagDialog::SetUnselectFlag(bool flag)
{
    m_dialog->Model().SetUnselectFlag(flag);
}

bool CDevSelectTagDialog::GetUnselectFlag()
{
    return m_dialog->Model().GetUnselectFlag();
}

void CDevSelectTagDialog::SetImportCallback(stCallBack* callback)
{
    m_dialog->Model().SetImportCallback(callback);
}

// Gives true only when the dialog ended with IDOK. The dialog's DoModal returns -1 when no
// template resource is found, and that also gives false.
bool CDevSelectTagDialog::DoModal()
{
    return m_dialog->DoModal() == IDOK;
}

void CDevSelectTagDialog::SetMaxSelectCount(unsigned count)
{
    m_dialog->Model().SetMaxSelectCount(count);
}

void CDevSelectTagDialog::ShowSelectAllButtons(bool show)
{
    m_dialog->Model().ShowSelectAllButtons(show);
}

void CDevSelectTagDialog::SetCheckFilter(CTagCheckFilter* filter)
{
    m_dialog->Model().SetCheckFilter(filter);
}

bool CDevSelectTagDialog::SetTagAddress(std::shared_ptr<DevTagAddressNS::DeviceTagAddress> store)
{
    return m_dialog->Model().SetTagAddress(std::move(store));
}

void InstallSelectTagDialog()
{
    // Each run builds a fresh facade on the stack, passes it to the caller's function and destroys
    // it when that function returns. Tree, selection, callback and limit therefore never carry
    // over from one command to the next. The runner always answers true.
    DeviceCtrl_Base::SetSelectTagRunner([](const std::function<void(CDevSelectTag&)>& use) {
        CDevSelectTagDialog facade;
        use(facade);
        return true;
    });
}

}  // namespace DEVICE
