// Text tests of the tag selection dialog's search: the case-insensitive
// wildcard match of a label name against the search pattern, and the path
// prefix test that leads the grid down to a found tag.
#pragma once

#include "Afx.h"

namespace DEVICE {

// Whether text matches pattern ignoring letter case: '*' stands for any run
// of characters (also none), '?' for any one character; a backslash is an
// ordinary character. Time grows with the product of the two lengths at
// worst (no exponential backtracking).
bool WildcardMatchNoCase(const CString& pattern, const CString& text);

// Whether prefix is the path of path itself or of one of its ancestors: path
// begins with prefix and the prefix ends where a path step ends (the end,
// "." or "["), so that "Motor" leads to "Motor.Speed" and "Motor[1]" but not
// to "Motor2.Speed". An empty prefix leads nowhere.
bool IsPathPrefix(const CString& prefix, const CString& path);

}  // namespace DEVICE
