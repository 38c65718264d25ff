// ImportDialogView: see ImportDialogView.h.
#include "ImportDialogView.h"

namespace {

struct ViewSlot {
    std::shared_ptr<ImportDialogView> view;
    bool made = false;  // the default was asked for
};

ViewSlot& slot()
{
    static ViewSlot s;
    return s;
}

}  // namespace

std::shared_ptr<ImportDialogView> ImportDialogView::Current()
{
    ViewSlot& s = slot();
    // The made flag stops a null default from being asked for again on every call, so Current
    // keeps answering null.
    if (!s.view && !s.made) {
        s.made = true;
        s.view = MakeDefaultImportView();
    }
    return s.view;
}

std::shared_ptr<ImportDialogView> ImportDialogView::SetCurrent(std::shared_ptr<ImportDialogView> view)
{
    ViewSlot& s = slot();
    std::shared_ptr<ImportDialogView> previous = std::move(s.view);
    s.view = std::move(view);
    // Setting null clears the flag, so the next Current builds the default again; setting a view
    // counts as made.
    s.made = s.view != nullptr;
    return previous;
}

int ImportMessageBox(const CString& text, UINT type, UINT id)
{
    const std::shared_ptr<ImportDialogView> view = ImportDialogView::Current();
    return view ? view->messageBox(text, type, id) : 0;
}
