// Internal: the platform part of WinStringConvert. src/win/ converts with
// MultiByteToWideChar / WideCharToMultiByte (flags 0), src/posix/ with iconv,
// replacing what cannot be converted as Windows does ('?' in the ANSI and
// GB18030 code pages, U+FFFD in UTF-8 and UTF-16).
#pragma once

#include <cstddef>
#include <string>

#include "Afx.h"

namespace TextCodePage {

enum class Encoding {
    ansi,
    utf8,
    gb18030
};

using WideText = std::basic_string<XCHAR>;

// Converts the n bytes at in (no terminator needed, none read) into out,
// replacing it. False when the system has no converter (out empty).
bool toUtf16(Encoding encoding, const char* in, size_t n, WideText& out);
// Converts the n units at in into out, replacing it. False when the system
// has no converter (out empty).
bool fromUtf16(Encoding encoding, const XCHAR* in, size_t n, std::string& out);

UINT ansiCodePage();
bool setAnsiCodePage(UINT codePage);

}  // namespace TextCodePage
