// The panel stand-in's MFC-compatible string and array classes.
#include <gtest/gtest.h>
#include <string>

#include "VexaMfc.h"

// Every default-constructed or emptied CString points at the one shared _afxPchNil buffer. A null
// pointer also gives a string of length 0.
TEST(PanelCString, EmptyStringIsTheSharedNil)
{
    CString a, b;
    EXPECT_EQ(static_cast<const char*>(a), _afxPchNil);
    EXPECT_EQ(static_cast<const char*>(b), _afxPchNil);
    EXPECT_TRUE(a.IsEmpty());
    a = "x";
    a.Empty();
    EXPECT_EQ(static_cast<const char*>(a), _afxPchNil);
    CString fromNull(static_cast<const char*>(nullptr));
    EXPECT_EQ(fromNull.GetLength(), 0);
    // Writing through a buffer never touches the shared empty string.
    CString c;
    // GetBuffer(0) on an empty string must hand out a buffer of its own. A write through it
    // therefore cannot change _afxPchNil, whose first byte is checked below.
    char* p = c.GetBuffer(0);
    EXPECT_NE(p, _afxPchNil);
    c.ReleaseBuffer();
    EXPECT_EQ(_afxPchNil[0], '\0');
}

TEST(PanelCString, CopyAssignConcatenate)
{
    CString a("abc");
    CString b(a);
    b += "def";
    EXPECT_STREQ(a, "abc");
    EXPECT_STREQ(b, "abcdef");
    // The string is its own source here, so it must be read before it is changed: "abcdef"
    // appended to itself gives the 12 characters "abcdefabcdef".
    b += b;  // appending itself
    EXPECT_STREQ(b, "abcdefabcdef");
    b = b;  // self-assignment
    EXPECT_EQ(b.GetLength(), 12);
    // b.Left(3) is "abc", so the chain builds "abc" + "-" + "abc" + 'z' = "abc-abcz".
    CString c = a + "-" + b.Left(3) + 'z';
    EXPECT_STREQ(c, "abc-abcz");
    EXPECT_TRUE(c == "abc-abcz");
    EXPECT_TRUE("abc" == a);
    EXPECT_TRUE(a != b);
    EXPECT_TRUE(CString("a") < CString("b"));
    // The moved-from string is left empty.
    CString moved(std::move(c));
    EXPECT_STREQ(moved, "abc-abcz");
    EXPECT_TRUE(c.IsEmpty());
    CString part("abcdef", 3);
    EXPECT_STREQ(part, "abc");
    CString repeated('x', 3);
    EXPECT_STREQ(repeated, "xxx");
    // Assigning a piece of itself.
    CString self("hello world");
    // The pointer aims into self's own buffer, at offset 6 ("world"), so the assignment must copy
    // the text before it frees the old buffer.
    self = static_cast<const char*>(self) + 6;
    EXPECT_STREQ(self, "world");
}

TEST(PanelCString, SearchAndPieces)
{
    CString s("a.b.c");
    EXPECT_EQ(s.Find('.'), 1);
    EXPECT_EQ(s.Find('.', 2), 3);
    EXPECT_EQ(s.Find("b.c"), 2);
    EXPECT_EQ(s.Find('x'), -1);
    // A start index past the end gives -1 and does not read beyond the string.
    EXPECT_EQ(s.Find('.', 99), -1);
    EXPECT_EQ(s.ReverseFind('.'), 3);
    EXPECT_STREQ(s.Left(3), "a.b");
    // Lengths and starts out of range are clamped: Left(-1) gives "", Right(99) the whole string,
    // Mid(9) gives "", and Mid(-3, 2) starts at 0, giving "a.".
    EXPECT_STREQ(s.Left(-1), "");
    EXPECT_STREQ(s.Right(1), "c");
    EXPECT_STREQ(s.Right(99), "a.b.c");
    EXPECT_STREQ(s.Mid(2), "b.c");
    EXPECT_STREQ(s.Mid(2, 1), "b");
    EXPECT_STREQ(s.Mid(9), "");
    EXPECT_STREQ(s.Mid(-3, 2), "a.");
    EXPECT_EQ(s.GetAt(1), '.');
    // Index 5 equals the length, so GetAt returns the terminating '\0'.
    EXPECT_EQ(s.GetAt(5), '\0');
    // Replace returns the number of matches replaced (2), and the string grows from 5 to 7
    // characters.
    EXPECT_EQ(s.Replace(".", "::"), 2);
    EXPECT_STREQ(s, "a::b::c");
}

