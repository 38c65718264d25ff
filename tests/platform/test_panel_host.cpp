// The panel stand-in's exported functions (directory, clock, log) and its
// host database.
#include <cmath>
#include <gtest/gtest.h>

#include "PanelControl.h"
#include "PanelRtdb.h"
#include "VexaHost.h"

// The log is cleared just before the single logger_printf call, so logLines holds exactly that
// call. Its arguments map in order to level, function, source, line, a fifth value the test does
// not check, kind and device, followed by the printf-style format and its arguments.
TEST(PanelHost, DirectoryAndLog)
{
    panel::setDirectory("/panel/base");
    EXPECT_STREQ(Vexa_GetDirectory(0), "/panel/base");
    panel::clearLog();
    logger_printf(3, "printLog", "../run/AGLink/DevLogPrinter", 12, 0, 1, "Dev1", "LOG_TRACE %s ERROR [%d]", "API_X",
                  -5);
    std::vector<panel::LogLine> lines = panel::logLines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].level, 3);
    EXPECT_EQ(lines[0].function, "printLog");
    EXPECT_EQ(lines[0].source, "../run/AGLink/DevLogPrinter");
    EXPECT_EQ(lines[0].line, 12);
    EXPECT_EQ(lines[0].kind, 1);
    EXPECT_EQ(lines[0].device, "Dev1");
    // The stored text is the formatted result: "LOG_TRACE %s ERROR [%d]" with "API_X" and -5
    // becomes "LOG_TRACE API_X ERROR [-5]".
    EXPECT_EQ(lines[0].text, "LOG_TRACE API_X ERROR [-5]");
    EXPECT_TRUE(panel::logContains("API_X"));
    EXPECT_FALSE(panel::logContains("nothing like this"));
}

TEST(PanelHost, ManualClockAdvancesWithoutWaiting)
{
    // With the manual clock, Vexa_Sleep returns at once and moves the tick count forward by the
    // amount asked for: 1000 + 60000 = 61000, then advanceClock(5) gives 61005.
    panel::setManualClock(true);
    panel::setClock(1000);
    panel::clearSleepRequests();
    EXPECT_EQ(Vexa_GetTickCount(), 1000u);
    Vexa_Sleep(60000, 0);  // would take a minute on the real clock
    EXPECT_EQ(Vexa_GetTickCount(), 61000u);
    panel::advanceClock(5);
    EXPECT_EQ(Vexa_GetTickCount(), 61005u);
    // Only the Vexa_Sleep call is listed here, because the requests were cleared after setClock
    // and advanceClock adds no entry.
    EXPECT_EQ(panel::sleepRequests(), std::vector<unsigned int>{60000});
    panel::setManualClock(false);
    // On the real clock the sleep of 2 must let at least 2 ticks pass. The unsigned difference
    // stays right even if the counter wraps between the two reads.
    unsigned int a = Vexa_GetTickCount();
    Vexa_Sleep(2, 0);
    EXPECT_GE(Vexa_GetTickCount() - a, 2u);
}

TEST(PanelRtdb, VariablesByName)
{
    panel::PanelRtdb db;
    db.defineInt("I", 5);
    db.defineDouble("D", 2.5);
    db.defineString("S", "txt");
    // The preset -2 lets the test see whether a failed lookup writes to the out-parameter.
    DATATYPE t = static_cast<DATATYPE>(-2);
    EXPECT_NE(db.GetValueTypeByName("nope", t), 0);
    EXPECT_EQ(t, -2);  // a name that is no variable leaves the preset
    EXPECT_EQ(db.GetValueTypeByName("D", t), 0);
    EXPECT_EQ(t, DATATYPE_DOUBLE);
    int i = 0;
    double d = 0;
    std::string s;
    // Reads convert between numeric types: the int 5 reads as the double 5.0, and the double 2.5
    // reads as the int 2. A string cannot be read into an int.
    EXPECT_EQ(db.GetValueByName("I", d), 0);
    EXPECT_EQ(d, 5.0);
    EXPECT_EQ(db.GetValueByName("D", i), 0);
    EXPECT_EQ(i, 2);
    EXPECT_NE(db.GetValueByName("S", i), 0);
    EXPECT_EQ(db.GetValueByName("S", s), 0);
    EXPECT_EQ(s, "txt");
    // Writing 7.9 into the int variable stores 7. A NaN has no integer value, so that write is
    // refused.
    EXPECT_EQ(db.SetValueByName("I", 7.9), 0);
    EXPECT_EQ(db.variable("I").i, 7);
    std::string text = "new";
    EXPECT_NE(db.SetValueByName("I", text), 0);
    EXPECT_EQ(db.SetValueByName("S", text), 0);
    EXPECT_EQ(db.variable("S").s, "new");
    EXPECT_EQ(db.SetValueByName("D", 4.25), 0);
    EXPECT_EQ(db.variable("D").d, 4.25);
    EXPECT_NE(db.SetValueByName("I", std::nan("")), 0);  // no integer
    // The count takes in every SetValueByName call: the three accepted writes and the two refused
    // ones (the string and the NaN into I).
    EXPECT_EQ(db.callCount("SetValueByName"), 5);
}

TEST(PanelRtdb, ChannelsKeepAHistory)
{
    panel::PanelRtdb db;
    // The valid channels are 0 to 2, so the type query on channel 3 fails. Channel 0 has no type
    // set and accepts both a double and an int.
    db.setChannelCount(3);
    db.setChannelType(1, DATATYPE_INT);
    db.setChannelType(2, DATATYPE_STRING);
    DATATYPE t = DATATYPE_NONE;
    EXPECT_EQ(db.GetValueTypeByChannel(1, t), 0);
    EXPECT_EQ(t, DATATYPE_INT);
    EXPECT_NE(db.GetValueTypeByChannel(3, t), 0);
    EXPECT_EQ(db.SetValueByChannel(0, 1.5), 0);
    EXPECT_EQ(db.SetValueByChannel(0, 2), 0);
    EXPECT_EQ(db.SetValueByChannel(1, 3), 0);
    std::string v = "abc";
    EXPECT_EQ(db.SetValueByChannel(2, v), 0);
    EXPECT_NE(db.SetValueByChannel(2, 1), 0);
    std::vector<panel::HostValue> h0 = db.channelHistory(0);
    ASSERT_EQ(h0.size(), 2u);
    // The history keeps each value as it was passed (double 1.5, then int 2), while channel(0).d
    // holds the last value as a double, 2.0.
    EXPECT_EQ(h0[0], panel::HostValue::ofDouble(1.5));
    EXPECT_EQ(h0[1], panel::HostValue::ofInt(2));
    EXPECT_EQ(db.channel(0).d, 2.0);
    EXPECT_EQ(db.channel(2).s, "abc");
    // Channel 2 holds a string, so the int write is refused, yet the history records it next to
    // "abc".
    EXPECT_EQ(db.channelHistory(2).size(), 2u);  // the refused int is recorded too
    // From here on, every type query on channel 0 fails, even though the channel exists.
    db.failTypeQueryOfChannel(0);
    EXPECT_NE(db.GetValueTypeByChannel(0, t), 0);
    int id = -1;
    EXPECT_EQ(db.GetValueIDByChannel(1, id), 0);
    EXPECT_EQ(id, 1);
}
