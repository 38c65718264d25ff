// Base of every AGLink user of the run-time driver: logs the outcome of AGLink
// calls and parse problems through the host's logger_printf, each line naming
// the device.
#pragma once

#include <string>

class AGL_SymbolLoad;

class DevLogPrinter {
public:
    DevLogPrinter() = default;
    virtual ~DevLogPrinter() = default;
    DevLogPrinter(const DevLogPrinter&) = delete;
    DevLogPrinter& operator=(const DevLogPrinter&) = delete;

    // The binding whose AGL_GetErrorMsg explains a failed call; none here.
    virtual AGL_SymbolLoad* getAGL() { return nullptr; }

    // One AGLink call named api (e.g. "API_OpenDevice"): a success line for
    // result 0, otherwise an error line with AGLink's text for the result.
    void printLog(const char* api, const int& result);
    // A parse or parameter problem with a free text (e.g. a tag path).
    void printLog(const char* api, const char* text);
    // What an error line says of an AGLink result: AGLink's text for it, or
    // the number without a binding.
    std::string errorText(int result);

    const char* getDeviceName() const { return m_szDevName; }
    // The text must outlive the printer (the owner keeps it).
    void setDeviceName(const char* name) { m_szDevName = name != nullptr ? name : ""; }

protected:
    const char* m_szDevName = "";
};
