// The grid's delimited text file: the bytes Save writes (UTF-8 without a
// byte-order mark, CR LF), the rows and columns Load makes of whole lines of
// any length, files of older writers in the ANSI code page, and files that
// leave the grid as it was.
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <string>

#include "LayoutGrid.h"
#include "WinStringConvert.h"

namespace {

// Every file these tests write sits in the test framework's temporary folder under one prefix. A
// name used twice, such as load.csv or ansi.csv, is the same file, so each case overwrites the
// last case's bytes before it loads.
std::string TempPath(const char* name)
{
    return testing::TempDir() + "grid_textfile_" + name;
}

// Converts UTF-8 test bytes into the grid's CString with Utf8ToWide. This lets expectations and
// file paths be written as UTF-8 literals.
CString Wide(const std::string& utf8)
{
    CString out;
    Utf8ToWide(utf8, out);
    return out;
}

// Binary mode writes the bytes exactly as given, with no line-ending translation. The LF-only, CR
// LF and embedded-NUL cases therefore reach Load unchanged. The temporary stream closes at the end
// of the statement, so the file is complete before Load opens it.
void WriteBytes(const std::string& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary) << bytes;
}

// Reads the whole file in binary mode, so the CR LF pairs Save writes are compared byte for byte.
std::string ReadBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// "r,c=text" of every cell, row by row.
std::vector<CString> Cells(const CGridModel& grid)
{
    std::vector<CString> out;
    // Row 0 is included, so the row Load makes of the file's first line shows up as the 0,c
    // entries. A grid with no rows or no columns gives an empty vector, which is what the
    // empty-file case expects.
    for (int r = 0; r < grid.GetRowCount(); ++r)
        for (int c = 0; c < grid.GetColumnCount(); ++c) {
            CString cell;
            cell.Format(_T("%d,%d="), r, c);
            out.push_back(cell + grid.GetItemText(r, c));
        }
    return out;
}

// The expected bytes show each row ending in CR LF, the first row written like any other, and the
// multibyte text written as its UTF-8 bytes with nothing in front of the first field.
TEST(GridTextFile, SaveWritesUtf8LinesWithCrLf)
{
    LayoutGrid grid(2, 2, 1, 0);
    grid.SetItemText(0, 0, _T("A"));
    grid.SetItemText(0, 1, _T("B"));
    grid.SetItemText(1, 0, _T("1"));
    grid.SetItemText(1, 1, Wide("\xe5\xba\x8f\xe5\x8f\xb7"));
    const std::string path = TempPath("save.csv");
    // The same grid is saved twice to one path, and only the separator differs between the two
    // expected byte strings. The second Save replaces the first file's content rather than
    // appending to it.
    ASSERT_TRUE(grid.Save(Wide(path), _T(',')));
    EXPECT_EQ(ReadBytes(path), "A,B\r\n1,\xe5\xba\x8f\xe5\x8f\xb7\r\n");
    ASSERT_TRUE(grid.Save(Wide(path), _T('\t')));
    EXPECT_EQ(ReadBytes(path), "A\tB\r\n1\t\xe5\xba\x8f\xe5\x8f\xb7\r\n");
    // A successful Save posts nothing to messages; the failure tests below expect exactly one
    // entry.
    EXPECT_TRUE(grid.messages.empty());
}

