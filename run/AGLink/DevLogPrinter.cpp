// DevLogPrinter: see DevLogPrinter.h.
#include "DevLogPrinter.h"

#include "AGLCall.h"
#include "VexaHost.h"

namespace {
// The source path the log lines name.
const char* const kSource = "../run/AGLink/DevLogPrinter";
const int kLevel = 3;
const int kKindTrace = 3;
const int kKindError = 1;
}  // namespace

// Result 0 logs a trace-kind success line. A non-zero result logs an error-kind line that carries
// AGLink's text when a binding is present, or the bare number when it is not.
void DevLogPrinter::printLog(const char* api, const int& result)
{
    // A null api name prints as an empty text, never as a null pointer passed to %s.
    if (api == nullptr) api = "";
    if (result == 0) {
        logger_printf(kLevel, "printLog", kSource, __LINE__, 0, kKindTrace, m_szDevName, "LOG_TRACE %s [SUCCESS] ",
                      api);
        return;
    }
    // The base getAGL answers null, so only a subclass that returns its binding gets AGLink's text
    // here.
    if (getAGL() != nullptr) {
        logger_printf(kLevel, "printLog", kSource, __LINE__, 0, kKindError, m_szDevName, "LOG_TRACE %s ERROR [%s]", api,
                      errorText(result).c_str());
        return;
    }
    logger_printf(kLevel, "printLog", kSource, __LINE__, 0, kKindError, m_szDevName, "LOG_TRACE %s ERROR [%d]", api,
                  result);
}

// Without a binding the number itself is the text, e.g. "-720010".
std::string DevLogPrinter::errorText(int result)
{
    AGL_SymbolLoad* agl = getAGL();
    if (agl == nullptr) return std::to_string(result);
    // The buffer is zeroed, 256 bytes are offered to AGL_GetErrorMsg, and the last byte is then
    // forced to NUL, so even a full 256-byte message still ends.
    char text[257] = {0};
    AGLFn(agl).AGL_GetErrorMsg(result, text, 256);
    text[256] = '\0';
    return text;
}

// Always logged as an error kind; a null api or null text prints as empty.
void DevLogPrinter::printLog(const char* api, const char* text)
{
    logger_printf(kLevel, "printLog", kSource, __LINE__, 0, kKindError, m_szDevName,
                  "LOG_TRACE DATA_PARSE_ERROR %s [%s] ", api != nullptr ? api : "", text != nullptr ? text : "");
}
