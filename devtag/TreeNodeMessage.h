// Texts attached to tag-tree nodes, keyed by node name (a full tag path):
// a sorted map from a UTF-16 key to a UTF-16 text. Texts enter and leave as
// UTF-8.
//
// Stored form (little-endian): u32 count, then count entries of {key, text},
// each a string (u32 byte length + UTF-8 bytes), in ascending key order.
//
// The tag address store writes the stored form compressed (compressBuffer)
// and reads it back through decompressBuffer.
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "memorybuffer.h"

class TreeNodeMessage {
public:
    using MessageMap = std::map<std::u16string, std::u16string>;

    // Result codes.
    enum : int {
        RESULT_OK = 0,
        COMPRESS_FAILED = 1,      // zlib refused, or the data do not decompress
        NOT_COMPRESSED = 2,       // this configuration of the library does not compress
        EXPECTED_TOO_SMALL = 10,  // the expected length was too small for the data
        EXPECTED_TOO_LARGE = 11,  // the expected length is beyond what the data can hold
        NULL_STREAM = 101,
        BAD_DATA = 102,
    };

    // Largest block decompressBuffer allocates, and the largest expansion
    // ratio deflate can reach (with a little room for tiny inputs).
    static constexpr uint64_t MAX_BLOCK = 256ull * 1024 * 1024;
    static constexpr uint64_t MAX_RATIO = 1032;

    TreeNodeMessage() = default;
    ~TreeNodeMessage() = default;

    // Removes every entry; both sizes 0.
    void clearMap();
    MessageMap& GetMessageMap() { return m_map; }
    const MessageMap& GetMessageMap() const { return m_map; }
    // The text of key, or null.
    const std::u16string* GetMessageItem(const std::u16string& key) const;
    // Stores text under key (both UTF-8), replacing an existing text.
    void SetMessageItem(const std::string& key, const std::string& text);

    // 101 for a null writer; else writes the stored form, 0.
    int serialize(utils::imemorywrite* writer) const;
    // Adds the entries of a stored form; a key already present keeps its text
    // (the first text of a key wins). 101 for a null reader; 102 for a short
    // count, a count the input cannot hold, a short string or a string that is
    // not UTF-8. On failure the map is left exactly as it was.
    int deserialize(utils::imemoryread* reader);

    // Compresses in into out: 0, 1 (zlib refused) or 2 (this configuration
    // does not compress; out untouched).
    int compressBuffer(const utils::MemoryBuffer& in, utils::MemoryBuffer& out);
    // Decompresses in into out, which ends up holding exactly the bytes the
    // data expand to. 0 only when the whole stream decompressed; 10 when
    // `expected` is too small; 11 when `expected` exceeds MAX_BLOCK or what
    // in's size can expand to (checked before anything is allocated); 1 for a
    // corrupt or truncated stream; 2 where this configuration has no
    // decompression. out is untouched on every failure.
    int decompressBuffer(const utils::MemoryBuffer& in, utils::MemoryBuffer& out, uint64_t expected);

    // Length of the last block handed to compressBuffer, and of its output.
    uint64_t getSourceSize() const { return m_sourceSize; }
    uint64_t getCompressedSize() const { return m_compressedSize; }

private:
    MessageMap m_map;
    uint64_t m_sourceSize = 0;
    uint64_t m_compressedSize = 0;
};
