// Parser of the description format (PLC descriptions, projects and symbol
// files share it; README.md has the grammar).
#include <algorithm>
#include <cctype>
#include <climits>
#include <map>

#include "sim_codec.h"
#include "sim_model.h"

namespace aglsim {

namespace {

// The cast to unsigned char keeps negative char values, where cctype is undefined, away from
// std::isalpha.
bool isIdentStart(char c)
{
    return std::isalpha(static_cast<unsigned char>(c)) || c == '_';
}
bool isIdentChar(char c)
{
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
}

// A name has 1 to kMaxNameBytes bytes. Control bytes, '"' and DEL are refused and other bytes are
// accepted. Quoted names are checked after unescaping, so a "\n" escape makes a name invalid.
bool validName(const std::string& n)
{
    if (n.empty() || n.size() > kMaxNameBytes) return false;
    for (unsigned char c : n)
        if (c < 0x20 || c == '"' || c == 0x7F) return false;
    return true;
}

// Single-pass recursive-descent parser that writes straight into out. It holds a reference to the
// text, so the text must outlive it.
class Parser {
public:
    Parser(const std::string& text, Description& out) : s_(text), out_(out) {}

    bool run(std::string& error)
    {
        bool ok = parseFile();
        // line_ is the line the scanner had reached when parsing stopped, because skipSpace counts
        // newlines as it passes them.
        if (!ok) error = "line " + std::to_string(line_) + ": " + err_;
        return ok;
    }

private:
    // Built once per PLC, so data types are visible only inside their PLC and only after their
    // declaration. decl collects the PLC's initial values and withheld paths.
    struct PlcContext {
        std::map<std::string, TypeRef> udts;  // declared so far, by name
        PlcDecl* decl = nullptr;
    };

    const std::string& s_;
    Description& out_;
    size_t pos_ = 0;
    int line_ = 1;
    std::string err_;
    bool culturesSeen_ = false;
    bool itemsSeen_ = false;
    bool versionSeen_ = false;

    // Only the first message is kept, so the specific cause of a nested failure survives the more
    // general messages of the callers that return after it. It always returns false, which allows
    // the form return fail(...).
    bool fail(const std::string& m)
    {
        if (err_.empty()) err_ = m;
        return false;
    }

