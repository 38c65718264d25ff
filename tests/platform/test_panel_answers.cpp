// The texts panelhost prints beside the driver's answers: the same number
// reads differently by the call that answered it, and the codes built on a
// base name their channel.
#include <gtest/gtest.h>
#include <string>

#include "DriverAnswers.h"

namespace {

using panel::answerShown;

// One expected answer: the call that gave the code, the code, and the text expected in parentheses
// after it.
struct Case {
    DevResultKind kind;
    int code;
    const char* text;
};

// The same code reads differently by call: 0x80000001 has three different texts. For Command,
// 300000+n and 200000+n name 1-based channel n, while 100002 and larger fall to the range text. A
// Scan code of 1000000 plus an error shows that error: 279108 gives -720892. Write and Entry codes
// outside their own set read "unknown code".
const Case kCases[] = {
    {DevResultKind::Init, 0, "success"},
    {DevResultKind::Init, static_cast<int>(0x80000001u), "no blob, or a blob that cannot be used"},
    {DevResultKind::Write, static_cast<int>(0x80000001u), "negative channel or no value"},
    {DevResultKind::Command, static_cast<int>(0x80000001u), "bad argument"},
    {DevResultKind::Scan, 4, "mixed read failed"},
    {DevResultKind::Write, 4, "mixed read or write failed"},
    {DevResultKind::Entry, -1, "tag is read-only or not found"},
    {DevResultKind::Command, -1, "no device data or no arguments"},
    {DevResultKind::Scan, -100, "device not initialised"},
    {DevResultKind::Command, -10007, "AGLink device set-up failed"},
    {DevResultKind::Command, 300007, "1-based channel 7: new path names no tag"},
    {DevResultKind::Command, 200003, "1-based channel 3: value class differs"},
    {DevResultKind::Command, 100002, "channel range out of bounds"},
    {DevResultKind::Command, 99991, "channel range out of bounds"},
    {DevResultKind::Command, 2147483647, "channel range out of bounds"},
    {DevResultKind::Scan, 2000001 + 5, "channel [5]: host type not 1, 2 or 3"},
    {DevResultKind::Scan, 1000000 - 720892, "channel access not built (error -720892)"},
    {DevResultKind::Write, 300007, "unknown code"},
    {DevResultKind::Entry, 7, "unknown code"},
};

TEST(PanelAnswers, TextByCallAndCode)
{
    for (const Case& c : kCases)
        EXPECT_EQ(answerShown(c.kind, c.code), std::to_string(c.code) + " (" + c.text + ")") << "code " << c.code;
}

}  // namespace
