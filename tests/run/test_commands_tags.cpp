// ReadTag and WriteTag against the simulated PLC: tables of argument texts,
// literal values versus host variables, unknown and read-only tags, type
// conflicts, DTL parts, and every entry result and command answer with the
// host variables that receive them.
#include <cmath>
#include <string>

#include "commands_fixture.h"

namespace {

using cmdtest::DeviceFixture;
using cmdtest::setSimValue;
using cmdtest::simValue;

constexpr double kUntouched = 99;

std::string writeLog()
{
    char buf[4096];
    int len = 0;
    if (SIM_GetWriteLog(buf, sizeof buf, &len) != 0) return "?";
    return std::string(buf, static_cast<size_t>(len));
}

class TagCommands : public DeviceFixture {
protected:
    void SetUp() override
    {
        DeviceFixture::SetUp();
        resetVariables();
        connect();
        SIM_ClearWriteLog();
    }
    void resetVariables()
    {
        for (const char* r : {"R1", "R2", "R3", "R4"}) m_rtdb.defineInt(r, static_cast<int>(kUntouched));
        m_rtdb.defineDouble("VD", 0);
        m_rtdb.defineInt("VI", 0);
        m_rtdb.defineInt("VI2", 0);
        m_rtdb.defineString("VS", "");
        m_rtdb.defineString("TagVar", "Plant.DB1.Speed");
        m_rtdb.defineString("PlcTagVar", "PLC.DB1.Count");
        m_rtdb.defineInt("NumVar", 1);
    }
};

struct ReadCase {
    const char* command;
    int answer;
    const char* var;   // value variable to check (null: none)
    double number;     // its number, or
    const char* text;  // its text when not null
    double r1, r2, r3;
};

TEST_F(TagCommands, ReadTagTable)
{
    const double U = kUntouched;
    const ReadCase cases[] = {
        {"ReadTag(Plant.DB1.Speed, VD, R1)", 0, "VD", 12.5, nullptr, 0, U, U},
        {"readtag ( Plant.DB1.Speed , VD , R1 ) ignored", 0, "VD", 12.5, nullptr, 0, U, U},
        {"ReadTag(PLC.DB1.Count, VI, R1)", 0, "VI", 7, nullptr, 0, U, U},
        {"ReadTag(Plant.DB1.Speed, VI, R1)", 0, "VI", 13, nullptr, 0, U, U},
        {"ReadTag(Plant.DB1.Precise, VD, R1)", 0, "VD", 0.25, nullptr, 0, U, U},
        {"ReadTag(Plant.DB1.Flag, VI, R1)", 0, "VI", 1, nullptr, 0, U, U},
        {"ReadTag(Plant.DB1.Name, VS, R1)", 0, "VS", 0, "pump", 0, U, U},
        {"ReadTag(Plant.DB1.Label, VS, R1)", 0, "VS", 0, "label", 0, U, U},
        {"ReadTag(Plant.DB1.Arr[2], VI, R1)", 0, "VI", 12, nullptr, 0, U, U},
        {"ReadTag(Plant.DB1.M[2,3], VD, R1)", 0, "VD", 23, nullptr, 0, U, U},
        {"ReadTag(Plant.DB1.Motor.Rpm, VD, R1)", 0, "VD", 1500, nullptr, 0, U, U},
        {"ReadTag(Plant.DB1.Locked, VD, R1)", 0, "VD", 5, nullptr, 0, U, U},
        {"ReadTag(TagVar, VD, R1)", 0, "VD", 12.5, nullptr, 0, U, U},
        {"ReadTag(PlcTagVar, VD, R1)", 0, "VD", 7, nullptr, 0, U, U},
        {"ReadTag(Plant.DB1.Speed, VD, R1;)", 0, "VD", 12.5, nullptr, 0, U, U},
        {"ReadTag(Plant.DB1.Speed, VD, R1, )", 0, "VD", 12.5, nullptr, 0, U, U},
        {"ReadTag(Plant.DB1.Speed,VD,R1;Plant.DB1.Count,VI,R2;Plant.DB1.Name,VS,R3)", 0, "VI", 7, nullptr, 0, 0, 0},
        // -2: no access for the tag; the other entries are still read.
        {"ReadTag(Plant.DB1.Nope, VD, R1; Plant.DB1.Count, VI, R2)", 0, "VI", 7, nullptr, -2, 0, U},
        {"ReadTag(NumVar, VD, R1)", 0, "VD", 0, nullptr, -2, U, U},
        {"ReadTag(, VD, R1)", 0, "VD", 0, nullptr, -2, U, U},
        {"ReadTag(DB1.Speed, VD, R1)", 0, "VD", 0, nullptr, -2, U, U},
        // -3: the value does not fit the variable.
        {"ReadTag(Plant.DB1.Name, VD, R1)", 0, "VD", 0, nullptr, -3, U, U},
        {"ReadTag(Plant.DB1.Speed, VS, R1)", 0, "VS", 0, "", -3, U, U},
        // A structure or an array has no value of its own, nor an element of
        // an array of structures.
        {"ReadTag(Plant.DB1.Motor, VD, R1)", 0, "VD", 0, nullptr, -2, U, U},
        {"ReadTag(Plant.DB1.Arr, VD, R1; Plant.DB1.Count, VI, R2)", 0, "VD", 0, nullptr, -2, 0, U},
        {"ReadTag(Plant.DB4.Pumps[0], VD, R1)", 0, "VD", 0, nullptr, -2, U, U},
        // What the path names counts, not its text.
        {"ReadTag(Plant.DB1.Arr[01], VI, R1)", 0, "VI", 11, nullptr, 0, U, U},
        // -4: nowhere to put the value.
        {"ReadTag(Plant.DB1.Speed, NoVar, R1)", 0, nullptr, 0, nullptr, -4, U, U},
        {"ReadTag(Plant.DB1.Speed, 5, R1)", 0, nullptr, 0, nullptr, -4, U, U},
        // -1001: entries of other than three parts; nothing is written.
        {"ReadTag(Plant.DB1.Speed, VD)", -1001, "VD", 0, nullptr, U, U, U},
        {"ReadTag(Plant.DB1.Speed, VD, R1, R2)", -1001, "VD", 0, nullptr, U, U, U},
        {"ReadTag(Plant.DB1.Speed, VD, R1;;Plant.DB1.Count, VI, R2)", -1001, "VI", 0, nullptr, U, U, U},
        {"ReadTag(Plant.DB1.Speed, VD, R1; Plant.DB1.Count VI R2)", -1001, "VD", 0, nullptr, U, U, U},
        {"ReadTag(Plant.DB1.Speed; VD; R1)", -1001, "VD", 0, nullptr, U, U, U},
        {"ReadTag Plant.DB1.Speed, VD, R1", -5, "VD", 0, nullptr, U, U, U},
        // No entries: nothing to read.
        {"ReadTag()", 0, nullptr, 0, nullptr, U, U, U},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command);
        resetVariables();
        EXPECT_EQ(cmd(c.command), c.answer);
        if (c.var != nullptr) {
            if (c.text != nullptr)
                EXPECT_EQ(text(c.var), c.text);
            else
                EXPECT_EQ(number(c.var), c.number);
        }
        EXPECT_EQ(number("R1"), c.r1);
        EXPECT_EQ(number("R2"), c.r2);
        EXPECT_EQ(number("R3"), c.r3);
        if (c.answer == -1001) {
            EXPECT_EQ(m_dev->GetChannelNumbers()[0], -1001);
        }
    }
    EXPECT_EQ(writeLog(), "");
    // An array is logged as a tag without access.
    EXPECT_TRUE(panel::logContains("LOG_TRACE DATA_PARSE_ERROR API_Symbolic_CreateAccessByPath [Plant.DB1.Arr] "));
}

