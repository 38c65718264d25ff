/*
 * Builds a process-wide table of user-interface texts by expanding the X-macro list of id, English
 * and Chinese triples, and picks one text of each pair on every call according to the UI language.
 * It also keeps the screen's pixel density record, maps a vertical density to a step factor, and
 * scales system metrics to a density. The test overrides live in file-level globals that the
 * static calls of both classes read. Setting an override therefore changes what the next Lookup,
 * Instance or SystemMetric call answers, with no rebuild of either singleton.
 */
#include "UiText.h"

#include "GridPlatform.h"

namespace {

// id, English, Chinese; the two-character colour names carry two spaces so
// that they line up with the three-character ones.
#define VARNEL_UI_TEXTS(X)                                                                                             \
  X(1000, "Black", "黑  色")                                                                                           \
  X(1001, "DarkBlue", "藏青色")                                                                                        \
  X(1002, "Grey", "灰  色")                                                                                            \
  X(1003, "Blue", "蓝  色")                                                                                            \
  X(1004, "Crimson", "深红色")                                                                                         \
  X(1005, "Purple", "紫  色")                                                                                          \
  X(1006, "Red", "红  色")                                                                                             \
  X(1007, "Pink", "艳粉色")                                                                                            \
  X(1008, "Green", "绿  色")                                                                                           \
  X(1009, "Cyan", "青  色")                                                                                            \
  X(1010, "LightGreen", "浅绿色")                                                                                      \
  X(1011, "LightBlue", "浅蓝色")                                                                                       \
  X(1012, "Olive", "橄榄色")                                                                                           \
  X(1013, "Slivery", "银  色")                                                                                         \
  X(1014, "Yellow", "黄  色")                                                                                          \
  X(1015, "White", "白  色")                                                                                           \
  X(1100, "OK", "确定")                                                                                                \
  X(1101, "Cancel", "取消")                                                                                            \
  X(1102, "Esc", "取消")                                                                                               \
  X(1103, "No Fill", "没有填充")                                                                                       \
  X(1104, "No Border", "没有边线")                                                                                     \
  X(1105, "Standard", "标准")                                                                                          \
  X(1106, "Common", "常用")                                                                                            \
  X(1107, "Gray", "灰度")                                                                                              \
  X(1108, "Other", "其他颜色")                                                                                         \
  X(1109, "Num", "序号")                                                                                               \
  X(1110, "BorderColor", "边线颜色")                                                                                   \
  X(1111, "FillColor", "填充颜色")                                                                                     \
  X(1112, "FontColor", "字符颜色")                                                                                     \
  X(1113, "Arial", "宋体")

// Zero means no override, so Lookup asks GridPlatform for the language again on each call.
WORD g_languageOverride = 0;
// Only while this flag is true are g_densityX and g_densityY read, by Instance and SystemMetric.
bool g_densityOverridden = false;
int g_densityX = 96, g_densityY = 96;

}  // namespace

// The map is filled once, here, by expanding the list with VARNEL_UI_TEXT_ENTRY. For a duplicate
// id, emplace keeps the first entry.
UiTextTable::UiTextTable() : m_texts(std::make_unique<std::map<int, std::pair<CString, CString>>>())
{
// Each X(id, en, zh) becomes one emplace of the pair (English, Chinese) under id. _T makes both
// literals the build's character type.
#define VARNEL_UI_TEXT_ENTRY(id, en, zh) m_texts->emplace(id, std::make_pair(CString(_T(en)), CString(_T(zh))));
    VARNEL_UI_TEXTS(VARNEL_UI_TEXT_ENTRY)
#undef VARNEL_UI_TEXT_ENTRY
}

UiTextTable& UiTextTable::Instance()
{
    // A function-local static, so the table is built on the first call and shared by every later
    // one.
    static UiTextTable table;
    return table;
}

CString UiTextTable::Lookup(int id) const
{
    // A missing map or an unknown id both answer an empty string and never reach the language
    // check.
    if (!m_texts) return CString();
    const auto it = m_texts->find(id);
    if (it == m_texts->end()) return CString();
    // A nonzero override wins over the platform. For example, an override of 2052 gives Chinese
    // even on the posix build, whose UiLanguage answers 0x0409.
    const WORD language = g_languageOverride != 0 ? g_languageOverride : GridPlatform::UiLanguage();
    // Only exactly ChineseLanguage selects the second text of the pair; every other language gets
    // the English one. For example, id 1109 under 2052 answers the Chinese entry.
    return language == ChineseLanguage ? it->second.second : it->second.first;
}

void UiTextTable::OverrideLanguageForTest(WORD language)
{
    // Takes effect on the next Lookup, because the language is read per call. Passing 0 returns to
    // asking the platform.
    g_languageOverride = language;
}

DpiScale::DpiScale()
{
    GridPlatform::ScreenDensity(m_dpiX, m_dpiY);
}

DpiScale& DpiScale::Instance()
{
    // There are two records. scale holds the screen's densities, read once. overridden is
    // rewritten from the globals on each call while an override is on. A caller that keeps the
    // returned reference keeps whichever record it got at that call.
    static DpiScale scale;
    static DpiScale overridden;
    if (g_densityOverridden) {
        overridden.m_dpiX = g_densityX;
        overridden.m_dpiY = g_densityY;
        return overridden;
    }
    return scale;
}

double DpiScale::FactorOf(int logPixelsY)
{
    // The thresholds form half-open ranges on the vertical density. For example, 96 gives 1.0, 144
    // and 192 give 1.25, 216 gives 2.0, 288 gives 2.5, and 336 or more gives 3.0.
    if (logPixelsY < 144) return 1.0;
    if (logPixelsY < 216) return 1.25;
    if (logPixelsY < 288) return 2.0;
    if (logPixelsY < 336) return 2.5;
    return 3.0;
}

void DpiScale::OverrideDensityForTest(int dpiX, int dpiY)
{
    // Only (0, 0) turns the override off. A nonzero value on either axis turns it on, even if the
    // other axis is 0.
    g_densityOverridden = dpiX != 0 || dpiY != 0;
    g_densityX = dpiX;
    g_densityY = dpiY;
}

int DpiScale::SystemMetric(int index)
{
    const int metric = GridPlatform::SystemMetric(index);
    if (!g_densityOverridden) return metric;
    // A separate record holding the screen's own densities, independent of the overriding record
    // that Instance answers.
    static const DpiScale screen;  // the screen's own densities
    // Integer arithmetic truncates: a metric of 17 at screen density 96 under an override of 144
    // becomes 17*144/96 = 25. A zero screen density leaves the metric unscaled rather than
    // dividing by zero.
    return screen.m_dpiY > 0 ? metric * g_densityY / screen.m_dpiY : metric;
}
