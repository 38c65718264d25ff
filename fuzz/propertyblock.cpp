// Fuzz target: the device property block reader, over a container with the
// device's properties registered. Whatever a block sets must survive the
// writer and the reader again.
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "PropertyConfSerilize.h"

namespace {

using DEVICE::EnumPropertyConfig;
using DEVICE::GeneralPropertyConfig;
using DEVICE::StringPropertyConfig;

// Aborting turns any failed expectation into a crash that the fuzzer records along with the input
// that caused it.
void check(bool condition)
{
    if (!condition) std::abort();
}

// Builds a new container with the same properties in the same order on each call, so the first and
// second containers start from identical defaults and their property lists can be compared
// position by position.
std::shared_ptr<DevicePropertyConfigWraper> container()
{
    auto c = std::make_shared<DevicePropertyConfigWraper>();
    // Every property is inserted under the same key, 20000.
    auto add = [&](std::shared_ptr<DEVICE::stProperty> p) { c->insert(20000, std::move(p)); };
    auto unsignedProperty = [](const char* name, unsigned v, unsigned lo, unsigned hi) {
        return std::make_shared<PropertyWraper<unsigned int>>(
            std::make_shared<GeneralPropertyConfig<unsigned int>>(name, v, lo, hi));
    };
    auto stringProperty = [](const char* name, const char* v) {
        return std::make_shared<PropertyWraper<StringPropertyConfig>>(std::make_shared<StringPropertyConfig>(name, v));
    };
    add(unsignedProperty("\xe9\x80\x9a\xe8\xae\xaf\xe7\xad\x89\xe5\xbe\x85\xe6\x97\xb6\xe9\x97\xb4", 100, 0, 60000));
    add(unsignedProperty("\xe6\x9c\xba\xe6\x9e\xb6\xe5\x8f\xb7[Rack]", 0, 0, 7));
    add(unsignedProperty("\xe6\xa7\xbd\xe5\x8f\xb7[Slot]", 1, 0, 31));
    add(stringProperty("IP\xe5\x9c\xb0\xe5\x9d\x80", "192.168.0.1"));
    add(unsignedProperty("\xe7\xab\xaf\xe5\x8f\xa3\xe5\x8f\xb7", 102, 1, 65535));
    add(stringProperty("PLC\xe5\xaf\x86\xe7\xa0\x81", ""));
    // The enum property starts at index 0 and offers two items.
    auto secure = std::make_shared<EnumPropertyConfig>("HMI\xe5\xae\x89\xe5\x85\xa8\xe9\x80\x9a\xe4\xbf\xa1", 0);
    secure->addItem("0 - OFF");
    secure->addItem("1 - ON");
    add(std::make_shared<PropertyWraper<EnumPropertyConfig>>(secure));
    // This unsigned property accepts the whole 32-bit range.
    add(unsignedProperty("abc", 7, 0, 0xFFFFFFFF));
    return c;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    utils::MemoryBuffer buffer;
    buffer.write(data, size);
    DevicePropertySerilize reader;
    // The result of fromBuffer is ignored, and only toDeviceProperty decides whether the block is
    // accepted.
    reader.fromBuffer(buffer);
    auto first = container();
    // A block that cannot be applied to the container ends the run without any check.
    if (!reader.toDeviceProperty(first)) return 0;

    DevicePropertySerilize writer;
    // Whatever the reader managed to set must be accepted by the writer.
    check(writer.fromDeviceProperty(first));
    utils::MemoryBuffer bytes = writer.toBuffer();
    DevicePropertySerilize rereader;
    rereader.fromBuffer(bytes);
    // The second container starts from the same defaults, so any difference after reading comes
    // only from what the rewritten block sets.
    auto second = container();
    check(rereader.toDeviceProperty(second));
    const auto a = first->getProperties();
    const auto b = second->getProperties();
    check(a.size() == b.size());
    // Each property is compared as both an integer and a string, so a mismatch in either form
    // counts.
    for (size_t i = 0; i < a.size(); ++i) {
        check(a[i]->GetProValueInt() == b[i]->GetProValueInt());
        check(a[i]->GetProValueStr() == b[i]->GetProValueStr());
    }
    return 0;
}
