// The panel's table of the run-time driver's answers (see DriverAnswers.h).
#include "DriverAnswers.h"

#include <cstddef>

namespace panel {

namespace {

struct Answer {
    int code;
    const char* text;
};

constexpr int kRefused = static_cast<int>(0x80000000u);
constexpr int kBadArgument = static_cast<int>(0x80000001u);
constexpr int kNoInterface = static_cast<int>(0x80000002u);

// Answers that every call may give: the stop flag, interface refusals and the
// first connection's failures.
constexpr Answer kCommon[] = {
    {-100, "stopped: no InitDevice has succeeded"},
    {kRefused, "refused: no host database"},
    {kBadArgument, "refused: bad argument"},
    {kNoInterface, "refused: no host interface"},
    {-10001, "connecting: no device data, or a placeholder symbol file"},
    {-10002, "connecting: a placeholder AGLink library image"},
    {-10003, "connecting: AGLink did not load and its file cannot be written"},
    {-10004, "connecting: the AGLink library did not load"},
    {-10005, "connecting: all 256 driver numbers are in use"},
    {-10006, "connecting: the symbol file cannot be written or AGLink does not load it"},
    {-10007, "connecting: setting up the AGLink device failed"},
};

constexpr Answer kInitDevice[] = {
    {0, "started"},
    {kBadArgument, "refused: no blob, or a blob that cannot be used"},
};

constexpr Answer kLifecycle[] = {
    {0, "done"},
};

constexpr Answer kCollectDevData[] = {
    {0, "read and handed over"},
    {4, "the mixed read failed"},
    {6, "an access of the group reported an error"},
    {11, "connection not ready"},
    {100, "channel count differs, or no group to read"},
    {-1004, "reconnecting failed"},
    {-1005, "reconnecting failed: password refused"},
    {-1006, "reconnecting failed: secure communication required"},
};

constexpr Answer kWriteChannel[] = {
    {0, "written"},
    {1, "no access, read-only tag or unsupported type"},
    {4, "the read or write failed"},
    {5, "no such channel"},
    {6, "the value does not convert into the tag"},
    {11, "not connected"},
    {2001, "malformed date-and-time text"},
    {kBadArgument, "negative channel or no value"},
};

constexpr Answer kDevIOCtrl[] = {
    {0, "done"},
    {-1, "no device data, no host database or no arguments"},
    {-5, "malformed command, wrong number of arguments or a variable of the wrong type"},
    {-6, "value out of range"},
    {-1001, "an entry is not made of three parts"},
    {-1002, "no connection, or the connection is not ready"},
    {-1003, "the mixed read or write failed"},
};

constexpr Answer kTagEntry[] = {
    {0, "done"},
    {-1, "the tag is read-only or not found"},
    {-2, "no access could be built for the tag"},
    {-3, "the value does not fit the tag's type"},
    {-4, "the value variable is neither numeric nor text"},
};

constexpr Answer kRebinding[] = {
    {0, "every channel of the range rebound"},
    {-1, "no device data"},
    {-5, "wrong number of arguments"},
};

template <std::size_t N> const char* find(const Answer (&table)[N], int code)
{
    for (const Answer& a : table)
        if (a.code == code) return a.text;
    return nullptr;
}

// The rebinding codes built on a base: 200000 and 300000 + a channel; every
// other positive code is a refused range (100000 + first + count - n, kept
// at 1 or more).
std::string rebindingRange(int code)
{
    if (code > 200000 && code < 300000)
        return "1-based channel " + std::to_string(code - 200000) + ": the new tag's value class differs";
    if (code > 300000 && code < 400000)
        return "1-based channel " + std::to_string(code - 300000) + ": no tag at the new path";
    if (code > 0) return "the range does not fit the device's channels";
    return std::string();
}

// The scan codes built on a base: the group's accesses (1000000 + e) and a
// channel whose host type the driver cannot use (2000001 + c).
std::string scanRange(int code)
{
    if (code >= 2000001) return "channel [" + std::to_string(code - 2000001) + "]: the host's value type is not usable";
    if (code > 100 && code != 2001)
        return "building the group's accesses failed with " + std::to_string(code - 1000000);
    return std::string();
}

const char* ownText(DriverCall call, int code)
{
    switch (call) {
        case DriverCall::InitDevice:
            return find(kInitDevice, code);
        case DriverCall::Lifecycle:
            return find(kLifecycle, code);
        case DriverCall::CollectDevData:
            return find(kCollectDevData, code);
        case DriverCall::WriteChannel:
            return find(kWriteChannel, code);
        case DriverCall::DevIOCtrl:
            return find(kDevIOCtrl, code);
        case DriverCall::TagEntry:
            return find(kTagEntry, code);
        case DriverCall::Rebinding:
            return find(kRebinding, code);
    }
    return nullptr;
}

}  // namespace

std::string answerText(DriverCall call, int code)
{
    if (const char* text = ownText(call, code)) return text;
    if (const char* text = find(kCommon, code)) return text;
    std::string ranged;
    if (call == DriverCall::Rebinding || call == DriverCall::DevIOCtrl) ranged = rebindingRange(code);
    if (call == DriverCall::CollectDevData) ranged = scanRange(code);
    return ranged.empty() ? "no text for this answer" : ranged;
}

}  // namespace panel
