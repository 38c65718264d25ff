// How panelhost's trace shows the run-time driver's answers: the number with
// the driver's own short text for it (DevResultText, run/DevResult.h). The
// same number means different things depending on the call that answered it,
// so the text is looked up by the kind of answer.
#pragma once

#include <string>

#include "DevResult.h"

namespace panel {

// "code (text)", e.g. "4 (mixed read failed)" or "300007 (1-based channel 7:
// new path names no tag)".
std::string answerShown(DevResultKind kind, int code);

}  // namespace panel
