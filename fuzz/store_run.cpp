// Tag address store, run form (the configuration blob's section 0xFFFF as the
// panel reads it): deserializeRun over any bytes; what it accepts must write
// back stably and answer look-ups.
#include "store_common.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    utils::memoryRef in(data, size);
    DevTagAddressNS::DeviceTagAddress store;
    const int rc = store.deserializeRun(&in);
    if (rc != 0 && rc != 108) {
        // Refused: the store is still the new, empty one.
        storefuzz::check(store.getIntfTag()->getLeafCount() == 0);
        return 0;
    }
    storefuzz::checkRoundTrip(store, false);
    storefuzz::exerciseLookups(store);
    return 0;
}
