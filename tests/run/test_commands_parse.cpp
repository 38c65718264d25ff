// Command texts of DevIOCtrl: name and argument text, argument splitting and
// the names the device knows.
#include <gtest/gtest.h>

#include "DevCommandParse.h"

using namespace DevCmd;

namespace {

// One row of the name-and-argument table: the input text, the expected return value, and the name
// and argument text that must be in the output afterwards. Rows that fail expect both strings to
// be empty.
struct ParseCase {
    const char* text;
    int answer;
    const char* name;
    const char* args;
};

const ParseCase kParseCases[] = {
    {"SetRackSlot(0, 1, Res)", 0, "SetRackSlot", "0, 1, Res"},
    {"  getrackslot (R, S, Res)", 0, "getrackslot", "R, S, Res"},
    {"\tReadTag\t(a,b,c) trailing text ignored", 0, "ReadTag", "a,b,c"},
    {"GetRackSlot R, S, Res", kSyntaxError, "", ""},
    {"GetRackSlot(R, S, Res", kSyntaxError, "", ""},
    {"GetRackSlot R, S, Res)", kSyntaxError, "", ""},
    // A ")" before the "(" is not the closing one.
    {")SetPlcIP(1.2.3.4, 102, R)", 0, ")SetPlcIP", "1.2.3.4, 102, R"},
    {"Set)PlcIP(1.2.3.4", kSyntaxError, "", ""},
    {"ReadTag()", 0, "ReadTag", ""},
    {"(x)", 0, "", "x"},
    {"ReadTag((a),b)", 0, "ReadTag", "(a"},
    {"", kSyntaxError, "", ""},
};

}  // namespace

TEST(CommandParse, NameAndArgumentText)
{
    for (const auto& c : kParseCases) {
        SCOPED_TRACE(c.text);
        CommandText out;
        // The name is preset to "stale" so that the rows expecting "" prove ParseCommand clears
        // the name even when it returns kSyntaxError.
        out.name = "stale";
        EXPECT_EQ(ParseCommand(c.text, out), c.answer);
        EXPECT_EQ(out.name, c.name);
        EXPECT_EQ(out.args, c.args);
    }
    CommandText out;
    // A null text gets the same answer as the empty text.
    EXPECT_EQ(ParseCommand(nullptr, out), kSyntaxError);
}

// SplitConnectionArgs trims blanks around each comma-separated piece and keeps every piece,
// including empty ones. A trailing comma still adds an empty last piece, so "0,1,Res," gives four
// pieces where SplitArgs would give three.
TEST(CommandParse, ConnectionArgumentsKeepEveryPiece)
{
    using V = std::vector<std::string>;
    EXPECT_EQ(SplitConnectionArgs(" 0 ,\t1 , Res "), (V{"0", "1", "Res"}));
    EXPECT_EQ(SplitConnectionArgs("0,1,Res,"), (V{"0", "1", "Res", ""}));
    EXPECT_EQ(SplitConnectionArgs("0,,Res"), (V{"0", "", "Res"}));
    EXPECT_EQ(SplitConnectionArgs("pw"), (V{"pw"}));
}