    // ---- scanning ----
    void skipSpace()
    {
        while (pos_ < s_.size()) {
            char c = s_[pos_];
            if (c == '\n') {
                ++line_;
                ++pos_;
            } else if (c == ' ' || c == '\t' || c == '\r' || c == ';') {
                ++pos_;
            } else if (c == '/' && pos_ + 1 < s_.size() && s_[pos_ + 1] == '/') {
                while (pos_ < s_.size() && s_[pos_] != '\n') ++pos_;
            } else {
                break;
            }
        }
    }
    bool atEnd()
    {
        skipSpace();
        return pos_ >= s_.size();
    }
    bool peek(char c)
    {
        skipSpace();
        return pos_ < s_.size() && s_[pos_] == c;
    }
    bool take(char c)
    {
        if (!peek(c)) return false;
        ++pos_;
        return true;
    }
    bool expect(char c)
    {
        if (take(c)) return true;
        return fail(std::string("'") + c + "' expected");
    }
    // An identifier-like word, not consumed unless it equals kw.
    std::string peekWord()
    {
        skipSpace();
        size_t p = pos_;
        // Returns an empty word when the next character cannot start an identifier.
        if (p >= s_.size() || !isIdentStart(s_[p])) return std::string();
        while (p < s_.size() && isIdentChar(s_[p])) ++p;
        return s_.substr(pos_, p - pos_);
    }
    bool keyword(const char* kw)
    {
        // The whole word must match, so "plcx" is not the keyword "plc". Matching is
        // case-sensitive.
        if (peekWord() != kw) return false;
        pos_ += std::char_traits<char>::length(kw);
        return true;
    }
    bool word(std::string& w)
    {
        w = peekWord();
        if (w.empty()) return fail("a word was expected");
        pos_ += w.size();
        return true;
    }
    // Text cannot span lines. The escapes are \\, \", \n, \r, \t and \x with two hex digits. A
    // backslash at the end of the input falls out of the loop and reports that the text is not
    // closed.
    bool quoted(std::string& out)
    {
        skipSpace();
        if (pos_ >= s_.size() || s_[pos_] != '"') return fail("'\"' expected");
        ++pos_;
        out.clear();
        while (pos_ < s_.size()) {
            char c = s_[pos_++];
            if (c == '"') return true;
            if (c == '\n') return fail("text runs past the end of the line");
            if (c != '\\') {
                out += c;
                continue;
            }
            if (pos_ >= s_.size()) break;
            char e = s_[pos_++];
            switch (e) {
                case '\\':
                    out += '\\';
                    break;
                case '"':
                    out += '"';
                    break;
                case 'n':
                    out += '\n';
                    break;
                case 'r':
                    out += '\r';
                    break;
                case 't':
                    out += '\t';
                    break;
                case 'x': {
                    if (pos_ + 2 > s_.size() || !std::isxdigit(static_cast<unsigned char>(s_[pos_])) ||
                        !std::isxdigit(static_cast<unsigned char>(s_[pos_ + 1])))
                        return fail("\\x needs two hex digits");
                    // The two hex digits become one raw byte; for example \xff stores the single
                    // byte 0xFF.
                    out += static_cast<char>(std::stoi(s_.substr(pos_, 2), nullptr, 16));
                    pos_ += 2;
                    break;
                }
                default:
                    return fail(std::string("unknown escape \\") + e);
            }
        }
        return fail("text is not closed");
    }
    // A name is either a bare identifier or quoted text, and both forms pass validName.
    bool name(std::string& out)
    {
        skipSpace();
        if (pos_ < s_.size() && s_[pos_] == '"') {
            if (!quoted(out)) return false;
        } else {
            out = peekWord();
            if (out.empty()) return fail("a name was expected");
            pos_ += out.size();
        }
        if (!validName(out)) return fail("invalid name \"" + out + "\"");
        return true;
    }
    // pos_ moves only on success, so a failed number leaves the position unchanged. A '-' without
    // a digit after it fails.
    bool integer(int64_t& v, int64_t min, int64_t max)
    {
        skipSpace();
        size_t p = pos_;
        bool neg = false;
        if (p < s_.size() && s_[p] == '-') {
            neg = true;
            ++p;
        }
        if (p >= s_.size() || !std::isdigit(static_cast<unsigned char>(s_[p]))) return fail("a number was expected");
        int64_t r = 0;
        while (p < s_.size() && std::isdigit(static_cast<unsigned char>(s_[p]))) {
            // Stops before r * 10 + 9 could exceed INT64_MAX, so an overlong digit run fails here
            // instead of overflowing.
            if (r > (INT64_MAX - 9) / 10) return fail("number too large");
            r = r * 10 + (s_[p] - '0');
            ++p;
        }
        if (neg) r = -r;
        if (r < min || r > max) return fail("number " + std::to_string(r) + " out of range");
        pos_ = p;
        v = r;
        return true;
    }
    // Either quoted text or a run up to blank space, a brace or ';'. For example, in "= 1.5;" the
    // value is "1.5", and valueFromText reads it later.
    bool rawToken(std::string& out)
    {
        skipSpace();
        if (pos_ < s_.size() && s_[pos_] == '"') return quoted(out);
        size_t p = pos_;
        while (p < s_.size() && !std::isspace(static_cast<unsigned char>(s_[p])) && s_[p] != '{' && s_[p] != '}' &&
               s_[p] != ';')
            ++p;
        if (p == pos_) return fail("a value was expected");
        out = s_.substr(pos_, p - pos_);
        pos_ = p;
        return true;
    }

