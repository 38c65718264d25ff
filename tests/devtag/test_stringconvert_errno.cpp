// Long GB18030 texts convert whole even when a successful allocation changes
// errno, as the C library may (glibc's malloc leaves ENOMEM when the heap
// cannot grow and it maps the block instead). This program's operator new
// does so on every allocation.
#include <cerrno>
#include <cstdlib>
#include <gtest/gtest.h>
#include <new>
#include <string>

#include "StringConvert.h"

void* operator new(std::size_t size)
{
    void* block = std::malloc(size ? size : 1);
    if (!block) throw std::bad_alloc();
    errno = ENOMEM;
    return block;
}

void operator delete(void* block) noexcept
{
    std::free(block);
}

void operator delete(void* block, std::size_t) noexcept
{
    std::free(block);
}

namespace {

// "温度" 2,000 times: far more than one block of the converter's output, so
// the result grows (and is allocated again) between its calls to iconv.
std::string Repeat(const std::string& piece)
{
    std::string text;
    for (int i = 0; i < 2000; ++i) text += piece;
    return text;
}

std::u16string Repeat(const std::u16string& piece)
{
    std::u16string text;
    for (int i = 0; i < 2000; ++i) text += piece;
    return text;
}

const std::string kGb = Repeat("\xce\xc2\xb6\xc8");
const std::u16string kUtf16 = Repeat(u"\u6e29\u5ea6");

TEST(StringConvertErrno, LongGbTextToUtf16IsWholeAndClean)
{
    std::u16string utf16;
    EXPECT_TRUE(utils::tryGbkToUnicode(kGb, utf16));
    EXPECT_EQ(utf16.size(), kUtf16.size());
    EXPECT_TRUE(utf16 == kUtf16);
}

TEST(StringConvertErrno, LongUtf16TextToGbIsWholeAndClean)
{
    std::string gb;
    EXPECT_TRUE(utils::tryUnicodeToGbk(kUtf16, gb));
    EXPECT_EQ(gb.size(), kGb.size());
    EXPECT_TRUE(gb == kGb);
}

}  // namespace
