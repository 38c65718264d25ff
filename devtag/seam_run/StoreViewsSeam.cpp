// The run-time configuration adds no views to the tag address store: no
// UTF-16 type list or tree, no on-demand narrow tree.
#include "DeviceTagAddressImpl.h"

namespace DevTagAddressNS {

std::unique_ptr<StoreViews> makeStoreViews()
{
    return nullptr;
}

}  // namespace DevTagAddressNS
