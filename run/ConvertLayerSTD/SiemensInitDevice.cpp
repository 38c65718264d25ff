// Reading the configuration blob (SiemensConvertLayer::_Deserialize).
//
// Blob: four u32 {total, version, container length L, trailer length}, a
// section container of L bytes, then (formats that use it) a trailer of
// channel names: u32 count, per name u32 length and GB18030 bytes.
// Sections: 1 properties, 5 AGLink symbol file, 7 AGLink library, 10 PLC
// name, 11/12 OpenSSL libraries (secure communication only), 99 format
// number, 100 type list (format below 30000), 0xFFFF tag address store and
// 0xFFFE channel leaf ids (format 30000 to 39999).
//
// Everything is read into a staged copy first; the device takes it over only
// when the whole blob was accepted, so a refused blob changes nothing. Every
// count, length and offset is checked against the bytes given, in 64 bits.
#include <arpa/inet.h>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "DataTypeList.h"
#include "DevBas.h"
#include "DevData.h"
#include "DevLogPrinter.h"
#include "DevResult.h"
#include "DevSerialize.h"
#include "DeviceTagAddress.h"
#include "ITagDataType.h"
#include "PropertyConfSerilize.h"
#include "S7PlcNameHelper.h"
#include "StringConvert.h"
#include "serializex.h"
#include "siemensconvertlayer.h"

using namespace DevResult;

namespace {

constexpr uint32_t kFormatDefault = 20000;
constexpr uint32_t kSectionProperties = 1;
constexpr uint32_t kSectionSymbolFile = 5;
constexpr uint32_t kSectionAGLinkLib = 7;
constexpr uint32_t kSectionPlcName = 10;
constexpr uint32_t kSectionLibSsl = 11;
constexpr uint32_t kSectionLibCrypto = 12;
constexpr uint32_t kSectionFormat = 99;
constexpr uint32_t kSectionTypeList = 100;
constexpr uint32_t kSectionChannelIds = 0xFFFE;
constexpr uint32_t kSectionTagStore = 0xFFFF;

uint32_t u32At(const unsigned char* p)
{
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
           (static_cast<uint32_t>(p[3]) << 24);
}

bool isAscii(const std::string& text)
{
    for (unsigned char c : text) {
        if (c >= 0x80) return false;
    }
    return true;
}

bool readBytes(DevDeserialize& container, uint32_t id, std::vector<unsigned char>& out)
{
    utils::MemoryBuffer payload;
    if (!container.readSection(id, payload)) return false;
    const uint8_t* data = payload.data();
    out.assign(data, data + payload.size());
    return true;
}

}  // namespace

// What one blob gives the device, held until the whole blob was accepted.
struct SiemensConvertLayer::StagedConfig {
    std::vector<DWORD> dwords;
    std::string password;
    bool secure = false;
    std::vector<unsigned char> symbolFile, aglinkLib, libSsl, libCrypto;
    S7PlcNameHelper plcName;
    std::unique_ptr<DevTagAddressNS::DeviceTagAddress> store;  // set when the blob brings a tag tree
    std::vector<uint32_t> channelIds;
    std::vector<std::size_t> strayChannels;  // channels whose id names no leaf
};

