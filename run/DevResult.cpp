// DevResultText: see DevResult.h.
#include "DevResult.h"

namespace {

using namespace DevResult;

// A text for the answers shared by every operation.
constexpr DevResultKind kAnyKind = static_cast<DevResultKind>(-1);

// One text for a pair of operation and code; the kind kAnyKind makes the line shared by every
// operation.
struct Entry {
    DevResultKind kind;
    int code;
    const char* text;
};

// One line per named answer; a kind's own line comes before a shared one.
const Entry kTexts[] = {
    {kAnyKind, kOk, "success"},
    {DevResultKind::Init, kBadArgument, "no blob, or a blob that cannot be used"},
    {kAnyKind, kRefused, "refused"},
    {kAnyKind, kBadArgument, "bad argument"},
    {kAnyKind, kNoInterface, "host interface version below 1"},
    {kAnyKind, kStopped, "device not initialised"},
    {kAnyKind, kNotOffered, "not offered"},
    {DevResultKind::Connect, Connect::kNoSymbolImage, "no symbol file image"},
    {DevResultKind::Connect, Connect::kNoLibraryImage, "no AGLink library image"},
    {DevResultKind::Connect, Connect::kLibraryNotWritten, "AGLink library not written"},
    {DevResultKind::Connect, Connect::kAGLinkNotLoaded, "AGLink library not loaded"},
    {DevResultKind::Connect, Connect::kNoDriverNumber, "no driver number left"},
    {DevResultKind::Connect, Connect::kSymbolsNotLoaded, "symbols not loaded"},
    {DevResultKind::Connect, Connect::kDeviceSetupFailed, "AGLink device set-up failed"},
    {DevResultKind::Link, Link::kOpenDeviceFailed, "open device failed"},
    {DevResultKind::Link, Link::kDialUpFailed, "dial-up failed"},
    {DevResultKind::Link, Link::kInitAdapterFailed, "init adapter failed"},
    {DevResultKind::Link, Link::kPlcConnectFailed, "PLC connect failed"},
    {DevResultKind::Link, Link::kPasswordRefused, "PLC password refused"},
    {DevResultKind::Link, Link::kPlcDisconnectFailed, "PLC disconnect failed"},
    {DevResultKind::Link, Link::kExitAdapterFailed, "exit adapter failed"},
    {DevResultKind::Link, Link::kHangUpFailed, "hang-up failed"},
    {DevResultKind::Link, Link::kCloseDeviceFailed, "close device failed"},
    {DevResultKind::Link, Link::kNotReady, "connection not ready"},
    {DevResultKind::Link, Link::kWriteFailed, "mixed write failed"},
    {DevResultKind::Link, Link::kSecureRequired, "PLC requires secure communication"},
    {DevResultKind::Scan, Scan::kReadFailed, "mixed read failed"},
    {DevResultKind::Scan, Scan::kValueError, "a channel of the group could not be read"},
    {DevResultKind::Scan, Scan::kNotReady, "connection not ready"},
    {DevResultKind::Scan, Scan::kNoGroup, "channel count differs or no group to read"},
    {DevResultKind::Scan, Scan::kReconnectFailed, "reconnect failed"},
    {DevResultKind::Scan, Scan::kReconnectPassword, "reconnect: PLC password refused"},
    {DevResultKind::Scan, Scan::kReconnectSecure, "reconnect: PLC requires secure communication"},
    {DevResultKind::Scan, Scan::kNoDeviceData, "no device data"},
    {DevResultKind::Scan, Scan::kTooManyChannels, "more channels than configured"},
    {DevResultKind::Write, Write::kNoAccess, "no access, read-only tag or unsupported type"},
    {DevResultKind::Write, Write::kTransferFailed, "mixed read or write failed"},
    {DevResultKind::Write, Write::kNoChannel, "no such channel"},
    {DevResultKind::Write, Write::kConvertFailed, "value does not fit the tag"},
    {DevResultKind::Write, Write::kNotReady, "connection not ready"},
    {DevResultKind::Write, Write::kBadDateTime, "malformed date-and-time text"},
    {DevResultKind::Write, kBadArgument, "negative channel or no value"},
    {DevResultKind::Sync, Sync::kNoSymbols, "no tag store or symbols"},
    {DevResultKind::Sync, Sync::kNoTag, "channel names no readable tag"},
    {DevResultKind::Sync, Sync::kNotReady, "connection not ready"},
    {DevResultKind::Sync, Sync::kReadFailed, "mixed read failed"},
    {DevResultKind::Sync, Sync::kNoHolderType, "value of no host type"},
    {DevResultKind::Sync, Sync::kBadChannels, "no channels, or a channel without a path"},
    {DevResultKind::Sync, Sync::kValueCountDiffers, "value count differs"},
    {DevResultKind::Sync, Sync::kTypeMismatch, "value type differs"},
    {DevResultKind::Command, Command::kNoDevice, "no device data or no arguments"},
    {DevResultKind::Command, Command::kBadArguments, "bad arguments"},
    {DevResultKind::Command, Command::kOutOfRange, "value out of range"},
    {DevResultKind::Command, Command::kBadEntry, "malformed entry"},
    {DevResultKind::Command, Command::kNotReady, "connection not ready"},
    {DevResultKind::Command, Command::kMixFailed, "mixed read or write failed"},
    {DevResultKind::Entry, Command::kEntryReadOnly, "tag is read-only or not found"},
    {DevResultKind::Entry, Command::kEntryNoAccess, "no access for the tag"},
    {DevResultKind::Entry, Command::kEntryBadValue, "value does not fit"},
    {DevResultKind::Entry, Command::kEntryBadVariable, "result variable unusable"},
};

// Answers made of a base and what it carries; empty when code is none.
std::string scanRange(int code)
{
    // For example, code 2000006 gives "channel [5]: host type not 1, 2 or 3".
    if (code >= Scan::kHostTypeBase)
        return "channel [" + std::to_string(code - Scan::kHostTypeBase) + "]: host type not 1, 2 or 3";
    // For example, code 1000003 gives "channel access not built (error 3)". kNoGroup itself was
    // already matched by the table before this runs.
    if (code > Scan::kNoGroup)
        return "channel access not built (error " + std::to_string(code - Scan::kBuildBase) + ")";
    return std::string();
}

std::string rebindingRange(int code)
{
    // Strictly between base and base + span. 200007 names channel 7, while 300000 fits neither
    // window and falls through to the range text.
    const auto within = [code](int base) { return code > base && code < base + Command::kChannelSpan; };
    if (within(Command::kConflictBase))
        return "1-based channel " + std::to_string(code - Command::kConflictBase) + ": value class differs";
    if (within(Command::kNoPathBase))
        return "1-based channel " + std::to_string(code - Command::kNoPathBase) + ": new path names no tag";
    // Every other positive Command code, including those built on kRangeBase, is a refused range.
    // Zero and negative codes get an empty string, which becomes "unknown code".
    if (code > 0) return "channel range out of bounds";
    return std::string();
}

std::string ranged(DevResultKind kind, int code)
{
    // Only Scan and Command have codes built on a base.
    if (kind == DevResultKind::Scan) return scanRange(code);
    if (kind == DevResultKind::Command) return rebindingRange(code);
    return std::string();
}

const char* lookup(DevResultKind kind, int code)
{
    for (const Entry& e : kTexts) {
        // The first match wins, so table order decides the text. Init's kBadArgument line comes
        // before the shared one.
        if (e.kind == kind && e.code == code) return e.text;
    }
    return nullptr;
}

// Operations that connect first answer the first connection's codes too.
bool connectsFirst(DevResultKind kind)
{
    // Only these kinds fall back to Connect codes; Link codes are never consulted for other kinds.
    // Scan code 11 therefore reads "connection not ready", not "close device failed".
    return kind == DevResultKind::Scan || kind == DevResultKind::Write || kind == DevResultKind::Command;
}

}  // namespace

std::string DevResultText(DevResultKind kind, int code)
{
    const char* text = lookup(kind, code);
    // Order: the kind's own lines, then Connect lines for the operations that connect first, then
    // shared lines. Scan code -10004 has no Scan line and gets "AGLink library not loaded".
    if (text == nullptr && connectsFirst(kind)) text = lookup(DevResultKind::Connect, code);
    // Write's kBadArgument already found "negative channel or no value"; Sync's kBadArgument
    // reaches this step and gets "bad argument".
    if (text == nullptr) text = lookup(kAnyKind, code);
    if (text != nullptr) return text;
    // Base-built codes are decoded only after the table gave nothing. Command code 300012 gives
    // "1-based channel 12: new path names no tag".
    const std::string carried = ranged(kind, code);
    // This function never returns an empty string.
    return carried.empty() ? "unknown code" : carried;
}
