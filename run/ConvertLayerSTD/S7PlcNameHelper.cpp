/*
 * Rewrites a tag path's leading root segment in place, between the configured PLC name and
 * UniquePlcName.
 */
#include "S7PlcNameHelper.h"

const std::string UniquePlcName = "PLC";

namespace {

// True when name begins with prefix and the next character is ".".
bool beginsWithRoot(const std::string& name, const std::string& prefix)
{
    // Requiring a size above the prefix keeps the dot check in range; a bare "PLC" with no dot
    // never matches.
    return name.size() > prefix.size() && name.compare(0, prefix.size(), prefix) == 0 && name[prefix.size()] == '.';
}

}  // namespace

void S7PlcNameHelper::fromOriginalName(std::string& name) const
{
    if (!m_plcName.empty() && beginsWithRoot(name, m_plcName)) name.replace(0, m_plcName.size(), UniquePlcName);
}

void S7PlcNameHelper::toOriginalName(std::string& name) const
{
    if (!m_plcName.empty() && beginsWithRoot(name, UniquePlcName)) name.replace(0, UniquePlcName.size(), m_plcName);
}
