// DevResultText: see DevResult.h.
#include "DevResult.h"

namespace {

using namespace DevResult;

const char* sharedText(int code)
{
    switch (code) {
        case kOk:
            return "success";
        case kRefused:
            return "refused";
        case kBadArgument:
            return "bad argument";
        case kNoInterface:
            return "host interface version below 1";
        case kStopped:
            return "device not initialised";
        case kNotOffered:
            return "not offered";
        default:
            return nullptr;
    }
}

const char* connectText(int code)
{
    switch (code) {
        case Connect::kNoSymbolImage:
            return "no symbol file image";
        case Connect::kNoLibraryImage:
            return "no AGLink library image";
        case Connect::kLibraryNotWritten:
            return "AGLink library not written";
        case Connect::kAGLinkNotLoaded:
            return "AGLink library not loaded";
        case Connect::kNoDriverNumber:
            return "no driver number left";
        case Connect::kSymbolsNotLoaded:
            return "symbols not loaded";
        case Connect::kDeviceSetupFailed:
            return "AGLink device set-up failed";
        default:
            return nullptr;
    }
}

const char* linkText(int code)
{
    switch (code) {
        case Link::kOpenDeviceFailed:
            return "open device failed";
        case Link::kDialUpFailed:
            return "dial-up failed";
        case Link::kInitAdapterFailed:
            return "init adapter failed";
        case Link::kPlcConnectFailed:
            return "PLC connect failed";
        case Link::kPasswordRefused:
            return "PLC password refused";
        case Link::kPlcDisconnectFailed:
            return "PLC disconnect failed";
        case Link::kExitAdapterFailed:
            return "exit adapter failed";
        case Link::kHangUpFailed:
            return "hang-up failed";
        case Link::kCloseDeviceFailed:
            return "close device failed";
        case Link::kNotReady:
            return "connection not ready";
        case Link::kWriteFailed:
            return "mixed write failed";
        case Link::kSecureRequired:
            return "PLC requires secure communication";
        default:
            return nullptr;
    }
}

const char* scanText(int code)
{
    switch (code) {
        case Scan::kReadFailed:
            return "mixed read failed";
        case Scan::kValueError:
            return "a channel of the group could not be read";
        case Scan::kNotReady:
            return "connection not ready";
        case Scan::kNoGroup:
            return "channel count differs or no group to read";
        case Scan::kReconnectFailed:
            return "reconnect failed";
        case Scan::kReconnectPassword:
            return "reconnect: PLC password refused";
        case Scan::kReconnectSecure:
            return "reconnect: PLC requires secure communication";
        case Scan::kNoDeviceData:
            return "no device data";
        case Scan::kTooManyChannels:
            return "more channels than configured";
        default:
            break;
    }
    if (code >= Scan::kHostTypeBase) return "host type of a channel not 1, 2 or 3";
    if (code > Scan::kBuildBase) return "channel access not built";
    return nullptr;
}

const char* writeText(int code)
{
    switch (code) {
        case Write::kNoAccess:
            return "no access, read-only tag or unsupported type";
        case Write::kTransferFailed:
            return "mixed read or write failed";
        case Write::kNoChannel:
            return "no such channel";
        case Write::kConvertFailed:
            return "value does not fit the tag";
        case Write::kNotReady:
            return "connection not ready";
        case Write::kBadDateTime:
            return "malformed date-and-time text";
        default:
            return nullptr;
    }
}

const char* syncText(int code)
{
    switch (code) {
        case Sync::kNoSymbols:
            return "no tag store or symbols";
        case Sync::kNoTag:
            return "channel names no readable tag";
        case Sync::kNotReady:
            return "connection not ready";
        case Sync::kReadFailed:
            return "mixed read failed";
        case Sync::kNoHolderType:
            return "value of no host type";
        case Sync::kBadChannels:
            return "no channels, or a channel without a path";
        case Sync::kValueCountDiffers:
            return "value count differs";
        case Sync::kTypeMismatch:
            return "value type differs";
        default:
            return nullptr;
    }
}

const char* commandText(int code)
{
    switch (code) {
        case Command::kNoDevice:
            return "no device data or no arguments";
        case Command::kBadArguments:
            return "bad arguments";
        case Command::kOutOfRange:
            return "value out of range";
        case Command::kBadEntry:
            return "malformed entry";
        case Command::kNotReady:
            return "connection not ready";
        case Command::kMixFailed:
            return "mixed read or write failed";
        default:
            break;
    }
    if (code > Command::kNoPathBase) return "new path names no tag";
    if (code > Command::kConflictBase) return "value class differs";
    if (code > Command::kRangeBase) return "channel range out of bounds";
    return nullptr;
}

const char* entryText(int code)
{
    switch (code) {
        case Command::kEntryReadOnly:
            return "tag is read-only";
        case Command::kEntryNoAccess:
            return "no access for the tag";
        case Command::kEntryBadValue:
            return "value does not fit";
        case Command::kEntryBadVariable:
            return "result variable unusable";
        default:
            return nullptr;
    }
}

}  // namespace

const char* DevResultText(DevResultKind kind, int code)
{
    const char* text = nullptr;
    switch (kind) {
        case DevResultKind::Connect:
            text = connectText(code);
            break;
        case DevResultKind::Link:
            text = linkText(code);
            break;
        case DevResultKind::Scan:
            text = scanText(code);
            if (text == nullptr) text = connectText(code);
            break;
        case DevResultKind::Write:
            text = writeText(code);
            if (text == nullptr) text = connectText(code);
            break;
        case DevResultKind::Sync:
            text = syncText(code);
            break;
        case DevResultKind::Command:
            text = commandText(code);
            if (text == nullptr) text = connectText(code);
            break;
        case DevResultKind::Entry:
            text = entryText(code);
            break;
    }
    if (text == nullptr) text = sharedText(code);
    return text != nullptr ? text : "unknown code";
}
