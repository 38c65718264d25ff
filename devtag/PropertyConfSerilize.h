// Device property block: the byte form of a DevicePropertyConfigWraper
// (section 1 of the configuration blob).
//
// Header (u32 little-endian): guard 50000 (written; 40000 of older writers is
// read too, with only the first 20 header bytes), record count, total size,
// CRC (0, never compared), offset table offset, encoding (0 GB18030,
// 1 UTF-8), 0, 0. Records from offset 32: {record size, value type, property
// version, value offset = 16 + name length}, name, value (types 0 unsigned,
// 1 signed, 4 enumerated index: 4 bytes; 2 double: 8 bytes; 3 text: the rest
// of the record). Then the offset table, one u32 per record.
//
// Writing goes through the container's registration order. Reading applies a
// record only to a registered property of the same name and version. The
// value is converted for the property's own kind, never reinterpreted: a
// number goes to an unsigned or enumerated property when it is finite,
// integral and in range, a text to a string or enumerated property, a strict
// decimal text to an unsigned property; any other record is skipped.
#pragma once

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "PropertyConf.h"
#include "StringConvert.h"
#include "memorybuffer.h"

namespace DEVICE {

// The text-independent part: the bytes, the header and record layout.
class DevicePropertySerilizeBase {
public:
    static constexpr uint32_t BASE_PROPETY_GUARD = 40000;
    static constexpr uint32_t BASE_PROPETY_GUARD_EX = 50000;
    static constexpr uint32_t HEADER_SIZE = 20;     // 40000 blocks
    static constexpr uint32_t HEADER_SIZE_EX = 32;  // 50000 blocks
    static constexpr uint32_t RECORD_HEADER_SIZE = 16;

    enum ValueType : uint32_t {
        VALUE_UNSIGNED = 0,
        VALUE_INT = 1,
        VALUE_DOUBLE = 2,
        VALUE_STRING = 3,
        VALUE_ENUM = 4,
    };

    struct PROPERTY_HEADER {
        uint32_t guard = 0;
        uint32_t count = 0;
        uint32_t totalSize = 0;
        uint32_t crc = 0;
        uint32_t tableOffset = 0;
        uint32_t encoding = 0;
        uint32_t reserved[2] = {0, 0};
    };

    struct PROPERTY_VALUE {
        uint32_t size = 0;         // 16 + name length + value length
        uint32_t type = 0;         // ValueType
        uint32_t version = 0;      // property version
        uint32_t valueOffset = 0;  // 16 + name length
    };

    // One record as stored (name and text in the block's encoding).
    struct Record {
        PROPERTY_VALUE header;
        std::string name;
        uint32_t number = 0;  // types 0, 1 (as its bit pattern) and 4
        double dbl = 0.0;     // type 2
        std::string text;     // type 3
    };

    // Replaces the block with a copy of all of buffer's bytes (0 to its
    // length, whatever its positions).
    void fromBuffer(utils::MemoryBuffer& buffer);
    // A new buffer holding a copy of the block.
    utils::MemoryBuffer toBuffer() const;

protected:
    DevicePropertySerilizeBase() = default;
    ~DevicePropertySerilizeBase() = default;

    // At least 20 bytes, guard 40000 or 50000, total size within the block,
    // encoding 0 or 1.
    bool _CheckPropetyHeader() const;
    bool _DoPropertyCrc() const { return true; }
    // 20 bytes; all 32 for a 50000 block longer than 32 bytes.
    PROPERTY_HEADER _GetPropertyHeader() const;
    // The record offsets; empty when the table does not lie within the block.
    std::vector<uint32_t> _GetPropertyOffset(uint32_t tableOffset, uint32_t count) const;
    // The record header and name at offset; false when they do not lie within
    // the block or the value offset is below 16.
    bool _GetProperty(uint64_t offset, PROPERTY_VALUE& header, std::string& name) const;
    // length bytes at offset; false when they do not lie within the block.
    bool _GetPropertyValue(uint64_t offset, uint64_t length, std::string& text) const;
    // A whole record; false when any part lies outside the block or the type
    // is unknown.
    bool _GetRecord(uint64_t offset, Record& record) const;
    // Record bytes: sets header.size and header.valueOffset, then lays down
    // the header, the name and the value.
    static std::vector<uint8_t> _SetPropertyValue(PROPERTY_VALUE& header, const std::string& name,
                                                  const std::string& value);
    // Block from the records, in order.
    void _WriteBlock(const std::vector<std::vector<uint8_t>>& records, uint32_t encoding);

