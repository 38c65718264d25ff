// Argument helpers of the device commands: an argument names a host
// variable when the host database reports a type for it (the type is preset
// to -2 before asking, so that a name the host does not know stays outside
// 1 to 3); otherwise it is a literal.
#pragma once

#include <string>

#include "DevCtrlIntf.h"

namespace DeviceCommand {

constexpr unsigned int kNoNumber = 0xFFFFFFFFu;

// The argument text itself, or the value of the text variable it names.
std::string getStr(const std::string& arg, IDevRtdbCtrl* host);

// An integer variable's value (0 when it cannot be read), a double
// variable's value rounded to nearest (kNoNumber when it is NaN or outside
// 0 .. 0xFFFFFFFE), or the argument as a decimal number: optional blanks
// around an optional "+" and digits, 0 .. 2147483647; anything else gives
// kNoNumber.
unsigned int getUInt(const std::string& arg, IDevRtdbCtrl* host);

// Writes value into the integer or double variable arg; -1 when arg names no
// such variable, else the host's answer.
int setInt(const std::string& arg, int value, IDevRtdbCtrl* host);

// Writes text into the text variable arg; -1 when arg names no such
// variable, else the host's answer.
int setStr(const std::string& arg, const std::string& text, IDevRtdbCtrl* host);

}  // namespace DeviceCommand