namespace {

using StagedConfig = SiemensConvertLayer::StagedConfig;

DWORD numberOf(const DevicePropertyConfigWraper& properties, const char* key)
{
    auto p = properties.getPropertyFromName(key);
    return p ? static_cast<DWORD>(p->GetProValueInt()) : 0u;
}

std::string textOf(const DevicePropertyConfigWraper& properties, const char* key)
{
    auto p = properties.getPropertyFromName(key);
    return p ? p->GetProValueStr() : std::string();
}

// Section 10: u32 (ignored), the PLC name, u32 encoding flag (0 or missing:
// the name is GB18030). False for a section too short for the name.
bool readPlcName(const std::vector<unsigned char>& section, std::string& name)
{
    utils::memoryRef reader(section.data(), section.size());
    uint32_t skipped = 0, flag = 0;
    std::string text;
    if (!utils::Deserialize(&reader, skipped) || !utils::Deserialize(&reader, text)) return false;
    if (!utils::Deserialize(&reader, flag) || flag == 0) {
        std::string converted;
        utils::GbkToUtf8(text, converted);
        text = converted;
    }
    name = text;
    return true;
}

// Section 0xFFFE: u32 count, u32 element size (4), count leaf ids. An id that
// names no leaf of the store's tree (0xFFFFFFFF for a channel whose tag was
// gone when the device was saved, or one at or beyond the leaf count) keeps
// its channel's place; the channel is listed in stray.
bool readChannelIds(const std::vector<unsigned char>& section, const DevTagAddressNS::IntfTag& tags,
                    std::vector<uint32_t>& ids, std::vector<std::size_t>& stray)
{
    if (section.size() < 8) return false;
    const uint64_t count = u32At(section.data());
    const uint64_t elementSize = u32At(section.data() + 4);
    if (elementSize != 4 || count * elementSize + 8 != section.size()) return false;
    const uint32_t leaves = tags.getLeafCount();
    std::vector<uint32_t> result;
    std::vector<std::size_t> strayIndexes;
    result.reserve(static_cast<std::size_t>(count));
    for (uint64_t i = 0; i < count; ++i) {
        uint32_t id = u32At(section.data() + 8 + 4 * i);
        if (id >= leaves) strayIndexes.push_back(static_cast<std::size_t>(i));
        result.push_back(id);
    }
    ids.swap(result);
    stray.swap(strayIndexes);
    return true;
}

// The trailer at offset: u32 count, then count {u32 length, GB18030 path}.
// Every path must name a leaf of the store's tree (after mapping the PLC's
// own name to the root name).
bool readTrailer(const unsigned char* cfg, uint64_t len, uint64_t offset, const DevTagAddressNS::IntfTag& tags,
                 const S7PlcNameHelper& plcName, std::vector<uint32_t>& ids)
{
    if (offset > len || len - offset < 4) return false;
    const uint64_t count = u32At(cfg + offset);
    uint64_t pos = offset + 4;
    if (count > (len - pos) / 4) return false;  // each name needs at least its length word
    std::vector<uint32_t> result;
    result.reserve(static_cast<std::size_t>(count));
    for (uint64_t i = 0; i < count; ++i) {
        if (len - pos < 4) return false;
        const uint64_t length = u32At(cfg + pos);
        pos += 4;
        if (length > len - pos) return false;
        std::string stored(reinterpret_cast<const char*>(cfg + pos), static_cast<std::size_t>(length));
        pos += length;
        std::string path;
        if (isAscii(stored)) {
            path.swap(stored);  // the same bytes in GB18030 and UTF-8
        } else {
            utils::GbkToUtf8(stored, path);
        }
        plcName.fromOriginalName(path);
        uint32_t id = tags.getTagID(path);
        if (id == ITagDataTypeLeaf::LEAF_ID_NOT_FOUND || id > static_cast<uint32_t>(INT32_MAX)) return false;
        result.push_back(id);
    }
    ids.swap(result);
    return true;
}

// The settings of the properties, over the device's current ones (or the
// initial ones for a device without a record).
void stageSettings(const DevicePropertyConfigWraper& properties, const stDevData* record, StagedConfig& staged)
{
    if (record != nullptr) {
        staged.dwords = record->m_vecDwProperty;
    } else {
        staged.dwords.assign(DEV_DWORD_PROPERTYINITVALUE, DEV_DWORD_PROPERTYINITVALUE + 8);
    }
    staged.dwords.resize(8);
    staged.dwords[DEV_DW_SENDDELAY] = numberOf(properties, SiemensConvertLayer::kKeySendDelay);
    staged.dwords[DEV_DW_RACK] = numberOf(properties, SiemensConvertLayer::kKeyRack);
    staged.dwords[DEV_DW_SLOT] = numberOf(properties, SiemensConvertLayer::kKeySlot);
    const std::string ip = textOf(properties, SiemensConvertLayer::kKeyIpAddress);
    staged.dwords[DEV_DW_IPADDRESS] = ip.empty() ? 0u : static_cast<DWORD>(inet_addr(ip.c_str()));
    staged.dwords[DEV_DW_PORT] = numberOf(properties, SiemensConvertLayer::kKeyPort);
    staged.password = textOf(properties, SiemensConvertLayer::kKeyPassword);
    staged.secure = numberOf(properties, SiemensConvertLayer::kKeySecure) != 0;
}

// The library and symbol file images (the OpenSSL ones only with secure
// communication).
void stageImages(DevDeserialize& container, StagedConfig& staged)
{
    readBytes(container, kSectionSymbolFile, staged.symbolFile);
    readBytes(container, kSectionAGLinkLib, staged.aglinkLib);
    if (staged.secure) {
        readBytes(container, kSectionLibSsl, staged.libSsl);
        readBytes(container, kSectionLibCrypto, staged.libCrypto);
    }
}

// The PLC name section, when there is one: false when it is damaged.
bool stagePlcName(DevDeserialize& container, StagedConfig& staged)
{
    std::vector<unsigned char> section;
    if (!readBytes(container, kSectionPlcName, section)) return true;
    std::string name;
    if (!readPlcName(section, name)) return false;
    staged.plcName.SetPlcName(name);
    return true;
}

// The blob's format (the default without a format section): false when the
// section is damaged.
bool formatOf(DevDeserialize& container, uint32_t& format)
{
    format = kFormatDefault;
    std::vector<unsigned char> section;
    if (!readBytes(container, kSectionFormat, section)) return true;
    if (section.size() < 8) return false;
    format = u32At(section.data() + 4);
    return true;
}

// Where the channels come from.
struct ChannelSource {
    const DevTagAddressNS::DeviceTagAddress* store = nullptr;  // the store the channels are looked up in
    bool fromTrailer = true;                                   // the trailer names them
    uint64_t listedChannels = 0;  // channels the channel table lists, for the trailer to match
};

// The tag tree of the blob's format (a new store when the blob brings one)
// and the channel ids of the channel table when they come with the tree:
// false when either is damaged.
bool stageTagTree(DevDeserialize& container, uint32_t format, StagedConfig& staged, ChannelSource& source)
{
    if (format < 30000) {
        auto list = std::make_shared<InteriorDataTypeList>();
        utils::MemoryBuffer section;
        if (container.readSection(kSectionTypeList, section) && list->deserialize(&section) != 0) return false;
        staged.store = std::make_unique<DevTagAddressNS::DeviceTagAddress>();
        if (staged.store->initParsedTree(list) != 0) return false;
        source.store = staged.store.get();
        return true;
    }
    if (format >= 40000) return true;
    utils::MemoryBuffer section;
    if (container.readSection(kSectionTagStore, section)) {
        staged.store = std::make_unique<DevTagAddressNS::DeviceTagAddress>();
        if (staged.store->deserializeRun(&section) != 0) return false;
        const DevTagAddressNS::IntfTag* tags = staged.store->getIntfTag();
        if (tags == nullptr) return false;
        std::vector<unsigned char> ids;
        if (!readBytes(container, kSectionChannelIds, ids)) return false;
        if (!readChannelIds(ids, *tags, staged.channelIds, staged.strayChannels)) return false;
        source.fromTrailer = false;
        return true;
    }
    // Without its tag store the trailer names the channels; a channel table
    // that lists more than the trailer gives would lose channels silently.
    std::vector<unsigned char> ids;
    if (readBytes(container, kSectionChannelIds, ids) && ids.size() >= 4) source.listedChannels = u32At(ids.data());
    return true;
}

}  // namespace

