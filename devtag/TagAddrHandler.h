// Layout of one address record of the tag address map. A handler packs and
// unpacks the fields of one fixed-size record; the map (TagAddrMap.h) only
// keeps the bytes. Every record operation receives a pointer to the record's
// first byte and the record size the map uses.
#pragma once

#include <cstdint>

namespace DevTagAddressNS {

class TagAddrHandler {
public:
    // Bytes per record.
    virtual uint32_t getAddressSize() const = 0;
    // Fills a record that was never set (0xFF bytes).
    virtual void initRaw(uint8_t* record, uint32_t size);

    // Setters answer 0 when the field was stored, -1 when this layout has no
    // such field or the record is too short.
    virtual int setAddress(uint8_t* record, uint32_t size, uint32_t value);
    virtual int setRegisterType(uint8_t* record, uint32_t size, uint32_t value);
    virtual int setAddressBit(uint8_t* record, uint32_t size, uint32_t value);
    virtual int setRWFlag(uint8_t* record, uint32_t size, uint32_t value);
    virtual int setDataType(uint8_t* record, uint32_t size, uint32_t value);
    virtual int setDataTypeLength(uint8_t* record, uint32_t size, uint32_t value);

    // Getters answer 0xFFFFFFFF when this layout has no such field or the
    // record is too short.
    virtual uint32_t getAddress(const uint8_t* record, uint32_t size) const;
    virtual uint32_t getRegisterType(const uint8_t* record, uint32_t size) const;
    virtual uint32_t getAddressBit(const uint8_t* record, uint32_t size) const;
    virtual uint32_t getRWFlag(const uint8_t* record, uint32_t size) const;
    virtual uint32_t getDataType(const uint8_t* record, uint32_t size) const;
    virtual uint32_t getDataTypeLength(const uint8_t* record, uint32_t size) const;

    virtual ~TagAddrHandler() = default;
};

// The 6-byte record:
//   bytes 0-3  address, u32 little-endian
//   byte  4    register type
//   byte  5    bits 0-5 address bit (0-63), bits 6-7 read/write flag (0-3)
// Data type and data type length are not stored (the base answers apply).
// Records longer than 6 bytes are accepted; only their first 6 bytes are used.
class TagAddrHandlerDefault : public TagAddrHandler {
public:
    static constexpr uint32_t RECORD_SIZE = 6;

    uint32_t getAddressSize() const override { return RECORD_SIZE; }

    int setAddress(uint8_t* record, uint32_t size, uint32_t value) override;
    int setRegisterType(uint8_t* record, uint32_t size, uint32_t value) override;
    int setAddressBit(uint8_t* record, uint32_t size, uint32_t value) override;
    int setRWFlag(uint8_t* record, uint32_t size, uint32_t value) override;

    uint32_t getAddress(const uint8_t* record, uint32_t size) const override;
    uint32_t getRegisterType(const uint8_t* record, uint32_t size) const override;
    uint32_t getAddressBit(const uint8_t* record, uint32_t size) const override;
    uint32_t getRWFlag(const uint8_t* record, uint32_t size) const override;
};

}  // namespace DevTagAddressNS
