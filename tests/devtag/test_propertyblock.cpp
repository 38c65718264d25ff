// Device property block: writer, reader, older 40000 blocks and malformed blocks.
#include <cmath>
#include <cstring>
#include <gtest/gtest.h>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "PropertyConfSerilize.h"
#include "support/PropertyFactories.h"

namespace {

using DEVICE::EnumPropertyConfig;
using DEVICE::GeneralPropertyConfig;
using DEVICE::stProperty;
using DEVICE::StringPropertyConfig;
using Bytes = std::vector<uint8_t>;

const std::string kDelayUtf8 =
    "\xe9\x80\x9a\xe8\xae\xaf\xe7\xad\x89\xe5\xbe\x85\xe6\x97\xb6\xe9\x97\xb4";  // 通讯等待时间
const std::string kDelayGb = "\xcd\xa8\xd1\xb6\xb5\xc8\xb4\xfd\xca\xb1\xbc\xe4";
const std::string kIpUtf8 = "IP\xe5\x9c\xb0\xe5\x9d\x80";  // IP地址
const std::string kIpGb = "IP\xb5\xd8\xd6\xb7";

using proptest::makeEnum;
using proptest::makeString;
using proptest::makeUnsigned;

// A reading container: delay (unsigned, 0..60000), ip (string), secure (enum),
// all version 20000.
std::shared_ptr<DevicePropertyConfigWraper> readingContainer()
{
    // Each test reads into its own new container, so values applied by one block never carry over
    // into the next case.
    auto c = std::make_shared<DevicePropertyConfigWraper>();
    c->insert(20000, makeUnsigned(kDelayUtf8, 100, 0, 60000));
    c->insert(20000, makeString(kIpUtf8, "192.168.0.1"));
    // The enumerated property has two items, so index 0 or 1 applies and any larger index cannot.
    c->insert(20000, makeEnum("secure", 0, {"0 - OFF", "1 - ON"}));
    return c;
}

int delayOf(const DevicePropertyConfigWraper& c)
{
    // These helpers dereference the lookup result without a check, so they rely on the name being
    // registered in the container.
    return c.getPropertyFromName(kDelayUtf8)->GetProValueInt();
}
std::string ipOf(const DevicePropertyConfigWraper& c)
{
    return c.getPropertyFromName(kIpUtf8)->GetProValueStr();
}
int secureOf(const DevicePropertyConfigWraper& c)
{
    return c.getPropertyFromName("secure")->GetProValueInt();
}

void put32(Bytes& b, uint32_t v)
{
    // The value is appended in the host's byte order, the same order the writer and reader are
    // compared against here.
    const uint8_t* p = reinterpret_cast<const uint8_t*>(&v);
    b.insert(b.end(), p, p + 4);
}

void set32(Bytes& b, size_t at, uint32_t v)
{
    // This overwrites four bytes in place and needs at + 4 to be no larger than the vector's size.
    std::memcpy(b.data() + at, &v, 4);
}

// Builds blocks record by record, the way an older or foreign writer might.
struct BlockBuilder {
    // The defaults give a 32-byte header with encoding 1; tests switch guard to 40000 for the
    // 20-byte header, or set encoding to 0 so names and text are read as GB18030.
    uint32_t guard = 50000;
    uint32_t encoding = 1;
    std::vector<Bytes> records;

