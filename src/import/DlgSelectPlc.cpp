// DlgSelectPlc: see DlgSelectPlc.h.
#include "DlgSelectPlc.h"

#include "LangStrings.h"
#include "SiemensS7PlusFileparser.h"

namespace {
constexpr UINT kInvalidDeviceId = 7006;
}

// A null parser is accepted: OnOpen then lists no PLC, and OnOK refuses every index.
DlgSelectPlc::DlgSelectPlc(std::shared_ptr<SiemensS7Plus::SiemensS7PlusFileparser> parser) : m_parser(std::move(parser))
{}

INT_PTR DlgSelectPlc::DoModal()
{
    const std::shared_ptr<ImportDialogView> view = ImportDialogView::Current();
    // Without a view nothing is shown and -1 comes back, so the getters keep index -1 and an empty
    // name.
    return view ? view->runSelectPlc(*this) : -1;
}

void DlgSelectPlc::OnOpen()
{
    m_names.clear();
    if (m_parser) m_names = m_parser->getPlcNames();
    // An empty list selects -1, which skips the nested check and leaves the check box enabled.
    OnSelChange(m_names.empty() ? -1 : 0);
}

void DlgSelectPlc::OnSelChange(int index)
{
    m_nSelected = index;
    const bool nested = index >= 0 && m_parser && m_parser->isNestedPlc(static_cast<unsigned>(index));
    // A nested PLC keeps its own name: the box is forced on.
    if (nested) m_bCheck = true;
    // Moving from a nested PLC to another one enables the box again but leaves it checked.
    m_bCheckEnabled = !nested;
}

bool DlgSelectPlc::OnOK(int index)
{
    // An entry with an empty name is refused like an index outside the list.
    if (index < 0 || static_cast<size_t>(index) >= m_names.size() || m_names[static_cast<size_t>(index)].IsEmpty()) {
        ImportMessageBox(LANG_STR_INVALIDDEV, ImportUi::kIconError, kInvalidDeviceId);
        return false;
    }
    m_nChosen = index;
    m_strPlcName = m_names[static_cast<size_t>(index)];
    m_bSyncName = m_bCheck;
    return true;
}
