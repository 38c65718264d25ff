// On Windows the grid's files are opened by their UTF-16 names.
#include "GridFileOpen.h"

#include <cerrno>
#include <cstdio>

namespace GridFile {

std::FILE* Open(LPCTSTR name, bool write, int& cause)
{
    if (name == nullptr || name[0] == 0) {
        cause = CFileException::badPath;
        return nullptr;
    }
    std::FILE* file = _wfopen(name, write ? L"wb" : L"rb");
    if (file == nullptr) cause = CauseOf(errno);
    return file;
}

}  // namespace GridFile
