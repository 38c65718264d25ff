// Helpers of the grid's window tests under wine: a top-level host window that
// records the notifications it receives, a 32-bit memory DC whose pixels the
// tests read, screenshots as PNG, a message box recorder and a small builder
// of dialog templates in memory.
#pragma once

#include <string>
#include <vector>

#include "AfxWin.h"
#include "GridTypes.h"

// A visible top-level window; WM_NOTIFY records are kept.
class HostWnd : public CWnd {
public:
    struct Note {
        UINT code;
        int row, col;
        UINT_PTR id;
    };
    std::vector<Note> notes;
    std::vector<CCellRange> hints;  // the ranges of GridNotify::CacheHint, in order
    // the text the host gives GridNotify::GetDispInfo requests
    CString (*display)(int row, int col) = nullptr;

    BOOL CreateHost(int width, int height, LPCTSTR title = L"grid test");

protected:
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;
};

// A top-down 32-bit DIB selected into a memory DC.
class MemoryCanvas {
public:
    MemoryCanvas(int width, int height, COLORREF fill);
    ~MemoryCanvas();
    CDC* dc() { return &m_dc; }
    COLORREF Pixel(int x, int y) const;
    // Pixels inside r (right and bottom excluded) that differ from colour.
    int CountNot(const RECT& r, COLORREF colour) const;
    const uint32_t* bits() const { return m_bits; }
    int width() const { return m_width; }
    int height() const { return m_height; }

private:
    CDC m_dc;
    CBitmap m_bitmap;
    CBitmap* m_old = nullptr;
    uint32_t* m_bits = nullptr;
    int m_width, m_height;
};

// Runs the message loop until nothing is left (or for at least ms).
void PumpMessages(DWORD ms = 0);
// The directory of the build's screenshots (build/<preset>/screens).
std::string ScreensDir();
// Writes the window's pixels as <screens>/<name>.png; false on failure.
bool Screenshot(HWND hwnd, const std::string& name);

// Records every message box: text, type (buttons and icon), prompt id.
struct MessageBoxRecord {
    CString text;
    UINT type;
    UINT id;
};
class MessageBoxRecorder {
public:
    MessageBoxRecorder();
    ~MessageBoxRecorder();
    static std::vector<MessageBoxRecord>& Records();

private:
    AfxMessageBoxHandler m_previous;
};

// A dialog template in memory: DLGTEMPLATE, then its items.
class DialogTemplate {
public:
    DialogTemplate(LPCTSTR title, short cx, short cy, LPCTSTR font = L"MS Shell Dlg", WORD pointSize = 9);
    void Add(LPCTSTR className, LPCTSTR text, WORD id, short x, short y, short cx, short cy, DWORD style);
    const DLGTEMPLATE* Get() const { return reinterpret_cast<const DLGTEMPLATE*>(m_words.data()); }

private:
    void Align();
    void Text(LPCTSTR text);
    std::vector<WORD> m_words;
};
