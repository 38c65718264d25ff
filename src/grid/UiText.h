// The grid control's two process-wide services: UiTextTable, the built-in
// English and Chinese user-interface texts chosen by the thread's UI language,
// and DpiScale, the screen's pixel density as a size factor.
#pragma once

#include <map>
#include <memory>
#include <utility>

#include "Afx.h"

class UiTextTable {
public:
    // The process-wide table, built on the first call.
    static UiTextTable& Instance();

    // The Chinese text when the thread's UI language is 2052 (asked on every
    // call), else the English one; "" for an unknown id.
    CString Lookup(int id) const;

    // Tests: answer as if the UI language were language (0 asks the system).
    static void OverrideLanguageForTest(WORD language);

    static constexpr WORD ChineseLanguage = 2052;

private:
    UiTextTable();
    std::unique_ptr<std::map<int, std::pair<CString, CString>>> m_texts;
};

// Named ids the grid reads.
namespace UiText {
enum : int {
    NumberColumn = 1109,
    DefaultFontFace = 1113,
};
}

class DpiScale {
public:
    enum class Axis {
        Horizontal,
        Vertical
    };

    // The process-wide record; the densities are read once.
    static DpiScale& Instance();

    // The step factor of the vertical density (the axis does not change it).
    double Factor(Axis axis = Axis::Vertical) const { return FactorOf(m_dpiY); }
    int Density(Axis axis) const { return axis == Axis::Horizontal ? m_dpiX : m_dpiY; }
    // Integer part of value x factor (truncated toward zero).
    int Scale(double value) const { return static_cast<int>(value * Factor()); }

    static double FactorOf(int logPixelsY);

    // GetSystemMetrics as the grid uses it; under a density override, scaled
    // from the screen's density to the overriding one, as a screen of that
    // density would answer.
    static int SystemMetric(int index);

    // The seam for tests that must see other factors than the screen's: the
    // densities to answer from now on (0, 0 reads the screen again).
    static void OverrideDensityForTest(int dpiX, int dpiY);

private:
    DpiScale();
    int m_dpiX = 96;
    int m_dpiY = 96;
};