TEST_F(TagCommands, ResultIntoADoubleVariableAndNotIntoText)
{
    m_rtdb.defineDouble("RD", kUntouched);
    m_rtdb.defineString("RS", "keep");
    EXPECT_EQ(cmd("ReadTag(Plant.DB1.Nope, VD, RD; Plant.DB1.Speed, VD, RS)"), 0);
    EXPECT_EQ(number("RD"), -2);
    EXPECT_EQ(text("RS"), "keep");
    EXPECT_EQ(number("VD"), 12.5);
}

TEST_F(TagCommands, ReadFailuresLeaveResultVariablesAlone)
{
    SIM_InjectError("AGL_Symbolic_ReadMixEx", 1, AGL40_E_INVALID_DATA);
    EXPECT_EQ(cmd("ReadTag(Plant.DB1.Speed, VD, R1)"), -1003);
    EXPECT_EQ(m_dev->GetChannelNumbers()[0], -1003);
    EXPECT_EQ(number("R1"), kUntouched);
    EXPECT_EQ(number("VD"), 0);

    SIM_SetPlcOnline("Plant", 0);
    EXPECT_NE(cmd("ReadTag(Plant.DB1.Speed, VD, R1)"), 0);
    EXPECT_EQ(cmd("ReadTag(Plant.DB1.Speed, VD, R1)"), -1002);
    EXPECT_EQ(m_dev->GetChannelNumbers()[0], -1002);
    EXPECT_EQ(number("R1"), kUntouched);
}

