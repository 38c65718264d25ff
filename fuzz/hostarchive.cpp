// Fuzz target: the plug-in's host archive readers. A table of rows (DWORD key,
// ANSI text, DWORD) is loaded from the bytes; what loads must write and load
// again to the same numbers, and a refused archive leaves the table as it
// was.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "DevTable.h"
#include "OwnerArchive.h"

namespace {

void check(bool condition)
{
    if (!condition) std::abort();
}

std::vector<DWORD> numbers(const CDevTable& t)
{
    std::vector<DWORD> v;
    for (int i = 0; i < t.GetCount(); ++i) {
        v.push_back(t.GetAt(i).GetDWord(0));
        v.push_back(t.GetAt(i).GetDWord(2));
    }
    return v;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 1 << 20) return 0;
    if (CDevRow::GetColumnCount() != 3) {
        CDevRow::SetColumnCount(3);
        CDevRow::SetColumn(0, CDevRow::COLUMN_DWORD, _T("id"), 1);
        CDevRow::SetColumn(1, CDevRow::COLUMN_STRING, _T("name"), 1);
        CDevRow::SetColumn(2, CDevRow::COLUMN_DWORD, _T("value"), 0);
    }
    COwnerArchive archive;
    archive.SvrWrite(data, static_cast<int>(size));
    CDevTable table;
    CDevRow sentinel;
    sentinel.SetDWord(0, 0xC0FFEE);
    table.Add(sentinel);
    const int result = archive.SvrReadObject(table);
    if (result != 0) {
        check(table.GetCount() == 1 && table.GetAt(0).GetDWord(0) == 0xC0FFEE);  // unchanged
        return 0;
    }
    COwnerArchive again;
    check(again.SvrWriteObject(table) == 0);
    if (again.SvrGetLength() >= 2 && again.SvrReadVersion() > CDevRow::kRowVersion) return 0;  // read as newer
    CDevTable back;
    check(again.SvrReadObject(back) == 0);
    check(numbers(back) == numbers(table));
    return 0;
}
