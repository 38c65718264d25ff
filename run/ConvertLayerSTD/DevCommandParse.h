// Command texts that scripts send through DevIOCtrl: a name followed by its
// arguments in parentheses, "Name(arg, arg, ...)". This file cuts a text into
// its name and argument text, splits argument texts into pieces and names the
// commands the device knows.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace DevCmd {

// Answer of a command text without "(" or without a ")" after it.
constexpr int kSyntaxError = -5;

struct CommandText {
    std::string name;  // text before the first "(", blanks trimmed at both ends
    std::string args;  // text between that "(" and the first ")" after it
};

// 0, or kSyntaxError when the text is null, has no "(" or has no ")" after
// its first "(". Anything after that ")" is ignored.
int ParseCommand(const char* command, CommandText& out);

// The connection commands' form: cut at every ","; each piece has white space
// trimmed at both ends; the piece after the last "," is always there (so a
// trailing "," gives an empty last piece).
std::vector<std::string> SplitConnectionArgs(const std::string& args);

// Which pieces of an argument text are tag paths: bit i stands for piece i
// (from 0). Pieces beyond bit 31 are never paths.
using PathPieces = uint32_t;
constexpr PathPieces kNoPaths = 0;
constexpr PathPieces kAllPaths = 0xFFFFFFFFu;
constexpr PathPieces PathPiece(unsigned i)
{
    return i < 32 ? PathPieces(1) << i : 0;
}

// The form of every other command: the whole text is trimmed first; a
// trailing separator adds no empty piece, two separators in a row give an
// empty piece, each piece is trimmed of white space. Inside a piece that is a
// tag path (paths), a separator within brackets or double quotes does not
// cut, so that DB1.M[1,2] or "My,DB".x stays one piece; in any other piece a
// "[" or a double quote is text like any other (a delimiter argument of
// SetChlTagStrsEx may be a lone "["). An empty (or blank) text gives no
// pieces.
std::vector<std::string> SplitArgs(const std::string& args, char separator = ',', PathPieces paths = kAllPaths);

// The entries of ReadTag and WriteTag: "path, value, result; path, value,
// result; ...". Cut at ";" as SplitArgs does, with only each entry's first
// piece (up to its first ",") taken as a tag path.
std::vector<std::string> SplitTagEntries(const std::string& args);

// The commands, in the order in which a name is compared with them.
enum class Command {
    Unknown,
    // Connection commands: work on the stored settings only.
    SetRackSlot,
    SetPlcIP,
    SetPlcPassword,
    GetRackSlot,
    GetPlcIP,
    GetPlcPassword,
    // Commands that need a connection.
    SetChlTag,
    ReadTag,
    WriteTag,
    SetChlTagEx,
    SetChlTagString,
    SetChlTagStrs,
    SetChlTagStrsEx,
};

// The command a name stands for, compared without regard to case (ASCII).
Command LookupCommand(const std::string& name);

// True for the six commands that work on stored settings.
bool IsConnectionCommand(Command c);

}  // namespace DevCmd
