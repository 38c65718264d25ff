// Builds configuration blobs for the run-time driver with the tag library's
// own writers (property block, type list, tag address store in run form,
// section container), so that tests and the demo can hand the driver a blob
// for any tag set.
//
// Blob: u32 {container length + trailer length, 2, container length, trailer
// length}, the section container, then the trailer: u32 count and per name
// u32 length + GB18030 bytes.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

class InteriorDataTypeList;

namespace blobtest {

using Bytes = std::vector<uint8_t>;
using Dims = std::vector<std::pair<int32_t, int32_t>>;  // {lo, hi} per dimension

// Section ids of the blob.
enum : uint32_t {
    SEC_PROPERTIES = 1,
    SEC_SYMBOLFILE = 5,
    SEC_AGLINKLIB = 7,
    SEC_REJECTED = 9,
    SEC_PLCNAME = 10,
    SEC_LIBSSL = 11,
    SEC_LIBCRYPTO = 12,
    SEC_FORMAT = 99,
    SEC_TYPELIST = 100,
    SEC_CHANNELIDS = 0xFFFE,
    SEC_TAGSTORE = 0xFFFF,
};

// The PLC's tags. Paths are given below the root "PLC" (DB1.Speed); members
// are joined by "."; the tree's paths then read PLC.DB1.Speed,
// PLC.DB1.Arr[2], PLC.DB1.Motors[1].Speed.
class TagSet {
public:
    // An elementary tag of the named type (BOOL, INT, REAL, STR ...).
    TagSet& add(const std::string& path, const std::string& type);
    // An array of an elementary type.
    TagSet& addArray(const std::string& path, const std::string& type, const Dims& dims);
    // Makes the struct at path an array of that struct (its members are the
    // tags added below path).
    TagSet& structArray(const std::string& path, const Dims& dims);

    bool empty() const { return m_tags.empty(); }
    // The compiled type list, names in UTF-8; main type "S7PlusRoot" with the
    // one member "PLC".
    std::shared_ptr<InteriorDataTypeList> typeList() const;

private:
    struct TagEntry {
        std::string path;
        std::string type;
        Dims dims;
    };
    std::vector<TagEntry> m_tags;
    std::map<std::string, Dims> m_structArrays;
};

// The seven device properties as the plug-in writes them.
struct DeviceProps {
    unsigned int sendDelay = 800;
    unsigned int rack = 0;
    unsigned int slot = 1;
    std::string ip = "192.168.0.1";
    unsigned int port = 102;
    std::string password;
    unsigned int secure = 0;   // index of "0 - 关闭" / "1 - 开启"
    uint32_t version = 20000;  // property version of every record
};

struct BlobPlan {
    DeviceProps props;
    bool withProperties = true;
    uint32_t format = 30000;  // section 99 {0x0800011B, format}
    bool withFormat = true;
    TagSet tags;
    bool withTagStore = true;  // formats 30000-39999: section 0xFFFF + 0xFFFE
    // Channels by their tree path (PLC.DB1.Speed). Formats 30000-39999 with a
    // tag store carry them as leaf ids (section 0xFFFE); the other formats as
    // trailer names (below 30000 also section 100 for the tree).
    std::vector<std::string> channels;
    std::string plcName;  // section 10 when withPlcName
    bool withPlcName = true;
    uint32_t plcNameFlag = 1;            // 1 UTF-8; 0 GB18030 (the name is converted)
    Bytes symbolFile{0};                 // section 5 (one zero byte: nothing)
    Bytes aglinkLib{0};                  // section 7
    Bytes libSsl;                        // section 11
    Bytes libCrypto;                     // section 12
    std::map<uint32_t, Bytes> sections;  // extra sections, or replacements
    std::set<uint32_t> omit;             // sections left out
};

// ---- pieces
Bytes propertyBlock(const DeviceProps& props);
Bytes formatSection(uint32_t format);
Bytes plcNameSection(const std::string& name, uint32_t flag);
// Section 100: the type list with GB18030 names, as older writers stored it.
Bytes typeListSection(const TagSet& tags);
// Section 0xFFFF: the tag address store in run form (UTF-8 names).
Bytes tagStoreSection(const TagSet& tags);
// Leaf ids of tree paths (0xFFFFFFFF for a path that names no leaf).
std::vector<uint32_t> leafIds(const TagSet& tags, const std::vector<std::string>& paths);
// Section 0xFFFE: {count, 4, ids}.
Bytes channelIdSection(const std::vector<uint32_t>& ids);
Bytes container(const std::map<uint32_t, Bytes>& sections);
// Prefix + container + trailer of the given names (UTF-8, written as GB18030).
Bytes wrap(const Bytes& container, const std::vector<std::string>& trailerNames);

// ---- whole blobs
std::map<uint32_t, Bytes> sectionsOf(const BlobPlan& plan);
Bytes buildBlob(const BlobPlan& plan);

// ---- patching
void putU32(Bytes& bytes, std::size_t offset, uint32_t value);
uint32_t getU32(const Bytes& bytes, std::size_t offset);

// A small tag set used by many tests: PLC.DB1.{Speed REAL, Count INT,
// Flag BOOL, Name STR, Arr[0..3] INT, Motors[1..2].{On BOOL, Rpm DINT}}.
TagSet sampleTags();

}  // namespace blobtest
