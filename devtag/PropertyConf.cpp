/*
 * Holds the out-of-line parts of the narrow property model: the strict decimal parser, the GB18030
 * hook over utils::tryGbkToUtf8, and one explicit instantiation of each narrow wrapper and of the
 * container.
 */
#include "PropertyConf.h"

#include "StringConvert.h"

namespace DEVICE {

bool parseUnsignedStrict(const std::string& text, uint32_t& out)
{
    // Ten digits already reach 4294967295. Longer text is refused, so the 64-bit sum cannot
    // overflow. Leading zeros are accepted.
    if (text.empty() || text.size() > 10) return false;
    uint64_t value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') return false;
        value = value * 10 + static_cast<uint64_t>(c - '0');
    }
    if (value > 0xFFFFFFFFull) return false;
    out = static_cast<uint32_t>(value);
    return true;
}

bool PropertyTextTraits<std::string>::gbToUtf8(const std::string& in, std::string& out)
{
    return utils::tryGbkToUtf8(in, out);
}

// The narrow form is instantiated here once.
template class BasicPropertyWraper<std::string, unsigned int>;
template class BasicPropertyWraper<std::string, BasicEnumPropertyConfig<std::string>>;
template class BasicPropertyWraper<std::string, BasicStringPropertyConfig<std::string>>;
template class BasicDevicePropertyConfigWraper<std::string>;

}  // namespace DEVICE
