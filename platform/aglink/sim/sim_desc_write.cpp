// Writer of symbol files (the description format without addresses,
// passwords and values).
#include <cstdio>

#include "sim_model.h"

namespace aglsim {

namespace {

// Builds the symbol text in one pass: run writes the header lines, then writeItem recurses through
// folders and PLCs, and each nesting level adds two spaces of indentation. The Writer keeps only a
// reference to the model, so the model must outlive the call to run.
class Writer {
public:
    explicit Writer(const Model& m) : m_(m) {}

    std::string run()
    {
        // Assigning rather than appending means a second run on the same Writer starts from an
        // empty text.
        out_ = "AGLSIM-SYMBOLS 1\n";
        out_ += "cultures";
        for (int c : m_.cultures) out_ += " " + std::to_string(c);
        // The reference culture goes on the same line as the culture list, e.g. "cultures 1031
        // 1033 reference 1033".
        out_ += " reference " + std::to_string(m_.referenceCulture) + "\n";
        for (const Member& item : m_.root->members) writeItem(item, 0);
        return out_;
    }

private:
    const Model& m_;
    std::string out_;

    // Each depth level is two spaces, so depth 3 gives six spaces.
    void indent(int n) { out_.append(static_cast<size_t>(n) * 2, ' '); }

    // Writes t as a quoted string. A quote or backslash gets a backslash in front, and a control
    // byte becomes a hex escape, so a tab (0x09) is written as \x09. Bytes from 0x80 up are copied
    // unchanged, so multi-byte UTF-8 text passes through as it is.
    void text(const std::string& t)
    {
        out_ += '"';
        // Iterating as unsigned char keeps bytes above 0x7F from comparing as negative and being
        // taken for control characters.
        for (unsigned char c : t) {
            if (c == '"' || c == '\\') {
                out_ += '\\';
                out_ += static_cast<char>(c);
            } else if (c < 0x20 || c == 0x7F) {
                char b[8];
                std::snprintf(b, sizeof b, "\\x%02X", c);
                out_ += b;
            } else {
                out_ += static_cast<char>(c);
            }
        }
        out_ += '"';
    }

    // Appends every comment on the current line, each with its culture number; an empty list
    // writes nothing.
    void comments(const std::vector<Comment>& cs)
    {
        for (const Comment& c : cs) {
            out_ += " comment " + std::to_string(c.culture) + " ";
            text(c.text);
        }
    }

    // A PLC gets its own body layout, and every other member type is written as a folder whose
    // children recurse one level deeper. Both branches close with a brace at the item's own depth.
    void writeItem(const Member& item, int depth)
    {
        const TypeDef& t = *item.type;
        indent(depth);
        if (t.systemType == AGL40_ST_PLC) {
            out_ += "plc ";
            text(item.name);
            comments(item.comments);
            out_ += " {\n";
            writePlcBody(t, depth + 1);
        } else {
            out_ += "folder ";
            text(item.name);
            // Any system type other than common or system folder is labelled as a group.
            out_ += t.systemType == AGL40_ST_COMMON_FOLDER   ? " kind common"
                    : t.systemType == AGL40_ST_SYSTEM_FOLDER ? " kind system"
                                                             : " kind group";
            comments(item.comments);
            out_ += " {\n";
            for (const Member& c : t.members) writeItem(c, depth + 1);
        }
        indent(depth);
        out_ += "}\n";
    }

    void writePlcBody(const TypeDef& plc, int depth)
    {
        // Consecutive tag-segment members share one tags block, which is closed as soon as a
        // non-tag member appears or the list ends. For example, the order tag, tag, db, tag gives
        // two separate tags blocks.
        bool inTags = false;
        for (const Member& m : plc.members) {
            bool tag = m.segment == AGL40_SEGMENT_TAGS;
            if (inTags && !tag) {
                indent(depth);
                out_ += "}\n";
                inTags = false;
            }
            if (tag) {
                if (!inTags) {
                    indent(depth);
                    out_ += "tags {\n";
                    inTags = true;
                }
                writeDecl(m, depth + 1);
            } else if (m.type->systemType == AGL40_ST_TYPE_FOLDER) {
                indent(depth);
                out_ += "types {\n";
                for (const Member& def : m.type->members) {
                    indent(depth + 1);
                    out_ += "udt ";
                    text(def.name);
                    comments(def.comments);
                    out_ += " {\n";
                    for (const Member& x : def.type->members) writeDecl(x, depth + 2);
                    indent(depth + 1);
                    out_ += "}\n";
                }
                indent(depth);
                out_ += "}\n";
            } else {
                indent(depth);
                out_ += "db ";
                text(m.name);
                // A block of UDT type names its type. When that type is current, only the db line
                // is written; when it is outdated, or the block has no UDT, its fields are written
                // inline in braces.
                if (m.type->isUdt) {
                    out_ += " of ";
                    text(m.type->name);
                    if (m.type->outdated) out_ += " outdated";
                }
                if (m.readOnly) out_ += " readonly";
                comments(m.comments);
                if (m.type->isUdt && !m.type->outdated) {
                    out_ += "\n";
                } else {
                    out_ += " {\n";
                    for (const Member& x : m.type->members) writeDecl(x, depth + 1);
                    indent(depth);
                    out_ += "}\n";
                }
            }
        }
        if (inTags) {
            indent(depth);
            out_ += "}\n";
        }
    }

    void writeType(const TypeDef& t, int depth)
    {
        // A UDT is referenced by its quoted name only and is never expanded here.
        if (t.isUdt) {
            text(t.name);
            return;
        }
        switch (t.form) {
            case Form::Elementary:
                out_ += t.name;
                // Only the two string types carry a maximum length, e.g. String[254].
                if (t.systemType == AGL40_ST_STRING || t.systemType == AGL40_ST_WSTRING)
                    out_ += "[" + std::to_string(t.maxLen) + "]";
                return;
            case Form::Array:
                out_ += "Array[";
                for (size_t i = 0; i < t.dims.size(); ++i) {
                    if (i) out_ += ", ";
                    // Each dimension is written as lower..upper, so two dimensions give e.g.
                    // Array[0..9, 1..3] of Int.
                    out_ += std::to_string(t.dims[i].lower) + ".." + std::to_string(t.dims[i].upper);
                }
                out_ += "] of ";
                writeType(*t.element, depth);
                return;
            case Form::Struct:
                // DTL has the Struct form but is written by its name alone, without its fields.
                if (t.systemType == AGL40_ST_DTL) {
                    out_ += "DTL";
                    return;
                }
                out_ += "Struct {\n";
                for (const Member& x : t.members) writeDecl(x, depth + 1);
                indent(depth);
                // No newline follows the closing brace, because writeDecl appends the member name
                // after the type.
                out_ += "}";
                return;
        }
    }

    // Writes one declaration per line in the order type, name, readonly flag, comments. The depth
    // is passed to writeType so an inline Struct closes its brace at this line's indentation.
    void writeDecl(const Member& m, int depth)
    {
        indent(depth);
        writeType(*m.type, depth);
        out_ += " ";
        text(m.name);
        if (m.readOnly) out_ += " readonly";
        comments(m.comments);
        out_ += "\n";
    }
};

}  // namespace

std::string writeSymbols(const Model& model)
{
    return Writer(model).run();
}

}  // namespace aglsim
