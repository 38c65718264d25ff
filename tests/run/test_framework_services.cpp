// Driver framework services: the host database wrapper, the parameter
// callbacks, CDevServer, the number converters, DeviceCommand and the archive.
#include <climits>
#include <cmath>
#include <cstring>
#include <gtest/gtest.h>
#include <limits>

#include "DevCtrl.h"
#include "DevResult.h"
#include "DevServer.h"
#include "DeviceCommand.h"
#include "OwnerArchive.h"
#include "PanelRtdb.h"

namespace {

// Codes the framework returns as negative ints, given here by their 32-bit patterns. kNoInterface
// comes back when the wrapper has no host or no declared version. kBadArg comes back for an empty
// name or a null output pointer. kRefused comes back for a type the callbacks do not handle or a
// record without a database.
constexpr int kNoInterface = static_cast<int>(0x80000002u);
constexpr int kBadArg = static_cast<int>(0x80000001u);
constexpr int kRefused = static_cast<int>(0x80000000u);

// A device record wired as CreateDeviceCtrl wires it, over a stand-in host.
struct HostFixture : ::testing::Test {
    // rtdb is constructed with host's address, and members are built in declaration order, so host
    // must stay declared first. That way host outlives rtdb.
    panel::PanelRtdb host;
    // Version 1 is declared here, so every call is forwarded to host; a wrapper built with version
    // 0 refuses everything, as the first test shows.
    CDevRtdb rtdb{1, &host};
    VEXA_DATA data;

    // Wires the three parameter callbacks into the device record and defines one host variable of
    // each type: IVar = 7, DVar = 2.5, SVar = "hello". Later tests use these values.
    void SetUp() override
    {
        data.strDevName = "Dev1";
        data.pRtdb = &rtdb;
        data.pfnSetParamValue = &CDevCtrl::SetParamValue_Fun;
        data.pfnGetParamValue = &CDevCtrl::GetParamValue_Fun;
        data.pfnGetParamType = &CDevCtrl::GetParamType_Fun;
        host.defineInt("IVar", 7);
        host.defineDouble("DVar", 2.5);
        host.defineString("SVar", "hello");
    }
};

}  // namespace

// Before SetVersion every wrapper call answers kNoInterface without reaching the host. A null host
// pointer does the same even with a version.
TEST_F(HostFixture, WrapperRefusesBeforeTheHostDeclaresAVersion)
{
    CDevRtdb early(0, &host);
    DATATYPE t = DATATYPE_NONE;
    int i = 0;
    double d = 0;
    std::string s;
    EXPECT_EQ(early.GetValueTypeByName("IVar", t), kNoInterface);
    EXPECT_EQ(early.GetValueByName("IVar", i), kNoInterface);
    EXPECT_EQ(early.SetValueByName("IVar", 3), kNoInterface);
    EXPECT_EQ(early.SetValueByChannel(0, d), kNoInterface);
    EXPECT_EQ(early.GetValueIDByChannel(0, i), kNoInterface);
    // The host's call counter stays at zero, which shows the refusal happens inside the wrapper,
    // not in the host.
    EXPECT_EQ(host.callCount("GetValueTypeByName"), 0);
    early.SetVersion(1);
    EXPECT_EQ(early.GetValueTypeByName("IVar", t), 0);
    EXPECT_EQ(t, DATATYPE_INT);
    // A null host pointer is refused even though version 1 is given.
    CDevRtdb noHost(1, nullptr);
    EXPECT_EQ(noHost.GetValueByName("IVar", s), kNoInterface);
}

