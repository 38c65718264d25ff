// The plug-in's text conversions between UTF-16 CString texts and the byte
// encodings it meets: the system's ANSI code page (the host's narrow
// interfaces), UTF-8 (the configuration blob, AGLink) and GB18030 (older
// configuration texts).
//
// Each function replaces its output and answers
//   TEXT_CONVERT_OK      the whole input was converted exactly;
//   TEXT_CONVERT_LOSSY   the output is the system's conversion, but something
//                        did not survive: invalid input bytes or characters
//                        the target cannot hold (replacement characters), or
//                        a byte-to-UTF-16 result cut at its first NUL;
//   TEXT_CONVERT_FAILED  no converter for the code page: the output is empty.
// Inputs are read by their length only (no terminator is needed). Byte to
// UTF-16 conversions end the text at its first NUL character; UTF-16 to byte
// conversions keep zero bytes where the input had NULs.
//
// GB18030 is code page 54936; where the system lacks it (wine 8) code page
// 936 (GBK, no four-byte range) is used. The ANSI code page is the system's on
// Windows and a setting natively (SetAnsiCodePage).
#pragma once

#include <string>

#include "Afx.h"

enum : int {
    TEXT_CONVERT_OK = 0,
    TEXT_CONVERT_LOSSY = 1,
    TEXT_CONVERT_FAILED = -1,
};

int AnsiToWide(const std::string& in, CString& out);
int WideToAnsi(const CString& in, std::string& out);
int WideToUtf8(const CString& in, std::string& out);
int Utf8ToWide(const std::string& in, CString& out);
int Gb18030ToWide(const std::string& in, CString& out);
int WideToGb18030(const CString& in, std::string& out);
int AnsiToUtf8(const std::string& in, std::string& out);
int Utf8ToAnsi(const std::string& in, std::string& out);
int Utf8ToGb18030(const std::string& in, std::string& out);
int Gb18030ToUtf8(const std::string& in, std::string& out);

// The ANSI code page in use (GetACP on Windows).
UINT GetAnsiCodePage();
// Natively: selects the ANSI code page, 936 or 1252 (the default); false,
// nothing changed, for any other. On Windows the system decides: false.
bool SetAnsiCodePage(UINT codePage);
