// Section container: numbered payloads ("sections") in one byte block.
//
// Format (u32 little-endian, offsets from the container start):
//   0  guard 40000        4  total size       8  reserved 0
//   12 section count      16 descriptor table offset
//   20 payloads back to back in ascending id order
//   table: count x {u32 id, u32 offset, u32 size}
// DevSerialize writes a container, DevDeserialize reads one.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "memorybuffer.h"

class DevBaseSerialize {
public:
    static constexpr uint32_t SERIALIZE_GUARD = 40000;
    static constexpr uint32_t HEADER_SIZE = 20;

    struct DEV_SECTION_HEADER {
        uint32_t id;
        uint32_t offset;  // from the container start
        uint32_t size;
    };
    static constexpr uint32_t SECTION_HEADER_SIZE = 12;

    // True when the held bytes are a container: at least 20 bytes, guard
    // 40000, total size word equal to the number of held bytes.
    virtual bool checkSerializeData();

protected:
    DevBaseSerialize() = default;
    ~DevBaseSerialize() = default;
    bool _CheckSerializeData() const;

    utils::MemoryBuffer m_buffer;
};

class DevSerialize : public DevBaseSerialize {
public:
    DevSerialize() = default;
    ~DevSerialize() = default;

    // Files a private copy of payload's valid bytes under id. False (the first
    // payload stays) when id was already written.
    bool writeSection(uint32_t id, utils::MemoryBuffer& payload);
    // Builds the container from every section written so far into the
    // object's own buffer and returns it (valid until the next toBuffer or the
    // object's end). Throws std::length_error when the container would not fit
    // the format's 32-bit sizes.
    utils::MemoryBuffer& toBuffer();

private:
    bool _WriteSection(uint32_t id, utils::MemoryBuffer& payload);
    void _InitWrite();
    void _AppendSectionToBuff(uint32_t id, const utils::MemoryBuffer& payload);
    void _AppendSectionDesc();
    void _FinishHead(uint32_t tableOffset);

    std::map<uint32_t, std::shared_ptr<utils::MemoryBuffer>> m_sections;
    std::vector<DEV_SECTION_HEADER> m_headers;
};

class DevDeserialize : public DevBaseSerialize {
public:
    DevDeserialize() = default;
    ~DevDeserialize() = default;

    // Takes a private copy of all bytes of the view (whatever its read
    // position), checks the header and indexes the sections. False, holding
    // nothing, when the header check fails. A descriptor table that does not
    // add up (offset + 12 x count != total, checked in 64 bits), does not lie
    // between the header and the end, or has a descriptor whose payload does
    // not lie between the header and the table, gives no sections at all
    // (fromBuffer still answers true, every readSection false).
    bool fromBuffer(utils::memoryRef& bytes);
    // Appends the payload of section id at out's write position. False (out
    // unchanged) when no section has that id.
    bool readSection(uint32_t id, utils::MemoryBuffer& out);
    // Number of indexed sections.
    size_t sectionCount() const { return m_sections.size(); }

private:
    void _InitSectionHeaderMap();

    std::map<uint32_t, DEV_SECTION_HEADER> m_sections;
};