    // ---- statements ----
    bool parseFile()
    {
        // Skips a UTF-8 byte order mark.
        if (s_.compare(0, 3, "\xEF\xBB\xBF") == 0) pos_ = 3;
        skipSpace();
        size_t p = pos_;
        while (p < s_.size() && !std::isspace(static_cast<unsigned char>(s_[p]))) ++p;
        std::string head = s_.substr(pos_, p - pos_);
        pos_ = p;
        if (head == "AGLSIM-PLC")
            out_.kind = DescKind::Plc;
        else if (head == "AGLSIM-PROJECT")
            out_.kind = DescKind::Project;
        else if (head == "AGLSIM-SYMBOLS")
            out_.kind = DescKind::Symbols;
        else
            return fail("not a description (AGLSIM-PLC, AGLSIM-PROJECT or AGLSIM-SYMBOLS expected)");
        int64_t fmt;
        // The range check comes first and fail keeps its message: "2000" reports "number 2000 out
        // of range", while "2" reports "format version 1 expected".
        if (!integer(fmt, 0, 1000) || fmt != 1) return fail("format version 1 expected");
        out_.model = std::make_shared<Model>();
        // Defaults used when no cultures statement appears.
        out_.model->cultures = {1033};
        out_.model->referenceCulture = 1033;
        std::vector<Member> items;
        while (!atEnd()) {
            if (keyword("version")) {
                if (out_.kind != DescKind::Project) return fail("only a project names a version");
                if (versionSeen_) return fail("version given twice");
                int64_t v;
                if (!integer(v, 1, 999)) return false;
                out_.model->projectVersion = static_cast<int>(v);
                versionSeen_ = true;
            } else if (keyword("cultures")) {
                // Cultures must come before any PLC or folder because parseComments checks each
                // comment's culture against the list known at that point.
                if (culturesSeen_ || itemsSeen_) return fail("cultures must come once, before the PLCs");
                if (!parseCultures()) return false;
            } else if (keyword("plc")) {
                itemsSeen_ = true;
                Member m;
                if (!parsePlc(m)) return false;
                items.push_back(std::move(m));
            } else if (keyword("folder")) {
                if (out_.kind == DescKind::Plc) return fail("a PLC description holds one PLC and no folders");
                itemsSeen_ = true;
                Member m;
                if (!parseFolder(m, 1)) return false;
                items.push_back(std::move(m));
            } else {
                return fail("plc, folder, cultures or version expected");
            }
        }
        if (out_.kind == DescKind::Project && !versionSeen_) return fail("a project names its version");
        if (out_.kind == DescKind::Plc && items.size() != 1) return fail("a PLC description holds exactly one PLC");
        std::string e;
        // makeStruct reports a rejection through e, and fail passes that text on.
        auto root = makeStruct(AGL40_ST_ROOT, AGL40_HIERARCHY_STRUCT, std::move(items), &e);
        if (!root) return fail(e);
        out_.model->root = root;
        return true;
    }

    // Reads "cultures <n>... reference <n>", for example "cultures 1031 1033 reference 1033".
    // Without "reference", the loop fails at the first token that is not a number.
    bool parseCultures()
    {
        std::vector<int> list;
        int64_t v;
        while (peekWord() != "reference") {
            if (!integer(v, 1, 0xFFFF)) return false;
            if (std::find(list.begin(), list.end(), static_cast<int>(v)) != list.end())
                return fail("culture listed twice");
            list.push_back(static_cast<int>(v));
        }
        // Always matches, since the loop above ends only when "reference" is the next word.
        keyword("reference");
        // Checked after "reference", so "cultures reference 1033" fails here.
        if (list.empty()) return fail("at least one culture expected");
        if (!integer(v, 1, 0xFFFF)) return false;
        if (std::find(list.begin(), list.end(), static_cast<int>(v)) == list.end())
            return fail("the reference culture must be one of the cultures");
        out_.model->cultures = list;
        out_.model->referenceCulture = static_cast<int>(v);
        culturesSeen_ = true;
        return true;
    }

