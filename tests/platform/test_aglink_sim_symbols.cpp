// Symbols in the simulated AGLink library: browsing a symbol tree node by
// node with stable handles, escaped paths, arrays with signed bounds, type
// nodes and comments; symbol files saved whole and filtered and loaded
// again; TIA Portal projects with their version and group folders; and the
// description format's refusals.
#include "test_aglink_sim_fixture.h"

using namespace aglsimtest;

namespace {

// Reads a node's name through a 512-byte buffer and builds the string from the returned length
// rather than from a terminator; any failure, including a name too long for the buffer, yields "?"
// so a comparison fails visibly instead of reading garbage.
std::string nameOf(int node)
{
    char buf[512];
    int len = 0;
    if (AGL_Symbolic_GetName(node, buf, sizeof buf, &len) != AGL40_SUCCESS) return "?";
    return std::string(buf, static_cast<size_t>(len));
}

// Same pattern as nameOf for the escaped path, the form that AGL_Symbolic_GetNodeByPath accepts
// back, with "?" on any failure.
std::string pathOf(int node)
{
    char buf[512];
    int len = 0;
    if (AGL_Symbolic_GetEscapedPath(node, buf, sizeof buf, &len) != AGL40_SUCCESS) return "?";
    return std::string(buf, static_cast<size_t>(len));
}

// Returns the comment text for one culture, or "error N" with the library's return code, so a test
// can expect a specific refusal such as AGL40_E_CULTURE as an ordinary string.
std::string commentOf(int node, int culture)
{
    char buf[512];
    int len = 0;
    int rc = AGL_Symbolic_GetComment(node, culture, buf, sizeof buf, &len);
    if (rc != AGL40_SUCCESS) return "error " + std::to_string(rc);
    return std::string(buf, static_cast<size_t>(len));
}

// Adapts any getter of the form f(node, int*) to a plain value; -99 marks a failed call, so an
// expectation against a real constant then fails rather than passing on a stale output.
int fact(int (*get)(int, int*), int node)
{
    int v = -99;
    return get(node, &v) == AGL40_SUCCESS ? v : -99;
}

// A failed lookup is recorded as a non-fatal expectation and 0 is returned, so the calling test
// keeps running and later checks on handle 0 report the damage.
int child(int node, int index)
{
    int c = 0;
    EXPECT_EQ(AGL_Symbolic_GetChild(node, index, &c), AGL40_SUCCESS);
    return c;
}

// Yields -99 on failure, which loops in signature treat as zero children.
int childCount(int node)
{
    return fact(AGL_Symbolic_GetChildCount, node);
}

// Everything a browse can see of a tree (of arrays only the first element).
std::string signature(int node, int depth = 0)
{
    // Indents two spaces per depth, so a subtree's place in the tree shows in the text and two
    // trees with the same nodes under different parents give different signatures.
    std::string s(static_cast<size_t>(depth) * 2, ' ');
    s += nameOf(node) + " st=" + std::to_string(fact(AGL_Symbolic_GetSystemType, node)) +
         " h=" + std::to_string(fact(AGL_Symbolic_GetHierarchyType, node)) +
         " seg=" + std::to_string(fact(AGL_Symbolic_GetSegmentType, node)) +
         " p=" + std::to_string(fact(AGL_Symbolic_GetPermissionType, node)) +
         " vt=" + std::to_string(fact(AGL_Symbolic_GetValueType, node)) + " c=" + commentOf(node, 1033) + "|" +
         commentOf(node, 2052);
    // The hierarchy type is fetched again because the concatenation above only formats it; it
    // decides both the bounds suffix and how many children are visited.
    int h = fact(AGL_Symbolic_GetHierarchyType, node);
    if (h == AGL40_HIERARCHY_ARRAY) {
        int dims = fact(AGL_Symbolic_GetArrayDimensionCount, node);
        for (int d = 0; d < dims; ++d) {
            int lo = 0, hi = 0;
            // The return code is ignored; a failed dimension query leaves lo and hi at 0 and
            // prints "[0..0]", which still makes the signatures differ.
            AGL_Symbolic_GetArrayDimension(node, d, &lo, &hi);
            s += " [" + std::to_string(lo) + ".." + std::to_string(hi) + "]";
        }
    }
    s += "\n";
    int n = childCount(node);
    // Only the first element of an array is visited: the bounds already describe the rest, and a
    // large array would otherwise repeat one subtree per element, for example 11 times for arr.
    if (h == AGL40_HIERARCHY_ARRAY && n > 0) n = 1;
    // Recurses with child(), so a missing child both records a failure and contributes "?" lines
    // to the signature.
    for (int i = 0; i < n; ++i) s += signature(child(node, i), depth + 1);
    return s;
}

// Runs the base setup first and then connectPlc, so every test in this group starts with sym_ and
// conn_ as the fixture provides them after connecting.
class Symbols : public SimFixture {
protected:
    void SetUp() override
    {
        SimFixture::SetUp();
        connectPlc();
    }
};

TEST_F(Symbols, UploadHoldsThePlcWithItsFolders)
{
    // The table root itself lies in no segment; only the nodes below the PLC carry one.
    EXPECT_EQ(fact(AGL_Symbolic_GetSegmentType, sym_), AGL40_SEGMENT_NONE);
    EXPECT_EQ(fact(AGL_Symbolic_GetSystemType, sym_), AGL40_ST_ROOT);
    // The upload of one PLC yields exactly one child under the root.
    ASSERT_EQ(childCount(sym_), 1);
    int plc = child(sym_, 0);
    EXPECT_EQ(nameOf(plc), "PLC_1");
    EXPECT_EQ(fact(AGL_Symbolic_GetSystemType, plc), AGL40_ST_PLC);
    EXPECT_EQ(fact(AGL_Symbolic_GetHierarchyType, plc), AGL40_HIERARCHY_STRUCT);
    EXPECT_EQ(fact(AGL_Symbolic_GetPermissionType, plc), AGL40_PERMISSION_NONE);
    struct Child {
        const char* name;
        int systemType, hierarchy, segment;
    };
    // The expected children in browse order: type folder, three data blocks (one an instance of a
    // data type), then three tags. Index i of this array must match GetChild index i.
    const Child expected[] = {
        {"PLC data types", AGL40_ST_TYPE_FOLDER, AGL40_HIERARCHY_FOLDER, AGL40_SEGMENT_NONE},
        {"Data", AGL40_ST_DATABLOCK, AGL40_HIERARCHY_STRUCT, AGL40_SEGMENT_DATABLOCK},
        {"MotorDB", AGL40_ST_TYPE_INSTANCE, AGL40_HIERARCHY_STRUCT, AGL40_SEGMENT_DATABLOCK},
        {"Locked", AGL40_ST_DATABLOCK, AGL40_HIERARCHY_STRUCT, AGL40_SEGMENT_DATABLOCK},
        {"Start button", AGL40_ST_BOOL, AGL40_HIERARCHY_ELEMENTARY, AGL40_SEGMENT_TAGS},
        {"T1", AGL40_ST_TIMER, AGL40_HIERARCHY_ELEMENTARY, AGL40_SEGMENT_TAGS},
        {"C1", AGL40_ST_COUNTER, AGL40_HIERARCHY_ELEMENTARY, AGL40_SEGMENT_TAGS},
    };
    // Seven children, so the valid indexes are 0 to 6; 7 and -1 are checked below as the first
    // invalid index on each side.
    ASSERT_EQ(childCount(plc), 7);
    for (int i = 0; i < 7; ++i) {
        SCOPED_TRACE(expected[i].name);
        int c = child(plc, i);
        EXPECT_EQ(nameOf(c), expected[i].name);
        EXPECT_EQ(fact(AGL_Symbolic_GetSystemType, c), expected[i].systemType);
        EXPECT_EQ(fact(AGL_Symbolic_GetHierarchyType, c), expected[i].hierarchy);
        EXPECT_EQ(fact(AGL_Symbolic_GetSegmentType, c), expected[i].segment);
    }
    EXPECT_EQ(commentOf(plc, 2052), "线控制器");
    int index = 0;
    // Out-of-range indexes on either side give AGL40_E_INDEX instead of clamping.
    EXPECT_EQ(AGL_Symbolic_GetChild(plc, 7, &index), AGL40_E_INDEX);
    EXPECT_EQ(AGL_Symbolic_GetChild(plc, -1, &index), AGL40_E_INDEX);
}

TEST_F(Symbols, NodeHandlesStayTheSame)
{
    // Handles are plain ints, so stability can be checked with equality: a second GetChild or a
    // path lookup for the same node must return the same number.
    int plc = child(sym_, 0);
    EXPECT_EQ(child(sym_, 0), plc);
    EXPECT_EQ(node("PLC_1"), plc);
    int data = child(plc, 1);
    int i = node("PLC_1.Data.i");
    // i is the seventh child of Data; a reordering of Data's members would break this index.
    EXPECT_EQ(child(data, 6), i);
    EXPECT_EQ(node("PLC_1.Data.i"), i);
    int m = node("PLC_1.Data.m");
    // The element at linear index 5 of m is the one the path "m[2,1]" names, so GetChild on an
    // array and a path with indexes reach the same handle.
    EXPECT_EQ(child(m, 5), node("PLC_1.Data.m[2,1]"));
    // Another table of the same PLC has handles of its own.
    int other = 0;
    // A second upload from the same connection builds a separate table with its own handles.
    ASSERT_EQ(AGL_Symbolic_LoadAGLinkSymbolsFromPLC(conn_, &other), AGL40_SUCCESS);
    int n2 = 0, pos = 0;
    ASSERT_EQ(AGL_Symbolic_GetNodeByPath(other, "PLC_1.Data.i", &n2, &pos), AGL40_SUCCESS);
    // The same path in the other table gives a different handle, so handles from one table must
    // not be used with another.
    EXPECT_NE(n2, i);
    EXPECT_EQ(nameOf(n2), "i");
    EXPECT_EQ(AGL_Symbolic_FreeHandle(other), AGL40_SUCCESS);
    // Freeing the second table leaves the first table's handles valid.
    EXPECT_EQ(nameOf(i), "i");  // the first table is untouched
}

TEST_F(Symbols, ArraysHaveSignedBoundsAndLinearElements)
{
    int arr = node("PLC_1.Data.arr");
    EXPECT_EQ(fact(AGL_Symbolic_GetHierarchyType, arr), AGL40_HIERARCHY_ARRAY);
    EXPECT_EQ(fact(AGL_Symbolic_GetSystemType, arr), AGL40_ST_INT);
    EXPECT_EQ(fact(AGL_Symbolic_GetArrayDimensionCount, arr), 1);
    int lo = 0, hi = 0;
    // Bounds come back as signed values; arr runs from -5 to 5, so the element count is 5 - (-5) +
    // 1 = 11.
    ASSERT_EQ(AGL_Symbolic_GetArrayDimension(arr, 0, &lo, &hi), AGL40_SUCCESS);
    EXPECT_EQ(lo, -5);
    EXPECT_EQ(hi, 5);
    // Dimension indexes start at 0; a one-dimensional array refuses index 1.
    EXPECT_EQ(AGL_Symbolic_GetArrayDimension(arr, 1, &lo, &hi), AGL40_E_INDEX);
    EXPECT_EQ(fact(AGL_Symbolic_GetArrayElementCount, arr), 11);
    // Expand accepts 0 and refuses 7 with AGL40_E_PARAMETER.
    EXPECT_EQ(AGL_Symbolic_Expand(arr, 0), AGL40_SUCCESS);
    EXPECT_EQ(AGL_Symbolic_Expand(arr, 7), AGL40_E_PARAMETER);
    // Children of an array are numbered linearly from the lower bound: index 3 is -5 + 3 = -2,
    // hence the name "[-2]".
    int e = child(arr, 3);
    EXPECT_EQ(nameOf(e), "[-2]");
    EXPECT_EQ(pathOf(e), "PLC_1.Data.arr[-2]");
    // The linear index reads back the position passed to GetChild, and the path "arr[-2]" resolves
    // to the same handle.
    EXPECT_EQ(fact(AGL_Symbolic_GetLinearIndex, e), 3);
    EXPECT_EQ(e, node("PLC_1.Data.arr[-2]"));

    int m = node("PLC_1.Data.m");
    EXPECT_EQ(fact(AGL_Symbolic_GetArrayDimensionCount, m), 2);
    EXPECT_EQ(fact(AGL_Symbolic_GetArrayElementCount, m), 8);
    int m21 = node("PLC_1.Data.m[2,1]");
    // m has two dimensions and 8 elements; the element named [2,1] sits at linear position 5, the
    // same child that NodeHandlesStayTheSame takes.
    EXPECT_EQ(fact(AGL_Symbolic_GetLinearIndex, m21), 5);
    EXPECT_EQ(pathOf(m21), "PLC_1.Data.m[2,1]");
    // A node that is not an array element reports linear index 0 instead of an error.
    EXPECT_EQ(fact(AGL_Symbolic_GetLinearIndex, node("PLC_1.Data.i")), 0);

    int i = node("PLC_1.Data.i");
    int count = 0;
    // Array queries on a scalar fail with AGL40_E_NOT_AN_ARRAY rather than reporting zero
    // dimensions.
    EXPECT_EQ(AGL_Symbolic_GetArrayDimensionCount(i, &count), AGL40_E_NOT_AN_ARRAY);
    EXPECT_EQ(AGL_Symbolic_GetArrayElementCount(i, &count), AGL40_E_NOT_AN_ARRAY);

    // An element of a data type array is a structure with the type's members.
    int motor = node("PLC_1.Data.motors[1]");
    EXPECT_EQ(fact(AGL_Symbolic_GetSystemType, motor), AGL40_ST_TYPE_INSTANCE);
    EXPECT_EQ(nameOf(child(motor, 1)), "speed");
    EXPECT_EQ(pathOf(child(motor, 1)), "PLC_1.Data.motors[1].speed");
}

TEST_F(Symbols, PathsThatNameNothingFindNothing)
{
    struct Case {
        const char* path;
        int errPos;
    };
    // Each path with the error position the lookup must report, a 0-based offset into the path.
    // Out-of-range indexes, a wrong index count and indexing a scalar report the start of that
    // segment's name, offset 11 after "PLC_1.Data."; malformed index text reports the offending
    // character, e.g. offset 15 right after "arr[" for "+1", "]" or an overflowing number, and 16
    // for the space in "[1 ]"; "i.x" reports 13, where "x" starts; after a quoted name, offset 6 +
    // 14 = 20 points at the stray "x".
    const Case cases[] = {
        {"PLC_1.Data.arr[6]", 11},
        {"PLC_1.Data.arr[-6]", 11},
        {"PLC_1.Data.arr[1 ]", 16},
        {"PLC_1.Data.arr[+1]", 15},
        {"PLC_1.Data.arr[99999999999]", 15},
        {"PLC_1.Data.arr[1,2]", 11},
        {"PLC_1.Data.arr[]", 15},
        {"PLC_1.Data.i[0]", 11},
        {"PLC_1.Data.i.x", 13},
        {"PLC_1..Data", 6},
        {"PLC_1.Data.", 11},
        {"", 0},
        {"PLC_1.\"Data", 6},
        {"PLC_1.data", 6},  // names are case-sensitive
        {"PLC_1.\"Start button\"x", 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        // The handle is seeded with 12345 to prove a failed lookup leaves the output handle
        // untouched while still writing the error position.
        int n = 12345, pos = -1;
        EXPECT_EQ(AGL_Symbolic_GetNodeByPath(sym_, c.path, &n, &pos), AGL40_E_PATH_NOT_FOUND);
        EXPECT_EQ(n, 12345);
        EXPECT_EQ(pos, c.errPos);
    }
    int n = 0, pos = 0;
    // A quoted segment is matched without its quotes, and the escaped path of the node brings the
    // quotes back.
    EXPECT_EQ(AGL_Symbolic_GetNodeByPath(sym_, "PLC_1.\"Start button\"", &n, &pos), AGL40_SUCCESS);
    EXPECT_EQ(pathOf(n), "PLC_1.\"Start button\"");
    // Unquoted names are taken as they stand up to the next '.' or '['.
    int bare = 0;
    // The same node is reached without quotes because a bare segment runs until the next '.' or
    // '['; a space does not end it.
    EXPECT_EQ(AGL_Symbolic_GetNodeByPath(sym_, "PLC_1.Start button", &bare, &pos), AGL40_SUCCESS);
    EXPECT_EQ(bare, n);
    // Lookups must start from a table handle; a node handle is refused with AGL40_E_HANDLE.
    EXPECT_EQ(AGL_Symbolic_GetNodeByPath(n, "PLC_1", &n, &pos), AGL40_E_HANDLE);  // not a table
    EXPECT_EQ(AGL_Symbolic_GetNodeByPath(sym_, nullptr, &n, &pos), AGL40_E_PARAMETER);
}

TEST_F(Symbols, NamesAreEscapedWhenTheyAreNoIdentifiers)
{
    struct Case {
        const char* in;
        const char* out;
    };
    // Names that start with a letter or underscore and go on with letters, digits or underscores
    // stand as they are; names with a space, a leading digit, a dot or non-ASCII characters, and
    // the empty name, come back in double quotes.
    const Case cases[] = {
        {"abc_1", "abc_1"}, {"_x", "_x"},         {"a b", "\"a b\""}, {"9lives", "\"9lives\""},
        {"a.b", "\"a.b\""}, {"数据", "\"数据\""}, {"", "\"\""},
    };
    for (const Case& c : cases) {
        char buf[64];
        int len = 0;
        ASSERT_EQ(AGL_Symbolic_EscapeString(c.in, buf, sizeof buf, &len), AGL40_SUCCESS) << c.in;
        EXPECT_EQ(std::string(buf, static_cast<size_t>(len)), c.out);
    }
    // A 4-byte buffer is deliberately too small for the two cases below.
    char buf[4];
    int len = 0;
    // A name holding a double quote cannot be written in this quoting scheme and is refused with
    // AGL40_E_ESCAPE rather than escaped some other way; this is checked before the buffer size
    // matters.
    EXPECT_EQ(AGL_Symbolic_EscapeString("x\"y", buf, sizeof buf, &len), AGL40_E_ESCAPE);
    // When the buffer is too small, len still reports the needed length: "a b" quoted is 5
    // characters.
    EXPECT_EQ(AGL_Symbolic_EscapeString("a b", buf, sizeof buf, &len), AGL40_E_BUFFER_TOO_SMALL);
    EXPECT_EQ(len, 5);
    // GetName follows the same rule: "Start button" needs 12 characters, more than the 4-byte
    // buffer holds.
    EXPECT_EQ(AGL_Symbolic_GetName(node("PLC_1.\"Start button\""), buf, sizeof buf, &len), AGL40_E_BUFFER_TOO_SMALL);
    EXPECT_EQ(len, 12);
}

TEST_F(Symbols, TypeNodesCommentsAndNodeFacts)
{
    int motor = node("PLC_1.Data.motor");
    int def = 0;
    // GetType leads from a variable to its data type's definition node, which lives in the PLC's
    // type folder and has a quoted parent segment because the folder name has spaces.
    ASSERT_EQ(AGL_Symbolic_GetType(motor, &def), AGL40_SUCCESS);
    EXPECT_EQ(nameOf(def), "Motor");
    EXPECT_EQ(pathOf(def), "PLC_1.\"PLC data types\".Motor");
    EXPECT_EQ(fact(AGL_Symbolic_GetSystemType, def), AGL40_ST_TYPE_DEFINITION);
    EXPECT_EQ(fact(AGL_Symbolic_GetPermissionType, def), AGL40_PERMISSION_NONE);
    EXPECT_EQ(commentOf(def, 1033), "A motor");
    // The definition node has its own children, so a type's members can be browsed without an
    // instance; the third member is a nested structure.
    ASSERT_EQ(childCount(def), 3);
    EXPECT_EQ(nameOf(child(def, 2)), "inner");
    EXPECT_EQ(fact(AGL_Symbolic_GetSystemType, child(def, 2)), AGL40_ST_STRUCT);
    int other = 0;
    // An element of a type array and an instance data block both lead to the same definition
    // handle as the plain variable, so one definition node is shared by all its users.
    ASSERT_EQ(AGL_Symbolic_GetType(node("PLC_1.Data.motors[0]"), &other), AGL40_SUCCESS);
    EXPECT_EQ(other, def);
    ASSERT_EQ(AGL_Symbolic_GetType(node("PLC_1.MotorDB"), &other), AGL40_SUCCESS);
    EXPECT_EQ(other, def);
    int s5 = 0;
    // A timer leads to a node for its S5Time type even though it is an elementary tag.
    ASSERT_EQ(AGL_Symbolic_GetType(node("PLC_1.T1"), &s5), AGL40_SUCCESS);
    EXPECT_EQ(fact(AGL_Symbolic_GetSystemType, s5), AGL40_ST_S5TIME);
    EXPECT_EQ(nameOf(s5), "S5Time");
    // A plain Int has no type node; the call fails with AGL40_E_NO_TYPE_NODE instead of returning
    // a built-in type.
    EXPECT_EQ(AGL_Symbolic_GetType(node("PLC_1.Data.i"), &other), AGL40_E_NO_TYPE_NODE);

    int i = node("PLC_1.Data.i");
    EXPECT_EQ(commentOf(i, 1033), "An int");
    EXPECT_EQ(commentOf(i, 2052), "整数");
    // Comments are only held for the cultures of the table, so a culture outside them is an error,
    // while a node without a comment in a known culture gives an empty string.
    EXPECT_EQ(commentOf(i, 1031), "error " + std::to_string(AGL40_E_CULTURE));
    EXPECT_EQ(commentOf(node("PLC_1.Data.b"), 1033), "");
    EXPECT_EQ(commentOf(node("PLC_1.Data.motor.speed"), 1033), "rpm");
    // This table's reference culture is 1033; the project test below expects 2052 from a project
    // that names that one.
    EXPECT_EQ(fact(AGL_Symbolic_GetProjectReferenceCulture, i), 1033);

    struct Facts {
        const char* path;
        int valueType, permission;
    };
    // Value type and permission per node. Structured nodes such as dtl report AGL40_VT_NONE while
    // their members have scalar value types, and every variable in the Locked block is read-only
    // even where the same variable in Data would be read-write.
    const Facts facts[] = {
        {"PLC_1.Data.i", AGL40_VT_INT16, AGL40_PERMISSION_READWRITE},
        {"PLC_1.Data.ro", AGL40_VT_INT16, AGL40_PERMISSION_READ},
        {"PLC_1.Locked.x", AGL40_VT_INT16, AGL40_PERMISSION_READ},
        {"PLC_1.Data.s", AGL40_VT_STRING8, AGL40_PERMISSION_READWRITE},
        {"PLC_1.Data.ws", AGL40_VT_STRING16, AGL40_PERMISSION_READWRITE},
        {"PLC_1.Data.dt", AGL40_VT_S7_DATETIME, AGL40_PERMISSION_READWRITE},
        {"PLC_1.Data.s5", AGL40_VT_S7_NUMBER, AGL40_PERMISSION_READWRITE},
        {"PLC_1.Data.dtl", AGL40_VT_NONE, AGL40_PERMISSION_READWRITE},
        {"PLC_1.Data.dtl.NANOSECOND", AGL40_VT_UINT32, AGL40_PERMISSION_READWRITE},
        {"PLC_1.Data.b", AGL40_VT_UINT8, AGL40_PERMISSION_READWRITE},
        {"PLC_1.Data.lr", AGL40_VT_FLOAT64, AGL40_PERMISSION_READWRITE},
        {"PLC_1.Data.p", AGL40_VT_NONE, AGL40_PERMISSION_READWRITE},
    };
    for (const Facts& f : facts) {
        SCOPED_TRACE(f.path);
        int n = node(f.path);
        EXPECT_EQ(fact(AGL_Symbolic_GetValueType, n), f.valueType);
        EXPECT_EQ(fact(AGL_Symbolic_GetPermissionType, n), f.permission);
    }
    int dtl = node("PLC_1.Data.dtl");
    EXPECT_EQ(fact(AGL_Symbolic_GetSystemType, dtl), AGL40_ST_DTL);
    // A DTL is browsed as a structure with eight members in this fixed order, the last being
    // NANOSECOND, whose value type is checked above.
    ASSERT_EQ(childCount(dtl), 8);
    const char* parts[] = {"YEAR", "MONTH", "DAY", "WEEKDAY", "HOUR", "MINUTE", "SECOND", "NANOSECOND"};
    for (int k = 0; k < 8; ++k) EXPECT_EQ(nameOf(child(dtl, k)), parts[k]);
    EXPECT_EQ(fact(AGL_Symbolic_GetSystemType, node("PLC_1.Data.p")), AGL40_ST_POINTER);
}

TEST_F(Symbols, SymbolFileRoundTripsWholeAndFiltered)
{
    TempDir dir;
    std::string whole = dir.file("whole.sym");
    // Saves the whole table; the file starts with its own header line and carries neither the
    // PLC's address nor current values such as Data.i's -1234, only structure and comments.
    ASSERT_EQ(AGL_Symbolic_SaveAGLinkSymbolsToFile(sym_, whole.c_str()), AGL40_SUCCESS);
    std::string text = readFile(whole);
    EXPECT_EQ(text.rfind("AGLSIM-SYMBOLS 1\n", 0), 0u);
    EXPECT_EQ(text.find("192.168"), std::string::npos);  // no address
    EXPECT_EQ(text.find("-1234"), std::string::npos);    // no values
    int loaded = 0;
    ASSERT_EQ(AGL_Symbolic_LoadAGLinkSymbolsFromFile(whole.c_str(), &loaded), AGL40_SUCCESS);
    // Comparing signatures checks names, all node facts, comments in both cultures and array
    // bounds after the round trip through the file.
    EXPECT_EQ(signature(loaded), signature(sym_));

    // Filtered: the listed nodes with their ancestors; arrays, DTLs and data
    // type instances whole; the PLC keeps its data types.
    std::string part = dir.file("part.sym");
    // Filter lines end in "\n" or "\r\n"; the empty line is skipped and "PLC_1.Nope" names
    // nothing, so found counts the other four paths (i, MotorDB, arr[2], dtl.HOUR) and missing
    // counts 1.
    const char* filter = "PLC_1.Data.i\nPLC_1.MotorDB\n\nPLC_1.Nope\nPLC_1.Data.arr[2]\r\nPLC_1.Data.dtl.HOUR\n";
    int found = -1, missing = -1;
    ASSERT_EQ(AGL_Symbolic_SaveAGLinkSymbolsToFileWithFilter(sym_, part.c_str(), filter, 1, &found, &missing),
              AGL40_SUCCESS);
    EXPECT_EQ(found, 4);
    EXPECT_EQ(missing, 1);
    int small = 0;
    ASSERT_EQ(AGL_Symbolic_LoadAGLinkSymbolsFromFile(part.c_str(), &small), AGL40_SUCCESS);
    int plc = child(small, 0);
    // The saved tree keeps the type folder (MotorDB's type needs it), Data as the ancestor of the
    // listed variables, and MotorDB whole.
    ASSERT_EQ(childCount(plc), 3);
    EXPECT_EQ(nameOf(child(plc, 0)), "PLC data types");
    EXPECT_EQ(nameOf(child(plc, 2)), "MotorDB");
    int data = child(plc, 1);
    // Data keeps only what the filter reached: i, dtl for its HOUR member and arr for its element;
    // b and the other members are gone.
    ASSERT_EQ(childCount(data), 3);
    EXPECT_EQ(nameOf(child(data, 0)), "i");
    EXPECT_EQ(nameOf(child(data, 1)), "dtl");
    EXPECT_EQ(nameOf(child(data, 2)), "arr");
    int n = 0, pos = 0;
    // arr is kept whole, so an element other than the one listed, arr[5], still resolves, while an
    // unlisted variable does not.
    EXPECT_EQ(AGL_Symbolic_GetNodeByPath(small, "PLC_1.Data.arr[5]", &n, &pos), AGL40_SUCCESS);
    EXPECT_EQ(AGL_Symbolic_GetNodeByPath(small, "PLC_1.Data.b", &n, &pos), AGL40_E_PATH_NOT_FOUND);
    EXPECT_EQ(AGL_Symbolic_GetType(node("PLC_1.MotorDB"), &n), AGL40_SUCCESS);

    // An empty filter keeps nothing; the file still loads.
    std::string none = dir.file("none.sym");
    // An empty filter selects nothing; the file still holds a valid header and loads as a table
    // whose root has no children, not even the PLC.
    ASSERT_EQ(AGL_Symbolic_SaveAGLinkSymbolsToFileWithFilter(sym_, none.c_str(), "", 1, &found, &missing),
              AGL40_SUCCESS);
    EXPECT_EQ(found, 0);
    int empty = 0;
    ASSERT_EQ(AGL_Symbolic_LoadAGLinkSymbolsFromFile(none.c_str(), &empty), AGL40_SUCCESS);
    EXPECT_EQ(childCount(empty), 0);
    // The fifth argument 0 and a null filter are both refused with AGL40_E_PARAMETER, even though
    // an empty filter with 1 is accepted.
    EXPECT_EQ(AGL_Symbolic_SaveAGLinkSymbolsToFileWithFilter(sym_, none.c_str(), "", 0, &found, &missing),
              AGL40_E_PARAMETER);
    EXPECT_EQ(AGL_Symbolic_SaveAGLinkSymbolsToFileWithFilter(sym_, none.c_str(), nullptr, 1, &found, &missing),
              AGL40_E_PARAMETER);
}

TEST_F(Symbols, FileSymbolsReadThePlcLikeTheUpload)
{
    TempDir dir;
    std::string file = dir.file("s7plus_tagbin_d0p0.bin");
    // SIM_SaveSymbolFile writes the simulator's own symbol file for PLC_1, which loads through the
    // same loader as a saved table.
    ASSERT_EQ(SIM_SaveSymbolFile("PLC_1", file.c_str()), AGL40_SUCCESS);
    int fromFile = 0;
    ASSERT_EQ(AGL_Symbolic_LoadAGLinkSymbolsFromFile(file.c_str(), &fromFile), AGL40_SUCCESS);
    int acc = 0, pos = 0;
    ASSERT_EQ(AGL_Symbolic_CreateAccessByPath(fromFile, "PLC_1.Data.ws", &acc, &pos), AGL40_SUCCESS);
    // The table is freed before the access is read, so an access created from a file table stays
    // usable without its table.
    ASSERT_EQ(AGL_Symbolic_FreeHandle(fromFile), AGL40_SUCCESS);
    std::vector<uint8_t> b = bufferOf(acc);
    ASSERT_EQ(read(acc, b), AGL40_SUCCESS);
    uint16_t text[8];
    int len = 0;
    // The buffer length is passed as int; the string is read into 8 UTF-16 code units, and the 6
    // returned show the whole value fits.
    ASSERT_EQ(AGL_Symbolic_GetAccessBufferString16(acc, b.data(), static_cast<int>(b.size()), 0, text, 8, &len),
              AGL40_SUCCESS);
    ASSERT_EQ(len, 6);
    // The last code unit is checked against a fixed value to show the wide string was decoded, not
    // just its length.
    EXPECT_EQ(text[5], 0x5B57);
    EXPECT_EQ(AGL_Symbolic_FreeHandle(acc), AGL40_SUCCESS);
}

// A withheld mark belongs to the running PLC, not to its symbols: the upload
// and the symbol files are those of the program without it.
TEST_F(Symbols, WithheldMarksStayOutOfTheSymbols)
{
    TempDir dir;
    const std::string before = dir.file("before.sym"), after = dir.file("after.sym"), up = dir.file("upload.sym");
    ASSERT_EQ(SIM_SaveSymbolFile("PLC_1", before.c_str()), AGL40_SUCCESS);
    char err[256] = {};
    // Loads a program whose symbols include a withheld mark; err receives the reason if the change
    // is refused.
    ASSERT_EQ(SIM_ChangePlcProgram(withheldPlcText().c_str(), err, sizeof err), AGL40_SUCCESS) << err;
    ASSERT_EQ(SIM_SaveSymbolFile("PLC_1", after.c_str()), AGL40_SUCCESS);
    // The symbol file is byte for byte the same as before the change and does not even contain the
    // word, so the mark leaves no trace in saved symbols.
    EXPECT_EQ(readFile(after), readFile(before));
    EXPECT_EQ(readFile(after).find("withheld"), std::string::npos);
    int uploaded = 0;
    ASSERT_EQ(AGL_Symbolic_LoadAGLinkSymbolsFromPLC(conn_, &uploaded), AGL40_SUCCESS);
    // A fresh upload after the change browses the same as the table uploaded before it.
    EXPECT_EQ(signature(uploaded), signature(sym_));
    ASSERT_EQ(AGL_Symbolic_SaveAGLinkSymbolsToFile(uploaded, up.c_str()), AGL40_SUCCESS);
    EXPECT_EQ(readFile(up).find("withheld"), std::string::npos);
    // An access to a withheld variable is made as before.
    int h = 0, pos = 0;
    // Building an access goes by the symbols only, so a withheld variable still gets one.
    EXPECT_EQ(AGL_Symbolic_CreateAccessByPath(uploaded, "PLC_1.Locked.x", &h, &pos), AGL40_SUCCESS);
    EXPECT_EQ(AGL_Symbolic_FreeHandle(h), AGL40_SUCCESS);
    EXPECT_EQ(AGL_Symbolic_FreeHandle(uploaded), AGL40_SUCCESS);
}

TEST_F(Symbols, BrokenSymbolFilesAreRefusedCleanly)
{
    TempDir dir;
    // The open-handle count taken here must be the same after every refusal below, so a failed
    // load must not leave a half-built table behind.
    int before = SIM_GetOpenHandleCount(SIM_HANDLES_ALL);
    int h = 777;
    EXPECT_EQ(AGL_Symbolic_LoadAGLinkSymbolsFromFile(dir.file("missing.sym").c_str(), &h), AGL40_E_FILE_OPEN);
    std::string junk = dir.file("junk.sym");
    // The literal is split so the hex escape cannot take the following letters as more hex digits,
    // and the explicit length keeps the bytes after the embedded zero byte, which a plain C string
    // would cut off.
    ASSERT_TRUE(writeFile(junk, std::string("\x7f"
                                            "ELF\x01\x02\x00garbage",
                                            13)));
    EXPECT_EQ(AGL_Symbolic_LoadAGLinkSymbolsFromFile(junk.c_str(), &h), AGL40_E_FILE_FORMAT);
    std::string cut = dir.file("cut.sym");
    // The header is right but the braces never close, so a truncated file is refused as a format
    // error, not read as far as it goes.
    ASSERT_TRUE(writeFile(cut, "AGLSIM-SYMBOLS 1\nplc \"P\" { db \"D\" { Int a\n"));
    EXPECT_EQ(AGL_Symbolic_LoadAGLinkSymbolsFromFile(cut.c_str(), &h), AGL40_E_FILE_FORMAT);
    std::string plcDesc = dir.file("plc.txt");
    ASSERT_TRUE(writeFile(plcDesc, kPlcText));
    // A PLC description is not a symbol file and is refused by its header, even though both
    // formats share a syntax.
    EXPECT_EQ(AGL_Symbolic_LoadAGLinkSymbolsFromFile(plcDesc.c_str(), &h), AGL40_E_FILE_FORMAT);
    // h keeps its initial 777 through all four failures; the loader writes the handle only on
    // success.
    EXPECT_EQ(h, 777);
    EXPECT_EQ(SIM_GetOpenHandleCount(SIM_HANDLES_ALL), before);
}

// Project template: %d takes the version; PLC_A sits inside a group folder, PLC_B at the top
// level, and the common folder is empty. Neither PLC has an address.
const char* kProject = R"(AGLSIM-PROJECT 1
version %d
cultures 1033 2052 reference 2052
folder "Line A" {
  plc "PLC_A" comment 2052 "甲" { db "D" { Int x } }
}
plc "PLC_B" { db "D" { Bool y } }
folder "Common data" kind common { }
)";

// Fills in the version with snprintf; the template is far below 1024 bytes, so the text is never
// cut.
std::string project(int version)
{
    char buf[1024];
    std::snprintf(buf, sizeof buf, kProject, version);
    return buf;
}

TEST(Projects, LoadWithGroupFoldersOrWithout)
{
    // These tests do not use the fixture, so they reset the simulator themselves.
    SIM_Reset();
    TempDir dir;
    std::string path = dir.file("plant.ap18");
    ASSERT_TRUE(writeFile(path, project(18)));
    int sym = 0, plcs = -1, version = -1;
    ASSERT_EQ(AGL_Symbolic_LoadTIAProjectSymbolsWithFilter(path.c_str(), &sym, nullptr, 0, &plcs, &version),
              AGL40_SUCCESS);
    // Both PLCs are counted, and version reports the version named inside the file.
    EXPECT_EQ(plcs, 2);
    EXPECT_EQ(version, 18);
    EXPECT_EQ(fact(AGL_Symbolic_GetProjectReferenceCulture, sym), 2052);
    // The root holds the group folder, PLC_B and the common folder in file order.
    ASSERT_EQ(childCount(sym), 3);
    int group = child(sym, 0);
    EXPECT_EQ(nameOf(group), "Line A");
    EXPECT_EQ(fact(AGL_Symbolic_GetSystemType, group), AGL40_ST_GROUP_FOLDER);
    // A group folder browses as a structure, a common folder as a folder; both have their own
    // system types.
    EXPECT_EQ(fact(AGL_Symbolic_GetHierarchyType, group), AGL40_HIERARCHY_STRUCT);
    EXPECT_EQ(fact(AGL_Symbolic_GetSystemType, child(sym, 2)), AGL40_ST_COMMON_FOLDER);
    EXPECT_EQ(fact(AGL_Symbolic_GetHierarchyType, child(sym, 2)), AGL40_HIERARCHY_FOLDER);
    int n = 0, pos = 0;
    // With group folders kept, paths go through the folder name, quoted because it has a space.
    ASSERT_EQ(AGL_Symbolic_GetNodeByPath(sym, "\"Line A\".PLC_A.D.x", &n, &pos), AGL40_SUCCESS);
    EXPECT_EQ(commentOf(child(group, 0), 2052), "甲");
    EXPECT_EQ(AGL_Symbolic_FreeHandle(sym), AGL40_SUCCESS);

    // With AGL40_TIA_IGNORE_GROUP_FOLDERS, PLC_A moves up to the root in the folder's place; the
    // root still has 3 children and paths start at the PLC name.
    ASSERT_EQ(AGL_Symbolic_LoadTIAProjectSymbolsWithFilter(path.c_str(), &sym, nullptr, AGL40_TIA_IGNORE_GROUP_FOLDERS,
                                                           &plcs, &version),
              AGL40_SUCCESS);
    ASSERT_EQ(childCount(sym), 3);
    EXPECT_EQ(nameOf(child(sym, 0)), "PLC_A");
    EXPECT_EQ(nameOf(child(sym, 1)), "PLC_B");
    EXPECT_EQ(AGL_Symbolic_GetNodeByPath(sym, "PLC_A.D.x", &n, &pos), AGL40_SUCCESS);
    EXPECT_EQ(AGL_Symbolic_FreeHandle(sym), AGL40_SUCCESS);

    // A filter keeps only the PLCs it reaches, and plcs then counts 1; a null version pointer is
    // accepted.
    ASSERT_EQ(AGL_Symbolic_LoadTIAProjectSymbolsWithFilter(path.c_str(), &sym, "PLC_B.D.y", 0, &plcs, nullptr),
              AGL40_SUCCESS);
    ASSERT_EQ(childCount(sym), 1);
    EXPECT_EQ(nameOf(child(sym, 0)), "PLC_B");
    EXPECT_EQ(plcs, 1);
    EXPECT_EQ(AGL_Symbolic_FreeHandle(sym), AGL40_SUCCESS);
    // The fourth argument 1 is refused with AGL40_E_PARAMETER.
    EXPECT_EQ(AGL_Symbolic_LoadTIAProjectSymbolsWithFilter(path.c_str(), &sym, nullptr, 1, &plcs, &version),
              AGL40_E_PARAMETER);
    // Every table loaded above was freed, so no handle remains.
    EXPECT_EQ(SIM_GetOpenHandleCount(SIM_HANDLES_ALL), 0);
}

TEST(Projects, VersionDecidesWhatOpens)
{
    SIM_Reset();
    TempDir dir;
    struct Case {
        const char* file;
        int contentVersion;  // 0: no file written
        int expected;
    };
    // The file name's version and the contents' version are checked separately: a name newer than
    // 18 is refused whatever it holds; an .ap18 name accepts contents 14, 16 and 19 but not 13 or
    // 20; a name without a project extension is a format error; a missing file is an open error.
    const Case cases[] = {
        {"p14.ap14", 14, AGL40_SUCCESS},           {"p16.ap16", 16, AGL40_SUCCESS},
        {"p19.ap19", 19, AGL40_E_PROJECT_VERSION},  // named newer than 18
        {"copy.ap18", 19, AGL40_SUCCESS},           // a V19 project under an .ap18 name
        {"p20.ap18", 20, AGL40_E_PROJECT_VERSION},  // contents too new
        {"p13.ap13", 13, AGL40_E_PROJECT_VERSION}, {"old.ap18", 13, AGL40_E_PROJECT_VERSION},
        {"plant.txt", 18, AGL40_E_FILE_FORMAT},    {"missing.ap17", 0, AGL40_E_FILE_OPEN},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        std::string path = dir.file(c.file);
        if (c.contentVersion) {
            ASSERT_TRUE(writeFile(path, project(c.contentVersion)));
        }
        int sym = 0, plcs = 0, version = 0;
        EXPECT_EQ(AGL_Symbolic_LoadTIAProjectSymbolsWithFilter(path.c_str(), &sym, nullptr, 0, &plcs, &version),
                  c.expected);
        // On success the reported version is the one inside the file, so copy.ap18 reports 19.
        if (c.expected == AGL40_SUCCESS) {
            EXPECT_EQ(version, c.contentVersion);
            AGL_Symbolic_FreeHandle(sym);
        }
    }
    // A symbol file is no project, whatever its name.
    std::string sym = dir.file("symbols.ap16");
    // Only the header of a symbol file is written; the project loader refuses it by its content,
    // not by its .ap16 name.
    ASSERT_TRUE(writeFile(sym, "AGLSIM-SYMBOLS 1\n"));
    int h = 0;
    EXPECT_EQ(AGL_Symbolic_LoadTIAProjectSymbolsWithFilter(sym.c_str(), &h, nullptr, 0, nullptr, nullptr),
              AGL40_E_FILE_FORMAT);
    EXPECT_EQ(SIM_GetOpenHandleCount(SIM_HANDLES_ALL), 0);
}

TEST(Projects, Utf8SwitchCoversTheProjectLoaders)
{
    SIM_Reset();
    // Only group 8 with second argument 0 is accepted here; group 1 and a second argument of 1 are
    // both refused with AGL40_E_PARAMETER.
    EXPECT_EQ(AGL_EnableUTF8SupportForFunctionsGroup(1, 0), AGL40_E_PARAMETER);
    EXPECT_EQ(AGL_EnableUTF8SupportForFunctionsGroup(8, 1), AGL40_E_PARAMETER);
#ifdef _WIN32
    // Under Windows a narrow path is read in the ANSI code page until the
    // switch makes it UTF-8.
    TempDir dir;
    // The same file name in two encodings: the narrow name in UTF-8 bytes for the loader, the wide
    // name for creating the file through std::filesystem.
    std::string utf8Name = dir.path() + "\\Anlage \xC3\x84.ap18";
    std::wstring wide = std::filesystem::path(dir.path()).wstring() + L"\\Anlage \u00C4.ap18";
    {
        std::ofstream f(std::filesystem::path(wide), std::ios::binary);
        f << project(18);
    }
    int sym = 0;
    // Before the switch the UTF-8 bytes are read in the ANSI code page, name another file and fail
    // to open.
    EXPECT_EQ(AGL_Symbolic_LoadTIAProjectSymbolsWithFilter(utf8Name.c_str(), &sym, nullptr, 0, nullptr, nullptr),
              AGL40_E_FILE_OPEN);
    // After group 8 is switched, the same narrow name opens the file written through its wide
    // name.
    ASSERT_EQ(AGL_EnableUTF8SupportForFunctionsGroup(8, 0), AGL40_SUCCESS);
    EXPECT_EQ(AGL_Symbolic_LoadTIAProjectSymbolsWithFilter(utf8Name.c_str(), &sym, nullptr, 0, nullptr, nullptr),
              AGL40_SUCCESS);
    AGL_Symbolic_FreeHandle(sym);
    std::filesystem::remove(std::filesystem::path(wide));
#else
    // On other platforms only the switch call itself is checked.
    EXPECT_EQ(AGL_EnableUTF8SupportForFunctionsGroup(8, 0), AGL40_SUCCESS);
#endif
    SIM_Reset();
}

TEST(Descriptions, RefusedWithTheLineAndReason)
{
    SIM_Reset();
    struct Case {
        std::string text;
        const char* error;
    };
    const std::string head = "AGLSIM-PLC 1\nplc \"P\" {\n address 1.2.3.4\n";
    // Thirty nested Struct blocks that never close; the depth limit must be reported, not the
    // missing braces at the end.
    std::string deep = head + " db \"D\" {\n";
    for (int i = 0; i < 30; ++i) deep += "Struct {\n";
    // Each text with a piece of the reason the refusal must name. The element limit is hit by one
    // Bool array of 16777217 elements, while four LReal arrays of 10000000 elements each are
    // refused for their total of data instead. Symbol files refuse initial values, addresses and
    // withheld marks, and withheld is refused inside a data type or an array's element structure.
    const Case cases[] = {
        {head + " db \"D\" { Intx a }\n}", "line 4: unknown type Intx"},
        {head + " db \"D\" { Int a\n Int a }\n}", "line 5: name \"a\" used twice"},
        {head + " db \"D\" { Array[5..1] of Int a }\n}", "reversed"},
        {head + " db \"D\" { Array[0..1] of Array[0..1] of Int a }\n}", "array of arrays"},
        {head + " db \"D\" { Array[0..1,] of Int a }\n}", "a number was expected"},
        {head + " db \"D\" { Array[0..16777216] of Bool a }\n}", "too many elements"},
        {head + " db \"D\" { Array[0..9999999] of LReal a\n Array[0..9999999] of LReal b\n"
                " Array[0..9999999] of LReal c\n Array[0..9999999] of LReal d }\n}",
         "too much data"},
        {head + " db \"D\" { String[255] s }\n}", "out of range"},
        {head + " db \"D\" { \"Nope\" x }\n}", "unknown data type \"Nope\""},
        {head + " db \"D\" { USInt u = 256 }\n}", "does not fit"},
        {head + " db \"D\" { DTL t = 2024-02-30-00:00:00 }\n}", "does not fit"},
        {head + " db \"D\" { Int a comment 1031 \"x\" }\n}", "culture 1031 is not among the cultures"},
        {head + " db \"D\" { Int a comment 1033 \"open\n }\n}", "runs past the end of the line"},
        {head + " db \"D\" { Int \"a\\\"b\" }\n}", "invalid name"},
        {head + " db \"D\" { Array[0..1] of Struct { Int x = 1 } a }\n}", "no initial value allowed here"},
        {"AGLSIM-PLC 1\nplc \"P\" { db \"D\" { Int a } }", "the PLC needs an address"},
        {"AGLSIM-PLC 2\n", "format version 1 expected"},
        {"AGLSIM-XYZ 1\n", "not a description"},
        {"AGLSIM-PROJECT 1\nplc \"P\" { }", "a project names its version"},
        {"AGLSIM-SYMBOLS 1\nplc \"P\" { db \"D\" { Int a = 5 } }", "no initial value allowed here"},
        {"AGLSIM-SYMBOLS 1\nplc \"P\" { address 1.2.3.4 }", "a symbol file holds no addresses"},
        {head + " address 1.2.3.256\n}", "address a.b.c.d expected"},
        {"AGLSIM-SYMBOLS 1\nplc \"P\" { db \"D\" { Int a withheld } }", "a symbol file withholds nothing"},
        {"AGLSIM-SYMBOLS 1\nplc \"P\" { db \"D\" withheld { Int a } }", "a symbol file withholds nothing"},
        {head + " types { udt \"U\" { Int a withheld } }\n}", "only a data block or a variable of the PLC"},
        {head + " db \"D\" { Array[0..1] of Struct { Int x withheld } a }\n}",
         "only a data block or a variable of the PLC"},
        {deep, "types nested too deep"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        char err[256] = {};
        // SIM_CheckDescription only checks and must fill err with the reason; SIM_LoadPlcText must
        // refuse the same text with the same code.
        EXPECT_EQ(SIM_CheckDescription(c.text.c_str(), err, sizeof err), AGL40_E_FILE_FORMAT);
        EXPECT_NE(std::string(err).find(c.error), std::string::npos) << err;
        EXPECT_EQ(SIM_LoadPlcText(c.text.c_str(), err, sizeof err), AGL40_E_FILE_FORMAT);
    }
}

TEST(Descriptions, FailedLoadsKeepThePlcsThatWereThere)
{
    SIM_Reset();
    char err[256];
    // kPlcText loads first so the refusals below can be checked against an existing PLC.
    ASSERT_EQ(SIM_LoadPlcText(kPlcText, err, sizeof err), AGL40_SUCCESS);
    // Same address, rack and slot as PLC_1.
    const char* clash = "AGLSIM-PLC 1\nplc \"Other\" { address 192.168.0.10 slot 1 db \"D\" { Int a } }";
    EXPECT_EQ(SIM_LoadPlcText(clash, err, sizeof err), AGL40_E_FILE_FORMAT);
    EXPECT_NE(std::string(err).find("is taken by PLC_1"), std::string::npos) << err;
    // After the refused load PLC_1 keeps its value and Other was never added, so a failed load
    // changes nothing.
    EXPECT_EQ(tagValue("PLC_1", "Data.i"), "-1234");
    EXPECT_EQ(tagValue("Other", "D.a"), "error " + std::to_string(AGL40_E_PATH_NOT_FOUND));
    // A project with PLCs that have addresses serves them all.
    std::string p = project(18);
    // The project template has no addresses, so a project loaded as a PLC description is refused.
    EXPECT_EQ(SIM_LoadPlcText(p.c_str(), err, sizeof err), AGL40_E_FILE_FORMAT);  // none has an address
    // SetTagValue parses the text for the variable's type: non-numeric text for an Int gives
    // AGL40_E_VALUE_RANGE, a structure gives AGL40_E_NO_VALUE, and only the accepted "12" shows in
    // the read-back.
    EXPECT_EQ(SIM_SetTagValue("PLC_1", "Data.i", "12"), AGL40_SUCCESS);
    EXPECT_EQ(SIM_SetTagValue("PLC_1", "Data.i", "x12"), AGL40_E_VALUE_RANGE);
    EXPECT_EQ(SIM_SetTagValue("PLC_1", "Data.motor", "1"), AGL40_E_NO_VALUE);
    EXPECT_EQ(tagValue("PLC_1", "Data.i"), "12");
    SIM_Reset();
}

}  // namespace

namespace {

// Damaged descriptions and symbol files: every variant is either taken or
// refused with a reason, never a crash (the sanitizers watch the parser).
TEST(Descriptions, DamagedTextsAreTakenOrRefusedCleanly)
{
    SIM_Reset();
    // A fixed seed makes the 1500 variants the same on every run, so a failure can be repeated.
    std::mt19937 rng(20240131u);
    const std::string base = kPlcText;
    // sizeof pieces - 1 below leaves out the terminating zero byte of this literal.
    const char pieces[] = "{}[]\".,;=-/\\x09azAZ \n";
    int taken = 0, refused = 0;
    for (int round = 0; round < 1500; ++round) {
        std::string t = base;
        int edits = 1 + static_cast<int>(rng() % 4);
        // The empty check is needed because rng() % t.size() would divide by zero once a
        // truncation emptied the text.
        for (int e = 0; e < edits && !t.empty(); ++e) {
            size_t at = rng() % t.size();
            // Four kinds of edit: replace one byte with a syntax character, erase 1 to 8 bytes,
            // insert any byte value, or cut the text off at that point.
            switch (rng() % 4) {
                case 0:
                    t[at] = pieces[rng() % (sizeof pieces - 1)];
                    break;
                case 1:
                    t.erase(at, 1 + rng() % 8);
                    break;
                case 2:
                    t.insert(at, 1, static_cast<char>(rng() % 256));
                    break;
                default:
                    t.resize(at);
                    break;
            }
        }
        char err[256] = {};
        int rc = SIM_CheckDescription(t.c_str(), err, sizeof err);
        if (rc == AGL40_SUCCESS) {
            ++taken;
        } else {
            ++refused;
            EXPECT_EQ(rc, AGL40_E_FILE_FORMAT);
            // Every refusal must be AGL40_E_FILE_FORMAT with a reason that starts with "line ", so
            // even damaged text is reported with its line.
            EXPECT_EQ(std::string(err).rfind("line ", 0), 0u) << err;
        }
    }
    // Both outcomes must occur, so the edits neither break every text nor leave every text
    // acceptable.
    EXPECT_GT(refused, 0);
    EXPECT_GT(taken, 0);

    // Damaged symbol files load or fail with a file error, and leave no handle.
    TempDir dir;
    // The PLC is loaded again from the undamaged text; a null error buffer of size 0 is accepted.
    ASSERT_EQ(SIM_LoadPlcText(kPlcText, nullptr, 0), AGL40_SUCCESS);
    std::string good = dir.file("good.sym");
    ASSERT_EQ(SIM_SaveSymbolFile("PLC_1", good.c_str()), AGL40_SUCCESS);
    const std::string text = readFile(good);
    std::string bad = dir.file("bad.sym");
    for (int round = 0; round < 150; ++round) {
        std::string t = text;
        size_t at = rng() % t.size();
        // Odd rounds truncate the saved file, even rounds overwrite one byte with any value.
        if (round % 2)
            t.resize(at);
        else
            t[at] = static_cast<char>(rng() % 256);
        ASSERT_TRUE(writeFile(bad, t));
        int h = 0;
        int rc = AGL_Symbolic_LoadAGLinkSymbolsFromFile(bad.c_str(), &h);
        if (rc == AGL40_SUCCESS) {
            // A damaged file that still loads is freed at once, so the final count only sees
            // tables left behind by failed loads.
            EXPECT_EQ(AGL_Symbolic_FreeHandle(h), AGL40_SUCCESS);
        } else {
            EXPECT_EQ(rc, AGL40_E_FILE_FORMAT);
        }
    }
    // After 150 loads no symbol table handle is open.
    EXPECT_EQ(SIM_GetOpenHandleCount(SIM_HANDLES_SYMBOLTABLES), 0);
    SIM_Reset();
}

}  // namespace
