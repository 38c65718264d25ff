/*
 * Wraps the system open and save file dialogs: the constructor turns a '|'-separated filter into
 * the double-NUL form the dialog reads, fills a fixed path buffer and points m_ofn at these member
 * buffers, and DoModal runs the chosen dialog. Because m_ofn holds pointers into m_filter, m_file
 * and m_strDefaultExt, those buffers must stay where they are until the dialog has run.
 */
#include "AfxFileDialog.h"

#include <cwchar>

namespace {
constexpr size_t kPathRoom = 32768;  // the longest path the system takes
}

// Each '|' becomes a NUL and two NULs are appended, so "Text|*.txt|" becomes "Text\0*.txt\0\0\0";
// a null filter gives an empty vector, which the constructor turns into no filter at all.
std::vector<wchar_t> CFileDialog::FilterText(LPCTSTR filter)
{
    std::vector<wchar_t> text;
    if (filter == nullptr) return text;
    for (const wchar_t* c = filter; *c != 0; ++c) text.push_back(*c == L'|' ? L'\0' : *c);
    text.push_back(L'\0');
    text.push_back(L'\0');
    return text;
}

CFileDialog::CFileDialog(BOOL openFileDialog, LPCTSTR defaultExt, LPCTSTR fileName, DWORD flags, LPCTSTR filter,
                         CWnd* parent)
    : m_bOpen(openFileDialog), m_strDefaultExt(defaultExt ? defaultExt : L""), m_filter(FilterText(filter)),
      m_file(kPathRoom, L'\0')
{
    // m_file starts all zeros and at most kPathRoom - 1 characters are copied, so the last element
    // stays a terminating NUL even for an overlong name.
    if (fileName != nullptr) std::wcsncpy(m_file.data(), fileName, kPathRoom - 1);
    m_ofn.lStructSize = sizeof(OPENFILENAMEW);
    m_ofn.hwndOwner = parent ? parent->m_hWnd : nullptr;
    m_ofn.lpstrFilter = m_filter.empty() ? nullptr : m_filter.data();
    m_ofn.nFilterIndex = 1;
    m_ofn.lpstrFile = m_file.data();
    m_ofn.nMaxFile = static_cast<DWORD>(kPathRoom);
    m_ofn.lpstrDefExt = m_strDefaultExt.IsEmpty() ? nullptr : m_strDefaultExt.GetString();
    m_ofn.Flags = flags | OFN_EXPLORER;
}

INT_PTR CFileDialog::DoModal()
{
    // Any false result, whether the user cancelled or the call failed, is reported as IDCANCEL.
    const BOOL chosen = m_bOpen ? ::GetOpenFileNameW(&m_ofn) : ::GetSaveFileNameW(&m_ofn);
    return chosen ? IDOK : IDCANCEL;
}
