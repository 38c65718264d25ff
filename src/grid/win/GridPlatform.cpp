/*
 * Thin wrappers over Win32 for the system colours and metrics, the message font, the screen's
 * pixel density, the UI language and the size of a default font's text. On failure MessageFont
 * zeroes the font, ScreenDensity keeps 96 on both axes and MeasureDefaultFont returns false
 * without touching its outputs.
 */
#include "GridPlatform.h"

#include <cstring>

namespace GridPlatform {

COLORREF SysColor(int index)
{
    return ::GetSysColor(index);
}

int SystemMetric(int index)
{
    return ::GetSystemMetrics(index);
}

void MessageFont(LOGFONTW& font)
{
    NONCLIENTMETRICSW metrics;
    std::memset(&metrics, 0, sizeof metrics);
    metrics.cbSize = 504;  // the size without iPaddedBorderWidth, accepted by every Windows
    if (::SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, metrics.cbSize, &metrics, 0))
        font = metrics.lfMessageFont;
    else
        std::memset(&font, 0, sizeof font);
}

void ScreenDensity(int& x, int& y)
{
    x = y = 96;
    HDC dc = ::GetDC(nullptr);
    if (dc == nullptr) return;
    x = ::GetDeviceCaps(dc, LOGPIXELSX);
    y = ::GetDeviceCaps(dc, LOGPIXELSY);
    ::ReleaseDC(nullptr, dc);
}

WORD UiLanguage()
{
    return static_cast<WORD>(::GetThreadUILanguage());
}

bool MeasureDefaultFont(const LOGFONTW& font, int& margin, int& width, int& height)
{
    HDC dc = ::GetDC(nullptr);
    if (dc == nullptr) return false;
    HFONT hfont = ::CreateFontIndirectW(&font);
    HGDIOBJ old = ::SelectObject(dc, hfont);
    SIZE space{}, wide{};
    ::GetTextExtentPoint32W(dc, L" ", 1, &space);
    ::GetTextExtentPoint32W(dc, L" XXXXXXXXXXXX ", 14, &wide);
    ::SelectObject(dc, old);
    ::DeleteObject(hfont);
    ::ReleaseDC(nullptr, dc);
    // margin is one space's width, width that of a space, twelve X and a space, and height one and
    // a half text lines: a text height of 16 gives 24.
    margin = space.cx;
    width = wide.cx;
    height = wide.cy * 3 / 2;
    return true;
}

}  // namespace GridPlatform
