// The trace's form of a driver answer (see DriverAnswers.h).
#include "DriverAnswers.h"

namespace panel {

std::string answerShown(DevResultKind kind, int code)
{
    return std::to_string(code) + " (" + DevResultText(kind, code) + ")";
}

}  // namespace panel