int SiemensConvertLayer::_Deserialize(const unsigned char* cfg, unsigned int len)
{
    if (cfg == nullptr || len < 16) return kRefused;
    const uint64_t length = len;
    const uint64_t containerLength = u32At(cfg + 8);
    if (containerLength > length - 16) return kRefused;

    // A container that fails its header check, or whose descriptor table
    // does not fit its bytes (its header names sections, none can be read),
    // is no configuration.
    DevDeserialize container;
    utils::memoryRef view(cfg + 16, containerLength);
    if (!container.fromBuffer(view)) return kRefused;
    if (container.sectionCount() == 0 && u32At(cfg + 16 + 12) != 0) return kRefused;

    if (!m_pPendingProperties) _InitDevPro();
    std::shared_ptr<DevicePropertyConfigWraper> properties = m_pPendingProperties;
    {
        utils::MemoryBuffer block;
        if (container.readSection(kSectionProperties, block)) {
            DevicePropertySerilize reader;
            reader.fromBuffer(block);
            if (!reader.toDeviceProperty(properties)) return kRefused;
        }
    }

    StagedConfig staged;
    stageSettings(*properties, m_VexaData.pDevData, staged);
    stageImages(container, staged);
    if (!stagePlcName(container, staged)) return kRefused;
    uint32_t format = kFormatDefault;
    if (!formatOf(container, format)) return kRefused;
    ChannelSource source;
    source.store = m_pTagAddress.get();
    if (!stageTagTree(container, format, staged, source)) return kRefused;
    if (source.fromTrailer) {
        const DevTagAddressNS::IntfTag* tags = source.store ? source.store->getIntfTag() : nullptr;
        if (tags == nullptr) return kRefused;
        if (!readTrailer(cfg, length, 16 + containerLength, *tags, staged.plcName, staged.channelIds)) return kRefused;
        if (staged.channelIds.size() < source.listedChannels) return kRefused;
    }
    _TakeOver(staged, properties);
    return 0;
}

