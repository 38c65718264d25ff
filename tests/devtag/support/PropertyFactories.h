// Small factories for device properties, shared by the property tests.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "PropertyConf.h"

namespace proptest {

// Wraps a GeneralPropertyConfig of unsigned int, holding the value with its min and max bounds,
// into a property the tests can add.
inline std::shared_ptr<DEVICE::stProperty> makeUnsigned(const std::string& name, unsigned value, unsigned min,
                                                        unsigned max)
{
    return std::make_shared<PropertyWraper<unsigned int>>(
        std::make_shared<DEVICE::GeneralPropertyConfig<unsigned int>>(name, value, min, max));
}

inline std::shared_ptr<DEVICE::stProperty> makeEnum(const std::string& name, unsigned index,
                                                    const std::vector<std::string>& items)
{
    // Items are added in the given order, so the index selects among them by that order.
    auto config = std::make_shared<DEVICE::EnumPropertyConfig>(name, index);
    for (const std::string& item : items) config->addItem(item);
    return std::make_shared<PropertyWraper<DEVICE::EnumPropertyConfig>>(config);
}

// Builds a string property whose config holds the given text.
inline std::shared_ptr<DEVICE::stProperty> makeString(const std::string& name, const std::string& text)
{
    return std::make_shared<PropertyWraper<DEVICE::StringPropertyConfig>>(
        std::make_shared<DEVICE::StringPropertyConfig>(name, text));
}

}  // namespace proptest