// Each callback checks its arguments before asking the host: an empty name or a null output
// pointer gives kBadArg. An unhandled type or a missing database gives kRefused.
TEST_F(HostFixture, ParameterCallbacks)
{
    DATATYPE t = DATATYPE_DOUBLE;
    EXPECT_EQ(CDevCtrl::GetParamType_Fun(data, "", t), kBadArg);
    // The host's own not-found code is passed through unchanged, not mapped to a framework code.
    EXPECT_EQ(CDevCtrl::GetParamType_Fun(data, "nope", t), panel::PanelRtdb::kNotFound);
    EXPECT_EQ(t, -2);  // preset, so a name the host does not know is seen as none
    EXPECT_EQ(CDevCtrl::GetParamType_Fun(data, "SVar", t), 0);
    EXPECT_EQ(t, DATATYPE_STRING);

    int i = 0;
    double d = 0;
    CString text;
    // The output pointer is checked before the name, so a valid name with a null pointer is still
    // a bad argument.
    EXPECT_EQ(CDevCtrl::GetParamValue_Fun(data, "IVar", DATATYPE_INT, nullptr), kBadArg);
    EXPECT_EQ(CDevCtrl::GetParamValue_Fun(data, "", DATATYPE_INT, &i), kBadArg);
    // Type value 4 is not one the value callback reads, so it answers kRefused rather than
    // guessing a width.
    EXPECT_EQ(CDevCtrl::GetParamValue_Fun(data, "IVar", static_cast<DATATYPE>(4), &i), kRefused);
    EXPECT_EQ(CDevCtrl::GetParamValue_Fun(data, "IVar", DATATYPE_INT, &i), 0);
    EXPECT_EQ(i, 7);
    EXPECT_EQ(CDevCtrl::GetParamValue_Fun(data, "DVar", DATATYPE_DOUBLE, &d), 0);
    EXPECT_EQ(d, 2.5);
    EXPECT_EQ(CDevCtrl::GetParamValue_Fun(data, "SVar", DATATYPE_STRING, &text), 0);
    EXPECT_STREQ(text, "hello");

    CString out("written");
    // Text values travel as a pointer to a CString, both into and out of the callbacks.
    EXPECT_EQ(CDevCtrl::SetParamValue_Fun(data, "SVar", DATATYPE_STRING, &out), 0);
    EXPECT_EQ(host.variable("SVar").s, "written");
    i = 11;
    EXPECT_EQ(CDevCtrl::SetParamValue_Fun(data, "IVar", DATATYPE_INT, &i), 0);
    EXPECT_EQ(host.variable("IVar").i, 11);

    // A copy of the record with pRtdb cleared: both the type query and the write are refused.
    VEXA_DATA noDb = data;
    noDb.pRtdb = nullptr;
    EXPECT_EQ(CDevCtrl::GetParamType_Fun(noDb, "IVar", t), kRefused);
    EXPECT_EQ(CDevCtrl::SetParamValue_Fun(noDb, "IVar", DATATYPE_INT, &i), kRefused);
}

TEST(DevServer, Double2IntRoundsHalfAwayFromZeroAndNeverOverflows)
{
    // Expected results for Double2Int. Halves round away from zero. Values above INT_MAX up to
    // 0xFFFFFFFF keep their unsigned bit pattern; for example, 3e9 becomes 3000000000 - 4294967296
    // = -1294967296. Anything larger, including +inf, saturates at -1. Large negatives and -inf
    // give INT_MIN, and NaN gives 0.
    struct {
        double in;
        int out;
    } cases[] = {
        {2.5, 3},
        {-2.5, -3},
        {0.0, 0},
        {0.4, 0},
        {-0.4, 0},
        {2147483647.0, INT_MAX},
        {3000000000.0, static_cast<int>(3000000000u)},  // the unsigned 32-bit value as its int pattern
        {1e300, -1},                                    // saturates at 0xFFFFFFFF
        {-1e300, INT_MIN},
        {std::numeric_limits<double>::infinity(), -1},
        {-std::numeric_limits<double>::infinity(), INT_MIN},
        {std::nan(""), 0},
    };
    for (auto& c : cases) {
        // Labels any failure with the input value, since the loop body is the same for every case.
        SCOPED_TRACE(c.in);
        EXPECT_EQ(CDevServer::Double2Int(c.in), c.out);
    }
}