    // How a record's value reaches a property of the given data type
    // (stProperty::GetProDataType); the number to pass, where one is passed.
    enum class Setter {
        refuse,
        integer,
        real,
        text
    };
    static Setter _ChooseSetter(uint32_t propertyDataType, const Record& record, int& integer, double& real);

    std::vector<uint8_t> m_block;
};

template <class Text> class BasicDevicePropertySerilize : public DevicePropertySerilizeBase {
public:
    using Traits = PropertyTextTraits<Text>;
    using Container = BasicDevicePropertyConfigWraper<Text>;

    // Applies the block's records to the properties registered in container.
    // False (nothing applied) for a null container or a block that fails the
    // header check; true otherwise, also when no record was applied.
    virtual bool toDeviceProperty(std::shared_ptr<Container>& container)
    {
        if (!container || !_CheckPropetyHeader() || !_DoPropertyCrc()) return false;
        _DeSerilizeProperty(*container);
        return true;
    }

    // Writes the container into the block (replacing it). False, with the
    // block unchanged, for a null container.
    virtual bool fromDeviceProperty(const std::shared_ptr<Container>& container)
    {
        if (!container) return false;
        _SerilizeProperty(*container);
        return true;
    }

private:
    using Codec = bool (*)(const std::string&, std::string&);

    // GB18030 -> UTF-8 when the block is GB18030 and the container UTF-8; else
    // none (texts are taken as they are).
    static Codec _GetCodecvtFunction(uint32_t blockEncoding, uint32_t containerEncoding)
    {
        if (blockEncoding == ENCODING_GBK && containerEncoding == ENCODING_UTF8) return &Traits::gbToUtf8;
        return nullptr;
    }

    static bool _ToText(Codec codec, const std::string& stored, Text& text)
    {
        if (codec == nullptr) return Traits::fromUtf8(stored, text);
        std::string utf8;
        return codec(stored, utf8) && Traits::fromUtf8(utf8, text);
    }

    void _SerilizeProperty(const Container& container)
    {
        std::vector<std::vector<uint8_t>> records;
        for (const auto& property : container.getProperties()) {
            if (!property) continue;
            const Text name = Traits::nameOf(*property);
            PROPERTY_VALUE header;
            header.version = container.getPropertyVersionFromName(name);
            std::string value;
            switch (property->GetProDataType()) {
                case stProperty::PRO_DATA_UNSIGNED:
                case stProperty::PRO_DATA_ENUM: {
                    header.type = property->GetProDataType() == stProperty::PRO_DATA_ENUM ? VALUE_ENUM : VALUE_UNSIGNED;
                    const int32_t number = property->GetProValueInt();
                    value.assign(reinterpret_cast<const char*>(&number), sizeof number);
                    break;
                }
                case stProperty::PRO_DATA_DOUBLE: {
                    header.type = VALUE_DOUBLE;
                    const double number = property->GetProValueDouble();
                    value.assign(reinterpret_cast<const char*>(&number), sizeof number);
                    break;
                }
                case stProperty::PRO_DATA_STRING:
                    header.type = VALUE_STRING;
                    value = Traits::toUtf8(Traits::textOf(*property));
                    break;
                default:
                    continue;  // no record for an unknown kind
            }
            records.push_back(_SetPropertyValue(header, Traits::toUtf8(name), value));
        }
        _WriteBlock(records, container.getEncoding());
    }

    void _DeSerilizeProperty(Container& container)
    {
        const PROPERTY_HEADER head = _GetPropertyHeader();
        const Codec codec = _GetCodecvtFunction(head.encoding, container.getEncoding());
        for (const uint32_t offset : _GetPropertyOffset(head.tableOffset, head.count)) {
            Record record;
            if (!_GetRecord(offset, record)) continue;
            Text name;
            if (!_ToText(codec, record.name, name)) continue;  // a name that cannot be converted names nothing
            const auto property = container.getPropertyFromName(name);
            if (!property || container.getPropertyVersionFromName(name) != record.header.version) continue;
            int integer = 0;
            double real = 0.0;
            switch (_ChooseSetter(property->GetProDataType(), record, integer, real)) {
                case Setter::integer:
                    property->SetProValueInt(integer);
                    break;
                case Setter::real:
                    property->SetProValueDouble(real);
                    break;
                case Setter::text: {
                    Text text;
                    if (_ToText(codec, record.text, text)) Traits::setText(*property, text);
                    break;
                }
                case Setter::refuse:
                    break;
            }
        }
    }
};

}  // namespace DEVICE

#if !defined(VARNEL_WIDE_PROPERTIES)
using DevicePropertySerilize = DEVICE::BasicDevicePropertySerilize<std::string>;
#endif
