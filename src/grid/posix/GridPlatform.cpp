// The native build has no screen: Windows' classic colours and metrics at 96
// dots per inch, an English UI, no screen DC.
#include "GridPlatform.h"

#include <cstring>

namespace GridPlatform {

COLORREF SysColor(int index)
{
    // Indexes not listed here answer black, the same as the window text colour.
    switch (index) {
        case COLOR_WINDOW:
            return RGB(255, 255, 255);
        case COLOR_WINDOWTEXT:
            return RGB(0, 0, 0);
        case COLOR_HIGHLIGHT:
            return RGB(0, 120, 215);
        case COLOR_HIGHLIGHTTEXT:
            return RGB(255, 255, 255);
        case COLOR_BTNFACE:
            return RGB(240, 240, 240);
        case COLOR_BTNSHADOW:
            return RGB(160, 160, 160);
        case COLOR_BTNHIGHLIGHT:
            return RGB(255, 255, 255);
        case COLOR_3DDKSHADOW:
            return RGB(105, 105, 105);
        case COLOR_INFOTEXT:
            return RGB(0, 0, 0);
        case COLOR_INFOBK:
            return RGB(255, 255, 225);
        default:
            return RGB(0, 0, 0);
    }
}

int SystemMetric(int index)
{
    // All three listed scroll-bar sizes answer 17 pixels. Every other index answers 0.
    switch (index) {
        case SM_CXHSCROLL:
        case SM_CYHSCROLL:
        case SM_CXVSCROLL:
            return 17;
        default:
            return 0;
    }
}

void MessageFont(LOGFONTW& font)
{
    // The whole structure is zeroed first, so the face name is empty and every unset field is 0.
    // The negative height asks for a character height of 12.
    std::memset(&font, 0, sizeof font);
    font.lfHeight = -12;
    font.lfWeight = FW_NORMAL;
    font.lfCharSet = DEFAULT_CHARSET;
}

void ScreenDensity(int& x, int& y)
{
    x = 96;
    y = 96;
}

WORD UiLanguage()
{
    return 0x0409;
}

bool MeasureDefaultFont(const LOGFONTW&, int&, int&, int&)
{
    // Answers false to say nothing was measured; the three output values are left as the caller
    // passed them.
    return false;
}

}  // namespace GridPlatform