    // Each record is a 16-byte header of four words (record size, value type, version, value
    // offset), followed by the name and then the value. For the name "abc" with a 4-byte value,
    // the size is 16 + 3 + 4 = 23 and the value starts at 19.
    void add(uint32_t type, uint32_t version, const std::string& name, const Bytes& value)
    {
        Bytes r;
        put32(r, static_cast<uint32_t>(16 + name.size() + value.size()));
        put32(r, type);
        put32(r, version);
        put32(r, static_cast<uint32_t>(16 + name.size()));
        r.insert(r.end(), name.begin(), name.end());
        r.insert(r.end(), value.begin(), value.end());
        records.push_back(r);
    }
    // The type is chosen by the caller: the tests use 0 for unsigned, 1 for signed, 4 for an
    // enumerated index, and 5 for a type the reader does not know.
    void addU32(uint32_t type, const std::string& name, uint32_t v, uint32_t version = 20000)
    {
        Bytes value;
        put32(value, v);
        add(type, version, name, value);
    }
    void addDouble(const std::string& name, double d, uint32_t version = 20000)
    {
        // The double's eight bytes are copied in host order and tagged as value type 2.
        Bytes value(8);
        std::memcpy(value.data(), &d, 8);
        add(2, version, name, value);
    }
    void addText(const std::string& name, const std::string& text, uint32_t version = 20000)
    {
        // Text is tagged as value type 3 and carries no terminator; its length is whatever follows
        // the value offset within the record size.
        add(3, version, name, Bytes(text.begin(), text.end()));
    }
    Bytes build() const
    {
        // A 40000 block has no encoding word, so its header is 20 bytes instead of 32.
        const size_t headerSize = guard == 40000 ? 20 : 32;
        Bytes b(headerSize, 0);
        std::vector<uint32_t> offsets;
        for (const Bytes& r : records) {
            // Records follow the header, and each record's start offset is kept for the table that
            // comes after them.
            offsets.push_back(static_cast<uint32_t>(b.size()));
            b.insert(b.end(), r.begin(), r.end());
        }
        const uint32_t table = static_cast<uint32_t>(b.size());
        for (uint32_t o : offsets) put32(b, o);
        set32(b, 0, guard);
        set32(b, 4, static_cast<uint32_t>(records.size()));
        // The total is taken after the offset table has been appended, so it covers the whole
        // block. With one "abc" record, the record sits at 32, the table at 55, and the total is
        // 59. Bytes 12 to 15 of the header stay zero.
        set32(b, 8, static_cast<uint32_t>(b.size()));
        set32(b, 16, table);
        // The encoding word is written only in the 32-byte header, because a 20-byte header ends
        // before offset 20.
        if (headerSize == 32) set32(b, 20, encoding);
        return b;
    }
};

// Reads bytes into container through a MemoryBuffer; answers toDeviceProperty.
bool applyBlock(const Bytes& bytes, std::shared_ptr<DevicePropertyConfigWraper>& container)
{
    utils::MemoryBuffer buffer;
    buffer.write(bytes.data(), bytes.size());
    DevicePropertySerilize reader;
    reader.fromBuffer(buffer);
    // The result is toDeviceProperty's answer: it tells whether the header was accepted, not
    // whether any record applied.
    return reader.toDeviceProperty(container);
}

Bytes written(const std::shared_ptr<DevicePropertyConfigWraper>& container)
{
    DevicePropertySerilize writer;
    // The check sits inside the helper, so a failed write marks the calling test as failed and
    // still returns the buffer's bytes.
    EXPECT_TRUE(writer.fromDeviceProperty(container));
    const utils::MemoryBuffer buffer = writer.toBuffer();
    return Bytes(buffer.data(), buffer.data() + buffer.length());
}

// The 59-byte example block: one unsigned property "abc" = 102, version 20000.
const Bytes kExample = {
    0x50, 0xc3, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x3b, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
    0x00, 0x37, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
    0x00, 0x00, 0x17, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x20, 0x4e, 0x00, 0x00, 0x13,
    0x00, 0x00, 0x00, 0x61, 0x62, 0x63, 0x66, 0x00, 0x00, 0x00, 0x20, 0x00, 0x00, 0x00,
};

TEST(PropertyBlock, ExampleIsWrittenByteForByteAndReadBack)
{
    auto source = std::make_shared<DevicePropertyConfigWraper>();
    source->insert(20000, makeUnsigned("abc", 102, 0, 1000));
    EXPECT_EQ(written(source), kExample);
    EXPECT_EQ(written(source), written(source));  // the same bytes every time

    // A record applies only to a property of the same version: the 20000 target takes 102, while
    // the 20001 target keeps its 7.
    for (uint32_t version : {20000u, 20001u}) {
        SCOPED_TRACE(version);
        auto target = std::make_shared<DevicePropertyConfigWraper>();
        target->insert(version, makeUnsigned("abc", 7, 0, 1000));
        EXPECT_TRUE(applyBlock(kExample, target));
        EXPECT_EQ(target->getPropertyFromName("abc")->GetProValueInt(), version == 20000 ? 102 : 7);
    }
    auto absent = std::make_shared<DevicePropertyConfigWraper>();
    absent->insert(20000, makeUnsigned("abd", 7, 0, 1000));
    // A block whose only name is not registered is still accepted, and the unrelated property
    // keeps its value.
    EXPECT_TRUE(applyBlock(kExample, absent));
    EXPECT_EQ(absent->getPropertyFromName("abd")->GetProValueInt(), 7);
}

TEST(PropertyBlock, EmptyContainerIsA32ByteBlock)
{
    const Bytes bytes = written(std::make_shared<DevicePropertyConfigWraper>());
    // An empty container gives only the header: count 0, total 32, the table at 32 (right after
    // the header and empty), and encoding 1.
    Bytes expected(32, 0);
    set32(expected, 0, 50000);
    set32(expected, 8, 32);
    set32(expected, 16, 32);
    set32(expected, 20, 1);
    EXPECT_EQ(bytes, expected);
    auto target = readingContainer();
    // Reading an empty block is accepted and changes nothing, so the delay keeps its initial 100.
    EXPECT_TRUE(applyBlock(bytes, target));
    EXPECT_EQ(delayOf(*target), 100);
}

TEST(PropertyBlock, DevicePropertiesRoundTripInRegistrationOrder)
{
    auto source = readingContainer();
    // The fourth property is registered after the three from readingContainer and must come last
    // in the block.
    source->insert(20000, makeString("PLC\xe5\xaf\x86\xe7\xa0\x81", "s3cret"));
    source->setValue(kDelayUtf8, 2500);
    source->setValue(kIpUtf8, std::string("10.0.0.7"));
    source->setValue("secure", 1);
    const Bytes bytes = written(source);

    // Records lie in registration order.
    uint32_t count, table;
    std::memcpy(&count, bytes.data() + 4, 4);
    std::memcpy(&table, bytes.data() + 16, 4);
    ASSERT_EQ(count, 4u);
    uint32_t previous = 0;
    const std::string names[] = {kDelayUtf8, kIpUtf8, "secure", "PLC\xe5\xaf\x86\xe7\xa0\x81"};
    for (uint32_t i = 0; i < count; ++i) {
        uint32_t offset, valueOffset;
        // Each table entry gives a record's start; word 12 of the record is its value offset, so
        // the name lies between offset 16 and the value offset.
        std::memcpy(&offset, bytes.data() + table + 4 * i, 4);
        std::memcpy(&valueOffset, bytes.data() + offset + 12, 4);
        // Offsets that strictly increase show the records are laid out in table order, and table
        // order is checked against registration order by the names.
        EXPECT_GT(offset, previous);
        previous = offset;
        EXPECT_EQ(std::string(bytes.begin() + offset + 16, bytes.begin() + offset + valueOffset), names[i]);
    }

    auto target = readingContainer();
    // The reader fills only properties the target has registered, so the extra string is added
    // before reading with an empty value.
    target->insert(20000, makeString("PLC\xe5\xaf\x86\xe7\xa0\x81", ""));
    ASSERT_TRUE(applyBlock(bytes, target));
    EXPECT_EQ(delayOf(*target), 2500);
    EXPECT_EQ(ipOf(*target), "10.0.0.7");
    EXPECT_EQ(secureOf(*target), 1);
    EXPECT_EQ(target->getPropertyFromName("PLC\xe5\xaf\x86\xe7\xa0\x81")->GetProValueStr(), "s3cret");
}

TEST(PropertyBlock, OlderBlockWithGb18030KeysIsConverted)
{
    for (const uint32_t guard : {40000u, 50000u}) {
        SCOPED_TRACE(guard);
        BlockBuilder b;
        b.guard = guard;
        // Encoding 0, and a 40000 header that has no encoding word at all, both make the reader
        // convert names and text from GB18030 to UTF-8 before matching.
        b.encoding = 0;
        b.addU32(0, kDelayGb, 300);
        b.addText(kIpGb, "\xb5\xd8\xd6\xb7-1");  // "地址-1" in GB18030
        auto target = readingContainer();
        ASSERT_TRUE(applyBlock(b.build(), target));
        EXPECT_EQ(delayOf(*target), 300);
        EXPECT_EQ(ipOf(*target), "\xe5\x9c\xb0\xe5\x9d\x80-1");
    }
    // Encoding 1: names taken as they are, so a GB18030 name names nothing.
    BlockBuilder utf8;
    utf8.addU32(0, kDelayGb, 300);
    utf8.addU32(0, kDelayUtf8, 400);
    auto target = readingContainer();
    ASSERT_TRUE(applyBlock(utf8.build(), target));
    // The GB18030 record names nothing under encoding 1, so only the UTF-8 record applies and the
    // delay becomes 400.
    EXPECT_EQ(delayOf(*target), 400);
}

TEST(PropertyBlock, Exactly32ByteHeaderOfA50000BlockCountsAsGb18030)
{
    // No records: nothing to convert, but the header is accepted.
    BlockBuilder b;
    // A record-less builder block is exactly 32 bytes; the test expects such a header to be
    // accepted without the reader looking at its encoding word.
    b.encoding = 7;  // not read: the block is exactly 32 bytes
    auto target = readingContainer();
    EXPECT_TRUE(applyBlock(b.build(), target));
}

TEST(PropertyBlock, RecordsThatDoNotApplyAreSkipped)
{
    BlockBuilder b;
    // Each record is judged on its own: a wrong version, an unknown name, an unknown type or an
    // out-of-range index skips only that record.
    b.addU32(0, kDelayUtf8, 111, 19999);  // wrong version
    b.addU32(0, "unregistered", 5);       // unknown name
    b.addU32(5, kDelayUtf8, 222);         // unknown value type
    b.addU32(4, "secure", 2);             // index beyond the items
    b.addText(kIpUtf8, "10.1.1.1");
    b.addU32(0, kDelayUtf8, 333);
    b.addU32(0, kDelayUtf8, 444);  // a later record of the same name wins
    auto target = readingContainer();
    ASSERT_TRUE(applyBlock(b.build(), target));
    EXPECT_EQ(delayOf(*target), 444);
    EXPECT_EQ(ipOf(*target), "10.1.1.1");
    // Index 2 is beyond the two items, so the enumerated value stays at its initial 0.
    EXPECT_EQ(secureOf(*target), 0);
}

TEST(PropertyBlock, ValuesAreConvertedForThePropertyNeverReinterpreted)
{
    struct Case {
        const char* name;
        void (*add)(BlockBuilder&);
        int delay;       // expected unsigned property afterwards (was 100)
        std::string ip;  // expected string property afterwards
        int secure;      // expected enumerated property afterwards (was 0)
    };
    const Case cases[] = {
        {"double 250.0 under unsigned", [](BlockBuilder& b) { b.addDouble(kDelayUtf8, 250.0); }, 250, "192.168.0.1", 0},
        {"double 2.5 refused", [](BlockBuilder& b) { b.addDouble(kDelayUtf8, 2.5); }, 100, "192.168.0.1", 0},
        {"double NaN refused",
         [](BlockBuilder& b) { b.addDouble(kDelayUtf8, std::numeric_limits<double>::quiet_NaN()); }, 100, "192.168.0.1",
         0},
        {"double -1 refused", [](BlockBuilder& b) { b.addDouble(kDelayUtf8, -1.0); }, 100, "192.168.0.1", 0},
        {"double 1e12 refused", [](BlockBuilder& b) { b.addDouble(kDelayUtf8, 1e12); }, 100, "192.168.0.1", 0},
        {"signed 7 under unsigned", [](BlockBuilder& b) { b.addU32(1, kDelayUtf8, 7); }, 7, "192.168.0.1", 0},
        {"signed -5 refused", [](BlockBuilder& b) { b.addU32(1, kDelayUtf8, static_cast<uint32_t>(-5)); }, 100,
         "192.168.0.1", 0},
        {"strict decimal text under unsigned", [](BlockBuilder& b) { b.addText(kDelayUtf8, "300"); }, 300,
         "192.168.0.1", 0},
        {"non-numeric text under unsigned refused", [](BlockBuilder& b) { b.addText(kDelayUtf8, "3x"); }, 100,
         "192.168.0.1", 0},
        {"number under string refused", [](BlockBuilder& b) { b.addU32(0, kIpUtf8, 42); }, 100, "192.168.0.1", 0},
        {"double under string refused", [](BlockBuilder& b) { b.addDouble(kIpUtf8, 4.0); }, 100, "192.168.0.1", 0},
        {"item text under enumerated", [](BlockBuilder& b) { b.addText("secure", "1 - ON"); }, 100, "192.168.0.1", 1},
        {"double 1.0 under enumerated", [](BlockBuilder& b) { b.addDouble("secure", 1.0); }, 100, "192.168.0.1", 1},
        {"value within range check still applies", [](BlockBuilder& b) { b.addU32(0, kDelayUtf8, 60001); }, 100,
         "192.168.0.1", 0},
    };
    // A double applies to the unsigned property only when it is a whole number that fits the
    // range, so 2.5, NaN, -1 and 1e12 are refused. A numeric record never applies to the string
    // property, and the enumerated property takes either an item text or a whole double as its
    // index.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BlockBuilder b;
        c.add(b);
        auto target = readingContainer();
        ASSERT_TRUE(applyBlock(b.build(), target));
        EXPECT_EQ(delayOf(*target), c.delay);
        EXPECT_EQ(ipOf(*target), c.ip);
        EXPECT_EQ(secureOf(*target), c.secure);
    }
}

