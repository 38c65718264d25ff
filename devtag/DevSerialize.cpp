#include "DevSerialize.h"

#include <cstring>
#include <limits>
#include <stdexcept>

#include "serializex.h"

namespace {

uint32_t loadU32(const uint8_t* p)
{
    uint32_t v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

void storeU32(uint8_t* p, uint32_t v)
{
    std::memcpy(p, &v, sizeof v);
}

}  // namespace

// ----------------------------------------------------------- DevBaseSerialize

bool DevBaseSerialize::checkSerializeData()
{
    return _CheckSerializeData();
}

bool DevBaseSerialize::_CheckSerializeData() const
{
    if (m_buffer.length() < HEADER_SIZE) return false;
    const uint8_t* p = m_buffer.data();
    return loadU32(p) == SERIALIZE_GUARD && loadU32(p + 4) == m_buffer.length();
}

// --------------------------------------------------------------- DevSerialize

bool DevSerialize::writeSection(uint32_t id, utils::MemoryBuffer& payload)
{
    if (m_sections.count(id) != 0) return false;
    return _WriteSection(id, payload);
}

bool DevSerialize::_WriteSection(uint32_t id, utils::MemoryBuffer& payload)
{
    auto copy = std::make_shared<utils::MemoryBuffer>();
    copy->write(payload.data(), payload.length());
    m_sections.emplace(id, std::move(copy));
    return true;
}

utils::MemoryBuffer& DevSerialize::toBuffer()
{
    m_buffer.clear();
    m_headers.clear();

    // The format keeps sizes and offsets in 32 bits: refuse what cannot be
    // described instead of writing wrapped offsets.
    uint64_t total = HEADER_SIZE;
    for (const auto& section : m_sections) total += section.second->length() + SECTION_HEADER_SIZE;
    if (total > std::numeric_limits<uint32_t>::max()) throw std::length_error("section container exceeds 4 GiB");

    _InitWrite();
    for (const auto& section : m_sections) _AppendSectionToBuff(section.first, *section.second);
    const uint32_t tableOffset = static_cast<uint32_t>(m_buffer.length());
    _AppendSectionDesc();
    _FinishHead(tableOffset);
    return m_buffer;
}

void DevSerialize::_InitWrite()
{
    const uint32_t header[5] = {SERIALIZE_GUARD, 0, 0, 0, 0};
    for (uint32_t word : header) utils::Serialize(&m_buffer, word);
}

void DevSerialize::_AppendSectionToBuff(uint32_t id, const utils::MemoryBuffer& payload)
{
    DEV_SECTION_HEADER header;
    header.id = id;
    header.offset = static_cast<uint32_t>(m_buffer.length());
    header.size = static_cast<uint32_t>(payload.length());
    m_buffer.write(payload.data(), payload.length());
    m_headers.push_back(header);
}

void DevSerialize::_AppendSectionDesc()
{
    for (const DEV_SECTION_HEADER& header : m_headers) {
        utils::Serialize(&m_buffer, header.id);
        utils::Serialize(&m_buffer, header.offset);
        utils::Serialize(&m_buffer, header.size);
    }
}

void DevSerialize::_FinishHead(uint32_t tableOffset)
{
    uint8_t* p = m_buffer.data();
    storeU32(p, SERIALIZE_GUARD);
    storeU32(p + 4, static_cast<uint32_t>(m_buffer.length()));
    storeU32(p + 8, 0);
    storeU32(p + 12, static_cast<uint32_t>(m_headers.size()));
    storeU32(p + 16, tableOffset);
}

// ------------------------------------------------------------- DevDeserialize

bool DevDeserialize::fromBuffer(utils::memoryRef& bytes)
{
    m_buffer.clear();
    m_sections.clear();
    if (bytes.size() < HEADER_SIZE) return false;  // not a container; nothing worth copying
    if (bytes.size() > 0) m_buffer.write(bytes.data(), bytes.size());
    if (!_CheckSerializeData()) {
        m_buffer.clear();
        return false;
    }
    _InitSectionHeaderMap();
    return true;
}

void DevDeserialize::_InitSectionHeaderMap()
{
    const uint8_t* p = m_buffer.data();
    const uint64_t total = loadU32(p + 4);  // equals the held length (checked)
    const uint64_t count = loadU32(p + 12);
    const uint64_t tableOffset = loadU32(p + 16);

    // 64-bit arithmetic: a crafted count cannot wrap the sum.
    if (tableOffset + SECTION_HEADER_SIZE * count != total) return;
    if (count == 0) return;
    if (tableOffset < HEADER_SIZE) return;  // the table would overlap the header

    std::map<uint32_t, DEV_SECTION_HEADER> sections;
    for (uint64_t i = 0; i < count; ++i) {
        const uint8_t* d = p + tableOffset + i * SECTION_HEADER_SIZE;
        DEV_SECTION_HEADER header;
        header.id = loadU32(d);
        header.offset = loadU32(d + 4);
        header.size = loadU32(d + 8);
        // Every payload lies between the header and the descriptor table.
        const uint64_t begin = header.offset;
        const uint64_t end = begin + header.size;
        if (begin < HEADER_SIZE || end > tableOffset) return;  // a bad table gives no sections at all
        sections.emplace(header.id, header);                   // the first of equal ids wins
    }
    m_sections.swap(sections);
}

bool DevDeserialize::readSection(uint32_t id, utils::MemoryBuffer& out)
{
    const auto it = m_sections.find(id);
    if (it == m_sections.end()) return false;
    const DEV_SECTION_HEADER& header = it->second;
    // Indexed descriptors were checked against the held bytes; check again so
    // that no later change of the buffer can make this read outside it.
    const uint64_t end = static_cast<uint64_t>(header.offset) + header.size;
    if (end > m_buffer.length()) return false;
    out.write(m_buffer.data() + header.offset, header.size);
    return true;
}
