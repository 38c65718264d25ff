// The texts panelhost prints beside the driver's answers: the same number
// reads differently by the call that answered it, and the codes built on a
// base name their channel.
#include <gtest/gtest.h>
#include <string>

#include "DriverAnswers.h"

namespace {

using panel::answerText;
using panel::DriverCall;

struct Case {
    DriverCall call;
    int code;
    const char* text;
};

const Case kCases[] = {
    {DriverCall::InitDevice, 0, "started"},
    {DriverCall::InitDevice, static_cast<int>(0x80000001u), "refused: no blob, or a blob that cannot be used"},
    {DriverCall::WriteChannel, static_cast<int>(0x80000001u), "negative channel or no value"},
    {DriverCall::DevIOCtrl, static_cast<int>(0x80000001u), "refused: bad argument"},
    {DriverCall::CollectDevData, 4, "the mixed read failed"},
    {DriverCall::WriteChannel, 4, "the read or write failed"},
    {DriverCall::TagEntry, -1, "the tag is read-only or not found"},
    {DriverCall::Rebinding, -1, "no device data"},
    {DriverCall::CollectDevData, -100, "stopped: no InitDevice has succeeded"},
    {DriverCall::DevIOCtrl, -10007, "connecting: setting up the AGLink device failed"},
    {DriverCall::Rebinding, 300007, "1-based channel 7: no tag at the new path"},
    {DriverCall::DevIOCtrl, 200003, "1-based channel 3: the new tag's value class differs"},
    {DriverCall::Rebinding, 100002, "the range does not fit the device's channels"},
    {DriverCall::Rebinding, 99991, "the range does not fit the device's channels"},
    {DriverCall::Rebinding, 2147483647, "the range does not fit the device's channels"},
    {DriverCall::CollectDevData, 2000001 + 5, "channel [5]: the host's value type is not usable"},
    {DriverCall::CollectDevData, 1000000 - 720892, "building the group's accesses failed with -720892"},
    {DriverCall::WriteChannel, 300007, "no text for this answer"},
    {DriverCall::TagEntry, 7, "no text for this answer"},
};

TEST(PanelAnswers, TextByCallAndCode)
{
    for (const Case& c : kCases) EXPECT_EQ(answerText(c.call, c.code), c.text) << "code " << c.code;
}

}  // namespace
