// Opening the grid's text files by their UTF-16 names: _wfopen on Windows
// (win/GridFileOpen.cpp), the UTF-8 name natively (posix/GridFileOpen.cpp).
#pragma once

#include <cerrno>
#include <cstdio>
#include <memory>

#include "Afx.h"

namespace GridFile {
// Opens name for binary reading or writing (created or truncated); null on
// failure, with cause set to a CFileException cause.
std::FILE* Open(LPCTSTR name, bool write, int& cause);

// The CFileException cause of an errno value.
inline int CauseOf(int error)
{
    return error == ENOENT   ? CFileException::fileNotFound
           : error == EACCES ? CFileException::accessDenied
                             : CFileException::genericException;
}

struct Closer {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using FilePtr = std::unique_ptr<std::FILE, Closer>;
}
