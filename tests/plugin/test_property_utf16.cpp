// The plug-in's UTF-16 property form against the run-time's narrow form:
// the same seven device properties give the same block bytes, and each form
// reads the other's blocks of encoding 1 (UTF-8) and 0 (GB18030).
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

#include "PropertyConfWide.h"
#include "StringConvert.h"

namespace {

using Narrow = std::string;
using NarrowContainer = DEVICE::BasicDevicePropertyConfigWraper<Narrow>;
using NarrowSerilize = DEVICE::BasicDevicePropertySerilize<Narrow>;

// The version that every property is inserted under. getPropertyVersionFromName must return it for
// any of the seven properties.
constexpr uint32_t kVersion = 20000;
// The upper bound of each number property is the full unsigned 32-bit range, so only the
// per-property minimum can refuse a value.
constexpr uint32_t kMax = 4294967295u;

// The seven device properties, with their keys in UTF-8 and as CString.
struct Keys {
    // Each key comes in two spellings. seven() picks one of them for each text type, so the narrow
    // and wide containers are built from one table in the same order.
    const char* utf8;
    const XCHAR* wide;
};
// Both spellings of a pair must name the same characters, the first as the UTF-8 bytes of the
// second. Otherwise the two forms would write different block bytes.
const Keys kDelay{"\xe9\x80\x9a\xe8\xae\xaf\xe7\xad\x89\xe5\xbe\x85\xe6\x97\xb6\xe9\x97\xb4",
                  _T("\u901a\u8baf\u7b49\u5f85\u65f6\u95f4")};
const Keys kRack{"\xe6\x9c\xba\xe6\x9e\xb6\xe5\x8f\xb7[Rack]", _T("\u673a\u67b6\u53f7[Rack]")};
const Keys kSlot{"\xe6\xa7\xbd\xe5\x8f\xb7[Slot]", _T("\u69fd\u53f7[Slot]")};
const Keys kIp{"IP\xe5\x9c\xb0\xe5\x9d\x80", _T("IP\u5730\u5740")};
const Keys kPort{"\xe7\xab\xaf\xe5\x8f\xa3\xe5\x8f\xb7", _T("\u7aef\u53e3\u53f7")};
const Keys kPassword{"PLC\xe5\xaf\x86\xe7\xa0\x81", _T("PLC\u5bc6\u7801")};
const Keys kSecure{"HMI\xe5\xae\x89\xe5\x85\xa8\xe9\x80\x9a\xe4\xbf\xa1", _T("HMI\u5b89\u5168\u901a\u4fe1")};
// The two items of the enum property. They are added in this order, so they are index 0 and index
// 1, and setting kOn gives integer value 1.
const Keys kOff{"0 - \xe5\x85\xb3\xe9\x97\xad", _T("0 - \u5173\u95ed")};
const Keys kOn{"1 - \xe5\xbc\x80\xe5\x90\xaf", _T("1 - \u5f00\u542f")};

// Registers the seven properties over text type Text (names through pick).
template <class Text, class Pick> std::shared_ptr<DEVICE::BasicDevicePropertyConfigWraper<Text>> seven(Pick pick)
{
    using namespace DEVICE;
    // Insertion order fixes the ids: delay 0, rack 1, slot 2, IP 3, port 4, password 5, secure 6.
    // gbBlock and getProIdFromName(kSecure) == 6 rely on this.
    auto c = std::make_shared<BasicDevicePropertyConfigWraper<Text>>();
    // Number properties are unsigned with a per-property minimum. The port's minimum is 1, so it
    // refuses 0; rack and slot accept 0.
    auto number = [&](const Keys& k, unsigned value, unsigned min) {
        c->insert(kVersion,
                  std::make_shared<BasicPropertyWraper<Text, unsigned int>>(
                      std::make_shared<BasicGeneralPropertyConfig<Text, unsigned int>>(pick(k), value, min, kMax)));
    };
    // String properties have no range, and the value is stored as given.
    auto text = [&](const Keys& k, const Text& value) {
        c->insert(kVersion, std::make_shared<BasicPropertyWraper<Text, BasicStringPropertyConfig<Text>>>(
                                std::make_shared<BasicStringPropertyConfig<Text>>(pick(k), value)));
    };
    number(kDelay, 2000, 1);
    number(kRack, 0, 0);
    number(kSlot, 0, 0);
    // The IP default is picked like a key, so each form receives it in its own text type.
    text(kIp, pick(Keys{"192.168.0.1", _T("192.168.0.1")}));
    number(kPort, 102, 1);
    // The password starts empty, as a default-constructed Text.
    text(kPassword, Text());
    // The enum starts at index 0, which is kOff once the items below are added.
    auto secure = std::make_shared<BasicEnumPropertyConfig<Text>>(pick(kSecure), 0);
    secure->addItem(pick(kOff));
    secure->addItem(pick(kOn));
    c->insert(kVersion, std::make_shared<BasicPropertyWraper<Text, BasicEnumPropertyConfig<Text>>>(secure));
    return c;
}

std::shared_ptr<NarrowContainer> narrowSeven()
{
    return seven<Narrow>([](const Keys& k) { return Narrow(k.utf8); });
}
std::shared_ptr<DevicePropertyConfigWraper> wideSeven()
{
    return seven<CString>([](const Keys& k) { return CString(k.wide); });
}

// Serializes a container into a plain byte vector, so the blocks of the two forms can be compared
// with EXPECT_EQ. A failed fromDeviceProperty is recorded as a test failure, but the bytes are
// still returned.
template <class Serilize, class Container> std::vector<uint8_t> blockOf(const std::shared_ptr<Container>& c)
{
    Serilize s;
    EXPECT_TRUE(s.fromDeviceProperty(c));
    const utils::MemoryBuffer buffer = s.toBuffer();
    return std::vector<uint8_t>(buffer.data(), buffer.data() + buffer.size());
}

// The reverse of blockOf: it copies the bytes into a MemoryBuffer, parses them, then applies them
// to c. The value returned is the result of toDeviceProperty.
template <class Serilize, class Container>
bool readBlock(const std::vector<uint8_t>& bytes, std::shared_ptr<Container> c)
{
    utils::MemoryBuffer buffer;
    buffer.write(bytes.data(), bytes.size());
    Serilize s;
    s.fromBuffer(buffer);
    return s.toDeviceProperty(c);
}

// Non-default values, set the same way in both forms.
void setValues(NarrowContainer& n, DevicePropertyConfigWraper& w)
{
    // Both forms get the same values in the same order, so their blocks must stay equal byte for
    // byte.
    n.getPropertyFromName(kDelay.utf8)->SetProValueInt(500);
    w.getPropertyFromName(kDelay.wide)->SetProValueInt(500);
    n.setValue(Narrow(kIp.utf8), Narrow("10.0.0.7"));
    w.setValue(CString(kIp.wide), CString(_T("10.0.0.7")));
    // The text "pw" plus one non-ASCII character, in UTF-8 here and in UTF-16 below. It checks
    // that values are re-encoded as well as keys.
    n.setValue(Narrow(kPassword.utf8), Narrow("pw\xe4\xb8\xad"));
    w.setValue(CString(kPassword.wide), CString(_T("pw\u4e2d")));
    n.getPropertyFromName(kPort.utf8)->SetProValueInt(4840);
    w.getPropertyFromName(kPort.wide)->SetProValueInt(4840);
    // The enum is set by item text: the narrow form takes the UTF-8 item and the wide form the
    // CString item.
    n.getPropertyFromName(kSecure.utf8)->SetProValueStr(kOn.utf8);
    w.getPropertyFromName(kSecure.wide)->SetProValueStrW(kOn.wide);
}

// Checks the values that setValues made, read through the wide API. The enum is checked by index,
// where 1 is kOn.
void expectValues(const DevicePropertyConfigWraper& w)
{
    EXPECT_EQ(w.getPropertyFromName(kDelay.wide)->GetProValueInt(), 500);
    EXPECT_EQ(w.getPropertyFromName(kIp.wide)->GetProValueStrW(), _T("10.0.0.7"));
    EXPECT_EQ(w.getPropertyFromName(kPassword.wide)->GetProValueStrW(), _T("pw\u4e2d"));
    EXPECT_EQ(w.getPropertyFromName(kPort.wide)->GetProValueInt(), 4840);
    EXPECT_EQ(w.getPropertyFromName(kSecure.wide)->GetProValueInt(), 1);
}

// The same checks through the narrow API, with the texts compared as UTF-8 bytes.
void expectValues(const NarrowContainer& n)
{
    EXPECT_EQ(n.getPropertyFromName(kDelay.utf8)->GetProValueInt(), 500);
    EXPECT_EQ(n.getPropertyFromName(kIp.utf8)->GetProValueStr(), "10.0.0.7");
    EXPECT_EQ(n.getPropertyFromName(kPassword.utf8)->GetProValueStr(), "pw\xe4\xb8\xad");
    EXPECT_EQ(n.getPropertyFromName(kPort.utf8)->GetProValueInt(), 4840);
    EXPECT_EQ(n.getPropertyFromName(kSecure.utf8)->GetProValueInt(), 1);
}

// The encoding-0 block of an older writer: names and texts in GB18030 and
// the header's encoding word (offset 20) 0.
std::vector<uint8_t> gbBlock()
{
    // Builds the seven properties with keys converted by Utf8ToGbk, so the names stored in the
    // block are in the older writer's encoding.
    auto gb = seven<Narrow>([](const Keys& k) {
        std::string bytes;
        utils::Utf8ToGbk(k.utf8, bytes);
        return bytes;
    });
    // Values are converted too, because string values go into the block as they are stored.
    auto set = [&](const char* utf8Key, const char* utf8Value) {
        std::string key, value;
        utils::Utf8ToGbk(utf8Key, key);
        utils::Utf8ToGbk(utf8Value, value);
        gb->setValue(key, value);
    };
    // Numbers are set by id (delay 0, port 4, secure 6). The converted names are not the UTF-8
    // keys that the other helpers look up.
    gb->getPropertyFromProId(0)->SetProValueInt(500);
    set(kIp.utf8, "10.0.0.7");
    set(kPassword.utf8, "pw\xe4\xb8\xad");
    gb->getPropertyFromProId(4)->SetProValueInt(4840);
    gb->getPropertyFromProId(6)->SetProValueInt(1);
    // The narrow serializer still marks the block as UTF-8 (byte 20 is 1). Overwriting that byte
    // with 0 makes readers decode the names and texts as encoding 0.
    std::vector<uint8_t> bytes = blockOf<NarrowSerilize>(gb);
    EXPECT_EQ(bytes.at(20), 1);
    bytes[20] = 0;
    return bytes;
}

TEST(PropertyUtf16, BothFormsWriteTheSameBytes)
{
    auto n = narrowSeven();
    auto w = wideSeven();
    // With defaults alone the blocks already match. The extra parentheses keep the template commas
    // out of the macro arguments.
    EXPECT_EQ((blockOf<NarrowSerilize>(n)), (blockOf<DevicePropertySerilize>(w)));  // defaults
    setValues(*n, *w);
    const std::vector<uint8_t> bytes = blockOf<DevicePropertySerilize>(w);
    EXPECT_EQ(blockOf<NarrowSerilize>(n), bytes);
    // Offset 20 is the header's encoding word, and 1 means UTF-8.
    EXPECT_EQ(bytes.at(20), 1);  // encoding: UTF-8
    EXPECT_GT(bytes.size(), 32u);
}

TEST(PropertyUtf16, EachFormReadsTheOthersBlocks)
{
    auto n = narrowSeven();
    auto w = wideSeven();
    setValues(*n, *w);
    const std::vector<uint8_t> fromWide = blockOf<DevicePropertySerilize>(w);
    const std::vector<uint8_t> fromNarrow = blockOf<NarrowSerilize>(n);

    // Readers start from fresh defaults, so each value that expectValues checks must come from the
    // block.
    auto wideReader = wideSeven();
    ASSERT_TRUE(readBlock<DevicePropertySerilize>(fromNarrow, wideReader));
    expectValues(*wideReader);
    auto narrowReader = narrowSeven();
    ASSERT_TRUE(readBlock<NarrowSerilize>(fromWide, narrowReader));
    expectValues(*narrowReader);

    // The same encoding-0 block must be readable by both forms. Each form converts the names back
    // so they match its own keys.
    const std::vector<uint8_t> gb = gbBlock();
    auto wideFromGb = wideSeven();
    ASSERT_TRUE(readBlock<DevicePropertySerilize>(gb, wideFromGb));
    expectValues(*wideFromGb);
    auto narrowFromGb = narrowSeven();
    ASSERT_TRUE(readBlock<NarrowSerilize>(gb, narrowFromGb));
    expectValues(*narrowFromGb);
}

TEST(PropertyUtf16, WideOperationsOfTheThreeKinds)
{
    auto w = wideSeven();
    auto secure = w->getPropertyFromName(kSecure.wide);
    ASSERT_NE(secure, nullptr);
    EXPECT_EQ(secure->GetProValueStrW(), kOff.wide);
    // The trailing space makes the text equal no item, so the index stays 0.
    secure->SetProValueStrW(CString(kOn.wide) + _T(" "));  // equals no item: unchanged
    EXPECT_EQ(secure->GetProValueInt(), 0);
    secure->SetProValueStrW(kOn.wide);
    EXPECT_EQ(secure->GetProValueInt(), 1);
    // The wide item list holds both items in insertion order.
    ASSERT_EQ(secure->GetEumListW().size(), 2u);
    EXPECT_EQ(secure->GetEumListW()[1], kOn.wide);
    // No notes were given when the property was built, so the wide notes are empty.
    EXPECT_TRUE(secure->GetProNotesW().IsEmpty());

    auto port = w->getPropertyFromName(kPort.wide);
    // A number property has neither a text value nor an item list.
    EXPECT_TRUE(port->GetProValueStrW().IsEmpty());  // numbers carry no text
    EXPECT_TRUE(port->GetEumListW().empty());
    // Full-width digits are not parsed as a number, so the port keeps its default of 102.
    port->SetProValueStrW(_T("\uff11\uff12"));  // full-width digits are no number
    EXPECT_EQ(port->GetProValueInt(), 102);
    // The port's minimum is 1, so 0 is refused as well.
    port->SetProValueStrW(_T("0"));  // below the range: refused
    EXPECT_EQ(port->GetProValueInt(), 102);
    EXPECT_EQ(port->GetProNameW(), kPort.wide);

    // A value carries a CString text in this form.
    const ADT::Value text(CString(_T("x")));
    // A Value built from a CString keeps the text and reports no number.
    EXPECT_EQ(text.text(), _T("x"));
    EXPECT_FALSE(text.hasNumber());

    // Id 6 is the seventh insert.
    EXPECT_EQ(w->getProIdFromName(kSecure.wide), 6u);
    EXPECT_EQ(w->getProIdFromName(_T("none")), DEVICE::PROPERTY_UNKNOWN);
    EXPECT_EQ(w->getPropertyVersionFromName(kIp.wide), kVersion);
    // setValue with the name of a number property answers PROPERTY_NOT_FOUND and does not set it.
    EXPECT_EQ(w->setValue(CString(kPort.wide), CString(_T("1"))), DEVICE::PROPERTY_NOT_FOUND);
    // A null property and a property already in the container are each refused with their own
    // code.
    EXPECT_EQ(w->insert(kVersion, nullptr), DEVICE::PROPERTY_NULL);
    EXPECT_EQ(w->insert(kVersion, w->getPropertyFromProId(0)), DEVICE::PROPERTY_EXISTS);
}

TEST(PropertyUtf16, NarrowOperationsSpeakTheAnsiCodePage)
{
    // The narrow API of the wide form converts through the ANSI code page. The case selects code
    // page 1252 and is skipped where that page cannot be selected.
    const UINT saved = GetAnsiCodePage();
    if (!SetAnsiCodePage(1252) && GetAnsiCodePage() != 1252) GTEST_SKIP() << "ANSI code page is " << saved;
    auto w = wideSeven();
    auto ip = w->getPropertyFromName(kIp.wide);
    // The two characters after "IP" are not in code page 1252, so each becomes '?'.
    EXPECT_EQ(ip->GetProName(), "IP??");  // outside code page 1252
    // The narrow value is read as code page 1252, stored as UTF-16, and converts back to the same
    // bytes.
    ip->SetProValueStr("caf\xe9");
    EXPECT_EQ(ip->GetProValueStrW(), _T("caf\u00e9"));
    EXPECT_EQ(ip->GetProValueStr(), "caf\xe9");
    const auto map = w->getPropertyConstMap();
    EXPECT_EQ(map.count("IP??"), 1u);

    // A narrow-only source of data type 2 gives its text through the ANSI code page.
    auto narrow = std::make_shared<DEVICE::BasicPropertyWraper<Narrow, DEVICE::BasicStringPropertyConfig<Narrow>>>(
        std::make_shared<DEVICE::BasicStringPropertyConfig<Narrow>>("x", "na\xefve"));
    // Only the value of the narrow-text source is taken. The lookup below still finds the property
    // under kPassword, not under the source's name "x".
    EXPECT_TRUE(w->setPropertyFromName(kPassword.wide, narrow));
    EXPECT_EQ(w->getPropertyFromName(kPassword.wide)->GetProValueStrW(), _T("na\u00efve"));
    // Restores the saved code page so that later cases see the original one.
    SetAnsiCodePage(saved);
}

TEST(PropertyUtf16, NameOutsideTheCodePageSurvivesTheBlock)
{
    // This name cannot be written as narrow text in any single code page without loss. The block
    // must still carry it in a form that reads back.
    auto w = std::make_shared<DevicePropertyConfigWraper>();
    const CString name(_T("\u0e01\u4e2d"));  // Thai and Chinese: in no single ANSI code page
    w->insert(kVersion, std::make_shared<PropertyWraper<DEVICE::StringPropertyConfig>>(
                            std::make_shared<DEVICE::StringPropertyConfig>(name, CString(_T("v")))));
    const std::vector<uint8_t> bytes = blockOf<DevicePropertySerilize>(w);
    auto back = std::make_shared<DevicePropertyConfigWraper>();
    back->insert(kVersion, std::make_shared<PropertyWraper<DEVICE::StringPropertyConfig>>(
                               std::make_shared<DEVICE::StringPropertyConfig>(name, CString())));
    // The reader is built with the same wide name and an empty value, so the value "v" can only
    // have come from the block.
    ASSERT_TRUE(readBlock<DevicePropertySerilize>(bytes, back));
    EXPECT_EQ(back->getPropertyFromName(name)->GetProValueStrW(), _T("v"));
    // The narrow name still shows '?', while the value arrives under the full wide name. The block
    // is therefore not matched by the lossy narrow name.
    EXPECT_NE(back->getPropertyFromName(name)->GetProName().find('?'), std::string::npos);
}

}  // namespace
