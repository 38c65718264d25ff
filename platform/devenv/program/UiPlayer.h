// The engineer's hands in devenv.exe: plays steps on the plug-in's dialogs
// from a second thread while the main thread sits in an export whose modal
// dialogs run their own message loops. Everything goes through window
// messages to windows of this process, as a person's clicks and typing
// would; nothing reaches into the plug-in's objects.
//
// Steps (the words after "ui" in a devenv script):
//   wait ID [SECONDS]      a visible dialog of this process with a control ID
//                          appears; it becomes the current dialog (default 30 s)
//   text ID TEXT           the control's text (WM_SETTEXT, then EN_CHANGE)
//   ip ID A.B.C.D          an IP address control's address; "-" clears it
//   pick ID TEXT           a combo box's entry by its exact text (CBN_SELCHANGE)
//   check ID 0|1           a check box's state (BM_SETCHECK, then BN_CLICKED)
//   click ID               a button press (BM_CLICK, posted)
//   click-at ID X Y        a left click at client point X,Y of the control
//   dblclick-at ID X Y     a double click there
//   check-found ID         a click on the check box of the selected row of
//                          tree grid ID (the row "Find next" went to): the box
//                          stands just left of the row's highlighted text
//   expect-text ID TEXT    the control's text (checked for up to 5 s)
//   expect-contains ID TEXT  the control's text holds TEXT
//   shot NAME              the current dialog as NAME.png in the screens folder
//   message TEXT           a message box appears whose text holds TEXT; OK
//   gone                   the current dialog has closed
//   sleep MS
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

namespace DevEnv {

class UiPlayer {
public:
    explicit UiPlayer(std::string screensDir) : m_screens(std::move(screensDir)) {}

    // Queues one step (the words after "ui"); false when it is not one.
    bool add(const std::vector<std::string>& words);
    bool empty() const { return m_steps.empty(); }

    // Plays the queued steps on a second thread while call() runs on this
    // one, then empties the queue. A step that fails ends the play: the
    // dialogs still open are cancelled so that call() can return. Returns
    // the number of failed steps (0 or 1), and prints every step.
    template <typename Call> int play(Call call)
    {
        _Start();
        call();
        return _Finish();
    }

private:
    void _Start();
    int _Finish();
    static DWORD WINAPI _Thread(LPVOID self);
    bool _Run(const std::vector<std::string>& step);
    HWND _Control(int id);
    bool _WaitDialog(int id, DWORD ms);
    bool _Shot(const std::string& name);
    bool _CheckFound(HWND grid);
    bool _Message(const std::string& text);
    void _CancelAll();
    // The client area's pixels (top-down BGRX) of a window; false when empty.
    static bool _Capture(HWND hwnd, int& width, int& height, std::vector<uint32_t>& pixels);

    std::string m_screens;
    std::vector<std::vector<std::string>> m_steps;
    HANDLE m_thread = nullptr;
    HWND m_dialog = nullptr;
    int m_failures = 0;
};

}  // namespace DevEnv
