// CFileDialog: the system's open and save dialogs (GetOpenFileNameW,
// GetSaveFileNameW; the user links comdlg32). The filter takes MFC's form
// "text|pattern|...||"; the flags are OFN_* (OFN_EXPLORER is always added:
// the resizable dialog of current Windows).
#pragma once

#include <vector>

#include "AfxWnd.h"
// after <windows.h>, which AfxWnd.h brings
#include <commdlg.h>

class CFileDialog {
public:
    CFileDialog(BOOL openFileDialog, LPCTSTR defaultExt = nullptr, LPCTSTR fileName = nullptr,
                DWORD flags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, LPCTSTR filter = nullptr, CWnd* parent = nullptr);
    CFileDialog(const CFileDialog&) = delete;
    CFileDialog& operator=(const CFileDialog&) = delete;

    // IDOK when a file was chosen, else IDCANCEL.
    INT_PTR DoModal();
    // The chosen file's full path.
    CString GetPathName() const { return CString(m_file.data()); }

    OPENFILENAMEW m_ofn{};

    // "a|b||" as the system takes it: "a\0b\0\0".
    static std::vector<wchar_t> FilterText(LPCTSTR filter);

private:
    BOOL m_bOpen;
    CString m_strDefaultExt;
    std::vector<wchar_t> m_filter;
    std::vector<wchar_t> m_file;
};
