/*
 * Keeps the node-text map and moves it to and from its stored form and through compression.
 * SetMessageItem and serialize convert between UTF-8 and the UTF-16 map. deserialize validates a
 * whole block into a side map before merging, so a failure leaves m_map untouched. compressBuffer
 * records the source and output lengths that clearMap resets, and decompressBuffer bounds the
 * expected length before the library allocates anything.
 */
#include "TreeNodeMessage.h"

#include "StringConvert.h"
#include "serializex.h"

namespace {

// Smallest stored entry: two empty strings.
constexpr uint64_t kMinEntryBytes = 8;

}  // namespace

void TreeNodeMessage::clearMap()
{
    m_map.clear();
    m_sourceSize = 0;
    m_compressedSize = 0;
}

const std::u16string* TreeNodeMessage::GetMessageItem(const std::u16string& key) const
{
    const auto it = m_map.find(key);
    return it == m_map.end() ? nullptr : &it->second;
}

void TreeNodeMessage::SetMessageItem(const std::string& key, const std::string& text)
{
    std::u16string wideKey, wideText;
    utils::Utf8ToUnicode(key, wideKey);
    utils::Utf8ToUnicode(text, wideText);
    // operator[] replaces an existing text, whereas deserialize keeps it.
    m_map[wideKey] = std::move(wideText);
}

int TreeNodeMessage::serialize(utils::imemorywrite* writer) const
{
    if (writer == nullptr) return NULL_STREAM;
    // Entries follow in the map's ascending UTF-16 key order, which is the order the stored form
    // promises.
    utils::Serialize(writer, static_cast<uint32_t>(m_map.size()));
    std::string key, text;
    for (const auto& entry : m_map) {
        utils::UnicodeToUtf8(entry.first, key);
        utils::UnicodeToUtf8(entry.second, text);
        utils::Serialize(writer, key);
        utils::Serialize(writer, text);
    }
    return RESULT_OK;
}

int TreeNodeMessage::deserialize(utils::imemoryread* reader)
{
    if (reader == nullptr) return NULL_STREAM;
    uint32_t count = 0;
    if (!utils::Deserialize(reader, count)) return BAD_DATA;
    // An empty block returns before the stream position is checked.
    if (count == 0) return RESULT_OK;
    const uint64_t pos = reader->tell_read();
    const uint64_t size = reader->size();
    // Each entry needs at least kMinEntryBytes, so a count the remaining bytes cannot hold is
    // refused before the loop: with 100 bytes left, at most 12 entries fit. The pos > size test
    // keeps the subtraction from wrapping, and count times 8 cannot overflow 64 bits.
    if (pos > size || static_cast<uint64_t>(count) * kMinEntryBytes > size - pos) return BAD_DATA;

    // Read everything first; the map changes only when the whole block read.
    MessageMap incoming;
    std::string key, text;
    std::u16string wideKey, wideText;
    for (uint32_t i = 0; i < count; ++i) {
        if (!utils::Deserialize(reader, key) || !utils::Deserialize(reader, text)) return BAD_DATA;
        // Invalid UTF-8 aborts the whole block; nothing read so far reaches m_map.
        if (!utils::tryUtf8ToUnicode(key, wideKey) || !utils::tryUtf8ToUnicode(text, wideText)) return BAD_DATA;
        incoming.emplace(std::move(wideKey), std::move(wideText));  // first one wins
        // Reset after the move, whose moved-from state is only valid but unspecified, so each
        // entry converts into empty strings.
        wideKey.clear();
        wideText.clear();
    }
    for (auto& entry : incoming) m_map.emplace(entry.first, std::move(entry.second));  // present keys win
    return RESULT_OK;
}

int TreeNodeMessage::compressBuffer(const utils::MemoryBuffer& in, utils::MemoryBuffer& out)
{
    // The source length is recorded even when compression then fails or is unsupported, while
    // m_compressedSize keeps its previous value in that case.
    m_sourceSize = in.size();
    switch (utils::compressBytes(in.data(), in.size(), out)) {
        case utils::CompressStatus::done:
            m_compressedSize = out.size();
            return RESULT_OK;
        case utils::CompressStatus::unsupported:
            return NOT_COMPRESSED;
        default:
            return COMPRESS_FAILED;
    }
}

int TreeNodeMessage::decompressBuffer(const utils::MemoryBuffer& in, utils::MemoryBuffer& out, uint64_t expected)
{
    // Checked first, so this configuration answers 2 whatever expected is. After it, a 100-byte
    // input with expected above 100 * 1032 + 64 = 103264 answers 11.
    if (!utils::hasCompression()) return NOT_COMPRESSED;
    // The expected length comes from stored data: bound it before allocating.
    if (expected > MAX_BLOCK || expected > in.size() * MAX_RATIO + 64) return EXPECTED_TOO_LARGE;
    static const uint8_t kNoInput = 0;
    // An empty input is passed as a pointer to a zero byte with length 0, so the library never
    // receives an empty buffer's data pointer.
    const uint8_t* source = in.size() != 0 ? in.data() : &kNoInput;
    // Each library status maps to a header code; any status not listed becomes 1.
    switch (utils::uncompressBytes(source, in.size(), expected, out)) {
        case utils::CompressStatus::done:
            return RESULT_OK;
        case utils::CompressStatus::too_small:
            return EXPECTED_TOO_SMALL;
        case utils::CompressStatus::unsupported:
            return NOT_COMPRESSED;
        default:
            return COMPRESS_FAILED;
    }
}
