// Arrays, maps, run-time classes and exceptions of the MFC-like layer.
#include <gtest/gtest.h>
#include <set>

#include "Afx.h"
#include "support/MfcTestSupport.h"

namespace {

TEST(MfcArray, GrowsInsertsAndRemoves)
{
    CDWordArray a;
    // Add returns the index the new element received.
    EXPECT_EQ(a.Add(1), 0);
    EXPECT_EQ(a.Add(2), 1);
    // InsertAt(1, 9, 2) inserts two copies of 9 at index 1 and shifts the old 2 up to index 3.
    a.InsertAt(1, 9, 2);  // 1 9 9 2
    ASSERT_EQ(a.GetSize(), 4);
    EXPECT_EQ(a[1], 9u);
    EXPECT_EQ(a[3], 2u);
    // With 4 elements, index 6 leaves indices 4 and 5 as zero-filled gap and makes the size 7.
    a.InsertAt(6, 5);  // beyond the end: grows, the gap is 0
    ASSERT_EQ(a.GetSize(), 7);
    EXPECT_EQ(a[4], 0u);
    EXPECT_EQ(a[6], 5u);
    // Removing two from index 1 takes out both 9s, leaving 1 2 0 0 5.
    a.RemoveAt(1, 2);
    EXPECT_EQ(a.GetSize(), 5);
    EXPECT_EQ(a.GetUpperBound(), 4);
    a.SetAtGrow(9, 3);
    EXPECT_EQ(a.GetSize(), 10);
    // Shrinking to 2 keeps the first two elements, 1 and 2.
    a.SetSize(2);
    EXPECT_EQ(a[1], 2u);
    CDWordArray b;
    b.Copy(a);
    // b holds 1 2; appending itself gives 1 2 1 2, and the result is the index of the first
    // appended element, 2.
    EXPECT_EQ(b.Append(b), 2);  // appending itself
    EXPECT_EQ(b.GetSize(), 4);
    EXPECT_EQ(b[3], 2u);
}

TEST(MfcArray, IndexOrCountOutsideTheArrayThrowsInvalidArg)
{
    CStringArray a;
    a.Add(_T("x"));
    using plugintest::throwsInvalidArg;
    // With one element, index 1 is past the end.
    EXPECT_TRUE(throwsInvalidArg([&] { a.GetAt(1); }));
    EXPECT_TRUE(throwsInvalidArg([&] { a.GetAt(-1); }));
    EXPECT_TRUE(throwsInvalidArg([&] { a[5] = _T("y"); }));
    EXPECT_TRUE(throwsInvalidArg([&] { a.SetAt(1, _T("y")); }));
    EXPECT_TRUE(throwsInvalidArg([&] { a.ElementAt(-2); }));
    // A count of 2 from index 0 exceeds the single element held.
    EXPECT_TRUE(throwsInvalidArg([&] { a.RemoveAt(0, 2); }));
    EXPECT_TRUE(throwsInvalidArg([&] { a.RemoveAt(-1); }));
    // A zero insertion count is refused just like a bad index.
    EXPECT_TRUE(throwsInvalidArg([&] { a.InsertAt(0, _T("y"), 0); }));
    EXPECT_TRUE(throwsInvalidArg([&] { a.InsertAt(-1, _T("y")); }));
    EXPECT_TRUE(throwsInvalidArg([&] { a.SetSize(-1); }));
    EXPECT_TRUE(throwsInvalidArg([&] { a.SetAtGrow(-1, _T("y")); }));
    EXPECT_FALSE(throwsInvalidArg([&] { a.RemoveAt(1, 0); }));  // an empty range at the end
    ASSERT_EQ(a.GetSize(), 1);
    EXPECT_EQ(a[0], _T("x"));  // nothing changed by the refused calls
}

TEST(MfcArray, TypedArraysHoldTheirElementType)
{
    CByteArray bytes;
    bytes.SetSize(3);
    // SetSize fills the new elements with zero.
    EXPECT_EQ(bytes[2], 0);
    bytes[0] = 0xFF;
    EXPECT_EQ(bytes.GetData()[0], 0xFF);
    CUIntArray uints;
    // A value above the signed range comes back unchanged from the unsigned array.
    uints.Add(4000000000u);
    EXPECT_EQ(uints[0], 4000000000u);
    CWordArray words;
    words.Add(0xFFFF);
    EXPECT_EQ(words[0], 0xFFFF);
    CPtrArray ptrs;
    ptrs.SetSize(1);
    EXPECT_EQ(ptrs[0], nullptr);
    CArray<double, double> reals;
    reals.InsertAt(0, 1.5);
    EXPECT_EQ(reals[0], 1.5);
}

TEST(MfcMap, LooksUpSetsRemovesAndIterates)
{
    CMap<DWORD, DWORD, int, int> map;
    map.InitHashTable(17);
    // Every key has 3 in its high word and the row in its low word, so 300 distinct keys start in
    // a table of only 17 buckets.
    for (DWORD row = 0; row < 300; ++row) map.SetAt((3u << 16) | row, static_cast<int>(row));
    EXPECT_EQ(map.GetCount(), 300);
    EXPECT_GT(map.GetHashTableSize(), 17u);  // the table grew with its contents
    int value = -1;
    EXPECT_TRUE(map.Lookup((3u << 16) | 7, value));
    EXPECT_EQ(value, 7);
    // Key 7 lacks the high word and is absent; operator[] then inserts it with the default value
    // 0, raising the count to 301.
    EXPECT_FALSE(map.Lookup(7, value));
    EXPECT_EQ(map[7], 0);  // created
    EXPECT_EQ(map.GetCount(), 301);
    EXPECT_TRUE(map.RemoveKey(7));
    EXPECT_FALSE(map.RemoveKey(7));

    std::set<DWORD> seen;
    POSITION pos = map.GetStartPosition();
    while (pos != nullptr) {
        DWORD key = 0;
        int v = 0;
        map.GetNextAssoc(pos, key, v);
        // Each value equals its key's low word, and exactly 300 distinct keys must be seen, so
        // iteration visits every entry once.
        EXPECT_EQ(static_cast<DWORD>(v), key & 0xFFFF);
        seen.insert(key);
    }
    EXPECT_EQ(seen.size(), 300u);
    map.RemoveAll();
    EXPECT_EQ(map.GetStartPosition(), nullptr);
}

TEST(MfcMap, HashesTextKeysByContent)
{
    CMap<CString, const CString&, int, int> map;
    map[CString(_T("\u7aef\u53e3\u53f7"))] = 102;
    int v = 0;
    EXPECT_TRUE(map.Lookup(CString(_T("\u7aef\u53e3\u53f7")), v));
    EXPECT_EQ(v, 102);
    // A CString key and the same text as a pointer hash alike, so either key form finds the same
    // bucket.
    EXPECT_EQ(HashKey<const CString&>(CString(_T("ab"))), HashKey<LPCTSTR>(_T("ab")));
    EXPECT_NE(HashKey<DWORD>(0x10000), HashKey<DWORD>(0x10001));
}

}  // namespace