TEST(PropertyBlock, UnconvertibleGb18030NameOrTextIsSkipped)
{
    BlockBuilder b;
    b.guard = 40000;
    // The extra lead byte leaves the name unconvertible, so the record is skipped rather than
    // matched on a partial name.
    b.addU32(0, kDelayGb + "\x81", 999);  // truncated character in the name
    b.addText(kIpGb, "\xff\xfe");         // invalid text
    // The ASCII name converts cleanly under GB18030, so index 1 still applies next to the two
    // skipped records.
    b.addU32(4, "secure", 1);
    auto target = readingContainer();
    ASSERT_TRUE(applyBlock(b.build(), target));
    EXPECT_EQ(delayOf(*target), 100);
    EXPECT_EQ(ipOf(*target), "192.168.0.1");
    EXPECT_EQ(secureOf(*target), 1);
}

TEST(PropertyBlock, NullContainerIsRefusedBothWays)
{
    std::shared_ptr<DevicePropertyConfigWraper> none;
    DevicePropertySerilize s;
    utils::MemoryBuffer buffer;
    buffer.write(kExample.data(), kExample.size());
    s.fromBuffer(buffer);
    // Writing from a null container fails and leaves the bytes loaded earlier in place, as
    // toBuffer shows below.
    EXPECT_FALSE(s.fromDeviceProperty(none));
    const utils::MemoryBuffer after = s.toBuffer();
    EXPECT_EQ(Bytes(after.data(), after.data() + after.length()), kExample);  // unchanged
    EXPECT_FALSE(s.toDeviceProperty(none));
}

