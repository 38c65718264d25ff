// Opening the grid's text files by their UTF-16 names: _wfopen on Windows
// (win/GridFileOpen.cpp), the UTF-8 name natively (posix/GridFileOpen.cpp).
#pragma once

#include <cstdio>

#include "Afx.h"

namespace GridFile {
// Opens name for binary reading or writing (created or truncated); null on
// failure, with cause set to a CFileException cause.
std::FILE* Open(LPCTSTR name, bool write, int& cause);
}
