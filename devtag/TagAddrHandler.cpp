/*
 * Implements the record layouts. The base class answers -1 from every setter and 0xFFFFFFFF from
 * every getter, and fills new records with 0xFF. TagAddrHandlerDefault packs address, register
 * type, address bit and read/write flag into the first 6 bytes. Each Default accessor first checks
 * the record with usable, so a null or too short record gets the same answer as a field the layout
 * lacks.
 */
#include "TagAddrHandler.h"

#include <cstring>

namespace DevTagAddressNS {

namespace {
// The getters' "no value"; a record filled by initRaw also reads back this value from getAddress,
// since its four address bytes are 0xFF.
constexpr uint32_t kNone = 0xFFFFFFFFu;

bool usable(const uint8_t* record, uint32_t size)
{
    return record != nullptr && size >= TagAddrHandlerDefault::RECORD_SIZE;
}
}  // namespace

// ------------------------------------------------------------- TagAddrHandler

void TagAddrHandler::initRaw(uint8_t* record, uint32_t size)
{
    // Fills the whole given size; a fresh default record then reads register type 0xFF, address
    // bit 0x3F and read/write flag 3.
    if (record != nullptr && size != 0) std::memset(record, 0xFF, size);
}

int TagAddrHandler::setAddress(uint8_t*, uint32_t, uint32_t)
{
    return -1;
}
int TagAddrHandler::setRegisterType(uint8_t*, uint32_t, uint32_t)
{
    return -1;
}
int TagAddrHandler::setAddressBit(uint8_t*, uint32_t, uint32_t)
{
    return -1;
}
int TagAddrHandler::setRWFlag(uint8_t*, uint32_t, uint32_t)
{
    return -1;
}
int TagAddrHandler::setDataType(uint8_t*, uint32_t, uint32_t)
{
    return -1;
}
int TagAddrHandler::setDataTypeLength(uint8_t*, uint32_t, uint32_t)
{
    return -1;
}

uint32_t TagAddrHandler::getAddress(const uint8_t*, uint32_t) const
{
    return kNone;
}
uint32_t TagAddrHandler::getRegisterType(const uint8_t*, uint32_t) const
{
    return kNone;
}
uint32_t TagAddrHandler::getAddressBit(const uint8_t*, uint32_t) const
{
    return kNone;
}
uint32_t TagAddrHandler::getRWFlag(const uint8_t*, uint32_t) const
{
    return kNone;
}
uint32_t TagAddrHandler::getDataType(const uint8_t*, uint32_t) const
{
    return kNone;
}
uint32_t TagAddrHandler::getDataTypeLength(const uint8_t*, uint32_t) const
{
    return kNone;
}

// ------------------------------------------------------ TagAddrHandlerDefault

int TagAddrHandlerDefault::setAddress(uint8_t* record, uint32_t size, uint32_t value)
{
    if (!usable(record, size)) return -1;
    // Little-endian: 0x12345678 is stored as 78 56 34 12.
    for (int i = 0; i < 4; ++i) record[i] = static_cast<uint8_t>(value >> (8 * i));
    return 0;
}

int TagAddrHandlerDefault::setRegisterType(uint8_t* record, uint32_t size, uint32_t value)
{
    if (!usable(record, size)) return -1;
    // Only the low 8 bits are kept; 0x1FF reads back as 0xFF.
    record[4] = static_cast<uint8_t>(value);
    return 0;
}

int TagAddrHandlerDefault::setAddressBit(uint8_t* record, uint32_t size, uint32_t value)
{
    if (!usable(record, size)) return -1;
    // Byte 5 is shared: the mask keeps the flag in bits 6-7; e.g. byte 0xFF with value 5 becomes
    // 0xC5, still read as flag 3. Values above 63 lose their high bits.
    record[5] = static_cast<uint8_t>((record[5] & 0xC0u) | (value & 0x3Fu));
    return 0;
}

int TagAddrHandlerDefault::setRWFlag(uint8_t* record, uint32_t size, uint32_t value)
{
    if (!usable(record, size)) return -1;
    // Keeps the address bit in bits 0-5 and stores the low 2 bits of value in bits 6-7, so the two
    // setters may run in either order.
    record[5] = static_cast<uint8_t>((record[5] & 0x3Fu) | ((value & 0x3u) << 6));
    return 0;
}

uint32_t TagAddrHandlerDefault::getAddress(const uint8_t* record, uint32_t size) const
{
    if (!usable(record, size)) return kNone;
    return static_cast<uint32_t>(record[0]) | (static_cast<uint32_t>(record[1]) << 8) |
           (static_cast<uint32_t>(record[2]) << 16) | (static_cast<uint32_t>(record[3]) << 24);
}

uint32_t TagAddrHandlerDefault::getRegisterType(const uint8_t* record, uint32_t size) const
{
    return usable(record, size) ? record[4] : kNone;
}

uint32_t TagAddrHandlerDefault::getAddressBit(const uint8_t* record, uint32_t size) const
{
    return usable(record, size) ? (record[5] & 0x3Fu) : kNone;
}

uint32_t TagAddrHandlerDefault::getRWFlag(const uint8_t* record, uint32_t size) const
{
    // Shifting a byte right by 6 leaves only bits 6-7, so no mask is needed.
    return usable(record, size) ? (record[5] >> 6) : kNone;
}

}  // namespace DevTagAddressNS