TEST(PropertyBlock, FromBufferTakesEveryByteWhateverThePosition)
{
    utils::MemoryBuffer buffer;
    buffer.write(kExample.data(), kExample.size());
    // Moving the read position does not matter: fromBuffer still takes the buffer from its first
    // byte.
    buffer.seek_read(30);
    DevicePropertySerilize s;
    s.fromBuffer(buffer);
    const utils::MemoryBuffer copy = s.toBuffer();
    EXPECT_EQ(Bytes(copy.data(), copy.data() + copy.length()), kExample);
    // A block longer than its declared size is read within its whole length.
    Bytes longer = kExample;
    longer.push_back(0xEE);
    auto target = std::make_shared<DevicePropertyConfigWraper>();
    target->insert(20000, makeUnsigned("abc", 1, 0, 1000));
    // The extra byte past the declared total does not make the block fail, and its record still
    // applies.
    EXPECT_TRUE(applyBlock(longer, target));
    EXPECT_EQ(target->getPropertyFromName("abc")->GetProValueInt(), 102);
}

// Malformed blocks, each read from an exactly sized heap copy so that the
// address sanitizer catches any read outside it.
struct Malformed {
    const char* name;
    Bytes bytes;
    // accepted is what toDeviceProperty must return; in either case the test checks that delay and
    // ip keep their initial values.
    bool accepted;  // the header passes; then no record may apply
};

