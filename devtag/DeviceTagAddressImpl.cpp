#include "DeviceTagAddressImpl.h"

#include <cstring>
#include <unordered_set>

#include "DataTypeList.h"
#include "DevSerialize.h"
#include "DevTagIntfImpl.h"
#include "TagAddrMap.h"
#include "TagDataTypeAndVariable.h"
#include "TreeNodeMessage.h"
#include "TreeVisitor.h"
#include "serializex.h"

namespace DevTagAddressNS {

namespace {

// ---- re-encoding a type list ------------------------------------------------
//
// Texts are converted as the converters do: bytes that cannot be converted are
// dropped and the rest is kept (a stray byte in a note costs that byte, not
// the list). A list is refused only when the converted names cannot be used:
// a type or member name that becomes empty, or two names of one scope that
// become the same (paths and leaf ids would then shift or mix).
//
// InteriorDataTypeList::convEncoding takes a plain function; which converter
// one run uses lives here, per thread.
thread_local utils::CodecFunction t_converter = nullptr;

// Text of bytes 0x01-0x7F only: the same in GB18030 and UTF-8.
bool plainAscii(const std::string& text)
{
    for (unsigned char c : text)
        if (c == 0 || c >= 0x80) return false;
    return true;
}

std::string converted(const std::string& in, utils::CodecFunction convert)
{
    if (plainAscii(in)) return in;
    std::string out;
    convert(in, out);
    return out;
}

int convertOneText(const std::string& in, std::string& out)
{
    if (!plainAscii(in)) t_converter(in, out);
    return static_cast<int>(out.size());
}

// Adds the converted form of name to names; false when it is empty (and the
// name was not) or already there.
bool takeName(const std::string& name, utils::CodecFunction convert, std::unordered_set<std::string>& names)
{
    std::string text = converted(name, convert);
    if (text.empty() && !name.empty()) return false;
    return names.insert(std::move(text)).second;
}

// Whether the list's names stay usable once converted.
bool usableAfterConversion(const InteriorDataTypeList& list, utils::CodecFunction convert)
{
    std::unordered_set<std::string> typeNames;
    for (const ITagDataType* node : list.getDataTypeList()) {
        if (node == nullptr) continue;
        if (!takeName(node->getDataTypeName(), convert, typeNames)) return false;
        const StructType* s = dynamic_cast<const StructType*>(node);
        if (s == nullptr) continue;
        std::unordered_set<std::string> memberNames;
        for (uint32_t i = 0; i < s->getSubItemCount(); ++i)
            if (!takeName(s->getMemberName(i), convert, memberNames)) return false;
    }
    return true;
}

// Converts every name and note of the list (checked with
// usableAfterConversion first).
void convertList(InteriorDataTypeList& list, utils::CodecFunction convert)
{
    utils::CodecFunction outer = t_converter;
    t_converter = convert;
    list.convEncoding(&convertOneText);
    t_converter = outer;
}

// ---- sections -----------------------------------------------------------------

bool readSection(DevDeserialize& sections, uint32_t id, utils::MemoryBuffer& out)
{
    out.clear();
    return sections.readSection(id, out);
}

// The first 4 bytes of a section as u32 (false when absent or shorter).
bool readU32(DevDeserialize& sections, uint32_t id, uint32_t& value)
{
    utils::MemoryBuffer bytes;
    if (!readSection(sections, id, bytes) || bytes.size() < 4) return false;
    std::memcpy(&value, bytes.data(), 4);
    return true;
}

// A length section of the set form: u64 as written, or the u32 of an older
// 4-byte form. False when absent or shorter than 4 bytes.
bool readLength(DevDeserialize& sections, uint32_t id, uint64_t& value)
{
    utils::MemoryBuffer bytes;
    if (!readSection(sections, id, bytes) || bytes.size() < 4) return false;
    if (bytes.size() >= 8) {
        std::memcpy(&value, bytes.data(), 8);
    } else {
        uint32_t low = 0;
        std::memcpy(&low, bytes.data(), 4);
        value = low;
    }
    return true;
}

void writeSection(DevSerialize& container, uint32_t id, utils::MemoryBuffer& payload)
{
    container.writeSection(id, payload);
}

template <class T> void writeValue(DevSerialize& container, uint32_t id, const T& value)
{
    utils::MemoryBuffer payload;
    utils::Serialize(&payload, value);
    container.writeSection(id, payload);
}

}  // namespace

// What a form reads into before the store takes it.
struct DeviceTagAddressImpl::Loaded {
    std::shared_ptr<InteriorDataTypeList> list;
    std::shared_ptr<TagAddrMap> map;
    std::shared_ptr<TreeNodeMessage> texts;
};

// ---- life -------------------------------------------------------------------

DeviceTagAddressImpl::DeviceTagAddressImpl() : DeviceTagAddressImpl(makeStoreViews())
{}

DeviceTagAddressImpl::DeviceTagAddressImpl(std::unique_ptr<StoreViews> views)
    : m_intfTag(new IntfTagImpl()), m_intfAddress(new IntfAddressImpl()),
      m_typeList(std::make_shared<InteriorDataTypeList>()), m_addrMap(new TagAddrMap()),
      m_nodeTexts(new TreeNodeMessage()), m_views(std::move(views))
{
    m_intfAddress->setMap(m_addrMap.get());
}

DeviceTagAddressImpl::~DeviceTagAddressImpl() = default;

// ---- interfaces ---------------------------------------------------------------

const IntfTag* DeviceTagAddressImpl::getIntfTag() const
{
    return m_intfTag.get();
}

const IntfTagWide* DeviceTagAddressImpl::getIntfTagWide() const
{
    return m_views ? m_views->getIntfTagWide() : nullptr;
}

const IntfAddress* DeviceTagAddressImpl::getIntfAddress() const
{
    return m_intfAddress.get();
}

const DEVICE::ITree* DeviceTagAddressImpl::getIntfTree() const
{
    return m_views ? m_views->getIntfTree(*this) : nullptr;
}

const DEVICE::ITreeWide* DeviceTagAddressImpl::getIntfTreeWide() const
{
    return m_views ? m_views->getIntfTreeWide() : nullptr;
}

int DeviceTagAddressImpl::getWideDataTypeList(std::vector<const DEVICE::ITagDataTypeWide*>& out) const
{
    return m_views ? m_views->getWideDataTypeList(out) : -1;
}

int DeviceTagAddressImpl::setModuleDataSave(bool keep)
{
    return m_views ? m_views->setModuleDataSave(keep) : 0;
}

// ---- tree ----------------------------------------------------------------------

void DeviceTagAddressImpl::clearTypeList()
{
    if (m_views) m_views->clear();
    m_intfTag->setTree(nullptr);
    // A new empty list rather than the old one emptied: whoever still holds
    // the old list keeps it whole.
    m_typeList = std::make_shared<InteriorDataTypeList>();
    m_addrMap->resize(0);
    m_nodeTexts = std::make_shared<TreeNodeMessage>();
}

void DeviceTagAddressImpl::makeTree()
{
    m_intfTag->setTree(m_typeList.get());
    if (m_views) m_views->rebuild(*this);
}

bool DeviceTagAddressImpl::_ViewsAfford(InteriorDataTypeList& list) const
{
    return !m_views || TreeVisitor::countTreeNodes(list.getMainDataType(), false) <= m_views->maxTreeNodes();
}

void DeviceTagAddressImpl::_Install(std::shared_ptr<InteriorDataTypeList> list, std::shared_ptr<TagAddrMap> map,
                                    std::shared_ptr<TreeNodeMessage> texts, DEVICE::Encoding_t encoding)
{
    // The old list is released rather than cleared in place: whoever else
    // holds it (the caller that handed it in) keeps an intact list.
    if (m_views) m_views->clear();
    m_intfTag->setTree(nullptr);
    m_typeList = std::move(list);
    m_addrMap = std::move(map);
    m_intfAddress->setMap(m_addrMap.get());
    m_nodeTexts = std::move(texts);
    m_encoding = encoding;
    makeTree();
}

std::shared_ptr<TagAddrMap> DeviceTagAddressImpl::_EmptyMap() const
{
    auto map = std::make_shared<TagAddrMap>(*m_addrMap);  // shares the handler
    map->resize(0);
    return map;
}

int DeviceTagAddressImpl::toEncoding(DEVICE::Encoding_t encoding)
{
    // Without a list (or with one that has no main type) there is nothing to
    // convert.
    if (!m_typeList || m_typeList->getMainDataType() == nullptr) return STORE_NO_LIST_ENCODING;
    if (encoding == m_encoding) return STORE_OK;
    utils::CodecFunction convert = nullptr;
    if (m_encoding == DEVICE::ENCODING_GBK && encoding == DEVICE::ENCODING_UTF8)
        convert = &utils::GbkToUtf8;
    else if (m_encoding == DEVICE::ENCODING_UTF8 && encoding == DEVICE::ENCODING_GBK)
        convert = &utils::Utf8ToGbk;
    else
        return STORE_BAD_ENCODING;
    // A list whose names would not be usable in that encoding stays as it is.
    if (!usableAfterConversion(*m_typeList, convert)) return STORE_BAD_ENCODING;
    convertList(*m_typeList, convert);
    m_encoding = encoding;
    return STORE_OK;
}

uint32_t DeviceTagAddressImpl::deserializedEncoding(DevDeserialize& sections)
{
    uint32_t encoding = DEVICE::ENCODING_GBK;
    if (!readU32(sections, SECTION_ENCODING, encoding)) return DEVICE::ENCODING_GBK;
    return encoding;
}

// ---- writing --------------------------------------------------------------------

void DeviceTagAddressImpl::_Write(utils::imemorywrite* writer, bool setForm) const
{
    DevSerialize container;
    writeValue(container, SECTION_VERSION, m_version);
    writeValue(container, SECTION_ENCODING, static_cast<uint32_t>(m_encoding));
    if (m_typeList) {
        utils::MemoryBuffer list;
        m_typeList->serialize(&list);
        writeSection(container, SECTION_TYPE_LIST, list);
    }
    if (m_addrMap) {
        utils::MemoryBuffer map;
        m_addrMap->serialize(&map);
        writeSection(container, SECTION_ADDR_MAP, map);
    }
    if (setForm && m_nodeTexts) {
        // Only where this configuration compresses: the reader expects
        // compressed texts in section 5, and an empty section is not that.
        utils::MemoryBuffer plain, packed;
        m_nodeTexts->serialize(&plain);
        if (m_nodeTexts->compressBuffer(plain, packed) == TreeNodeMessage::RESULT_OK) {
            writeValue(container, SECTION_NODE_TEXT_LENGTH, static_cast<uint64_t>(plain.size()));
            writeValue(container, SECTION_NODE_TEXT_PACKED_LENGTH, static_cast<uint64_t>(packed.size()));
            writeSection(container, SECTION_NODE_TEXT, packed);
        }
    }
    utils::MemoryBuffer& bytes = container.toBuffer();
    writer->write(bytes.data(), bytes.size());
}

int DeviceTagAddressImpl::serializeRun(utils::imemorywrite* writer) const
{
    if (writer == nullptr) return STORE_NULL_STREAM;
    _Write(writer, false);
    return STORE_OK;
}

int DeviceTagAddressImpl::serializeSet(utils::imemorywrite* writer) const
{
    if (writer == nullptr) return STORE_NULL_STREAM;
    _Write(writer, true);
    return STORE_OK;
}

// ---- reading --------------------------------------------------------------------

int DeviceTagAddressImpl::_Read(utils::imemoryread* reader, bool setForm, Loaded& out) const
{
    // The reader's whole content, from its first byte; its position stays.
    utils::memoryRef view(reader->data(), reader->data() != nullptr ? reader->size() : 0);
    DevDeserialize sections;
    if (!sections.fromBuffer(view)) return STORE_NOT_CONTAINER;

    uint32_t version = 0;
    if (!readU32(sections, SECTION_VERSION, version) || version < VERSION) return STORE_BAD_VERSION;

    utils::MemoryBuffer bytes;
    if (!readSection(sections, SECTION_TYPE_LIST, bytes)) return STORE_NO_TYPE_LIST;
    out.list = std::make_shared<InteriorDataTypeList>();
    if (out.list->deserialize(&bytes) != 0) return STORE_BAD_TYPE_LIST;

    int result = STORE_OK;
    out.map = _EmptyMap();
    if (readSection(sections, SECTION_ADDR_MAP, bytes) && out.map->deserialize(&bytes) != 0)
        result = STORE_BAD_ADDR_OR_TEXT;  // the map stays empty; the rest loads

    // Names and notes end up in UTF-8; an older GBK list is converted, any
    // other stored encoding is refused.
    const uint32_t encoding = deserializedEncoding(sections);
    if (encoding == DEVICE::ENCODING_GBK) {
        if (!usableAfterConversion(*out.list, &utils::GbkToUtf8)) return STORE_BAD_TYPE_LIST;
        convertList(*out.list, &utils::GbkToUtf8);
    } else if (encoding != DEVICE::ENCODING_UTF8) {
        return STORE_BAD_ENCODING;
    }

    out.texts = std::make_shared<TreeNodeMessage>();
    if (setForm) {
        const int texts = _ReadNodeTexts(sections, out);
        if (texts == STORE_BAD_VERSION) return texts;
        if (texts != STORE_OK) result = texts;
    }
    return result;
}

int DeviceTagAddressImpl::_ReadNodeTexts(DevDeserialize& sections, Loaded& out) const
{
    uint64_t plainLength = 0, packedLength = 0;
    utils::MemoryBuffer probe;
    if (!readSection(sections, SECTION_NODE_TEXT_LENGTH, probe)) return STORE_OK;  // no node texts
    if (!readLength(sections, SECTION_NODE_TEXT_LENGTH, plainLength) ||
        !readLength(sections, SECTION_NODE_TEXT_PACKED_LENGTH, packedLength))
        return STORE_BAD_VERSION;

    utils::MemoryBuffer packed;
    if (!readSection(sections, SECTION_NODE_TEXT, packed)) return STORE_OK;
    // Only a whole, consistent block counts: the stored lengths must match
    // what is there, and decompression must succeed and give all of it.
    utils::MemoryBuffer plain;
    auto texts = std::make_shared<TreeNodeMessage>();
    if (packedLength != packed.size() ||
        texts->decompressBuffer(packed, plain, plainLength) != TreeNodeMessage::RESULT_OK ||
        plain.size() != plainLength || texts->deserialize(&plain) != TreeNodeMessage::RESULT_OK ||
        plain.tell_read() != plain.size())
        return STORE_BAD_ADDR_OR_TEXT;  // the texts stay empty
    out.texts = std::move(texts);
    return STORE_OK;
}

int DeviceTagAddressImpl::deserializeRun(utils::imemoryread* reader)
{
    if (reader == nullptr) return STORE_NULL_STREAM;
    Loaded loaded;
    const int result = _Read(reader, false, loaded);
    if (result != STORE_OK && result != STORE_BAD_ADDR_OR_TEXT) return result;
    if (!_ViewsAfford(*loaded.list)) return STORE_BAD_TYPE_LIST;
    _Install(std::move(loaded.list), std::move(loaded.map), std::move(loaded.texts), DEVICE::ENCODING_UTF8);
    return result;
}

int DeviceTagAddressImpl::deserializeSet(utils::imemoryread* reader)
{
    if (reader == nullptr) return STORE_NULL_STREAM;
    Loaded loaded;
    const int result = _Read(reader, true, loaded);
    if (result != STORE_OK && result != STORE_BAD_ADDR_OR_TEXT) return result;
    if (!_ViewsAfford(*loaded.list)) return STORE_BAD_TYPE_LIST;
    _Install(std::move(loaded.list), std::move(loaded.map), std::move(loaded.texts), DEVICE::ENCODING_UTF8);
    return result;
}

// ---- loading from an import or a list ----------------------------------------------

int DeviceTagAddressImpl::initParsedTree(std::shared_ptr<Fileparser> parser, uint32_t flags)
{
    if (!parser || !parser->getDataTypeList()) return STORE_NO_PARSER;
    std::shared_ptr<Tag::DataTypeList> definitions = parser->getDataTypeList();
    std::vector<Tag::TagVariable>& variables = parser->getTagVariables();
    std::shared_ptr<InteriorDataTypeList> list = TreeVisitor::makeDataTypes(definitions, variables, (flags & 1u) != 0);
    if (!list || !_ViewsAfford(*list)) return STORE_NO_CONVERSION;
    auto texts = std::make_shared<TreeNodeMessage>();
    for (const auto& item : parser->getCommentMessageVec()) texts->SetMessageItem(item.first, item.second);
    // The list is taken to be in the encoding the store records.
    _Install(std::move(list), _EmptyMap(), std::move(texts), m_encoding);
    return STORE_OK;
}

int DeviceTagAddressImpl::initParsedTree(std::shared_ptr<InteriorDataTypeList> list)
{
    if (!list) return STORE_NO_PARSER;
    list->initTypesLeafCount();
    // The list is taken to be GBK and converted to UTF-8; a list whose names
    // would not be usable is refused and left as it was.
    if (!_ViewsAfford(*list) || !usableAfterConversion(*list, &utils::GbkToUtf8)) return STORE_NO_CONVERSION;
    convertList(*list, &utils::GbkToUtf8);
    _Install(std::move(list), _EmptyMap(), std::make_shared<TreeNodeMessage>(), DEVICE::ENCODING_UTF8);
    return STORE_OK;
}

// ---- address records ------------------------------------------------------------------

int DeviceTagAddressImpl::initParsedAddrs(const std::vector<ParsedTagAddr>& records)
{
    if (m_typeList->getMainDataType() == nullptr) return STORE_NO_MAIN_TYPE;
    if (!m_addrMap->resize(m_typeList->getLeafCount())) return STORE_FEWER_RECORDS;
    const uint32_t count = m_addrMap->count();
    const uint64_t n = records.size();
    int result;
    if (count > n)
        result = STORE_MORE_RECORDS;
    else if (count != 0 && count >= n)
        result = STORE_OK;
    else
        result = STORE_FEWER_RECORDS;
    for (const ParsedTagAddr& r : records) {
        const uint32_t id = m_typeList->getTagID(r.path);
        if (id == ITagDataTypeLeaf::LEAF_ID_NOT_FOUND || id >= count) {
            result = STORE_PATH_NOT_FOUND;
            continue;
        }
        m_addrMap->setAddress(id, r.address);
        m_addrMap->setAddressBit(id, r.addressBit);
        m_addrMap->setRegisterType(id, r.registerType);
        m_addrMap->setRWFlag(id, r.rwFlag);
        m_addrMap->setDataType(id, r.dataType);
        m_addrMap->setDataTypeLength(id, r.dataTypeLength);
    }
    return result;
}

int DeviceTagAddressImpl::setTagAddress(const std::string& path, const TagAddrData& data)
{
    if (m_typeList->getMainDataType() == nullptr) return STORE_ADDR_NO_DATA;
    const uint32_t leaves = m_typeList->getLeafCount();
    if (leaves != m_addrMap->count() && !m_addrMap->resize(leaves)) return STORE_ADDR_NOT_FOUND;
    const uint32_t id = m_typeList->getTagID(path);
    if (id == ITagDataTypeLeaf::LEAF_ID_NOT_FOUND || id >= m_addrMap->count()) return STORE_ADDR_NOT_FOUND;
    m_addrMap->setAddress(id, data.address);
    m_addrMap->setAddressBit(id, data.addressBit);
    m_addrMap->setRegisterType(id, data.registerType);
    m_addrMap->setRWFlag(id, data.rwFlag);
    m_addrMap->setDataType(id, data.dataType);
    m_addrMap->setDataTypeLength(id, data.dataTypeLength);
    return STORE_OK;
}

int DeviceTagAddressImpl::initAddrs(const uint8_t* records, uint32_t length)
{
    if (records == nullptr || length == 0) return STORE_ADDR_NO_DATA;
    if (m_typeList->getMainDataType() == nullptr) return STORE_ADDR_NO_MAIN_TYPE;
    return m_addrMap->setAddrList(records, length, m_typeList->getLeafCount());
}

void DeviceTagAddressImpl::initTagAddrHandler(std::shared_ptr<TagAddrHandler> handler)
{
    m_addrMap->setAddrHandler(std::move(handler));
}

}  // namespace DevTagAddressNS