// Outside the unnamed namespace: the run-time class records are used only
// through their addresses.
namespace mfctest {

// Creatable class whose sides stay 0 unless a subclass's constructor sets them.
class CShape : public CObject {
    DECLARE_DYNCREATE(CShape)
public:
    int sides = 0;
};
class CSquare : public CShape {
    DECLARE_DYNCREATE(CSquare)
public:
    CSquare() { sides = 4; }
};
class CAbstractOnly : public CObject {  // not creatable
    DECLARE_DYNAMIC(CAbstractOnly)
};
// Each IMPLEMENT macro names the base class, which is the chain that IsKindOf and IsDerivedFrom
// walk.
IMPLEMENT_DYNCREATE(CShape, CObject)
IMPLEMENT_DYNCREATE(CSquare, CShape)
IMPLEMENT_DYNAMIC(CAbstractOnly, CObject)

}  // namespace mfctest

namespace {

using namespace mfctest;

TEST(MfcObject, DynamicCreationAndKindOf)
{
    // Created through the run-time class record alone; unique_ptr owns and frees the result.
    std::unique_ptr<CObject> obj(RUNTIME_CLASS(CSquare)->CreateObject());
    ASSERT_NE(obj, nullptr);
    EXPECT_TRUE(obj->IsKindOf(RUNTIME_CLASS(CSquare)));
    EXPECT_TRUE(obj->IsKindOf(RUNTIME_CLASS(CShape)));
    EXPECT_TRUE(obj->IsKindOf(RUNTIME_CLASS(CObject)));
    EXPECT_FALSE(obj->IsKindOf(RUNTIME_CLASS(CAbstractOnly)));
    EXPECT_FALSE(obj->IsKindOf(nullptr));
    // 4 shows the derived constructor ran during CreateObject.
    EXPECT_EQ(static_cast<CShape*>(obj.get())->sides, 4);
    EXPECT_STREQ(obj->GetRuntimeClass()->m_lpszClassName, "CSquare");
    // A class declared only as dynamic has no factory, so creation returns null.
    EXPECT_EQ(RUNTIME_CLASS(CAbstractOnly)->CreateObject(), nullptr);
    // Derivation runs one way: a base is not derived from its own subclass.
    EXPECT_FALSE(RUNTIME_CLASS(CShape)->IsDerivedFrom(RUNTIME_CLASS(CSquare)));
}

TEST(MfcException, ThrownAsPointersAndDeletedSafely)
{
    try {
        // These exceptions are thrown as heap pointers, so the handler catches CException* and
        // must release each one with Delete.
        AfxThrowFileException(CFileException::fileNotFound, 2, _T("C:\\x.txt"));
    } catch (CException* e) {
        ASSERT_TRUE(e->IsKindOf(RUNTIME_CLASS(CFileException)));
        auto* f = static_cast<CFileException*>(e);
        EXPECT_EQ(f->m_cause, CFileException::fileNotFound);
        EXPECT_EQ(f->m_strFileName, _T("C:\\x.txt"));
        XCHAR text[64];
        EXPECT_TRUE(e->GetErrorMessage(text, 64));
        EXPECT_EQ(CString(text), _T("File not found."));
        e->Delete();  // freed (checked by the leak sanitizer)
    }
    for (int i = 0; i < 2; ++i) {
        try {
            // Thrown twice to check that Delete on the shared memory exception leaves it usable
            // for the next throw.
            AfxThrowMemoryException();
        } catch (CException* e) {
            EXPECT_TRUE(e->IsKindOf(RUNTIME_CLASS(CMemoryException)));
            e->Delete();  // the shared object survives for the next throw
        }
    }
    XCHAR small[4];
    // A 4-unit buffer holds three units plus the NUL, so the message is cut to its first three and
    // the call still reports true.
    EXPECT_TRUE(CInvalidArgException::Instance()->GetErrorMessage(small, 4));
    EXPECT_EQ(CString(small), _T("Enc"));
    // A null buffer gives false.
    EXPECT_FALSE(CInvalidArgException::Instance()->GetErrorMessage(nullptr, 4));
}

}  // namespace
