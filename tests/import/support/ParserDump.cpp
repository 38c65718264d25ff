// ParserDump: see ParserDump.h.
#include "ParserDump.h"

#include <sstream>

#include "S7PlusTypeTables.h"

namespace importtest {

std::string DumpTypes(const Tag::DataTypeList& types, bool withBasic)
{
    std::ostringstream out;
    for (const auto& entry : types) {
        const Tag::TagDataType& t = entry.second;
        // Without withBasic, an entry is skipped when it is neither a struct nor an array, its key
        // equals its own name, that name appears in the basic type table and SystemTypeName(0)
        // answers null; every other entry is printed.
        if (!withBasic && t.type != DT_STRUCT && t.type != DT_ARRAY && entry.first == t.name &&
            SiemensS7Plus::SystemTypeName(0) == nullptr) {
            bool basic = false;
            uint32_t count = 0;
            const SiemensS7Plus::BasicTypeEntry* b = SiemensS7Plus::BasicTypes(count);
            // This is a linear scan of the basic type table; a match on any entry marks the type
            // as basic.
            for (uint32_t i = 0; i < count; ++i) basic = basic || entry.first == b[i].name;
            if (basic) continue;
        }
        out << entry.first;
        // A key different from the type's own name is shown as an alias, e.g. "MyInt (named Int) =
        // code 3".
        if (t.name != entry.first) out << " (named " << t.name << ")";
        if (t.type == DT_STRUCT) {
            out << " {";
            for (const Tag::TagSubItem& m : t.members) out << " " << m.name << ":" << m.typeName << ";";
            out << " }";
        } else if (t.type == DT_ARRAY) {
            out << " = array of " << t.arrayInfo.name;
        } else {
            // Types other than structs and arrays print their numeric type code.
            out << " = code " << static_cast<int>(t.type);
        }
        if (!t.notes.empty()) out << " // " << t.notes;
        out << "\n";
    }
    return out.str();
}

std::string DumpVariables(const std::vector<Tag::TagVariable>& variables)
{
    std::ostringstream out;
    // Each variable gives one line: name, full path, type name and numeric type code, separated by
    // " | ".
    for (const Tag::TagVariable& v : variables)
        out << v.name << " | " << v.fullPath << " | " << v.dataTypeName << " | " << static_cast<int>(v.dataType)
            << "\n";
    return out.str();
}

}  // namespace importtest