void SiemensConvertLayer::_TakeOver(StagedConfig& staged, const std::shared_ptr<DevicePropertyConfigWraper>& properties)
{
    _CheckDevData();
    stDevData* record = m_VexaData.pDevData;
    record->m_vecDwProperty = staged.dwords;
    record->m_strPlcPassword = staged.password;
    record->m_bSecure = staged.secure;
    record->m_vecSymbolFile.swap(staged.symbolFile);
    record->m_vecAGLinkLib.swap(staged.aglinkLib);
    if (staged.secure) {
        record->m_vecLibSsl.swap(staged.libSsl);
        record->m_vecLibCrypto.swap(staged.libCrypto);
    }
    m_pPlcNameHelper->SetPlcName(staged.plcName.GetPlcName());
    if (staged.store) *m_pTagAddress = std::move(*staged.store);
    record->ClearBlocks();
    record->m_vecChannels.clear();
    record->m_vecChannels.reserve(staged.channelIds.size());
    for (uint32_t id : staged.channelIds)
        record->m_vecChannels.emplace_back(id, m_pTagAddress.get(), m_pPlcNameHelper.get());
    m_pProperties = properties;
    m_mapBadReported.clear();
    _ReportStrayChannels(staged);
}

void SiemensConvertLayer::_ReportStrayChannels(const StagedConfig& staged)
{
    if (staged.strayChannels.empty()) return;
    DevLogPrinter printer;
    printer.setDeviceName(m_VexaData.strDevName.GetString());
    for (std::size_t i : staged.strayChannels) {
        // Reported here once: the scan does not report it again.
        m_mapBadReported[static_cast<int>(i)] = std::string();
        const std::string text = "channel " + std::to_string(i) + ": leaf id " + std::to_string(staged.channelIds[i]) +
                                 " names no tag; the channel is not read";
        printer.printLog("InitDevice", text.c_str());
    }
}
