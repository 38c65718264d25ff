/*
 * Holds the byte-level half of the property block: copying it to and from a MemoryBuffer, parsing
 * the header, offset table and records, building records and a whole block, and deciding how a
 * stored value reaches a property. Everything reads or replaces the one shared byte vector
 * m_block. Reading starts with _CheckPropetyHeader, then _GetPropertyHeader and
 * _GetPropertyOffset, and then _GetRecord per offset; every read is bounds-checked against
 * m_block. Writing builds each record with _SetPropertyValue, and _WriteBlock then assembles them
 * and replaces m_block.
 */
#include "PropertyConfSerilize.h"

#include <cstring>
#include <limits>

namespace DEVICE {

namespace {

// Appends v's four bytes in the order they lie in memory.
void putU32(std::vector<uint8_t>& out, uint32_t v)
{
    const uint8_t* p = reinterpret_cast<const uint8_t*>(&v);
    out.insert(out.end(), p, p + sizeof v);
}

// Overwrites four bytes in place; the caller must already have sized out to at least at + 4. Used
// to fill header fields once the layout is known.
void setU32(std::vector<uint8_t>& out, size_t at, uint32_t v)
{
    std::memcpy(out.data() + at, &v, sizeof v);
}

}  // namespace

// The narrow form is instantiated here once.
template class BasicDevicePropertySerilize<std::string>;

void DevicePropertySerilizeBase::fromBuffer(utils::MemoryBuffer& buffer)
{
    const uint8_t* p = buffer.data();
    // A null or empty buffer leaves an empty block, which later fails the header check.
    if (p == nullptr || buffer.length() == 0) {
        m_block.clear();
        return;
    }
    m_block.assign(p, p + buffer.length());
}

utils::MemoryBuffer DevicePropertySerilizeBase::toBuffer() const
{
    utils::MemoryBuffer buffer;
    buffer.write(m_block.data(), m_block.size());
    return buffer;
}

bool DevicePropertySerilizeBase::_CheckPropetyHeader() const
{
    // Rejects a block too short for even the 20-byte header before anything is read from it.
    if (m_block.size() < HEADER_SIZE) return false;
    const PROPERTY_HEADER head = _GetPropertyHeader();
    if (head.guard != BASE_PROPETY_GUARD && head.guard != BASE_PROPETY_GUARD_EX) return false;
    // totalSize is only bounded by the block length; a smaller value is accepted.
    if (head.totalSize > m_block.size()) return false;
    return head.encoding == ENCODING_GBK || head.encoding == ENCODING_UTF8;
}

DevicePropertySerilizeBase::PROPERTY_HEADER DevicePropertySerilizeBase::_GetPropertyHeader() const
{
    PROPERTY_HEADER head;
    uint32_t words[8] = {};
    // Unread words stay zero. A 20-byte read leaves encoding (words[5]) at 0, which is GB18030.
    if (m_block.size() < HEADER_SIZE) return head;
    std::memcpy(words, m_block.data(), HEADER_SIZE);
    // Only a 50000 block longer than 32 bytes gets the full read; one of exactly 32 bytes keeps
    // the 20-byte read.
    if (words[0] == BASE_PROPETY_GUARD_EX && m_block.size() > HEADER_SIZE_EX)
        std::memcpy(words, m_block.data(), HEADER_SIZE_EX);
    head.guard = words[0];
    head.count = words[1];
    head.totalSize = words[2];
    head.crc = words[3];
    head.tableOffset = words[4];
    head.encoding = words[5];
    head.reserved[0] = words[6];
    head.reserved[1] = words[7];
    return head;
}

std::vector<uint32_t> DevicePropertySerilizeBase::_GetPropertyOffset(uint32_t tableOffset, uint32_t count) const
{
    std::vector<uint32_t> offsets;
    // Computed in 64 bits so the sum cannot wrap. For example, tableOffset 40 and count 3 give end
    // 52, so the block needs at least 52 bytes.
    const uint64_t end = static_cast<uint64_t>(tableOffset) + 4ull * count;
    if (end > m_block.size()) return offsets;
    offsets.resize(count);
    if (count != 0) std::memcpy(offsets.data(), m_block.data() + tableOffset, 4ull * count);
    return offsets;
}

bool DevicePropertySerilizeBase::_GetProperty(uint64_t offset, PROPERTY_VALUE& header, std::string& name) const
{
    const uint64_t size = m_block.size();
    // Testing offset > size first keeps size - offset from underflowing.
    if (offset > size || RECORD_HEADER_SIZE > size - offset) return false;
    std::memcpy(&header, m_block.data() + offset, RECORD_HEADER_SIZE);
    // A value offset below 16 would give the name a negative length.
    if (header.valueOffset < RECORD_HEADER_SIZE) return false;
    // The name runs from byte 16 up to valueOffset. For example, valueOffset 21 gives a 5-byte
    // name.
    return _GetPropertyValue(offset + RECORD_HEADER_SIZE, header.valueOffset - RECORD_HEADER_SIZE, name);
}

bool DevicePropertySerilizeBase::_GetPropertyValue(uint64_t offset, uint64_t length, std::string& text) const
{
    const uint64_t size = m_block.size();
    if (offset > size || length > size - offset) return false;
    text.assign(reinterpret_cast<const char*>(m_block.data() + offset), static_cast<size_t>(length));
    return true;
}

bool DevicePropertySerilizeBase::_GetRecord(uint64_t offset, Record& record) const
{
    if (!_GetProperty(offset, record.header, record.name)) return false;
    // The value begins valueOffset bytes after the record's start.
    const uint64_t at = offset + record.header.valueOffset;
    std::string value;
    switch (record.header.type) {
        case VALUE_UNSIGNED:
        case VALUE_INT:
        case VALUE_ENUM:
            if (!_GetPropertyValue(at, sizeof(uint32_t), value)) return false;
            // For type 1, number keeps the raw two's-complement bits.
            std::memcpy(&record.number, value.data(), sizeof(uint32_t));
            return true;
        case VALUE_DOUBLE:
            if (!_GetPropertyValue(at, sizeof(double), value)) return false;
            std::memcpy(&record.dbl, value.data(), sizeof(double));
            return true;
        case VALUE_STRING:
            // A text value fills the rest of the record. For example, size 30 with valueOffset 21
            // leaves 9 bytes.
            if (record.header.size < record.header.valueOffset) return false;
            return _GetPropertyValue(at, record.header.size - record.header.valueOffset, record.text);
        default:
            return false;
    }
}

std::vector<uint8_t> DevicePropertySerilizeBase::_SetPropertyValue(PROPERTY_VALUE& header, const std::string& name,
                                                                   const std::string& value)
{
    // The size is summed in 64 bits so an oversize record is caught before it is narrowed.
    const uint64_t size = static_cast<uint64_t>(RECORD_HEADER_SIZE) + name.size() + value.size();
    if (size > std::numeric_limits<uint32_t>::max())
        throw std::length_error("property record exceeds the block format");
    header.size = static_cast<uint32_t>(size);
    // For example, name "gain" gives valueOffset 20, and a 4-byte value then makes size 24.
    header.valueOffset = static_cast<uint32_t>(RECORD_HEADER_SIZE + name.size());
    std::vector<uint8_t> bytes;
    bytes.reserve(static_cast<size_t>(size));
    putU32(bytes, header.size);
    putU32(bytes, header.type);
    putU32(bytes, header.version);
    putU32(bytes, header.valueOffset);
    bytes.insert(bytes.end(), name.begin(), name.end());
    bytes.insert(bytes.end(), value.begin(), value.end());
    return bytes;
}

void DevicePropertySerilizeBase::_WriteBlock(const std::vector<std::vector<uint8_t>>& records, uint32_t encoding)
{
    // Each record costs its own bytes plus one 4-byte offset-table entry.
    uint64_t total = HEADER_SIZE_EX;
    for (const auto& record : records) total += record.size() + 4;
    if (total > std::numeric_limits<uint32_t>::max()) throw std::length_error("property block exceeds the format");

    std::vector<uint8_t> block;
    block.reserve(static_cast<size_t>(total));
    // The header is zero-filled first, so the CRC and reserved words stay 0.
    block.assign(HEADER_SIZE_EX, 0);
    setU32(block, 0, BASE_PROPETY_GUARD_EX);
    setU32(block, 4, static_cast<uint32_t>(records.size()));
    std::vector<uint32_t> offsets;
    offsets.reserve(records.size());
    for (const auto& record : records) {
        // The offset is taken before the insert, so it marks the record's start; the first record
        // starts at 32.
        offsets.push_back(static_cast<uint32_t>(block.size()));
        block.insert(block.end(), record.begin(), record.end());
    }
    const uint32_t tableOffset = static_cast<uint32_t>(block.size());
    for (const uint32_t offset : offsets) putU32(block, offset);
    // The total is written after the table is appended, so it equals the final block length.
    setU32(block, 8, static_cast<uint32_t>(block.size()));
    setU32(block, 12, 0);
    setU32(block, 16, tableOffset);
    setU32(block, 20, encoding);
    // m_block changes only here, so a length_error thrown above leaves the old block intact.
    m_block.swap(block);
}

DevicePropertySerilizeBase::Setter
DevicePropertySerilizeBase::_ChooseSetter(uint32_t propertyDataType, const Record& record, int& integer, double& real)
{
    const uint32_t type = record.header.type;
    const bool number = type == VALUE_UNSIGNED || type == VALUE_INT || type == VALUE_ENUM || type == VALUE_DOUBLE;
    switch (propertyDataType) {
        case stProperty::PRO_DATA_UNSIGNED:
        case stProperty::PRO_DATA_ENUM: {
            // Text goes to the property unconverted; the property decides whether it is a valid
            // number or item.
            if (type == VALUE_STRING) return Setter::text;  // strict number / item text, checked by the property
            uint32_t value = 0;
            if (type == VALUE_UNSIGNED || type == VALUE_ENUM) {
                value = record.number;
            } else if (type == VALUE_INT) {
                const int32_t signedValue = static_cast<int32_t>(record.number);
                // A negative signed value such as -1 has no unsigned form, so it is skipped.
                if (signedValue < 0) return Setter::refuse;
                value = static_cast<uint32_t>(signedValue);
            } else if (type == VALUE_DOUBLE) {
                // A double is refused whenever doubleToUnsigned returns false.
                if (!ADT::Value::doubleToUnsigned(record.dbl, value)) return Setter::refuse;
            } else {
                return Setter::refuse;
            }
            // Values above INT_MAX pass through as their bits. For example, 3000000000 arrives as
            // a negative int.
            integer = static_cast<int>(value);  // the setters take the unsigned bit pattern
            return Setter::integer;
        }
        case stProperty::PRO_DATA_DOUBLE:
            if (!number) return Setter::refuse;
            // The type decides how the stored bits become a double. Bits of all ones give -1.0 for
            // a signed record and 4294967295.0 for an unsigned or enumerated one.
            if (type == VALUE_DOUBLE)
                real = record.dbl;
            else if (type == VALUE_INT)
                real = static_cast<int32_t>(record.number);
            else
                real = record.number;
            return Setter::real;
        case stProperty::PRO_DATA_STRING:
            // A string property accepts only text records; numbers are never formatted into text.
            return type == VALUE_STRING ? Setter::text : Setter::refuse;
        default:
            return Setter::refuse;
    }
}

}  // namespace DEVICE