TEST_F(TagCommands, ReadsDtlParts)
{
    EXPECT_EQ(cmd("ReadTag(Plant.DB1.Stamp.HOUR, VI, R1; Plant.DB1.Stamp.MINUTE, VI2, R2; "
                  "Plant.DB1.Stamp.YEAR, VD, R3)"),
              0);
    EXPECT_EQ(number("R1"), 0);
    EXPECT_EQ(number("R2"), 0);
    EXPECT_EQ(number("R3"), 0);
    EXPECT_EQ(number("VI"), 8);
    EXPECT_EQ(number("VI2"), 5);
    EXPECT_EQ(number("VD"), 2024);
}

// Simulator value of a tag, or of the elements of a range of a
// one-dimensional array ("DB1.Arr[0..5]") joined by commas.
std::string tagValue(const std::string& path)
{
    const std::size_t open = path.rfind('[');
    const std::size_t dots = path.find("..", open);
    if (open == std::string::npos || dots == std::string::npos) return simValue(path);
    const int last = std::stoi(path.substr(dots + 2));
    std::string out;
    for (int i = std::stoi(path.substr(open + 1)); i <= last; ++i) {
        if (!out.empty()) out += ',';
        out += simValue(path.substr(0, open) + "[" + std::to_string(i) + "]");
    }
    return out;
}

struct WriteCase {
    const char* command;
    int answer;
    const char* tag;    // simulator path to check afterwards (tagValue)
    const char* value;  // its value then
    double r1, r2;
};