TEST(GridTextFile, LoadMakesColumnsOfTheFirstLineAndRowsOfTheRest)
{
    // Two 5000-character fields plus the separator make a data line of 10001 characters, which
    // must still come back as two whole cells.
    const std::string longText(5000, 'x');
    // The cases fix Load's rules. The first line sets the column count, so "A,B," gives three
    // columns with the last one empty. A later line with fewer fields gets empty cells, and fields
    // beyond the columns are dropped. An empty line becomes a row of empty cells, and a CR before
    // the LF is not kept. A missing final line feed still ends the last row, an empty file gives
    // nothing, and a leading byte-order mark is skipped.
    struct Case {
        const char* name;
        std::string bytes;
        std::vector<std::string> cells;  // "r,c=text", UTF-8
    } cases[] = {
        {"empty line", "A,B\n\nx,y\n", {"0,0=A", "0,1=B", "1,0=", "1,1=", "2,0=x", "2,1=y"}},
        {"crlf", "A,B\r\n\r\nx,y\r\n", {"0,0=A", "0,1=B", "1,0=", "1,1=", "2,0=x", "2,1=y"}},
        {"trailing separator", "A,B,\nx,y,z\n", {"0,0=A", "0,1=B", "0,2=", "1,0=x", "1,1=y", "1,2=z"}},
        {"no last line feed", "A,B\nx,", {"0,0=A", "0,1=B", "1,0=x", "1,1="}},
        {"fields beyond the columns", "A\nx,y,z\n", {"0,0=A", "1,0=x"}},
        {"long line",
         "A,B\n" + longText + "," + longText + "\n",
         {"0,0=A", "0,1=B", "1,0=" + longText, "1,1=" + longText}},
        {"chinese",
         "\xe5\xba\x8f\xe5\x8f\xb7,B\n\xe4\xb8\xad,\xe6\x96\x87\n",
         {"0,0=\xe5\xba\x8f\xe5\x8f\xb7", "0,1=B", "1,0=\xe4\xb8\xad", "1,1=\xe6\x96\x87"}},
        {"empty file", "", {}},
        {"byte-order mark of another writer",
         "\xef\xbb\xbf"
         "A,B\n",
         {"0,0=A", "0,1=B"}},
    };
    for (const Case& c : cases) {
        const std::string path = TempPath("load.csv");
        WriteBytes(path, c.bytes);
        // Each case loads into a grid that already has another shape. The expected cells therefore
        // show that Load replaces the rows and columns rather than filling the old ones.
        LayoutGrid grid(3, 3, 1, 1);
        ASSERT_TRUE(grid.Load(Wide(path), _T(','))) << c.name;
        std::vector<CString> expected;
        for (const std::string& cell : c.cells) expected.push_back(Wide(cell));
        EXPECT_EQ(Cells(grid), expected) << c.name;
        // The format of cell 0,0 is checked only when a column exists, because the empty file
        // leaves no cell to ask.
        if (grid.GetColumnCount() > 0) EXPECT_EQ(grid.GetItemFormat(0, 0), 0x25u) << c.name;
        EXPECT_TRUE(grid.messages.empty()) << c.name;
    }
}

// Uses ';' as the separator and includes an empty column header, empty cells and a row of only
// empty cells. All of them must survive Save followed by Load.
TEST(GridTextFile, RoundTripKeepsEveryText)
{
    LayoutGrid grid;
    grid.InsertColumn(Wide("\xe5\xba\x8f\xe5\x8f\xb7"));
    grid.InsertColumn(_T("Name"));
    grid.InsertColumn(_T(""));
    const std::string longText(3000, 'q');
    const char* rows[][3] = {{"1", "\xe6\xb8\xa9\xe5\xba\xa6", ""}, {"2", longText.c_str(), "z"}, {"", "", ""}};
    for (const auto& row : rows) {
        // The text passed to InsertRow becomes the row's first cell, and the returned index is
        // used for the other two columns.
        const int r = grid.InsertRow(Wide(row[0]));
        grid.SetItemText(r, 1, Wide(row[1]));
        grid.SetItemText(r, 2, Wide(row[2]));
    }
    const std::string path = TempPath("roundtrip.txt");
    ASSERT_TRUE(grid.Save(Wide(path), _T(';')));
    LayoutGrid loaded;
    ASSERT_TRUE(loaded.Load(Wide(path), _T(';')));
    // The comparison also covers the header texts given to InsertColumn, since Load turns the
    // file's first line into row 0.
    EXPECT_EQ(Cells(loaded), Cells(grid));
    // and written again, byte for byte the same
    const std::string again = TempPath("roundtrip2.txt");
    ASSERT_TRUE(loaded.Save(Wide(again), _T(';')));
    // Saving the loaded grid must give the same bytes again. Load must therefore add nothing that
    // Save would write, such as extra rows or trailing separators.
    EXPECT_EQ(ReadBytes(again), ReadBytes(path));
}

