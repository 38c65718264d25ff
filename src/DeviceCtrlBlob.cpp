// DeviceCtrl_Base: the configuration blob (GetDevDataBlob, SaveDevData,
// LoadDevData) and the host-only container (SerializeConfig).
//
// Every reader checks counts and lengths against the bytes it has before it
// reads, and a load applies whole or not at all: the sections are read into a
// LoadedState, the device they describe is built beside the control's own
// (store, channel table, PLC name, rejected name, property values), and only
// then made the control's by steps that cannot fail. A load that meets
// damaged bytes, or fails anywhere before that commit (memory, the write of
// symbol file _2), answers false and leaves the control as it was. A refused
// load loses nothing: the host hears of it, and the refused bytes are what
// the writers hand back until the engineer changes the device
// (DeviceChanged).
#include <algorithm>
#include <set>
#include <stdexcept>

#include "AGL_SymbolLoad.h"
#include "DataTypeList.h"
#include "DevSerialize.h"
#include "DeviceCtrl_Base.h"
#include "DeviceTagAddress.h"
#include "ImportPlatform.h"
#include "IntfTagWide.h"
#include "LangStrings.h"
#include "TagBinaryMgr.h"
#include "VirtualTreeWide.h"
#include "WinStringConvert.h"
#include "serializex.h"

namespace DEVICE {

namespace {

constexpr uint32_t kFormatDefault = 20000;  // a configuration without section 99
constexpr uint32_t kFormatTagStore = 30000;
constexpr uint32_t kFormatNoTags = 40000;
constexpr uint32_t kChannelRecordSize = 4;

void writeU32(utils::MemoryBuffer& out, uint32_t value)
{
    utils::Serialize(&out, value);
}

uint32_t u32At(const BYTE* bytes)
{
    return static_cast<uint32_t>(bytes[0]) | static_cast<uint32_t>(bytes[1]) << 8 |
           static_cast<uint32_t>(bytes[2]) << 16 | static_cast<uint32_t>(bytes[3]) << 24;
}

void putU32(BYTE* bytes, uint32_t value)
{
    for (int i = 0; i < 4; ++i) bytes[i] = static_cast<BYTE>(value >> (8 * i));
}

// A file's image when it holds more than one byte; otherwise nothing (an
// empty or placeholder image never reaches the panel's disk, whose driver
// refuses images of one byte or less).
void libraryImage(const CString& path, utils::MemoryBuffer& out)
{
    std::vector<uint8_t> bytes;
    if (ImportPlatform::ReadWholeFile(path, bytes) && bytes.size() > 1) out.write(bytes.data(), bytes.size());
}

void oneZeroByte(utils::MemoryBuffer& out)
{
    out.clear();
    const uint8_t none = 0;
    out.write(&none, 1);
}

// A symbol file's bytes, or one zero byte when it has none.
void symbolFile(const TagBinaryMgr& files, int selector, utils::MemoryBuffer& out)
{
    if (files.readFile(selector, out) != TagBinaryMgr::kOk || out.size() == 0) oneZeroByte(out);
}

// The container's header and descriptor table checked. A container with bytes
// beyond its header that indexes no section has a table that does not add up:
// damaged, not empty.
bool openContainer(DevDeserialize& in, utils::memoryRef& bytes)
{
    return in.fromBuffer(bytes) && (in.sectionCount() > 0 || bytes.size() <= DevBaseSerialize::HEADER_SIZE);
}

bool readSection(DevDeserialize& in, uint32_t id, utils::MemoryBuffer& out)
{
    out.clear();
    return in.readSection(id, out);
}

std::string utf8Of(const CString& text)
{
    std::string out;
    WideToUtf8(text, out);
    return out;
}

// Names of the damaged part of refused bytes, as the host is told them.
const XCHAR* const kPrefixItem = _T("prefix");
const XCHAR* const kContainerItem = _T("container");
const XCHAR* const kTrailerItem = _T("trailer");
const XCHAR* const kUnreadableItem = _T("archive");

CString sectionItem(uint32_t id)
{
    CString item;
    if (id > 0xFF00)
        item.Format(_T("section 0x%X"), id);
    else
        item.Format(_T("section %u"), id);
    return item;
}

void copyBytes(const std::vector<BYTE>& bytes, size_t from, size_t n, CByteArray& out)
{
    out.SetSize(static_cast<int>(n));
    if (n > 0) std::copy(bytes.data() + from, bytes.data() + from + n, out.GetData());
}

// What the host hears of a loaded channel once the load is whole: its path
// announced (slot 9), or, for a channel that names no leaf, a report (7001)
// with the channel's name as the item.
struct LoadedNote {
    CString text;
    bool missing;
};

}  // namespace

// What a load read (_ReadContainer, _ReadTrailer), and the device it makes,
// built beside the control's own (_BuildLoaded) and made the control's only
// when everything was built (_CommitLoaded).
struct DeviceCtrl_Base::LoadedState {
    std::shared_ptr<DevicePropertyConfigWraper> properties;  // null: section 1 absent
    uint32_t format = kFormatDefault;
    // Null: no tag data read; once built, the device's store either way.
    std::shared_ptr<DevTagAddressNS::DeviceTagAddress> store;
    bool hasChannelIds = false;
    std::vector<uint32_t> channelIds;
    bool hasRejected = false;
    std::string rejected;  // once built, the device's rejected name either way
    bool hasPlcName = false;
    std::string plcName;
    bool hasSymbols = false;
    utils::MemoryBuffer symbols;            // section 5
    std::vector<std::string> trailerNames;  // as stored: GB18030
    uint32_t damaged = 0;                   // the section that refused the load
    // Built beside the control's own.
    std::unique_ptr<stChlInfoTable> channels;
    std::unique_ptr<PlcNameAlias> plc;
    std::vector<LoadedNote> notes;  // in channel order

