// SimPlc: see SimPlc.h.
#include "SimPlc.h"

#include <sstream>

namespace blobtest {

namespace {

// Wraps text in double quotes and puts a backslash before each '"' and '\\', so a"b becomes
// "a\"b"; no other character is escaped.
std::string quote(const std::string& text)
{
    std::string out = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    return out + "\"";
}

// Writes each dimension as first..second, comma-separated in brackets, so {{-1,0},{1,2}} becomes
// "[-1..0,1..2]".
std::string dimsText(const Dims& dims)
{
    std::string out = "[";
    for (std::size_t i = 0; i < dims.size(); ++i) {
        if (i) out += ",";
        out += std::to_string(dims[i].first) + ".." + std::to_string(dims[i].second);
    }
    return out + "]";
}

// Declared ahead because writeMember and writeMembers call each other for nested structures.
void writeMembers(std::ostringstream& os, const std::vector<SimMember>& members, bool withValues, int depth);

// Writes one member on its own line, indented two spaces per depth: an optional "Array[...] of "
// prefix, then a "Struct { ... }" block or the simulator type, then the quoted name, flags and
// value.
void writeMember(std::ostringstream& os, const SimMember& m, bool withValues, int depth)
{
    os << std::string(static_cast<std::size_t>(depth) * 2, ' ');
    if (!m.dims.empty()) os << "Array" << dimsText(m.dims) << " of ";
    if (!m.members.empty()) {
        os << "Struct {\n";
        // Children of an array of structures get withValues false, so they carry neither values
        // nor withheld marks. Only a plain structure passes values down.
        writeMembers(os, m.members, withValues && m.dims.empty(), depth + 1);
        os << std::string(static_cast<std::size_t>(depth) * 2, ' ') << "}";
    } else {
        os << m.simType;
    }
    os << " " << quote(m.name);
    if (m.readOnly) os << " readonly";
    // Appears only in the PLC description, because the symbol file passes withValues false all the
    // way down.
    if (m.withheld && withValues) os << " withheld";
    // Only a non-empty value of an elementary, non-array member is written, e.g. Flag gives Bool
    // "Flag" = "true".
    if (withValues && m.dims.empty() && m.members.empty() && !m.value.empty()) os << " = " << quote(m.value);
    os << "\n";
}

void writeMembers(std::ostringstream& os, const std::vector<SimMember>& members, bool withValues, int depth)
{
    for (const SimMember& m : members) writeMember(os, m, withValues, depth);
}

// With plc true it writes the "AGLSIM-PLC 1" text with the address line, the password and secure
// lines and the values. With plc false it writes the "AGLSIM-SYMBOLS 1" text of the same tree
// without them. Members start at depth 2, inside their db block.
std::string describe(const SimPlcPlan& plan, bool plc)
{
    std::ostringstream os;
    os << (plc ? "AGLSIM-PLC 1\n" : "AGLSIM-SYMBOLS 1\n");
    os << "plc " << quote(plan.plcName) << " {\n";
    if (plc) {
        os << "  address " << plan.ip << " port " << plan.port << " rack " << plan.rack << " slot " << plan.slot
           << "\n";
        if (!plan.password.empty()) os << "  password " << quote(plan.password) << "\n";
        if (plan.secureRequired) os << "  secure required\n";
    }
    for (const SimDb& db : plan.dbs) {
        os << "  db " << quote(db.name);
        if (db.readOnly) os << " readonly";
        if (db.withheld && plc) os << " withheld";
        os << " {\n";
        writeMembers(os, db.members, plc, 2);
        os << "  }\n";
    }
    os << "}\n";
    return os.str();
}

// Part name and tag-list type of each of the eight parts a DTL member is listed as, in this order.
const char* const kDtlParts[8][2] = {{"YEAR", "UINT"},     {"MONTH", "USINT"},     {"DAY", "USINT"},
                                     {"WEEKDAY", "USINT"}, {"HOUR", "USINT"},      {"MINUTE", "USINT"},
                                     {"SECOND", "USINT"},  {"NANOSECOND", "UDINT"}};

// Adds a member to the tag list below prefix.
void addTags(TagSet& tags, const std::string& prefix, const SimMember& m)
{
    // The prefix is the bare data block name, so paths read "DB1.S.Rpm" with no "PLC." in front.
    // For an array of structures, the children are added under the unindexed path and the dims are
    // then given to the whole structure through structArray.
    const std::string path = prefix + "." + m.name;
    if (!m.members.empty()) {
        for (const SimMember& child : m.members) addTags(tags, path, child);
        if (!m.dims.empty()) tags.structArray(path, m.dims);
        return;
    }
    // Only "DTL" or "dtl" match. The member is listed like a structure of the eight kDtlParts, and
    // its tagType is not used.
    if (m.simType == "DTL" || m.simType == "dtl") {
        for (const auto& part : kDtlParts) tags.add(path + "." + part[0], part[1]);
        if (!m.dims.empty()) tags.structArray(path, m.dims);
        return;
    }
    if (m.dims.empty()) {
        tags.add(path, m.tagType);
    } else {
        tags.addArray(path, m.tagType, m.dims);
    }
}

// Every index of dims in linear order (last dimension fastest).
std::vector<std::string> indexTexts(const Dims& dims)
{
    // Starts from one empty prefix and extends every prefix by each index from first to second
    // inclusive, so the last dimension runs fastest. For {{-1,0},{1,2}} the result is "-1,1",
    // "-1,2", "0,1", "0,2". A dimension whose first exceeds second yields nothing.
    std::vector<std::string> out{""};
    for (const auto& d : dims) {
        std::vector<std::string> next;
        for (const std::string& head : out) {
            for (int64_t i = d.first; i <= d.second; ++i)
                next.push_back(head.empty() ? std::to_string(i) : head + "," + std::to_string(i));
        }
        out.swap(next);
    }
    return out;
}

// Unlike addTags, arrays are expanded into one base per element. Each base then becomes a leaf,
// the eight DTL parts, or a recursion into the structure's children. Motors[-1..1] gives
// Motors[-1].On, Motors[-1].Rpm, Motors[0].On and so on.
void addPaths(std::vector<std::string>& out, const std::string& prefix, const SimMember& m)
{
    std::vector<std::string> bases;
    if (m.dims.empty()) {
        bases.push_back(prefix + "." + m.name);
    } else {
        for (const std::string& index : indexTexts(m.dims)) bases.push_back(prefix + "." + m.name + "[" + index + "]");
    }
    for (const std::string& base : bases) {
        if (!m.members.empty()) {
            for (const SimMember& child : m.members) addPaths(out, base, child);
        } else if (m.simType == "DTL" || m.simType == "dtl") {
            for (const auto& part : kDtlParts) out.push_back(base + "." + part[0]);
        } else {
            out.push_back(base);
        }
    }
}

}  // namespace

std::string plcDescription(const SimPlcPlan& plan)
{
    return describe(plan, true);
}

// The bytes of the text alone, with no terminating zero.
Bytes symbolFile(const SimPlcPlan& plan)
{
    const std::string text = describe(plan, false);
    return Bytes(text.begin(), text.end());
}

TagSet tagSetOf(const SimPlcPlan& plan)
{
    TagSet tags;
    for (const SimDb& db : plan.dbs) {
        for (const SimMember& m : db.members) addTags(tags, db.name, m);
    }
    return tags;
}

std::vector<std::string> leafPaths(const SimPlcPlan& plan)
{
    std::vector<std::string> out;
    for (const SimDb& db : plan.dbs) {
        // Leaf paths carry the "PLC." prefix that the tag set's paths lack.
        for (const SimMember& m : db.members) addPaths(out, "PLC." + db.name, m);
    }
    return out;
}

// Only address, port, rack, slot, password, tags, channels, PLC name and symbol file come from the
// plan. The other BlobPlan fields keep their own defaults.
BlobPlan blobPlanOf(const SimPlcPlan& plan, const std::vector<std::string>& channels)
{
    BlobPlan blob;
    blob.props.ip = plan.ip;
    blob.props.port = static_cast<unsigned int>(plan.port);
    blob.props.rack = static_cast<unsigned int>(plan.rack);
    blob.props.slot = static_cast<unsigned int>(plan.slot);
    blob.props.password = plan.password;
    blob.tags = tagSetOf(plan);
    blob.channels = channels;
    blob.plcName = plan.plcName;
    blob.symbolFile = symbolFile(plan);
    return blob;
}

SimPlcPlan everyTypePlc()
{
    using M = SimMember;
    SimPlcPlan plan;
    SimDb db;
    db.name = "DB1";
    // The four strings of elem are the name, the simulator type, the tag-list type and the initial
    // value.
    db.members.push_back(M::elem("Flag", "Bool", "BOOL", "true"));
    db.members.push_back(M::elem("B", "Byte", "BYTE", "200"));
    db.members.push_back(M::elem("Ch", "Char", "SINT", "A"));
    db.members.push_back(M::elem("Us", "USInt", "USINT", "250"));
    db.members.push_back(M::elem("Si", "SInt", "SINT", "-100"));
    db.members.push_back(M::elem("W", "Word", "WORD", "65000"));
    db.members.push_back(M::elem("Ui", "UInt", "UINT", "60000"));
    db.members.push_back(M::elem("I", "Int", "INT", "-1234"));
    db.members.push_back(M::elem("Wc", "WChar", "INT", "Z"));
    db.members.push_back(M::elem("Dw", "DWord", "DWORD", "4000000000"));
    db.members.push_back(M::elem("Ud", "UDInt", "UDINT", "4000000001"));
    db.members.push_back(M::elem("Di", "DInt", "DINT", "-2000000000"));
    db.members.push_back(M::elem("Lw", "LWord", "LWORD", "123456789012"));
    db.members.push_back(M::elem("Ul", "ULInt", "ULINT", "1234567890123"));
    db.members.push_back(M::elem("Li", "LInt", "LINT", "-1234567890123"));
    db.members.push_back(M::elem("R", "Real", "REAL", "1.5"));
    db.members.push_back(M::elem("Lr", "LReal", "LREAL", "-2.25"));
    db.members.push_back(M::elem("Tm", "Time", "TIME", "-5000"));
    db.members.push_back(M::elem("Str", "String[20]", "STR", "hello"));
    db.members.push_back(M::elem("Gb", "String[20]", "STR", "\xD6\xD0\xCE\xC4"));            // 中文 in GB18030
    db.members.push_back(M::elem("Ws", "WString[20]", "WSTR", "\xE6\xB8\xA9\xE5\xBA\xA6"));  // 温度
    db.members.push_back(M::elem("Dt", "Date_And_Time", "STR", "2024-01-31-08:05:09.007"));
    db.members.push_back(M::elem("S5", "S5Time", "UDINT", "2000"));
    db.members.push_back(M::elem("Cnt", "Counter", "UINT", "42"));
    // The tag-list type is empty because addTags lists a DTL as its eight parts.
    db.members.push_back(M::elem("T", "DTL", "", "2024-02-29-23:59:58.000000000"));
    SimMember ro = M::elem("Ro", "Int", "INT", "77");
    ro.readOnly = true;
    db.members.push_back(ro);
    SimMember arr = M::elem("Arr", "Int", "INT");
    // Eleven elements, -5 to 5, with no initial value.
    arr.dims = {{-5, 5}};
    db.members.push_back(arr);
    SimMember mat = M::elem("Mat", "Real", "REAL");
    // Two by two, so leafPaths gives Mat[-1,1], Mat[-1,2], Mat[0,1], Mat[0,2].
    mat.dims = {{-1, 0}, {1, 2}};
    db.members.push_back(mat);
    // A structure: its simType stays empty because writeMember ignores it when members are
    // present.
    SimMember st;
    st.name = "S";
    st.members.push_back(M::elem("On", "Bool", "BOOL", "false"));
    st.members.push_back(M::elem("Rpm", "DInt", "DINT", "1500"));
    db.members.push_back(st);
    SimMember motors;
    motors.name = "Motors";
    // Three structures with no values, since values are not written inside arrays of structures.
    motors.dims = {{-1, 1}};
    motors.members.push_back(M::elem("On", "Bool", "BOOL"));
    motors.members.push_back(M::elem("Rpm", "DInt", "DINT"));
    db.members.push_back(motors);
    plan.dbs.push_back(db);
    return plan;
}

}  // namespace blobtest
