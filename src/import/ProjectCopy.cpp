// ProjectCopy: see ProjectCopy.h.
#include "ProjectCopy.h"

#include "ImportPlatform.h"

namespace {

bool isDigit(XCHAR c)
{
    return c >= '0' && c <= '9';
}

bool isSeparator(XCHAR c)
{
    return c == '\\' || c == '/';
}

}  // namespace

int ProjectCopy::NewerVersionDigits(const CString& path)
{
    const int length = path.GetLength();
    int start = length;  // first character of the last component
    while (start > 0 && !isSeparator(path[start - 1])) --start;
    int dot = -1;
    for (int i = start; i < length; ++i)
        if (path[i] == '.') dot = i;
    // The last dot wins, and at least "ap" plus one digit must follow it: "x.ap" is too short.
    if (dot < 0 || dot + 3 >= length) return -1;
    const XCHAR a = path[dot + 1];
    const XCHAR p = path[dot + 2];
    if ((a != 'a' && a != 'A') || (p != 'p' && p != 'P')) return -1;
    const int digits = dot + 3;
    int value = 0;
    for (int i = digits; i < length; ++i) {
        if (!isDigit(path[i])) return -1;
        // saturates: any longer number is newer anyway
        if (value <= kLastDirectVersion) value = value * 10 + (path[i] - '0');
    }
    // Example "Plant.ap19": value 19 is above 18, so the position of the '1' is returned;
    // "Plant.ap18" gives -1.
    return value > kLastDirectVersion ? digits : -1;
}

CString ProjectCopy::CandidateName(const CString& path, int digits, int n)
{
    // "<name>.ap" is everything before the digits; the dot sits 3 before them.
    CString name = path.Left(digits - 3);
    // Example: "D:\Plant.ap19" with digits after "ap" and n = 2 gives "D:\Plant (2).ap18".
    if (n > 1) {
        CString number;
        number.Format(_T(" (%d)"), n);
        name += number;
    }
    // The ".ap" is taken from the path, so its letter case is kept: "P.AP19" becomes "P.AP18".
    name += path.Mid(digits - 3, 3);
    name += _T("18");
    return name;
}

ProjectCopy::ProjectCopy(const CString& projectPath) : m_strProject(projectPath)
{
    const int digits = NewerVersionDigits(projectPath);
    if (digits < 0) return;
    // Exists moves on to the next number; Failed stops at once; after 100 taken names no copy is
    // made and the project itself is loaded.
    for (int n = 1; n <= kNameTries; ++n) {
        const CString candidate = CandidateName(projectPath, digits, n);
        const ImportPlatform::CreateResult made = ImportPlatform::CopyNewFile(projectPath, candidate);
        if (made == ImportPlatform::CreateResult::Created) {
            m_strCopy = candidate;
            return;
        }
        if (made == ImportPlatform::CreateResult::Failed) return;
    }
}

ProjectCopy::~ProjectCopy()
{
    // Only the copy this object created is removed; the answer of RemoveFile is not checked.
    if (!m_strCopy.IsEmpty()) ImportPlatform::RemoveFile(m_strCopy);
}
