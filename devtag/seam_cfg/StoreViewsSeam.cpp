// Views the plug-in configuration adds to every tag address store. The UTF-16
// type list and tree and the on-demand narrow tree are made here, as a
// StoreViews over the store (DeviceTagAddressImpl.h), once they exist; until
// then the store has none.
#include "DeviceTagAddressImpl.h"

namespace DevTagAddressNS {

std::unique_ptr<StoreViews> makeStoreViews()
{
    return nullptr;
}

}  // namespace DevTagAddressNS
