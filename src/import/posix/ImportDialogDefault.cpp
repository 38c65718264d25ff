// The native build has no windows: no default view of the import dialogs.
#include "ImportDialogView.h"

std::shared_ptr<ImportDialogView> MakeDefaultImportView()
{
    return nullptr;
}
