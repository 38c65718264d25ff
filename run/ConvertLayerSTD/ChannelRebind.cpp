/*
 * Forms a channel's new tag path from its configured path by editing index numbers, bracket groups
 * or member names, and checks channel ranges and new paths. The editors scan paths through
 * parseGroups and findOutsideQuotes, both skipping quoted text. PrepareRange runs CheckRange, then
 * the rule and CheckNewPath for each channel, so a range is prepared completely or not at all.
 */
#include "ChannelRebind.h"

#include <climits>
#include <cstdio>

#include "DevResult.h"

namespace ChlRebind {

namespace {

struct Span {
    size_t begin;
    size_t end;  // one past the last character
};

struct BracketGroup {
    size_t open;   // position of "["
    size_t close;  // position of "]"
    std::vector<Span> positions;
};

// The bracket groups of a path in order; false when the brackets or quotes do
// not pair up.
bool parseGroups(const std::string& path, std::vector<BracketGroup>& groups)
{
    groups.clear();
    bool inQuote = false;
    bool inBrackets = false;
    size_t posBegin = 0;
    for (size_t i = 0; i < path.size(); ++i) {
        char ch = path[i];
        if (inQuote) {
            if (ch == '"') inQuote = false;
            continue;
        }
        if (!inBrackets) {
            if (ch == '"') {
                inQuote = true;
            } else if (ch == '[') {
                inBrackets = true;
                groups.push_back(BracketGroup{i, 0, {}});
                posBegin = i + 1;
            } else if (ch == ']') {
                return false;
            }
            continue;
        }
        if (ch == ',') {
            // Each comma ends one position and begins the next, so "A[1,,2]" gives three
            // positions, the middle one empty.
            groups.back().positions.push_back(Span{posBegin, i});
            posBegin = i + 1;
        } else if (ch == ']') {
            groups.back().positions.push_back(Span{posBegin, i});
            groups.back().close = i;
            inBrackets = false;
        } else if (ch == '[') {
            return false;
        }
    }
    return !inQuote && !inBrackets;
}

// Decimal integer with an optional sign; the empty text is 0.
bool parseIndex(const std::string& text, int64_t& value)
{
    value = 0;
    if (text.empty()) return true;
    size_t i = 0;
    bool negative = false;
    if (text[0] == '+' || text[0] == '-') {
        negative = text[0] == '-';
        i = 1;
        if (text.size() == 1) return false;
    }
    int64_t v = 0;
    for (; i < text.size(); ++i) {
        char ch = text[i];
        if (ch < '0' || ch > '9') return false;
        v = v * 10 + (ch - '0');
        // Stops before v can overflow int64: any value past 2^32 is already outside 32 bits, so
        // the remaining digits need not be read.
        if (v > int64_t(1) << 32) return false;
    }
    value = negative ? -v : v;
    // Example: "-2147483648" passes, while "2147483648" fails here, since only the negative side
    // reaches that magnitude.
    return value >= INT32_MIN && value <= INT32_MAX;
}

std::string decimal(int64_t v)
{
    char buf[32];
    std::snprintf(buf, sizeof buf, "%lld", static_cast<long long>(v));
    return buf;
}

std::string replaced(const std::string& path, size_t begin, size_t end, const std::string& text)
{
    std::string out = path;
    out.replace(begin, end - begin, text);
    return out;
}

// Position of the first ch outside double quotes at or after from; npos when
// there is none.
size_t findOutsideQuotes(const std::string& s, char ch, size_t from)
{
    bool inQuote = false;
    for (size_t i = from; i < s.size(); ++i) {
        if (s[i] == '"')
            inQuote = !inQuote;
        else if (!inQuote && s[i] == ch)
            return i;
    }
    return std::string::npos;
}

}  // namespace

std::string ShiftIndex(const std::string& path, int64_t offset, int dimension)
{
    std::vector<BracketGroup> groups;
    if (dimension < 0 || !parseGroups(path, groups) || groups.empty()) return std::string();
    Span at{0, 0};
    if (dimension == 0) {
        // Dimension 0 takes the last position of the last group: in "A[1,2]" that is the "2".
        at = groups.back().positions.back();
    } else {
        int seen = 0;
        bool found = false;
        for (const auto& g : groups) {
            for (const auto& p : g.positions)
                if (++seen == dimension) {
                    at = p;
                    found = true;
                    break;
                }
            if (found) break;
        }
        if (!found) return std::string();
    }
    int64_t number = 0;
    if (!parseIndex(path.substr(at.begin, at.end - at.begin), number)) return std::string();
    // The offset is bounded first so that adding two values in 32-bit range cannot overflow int64.
    // Example: "A[1,2]" shifted by 3 at dimension 0 gives "A[1,5]".
    if (offset > INT32_MAX || offset < INT32_MIN) return std::string();
    int64_t shifted = number + offset;
    if (shifted > INT32_MAX || shifted < INT32_MIN) return std::string();
    return replaced(path, at.begin, at.end, decimal(shifted));
}

std::string SetIndex(const std::string& path, int64_t value, int dimension)
{
    std::vector<BracketGroup> groups;
    if (dimension < 0 || !parseGroups(path, groups) || groups.empty()) return std::string();
    if (value > INT32_MAX || value < INT32_MIN) return std::string();
    // Unlike ShiftIndex, dimension counts groups, not positions, and the group's whole text is
    // replaced: "A[1,2]" with 7 at dimension 1 gives "A[7]".
    size_t which = dimension == 0 ? groups.size() : static_cast<size_t>(dimension);
    if (which > groups.size()) return std::string();
    const BracketGroup& g = groups[which - 1];
    return replaced(path, g.open + 1, g.close, decimal(value));
}

std::string ReplaceMember(const std::string& path, int level, const std::string& member)
{
    if (level < 0) return std::string();
    std::vector<Span> comps;
    size_t begin = 0;
    for (;;) {
        size_t dot = findOutsideQuotes(path, '.', begin);
        if (dot == std::string::npos) {
            comps.push_back(Span{begin, path.size()});
            break;
        }
        comps.push_back(Span{begin, dot});
        begin = dot + 1;
    }
    // A path without '.' is replaced whole, dropping any index part it had.
    if (comps.size() == 1) return member;
    size_t k = level <= 1 ? 1 : static_cast<size_t>(level);
    if (k > comps.size()) k = comps.size();
    const Span& c = comps[k - 1];
    std::string comp = path.substr(c.begin, c.end - c.begin);
    std::string indexPart;
    size_t open = findOutsideQuotes(comp, '[', 0);
    size_t close = findOutsideQuotes(comp, ']', 0);
    if (open != std::string::npos && close != std::string::npos && open < close)
        indexPart = comp.substr(open, close - open + 1);
    // Example: "DB.Arr[3].x" at level 2 with member "Y" splits into DB, Arr[3] and x; the index
    // part "[3]" is kept, giving "DB.Y[3].x".
    return replaced(path, c.begin, c.end, member + indexPart);
}

std::string ReplaceDelimited(const std::string& path, const std::string& oldText, const std::string& newText,
                             const std::string& delimiters)
{
    if (oldText.empty()) return path;
    auto isBound = [&](size_t pos) { return delimiters.find(path[pos]) != std::string::npos; };
    std::string out;
    size_t copied = 0;  // path[0, copied) is in out already
    size_t from = 0;
    for (;;) {
        size_t at = path.find(oldText, from);
        if (at == std::string::npos) break;
        size_t after = at + oldText.size();
        // Both sides must be a path end or a delimiter, so "a.ab.a" with oldText "a", newText "X"
        // and delimiter "." gives "X.ab.X".
        bool left = at == 0 || isBound(at - 1);
        bool right = after == path.size() || isBound(after);
        if (left && right) {
            out.append(path, copied, at - copied);
            out += newText;
            copied = after;
            from = after;
        } else {
            // An unbounded match moves on by one character, so a bounded occurrence overlapping it
            // is still found.
            from = at + 1;
        }
    }
    out.append(path, copied, std::string::npos);
    return out;
}

int RangeCode(int64_t value)
{
    if (value < 1) return 1;
    if (value > INT_MAX) return INT_MAX;
    return static_cast<int>(value);
}

int CheckRange(int64_t first, int64_t count, int64_t n)
{
    // Example with n = 6: first 5 and count 3 reach channel 7 and give 100000 + 5 + 3 - 6 =
    // 100002; first 7 and count 0 pass, since 7 + 0 - 1 = 6 is not above n.
    if (first <= 0 || count < 0 || first + count - 1 > n)
        return RangeCode(DevResult::Command::kRangeBase + first + count - n);
    return DevResult::kOk;
}

int CheckChannel(int64_t c, int64_t n)
{
    if (c <= 0 || c > n) return RangeCode(DevResult::Command::kRangeBase + c);
    return DevResult::kOk;
}

int CheckNewPath(int c, const std::string& basePath, const std::string& newPath, const Checks& checks)
{
    // The short-circuit order decides the code: an empty base or new path, a non-leaf or a missing
    // node all give the no-path code before the conflict test runs.
    if (basePath.empty() || newPath.empty() || !checks.isLeaf(newPath) || !checks.isNodeExist(newPath))
        return DevResult::Command::kNoPathBase + c;
    if (checks.isDataTypeConflict(basePath, newPath)) return DevResult::Command::kConflictBase + c;
    return DevResult::kOk;
}

int PrepareRange(int64_t first, int64_t count, int64_t n, const Rule& rule, const Checks& checks,
                 std::vector<ChlTagRename>& out)
{
    out.clear();
    int code = CheckRange(first, count, n);
    if (code != DevResult::kOk) return code;
    std::vector<ChlTagRename> prepared;
    prepared.reserve(static_cast<size_t>(count));
    for (int64_t c = first; c < first + count; ++c) {
        // Channel numbers are 1-based for codes, but 0-based for basePath and the prepared entry.
        int channel = static_cast<int>(c - 1);
        std::string base = checks.basePath(channel);
        // An empty base skips the rule; CheckNewPath then refuses it as having no path.
        std::string path = base.empty() ? std::string() : rule(base);
        code = CheckNewPath(static_cast<int>(c), base, path, checks);
        if (code != DevResult::kOk) return code;
        prepared.push_back(ChlTagRename{channel, nullptr, std::move(path)});
    }
    // Entries go to a local list and are moved into out only after every channel passed, so a
    // failure leaves out empty, as cleared above.
    out = std::move(prepared);
    return DevResult::kOk;
}

}  // namespace ChlRebind