// SvrGetParaValue first asks the type callback whether the name is a host variable. If it is, the
// variable's value is read; otherwise the text is parsed as a literal. It answers 1 on success and
// 0 otherwise.
TEST_F(HostFixture, SvrParaValuesReachVariablesOrTakeLiterals)
{
    CString name = "3.5";
    double d = -1;
    EXPECT_EQ(CDevServer::SvrGetParaValue(data, name, d), 1);  // no variable: a literal number
    EXPECT_EQ(d, 3.5);
    // Spaces around a literal number are trimmed before parsing.
    name = " -12 ";
    EXPECT_EQ(CDevServer::SvrGetParaValue(data, name, d), 1);
    EXPECT_EQ(d, -12.0);
    name = "IVar";
    EXPECT_EQ(CDevServer::SvrGetParaValue(data, name, d), 1);
    EXPECT_EQ(d, 7.0);
    name = "DVar";
    EXPECT_EQ(CDevServer::SvrGetParaValue(data, name, d), 1);
    EXPECT_EQ(d, 2.5);
    name = "SVar";
    EXPECT_EQ(CDevServer::SvrGetParaValue(data, name, d), 0);  // a text variable gives no number
    // Each text here is refused: empty, not a number, trailing junk, beyond double range, "nan", a
    // doubled sign, and a hex prefix without digits.
    for (const char* bad : {"", "abc", "12abc", "1e999", "nan", "--3", "0x"}) {
        SCOPED_TRACE(bad);
        name = bad;
        // d is preset to 99, so the later check for 0.0 proves a refused parse still overwrites
        // the output.
        d = 99;
        EXPECT_EQ(CDevServer::SvrGetParaValue(data, name, d), 0);  // never silently 0
        EXPECT_EQ(d, 0.0);
    }

    // In the text overload, a text variable yields its value and a non-variable yields the literal
    // text. A numeric variable is refused and the output is left empty.
    CString text;
    name = "SVar";
    EXPECT_EQ(CDevServer::SvrGetParaValue(data, name, text), 1);
    EXPECT_STREQ(text, "hello");
    name = "DB1.Tag";
    EXPECT_EQ(CDevServer::SvrGetParaValue(data, name, text), 1);  // literal text
    EXPECT_STREQ(text, "DB1.Tag");
    name = "IVar";
    EXPECT_EQ(CDevServer::SvrGetParaValue(data, name, text), 0);
    EXPECT_STREQ(text, "");

    // SvrSetParaValue writes only numeric variables. For an int variable the value is rounded half
    // away from zero, so 2.5 becomes 3, as in Double2Int. A double variable keeps -2.5 as given.
    name = "IVar";
    double v = 2.5;
    EXPECT_EQ(CDevServer::SvrSetParaValue(data, name, v), 1);
    EXPECT_EQ(host.variable("IVar").i, 3);
    v = -2.5;
    name = "DVar";
    EXPECT_EQ(CDevServer::SvrSetParaValue(data, name, v), 1);
    EXPECT_EQ(host.variable("DVar").d, -2.5);
    name = "SVar";
    EXPECT_EQ(CDevServer::SvrSetParaValue(data, name, v), 0);
    // "7" names no variable, so there is nothing to write and the call answers 0.
    name = "7";
    EXPECT_EQ(CDevServer::SvrSetParaValue(data, name, v), 0);

    // Without pfnGetParamType no name can be recognised as a variable, so every name is taken as
    // literal text.
    VEXA_DATA noTypes = data;
    noTypes.pfnGetParamType = nullptr;
    name = "IVar";
    EXPECT_EQ(CDevServer::SvrGetParaValue(noTypes, name, text), 1);  // without a type callback: literal
    EXPECT_STREQ(text, "IVar");
}

// cstringToNumeric answers 0 and writes the parsed value at a width chosen by the format. The
// format is matched without case. Surrounding spaces, empty text, out-of-range values, "inf" and
// digits foreign to the base are refused with kNumberRefused. A format outside the table gives
// kFormatUnknown.
TEST(DevServer, NumericConvertersAreStrict)
{
    struct {
        const char* text;
        const char* format;
        int answer;
        double value;  // read back by the format's width
    } cases[] = {
        {"-12", "%D", 0, -12},  // format compared without case
        {"-1F", "%x", 0, 31},   // hex ignores the sign
        {"0x1f", "%X", 0, 31},
        {"17", "%o", 0, 15},
        {"2147483647", "%d", 0, 2147483647.0},
        {"-2147483648", "%ld", 0, -2147483648.0},
        {"2147483648", "%d", kNumberRefused, 0},
        {"4294967295", "%u", 0, 4294967295.0},
        {"4294967296", "%u", kNumberRefused, 0},
        {"-1", "%u", kNumberRefused, 0},
        {"1.5", "%f", 0, 1.5},
        {"-.25", "%lf", 0, -0.25},
        {"1e39", "%f", kNumberRefused, 0},  // beyond float
        {"1e39", "%lf", 0, 1e39},
        {"12 ", "%d", kNumberRefused, 0},
        {" 12", "%d", kNumberRefused, 0},
        {"", "%d", kNumberRefused, 0},
        {"-", "%lf", kNumberRefused, 0},
        {"inf", "%lf", kNumberRefused, 0},
        {"8", "%o", kNumberRefused, 0},
        {"G", "%x", kNumberRefused, 0},
        {"1", "%s", kFormatUnknown, 0},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " " + c.format);
        // The output slot is written as a signed or unsigned 32-bit int, a float or a double,
        // depending on the format. The union is large enough for any of them.
        union {
            int32_t i;
            uint32_t u;
            float f;
            double d;
        } out;
        out.d = 0;
        // Fills the slot with a non-zero byte pattern, so a converter that writes too few bytes,
        // or none, fails the read-back below.
        std::memset(&out, 0xAB, sizeof out);
        EXPECT_EQ(cstringToNumeric(c.text, c.format, &out), c.answer);
        // Refused conversions are checked only for their answer, not for what they left in the
        // slot.
        if (c.answer != 0) continue;
        CString f(c.format);
        // The branches below compare lowercase formats, so "%D" and "%X" take the int and unsigned
        // branches.
        f.MakeLower();
        if (f == "%d" || f == "%ld") {
            EXPECT_EQ(out.i, static_cast<int32_t>(c.value));
        } else if (f == "%u" || f == "%x" || f == "%o") {
            EXPECT_EQ(out.u, static_cast<uint32_t>(c.value));
        } else if (f == "%f") {
            EXPECT_EQ(out.f, static_cast<float>(c.value));
        } else {
            EXPECT_EQ(out.d, c.value);
        }
    }
    // Row 6 of the exported conversion table must describe "%lf" with exactly this text.
    EXPECT_STREQ(convert_table[6].format, "%lf");
    EXPECT_STREQ(convert_table[6].description, "c string to float number");
}