    // Reads zero or more "comment <culture> \"text\"". Each culture must be declared and can
    // appear at most once per item, even across repeated comment groups.
    bool parseComments(std::vector<Comment>& out)
    {
        while (keyword("comment")) {
            int64_t c;
            Comment k;
            if (!integer(c, 1, 0xFFFF)) return false;
            const auto& cl = out_.model->cultures;
            if (std::find(cl.begin(), cl.end(), static_cast<int>(c)) == cl.end())
                return fail("culture " + std::to_string(c) + " is not among the cultures");
            for (const auto& x : out)
                if (x.culture == c) return fail("two comments in one culture");
            k.culture = static_cast<int>(c);
            if (!quoted(k.text)) return false;
            out.push_back(std::move(k));
        }
        return true;
    }

    bool parseFolder(Member& m, int depth)
    {
        // depth starts at 1 for a top-level folder and grows by one per nested folder.
        if (depth > kMaxDepth) return fail("folders nested too deep");
        if (!name(m.name)) return false;
        int st = AGL40_ST_GROUP_FOLDER;
        int hier = AGL40_HIERARCHY_STRUCT;
        // Without "kind" the folder is a group folder.
        if (keyword("kind")) {
            std::string k;
            if (!word(k)) return false;
            if (k == "group") {
                st = AGL40_ST_GROUP_FOLDER;
                hier = AGL40_HIERARCHY_STRUCT;
            } else if (k == "common") {
                st = AGL40_ST_COMMON_FOLDER;
                hier = AGL40_HIERARCHY_FOLDER;
            } else if (k == "system") {
                st = AGL40_ST_SYSTEM_FOLDER;
                hier = AGL40_HIERARCHY_FOLDER;
            } else
                return fail("folder kind group, common or system expected");
        }
        if (!parseComments(m.comments) || !expect('{')) return false;
        std::vector<Member> items;
        while (!take('}')) {
            if (atEnd()) return fail("'}' expected");
            Member c;
            if (keyword("plc")) {
                if (!parsePlc(c)) return false;
            } else if (keyword("folder")) {
                if (!parseFolder(c, depth + 1)) return false;
            } else {
                return fail("plc or folder expected");
            }
            items.push_back(std::move(c));
        }
        std::string e;
        auto t = makeStruct(st, hier, std::move(items), &e);
        if (!t) return fail(e);
        m.type = t;
        // Folders carry no value and lie in no segment.
        m.hasValue = false;
        m.segment = AGL40_SEGMENT_NONE;
        return true;
    }

    // Reads "a.b.c.d" followed by optional port, rack and slot settings.
    bool parseAddress(PlcDecl& d)
    {
        std::string ip;
        if (!rawToken(ip)) return false;
        unsigned a[4];
        char tail;
        if (std::sscanf(ip.c_str(), "%3u.%3u.%3u.%3u%c", &a[0], &a[1], &a[2], &a[3], &tail) != 4 || a[0] > 255 ||
            a[1] > 255 || a[2] > 255 || a[3] > 255)
            return fail("address a.b.c.d expected");
        // This rejects characters that %u would still accept, such as a leading '+' or '-'.
        for (char c : ip)
            if (!(std::isdigit(static_cast<unsigned char>(c)) || c == '.')) return fail("address a.b.c.d expected");
        d.ip = (a[0] << 24) | (a[1] << 16) | (a[2] << 8) | a[3];
        d.hasAddress = true;
        // The settings come in any order, and a repeated setting overwrites the earlier one. The
        // first other word ends the address and is not consumed.
        for (;;) {
            int64_t v;
            if (keyword("port")) {
                if (!integer(v, 1, 65535)) return false;
                d.port = static_cast<int>(v);
            } else if (keyword("rack")) {
                if (!integer(v, 0, 255)) return false;
                d.rack = static_cast<int>(v);
            } else if (keyword("slot")) {
                if (!integer(v, 0, 255)) return false;
                d.slot = static_cast<int>(v);
            } else {
                return true;
            }
        }
    }

