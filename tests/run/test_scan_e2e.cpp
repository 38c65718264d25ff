// The driver end to end against the simulated PLC, loaded as the panel's run
// time loads it: a blob with a tag of every supported kind, the channels
// referenced, scans that deliver the PLC's values to the host, writes that
// change them in the PLC, and a clean-up that leaves no AGLink handle open.
#include <algorithm>
#include <cmath>
#include <limits>
#include <map>

#include "ScanFixture.h"

using simtest::ScanFixture;

namespace {

const std::string kGbText = "\xE4\xB8\xAD\xE6\x96\x87";  // 中文 in UTF-8
const std::string kGbBytes = "\xD6\xD0\xCE\xC4";         // 中文 in GB18030

class ScanE2E : public ScanFixture {
protected:
    void SetUp() override
    {
        ScanFixture::SetUp();
        installSimulator();
        d = makeDevice("Dev1", blobtest::leafPaths(plc));
    }
    void TearDown() override
    {
        if (d) {
            EXPECT_EQ(d->device->cleanup(), 0);
            EXPECT_EQ(sim.SIM_GetOpenHandleCount(SIM_HANDLES_ALL), 0);
            d.reset();
        }
        ScanFixture::TearDown();
    }
    // Scans until every group was read once; each scan must answer 0.
    void scanAll()
    {
        const int groups = static_cast<int>((d->channels.size() + 99) / 100);
        for (int g = 0; g < groups; ++g) ASSERT_EQ(d->collectAll(), 0);
    }
    double number(const std::string& path) const
    {
        panel::HostValue v = d->value(path);
        return v.type == DATATYPE_INT ? v.i : v.d;
    }
    std::unique_ptr<simtest::HostDevice> d;
};

TEST_F(ScanE2E, ScanDeliversEveryTypeToTheHost)
{
    scanAll();
    const std::map<std::string, double> numbers = {
        {"PLC.DB1.Flag", 1},
        {"PLC.DB1.B", 200},
        {"PLC.DB1.Ch", 65},
        {"PLC.DB1.Us", 250},
        {"PLC.DB1.Si", -100},
        {"PLC.DB1.W", 65000},
        {"PLC.DB1.Ui", 60000},
        {"PLC.DB1.I", -1234},
        {"PLC.DB1.Wc", 90},
        {"PLC.DB1.Dw", 4000000000.0},
        {"PLC.DB1.Ud", 4000000001.0},
        {"PLC.DB1.Di", -2000000000.0},
        {"PLC.DB1.Lw", 123456789012.0},
        {"PLC.DB1.Ul", 1234567890123.0},
        {"PLC.DB1.Li", -1234567890123.0},
        {"PLC.DB1.R", 1.5},
        {"PLC.DB1.Lr", -2.25},
        {"PLC.DB1.Tm", -5000},
        {"PLC.DB1.S5", 2000},
        {"PLC.DB1.Cnt", 42},
        {"PLC.DB1.T.YEAR", 2024},
        {"PLC.DB1.T.MONTH", 2},
        {"PLC.DB1.T.DAY", 29},
        {"PLC.DB1.T.HOUR", 23},
        {"PLC.DB1.T.MINUTE", 59},
        {"PLC.DB1.T.SECOND", 58},
        {"PLC.DB1.T.NANOSECOND", 0},
        {"PLC.DB1.Ro", 77},
        {"PLC.DB1.S.Rpm", 1500},
        {"PLC.DB1.S.On", 0},
        {"PLC.DB1.Arr[-5]", 0},
        {"PLC.DB1.Mat[-1,2]", 0},
        {"PLC.DB1.Motors[-1].Rpm", 0},
    };
    for (const auto& n : numbers) EXPECT_EQ(number(n.first), n.second) << n.first;
    EXPECT_EQ(d->value("PLC.DB1.Flag").type, DATATYPE_INT);
    EXPECT_EQ(d->value("PLC.DB1.Str").s, "hello");
    EXPECT_EQ(d->value("PLC.DB1.Gb").s, kGbText);
    EXPECT_EQ(d->value("PLC.DB1.Ws").s, "\xE6\xB8\xA9\xE5\xBA\xA6");
    EXPECT_EQ(d->value("PLC.DB1.Dt").s, "2024-01-31-08:05:09.007");

    // A change inside the PLC reaches the host with the next scan, also
    // for elements with negative indices.
    ASSERT_EQ(sim.SIM_SetTagValue("PLC_1", "DB1.Arr[-2]", "-7"), 0);
    ASSERT_EQ(sim.SIM_SetTagValue("PLC_1", "DB1.Mat[-1,2]", "0.25"), 0);
    ASSERT_EQ(sim.SIM_SetTagValue("PLC_1", "DB1.Motors[1].On", "true"), 0);
    ASSERT_EQ(sim.SIM_SetTagValue("PLC_1", "DB1.Str", ""), 0);
    scanAll();
    EXPECT_EQ(number("PLC.DB1.Arr[-2]"), -7);
    EXPECT_EQ(number("PLC.DB1.Mat[-1,2]"), 0.25);
    EXPECT_EQ(number("PLC.DB1.Motors[1].On"), 1);
    EXPECT_EQ(d->value("PLC.DB1.Str").s, "");
}

TEST_F(ScanE2E, WritesChangeThePlc)
{
    struct Case {
        const char* path;
        double value;
        const char* plcPath;
        const char* expect;
    } numbers[] = {
        {"PLC.DB1.I", 2.5, "DB1.I", "3"},  // half away from zero
        {"PLC.DB1.Si", -2.5, "DB1.Si", "-3"},
        {"PLC.DB1.Arr[-5]", 70000.0, "DB1.Arr[-5]", "4464"},  // the low 16 bits
        {"PLC.DB1.Ul", 18000000000000000000.0, "DB1.Ul", "18000000000000000000"},
        {"PLC.DB1.R", 0.5, "DB1.R", "0.5"},
        {"PLC.DB1.Lr", -1e300, "DB1.Lr", "-1.0000000000000001e+300"},
        {"PLC.DB1.S5", 1230, "DB1.S5", "1230"},
        {"PLC.DB1.Cnt", 999, "DB1.Cnt", "999"},
        {"PLC.DB1.Mat[0,1]", -4.5, "DB1.Mat[0,1]", "-4.5"},
        {"PLC.DB1.Motors[1].Rpm", 1234, "DB1.Motors[1].Rpm", "1234"},
        {"PLC.DB1.Ch", 66, "DB1.Ch", "B"},
    };
    for (const Case& c : numbers) {
        EXPECT_EQ(d->writeDouble(c.path, c.value), 0) << c.path;
        EXPECT_EQ(sim.tag("PLC_1", c.plcPath), c.expect) << c.path;
    }
    EXPECT_EQ(d->writeInt("PLC.DB1.Flag", 0), 0);
    EXPECT_EQ(sim.tag("PLC_1", "DB1.Flag"), "false");
    EXPECT_EQ(d->writeText("PLC.DB1.Str", "world"), 0);
    EXPECT_EQ(sim.tag("PLC_1", "DB1.Str"), "world");
    EXPECT_EQ(d->writeText("PLC.DB1.Gb", kGbText), 0);
    EXPECT_EQ(sim.tag("PLC_1", "DB1.Gb"), kGbBytes);
    EXPECT_EQ(d->writeText("PLC.DB1.Ws", kGbText), 0);
    EXPECT_EQ(sim.tag("PLC_1", "DB1.Ws"), kGbText);
    EXPECT_EQ(d->writeText("PLC.DB1.Ws", ""), 0);
    EXPECT_EQ(sim.tag("PLC_1", "DB1.Ws"), "");
    EXPECT_EQ(d->writeText("PLC.DB1.Dt", "2023-1-2-3:4:5"), 0);
    EXPECT_EQ(sim.tag("PLC_1", "DB1.Dt"), "2023-01-02-03:04:05.000");

    // A DTL part is written by reading the whole value and replacing it.
    EXPECT_EQ(d->writeDouble("PLC.DB1.T.HOUR", 5), 0);
    EXPECT_EQ(sim.tag("PLC_1", "DB1.T"), "2024-02-29-05:59:58.000000000");

    // The values written come back with the next scan.
    scanAll();
    EXPECT_EQ(number("PLC.DB1.T.HOUR"), 5);
    EXPECT_EQ(number("PLC.DB1.Arr[-5]"), 4464);
    EXPECT_EQ(d->value("PLC.DB1.Gb").s, kGbText);
}

// A String value whose GB18030 bytes give no text (nothing convertible, as
// when the C library has no GB18030 converter) is a failed read, reported
// once per device; a stray byte among good ones is dropped.
TEST_F(ScanE2E, TextsThatCannotBeConvertedAreFailedReads)
{
    scanAll();
    ASSERT_EQ(d->value("PLC.DB1.Gb").s, kGbText);
    ASSERT_EQ(sim.SIM_SetTagValue("PLC_1", "DB1.Gb", "\xD6\xD0\xFF"), 0);
    scanAll();
    EXPECT_EQ(d->value("PLC.DB1.Gb").s, "\xE4\xB8\xAD");  // 中

    ASSERT_EQ(sim.SIM_SetTagValue("PLC_1", "DB1.Gb", "\xFF\xFF"), 0);
    panel::clearLog();
    for (int round = 0; round < 2; ++round) {
        const int groups = static_cast<int>((d->channels.size() + 99) / 100);
        int failed = 0;
        for (int g = 0; g < groups; ++g) {
            const int status = d->collectAll();
            if (status == 6)
                ++failed;
            else
                EXPECT_EQ(status, 0);
        }
        EXPECT_EQ(failed, 1);
        // Not handed over as an empty text: the host keeps the last good one.
        EXPECT_EQ(d->value("PLC.DB1.Gb").s, "\xE4\xB8\xAD");
    }
    int lines = 0;
    for (const panel::LogLine& line : panel::logLines())
        if (line.text.find("GB18030_TO_UTF8") != std::string::npos) {
            ++lines;
            EXPECT_EQ(line.device, "Dev1");
        }
    EXPECT_EQ(lines, 1);
}

// A text channel whose host type turns into a number after its group was
// built is never handed a number it did not read. From the next read of its
// group on it reads as a channel built with the number type (a text does not
// convert: one line, the group answers 6); with its text type back it gets
// its text again.
TEST_F(ScanE2E, ATextChannelWhoseHostTypeTurnsNumberIsNeverHandedANumber)
{
    scanAll();
    const int str = d->indexOf("PLC.DB1.Str");
    ASSERT_EQ(d->host.channelHistory(str).size(), 1u);
    panel::clearLog();
    const std::size_t groups = (d->channels.size() + 99) / 100;
    // The answers of one cycle, ascending.
    const auto cycle = [this, groups] {
        std::vector<int> answers;
        for (std::size_t g = 0; g < groups; ++g) answers.push_back(d->collectAll());
        std::sort(answers.begin(), answers.end());
        return answers;
    };
    const std::vector<int> good(groups, 0);
    std::vector<int> oneFailed = good;
    oneFailed.back() = 6;
    d->host.setChannelType(str, DATATYPE_DOUBLE);
    EXPECT_EQ(cycle(), good);
    EXPECT_EQ(cycle(), oneFailed);
    EXPECT_EQ(cycle(), oneFailed);
    EXPECT_EQ(d->host.channelHistory(str).size(), 1u);
    int lines = 0;
    for (const panel::LogLine& line : panel::logLines())
        if (line.kind == 1 && line.text.find("PLC_1.DB1.Str:") != std::string::npos) ++lines;
    EXPECT_EQ(lines, 1);

    d->host.setChannelType(str, DATATYPE_STRING);
    EXPECT_EQ(cycle(), good);
    ASSERT_EQ(d->host.channelHistory(str).size(), 2u);
    EXPECT_EQ(d->host.channelHistory(str).back(), panel::HostValue::ofString("hello"));
}

// The digits after the "." are a fraction of a second: one or two digits
// are tenths and hundredths, not milliseconds.
TEST_F(ScanE2E, DateAndTimeFractionsAreScaledByTheirDigits)
{
    const struct {
        const char* text;
        const char* plc;
    } cases[] = {
        {"2024-01-02-03:04:05.5", "2024-01-02-03:04:05.500"},   {"2024-01-02-03:04:05.05", "2024-01-02-03:04:05.050"},
        {"2024-01-02-03:04:05.25", "2024-01-02-03:04:05.250"},  {"2024-01-02-03:04:05.005", "2024-01-02-03:04:05.005"},
        {"2024-01-02-03:04:05.123", "2024-01-02-03:04:05.123"}, {"2024-01-02-03:04:05.0", "2024-01-02-03:04:05.000"},
        {"2024-01-02-03:04:05", "2024-01-02-03:04:05.000"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(d->writeText("PLC.DB1.Dt", c.text), 0) << c.text;
        EXPECT_EQ(sim.tag("PLC_1", "DB1.Dt"), c.plc) << c.text;
    }
    // What was written reads back as the same instant.
    ASSERT_EQ(d->writeText("PLC.DB1.Dt", "2024-01-02-03:04:05.5"), 0);
    scanAll();
    EXPECT_EQ(d->value("PLC.DB1.Dt").s, "2024-01-02-03:04:05.500");
}

TEST_F(ScanE2E, RefusedWritesLeaveThePlcAlone)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        const char* path;
        double value;
        int answer;
        const char* plcPath;  // what must stay as it was
    } numbers[] = {
        {"PLC.DB1.I", 1e300, 6, "DB1.I"},  // no 64-bit integer holds it
        {"PLC.DB1.I", nan, 6, "DB1.I"},      {"PLC.DB1.Di", -inf, 6, "DB1.Di"},
        {"PLC.DB1.R", 1e300, 6, "DB1.R"},                                     // beyond the range of a REAL
        {"PLC.DB1.Cnt", -5, 6, "DB1.Cnt"},                                    // no unsigned truncation
        {"PLC.DB1.Cnt", 1000, 6, "DB1.Cnt"},                                  // the PLC's counter stops at 999
        {"PLC.DB1.S5", 5e9, 6, "DB1.S5"},    {"PLC.DB1.Ro", 1, 1, "DB1.Ro"},  // read-only
        {"PLC.DB1.T.MONTH", 13, 6, "DB1.T"},                                  // the PLC refuses the DTL value
    };
    for (const Case& c : numbers) {
        const std::string before = sim.tag("PLC_1", c.plcPath);
        EXPECT_EQ(d->writeDouble(c.path, c.value), c.answer) << c.path << " " << c.value;
        EXPECT_EQ(sim.tag("PLC_1", c.plcPath), before) << c.path;
    }
    // A text where the PLC holds a number, a number where it holds a text,
    // and a malformed date-and-time text are never sent.
    EXPECT_EQ(d->writeText("PLC.DB1.I", "12"), 6);
    EXPECT_EQ(sim.tag("PLC_1", "DB1.I"), "-1234");
    EXPECT_EQ(d->writeDouble("PLC.DB1.Str", 5), 6);
    EXPECT_EQ(sim.tag("PLC_1", "DB1.Str"), "hello");
    EXPECT_EQ(d->writeText("PLC.DB1.Dt", "2024/01/31 08:05:09"), 2001);
    EXPECT_EQ(sim.tag("PLC_1", "DB1.Dt"), "2024-01-31-08:05:09.007");
    EXPECT_EQ(d->writeText("PLC.DB1.Str", "\xFF\xFE not UTF-8"), 6);
    EXPECT_EQ(sim.tag("PLC_1", "DB1.Str"), "hello");
    // No channel, no value, an unknown value type.
    double v = 1;
    EXPECT_EQ(d->device->write(static_cast<int>(d->channels.size()), DATATYPE_DOUBLE, &v), 5);
    EXPECT_EQ(d->device->write(-1, DATATYPE_DOUBLE, &v), static_cast<int>(0x80000001u));
    EXPECT_EQ(d->device->write(0, DATATYPE_DOUBLE, nullptr), static_cast<int>(0x80000001u));
    EXPECT_EQ(d->device->write(d->indexOf("PLC.DB1.I"), static_cast<DATATYPE>(9), &v), 1);
    // Nothing of the above reached the PLC.
    EXPECT_EQ(sim.writeLog(), "");
}

TEST_F(ScanE2E, EveryWriteLastsAtLeastFiveMilliseconds)
{
    panel::clearSleepRequests();
    EXPECT_EQ(d->writeDouble("PLC.DB1.I", 1), 0);
    double v = 1;
    EXPECT_EQ(d->device->write(static_cast<int>(d->channels.size()), DATATYPE_DOUBLE, &v), 5);
    const std::vector<unsigned int> sleeps = panel::sleepRequests();
    ASSERT_EQ(sleeps.size(), 2u);
    EXPECT_EQ(sleeps[0], 5u);  // the manual clock stands still
    EXPECT_EQ(sleeps[1], 5u);
}

}  // namespace
