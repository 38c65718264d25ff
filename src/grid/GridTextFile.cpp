// CGridLayout: the delimited text file. One line per row (the heading row
// first), cells joined by the separator; written as UTF-8 without a
// byte-order mark and CR LF line ends. A file that is not UTF-8 is read in the
// ANSI code page, as older writers wrote it. Lines are read whole, however
// long; a line may end in LF alone. A file that cannot be read, or is neither
// UTF-8 nor ANSI text, leaves the grid as it was.
#include <climits>
#include <memory>
#include <string>
#include <vector>

#include "GridFileOpen.h"
#include "GridLayout.h"
#include "WinStringConvert.h"

namespace {

const TCHAR SaveFailed[] = _T("Unable to save grid list");
const TCHAR LoadFailed[] = _T("Unable to load grid data");
constexpr UINT MessageOk = 0x0;            // MB_OK
constexpr UINT MessageExclamation = 0x30;  // MB_ICONEXCLAMATION

// A file's lines cut into fields.
using Lines = std::vector<std::vector<CString>>;

// Cuts text into lines and fields. A trailing separator before a line feed
// gives an empty last field; at the very end of a text without a line feed
// it gives none. Text after the last line feed is a line of its own.
Lines SplitFields(const CString& text, TCHAR separator)
{
    Lines lines;
    const TCHAR* p = text.GetString();
    const TCHAR* end = p + text.GetLength();
    while (p < end) {
        std::vector<CString> fields;
        const TCHAR* start = p;
        for (;; ++p) {
            if (p == end) {
                if (p > start || fields.empty()) fields.emplace_back(start, static_cast<int>(p - start));
                break;
            }
            if (*p == _T('\n') || *p == separator) {
                const TCHAR* fieldEnd = p;
                if (*p == _T('\n') && fieldEnd > start && fieldEnd[-1] == _T('\r')) --fieldEnd;
                fields.emplace_back(start, static_cast<int>(fieldEnd - start));
                if (*p == _T('\n')) {
                    ++p;
                    break;
                }
                start = p + 1;
            }
        }
        lines.push_back(std::move(fields));
    }
    return lines;
}

// The file's text: UTF-8, else the ANSI code page; false for neither, or for
// a NUL byte.
bool DecodeText(const std::string& bytes, CString& text)
{
    if (bytes.find('\0') != std::string::npos) return false;
    return Utf8ToWide(bytes, text) == TEXT_CONVERT_OK || AnsiToWide(bytes, text) == TEXT_CONVERT_OK;
}

}  // namespace

// Opens the file; a failure is reported as MFC reports its file exceptions.
CGridLayout::FilePtr CGridLayout::OpenReported(LPCTSTR fileName, bool write)
{
    int cause = CFileException::none;
    FilePtr file(GridFile::Open(fileName, write, cause));
    if (!file) {
        CFileException error(cause, -1, fileName);
        TCHAR message[256];
        error.GetErrorMessage(message, 256);
        ShowMessage(message, MessageExclamation);
    }
    return file;
}

BOOL CGridLayout::Save(LPCTSTR fileName, TCHAR separator)
{
    CString text;
    const TCHAR sep[2] = {separator, 0};
    for (int row = 0; row < m_nRows; ++row)
        for (int col = 0; col < m_nCols; ++col) {
            text += GetItemText(row, col);
            text += col + 1 < m_nCols ? sep : _T("\r\n");
        }
    std::string bytes;
    if (WideToUtf8(text, bytes) != TEXT_CONVERT_OK) {
        ShowMessage(SaveFailed, MessageOk);
        return FALSE;
    }
    FilePtr file = OpenReported(fileName, true);
    if (!file) return FALSE;
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file.get()) == bytes.size();
    if (std::fclose(file.release()) != 0 || !written) {
        ShowMessage(SaveFailed, MessageOk);
        return FALSE;
    }
    return TRUE;
}

BOOL CGridLayout::Load(LPCTSTR fileName, TCHAR separator)
{
    if (m_pRowKeeper != nullptr) return FALSE;  // a tree grid's rows are its tree's; a file has no tree
    if (m_bVirtualMode) return FALSE;
    FilePtr file = OpenReported(fileName, false);
    if (!file) return FALSE;
    // the whole file first: a read error or bytes that are no text change nothing
    std::string bytes;
    char buffer[65536];
    size_t got = 0;
    while ((got = std::fread(buffer, 1, sizeof buffer, file.get())) > 0) bytes.append(buffer, got);
    CString text;
    if (std::ferror(file.get()) || !DecodeText(bytes, text)) {
        ShowMessage(LoadFailed, MessageOk);
        return FALSE;
    }
    file.reset();
    // a byte-order mark that another program wrote is not part of the first heading
    if (text.GetLength() > 0 && text[0] == 0xFEFF) text = text.Mid(1);
    const Lines lines = SplitFields(text, separator);

    DeleteAllItems();
    if (!lines.empty()) {
        if (!AddHeadingColumns(lines[0], DT_CENTER | DT_VCENTER | DT_SINGLELINE)) {
            ShowMessage(LoadFailed, MessageOk);
            return FALSE;
        }
        for (size_t line = 1; line < lines.size(); ++line) {
            const std::vector<CString>& fields = lines[line];
            const int row = InsertRow(fields[0], -1);
            if (row < 0) break;
            for (size_t col = 1; col < fields.size() && col < static_cast<size_t>(m_nCols); ++col)
                SetItemText(row, static_cast<int>(col), fields[col]);
        }
    }
    AutoSizeColumns(static_cast<UINT>(m_nAutoSizeColumnStyle));
    return TRUE;
}

BOOL CGridLayout::AddHeadingColumns(const std::vector<CString>& headings, UINT format)
{
    const int count = static_cast<int>(headings.size());
    if (m_nCols != 0 || headings.size() > static_cast<size_t>(INT_MAX)) return FALSE;
    if ((m_nRows == 0 && !SetRowCount(1)) || !SetColumnCount(count)) return FALSE;
    // as InsertColumn would make each: the heading, the format down the
    // column, the heading's width (the order is the identity after a new
    // column count)
    for (int col = 0; col < count; ++col) {
        const CString& heading = headings[static_cast<size_t>(col)];
        SetItemText(0, col, heading);
        for (int row = 0; row < m_nRows; ++row)
            if (CGridCellBase* cell = GetCell(row, col)) cell->SetFormat(format);
        CGridCellBase* headingCell = GetCell(0, col);
        m_arColWidths[static_cast<size_t>(col)] =
            headingCell ? static_cast<UINT>(headingCell->GetTextExtent(heading).cx) : 0;
    }
    ResetScrollBars();
    Refresh();
    return TRUE;
}
