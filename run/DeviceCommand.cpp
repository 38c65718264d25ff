// DeviceCommand: see DeviceCommand.h.
#include "DeviceCommand.h"

#include <cmath>
#include <cstdint>

namespace DeviceCommand {

namespace {

// The type is preset and reset to -2, so a null host or a failing query never leaves a type inside
// the variable range.
DATATYPE typeOf(const std::string& arg, IDevRtdbCtrl* host)
{
    DATATYPE type = static_cast<DATATYPE>(-2);
    if (host == nullptr || host->GetValueTypeByName(arg.c_str(), type) != 0) return static_cast<DATATYPE>(-2);
    return type;
}

bool isBlank(char c)
{
    return c == ' ' || c == '\t';
}

}  // namespace

std::string getStr(const std::string& arg, IDevRtdbCtrl* host)
{
    if (typeOf(arg, host) == DATATYPE_STRING) {
        std::string value;
        // A text variable that cannot be read falls back to the argument itself.
        if (host->GetValueByName(arg.c_str(), value) == 0) return value;
    }
    return arg;
}

unsigned int getUInt(const std::string& arg, IDevRtdbCtrl* host)
{
    DATATYPE type = typeOf(arg, host);
    if (type == DATATYPE_INT) {
        int value = 0;
        if (host->GetValueByName(arg.c_str(), value) != 0) return 0;
        // A negative int wraps: -1 comes back as 0xFFFFFFFF, equal to kNoNumber.
        return static_cast<unsigned int>(value);
    }
    if (type == DATATYPE_DOUBLE) {
        double value = 0.0;
        if (host->GetValueByName(arg.c_str(), value) != 0) return 0;
        double r = std::round(value);
        // NaN fails both tests, and the open upper bound keeps a rounded value from ever equalling
        // kNoNumber; rounding is half away from zero, so 2.5 gives 3.
        if (!(r >= 0.0 && r < 4294967295.0)) return kNoNumber;
        return static_cast<unsigned int>(r);
    }
    std::size_t begin = 0, end = arg.size();
    while (begin < end && isBlank(arg[begin])) ++begin;
    while (end > begin && isBlank(arg[end - 1])) --end;
    // Only blanks and tabs are trimmed and one plus is allowed, so "+" alone or an empty argument
    // gives kNoNumber.
    if (begin < end && arg[begin] == '+') ++begin;
    if (begin == end) return kNoNumber;
    uint64_t value = 0;
    for (std::size_t i = begin; i < end; ++i) {
        char c = arg[i];
        if (c < '0' || c > '9') return kNoNumber;
        value = value * 10 + static_cast<uint64_t>(c - '0');
        // A literal above 2147483647 is refused, e.g. "2147483648", though the result type could
        // hold it.
        if (value > INT32_MAX) return kNoNumber;
    }
    return static_cast<unsigned int>(value);
}

int setInt(const std::string& arg, int value, IDevRtdbCtrl* host)
{
    DATATYPE type = typeOf(arg, host);
    if (type == DATATYPE_INT) return host->SetValueByName(arg.c_str(), value);
    // A double variable receives the int widened to double.
    if (type == DATATYPE_DOUBLE) return host->SetValueByName(arg.c_str(), static_cast<double>(value));
    return -1;
}

int setStr(const std::string& arg, const std::string& text, IDevRtdbCtrl* host)
{
    if (typeOf(arg, host) != DATATYPE_STRING) return -1;
    std::string copy = text;
    return host->SetValueByName(arg.c_str(), copy);
}

}  // namespace DeviceCommand
