// What the grid's window-free code asks of the system: system colours and
// metrics, the message font, the screen's pixel density, the UI language and
// the default cell font's measures. win/GridPlatform.cpp answers over Win32;
// posix/GridPlatform.cpp gives the native build Windows' classic defaults and
// no screen.
#pragma once

#include "AfxWinTypes.h"

namespace GridPlatform {
COLORREF SysColor(int index);
int SystemMetric(int index);
// lfMessageFont of SPI_GETNONCLIENTMETRICS (zeroed when the call fails).
void MessageFont(LOGFONTW& font);
// LOGPIXELSX and LOGPIXELSY of the screen.
void ScreenDensity(int& x, int& y);
// GetThreadUILanguage.
WORD UiLanguage();
// The width of " " (margin), of " XXXXXXXXXXXX " and its height with the
// font selected into a screen DC; false when there is no screen DC.
bool MeasureDefaultFont(const LOGFONTW& font, int& margin, int& width, int& height);
}  // namespace GridPlatform