TEST_F(TagCommands, WriteTagTable)
{
    const double U = kUntouched;
    const WriteCase cases[] = {
        {"WriteTag(Plant.DB1.Speed, VD, R1)", 0, "DB1.Speed", "33.5", 0, U},
        {"writetag( PLC.DB1.Speed ,VD ,R1 )", 0, "DB1.Speed", "33.5", 0, U},
        {"WriteTag(Plant.DB1.Count, VI, R1)", 0, "DB1.Count", "-12", 0, U},
        {"WriteTag(Plant.DB1.Count, VD, R1)", 0, "DB1.Count", "34", 0, U},
        {"WriteTag(Plant.DB1.Count, 42, R1)", 0, "DB1.Count", "42", 0, U},
        {"WriteTag(Plant.DB1.Count, -3.5, R1)", 0, "DB1.Count", "-4", 0, U},
        {"WriteTag(Plant.DB1.Name, VS, R1)", 0, "DB1.Name", "valve", 0, U},
        {"WriteTag(Plant.DB1.Name, hello, R1)", 0, "DB1.Name", "hello", 0, U},
        // A literal value of a lone "[" or double quote is that text.
        {"WriteTag(Plant.DB1.Name, [, R1; Plant.DB1.Count, 42, R2)", 0, "DB1.Name", "[", 0, 0},
        {"WriteTag(Plant.DB1.Name, \", R1)", 0, "DB1.Name", "\"", 0, U},
        {"WriteTag(Plant.DB1.Label, VS, R1)", 0, "DB1.Label", "valve", 0, U},
        {"WriteTag(TagVar, VD, R1)", 0, "DB1.Speed", "33.5", 0, U},
        {"WriteTag(Plant.DB1.Arr[4], VI, R1; Plant.DB1.M[1,1], 7, R2)", 0, "DB1.M[1,1]", "7", 0, 0},
        {"WriteTag(Plant.DB1.Flag, 0, R1)", 0, "DB1.Flag", "false", 0, U},
        // -1: read-only or not found; nothing is sent.
        {"WriteTag(Plant.DB1.Locked, VI, R1)", 0, "DB1.Locked", "5", -1, U},
        {"WriteTag(Plant.DB3.Fixed, 9, R1)", 0, "DB3.Fixed", "3", -1, U},
        {"WriteTag(Plant.DB1.Nope, VI, R1; Plant.DB1.Count, VI, R2)", 0, "DB1.Count", "-12", -1, 0},
        // -3: type conflicts and literals that are no number.
        {"WriteTag(Plant.DB1.Name, VD, R1)", 0, "DB1.Name", "pump", -3, U},
        {"WriteTag(Plant.DB1.Speed, VS, R1)", 0, "DB1.Speed", "12.5", -3, U},
        {"WriteTag(Plant.DB1.Count, 4x2, R1)", 0, "DB1.Count", "7", -3, U},
        {"WriteTag(Plant.DB1.Count, NoVar, R1)", 0, "DB1.Count", "7", -3, U},
        // -2: a writable node without an access of its own (a structure, an
        // array, an element of an array of structures).
        {"WriteTag(Plant.DB1.Motor, VD, R1)", 0, "DB1.Motor.Rpm", "1500", -2, U},
        {"WriteTag(Plant.DB1.Arr, VI, R1; Plant.DB1.Count, VI, R2)", 0, "DB1.Arr[0..5]", "10,11,12,13,14,15", -2, 0},
        {"WriteTag(Plant.DB4.Pumps[0], VI, R1)", 0, "DB4.Pumps[0].A", "0", -2, U},
        // What the path names counts, not its text.
        {"WriteTag(Plant.DB1.Arr[01], VI, R1)", 0, "DB1.Arr[1]", "-12", 0, U},
        // -1001.
        {"WriteTag(Plant.DB1.Count, VI)", -1001, "DB1.Count", "7", U, U},
        {"WriteTag(Plant.DB1.Count, VI, R1; x)", -1001, "DB1.Count", "7", U, U},
        {"WriteTag Plant.DB1.Count, VI, R1", -5, "DB1.Count", "7", U, U},
    };
    TearDown();
    m_dev = nullptr;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command);
        DeviceFixture::SetUp();  // a fresh PLC and device per case
        resetVariables();
        connect();
        m_rtdb.defineDouble("VD", 33.5);
        m_rtdb.defineInt("VI", -12);
        m_rtdb.defineString("VS", "valve");
        SIM_ClearWriteLog();
        EXPECT_EQ(cmd(c.command), c.answer);
        EXPECT_EQ(tagValue(c.tag), c.value);
        EXPECT_EQ(number("R1"), c.r1);
        EXPECT_EQ(number("R2"), c.r2);
        if (c.r1 == -1 && c.r2 == U) {
            EXPECT_EQ(writeLog(), "");
        }
        TearDown();
        m_dev = nullptr;
    }
}

// A date-and-time text's fraction counts in tenths, hundredths or
// thousandths of a second by its digits, from a variable or a literal.
TEST_F(TagCommands, WriteTagScalesDateAndTimeFractions)
{
    m_rtdb.defineString("VS", "2024-01-02-03:04:05.5");
    EXPECT_EQ(cmd("WriteTag(Plant.DB1.Moment, VS, R1)"), 0);
    EXPECT_EQ(number("R1"), 0);
    EXPECT_EQ(simValue("DB1.Moment"), "2024-01-02-03:04:05.500");
    EXPECT_EQ(cmd("WriteTag(Plant.DB1.Moment, 2024-01-02-03:04:05.05, R1)"), 0);
    EXPECT_EQ(simValue("DB1.Moment"), "2024-01-02-03:04:05.050");
    EXPECT_EQ(cmd("WriteTag(Plant.DB1.Moment, 2024-01-02-03:04:05.007, R1)"), 0);
    EXPECT_EQ(simValue("DB1.Moment"), "2024-01-02-03:04:05.007");
}

TEST_F(TagCommands, WriteFailuresLeaveResultVariablesAlone)
{
    m_rtdb.defineInt("VI", 5);
    SIM_InjectError("AGL_Symbolic_WriteMixEx", 1, AGL40_E_INVALID_DATA);
    EXPECT_EQ(cmd("WriteTag(Plant.DB1.Count, VI, R1)"), -1003);
    EXPECT_EQ(m_dev->GetChannelNumbers()[0], -1003);
    EXPECT_EQ(number("R1"), kUntouched);
    EXPECT_EQ(simValue("DB1.Count"), "7");

    SIM_SetPlcOnline("Plant", 0);
    cmd("WriteTag(Plant.DB1.Count, VI, R1)");
    EXPECT_EQ(cmd("WriteTag(Plant.DB1.Count, VI, R1)"), -1002);
    EXPECT_EQ(m_dev->GetChannelNumbers()[0], -1002);
    EXPECT_EQ(number("R1"), kUntouched);
}