    bool refuse(uint32_t section)
    {
        damaged = section;
        return false;
    }
};

// ------------------------------------------------------------------ writer

bool DeviceCtrl_Base::GetDevDataBlob(CByteArray& out)
{
    if (m_refusedBlob.kept) {
        if (!m_refusedBlob.known) return false;
        copyBytes(m_refusedBlob.bytes, 0, m_refusedBlob.bytes.size(), out);
        return true;
    }
    // The container is laid down once, between the prefix and the trailer.
    const uint32_t c = _SaveContainer(out, kBlobPrefixSize, 4);
    BYTE* bytes = out.GetData();
    putU32(bytes, c);
    putU32(bytes + 4, kBlobVersion);
    putU32(bytes + 8, c);
    putU32(bytes + 12, 0);
    putU32(bytes + kBlobPrefixSize + c, 0);
    return true;
}

bool DeviceCtrl_Base::SaveDevData(CByteArray& out)
{
    if (m_refusedBlob.kept) return _KeptContainer(out);
    _SaveContainer(out, 0, 0);
    return true;
}

bool DeviceCtrl_Base::_KeptContainer(CByteArray& out) const
{
    const std::vector<BYTE>& bytes = m_refusedBlob.bytes;
    if (!m_refusedBlob.known || bytes.size() < kBlobPrefixSize) return false;
    const uint64_t c = u32At(bytes.data() + 8);
    if (kBlobPrefixSize + c > bytes.size()) return false;
    copyBytes(bytes, kBlobPrefixSize, static_cast<size_t>(c), out);
    return true;
}

uint32_t DeviceCtrl_Base::_SaveContainer(CByteArray& out, uint32_t before, uint32_t after)
{
    if (auto* ex = dynamic_cast<IDevSetInterfaceEx*>(m_pHost)) ex->BeforeSaveDevData();
    DevSerialize container;
    _WritePropertySection(container);
    _WriteFormatSection(container);
    _WriteTagStoreSection(container, false);
    WriteChannelSection(container);
    utils::MemoryBuffer symbols;
    BuildRunSymbolFile(symbols);
    container.writeSection(SECTION_SYMBOLFILE, symbols);
    _WriteFileSections(container);
    utils::MemoryBuffer rejected;
    if (!m_strRejected.empty())
        rejected.write(reinterpret_cast<const uint8_t*>(m_strRejected.data()), m_strRejected.size());
    container.writeSection(SECTION_REJECTED, rejected);
    WritePlcNameSection(container);
    const utils::MemoryBuffer& bytes = container.toBuffer();
    out.SetSize(static_cast<int>(before + bytes.size() + after));
    if (bytes.size() > 0) std::copy(bytes.data(), bytes.data() + bytes.size(), out.GetData() + before);
    return static_cast<uint32_t>(bytes.size());
}

void DeviceCtrl_Base::_WritePropertySection(DevSerialize& out)
{
    DevicePropertySerilize block;
    block.fromDeviceProperty(m_properties);
    utils::MemoryBuffer bytes = block.toBuffer();
    out.writeSection(SECTION_PROPERTIES, bytes);
}

void DeviceCtrl_Base::_WriteFormatSection(DevSerialize& out)
{
    utils::MemoryBuffer bytes;
    writeU32(bytes, m_nIdentityCode);
    writeU32(bytes, m_nDataVersion);
    out.writeSection(SECTION_FORMAT, bytes);
}

void DeviceCtrl_Base::_WriteTagStoreSection(DevSerialize& out, bool setForm)
{
    utils::MemoryBuffer bytes;
    if (setForm)
        m_store->serializeSet(&bytes);
    else
        m_store->serializeRun(&bytes);
    out.writeSection(SECTION_TAGSTORE, bytes);
}

// {count, 4, leaf id per channel}; a channel whose path names no leaf (a
// structure, an array, nothing, or a store without a tag interface) gets the
// not-found id, never a real leaf's.
void DeviceCtrl_Base::WriteChannelSection(DevSerialize& out)
{
    m_channels->GetChannels();
    const unsigned count = m_channels->GetChannelCount();
    const DevTagAddressNS::IntfTagWide* tags = m_store->getIntfTagWide();
    m_channelIds.assign(count, kNoLeafId);
    for (unsigned i = 0; i < count; ++i)
        m_channelIds[i] = DevTagAddressNS::channelLeafId(tags, m_channels->GetChannelPath(int(i)));
    utils::MemoryBuffer bytes;
    writeU32(bytes, count);
    writeU32(bytes, kChannelRecordSize);
    for (uint32_t id : m_channelIds) writeU32(bytes, id);
    out.writeSection(SECTION_CHANNELS, bytes);
}

void DeviceCtrl_Base::WritePlcNameSection(DevSerialize& out)
{
    utils::MemoryBuffer bytes;
    writeU32(bytes, 1);
    utils::Serialize(&bytes, m_plcName->get());
    writeU32(bytes, 1);  // the name is UTF-8
    out.writeSection(SECTION_PLCNAME, bytes);
}

// 7: the panel library image read at construction (one byte when missing);
// 11 and 12: the panel's OpenSSL images, read now (empty when missing).
void DeviceCtrl_Base::_WriteFileSections(DevSerialize& out)
{
    out.writeSection(SECTION_PANEL_AGLINK, m_panelLib);
    utils::MemoryBuffer ssl;
    libraryImage(m_strPluginDir + kLibSslSoName, ssl);
    out.writeSection(SECTION_LIBSSL, ssl);
    utils::MemoryBuffer crypto;
    libraryImage(m_strPluginDir + kLibCryptoSoName, crypto);
    out.writeSection(SECTION_LIBCRYPTO, crypto);
}

std::string DeviceCtrl_Base::_ChannelPathUtf8(unsigned i) const
{
    return utf8Of(m_channels->GetChannelPath(static_cast<int>(i)));
}

// ---------------------------------------------------------- symbol file

int DeviceCtrl_Base::BuildRunSymbolFile(utils::MemoryBuffer& payload)
{
    const std::vector<const ITreeWide*> nodes = m_channels->GetChannels();
    if (nodes.empty()) {
        oneZeroByte(payload);
        return 0;
    }
    if (!m_binaryMgr || m_binaryMgr->isFullFileEmpty()) {
        m_strRejected = _ChannelPathUtf8(0);
        oneZeroByte(payload);
        return -1;
    }
    if (m_store->getIntfTreeWide() == nullptr) {
        symbolFile(*m_binaryMgr, TagBinaryMgr::kFull, payload);
        return -1;
    }
    return _BuildFromOwners(nodes, payload);
}

namespace {

// The first parent that is not an array: the symbol that holds the node.
const ITreeWide* ownerOf(const ITreeWide* node)
{
    const ITreeWide* parent = node->getParent();
    while (parent != nullptr && parent->getLabel() != nullptr && parent->getLabel()->isArray())
        parent = parent->getParent();
    return parent != nullptr && parent->getLabel() != nullptr ? parent : nullptr;
}

// The highest ancestor of node (or node) that is in owners.
const ITreeWide* highestOwner(const ITreeWide* node, const std::set<const ITreeWide*>& owners)
{
    const ITreeWide* top = node;
    for (const ITreeWide* up = node->getParent(); up != nullptr; up = up->getParent())
        if (owners.count(up) != 0) top = up;
    return top;
}

}  // namespace

int DeviceCtrl_Base::_BuildFromOwners(const std::vector<const ITreeWide*>& nodes, utils::MemoryBuffer& payload)
{
    std::vector<const ITreeWide*> owners;
    std::set<const ITreeWide*> ownerSet;
    for (size_t i = 0; i < nodes.size(); ++i) {
        const ITreeWide* owner = nodes[i] == nullptr ? nullptr : ownerOf(nodes[i]);
        if (owner == nullptr) {
            m_strRejected = _ChannelPathUtf8(static_cast<unsigned>(i));
            symbolFile(*m_binaryMgr, TagBinaryMgr::kFull, payload);
            return -1;
        }
        if (ownerSet.insert(owner).second) owners.push_back(owner);
    }
    auto pathsOf = [this](const std::vector<const ITreeWide*>& list) {
        std::vector<std::string> paths;
        for (const ITreeWide* owner : list) {
            std::string path = utf8Of(owner->getLabel()->getLabelFullName());
            m_plcName->RestorePlcNamePrefix(path);
            paths.push_back(path);
        }
        return paths;
    };
    std::vector<const ITreeWide*> top;
    std::set<const ITreeWide*> topSet;
    for (const ITreeWide* owner : owners) {
        const ITreeWide* high = highestOwner(owner, ownerSet);
        if (topSet.insert(high).second) top.push_back(high);
    }
    const std::vector<std::string> paths = pathsOf(top);

    // The binding lives as long as this run: the symbol files hold it weakly.
    const auto binding = std::make_shared<AGL_SymbolLoad>(m_strAGLinkPath.GetString());
    m_binaryMgr->setSymbolLoad(binding);
    std::vector<std::string> own;
    if (m_binaryMgr->checkTagPaths(TagBinaryMgr::kFiltered, paths).first == TagBinaryMgr::kOk &&
        CheckChannelPaths(own) == 0) {
        symbolFile(*m_binaryMgr, TagBinaryMgr::kFiltered, payload);
        return 0;
    }
    const std::pair<int, int> full = m_binaryMgr->checkTagPaths(TagBinaryMgr::kFull, paths);
    if (full.first == TagBinaryMgr::kPathMissing && full.second >= 0 && size_t(full.second) < paths.size()) {
        std::string rejected = paths[size_t(full.second)];
        m_plcName->ReplacePlcNamePrefix(rejected);
        m_strRejected = rejected;
        symbolFile(*m_binaryMgr, TagBinaryMgr::kFull, payload);
        return -1;
    }
    // The filtered file is made again; a save that fails keeps the rejected
    // name and hands the panel the full file.
    own.clear();
    if (m_binaryMgr->saveFiltered(paths) == TagBinaryMgr::kOk && CheckChannelPaths(own) == 0) {
        symbolFile(*m_binaryMgr, TagBinaryMgr::kFiltered, payload);
        return 0;
    }
    if (m_binaryMgr->saveFiltered(pathsOf(owners)) == TagBinaryMgr::kOk) {
        m_strRejected.clear();
        symbolFile(*m_binaryMgr, TagBinaryMgr::kFiltered, payload);
        return 0;
    }
    // No symbol file could be checked or made (no AGLink, a file AGLink
    // cannot load): no channel is known to be bad, the rejected name stays.
    symbolFile(*m_binaryMgr, TagBinaryMgr::kFull, payload);
    return -1;
}

int DeviceCtrl_Base::CheckChannelPaths(std::vector<std::string>& paths)
{
    const unsigned count = m_channels->GetChannelCount();
    if (paths.size() != count) {
        paths.clear();
        for (unsigned i = 0; i < count; ++i) {
            std::string path = _ChannelPathUtf8(i);
            m_plcName->RestorePlcNamePrefix(path);
            paths.push_back(path);
        }
    }
    const std::pair<int, int> result = m_binaryMgr->checkTagPaths(TagBinaryMgr::kFiltered, paths);
    if (result.first == TagBinaryMgr::kOk) {
        m_strRejected.clear();
        return 0;
    }
    // Only a path the file lacks names a bad channel; a file that is missing
    // or cannot be loaded says nothing about the channels.
    if (result.first == TagBinaryMgr::kPathMissing) {
        const unsigned index = result.second >= 0 && unsigned(result.second) < count ? unsigned(result.second) : 0;
        m_strRejected = _ChannelPathUtf8(index);
    }
    return result.first;
}

// ------------------------------------------------------------------ loader

uint32_t DeviceCtrl_Base::ReadDataVersion(DevDeserialize& in)
{
    utils::MemoryBuffer bytes;
    if (!readSection(in, SECTION_FORMAT, bytes) || bytes.size() < 8) return kFormatDefault;
    return u32At(bytes.data() + 4);
}

int DeviceCtrl_Base::ReadPlcNameSection(DevDeserialize& in, std::string& name)
{
    utils::MemoryBuffer bytes;
    if (!readSection(in, SECTION_PLCNAME, bytes)) return 0;
    uint32_t first = 0;
    std::string text;
    if (!utils::Deserialize(&bytes, first) || !utils::Deserialize(&bytes, text)) return -1;
    uint32_t utf8 = 0;
    PlcNameAlias alias;
    alias.assign(text);
    if (!utils::Deserialize(&bytes, utf8) || utf8 == 0) alias.Gb18030ToUtf8();
    name = alias.get();
    return 1;
}

// Reads every section the container of this kind carries into state; false
// at the first one that is present and damaged.
bool DeviceCtrl_Base::_ReadContainer(DevDeserialize& in, bool setForm, LoadedState& state)
{
    utils::MemoryBuffer bytes;
    if (readSection(in, SECTION_PROPERTIES, bytes)) {
        DevicePropertySerilize block;
        block.fromBuffer(bytes);
        state.properties = _CopyOfProperties();  // a property the block lacks keeps its value
        if (!block.toDeviceProperty(state.properties)) return state.refuse(SECTION_PROPERTIES);
    }
    state.format = ReadDataVersion(in);
    // A tag store is refused also when its tree is larger than the plug-in
    // can afford (VirtualTreeWide::MAX_NODES), so that a device the plug-in
    // saved always opens again.
    if (state.format < kFormatTagStore) {
        if (readSection(in, SECTION_TYPELIST, bytes)) {
            auto list = std::make_shared<InteriorDataTypeList>();
            if (list->deserialize(&bytes) != 0) return state.refuse(SECTION_TYPELIST);
            state.store = std::make_shared<DevTagAddressNS::DeviceTagAddress>();
            if (state.store->initParsedTree(list) != 0) return state.refuse(SECTION_TYPELIST);
        }
    } else if (state.format < kFormatNoTags && readSection(in, SECTION_TAGSTORE, bytes)) {
        state.store = std::make_shared<DevTagAddressNS::DeviceTagAddress>();
        const int result = setForm ? state.store->deserializeSet(&bytes) : state.store->deserializeRun(&bytes);
        if (result != DevTagAddressNS::STORE_OK) return state.refuse(SECTION_TAGSTORE);
        if (!setForm && readSection(in, SECTION_CHANNELS, bytes)) {
            // {count, record size, ids}: a section of another length carries no ids.
            uint32_t count = 0;
            uint32_t size = 0;
            if (utils::Deserialize(&bytes, count) && utils::Deserialize(&bytes, size) && size == kChannelRecordSize &&
                uint64_t(count) * size + 8 == bytes.size()) {
                state.hasChannelIds = true;
                state.channelIds.resize(count);
                for (uint32_t& id : state.channelIds) utils::Deserialize(&bytes, id);
            }
        }
    }
    if (!setForm && readSection(in, SECTION_REJECTED, bytes) && bytes.size() > 0) {
        state.hasRejected = true;
        const char* text = reinterpret_cast<const char*>(bytes.data());
        state.rejected.assign(text, std::find(text, text + bytes.size(), '\0'));
    }
    const int plcName = ReadPlcNameSection(in, state.plcName);
    if (plcName < 0) return state.refuse(SECTION_PLCNAME);
    state.hasPlcName = plcName > 0;
    state.hasSymbols = readSection(in, SECTION_SYMBOLFILE, state.symbols);
    return true;
}

std::shared_ptr<DevicePropertyConfigWraper> DeviceCtrl_Base::_CopyOfProperties()
{
    const auto current = m_properties;
    try {
        InitDevProperties();  // a fresh store of the same properties
    } catch (...) {
        m_properties = current;
        throw;
    }
    std::shared_ptr<DevicePropertyConfigWraper> copy = m_properties;
    m_properties = current;
    if (current)
        for (uint32_t id = 0; id < current->getProperties().size(); ++id)
            copy->setPropertyFromProId(id, current->getPropertyFromProId(id));
    return copy;
}

// The device as the load leaves it, beside the control's own: what was read,
// and a copy of what was not. Channel ids replace the channels; without
// them the channels stay, found again in the loaded tree.
void DeviceCtrl_Base::_BuildLoaded(LoadedState& state)
{
    if (state.properties && m_properties && !m_properties->canExchangeValues(*state.properties))
        throw std::logic_error("the loaded properties are not the device's");
    if (!state.store) state.store = m_store;
    if (!state.hasRejected) state.rejected = m_strRejected;
    state.plc = std::make_unique<PlcNameAlias>(*m_plcName);
    if (state.hasPlcName) state.plc->assign(state.plcName);
    state.channels =
        state.hasChannelIds ? std::make_unique<stChlInfoTable>() : std::make_unique<stChlInfoTable>(*m_channels);
    state.channels->SetDevSetInterface(nullptr);  // the host hears of the channels after the commit
    state.channels->SetDeviceTagAddress(state.store);
    const DevTagAddressNS::IntfTagWide* tags = state.store->getIntfTagWide();
    if (state.hasChannelIds && tags != nullptr)
        for (uint32_t id : state.channelIds) _KeepLoadedChannel(state, tags->getPath(id));
}

// Trailer names are GB18030 and may begin with the PLC's own name, as the
// run-time driver reads them.
void DeviceCtrl_Base::_KeepTrailerChannels(LoadedState& state)
{
    for (const std::string& stored : state.trailerNames) {
        std::string utf8;
        Gb18030ToUtf8(stored, utf8);
        state.plc->ReplacePlcNamePrefix(utf8);
        CString path;
        Utf8ToWide(utf8, path);
        _KeepLoadedChannel(state, path);
    }
}

// Symbol file _2 from a loaded section 5, the last step before the commit
// that can fail: written beside the file and moved over it, so that a write
// that fails leaves the former file. One byte or less is no symbol file: the
// full file stays. A control without symbol file names has nowhere to write,
// whatever it loads. False when the write failed.
bool DeviceCtrl_Base::_WriteLoadedSymbols(const LoadedState& state)
{
    if (!state.hasSymbols || state.symbols.size() <= 1 || !m_binaryMgr) return true;
    return m_binaryMgr->replaceFile(TagBinaryMgr::kFull, state.symbols) != TagBinaryMgr::kSaveFailed;
}

void DeviceCtrl_Base::_CommitLoaded(LoadedState& state) noexcept
{
    // The values go into the existing store: whoever holds it (the host, an
    // import callback) sees the loaded values.
    if (state.properties && m_properties) m_properties->exchangeValues(*state.properties);
    m_store.swap(state.store);
    state.channels->SetDevSetInterface(m_pHost);
    m_channels.swap(state.channels);
    m_strRejected.swap(state.rejected);
    m_plcName.swap(state.plc);
}

// Once the load is whole. A host call that fails costs only its own note.
void DeviceCtrl_Base::_TellLoaded(const LoadedState& state) noexcept
{
    for (const LoadedNote& note : state.notes) {
        try {
            if (note.missing)
                _Report(note.text, LANG_STR_TAGINCOMPLETE);
            else
                m_channels->AnnounceChannels(std::vector<CString>{note.text});
        } catch (...) {}
    }
}

bool DeviceCtrl_Base::_ReadTrailer(const CByteArray& blob, uint32_t containerLength,
                                   std::vector<std::string>& names) const
{
    const uint64_t n = static_cast<uint64_t>(blob.GetSize());
    uint64_t at = uint64_t(kBlobPrefixSize) + containerLength;
    if (at + 4 > n) return false;
    const BYTE* bytes = blob.GetData();
    const uint32_t count = u32At(bytes + at);
    at += 4;
    for (uint32_t i = 0; i < count; ++i) {
        if (at + 4 > n) return false;
        const uint32_t length = u32At(bytes + at);
        at += 4;
        if (at + length > n) return false;
        names.emplace_back(reinterpret_cast<const char*>(bytes + at), length);
        at += length;
    }
    return true;
}

bool DeviceCtrl_Base::LoadDevData(const CByteArray& blob)
{
    return _LoadOrRefuse(m_refusedBlob, blob, &DeviceCtrl_Base::_LoadBlob);
}

bool DeviceCtrl_Base::_LoadOrRefuse(RefusedData& refused, const CByteArray& bytes, Loader loader)
{
    CString damaged;
    try {
        if ((this->*loader)(bytes, damaged)) {
            refused = RefusedData();  // the device is what these bytes hold
            return true;
        }
    } catch (...) {
        // A load that failed half way (memory ran out) applied nothing and is
        // refused: refused with unknown bytes first, kept when they can be.
        refused.kept = true;
        refused.known = false;
        refused.bytes.clear();
        _KeepRefused(refused, &bytes, kUnreadableItem);
        return false;
    }
    _KeepRefused(refused, &bytes, damaged);
    return false;
}

void DeviceCtrl_Base::RefuseUnreadableData()
{
    _KeepRefused(m_refusedBlob, nullptr, kUnreadableItem);
}

bool DeviceCtrl_Base::_LoadBlob(const CByteArray& blob, CString& damaged)
{
    const uint64_t n = blob.GetSize() < 0 ? 0 : static_cast<uint64_t>(blob.GetSize());
    damaged = kPrefixItem;
    if (n < kBlobPrefixSize) return false;
    const BYTE* bytes = blob.GetData();
    const uint32_t c = u32At(bytes + 8);
    const uint32_t t = u32At(bytes + 12);
    damaged = kContainerItem;
    if (uint64_t(kBlobPrefixSize) + c > n) return false;
    LoadedState state;
    damaged = kTrailerItem;
    if (t != 0 && !_ReadTrailer(blob, c, state.trailerNames)) return false;
    if (c != 0 && !_ReadContainerAt(bytes + kBlobPrefixSize, c, false, state, damaged)) return false;
    _BuildLoaded(state);
    _KeepTrailerChannels(state);
    if (c != 0) {
        // The driver's own data, read before anything is committed.
        utils::memoryRef reader(bytes + kBlobPrefixSize, c);
        OnLoadDevData(&reader);
        damaged = sectionItem(SECTION_SYMBOLFILE);
        if (m_bFirstLoad && !_WriteLoadedSymbols(state)) return false;
    }
    _CommitLoaded(state);
    if (c != 0) m_bFirstLoad = false;
    _TellLoaded(state);
    return true;
}

bool DeviceCtrl_Base::_ReadContainerAt(const BYTE* data, uint64_t size, bool setForm, LoadedState& state,
                                       CString& damaged)
{
    utils::memoryRef view(data, size);
    DevDeserialize in;
    damaged = kContainerItem;
    if (!openContainer(in, view)) return false;
    if (!_ReadContainer(in, setForm, state)) {
        damaged = sectionItem(state.damaged);
        return false;
    }
    return true;
}

// A loaded channel keeps its place, also when its path names no leaf (a
// structure, an array, no node) or it has none: the host keeps channels by
// index. Such a channel is reported, the others are announced, once the load
// is whole. Only a leaf is added as the tree's node.
void DeviceCtrl_Base::_KeepLoadedChannel(LoadedState& state, const CString& path)
{
    stChlInfoTable& channels = *state.channels;
    const unsigned index = channels.GetChannelCount();
    const bool leaf = !path.IsEmpty() && _LeafNodeIn(*state.store, path) != nullptr;
    if (leaf && channels.AddChannelByPath(path)) state.notes.push_back(LoadedNote{path, false});
    if (channels.GetChannelCount() > index) return;
    channels.KeepChannel(path);
    if (!leaf) state.notes.push_back(LoadedNote{_ChannelItem(index, path), true});
}

CString DeviceCtrl_Base::_ChannelItem(unsigned index, const CString& path)
{
    if (!path.IsEmpty()) return path;
    CString item;
    item.Format(_T("channel %u"), index);
    return item;
}

// The copy is made whole before it takes the place of the old one. A copy
// that cannot be made (the bytes may be megabytes) leaves the bytes unknown,
// as for saved data that could not be read: the writers refuse, and nothing
// is saved over the engineer's configuration.
void DeviceCtrl_Base::_KeepRefused(RefusedData& refused, const CByteArray* bytes, const CString& item)
{
    RefusedData copy;
    copy.kept = true;
    try {
        copy.item = item;
        if (bytes != nullptr && bytes->GetSize() > 0)
            copy.bytes.assign(bytes->GetData(), bytes->GetData() + bytes->GetSize());
        copy.known = bytes != nullptr;
    } catch (...) {
        copy.bytes.clear();
        copy.known = false;
    }
    refused = std::move(copy);
    _Report(item, LANG_STR_IMPORTERR[0]);
}

void DeviceCtrl_Base::DeviceChanged()
{
    m_refusedBlob = RefusedData();
    m_refusedConfig = RefusedData();
}

// -------------------------------------------------------- host container

bool DeviceCtrl_Base::SerializeConfig(CByteArray& bytes, bool load)
{
    if (load) return _LoadOrRefuse(m_refusedConfig, bytes, &DeviceCtrl_Base::_LoadConfig);
    if (m_refusedConfig.kept) {
        if (!m_refusedConfig.known) return false;
        copyBytes(m_refusedConfig.bytes, 0, m_refusedConfig.bytes.size(), bytes);
        return true;
    }
    DevSerialize container;
    _WritePropertySection(container);
    _WriteFormatSection(container);
    _WriteTagStoreSection(container, true);
    utils::MemoryBuffer full;
    if (m_binaryMgr->readFile(TagBinaryMgr::kFull, full) != TagBinaryMgr::kOk) full.clear();
    container.writeSection(SECTION_SYMBOLFILE, full);
    WritePlcNameSection(container);
    utils::MemoryBuffer hook;
    OnSaveConfig(&hook);
    const utils::MemoryBuffer& out = container.toBuffer();
    bytes.SetSize(static_cast<int>(out.size()));
    if (out.size() > 0) std::copy(out.data(), out.data() + out.size(), bytes.GetData());
    return true;
}

bool DeviceCtrl_Base::_LoadConfig(const CByteArray& bytes, CString& damaged)
{
    const BYTE* data = bytes.GetData();
    const uint64_t size = bytes.GetSize() < 0 ? 0 : static_cast<uint64_t>(bytes.GetSize());
    LoadedState state;
    if (!_ReadContainerAt(data, size, true, state, damaged)) return false;
    _BuildLoaded(state);
    utils::memoryRef reader(data, size);
    OnLoadConfig(&reader);  // the driver's own data, before anything is committed
    // This container carries the full import: it replaces the full file
    // whenever it holds one, also after a blob's (filtered) section was loaded.
    damaged = sectionItem(SECTION_SYMBOLFILE);
    if (!_WriteLoadedSymbols(state)) return false;
    _CommitLoaded(state);
    m_bFirstLoad = false;
    return true;
}

}  // namespace DEVICE