    bool parsePlc(Member& m)
    {
        // The slot is reserved before parsing so that out_.plcs keeps declaration order. The
        // declaration is built in the local d, which ctx.decl points at, and is moved into the
        // slot only on success.
        out_.plcs.emplace_back();
        size_t declIndex = out_.plcs.size() - 1;
        PlcContext ctx;
        if (!name(m.name)) return false;
        if (!parseComments(m.comments) || !expect('{')) return false;
        std::vector<Member> members;
        bool typesSeen = false;
        PlcDecl d;
        d.name = m.name;
        d.comments = m.comments;
        ctx.decl = &d;
        while (!take('}')) {
            if (atEnd()) return fail("'}' expected");
            if (keyword("address")) {
                if (out_.kind == DescKind::Symbols) return fail("a symbol file holds no addresses");
                if (!parseAddress(d)) return false;
            } else if (keyword("password")) {
                if (out_.kind == DescKind::Symbols) return fail("a symbol file holds no passwords");
                if (!quoted(d.password)) return false;
                // Without a "protection" word, a non-empty password means 2 and an empty one means
                // 0; "password \"x\" protection write" gives 1.
                d.protection = d.password.empty() ? 0 : 2;
                if (keyword("protection")) {
                    std::string p;
                    if (!word(p)) return false;
                    if (p == "none")
                        d.protection = 0;
                    else if (p == "write")
                        d.protection = 1;
                    else if (p == "read")
                        d.protection = 2;
                    else
                        return fail("protection none, write or read expected");
                }
            } else if (keyword("secure")) {
                if (out_.kind == DescKind::Symbols) return fail("a symbol file holds no connection settings");
                if (!keyword("required")) return fail("secure required expected");
                d.secureRequired = true;
            } else if (keyword("types")) {
                // Data blocks and variables can use a data type only after the types block that
                // declares it.
                if (typesSeen) return fail("one types block per PLC");
                typesSeen = true;
                Member f;
                if (!parseTypes(ctx, f)) return false;
                members.push_back(std::move(f));
            } else if (keyword("db")) {
                Member db;
                if (!parseDb(ctx, db)) return false;
                members.push_back(std::move(db));
            } else if (keyword("tags")) {
                if (!expect('{')) return false;
                while (!take('}')) {
                    if (atEnd()) return fail("'}' expected");
                    Member t;
                    // Tags sit at depth 1 with no path prefix and may take initial values.
                    if (!parseDecl(ctx, t, 1, "", true)) return false;
                    t.segment = AGL40_SEGMENT_TAGS;
                    members.push_back(std::move(t));
                }
            } else {
                return fail("address, password, secure, types, db or tags expected");
            }
        }
        // Only a PLC description needs an address; projects and symbol files can omit it.
        if (out_.kind == DescKind::Plc && !d.hasAddress) return fail("the PLC needs an address");
        std::string e;
        auto t = makeStruct(AGL40_ST_PLC, AGL40_HIERARCHY_STRUCT, std::move(members), &e);
        if (!t) return fail(e);
        m.type = t;
        m.hasValue = false;
        m.segment = AGL40_SEGMENT_NONE;
        // The PlcDecl and the tree member share the same struct type.
        d.type = t;
        out_.plcs[declIndex] = std::move(d);
        return true;
    }

