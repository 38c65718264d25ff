// The run-time driver's own answers, by operation: the first connection, the
// connection levels, the scan, the channel write, the synchronous read and
// the device commands (rebinding included). Each code has one name here;
// DevResultText gives the short text that log lines and traces print beside
// a code. AGLink's own result codes are in AGLink40.h (AGL40_E_*).
#pragma once

#include <string>

namespace DevResult {

// Answers shared by several operations.
constexpr int kOk = 0;
constexpr int kRefused = static_cast<int>(0x80000000u);      // no host database, a refused blob
constexpr int kBadArgument = static_cast<int>(0x80000001u);  // no blob, null value, negative channel
constexpr int kNoInterface = static_cast<int>(0x80000002u);  // host interface version below 1
constexpr int kStopped = -100;                               // no successful InitDevice yet
constexpr int kNotOffered = -3;                              // the framework's default CollectDevData

// Connecting on first use (UpdataCommunication).
namespace Connect {
constexpr int kNoSymbolImage = -10001;   // no device data record, or a placeholder symbol file
constexpr int kNoLibraryImage = -10002;  // a placeholder AGLink library image
constexpr int kLibraryNotWritten = -10003;
constexpr int kAGLinkNotLoaded = -10004;
constexpr int kNoDriverNumber = -10005;
constexpr int kSymbolsNotLoaded = -10006;
constexpr int kDeviceSetupFailed = -10007;
}  // namespace Connect

// The connection levels (S7PlusCommunication).
namespace Link {
constexpr int kOpenDeviceFailed = 3;
constexpr int kDialUpFailed = 4;
constexpr int kInitAdapterFailed = 5;
constexpr int kPlcConnectFailed = 6;  // also isReady while not connected
constexpr int kPasswordRefused = 7;
constexpr int kPlcDisconnectFailed = 8;
constexpr int kExitAdapterFailed = 9;
constexpr int kHangUpFailed = 10;
constexpr int kCloseDeviceFailed = 11;
constexpr int kNotReady = 12;  // isReady: connected, last result not 0; a failed mixed read
constexpr int kWriteFailed = 13;
constexpr int kSecureRequired = 14;
}  // namespace Link

// The scan (CollectDevData) and the grouping (ChannelRefChange).
namespace Scan {
constexpr int kReadFailed = 4;
constexpr int kValueError = 6;  // a channel of the group read as failed (the others handed back)
constexpr int kNotReady = 11;
constexpr int kNoGroup = 100;  // channel count differs, or no group to read
// The two bases below are answers of older drivers, kept for their texts:
// this scan leaves such channels out of the read instead.
constexpr int kBuildBase = 1000000;     // + the error of building the group's accesses
constexpr int kHostTypeBase = 2000001;  // + the channel whose host type is not 1, 2 or 3
constexpr int kReconnectFailed = -1004;
constexpr int kReconnectPassword = -1005;  // Reset refused the password
constexpr int kReconnectSecure = -1006;    // the PLC requires secure communication
constexpr int kNoDeviceData = -1;          // ChannelRefChange after CleanupDevice
constexpr int kTooManyChannels = -3;       // ChannelRefChange: n beyond the channels
}  // namespace Scan

// The channel write (WriteChannel).
namespace Write {
constexpr int kNoAccess = 1;  // no access, read-only tag or unsupported type
constexpr int kTransferFailed = 4;
constexpr int kNoChannel = 5;
constexpr int kConvertFailed = 6;
constexpr int kNotReady = 11;
constexpr int kBadDateTime = 2001;
}  // namespace Write

// The synchronous read (ReadChannelSync).
namespace Sync {
constexpr int kNoSymbols = 1000;
constexpr int kNoTag = 1001;
constexpr int kNotReady = 1002;
constexpr int kReadFailed = 1003;
constexpr int kNoHolderType = 1004;
constexpr int kBadChannels = 65536;  // no record, no channels, or one without a path
constexpr int kValueCountDiffers = 65537;
constexpr int kTypeMismatch = 65538;
}  // namespace Sync

// Device commands (DevIOCtrl), rebinding included.
namespace Command {
constexpr int kNoDevice = -1;  // no host database, no device data, no arguments
constexpr int kBadArguments = -5;
constexpr int kOutOfRange = -6;
constexpr int kBadEntry = -1001;
constexpr int kNotReady = -1002;
constexpr int kMixFailed = -1003;
// Entry results of ReadTag / WriteTag.
constexpr int kEntryReadOnly = -1;
constexpr int kEntryNoAccess = -2;
constexpr int kEntryBadValue = -3;
constexpr int kEntryBadVariable = -4;
// Rebinding: base + the channel (1-based), or for the range base + first +
// count - n kept within 1 .. INT_MAX: every positive answer that is not a
// channel's conflict or missing path is a refused range.
constexpr int kRangeBase = 100000;
constexpr int kConflictBase = 200000;  // + channel whose value class differs
constexpr int kNoPathBase = 300000;    // + channel whose new path is no tag
constexpr int kChannelSpan = 100000;   // channels a base can name: base + 1 .. base + span - 1
}  // namespace Command

}  // namespace DevResult

// The operation whose answer a code is: the same number means different
// things in different operations.
enum class DevResultKind {
    Init,     // InitDevice; CleanupDevice and DestroyDeviceCtrl (which answer 0)
    Connect,  // UpdataCommunication, and every operation that connects first
    Link,
    Scan,
    Write,
    Sync,
    Command,
    Entry,  // one entry of ReadTag / WriteTag
};

// A short text for code as an answer of kind ("" never: an unknown code gives
// "unknown code"). Codes built on a base name what they carry: the channel
// ("1-based channel 7: new path names no tag", "channel [5]: ..." for a
// 0-based index) or the error of building the scan's accesses.
std::string DevResultText(DevResultKind kind, int code);
