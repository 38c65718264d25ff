// Tag address store, set form (the plug-in's own configuration, with
// compressed node texts): deserializeSet over any bytes; what it accepts must
// write back stably and answer look-ups.
#include "store_common.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    utils::memoryRef in(data, size);
    DevTagAddressNS::DeviceTagAddress store;
    const int rc = store.deserializeSet(&in);
    if (rc != 0 && rc != 108) {
        storefuzz::check(store.getIntfTag()->getLeafCount() == 0);
        storefuzz::check(store.impl()->nodeTexts()->GetMessageMap().empty());
        return 0;
    }
    storefuzz::checkRoundTrip(store, true);
    storefuzz::exerciseLookups(store);
    return 0;
}
