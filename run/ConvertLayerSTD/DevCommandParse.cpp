#include "DevCommandParse.h"

#include <cstring>

#include "vexastring.h"

namespace DevCmd {

namespace {

std::string trimmed(const std::string& s)
{
    return CUtils::STR::getTrimmed(s.data(), s.data() + s.size());
}

bool equalNoCase(const std::string& a, const char* b)
{
    size_t n = std::strlen(b);
    if (a.size() != n) return false;
    for (size_t i = 0; i < n; ++i)
        if (utils::__Upper[static_cast<unsigned char>(a[i])] != utils::__Upper[static_cast<unsigned char>(b[i])])
            return false;
    return true;
}

struct NamedCommand {
    const char* name;
    Command command;
};

// Comparison order: the six connection commands, then the others.
const NamedCommand kCommands[] = {
    {"SetRackSlot", Command::SetRackSlot},
    {"SetPlcIP", Command::SetPlcIP},
    {"SetPlcPassword", Command::SetPlcPassword},
    {"GetRackSlot", Command::GetRackSlot},
    {"GetPlcIP", Command::GetPlcIP},
    {"GetPlcPassword", Command::GetPlcPassword},
    {"SetChlTag", Command::SetChlTag},
    {"ReadTag", Command::ReadTag},
    {"WriteTag", Command::WriteTag},
    {"SetChlTagEx", Command::SetChlTagEx},
    {"SetChlTagString", Command::SetChlTagString},
    {"SetChlTagStrs", Command::SetChlTagStrs},
    {"SetChlTagStrsEx", Command::SetChlTagStrsEx},
};

}  // namespace

int ParseCommand(const char* command, CommandText& out)
{
    out = CommandText();
    if (command == nullptr) return kSyntaxError;
    const char* open = std::strchr(command, '(');
    if (open == nullptr) return kSyntaxError;
    // The closing parenthesis is looked for only after the opening one: a ")"
    // in the name part must not give a negative-length argument text.
    const char* close = std::strchr(open + 1, ')');
    if (close == nullptr) return kSyntaxError;
    out.name = CUtils::STR::getTrimmed(command, open);
    out.args.assign(open + 1, close);
    return 0;
}

std::vector<std::string> SplitConnectionArgs(const std::string& args)
{
    return CUtils::STR::getSplit(args.c_str());
}

namespace {

// Brackets and double quotes of a tag path: inside either a separator does
// not cut.
struct PathScan {
    int depth = 0;
    bool quoted = false;

    // Takes c; true when c is outside brackets and quotes.
    bool outside(char c)
    {
        if (c == '"') {
            quoted = !quoted;
        } else if (!quoted && c == '[') {
            ++depth;
        } else if (!quoted && c == ']') {
            if (depth > 0) --depth;
        } else {
            return !quoted && depth == 0;
        }
        return false;
    }
};

// Cuts text at separator. Within a piece, each subSeparator (when it is not
// 0) starts a new sub-piece; isPath(piece, sub-piece) says whether brackets
// and quotes count there.
template <class IsPath>
std::vector<std::string> cutPieces(const std::string& args, char separator, char subSeparator, IsPath isPath)
{
    const std::string text = trimmed(args);
    std::vector<std::string> pieces;
    if (text.empty()) return pieces;
    size_t begin = 0;
    size_t sub = 0;
    PathScan scan;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (isPath(pieces.size(), sub) && !scan.outside(c)) continue;
        if (c == separator) {
            pieces.push_back(trimmed(text.substr(begin, i - begin)));
            begin = i + 1;
            sub = 0;
            scan = PathScan();
        } else if (subSeparator != 0 && c == subSeparator) {
            ++sub;
            scan = PathScan();
        }
    }
    if (begin < text.size()) pieces.push_back(trimmed(text.substr(begin)));
    return pieces;
}

}  // namespace

std::vector<std::string> SplitArgs(const std::string& args, char separator, PathPieces paths)
{
    return cutPieces(args, separator, 0, [paths](size_t piece, size_t) {
        return piece < 32 && (paths & PathPiece(static_cast<unsigned>(piece))) != 0;
    });
}

std::vector<std::string> SplitTagEntries(const std::string& args)
{
    return cutPieces(args, ';', ',', [](size_t, size_t sub) { return sub == 0; });
}

Command LookupCommand(const std::string& name)
{
    for (const auto& c : kCommands)
        if (equalNoCase(name, c.name)) return c.command;
    return Command::Unknown;
}

bool IsConnectionCommand(Command c)
{
    switch (c) {
        case Command::SetRackSlot:
        case Command::SetPlcIP:
        case Command::SetPlcPassword:
        case Command::GetRackSlot:
        case Command::GetPlcIP:
        case Command::GetPlcPassword:
            return true;
        default:
            return false;
    }
}

}  // namespace DevCmd