    // Each data type is registered only after its body is parsed, so it can use earlier data types
    // but not itself or later ones. Its members are parsed with values not allowed, which also
    // refuses "withheld" and "=".
    bool parseTypes(PlcContext& ctx, Member& folder)
    {
        if (!expect('{')) return false;
        std::vector<Member> defs;
        while (!take('}')) {
            if (atEnd()) return fail("'}' expected");
            if (!keyword("udt")) return fail("udt expected");
            Member def;
            if (!name(def.name) || !parseComments(def.comments) || !expect('{')) return false;
            // Duplicate names are caught before the body is read.
            if (ctx.udts.count(def.name)) return fail("data type \"" + def.name + "\" declared twice");
            std::vector<Member> ms;
            while (!take('}')) {
                if (atEnd()) return fail("'}' expected");
                Member x;
                if (!parseDecl(ctx, x, 2, "", false)) return false;
                ms.push_back(std::move(x));
            }
            std::string e;
            auto udt = makeStruct(AGL40_ST_TYPE_INSTANCE, AGL40_HIERARCHY_STRUCT, std::move(ms), &e);
            if (!udt) return fail(e);
            udt->isUdt = true;
            udt->name = def.name;
            ctx.udts[def.name] = udt;
            def.type = udt;
            def.systemType = AGL40_ST_TYPE_DEFINITION;
            def.hasValue = false;
            def.segment = AGL40_SEGMENT_NONE;
            defs.push_back(std::move(def));
        }
        std::string e;
        auto t = makeStruct(AGL40_ST_TYPE_FOLDER, AGL40_HIERARCHY_FOLDER, std::move(defs), &e);
        if (!t) return fail(e);
        folder.name = "PLC data types";
        folder.type = t;
        folder.hasValue = false;
        folder.segment = AGL40_SEGMENT_NONE;
        return true;
    }

    // The syntax is: db name [of "Type" [outdated]] {readonly | withheld} [comments] [{ members
    // }]. A block of a data type without "outdated" has no body and shares that type.
    bool parseDb(PlcContext& ctx, Member& db)
    {
        if (!name(db.name)) return false;
        db.segment = AGL40_SEGMENT_DATABLOCK;
        TypeRef udt;
        if (keyword("of")) {
            std::string u;
            if (!name(u)) return false;
            auto it = ctx.udts.find(u);
            if (it == ctx.udts.end()) return fail("unknown data type \"" + u + "\"");
            udt = it->second;
        }
        // "outdated": the block keeps a layout of its own, as when its data
        // type changed and the block was not compiled again.
        const bool outdated = udt && keyword("outdated");
        std::string prefix;
        // The escaped block name is the path prefix of every variable inside the block.
        escapeName(db.name, prefix);
        for (;;) {
            if (keyword("readonly")) {
                db.readOnly = true;
            } else if (keyword("withheld")) {
                if (!withhold(ctx, prefix, true)) return false;
            } else {
                break;
            }
        }
        if (!parseComments(db.comments)) return false;
        // Such a block takes its members from the shared data type, so it has no initial values of
        // its own.
        if (udt && !outdated) {
            db.type = udt;
            return true;
        }
        if (!expect('{')) return false;
        std::vector<Member> ms;
        while (!take('}')) {
            if (atEnd()) return fail("'}' expected");
            Member x;
            if (!parseDecl(ctx, x, 1, prefix, true)) return false;
            ms.push_back(std::move(x));
        }
        std::string e;
        // An outdated block gets its own layout but is still marked as an instance of the named
        // data type.
        auto t = makeStruct(outdated ? AGL40_ST_TYPE_INSTANCE : AGL40_ST_DATABLOCK, AGL40_HIERARCHY_STRUCT,
                            std::move(ms), &e);
        if (!t) return fail(e);
        if (outdated) {
            t->isUdt = true;
            t->outdated = true;
            t->name = udt->name;
        }
        db.type = t;
        return true;
    }