// getUInt reads a variable's number and rounds it, so 102.6 becomes 103. Negative, too large or
// NaN values give kNoNumber. A name that is no variable is parsed as a trimmed literal that may
// start with "+". Literals from 2147483648 upward and text variables give kNoNumber too.
TEST_F(HostFixture, DeviceCommandArguments)
{
    host.defineDouble("Port", 102.6);
    host.defineDouble("Neg", -1.0);
    host.defineDouble("Huge", 1e12);
    host.defineDouble("NaN", std::nan(""));
    using DeviceCommand::kNoNumber;
    EXPECT_EQ(DeviceCommand::getUInt("IVar", &host), 7u);
    EXPECT_EQ(DeviceCommand::getUInt("Port", &host), 103u);
    EXPECT_EQ(DeviceCommand::getUInt("Neg", &host), kNoNumber);
    EXPECT_EQ(DeviceCommand::getUInt("Huge", &host), kNoNumber);
    EXPECT_EQ(DeviceCommand::getUInt("NaN", &host), kNoNumber);
    EXPECT_EQ(DeviceCommand::getUInt("255", &host), 255u);  // names no variable: a literal
    EXPECT_EQ(DeviceCommand::getUInt(" +12 ", &host), 12u);
    EXPECT_EQ(DeviceCommand::getUInt("12x", &host), kNoNumber);
    EXPECT_EQ(DeviceCommand::getUInt("-5", &host), kNoNumber);
    EXPECT_EQ(DeviceCommand::getUInt("2147483648", &host), kNoNumber);
    EXPECT_EQ(DeviceCommand::getUInt("", &host), kNoNumber);
    EXPECT_EQ(DeviceCommand::getUInt("SVar", &host), kNoNumber);
    // With no host, the argument can only be a literal.
    EXPECT_EQ(DeviceCommand::getUInt("5", nullptr), 5u);

    // getStr returns a text variable's value. Any other name, including a numeric variable's,
    // comes back unchanged as literal text.
    EXPECT_EQ(DeviceCommand::getStr("SVar", &host), "hello");
    EXPECT_EQ(DeviceCommand::getStr("192.168.0.1", &host), "192.168.0.1");
    EXPECT_EQ(DeviceCommand::getStr("IVar", &host), "IVar");

    // setInt writes int and double variables and answers 0. It answers -1 for text variables and
    // unknown names. setStr accepts only text variables, and answers -1 when there is no host.
    EXPECT_EQ(DeviceCommand::setInt("IVar", 42, &host), 0);
    EXPECT_EQ(host.variable("IVar").i, 42);
    EXPECT_EQ(DeviceCommand::setInt("DVar", 3, &host), 0);
    EXPECT_EQ(host.variable("DVar").d, 3.0);
    EXPECT_EQ(DeviceCommand::setInt("SVar", 3, &host), -1);
    EXPECT_EQ(DeviceCommand::setInt("nope", 3, &host), -1);
    EXPECT_EQ(DeviceCommand::setStr("SVar", "pw", &host), 0);
    EXPECT_EQ(host.variable("SVar").s, "pw");
    EXPECT_EQ(DeviceCommand::setStr("IVar", "pw", &host), -1);
    EXPECT_EQ(DeviceCommand::setStr("nope", "pw", nullptr), -1);
}