std::vector<Malformed> malformedBlocks()
{
    std::vector<Malformed> cases;
    BlockBuilder good;
    good.addU32(0, kDelayUtf8, 555);
    const Bytes base = good.build();  // one record at 32, table at the end
    // The single record starts at 32 and holds 16 + 18 + 4 = 38 bytes, so the table's only entry
    // sits at 70 and the block is 74 bytes.
    const size_t table = base.size() - 4;
    auto with = [&](size_t at, uint32_t v) {
        Bytes b = base;
        set32(b, at, v);
        return b;
    };
    cases.push_back({"empty", {}, false});
    // Nineteen bytes are too few even for the 20-byte header of a 40000 block.
    cases.push_back({"19 bytes", Bytes(base.begin(), base.begin() + 19), false});
    cases.push_back({"guard 40001", with(0, 40001), false});
    cases.push_back({"total beyond the block", with(8, static_cast<uint32_t>(base.size() + 1)), false});
    cases.push_back({"encoding 2", with(20, 2), false});
    cases.push_back({"table offset beyond the block", with(16, 0xFFFFFF00), true});
    cases.push_back({"count beyond the table", with(4, 2), true});
    // 0x40000001 x 4 wraps to 4 in 32 bits: offset + 4 x count would "fit".
    {
        Bytes b = with(4, 0x40000001);
        cases.push_back({"count that wraps 32-bit arithmetic", b, true});
    }
    cases.push_back({"record offset beyond the block", with(table, 0xFFFFFFF0), true});
    // The record would start 8 bytes before the end, but a record header needs 16 bytes.
    cases.push_back({"record header cut by the end", with(table, static_cast<uint32_t>(base.size() - 8)), true});
    // Word 12 of the record at 32 is its value offset; a value offset below 16 would put the value
    // inside the record's own header.
    cases.push_back({"value offset below 16", with(32 + 12, 8), true});
    cases.push_back({"name beyond the block", with(32 + 12, 0xFFFFFFF0), true});
    // A value offset of 40 puts the value at 72, two bytes before the end of the 74-byte block, so
    // the 4-byte value cannot fit.
    cases.push_back({"value beyond the block", with(32 + 12, static_cast<uint32_t>(base.size() - 32 - 2)), true});
    {
        BlockBuilder t;
        t.addText(kIpUtf8, "10.0.0.1");
        const Bytes text = t.build();
        Bytes small = text;
        // Word 0 of the record is its size; for text, the size fixes where the text ends, so a
        // size below the value offset would give negative length.
        set32(small, 32, 16);  // record size below the value offset
        cases.push_back({"text record size below its value offset", small, true});
        Bytes huge = text;
        set32(huge, 32, 0xFFFFFFFF);  // text running past the block
        cases.push_back({"text beyond the block", huge, true});
    }
    return cases;
}

TEST(PropertyBlock, MalformedBlocksAreRefusedWithoutReadingOutside)
{
    for (const Malformed& c : malformedBlocks()) {
        SCOPED_TRACE(c.name);
        auto target = readingContainer();
        utils::MemoryBuffer buffer;  // exactly sized copy
        // The buffer is sized to the case's length exactly, so the sanitizer can catch any byte
        // read past it; the copy is skipped for the empty case.
        buffer.set_length(c.bytes.size());
        if (!c.bytes.empty()) std::memcpy(buffer.data(), c.bytes.data(), c.bytes.size());
        DevicePropertySerilize reader;
        reader.fromBuffer(buffer);
        EXPECT_EQ(reader.toDeviceProperty(target), c.accepted);
        EXPECT_EQ(delayOf(*target), 100);
        EXPECT_EQ(ipOf(*target), "192.168.0.1");
    }
}

}  // namespace
