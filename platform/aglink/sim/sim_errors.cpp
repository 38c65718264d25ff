// Error texts (AGL_GetErrorMsg) and the functions this library does not offer.
#include <cstdio>

#include "sim_core.h"

using namespace aglsim;

namespace {

// Pairs an error code with its message for AGL_GetErrorMsg.
struct ErrorText {
    int code;
    const char* text;
};

// Searched one entry after another on each call; the order of entries has no meaning.
const ErrorText kErrors[] = {
    {AGL40_SUCCESS, "No error"},
    {AGL40_E_SECURE_REQUIRED, "The PLC accepts secure communication only"},
    {AGL40_E_CONNECTION_ABORTED, "The connection broke off while connecting"},
    {AGL40_E_NO_RESPONSE, "The PLC does not respond"},
    {AGL40_E_CONNECTION_CLOSED, "The PLC closed the connection"},
    {AGL40_E_NOT_SUPPORTED, "Function not supported"},
    {AGL40_E_PARAMETER, "Invalid parameter"},
    {AGL40_E_DEVICE_NUMBER, "Device or PLC number out of range"},
    {AGL40_E_DEVICE_TYPE, "Device type not set or not supported"},
    {AGL40_E_SEQUENCE, "Call out of sequence"},
    {AGL40_E_CONNECTION_HANDLE, "Unknown connection"},
    {AGL40_E_NO_CPU, "No CPU at this rack and slot"},
    {AGL40_E_SSL_NOT_CONFIGURED, "Secure communication requested but no OpenSSL path set"},
    {AGL40_E_PASSWORD, "Password refused"},
    {AGL40_E_ACCESS_DENIED, "Access denied by the protection level"},
    {AGL40_E_READ_ONLY, "Variable is read-only"},
    {AGL40_E_HANDLE, "Invalid handle"},
    {AGL40_E_PATH_NOT_FOUND, "Symbol path not found"},
    {AGL40_E_BUFFER_TOO_SMALL, "Buffer too small"},
    {AGL40_E_TYPE_MISMATCH, "Data type does not match"},
    {AGL40_E_INDEX, "Index out of range"},
    {AGL40_E_VALUE_RANGE, "Value out of range"},
    {AGL40_E_STRING_TOO_LONG, "String longer than its maximum length"},
    {AGL40_E_INVALID_DATA, "Buffer holds no valid value"},
    {AGL40_E_NOT_AN_ARRAY, "Node is no array"},
    {AGL40_E_NO_TYPE_NODE, "Node has no type node"},
    {AGL40_E_NO_VALUE, "Node has no accessible value"},
    {AGL40_E_SYMBOLS_OUTDATED, "Symbols do not match the PLC program"},
    {AGL40_E_FILE_OPEN, "File cannot be opened"},
    {AGL40_E_FILE_FORMAT, "File format invalid"},
    {AGL40_E_FILE_WRITE, "File cannot be written"},
    {AGL40_E_PROJECT_VERSION, "Project version not supported"},
    {AGL40_E_CULTURE, "Culture not in the project"},
    {AGL40_E_ESCAPE, "Name cannot be escaped"},
};

}  // namespace

extern "C" {

AGL40_API int AGL40_CALL AGL_GetErrorMsg(int ErrNr, char* Msg, int MaxLen)
{
    return apiCall(FN_AGL_GetErrorMsg, AGLSIM_ARGS(ErrNr, Msg, MaxLen), [&] {
        if (!Msg || MaxLen <= 0) return AGL40_E_PARAMETER;
        char unknown[64];
        const char* text = nullptr;
        // The loop does not stop at the first match, so if a code were listed twice its last text
        // would win.
        for (const auto& e : kErrors)
            if (e.code == ErrNr) text = e.text;
        if (!text) {
            // A code missing from the table gets a generated text, e.g. -5 gives "Unknown error
            // -5".
            std::snprintf(unknown, sizeof unknown, "Unknown error %d", ErrNr);
            text = unknown;
        }
        // snprintf keeps at most MaxLen - 1 characters plus the NUL, so a MaxLen of 1 yields an
        // empty string, and truncation still returns success.
        std::snprintf(Msg, static_cast<size_t>(MaxLen), "%s", text);  // cut to fit
        return AGL40_SUCCESS;
    });
}

// Every function the driver only binds answers AGL40_E_NOT_SUPPORTED.
#define AGLSIM_DEFINE_USED(name, params)
// Expands to an exported function with the listed parameters that ignores them all, logs no
// arguments and returns AGL40_E_NOT_SUPPORTED. Entries with the USED role expand to nothing here.
#define AGLSIM_DEFINE_SPARE(name, params)                                                                              \
  AGL40_API int AGL40_CALL name params                                                                                 \
  {                                                                                                                    \
    return apiCall(FN_##name, AGLSIM_NOARGS, [] { return AGL40_E_NOT_SUPPORTED; });                                    \
  }
// Chooses the expansion by pasting the role onto the macro name, e.g. AGLSIM_DEFINE(SPARE, f, (int
// a)) becomes AGLSIM_DEFINE_SPARE(f, (int a)).
#define AGLSIM_DEFINE(role, name, params) AGLSIM_DEFINE_##role(name, params)
// AGL40_FUNCTIONS invokes AGLSIM_DEFINE once for each function in its list.
AGL40_FUNCTIONS(AGLSIM_DEFINE)
#undef AGLSIM_DEFINE

}  // extern "C"