// SplitArgs trims each piece and drops at most one trailing empty piece. For example, "1,2,,"
// gives "1","2","" and only the last empty piece is dropped. Empty or blank input gives no pieces
// at all. By default a separator inside "[...]" or double quotes does not cut, so "[,]" stays
// whole. A "]" with no "[" is plain text, while an unclosed "[" keeps everything after it in one
// piece.
TEST(CommandParse, CommandArgumentsDropOneTrailingSeparator)
{
    using V = std::vector<std::string>;
    struct {
        const char* args;
        char sep;
        V pieces;
    } cases[] = {
        {"1, 2, 3, 0, R", ',', {"1", "2", "3", "0", "R"}},
        {"1,2,3,0,R,", ',', {"1", "2", "3", "0", "R"}},
        {"1,2,3,0,R, ", ',', {"1", "2", "3", "0", "R"}},
        {"1,,3", ',', {"1", "", "3"}},
        {",1", ',', {"", "1"}},
        {"1,2,,", ',', {"1", "2", ""}},
        {"", ',', {}},
        {"   ", ',', {}},
        {"T1, V1, R1;", ';', {"T1, V1, R1"}},
        {"T1, V1, R1; T2,V2,R2 ; ", ';', {"T1, V1, R1", "T2,V2,R2"}},
        {"a;;b", ';', {"a", "", "b"}},
        // Separators inside index groups and quoted names do not cut.
        {"P.DB1.M[1,2], V, R", ',', {"P.DB1.M[1,2]", "V", "R"}},
        {"P.\"My,DB\".x, V", ',', {"P.\"My,DB\".x", "V"}},
        {"P.a[1;2], V, R; P.b, W, S", ';', {"P.a[1;2], V, R", "P.b, W, S"}},
        {"1, 2, [,], R", ',', {"1", "2", "[,]", "R"}},
        {"a], b", ',', {"a]", "b"}},
        {"a[1, b", ',', {"a[1, b"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args);
        EXPECT_EQ(SplitArgs(c.args, c.sep), c.pieces);
    }
}

// Only tag-path pieces are read with brackets and quotes in mind; a literal
// "[" or double quote (a delimiter of SetChlTagStrsEx) is text like any other.
TEST(CommandParse, OnlyPathPiecesKeepBracketsAndQuotesTogether)
{
    using V = std::vector<std::string>;
    // PathPiece takes a zero-based piece index, so strsEx marks pieces 2 and 3 as tag paths. The
    // row "[, 2, R" with PathPiece(1) shows piece 0 split as plain text. With kAllPaths the "[" in
    // piece 2 stays open, so "[, 0, R" becomes one piece. With kNoPaths it is split normally.
    const PathPieces strsEx = PathPiece(2) | PathPiece(3);
    struct {
        const char* args;
        PathPieces paths;
        V pieces;
    } cases[] = {
        {"1, 2, A, B, [, R", strsEx, {"1", "2", "A", "B", "[", "R"}},
        {"1, 2, A, B, \", R", strsEx, {"1", "2", "A", "B", "\"", "R"}},
        {"1, 2, A, B, ]., R", strsEx, {"1", "2", "A", "B", "].", "R"}},
        {"1, 2, m[1,2], m[3,4], ., R", strsEx, {"1", "2", "m[1,2]", "m[3,4]", ".", "R"}},
        {"1, 2, \"a,b\", c, ., R", strsEx, {"1", "2", "\"a,b\"", "c", ".", "R"}},
        {"1, P.DB1.M[1,2], R", PathPiece(1), {"1", "P.DB1.M[1,2]", "R"}},
        {"[, 2, R", PathPiece(1), {"[", "2", "R"}},
        {"1, 2, [, 0, R", kNoPaths, {"1", "2", "[", "0", "R"}},
        {"1, 2, [, 0, R", kAllPaths, {"1", "2", "[, 0, R"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args);
        EXPECT_EQ(SplitArgs(c.args, ',', c.paths), c.pieces);
    }

    // SplitTagEntries cuts on ";". A bracket or quote in an entry's path keeps a ";" inside it,
    // but a lone "[" or quote in the value field does not. Empty entries between two ";" are kept,
    // a single trailing ";" is dropped, and empty input gives no entries.
    struct {
        const char* args;
        V entries;
    } entries[] = {
        {"P.a[1;2], V, R; P.b, W, S", {"P.a[1;2], V, R", "P.b, W, S"}},
        {"P.\"x;y\".z, V, R;", {"P.\"x;y\".z, V, R"}},
        // The value of a WriteTag entry is a literal text: a "[" there must
        // not swallow the next entry.
        {"P.s, [, R; P.t, \", S", {"P.s, [, R", "P.t, \", S"}},
        {"a;;b", {"a", "", "b"}},
        {"", {}},
    };
    for (const auto& c : entries) {
        SCOPED_TRACE(c.args);
        EXPECT_EQ(SplitTagEntries(c.args), c.entries);
    }
}

// LookupCommand ignores case but needs the whole name, so a prefix or an extra letter gives
// Command::Unknown, as does the empty string.
TEST(CommandParse, NamesCompareWithoutCase)
{
    EXPECT_EQ(LookupCommand("SETRACKSLOT"), Command::SetRackSlot);
    EXPECT_EQ(LookupCommand("setplcip"), Command::SetPlcIP);
    EXPECT_EQ(LookupCommand("SetPlcPassword"), Command::SetPlcPassword);
    EXPECT_EQ(LookupCommand("getrackslot"), Command::GetRackSlot);
    EXPECT_EQ(LookupCommand("GetPlcIp"), Command::GetPlcIP);
    EXPECT_EQ(LookupCommand("getplcpassword"), Command::GetPlcPassword);
    EXPECT_EQ(LookupCommand("setchltag"), Command::SetChlTag);
    EXPECT_EQ(LookupCommand("READTAG"), Command::ReadTag);
    EXPECT_EQ(LookupCommand("writeTag"), Command::WriteTag);
    EXPECT_EQ(LookupCommand("SetChlTagEX"), Command::SetChlTagEx);
    EXPECT_EQ(LookupCommand("setchltagstring"), Command::SetChlTagString);
    EXPECT_EQ(LookupCommand("SetChlTagStrs"), Command::SetChlTagStrs);
    EXPECT_EQ(LookupCommand("SETCHLTAGSTRSEX"), Command::SetChlTagStrsEx);
    // Whole names only.
    EXPECT_EQ(LookupCommand("SetChlTa"), Command::Unknown);
    EXPECT_EQ(LookupCommand("ReadTags"), Command::Unknown);
    EXPECT_EQ(LookupCommand("READ"), Command::Unknown);
    EXPECT_EQ(LookupCommand(""), Command::Unknown);
    // Of the commands checked here, GetPlcPassword and SetRackSlot count as connection commands;
    // ReadTag and Unknown do not.
    EXPECT_TRUE(IsConnectionCommand(Command::GetPlcPassword));
    EXPECT_TRUE(IsConnectionCommand(Command::SetRackSlot));
    EXPECT_FALSE(IsConnectionCommand(Command::ReadTag));
    EXPECT_FALSE(IsConnectionCommand(Command::Unknown));
}