TEST(OwnerArchive, ModesAndHeader)
{
    // A new archive starts in STORING mode at position 0.
    COwnerArchive fresh;
    EXPECT_EQ(fresh.GetMode(), COwnerArchive::STORING);
    // The header is written in little-endian order: 0x4E20 goes out as 0x20 and then 0x4E.
    fresh.SvrChangeMode(COwnerArchive::STORING);  // storing at position 0: the header
    ASSERT_EQ(fresh.GetPosition(), 2);
    EXPECT_EQ(fresh.GetBuffer().GetAt(0), 0x20);  // 20000 = 0x4E20
    EXPECT_EQ(fresh.GetBuffer().GetAt(1), 0x4E);
    // The buffer is already allocated well beyond the two header bytes; only a switch to loading
    // cuts it down to the position.
    EXPECT_EQ(fresh.GetBuffer().GetSize(), 16534);
    fresh.SvrChangeMode(COwnerArchive::STORING);  // already storing past 0: nothing
    EXPECT_EQ(fresh.GetPosition(), 2);

    COwnerArchive small;
    // With fewer than two bytes there is no header to check, so loading starts at 0. The mode
    // still changes.
    small.SvrChangeMode(COwnerArchive::LOADING);  // fewer than two bytes: stays at 0
    EXPECT_EQ(small.GetPosition(), 0);
    EXPECT_EQ(small.GetMode(), COwnerArchive::LOADING);

    COwnerArchive a;
    const unsigned char blob[] = {0x20, 0x4E, 1, 2, 3};
    // Writing in STORING mode adds no header of its own: five bytes in gives position 5, not 7.
    a.SvrWrite(blob, 5);
    EXPECT_EQ(a.GetPosition(), 5);
    a.SvrChangeMode(COwnerArchive::LOADING);  // cut to 5, header 20000 skipped
    EXPECT_EQ(a.GetBuffer().GetSize(), 5);
    EXPECT_EQ(a.GetPosition(), 2);
    const unsigned char more[] = {9};
    // The byte lands at index 2 and overwrites what was there, since loading had left the position
    // after the header.
    a.SvrWrite(more, 1);  // back to storing: header first
    EXPECT_EQ(a.GetMode(), COwnerArchive::STORING);
    EXPECT_EQ(a.GetPosition(), 3);
    EXPECT_EQ(a.GetBuffer().GetAt(2), 9);
    a.SvrChangeMode(static_cast<COwnerArchive::ARCHIVESTATUS>(7));  // cuts and rewinds, nothing else
    // The size cut to 3 is the position the archive had before the call.
    EXPECT_EQ(a.GetBuffer().GetSize(), 3);
    EXPECT_EQ(a.GetPosition(), 0);
    EXPECT_EQ(a.GetMode(), COwnerArchive::STORING);

    // This blob starts with 10000, not 20000, so loading does not skip it and reads from byte 0.
    COwnerArchive old;
    const unsigned char oldBlob[] = {0x10, 0x27, 5};  // 10000: no header of ours
    old.SvrWrite(oldBlob, 3);
    old.SvrChangeMode(COwnerArchive::LOADING);
    EXPECT_EQ(old.GetPosition(), 0);
    // A write with a null source while loading leaves the mode at LOADING.
    old.SvrWrite(nullptr, 4);
    EXPECT_EQ(old.GetMode(), COwnerArchive::LOADING);
}

// ConvertCode converts between two named character encodings. room is in-out: it gives the output
// space, and on success it shrinks by the bytes written, here 8 becomes 5 for the three-byte UTF-8
// result.
TEST(DevServer, ConvertCode)
{
    char in[] = "\xD6\xD0";  // one Chinese character in GB18030
    char out[8];
    std::size_t room = sizeof out;
    ASSERT_EQ(CDevServer::ConvertCode("GB18030", "UTF-8", in, 2, out, room), 0);
    EXPECT_EQ(room, sizeof out - 3);
    EXPECT_STREQ(out, "\xE4\xB8\xAD");
    // One byte of room cannot hold the result, so the call fails with kConvertFailed.
    room = 1;
    EXPECT_EQ(CDevServer::ConvertCode("GB18030", "UTF-8", in, 2, out, room), CDevServer::kConvertFailed);
    room = sizeof out;
    // An encoding name the converter does not know fails with the same code.
    EXPECT_EQ(CDevServer::ConvertCode("NO-SUCH-CODE", "UTF-8", in, 2, out, room), CDevServer::kConvertFailed);
}