TEST(PanelCString, TrimCaseBufferFormat)
{
    CString s(" \t Ab c \n");
    // With no argument, TrimLeft drops the space and tab, and TrimRight drops the newline and
    // space.
    s.TrimLeft();
    EXPECT_STREQ(s, "Ab c \n");
    s.TrimRight();
    EXPECT_STREQ(s, "Ab c");
    s.MakeUpper();
    EXPECT_STREQ(s, "AB C");
    s.MakeLower();
    EXPECT_STREQ(s, "ab c");
    EXPECT_EQ(s.CompareNoCase("AB C"), 0);
    EXPECT_LT(s.Compare("ab d"), 0);
    CString t("xxabxx");
    t.TrimLeft('x');
    t.TrimRight('x');
    EXPECT_STREQ(t, "ab");

    CString b;
    // GetBuffer(10) leaves room for 10 characters plus the terminator, hence the size 11 for
    // snprintf. ReleaseBuffer() with no length measures up to the '\0' and gets 10.
    char* p = b.GetBuffer(10);
    std::snprintf(p, 11, "%s", "0123456789");
    b.ReleaseBuffer();
    EXPECT_EQ(b.GetLength(), 10);
    b.GetBuffer(4);
    // ReleaseBuffer(4) cuts the string at 4 characters, and GetBufferSetLength(2) then keeps the
    // first two, "01".
    b.ReleaseBuffer(4);
    EXPECT_STREQ(b, "0123");
    EXPECT_EQ(b.GetBufferSetLength(2)[0], '0');
    EXPECT_EQ(b.GetLength(), 2);
    b.SetAt(0, 'Z');
    EXPECT_STREQ(b, "Z1");

    CString f;
    f.Format("%d-%s-%.1f", 42, "x", 2.5);
    EXPECT_STREQ(f, "42-x-2.5");
    std::string longText(5000, 'q');
    // A result of 5000 characters comes through whole, so Format is not limited to a small fixed
    // buffer.
    f.Format("%s", longText.c_str());
    EXPECT_EQ(f.GetLength(), 5000);
}

TEST(PanelArrays, StringArray)
{
    CStringArray a;
    // Add returns the index of the new element.
    EXPECT_EQ(a.Add("one"), 0);
    EXPECT_EQ(a.Add(CString("two")), 1);
    a.SetSize(4);
    EXPECT_EQ(a.GetSize(), 4);
    EXPECT_TRUE(a[3].IsEmpty());
    a.SetAt(3, "four");
    // Two copies of "ins" go in at index 1, so "two" moves from index 1 to 3 and the size goes
    // from 4 to 6.
    a.InsertAt(1, "ins", 2);
    ASSERT_EQ(a.GetSize(), 6);
    EXPECT_STREQ(a[1], "ins");
    EXPECT_STREQ(a[3], "two");
    a.RemoveAt(1, 2);
    EXPECT_STREQ(a.GetAt(1), "two");
    // Each argument refers to storage that Add may reallocate. All 100 copies must still read
    // "one", giving 4 + 100 = 104 elements.
    for (int i = 0; i < 100; ++i) a.Add(a[0]);  // an element of the array itself, while it grows
    EXPECT_EQ(a.GetSize(), 104);
    EXPECT_STREQ(a[103], "one");
    CStringArray b;
    b.Copy(a);
    // Appending the array to itself doubles it: 104 to 208.
    b.Append(b);
    EXPECT_EQ(b.GetSize(), 208);
    a.SetSize(1);
    EXPECT_EQ(a.GetUpperBound(), 0);
    // Past GetUpperBound, GetAt throws std::out_of_range.
    EXPECT_THROW(a.GetAt(1), std::out_of_range);
    a.RemoveAll();
    EXPECT_TRUE(a.IsEmpty());
}

TEST(PanelArrays, ByteArray)
{
    CByteArray a;
    // SetSize fills with zeros. Trace: [0,7,0], then Add(9) gives [0,7,0,9], then two 5s at the
    // front give [5,5,0,7,0,9].
    a.SetSize(3);
    EXPECT_EQ(a[0], 0);
    a[1] = 7;
    a.Add(9);
    a.InsertAt(0, 5, 2);
    ASSERT_EQ(a.GetSize(), 6);
    EXPECT_EQ(a.GetAt(0), 5);
    EXPECT_EQ(a.GetAt(3), 7);
    EXPECT_EQ(a.GetAt(5), 9);
    a.Append(a);
    EXPECT_EQ(a.GetSize(), 12);
    EXPECT_EQ(a.GetAt(11), 9);
    // A count that runs past the end removes only the elements that are left.
    a.RemoveAt(0, 100);
    EXPECT_EQ(a.GetSize(), 0);
    CByteArray b;
    b.SetSize(70000);
    b[69999] = 1;
    a.Copy(b);
    EXPECT_EQ(a.GetAt(69999), 1);
    // A negative index throws, as an index past the end does.
    EXPECT_THROW(a.ElementAt(-1), std::out_of_range);
}

TEST(PanelArrays, TypedArrayOfObjects)
{
    CArray<std::string, const std::string&> a;
    a.SetSize(2);
    a[1] = "x";
    a.Add("y");
    // Inserting at 5 in an array of 3 first grows it to 5 with default strings, so the size
    // becomes 6. RemoveAt(2, 3) then drops "y" and the two fillers, leaving ["", "x", "z"].
    a.InsertAt(5, "z");
    EXPECT_EQ(a.GetSize(), 6);
    EXPECT_EQ(a[5], "z");
    a.RemoveAt(2, 3);
    EXPECT_EQ(a.GetSize(), 3);
    EXPECT_EQ(a[2], "z");
    a.Append(a);
    EXPECT_EQ(a.GetSize(), 6);
}