    // type := elementary | String[n] | WString[n] | DTL | "Udt" | Array[..] of type | Struct {..}
    bool parseType(PlcContext& ctx, TypeRef& t, int depth, const std::string& prefix, bool valuesAllowed,
                   bool& inlineStruct)
    {
        // depth is the nesting level of the declaration being typed; kMaxDepth bounds it.
        if (depth > kMaxDepth) return fail("types nested too deep");
        inlineStruct = false;
        skipSpace();
        // A quoted word refers to a data type declared earlier in this PLC.
        if (pos_ < s_.size() && s_[pos_] == '"') {
            std::string u;
            if (!name(u)) return false;
            auto it = ctx.udts.find(u);
            if (it == ctx.udts.end()) return fail("unknown data type \"" + u + "\"");
            t = it->second;
            return true;
        }
        std::string w;
        if (!word(w)) return false;
        std::string lw = w;
        // Keywords are matched case-insensitively, but elementaryType receives the word in its
        // original case.
        for (auto& c : lw) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (lw == "string" || lw == "wstring") {
            bool wide = lw == "wstring";
            // Without a length in brackets, a string gets length 254.
            int64_t n = 254;
            if (take('[')) {
                if (!integer(n, 0, wide ? kMaxWStringLen : kMaxStringLen) || !expect(']')) return false;
            }
            t = wide ? wstringType(static_cast<uint32_t>(n)) : stringType(static_cast<uint32_t>(n));
            return true;
        }
        if (lw == "dtl") {
            t = dtlType();
            return true;
        }
        if (lw == "struct") {
            if (!expect('{')) return false;
            std::vector<Member> ms;
            while (!take('}')) {
                if (atEnd()) return fail("'}' expected");
                Member x;
                if (!parseDecl(ctx, x, depth + 1, prefix, valuesAllowed)) return false;
                ms.push_back(std::move(x));
            }
            std::string e;
            auto st = makeStruct(AGL40_ST_STRUCT, AGL40_HIERARCHY_STRUCT, std::move(ms), &e);
            if (!st) return fail(e);
            t = st;
            inlineStruct = true;
            return true;
        }
        if (lw == "array") {
            if (!expect('[')) return false;
            std::vector<Dim> dims;
            do {
                int64_t lo, hi;
                if (!integer(lo, INT32_MIN, INT32_MAX)) return false;
                skipSpace();
                // ".." may have blank space before it. For example, "Array[1..10, 0..3] of Int"
                // gives the dimensions {1,10} and {0,3}.
                if (s_.compare(pos_, 2, "..") != 0) return fail("'..' expected");
                pos_ += 2;
                if (!integer(hi, INT32_MIN, INT32_MAX)) return false;
                dims.push_back(Dim{static_cast<int32_t>(lo), static_cast<int32_t>(hi)});
            } while (take(','));
            if (!expect(']')) return false;
            if (!keyword("of")) return fail("'of' expected");
            TypeRef elem;
            bool ignored;
            // No initial values inside array elements.
            if (!parseType(ctx, elem, depth + 1, "", false, ignored)) return false;
            std::string e;
            t = makeArray(std::move(dims), elem, &e);
            if (!t) return fail(e);
            return true;
        }
        t = elementaryType(w);
        if (!t) return fail("unknown type " + w);
        return true;
    }

    // Replaces the placeholder of an inline structure's name in a recorded
    // path.
    static void namePlaceholder(std::string& path, const std::string& placeholder, const std::string& name)
    {
        // rfind replaces the last placeholder. For example, after struct{ struct{ Int x } b } a,
        // the inner declaration first turns "P.\x01.\x01.x" into "P.\x01.b.x", and the outer one
        // then gives "P.a.b.x".
        size_t at = path.rfind(placeholder);
        if (at != std::string::npos) path.replace(at, placeholder.size(), name);
    }

