// Short texts for the run-time driver's answers, printed beside the numbers in
// panelhost's trace. The same number means different things depending on the
// call that answered it, so each text is looked up by call and code.
//
// This is the panel's own small table (DriverAnswers.cpp); it goes once the
// driver has a function of its own that turns its codes into texts.
#pragma once

#include <string>

namespace panel {

// Who gave the answer.
enum class DriverCall {
    InitDevice,
    Lifecycle,  // ChannelRefChange, CleanupDevice, DestroyDeviceCtrl
    CollectDevData,
    WriteChannel,
    DevIOCtrl,  // a device command's answer
    TagEntry,   // a ReadTag / WriteTag entry's result variable
    Rebinding,  // a channel-rebinding command's answer and result variable
};

// The short text of code as an answer of call, e.g. "written" or "channel 7:
// no tag at the new path"; "no text for this answer" when the table has none.
std::string answerText(DriverCall call, int code);

}  // namespace panel