namespace {

// Every named answer has a text of its own kind; the same number means
// different things in different operations.
TEST(DevResultTexts, EachNamedCodeHasItsKindsText)
{
    using namespace DevResult;
    // The kind selects the text table. Codes built from a Base constant carry their offset into
    // the text, so kBuildBase + 7 reads "(error 7)".
    struct Case {
        DevResultKind kind;
        int code;
        const char* text;
    } cases[] = {
        {DevResultKind::Scan, kOk, "success"},
        {DevResultKind::Scan, kStopped, "device not initialised"},
        {DevResultKind::Scan, Scan::kReadFailed, "mixed read failed"},
        {DevResultKind::Write, Write::kTransferFailed, "mixed read or write failed"},
        {DevResultKind::Link, Link::kDialUpFailed, "dial-up failed"},
        {DevResultKind::Scan, Scan::kBuildBase + 7, "channel access not built (error 7)"},
        {DevResultKind::Scan, Scan::kHostTypeBase + 3, "channel [3]: host type not 1, 2 or 3"},
        {DevResultKind::Scan, Connect::kDeviceSetupFailed, "AGLink device set-up failed"},
        {DevResultKind::Write, Write::kBadDateTime, "malformed date-and-time text"},
        {DevResultKind::Sync, Sync::kNoSymbols, "no tag store or symbols"},
        {DevResultKind::Command, Command::kNoPathBase + 2, "1-based channel 2: new path names no tag"},
        {DevResultKind::Command, Command::kRangeBase + 1, "channel range out of bounds"},
        {DevResultKind::Entry, Command::kEntryReadOnly, "tag is read-only or not found"},
        {DevResultKind::Connect, kBadArgument, "bad argument"},
        {DevResultKind::Sync, 4242, "unknown code"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DevResultText(c.kind, c.code), c.text) << c.code;
    }
}

TEST(DevResultTexts, NoNamedCodeIsUnknown)
{
    using namespace DevResult;
    // Every named Link code must have a text of its own, not "unknown code".
    const int link[] = {Link::kOpenDeviceFailed,  Link::kDialUpFailed,    Link::kInitAdapterFailed,
                        Link::kPlcConnectFailed,  Link::kPasswordRefused, Link::kPlcDisconnectFailed,
                        Link::kExitAdapterFailed, Link::kHangUpFailed,    Link::kCloseDeviceFailed,
                        Link::kNotReady,          Link::kWriteFailed,     Link::kSecureRequired};
    for (int code : link) EXPECT_NE(DevResultText(DevResultKind::Link, code), "unknown code") << code;
    // Connect codes and kRefused are reported under the Scan kind, so they must also have texts
    // there.
    const int scan[] = {Scan::kReadFailed,
                        Scan::kValueError,
                        Scan::kNotReady,
                        Scan::kNoGroup,
                        Scan::kReconnectFailed,
                        Scan::kReconnectPassword,
                        Scan::kReconnectSecure,
                        Scan::kNoDeviceData,
                        Scan::kTooManyChannels,
                        Connect::kNoSymbolImage,
                        Connect::kNoLibraryImage,
                        Connect::kLibraryNotWritten,
                        Connect::kAGLinkNotLoaded,
                        Connect::kNoDriverNumber,
                        Connect::kSymbolsNotLoaded,
                        kRefused};
    for (int code : scan) EXPECT_NE(DevResultText(DevResultKind::Scan, code), "unknown code") << code;
    const int sync[] = {Sync::kNoTag,       Sync::kNotReady,          Sync::kReadFailed,  Sync::kNoHolderType,
                        Sync::kBadChannels, Sync::kValueCountDiffers, Sync::kTypeMismatch};
    for (int code : sync) EXPECT_NE(DevResultText(DevResultKind::Sync, code), "unknown code") << code;
    const int command[] = {Command::kNoDevice, Command::kBadArguments, Command::kOutOfRange,
                           Command::kBadEntry, Command::kNotReady,     Command::kMixFailed};
    for (int code : command) EXPECT_NE(DevResultText(DevResultKind::Command, code), "unknown code") << code;
    // The same number, three operations, three texts.
    EXPECT_NE(DevResultText(DevResultKind::Scan, 4), DevResultText(DevResultKind::Link, 4));
    EXPECT_NE(DevResultText(DevResultKind::Write, 4), DevResultText(DevResultKind::Link, 4));
}

}  // namespace
