/*
 * Every exported conversion is built on one of three helpers over TextCodePage: toWide for bytes
 * to UTF-16, fromWide for UTF-16 to bytes, and through for byte to byte by way of a CString. Each
 * helper converts, then converts the result back and compares it with its input to tell an exact
 * result from a lossy one. The code-page getter and setter pass straight to TextCodePage.
 */
#include "WinStringConvert.h"

#include "TextCodePage.h"

namespace {

using TextCodePage::Encoding;
using TextCodePage::WideText;

// Bytes -> CString up to the first NUL. Exact when nothing was cut and the
// text converts back to the same bytes (the system replaces what it cannot
// convert, so a replaced byte never converts back).
int toWide(Encoding encoding, const std::string& in, CString& out)
{
    WideText wide;
    // A false toUtf16 means there is no converter, so the answer is FAILED with an empty output.
    if (!TextCodePage::toUtf16(encoding, in.data(), in.size(), wide)) {
        out.Empty();
        return TEXT_CONVERT_FAILED;
    }
    std::string back;
    // The round trip covers the whole wide text before the NUL cut below, so a NUL alone does not
    // clear exact; cut reports it on its own.
    const bool exact = TextCodePage::fromUtf16(encoding, wide.data(), wide.size(), back) && back == in;
    const size_t nul = wide.find(XCHAR(0));
    const bool cut = nul != WideText::npos;
    // Example: the bytes a, b, NUL, c give four wide characters with nul at 2, so out is "ab" and
    // the answer is LOSSY.
    out = CString(wide.data(), static_cast<int>(cut ? nul : wide.size()));
    return exact && !cut ? TEXT_CONVERT_OK : TEXT_CONVERT_LOSSY;
}

// CString -> bytes of its whole length (NULs included).
int fromWide(Encoding encoding, const CString& in, std::string& out)
{
    const WideText& wide = in.str();
    std::string bytes;
    // All wide.size() characters are converted, so a NUL inside the text becomes a zero byte
    // instead of ending it.
    if (!TextCodePage::fromUtf16(encoding, wide.data(), wide.size(), bytes)) {
        out.clear();
        return TEXT_CONVERT_FAILED;
    }
    WideText back;
    // A character the target code page cannot hold comes back as something else, which gives
    // LOSSY; out still receives the bytes.
    const bool exact = TextCodePage::toUtf16(encoding, bytes.data(), bytes.size(), back) && back == wide;
    out.swap(bytes);
    return exact ? TEXT_CONVERT_OK : TEXT_CONVERT_LOSSY;
}

// Two steps through UTF-16; the worse of the two results.
int through(Encoding from, Encoding to, const std::string& in, std::string& out)
{
    CString wide;
    const int first = toWide(from, in, wide);
    // Only FAILED stops here; a LOSSY first step still goes on to the second.
    if (first == TEXT_CONVERT_FAILED) {
        out.clear();
        return first;
    }
    const int second = fromWide(to, wide, out);
    // Example: a LOSSY first step and an OK second step give LOSSY, while a FAILED second step
    // gives FAILED.
    return second != TEXT_CONVERT_OK ? second : first;
}

}  // namespace

int AnsiToWide(const std::string& in, CString& out)
{
    return toWide(Encoding::ansi, in, out);
}

int WideToAnsi(const CString& in, std::string& out)
{
    return fromWide(Encoding::ansi, in, out);
}

int WideToUtf8(const CString& in, std::string& out)
{
    return fromWide(Encoding::utf8, in, out);
}

int Utf8ToWide(const std::string& in, CString& out)
{
    return toWide(Encoding::utf8, in, out);
}

int Gb18030ToWide(const std::string& in, CString& out)
{
    return toWide(Encoding::gb18030, in, out);
}

int WideToGb18030(const CString& in, std::string& out)
{
    return fromWide(Encoding::gb18030, in, out);
}

int AnsiToUtf8(const std::string& in, std::string& out)
{
    return through(Encoding::ansi, Encoding::utf8, in, out);
}

int Utf8ToAnsi(const std::string& in, std::string& out)
{
    return through(Encoding::utf8, Encoding::ansi, in, out);
}

int Utf8ToGb18030(const std::string& in, std::string& out)
{
    return through(Encoding::utf8, Encoding::gb18030, in, out);
}

int Gb18030ToUtf8(const std::string& in, std::string& out)
{
    return through(Encoding::gb18030, Encoding::utf8, in, out);
}

UINT GetAnsiCodePage()
{
    return TextCodePage::ansiCodePage();
}

bool SetAnsiCodePage(UINT codePage)
{
    return TextCodePage::setAnsiCodePage(codePage);
}
