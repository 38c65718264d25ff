/*
 * Gives the wide text traits their one out-of-line member and instantiates the shared property
 * templates over CString once, for the extern declarations to use.
 */
#include "PropertyConfWide.h"

namespace DEVICE {

bool PropertyTextTraits<CString>::parseUnsigned(const CString& t, uint32_t& out)
{
    std::string ascii;
    for (int i = 0; i < t.GetLength(); ++i) {
        const XCHAR c = t.GetAt(i);
        // Any character at or above 0x80 fails the parse, so only ASCII digits are accepted.
        if (static_cast<unsigned>(c) >= 0x80) return false;
        ascii.push_back(static_cast<char>(c));
    }
    return parseUnsignedStrict(ascii, out);
}

// The plug-in's form is instantiated here once.
template class BasicPropertyWraper<CString, unsigned int>;
template class BasicPropertyWraper<CString, BasicEnumPropertyConfig<CString>>;
template class BasicPropertyWraper<CString, BasicStringPropertyConfig<CString>>;
template class BasicDevicePropertyConfigWraper<CString>;
template class BasicDevicePropertySerilize<CString>;

}  // namespace DEVICE
