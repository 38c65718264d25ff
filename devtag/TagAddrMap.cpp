/*
 * Keeps per-leaf address records in one byte vector and forwards every field access to the
 * handler. Each generated setter and getter finds the leaf's record with _record, then lets the
 * handler pack or unpack it using m_recordSize. m_recordSize sets the spacing of the records. It
 * comes from the handler in the constructor, setAddrHandler and setAddrList, but from the stream
 * in deserialize, where it may differ from the handler's own size. Records must exist through
 * resize or setAddrList before fields can be set.
 */
#include "TagAddrMap.h"

#include "serializex.h"

namespace DevTagAddressNS {

namespace {
constexpr uint32_t kNone = 0xFFFFFFFFu;
}  // namespace

TagAddrMap::TagAddrMap() : m_handler(std::make_shared<TagAddrHandlerDefault>())
{
    // A new map starts with 6-byte records and no bytes, so count() is 0 until resize or
    // setAddrList.
    m_recordSize = m_handler->getAddressSize();
}

std::unique_ptr<TagAddrMap> TagAddrMap::copyOf(const TagAddrMap* other)
{
    if (other == nullptr) return nullptr;
    // The copy constructor shares the handler object, so both maps use the same layout instance.
    return std::unique_ptr<TagAddrMap>(new TagAddrMap(*other));
}

uint32_t TagAddrMap::count() const
{
    // Guards the division; integer division ignores trailing bytes that do not fill a whole
    // record.
    if (m_recordSize == 0) return 0;
    return static_cast<uint32_t>(m_records.size() / m_recordSize);
}

bool TagAddrMap::resize(uint32_t n)
{
    const uint64_t oldBytes = m_records.size();
    // Computed in 64 bits so record size x n cannot wrap; e.g. 4096 x 0xFFFFFFFF exceeds MAX_BYTES
    // and is refused instead of becoming a small size.
    const uint64_t newBytes = static_cast<uint64_t>(m_recordSize) * n;
    if (newBytes > MAX_BYTES) return false;
    if (newBytes == oldBytes) return true;
    // New bytes are zeroed, then each whole new record goes to initRaw; e.g. 6-byte records grown
    // from 1 to 3 are initialised at offsets 6 and 12.
    m_records.resize(static_cast<size_t>(newBytes), 0);
    if (newBytes > oldBytes && m_handler) {
        for (uint64_t at = oldBytes; at + m_recordSize <= newBytes; at += m_recordSize)
            m_handler->initRaw(m_records.data() + at, m_recordSize);
    }
    return true;
}

uint8_t* TagAddrMap::_record(uint32_t leaf)
{
    // Reuses the const lookup; the const_cast only restores the mutability this non-const object
    // already has.
    return const_cast<uint8_t*>(static_cast<const TagAddrMap*>(this)->_record(leaf));
}

const uint8_t* TagAddrMap::_record(uint32_t leaf) const
{
    // 64-bit: leaf 0xFFFFFFFF and large record sizes cannot wrap.
    const uint64_t bytes = m_records.size();
    // next is the number of records needed to reach leaf; leaf 0xFFFFFFFF gives 0x100000000
    // without wrapping.
    const uint64_t next = static_cast<uint64_t>(leaf) + 1;
    // With 12 bytes of 6-byte records, leaf 1 needs 12 bytes and starts at offset 6; leaf 2 needs
    // 18 and gets null.
    if (next > bytes || static_cast<uint64_t>(m_recordSize) * next > bytes || !m_handler) return nullptr;
    return m_records.data() + static_cast<uint64_t>(m_recordSize) * leaf;
}

// Each generated setter returns LEAF_OUT_OF_RANGE (-2) for an absent record before the handler is
// called, otherwise the handler's 0 or -1.
#define VARNEL_ADDR_SETTER(name)                                                                                       \
  int TagAddrMap::name(uint32_t leaf, uint32_t value)                                                                  \
  {                                                                                                                    \
    uint8_t* record = _record(leaf);                                                                                   \
    if (record == nullptr) return LEAF_OUT_OF_RANGE;                                                                   \
    return m_handler->name(record, m_recordSize, value);                                                               \
  }
// Each generated getter answers 0xFFFFFFFF for both an absent record and a missing field, so
// callers cannot tell them apart.
#define VARNEL_ADDR_GETTER(name)                                                                                       \
  uint32_t TagAddrMap::name(uint32_t leaf) const                                                                       \
  {                                                                                                                    \
    const uint8_t* record = _record(leaf);                                                                             \
    if (record == nullptr) return kNone;                                                                               \
    return m_handler->name(record, m_recordSize);                                                                      \
  }

// Data type and data type length setters exist for every layout; with the default handler they
// return -1.
VARNEL_ADDR_SETTER(setAddress)
VARNEL_ADDR_SETTER(setAddressBit)
VARNEL_ADDR_SETTER(setRegisterType)
VARNEL_ADDR_SETTER(setRWFlag)
VARNEL_ADDR_SETTER(setDataType)
VARNEL_ADDR_SETTER(setDataTypeLength)
VARNEL_ADDR_GETTER(getAddress)
VARNEL_ADDR_GETTER(getAddressBit)
VARNEL_ADDR_GETTER(getRegisterType)
VARNEL_ADDR_GETTER(getRWFlag)
VARNEL_ADDR_GETTER(getDataType)
VARNEL_ADDR_GETTER(getDataTypeLength)

#undef VARNEL_ADDR_SETTER
#undef VARNEL_ADDR_GETTER

void TagAddrMap::setAddrHandler(std::shared_ptr<TagAddrHandler> handler)
{
    // A null handler leaves the map and its records untouched.
    if (!handler) return;
    m_handler = std::move(handler);
    // Swapping with an empty vector also frees the capacity; count() becomes 0 until resize or
    // setAddrList.
    std::vector<uint8_t>().swap(m_records);
    m_recordSize = m_handler->getAddressSize();
}

int TagAddrMap::setAddrList(const uint8_t* records, uint32_t length, uint32_t leaves)
{
    // An empty list may come with a null pointer; assign over the empty range then clears the
    // records.
    if (!m_handler || (records == nullptr && length != 0)) return NO_HANDLER;
    const uint32_t size = m_handler->getAddressSize();
    // The 64-bit product keeps size x leaves from wrapping around to match length.
    if (static_cast<uint64_t>(size) * leaves != length) return LENGTH_MISMATCH;
    m_records.assign(records, records + length);
    // Restores the handler's size even if deserialize had set another; the version is kept.
    m_recordSize = size;
    return RESULT_OK;
}

int TagAddrMap::serialize(utils::imemorywrite* writer) const
{
    if (writer == nullptr) return NULL_STREAM;
    utils::Serialize(writer, m_version);
    utils::Serialize(writer, m_recordSize);
    // Written as u32; resize caps the vector at MAX_BYTES and setAddrList takes a u32 length, so
    // it fits.
    utils::Serialize(writer, static_cast<uint32_t>(m_records.size()));
    if (!m_records.empty()) writer->write(m_records.data(), m_records.size());
    return RESULT_OK;
}

int TagAddrMap::deserialize(utils::imemoryread* reader)
{
    if (reader == nullptr) return NULL_STREAM;
    uint32_t version = 0, recordSize = 0, byteCount = 0;
    if (!utils::Deserialize(reader, version) || !utils::Deserialize(reader, recordSize) ||
        !utils::Deserialize(reader, byteCount))
        return BAD_DATA;
    const uint64_t pos = reader->tell_read();
    const uint64_t size = reader->size();
    // Checked before allocating, so a count larger than the rest of the stream is refused; pos >
    // size is tested first so size - pos cannot underflow.
    if (pos > size || byteCount > size - pos) return BAD_DATA;
    // E.g. record size 6 with byte count 14 leaves 2 bytes over and is rejected.
    if (recordSize == 0 || recordSize > MAX_RECORD_SIZE || byteCount % recordSize != 0) return BAD_DATA;
    // Read into a local vector and committed only after all checks and the read succeed, so a
    // failure leaves the map unchanged.
    std::vector<uint8_t> records(byteCount);
    if (byteCount != 0 && !reader->read(records.data(), byteCount)) return BAD_DATA;
    // The version is taken as read, without comparison to VERSION.
    m_version = version;
    m_recordSize = recordSize;
    m_records.swap(records);
    return RESULT_OK;
}

}  // namespace DevTagAddressNS