    // "withheld": the PLC's protection withholds the data block or variable
    // from the panel. Only a running PLC's own variables can be withheld:
    // not the members of a data type or of an array's elements, and nothing
    // in a symbol file.
    bool withhold(PlcContext& ctx, const std::string& path, bool plcVariable)
    {
        if (out_.kind == DescKind::Symbols) return fail("a symbol file withholds nothing");
        // Values not allowed marks data type members and array elements, and these are refused
        // here.
        if (!plcVariable || !ctx.decl) return fail("only a data block or a variable of the PLC can be withheld");
        ctx.decl->withheld.push_back(path);
        return true;
    }

    bool parseDecl(PlcContext& ctx, Member& m, int depth, const std::string& prefix, bool valuesAllowed)
    {
        // The member's own name follows its type, so the value paths of an
        // inline structure are only known afterwards: parse the type with a
        // placeholder and fix the recorded paths once the name is read.
        size_t valuesBefore = ctx.decl ? ctx.decl->values.size() : 0;
        size_t withheldBefore = ctx.decl ? ctx.decl->withheld.size() : 0;
        // validName refuses bytes below 0x20, so the placeholder cannot come from a name.
        const std::string placeholder = std::string("\x01");
        std::string innerPrefix = prefix.empty() ? placeholder : prefix + "." + placeholder;
        bool inlineStruct = false;
        if (!parseType(ctx, m.type, depth, innerPrefix, valuesAllowed, inlineStruct)) return false;
        if (!name(m.name)) return false;
        std::string esc;
        escapeName(m.name, esc);
        // A tag's path is just its escaped name; members of a block or structure add "prefix.".
        std::string path = prefix.empty() ? esc : prefix + "." + esc;
        if (ctx.decl) {
            for (size_t i = valuesBefore; i < ctx.decl->values.size(); ++i)
                namePlaceholder(ctx.decl->values[i].first, placeholder, esc);
            for (size_t i = withheldBefore; i < ctx.decl->withheld.size(); ++i)
                namePlaceholder(ctx.decl->withheld[i], placeholder, esc);
        }
        // Attributes in any order: readonly, withheld, comments, an initial
        // value.
        bool valueSeen = false;
        for (;;) {
            if (keyword("readonly")) {
                m.readOnly = true;
            } else if (keyword("withheld")) {
                if (!withhold(ctx, path, valuesAllowed)) return false;
            } else if (peekWord() == "comment") {
                if (!parseComments(m.comments)) return false;
            } else if (take('=')) {
                if (valueSeen) return fail("two initial values");
                valueSeen = true;
                // Initial values are refused in data types, in array elements and anywhere in a
                // symbol file.
                if (!valuesAllowed || out_.kind == DescKind::Symbols) return fail("no initial value allowed here");
                if (!(m.type->form == Form::Elementary || m.type->systemType == AGL40_ST_DTL))
                    return fail("only elementary variables and DTL take an initial value");
                std::string v;
                if (!rawToken(v)) return false;
                // The text is checked by decoding it into a scratch buffer filled with defaults
                // first. The buffer is 4 bytes larger than the type. Only the path and the text
                // are recorded.
                std::vector<uint8_t> probe(static_cast<size_t>(m.type->size) + 4, 0);
                initDefault(*m.type, probe.data());
                if (valueFromText(*m.type, v, probe.data()) != AGL40_SUCCESS)
                    return fail("value \"" + v + "\" does not fit " + m.name);
                if (ctx.decl) ctx.decl->values.emplace_back(path, v);
            } else {
                // The first token that is not an attribute ends the declaration and is not
                // consumed; the enclosing loop then reads it as the next declaration or '}'.
                return true;
            }
        }
    }
};

}  // namespace

// out is reset before parsing and again on failure, so a caller never sees a half-built
// description. error is set only on failure.
bool parseDescription(const std::string& text, Description& out, std::string& error)
{
    out = Description();
    Parser p(text, out);
    if (!p.run(error)) {
        out = Description();
        return false;
    }
    return true;
}

}  // namespace aglsim
