// Natively the grid's files are opened by their UTF-8 names.
#include "GridFileOpen.h"

#include <cerrno>
#include <string>

#include "WinStringConvert.h"

namespace GridFile {

std::FILE* Open(LPCTSTR name, bool write, int& cause)
{
    std::string path;
    if (name == nullptr || name[0] == 0 || WideToUtf8(CString(name), path) != TEXT_CONVERT_OK) {
        cause = CFileException::badPath;
        return nullptr;
    }
    std::FILE* file = std::fopen(path.c_str(), write ? "wb" : "rb");
    if (file == nullptr) cause = CauseOf(errno);
    return file;
}

}  // namespace GridFile