// Files of older writers, in the ANSI code page: read as such, written back
// as UTF-8.
TEST(GridTextFile, LoadReadsAnsiFilesThatAreNotUtf8)
{
    // Each case sets the process ANSI code page before loading. Bytes that do not decode as UTF-8
    // are read in that code page, while text that does decode as UTF-8 stays as it is. Save writes
    // UTF-8 with CR LF either way.
    struct Case {
        UINT codePage;
        std::string bytes;
        std::vector<std::string> cells;  // "r,c=text", UTF-8
        std::string saved;               // what Save then writes
    } cases[] = {
        {1252,
         "Name,Wert\nM\xfcller,\xb0"
         "C\n",
         {"0,0=Name", "0,1=Wert", "1,0=M\xc3\xbcller",
          "1,1=\xc2\xb0"
          "C"},
         "Name,Wert\r\nM\xc3\xbcller,\xc2\xb0"
         "C\r\n"},
        {1252,
         "A,B\n\xff\xfe,x\n",
         {"0,0=A", "0,1=B", "1,0=\xc3\xbf\xc3\xbe", "1,1=x"},
         "A,B\r\n\xc3\xbf\xc3\xbe,x\r\n"},
        {936,
         "\xd0\xf2\xba\xc5,B\n\xce\xc2\xb6\xc8,x\n",
         {"0,0=\xe5\xba\x8f\xe5\x8f\xb7", "0,1=B", "1,0=\xe6\xb8\xa9\xe5\xba\xa6", "1,1=x"},
         "\xe5\xba\x8f\xe5\x8f\xb7,B\r\n\xe6\xb8\xa9\xe5\xba\xa6,x\r\n"},
        // text that is UTF-8 stays UTF-8 under any code page
        {936, "\xe4\xb8\xad,B\n", {"0,0=\xe4\xb8\xad", "0,1=B"}, "\xe4\xb8\xad,B\r\n"},
    };
    for (const Case& c : cases) {
        // Load and Save both run while the case's code page is in force. The code page goes back
        // to 1252 right after them, before the results are checked.
        ASSERT_TRUE(SetAnsiCodePage(c.codePage));
        const std::string path = TempPath("ansi.csv");
        WriteBytes(path, c.bytes);
        LayoutGrid grid(2, 2, 1, 1);
        const BOOL loaded = grid.Load(Wide(path), _T(','));
        std::vector<CString> expected;
        for (const std::string& cell : c.cells) expected.push_back(Wide(cell));
        const std::vector<CString> cells = Cells(grid);
        const std::string saved = TempPath("ansi_saved.csv");
        // Save runs before the code page is restored, showing that the written bytes do not depend
        // on the current code page.
        const BOOL written = grid.Save(Wide(saved), _T(','));
        SetAnsiCodePage(1252);
        EXPECT_TRUE(loaded) << c.bytes;
        EXPECT_EQ(cells, expected) << c.bytes;
        EXPECT_TRUE(grid.messages.empty()) << c.bytes;
        EXPECT_TRUE(written) << c.bytes;
        EXPECT_EQ(ReadBytes(saved), c.saved);
    }
    // a lead byte without its second byte is neither UTF-8 nor GBK
    ASSERT_TRUE(SetAnsiCodePage(936));
    // The file ends in a lone lead byte, so Load fails. It must return FALSE, keep the text set
    // before the call, and post exactly one message.
    const std::string path = TempPath("ansi_bad.csv");
    WriteBytes(path, "A,B\nx,\x81");
    LayoutGrid grid(2, 2, 1, 0);
    grid.SetItemText(1, 1, _T("kept"));
    const BOOL loaded = grid.Load(Wide(path), _T(','));
    SetAnsiCodePage(1252);
    EXPECT_FALSE(loaded);
    EXPECT_EQ(grid.GetItemText(1, 1), CString(_T("kept")));
    ASSERT_EQ(grid.messages.size(), 1u);
}

TEST(GridTextFile, UnreadableFilesLeaveTheGridAsItWas)
{
    // The NUL case is built with an explicit length of 10 so the bytes after the NUL are kept; a
    // plain literal would end at it.
    struct Case {
        const char* name;
        bool exists;
        std::string bytes;
        const TCHAR* message;
    } cases[] = {
        {"missing", false, "", _T("File not found.")},
        {"neither utf-8 nor ansi", true, "A,B\n\x81,x\n", _T("Unable to load grid data")},
        {"nul byte", true, std::string("A,B\nx\0y,z\n", 10), _T("Unable to load grid data")},
    };
    for (const Case& c : cases) {
        const std::string path = TempPath(c.name);
        // Removing the file first makes the missing case real even if an earlier run left a file
        // of that name. The other cases then write their bytes afresh.
        std::remove(path.c_str());
        if (c.exists) WriteBytes(path, c.bytes);
        LayoutGrid grid(2, 2, 1, 0);
        grid.SetItemText(1, 1, _T("kept"));
        const std::vector<CString> before = Cells(grid);
        EXPECT_FALSE(grid.Load(Wide(path), _T(','))) << c.name;
        // A failing Load must leave every cell as it was and post one message. A missing file and
        // undecodable content give different first texts.
        EXPECT_EQ(Cells(grid), before) << c.name;
        ASSERT_EQ(grid.messages.size(), 1u) << c.name;
        EXPECT_EQ(grid.messages[0].first, CString(c.message)) << c.name;
    }
    LayoutGrid virtualGrid;
    virtualGrid.SetVirtualMode(TRUE);
    // A grid in virtual mode refuses Load whatever file is named; only the return value is checked
    // here.
    EXPECT_FALSE(virtualGrid.Load(Wide(TempPath("load.csv")), _T(',')));
}

TEST(GridTextFile, SaveToAFolderThatDoesNotExistFails)
{
    LayoutGrid grid(1, 1, 0, 0);
    // A path under folders that do not exist makes Save return FALSE with one message.
    EXPECT_FALSE(grid.Save(Wide(TempPath("no/such/folder/x.csv")), _T(',')));
    ASSERT_EQ(grid.messages.size(), 1u);
    // An empty path also fails; only its return value is checked.
    EXPECT_FALSE(grid.Save(_T(""), _T(',')));
}

}  // namespace