TEST_F(TagCommands, DtlPartsAreWrittenInOneReadAndOneWrite)
{
    m_rtdb.defineInt("H", 17);
    m_rtdb.defineDouble("Mi", 45);
    const int reads = SIM_GetCallCount("AGL_Symbolic_ReadMixEx");
    const int writes = SIM_GetCallCount("AGL_Symbolic_WriteMixEx");
    EXPECT_EQ(cmd("WriteTag(Plant.DB1.Stamp.HOUR, H, R1; Plant.DB1.Stamp.MINUTE, Mi, R2)"), 0);
    EXPECT_EQ(SIM_GetCallCount("AGL_Symbolic_ReadMixEx"), reads + 1);
    EXPECT_EQ(SIM_GetCallCount("AGL_Symbolic_WriteMixEx"), writes + 1);
    EXPECT_EQ(number("R1"), 0);
    EXPECT_EQ(number("R2"), 0);
    EXPECT_EQ(simValue("DB1.Stamp").substr(0, 19), "2024-01-31-17:45:09");
}

TEST_F(TagCommands, EntriesAfterMergedDtlPartsFindTheirOwnAccess)
{
    // Entries 0 and 1 merge into one DTL access: entries 2 and 3 then sit at
    // places 1 and 2 of the access list, but must use their own accesses.
    m_rtdb.defineInt("H", 6);
    m_rtdb.defineInt("VI", 11);
    m_rtdb.defineDouble("VD", 44.25);
    EXPECT_EQ(cmd("WriteTag(Plant.DB1.Stamp.HOUR, H, R1; Plant.DB1.Stamp.MINUTE, 7, R2; "
                  "Plant.DB1.Count, VI, R3; Plant.DB1.Speed, VD, R4)"),
              0);
    EXPECT_EQ(simValue("DB1.Count"), "11");
    EXPECT_EQ(simValue("DB1.Speed"), "44.25");
    EXPECT_EQ(simValue("DB1.Stamp").substr(0, 19), "2024-01-31-06:07:09");
    for (const char* r : {"R1", "R2", "R3", "R4"}) EXPECT_EQ(number(r), 0) << r;

    // A part between other tags, and a part whose DTL comes later.
    EXPECT_EQ(cmd("WriteTag(Plant.DB1.Count, 12, R1; Plant.DB1.Stamp.SECOND, 30, R2; "
                  "Plant.DB1.Speed, 2.5, R3; Plant.DB1.Stamp.DAY, 2, R4)"),
              0);
    EXPECT_EQ(simValue("DB1.Count"), "12");
    EXPECT_EQ(simValue("DB1.Speed"), "2.5");
    EXPECT_EQ(simValue("DB1.Stamp").substr(0, 19), "2024-01-02-06:07:30");
}

TEST_F(TagCommands, BadDtlPartValuesKeepThePlcsParts)
{
    m_rtdb.defineString("VS", "noon");
    // The second part has no number: the first is still written.
    EXPECT_EQ(cmd("WriteTag(Plant.DB1.Stamp.HOUR, 17, R1; Plant.DB1.Stamp.MINUTE, VS, R2)"), 0);
    EXPECT_EQ(number("R1"), 0);
    EXPECT_EQ(number("R2"), -3);
    EXPECT_EQ(simValue("DB1.Stamp").substr(0, 19), "2024-01-31-17:05:09");
    // The kept (first) part has none.
    EXPECT_EQ(cmd("WriteTag(Plant.DB1.Stamp.HOUR, VS, R1; Plant.DB1.Stamp.MINUTE, 30, R2)"), 0);
    EXPECT_EQ(number("R1"), -3);
    EXPECT_EQ(number("R2"), 0);
    EXPECT_EQ(simValue("DB1.Stamp").substr(0, 19), "2024-01-31-17:30:09");
    // A month the DTL cannot hold: nothing is written.
    SIM_ClearWriteLog();
    EXPECT_EQ(cmd("WriteTag(Plant.DB1.Stamp.MONTH, 13, R1)"), 0);
    EXPECT_EQ(number("R1"), -3);
    EXPECT_EQ(writeLog(), "");
    EXPECT_EQ(simValue("DB1.Stamp").substr(0, 19), "2024-01-31-17:30:09");
}

}  // namespace
