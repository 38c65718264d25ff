// Configuration blobs for tests: see BlobBuilder.h.
#include "BlobBuilder.h"

#include <algorithm>
#include <stdexcept>

#include "DataTypeList.h"
#include "DevDataType.h"
#include "DevSerialize.h"
#include "DeviceTagAddress.h"
#include "PropertyConf.h"
#include "PropertyConfSerilize.h"
#include "StringConvert.h"
#include "TagDataTypeAndVariable.h"
#include "serializex.h"

namespace blobtest {

namespace {

const char* const kRootType = "S7PlusRoot";

// Splits at every dot and keeps empty parts, so "DB1.Motor.On" gives {"DB1", "Motor", "On"} and ""
// gives {""}; paths are expected without index brackets.
std::vector<std::string> splitPath(const std::string& path)
{
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (;;) {
        std::size_t dot = path.find('.', start);
        parts.push_back(path.substr(start, dot == std::string::npos ? std::string::npos : dot - start));
        if (dot == std::string::npos) break;
        start = dot + 1;
    }
    return parts;
}

// Type-name suffix for array types: {{1, 2}, {1, 3}} gives "[1..2][1..3]".
std::string dimsText(const Dims& dims)
{
    std::string text;
    for (const auto& d : dims) text += "[" + std::to_string(d.first) + ".." + std::to_string(d.second) + "]";
    return text;
}

Bytes bytesOf(const utils::MemoryBuffer& buffer)
{
    const uint8_t* data = buffer.data();
    return Bytes(data, data + buffer.size());
}

utils::MemoryBuffer bufferOf(const Bytes& bytes)
{
    utils::MemoryBuffer buffer;
    // The write is skipped for empty input, so an empty section yields an empty buffer.
    if (!bytes.empty()) buffer.write(bytes.data(), bytes.size());
    return buffer;
}

void appendU32(Bytes& out, uint32_t v)
{
    // Little-endian, low byte first: 0x0800011B is pushed as 1B 01 00 08; getU32 and putU32 use
    // the same order.
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

// A store holding the tag set's tree (names UTF-8).
std::unique_ptr<DevTagAddressNS::DeviceTagAddress> storeOf(const TagSet& tags)
{
    // Each call compiles a fresh type list and store, so tagStoreSection and leafIds each work on
    // their own store built from the same tags.
    std::shared_ptr<InteriorDataTypeList> list = tags.typeList();
    // The store takes a list handed to initParsedTree as GB18030 and converts
    // it to UTF-8; hand it the GB18030 form so that the names come out as given.
    list->convEncoding(&utils::Utf8ToGbk);
    std::unique_ptr<DevTagAddressNS::DeviceTagAddress> store(new DevTagAddressNS::DeviceTagAddress());
    if (store->initParsedTree(list) != 0) throw std::runtime_error("initParsedTree failed");
    return store;
}

}  // namespace

TagSet& TagSet::add(const std::string& path, const std::string& type)
{
    // Order of add calls is kept: it fixes the member order of each struct in typeList, and with
    // it the tree's layout.
    m_tags.push_back({path, type, {}});
    return *this;
}

TagSet& TagSet::addArray(const std::string& path, const std::string& type, const Dims& dims)
{
    m_tags.push_back({path, type, dims});
    return *this;
}

TagSet& TagSet::structArray(const std::string& path, const Dims& dims)
{
    // Only recorded here; typeList consults it for every proper prefix of a tag path, so calling
    // it before or after the adds below path makes no difference, and a second call for the same
    // path replaces the dims.
    m_structArrays[path] = dims;
    return *this;
}

std::shared_ptr<InteriorDataTypeList> TagSet::typeList() const
{
    auto types = std::make_shared<Tag::DataTypeList>();
    // Struct type name -> its members in order of first appearance.
    std::map<std::string, std::vector<Tag::TagSubItem>> structs;
    std::map<std::string, std::set<std::string>> memberNames;
    std::vector<std::string> structOrder;
    // Registers a struct type the first time it gets a member and ignores a repeated member name,
    // so for a duplicate path the type of the first entry wins.
    auto structMember = [&](const std::string& structType, const std::string& name, const std::string& typeName) {
        if (!structs.count(structType)) structOrder.push_back(structType);
        if (!memberNames[structType].insert(name).second) return;
        structs[structType].emplace_back(name, typeName);
    };
    auto elementary = [&](const std::string& type) {
        if (types->find(type)) return;
        Tag::TagDataType def;
        def.name = type;
        def.type = getDataTypeFromStr(type.c_str());
        int bits = getTypeLen(def.type);
        // Bits rounded up to whole bytes: 16 bits give 2, 1 bit gives 1; a type whose length is
        // not positive gets 0.
        def.length = bits > 0 ? static_cast<uint32_t>((bits + 7) / 8) : 0u;
        types->insertDataType(type, def);
    };
    auto arrayOf = [&](const std::string& element, const Dims& dims) {
        // One type per element and dims: "DB1.Arr" of INT over {{0, 5}} becomes "ARRAY[0..5] OF
        // INT", shared by every tag with that shape.
        std::string name = "ARRAY" + dimsText(dims) + " OF " + element;
        if (types->find(name)) return name;
        Tag::TagDataType def;
        def.name = name;
        def.type = DT_ARRAY;
        def.arrayInfo.name = element;
        for (const auto& d : dims) def.arrayInfo.indices.push_back({d.first, d.second});
        types->insertDataType(name, def);
        return name;
    };

    // Added first so that the root type heads structOrder.
    structMember(kRootType, "PLC", "T_PLC");
    for (const TagEntry& tag : m_tags) {
        std::vector<std::string> parts = splitPath(tag.path);
        std::string structPath;  // below PLC
        std::string structType = "T_PLC";
        // Walks all parts but the last. For "DB4.Pumps.A": T_PLC gets DB4 of type T_PLC.DB4;
        // T_PLC.DB4 gets Pumps of type "ARRAY[0..1] OF T_PLC.DB4.Pumps" because Pumps is a struct
        // array; the leaf A of type INT goes into T_PLC.DB4.Pumps.
        for (std::size_t i = 0; i + 1 < parts.size(); ++i) {
            structPath = structPath.empty() ? parts[i] : structPath + "." + parts[i];
            std::string childType = "T_PLC." + structPath;
            auto arr = m_structArrays.find(structPath);
            std::string memberType = arr == m_structArrays.end() ? childType : arrayOf(childType, arr->second);
            structMember(structType, parts[i], memberType);
            structType = childType;
        }
        elementary(tag.type);
        structMember(structType, parts.back(), tag.dims.empty() ? tag.type : arrayOf(tag.type, tag.dims));
    }
    // Struct types are inserted after all elementary and array types, in order of first
    // appearance.
    for (const std::string& name : structOrder) {
        Tag::TagDataType def;
        def.name = name;
        def.type = DT_STRUCT;
        def.members = structs[name];
        types->insertDataType(name, def);
    }
    auto list = std::make_shared<InteriorDataTypeList>();
    // Throws rather than returning a half-built list, so blob building stops on a bad tag set.
    if (list->initDataTypeList(types, kRootType) != 0) throw std::runtime_error("initDataTypeList failed");
    return list;
}

Bytes propertyBlock(const DeviceProps& props)
{
    using DEVICE::EnumPropertyConfig;
    using DEVICE::GeneralPropertyConfig;
    using DEVICE::StringPropertyConfig;
    auto container = std::make_shared<DevicePropertyConfigWraper>();
    // Every number property accepts min up to 0xFFFFFFFF; all records are filed under
    // props.version.
    auto number = [&](const char* key, unsigned int value, unsigned int min) {
        container->insert(props.version,
                          std::make_shared<PropertyWraper<unsigned int>>(
                              std::make_shared<GeneralPropertyConfig<unsigned int>>(key, value, min, 0xFFFFFFFFu)));
    };
    auto text = [&](const char* key, const std::string& value) {
        container->insert(props.version, std::make_shared<PropertyWraper<StringPropertyConfig>>(
                                             std::make_shared<StringPropertyConfig>(key, value)));
    };
    number("通讯等待时间", props.sendDelay, 0);
    number("机架号[Rack]", props.rack, 0);
    number("槽号[Slot]", props.slot, 0);
    text("IP地址", props.ip);
    number("端口号", props.port, 0);
    text("PLC密码", props.password);
    auto secure = std::make_shared<EnumPropertyConfig>("HMI安全通信", 0);
    secure->addItem("0 - 关闭");
    secure->addItem("1 - 开启");
    secure->addItem("2 - (test only)");  // lets a test store an index the driver refuses
    auto secureWraper = std::make_shared<PropertyWraper<EnumPropertyConfig>>(secure);
    // Stores the index directly, so any value of props.secure up to 2 lands in the blob even
    // though the driver refuses 2.
    secureWraper->SetProValueInt(static_cast<int>(props.secure));
    container->insert(props.version, secureWraper);
    DevicePropertySerilize writer;
    writer.fromDeviceProperty(container);
    return bytesOf(writer.toBuffer());
}

Bytes formatSection(uint32_t format)
{
    Bytes out;
    // Fixed first word of the section, followed by the format number.
    appendU32(out, 0x0800011B);
    appendU32(out, format);
    return out;
}

Bytes plcNameSection(const std::string& name, uint32_t flag)
{
    utils::MemoryBuffer buffer;
    utils::Serialize(&buffer, uint32_t(1));
    // Flag 0 stores the name converted to GB18030; any other flag stores the UTF-8 bytes
    // unchanged; the flag itself is written after the name.
    if (flag == 0) {
        std::string gb;
        utils::Utf8ToGbk(name, gb);
        utils::Serialize(&buffer, gb);
    } else {
        utils::Serialize(&buffer, name);
    }
    utils::Serialize(&buffer, flag);
    return bytesOf(buffer);
}

Bytes typeListSection(const TagSet& tags)
{
    std::shared_ptr<InteriorDataTypeList> list = tags.typeList();
    // Names in the compiled list are UTF-8; converted here because section 100 holds GB18030
    // names.
    list->convEncoding(&utils::Utf8ToGbk);
    utils::MemoryBuffer buffer;
    list->serialize(&buffer);
    return bytesOf(buffer);
}

Bytes tagStoreSection(const TagSet& tags)
{
    auto store = storeOf(tags);
    utils::MemoryBuffer buffer;
    // Run form of the store; a failure throws.
    if (store->serializeRun(&buffer) != 0) throw std::runtime_error("serializeRun failed");
    return bytesOf(buffer);
}

std::vector<uint32_t> leafIds(const TagSet& tags, const std::vector<std::string>& paths)
{
    auto store = storeOf(tags);
    std::vector<uint32_t> ids;
    // A path that names no leaf comes back as 0xFFFFFFFF and is kept in place, so ids stay aligned
    // with paths.
    for (const std::string& path : paths) ids.push_back(store->getIntfTag()->getTagID(path));
    return ids;
}

Bytes channelIdSection(const std::vector<uint32_t>& ids)
{
    Bytes out;
    // Header {count, 4}: two ids give 16 bytes in all.
    appendU32(out, static_cast<uint32_t>(ids.size()));
    appendU32(out, 4);
    for (uint32_t id : ids) appendU32(out, id);
    return out;
}

Bytes container(const std::map<uint32_t, Bytes>& sections)
{
    DevSerialize writer;
    // std::map iterates in ascending id order, so sections are written sorted by id whatever order
    // sectionsOf filled them in.
    for (const auto& s : sections) {
        utils::MemoryBuffer payload = bufferOf(s.second);
        writer.writeSection(s.first, payload);
    }
    return bytesOf(writer.toBuffer());
}

Bytes wrap(const Bytes& containerBytes, const std::vector<std::string>& trailerNames)
{
    Bytes trailer;
    appendU32(trailer, static_cast<uint32_t>(trailerNames.size()));
    for (const std::string& name : trailerNames) {
        std::string gb;
        utils::Utf8ToGbk(name, gb);
        appendU32(trailer, static_cast<uint32_t>(gb.size()));
        trailer.insert(trailer.end(), gb.begin(), gb.end());
    }
    const uint32_t c = static_cast<uint32_t>(containerBytes.size());
    // The trailer length excludes the count itself: with no names the trailer is 4 bytes and t is
    // 0; one ASCII name "ab" gives a 10-byte trailer and t = 6.
    const uint32_t t = static_cast<uint32_t>(trailer.size() - 4);  // the records after the count
    Bytes out;
    // The first word covers container and trailer records, matching the header's {c + t, 2, c, t}.
    appendU32(out, c + t);
    appendU32(out, 2);
    appendU32(out, c);
    appendU32(out, t);
    out.insert(out.end(), containerBytes.begin(), containerBytes.end());
    out.insert(out.end(), trailer.begin(), trailer.end());
    return out;
}

namespace {

bool idsInSection(const BlobPlan& plan)
{
    // Formats 30000 to 39999 carry channels as leaf ids, and only with both the format section and
    // the tag store.
    return plan.format >= 30000 && plan.format < 40000 && plan.withFormat && plan.withTagStore;
}

}  // namespace

std::map<uint32_t, Bytes> sectionsOf(const BlobPlan& plan)
{
    std::map<uint32_t, Bytes> sections;
    if (plan.withProperties) sections[SEC_PROPERTIES] = propertyBlock(plan.props);
    if (plan.withFormat) sections[SEC_FORMAT] = formatSection(plan.format);
    if (idsInSection(plan)) {
        sections[SEC_TAGSTORE] = tagStoreSection(plan.tags);
        sections[SEC_CHANNELIDS] = channelIdSection(leafIds(plan.tags, plan.channels));
    } else if (!plan.withFormat || plan.format < 30000) {
        sections[SEC_TYPELIST] = typeListSection(plan.tags);
    }
    sections[SEC_SYMBOLFILE] = plan.symbolFile;
    sections[SEC_AGLINKLIB] = plan.aglinkLib;
    sections[SEC_LIBSSL] = plan.libSsl;
    sections[SEC_LIBCRYPTO] = plan.libCrypto;
    // Always present and always empty unless replaced through plan.sections.
    sections[SEC_REJECTED] = Bytes();
    if (plan.withPlcName) sections[SEC_PLCNAME] = plcNameSection(plan.plcName, plan.plcNameFlag);
    // Replacements are applied after the defaults and omissions last, so an id in both sections
    // and omit is left out.
    for (const auto& s : plan.sections) sections[s.first] = s.second;
    for (uint32_t id : plan.omit) sections.erase(id);
    return sections;
}

Bytes buildBlob(const BlobPlan& plan)
{
    Bytes containerBytes = container(sectionsOf(plan));
    // Channels go into the trailer only when they are not already carried as ids in section
    // 0xFFFE.
    return wrap(containerBytes, idsInSection(plan) ? std::vector<std::string>() : plan.channels);
}

void putU32(Bytes& bytes, std::size_t offset, uint32_t value)
{
    // Throws when the four bytes would run past the end, so patching never grows the blob.
    if (offset + 4 > bytes.size()) throw std::out_of_range("putU32");
    for (int i = 0; i < 4; ++i) bytes[offset + static_cast<std::size_t>(i)] = static_cast<uint8_t>(value >> (8 * i));
}

uint32_t getU32(const Bytes& bytes, std::size_t offset)
{
    if (offset + 4 > bytes.size()) throw std::out_of_range("getU32");
    uint32_t v = 0;
    // Reads the little-endian order appendU32 writes.
    for (int i = 0; i < 4; ++i) v |= static_cast<uint32_t>(bytes[offset + static_cast<std::size_t>(i)]) << (8 * i);
    return v;
}

TagSet sampleTags()
{
    TagSet tags;
    tags.add("DB1.Speed", "REAL")
        .add("DB1.Count", "INT")
        .add("DB1.Flag", "BOOL")
        .add("DB1.Name", "STR")
        .addArray("DB1.Arr", "INT", {{0, 3}})
        .structArray("DB1.Motors", {{1, 2}})
        .add("DB1.Motors.On", "BOOL")
        .add("DB1.Motors.Rpm", "DINT");
    return tags;
}

}  // namespace blobtest
