// One fixed-size address record per leaf of the tag tree, indexed by leaf id,
// in one contiguous byte vector. The record layout belongs to a
// TagAddrHandler (TagAddrHandler.h).
//
// Stored form (little-endian):
//   u32 version (20000 as written here), u32 record size, u32 byte count,
//   then byte count bytes of records.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "TagAddrHandler.h"
#include "memorybuffer.h"

namespace DevTagAddressNS {

class TagAddrMap {
public:
    static constexpr uint32_t VERSION = 20000;
    // Largest record vector the map builds from a leaf count (and the format's
    // own limit is 0xFFFFFFFF bytes): about 44 million 6-byte records.
    static constexpr uint64_t MAX_BYTES = 256ull * 1024 * 1024;
    // Largest record size a stored map may carry (the one layout here has 6).
    static constexpr uint32_t MAX_RECORD_SIZE = 4096;

    // Result codes.
    enum : int {
        RESULT_OK = 0,
        LEAF_OUT_OF_RANGE = -2,
        NULL_STREAM = 101,
        BAD_DATA = 102,
        NO_HANDLER = 1100,
        LENGTH_MISMATCH = 1102,
    };

    // Default handler (6-byte records), version 20000, no records.
    TagAddrMap();
    // Copies share the handler object and copy version, record size and bytes.
    TagAddrMap(const TagAddrMap&) = default;
    TagAddrMap& operator=(const TagAddrMap&) = default;
    TagAddrMap(TagAddrMap&&) = default;
    TagAddrMap& operator=(TagAddrMap&&) = default;
    ~TagAddrMap() = default;

    // A new map copied from other; null for a null argument.
    static std::unique_ptr<TagAddrMap> copyOf(const TagAddrMap* other);

    // Number of records: byte count / record size (0 for record size 0).
    uint32_t count() const;
    // Sets the number of records. New records are filled by the handler's
    // initRaw; shrinking cuts the tail. Refused (false, nothing changed) when
    // record size x n exceeds MAX_BYTES.
    bool resize(uint32_t n);

    // Setters: -2 when the leaf lies beyond the records, else the handler's
    // answer (0 stored, -1 no such field).
    int setAddress(uint32_t leaf, uint32_t value);
    int setAddressBit(uint32_t leaf, uint32_t value);
    int setRegisterType(uint32_t leaf, uint32_t value);
    int setRWFlag(uint32_t leaf, uint32_t value);
    int setDataType(uint32_t leaf, uint32_t value);
    int setDataTypeLength(uint32_t leaf, uint32_t value);

    // Getters: 0xFFFFFFFF when the leaf lies beyond the records or the
    // handler has no such field.
    uint32_t getAddress(uint32_t leaf) const;
    uint32_t getAddressBit(uint32_t leaf) const;
    uint32_t getRegisterType(uint32_t leaf) const;
    uint32_t getRWFlag(uint32_t leaf) const;
    uint32_t getDataType(uint32_t leaf) const;
    uint32_t getDataTypeLength(uint32_t leaf) const;

    // Replaces the handler (a null handler is ignored); drops every record and
    // takes the new handler's record size.
    void setAddrHandler(std::shared_ptr<TagAddrHandler> handler);
    const std::shared_ptr<TagAddrHandler>& getAddrHandler() const { return m_handler; }

    // The records become a copy of `length` bytes for `leaves` leaves.
    // 1100 without a handler or with null records of non-zero length;
    // 1102 when length differs from the handler's record size x leaves.
    int setAddrList(const uint8_t* records, uint32_t length, uint32_t leaves);

    // 101 for a null writer; else writes the stored form, 0.
    int serialize(utils::imemorywrite* writer) const;
    // 101 for a null reader; 102 for a short header, a byte count beyond the
    // input, record size 0 or above MAX_RECORD_SIZE, or a byte count that is
    // not a multiple of the record size. On any failure the map is left exactly as it was. The
    // handler is kept: a stored record size is used as it stands.
    int deserialize(utils::imemoryread* reader);

    uint32_t getVersion() const { return m_version; }
    uint32_t getRecordSize() const { return m_recordSize; }
    const std::vector<uint8_t>& bytes() const { return m_records; }

private:
    // Start of record leaf, or null when it lies beyond the bytes.
    uint8_t* _record(uint32_t leaf);
    const uint8_t* _record(uint32_t leaf) const;

    std::shared_ptr<TagAddrHandler> m_handler;
    uint32_t m_version = VERSION;
    uint32_t m_recordSize = 0;
    std::vector<uint8_t> m_records;
};

}  // namespace DevTagAddressNS
