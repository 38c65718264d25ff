// The property model and block over a second text type, the way the plug-in
// builds its UTF-16 form: the same templates, another PropertyTextTraits, and
// a record interface with extra wide operations implemented over the
// wrappers' text accessors.
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

#include "PropertyConfSerilize.h"
#include "StringConvert.h"

namespace widetest {

// A wide record interface: the narrow slots plus wide ones.
class stPropertyWide : public DEVICE::stProperty {
public:
    // The wide slots mirror the narrow name, value-text and item-list accessors of stProperty in
    // UTF-16, so a caller holding this interface can work in either text form.
    virtual std::u16string GetProNameW() const = 0;
    virtual std::u16string GetProValueStrW() const = 0;
    virtual void SetProValueStrW(const std::u16string& text) = 0;
    virtual std::vector<std::u16string> GetEumListW() const = 0;
};

// Implements the wide slots over a wrapper's text accessors.
template <class W> class WideOps : public stPropertyWide {
public:
    // Each wide slot forwards to the wrapper's own text accessor, so the wrapper template supplies
    // the UTF-16 text and this class adds no state of its own.
    std::u16string GetProNameW() const override { return self().nameText(); }
    std::u16string GetProValueStrW() const override { return self().valueText(); }
    void SetProValueStrW(const std::u16string& text) override { self_().setValueText(text); }
    std::vector<std::u16string> GetEumListW() const override { return self().itemsText(); }

private:
    // W is the wrapper that takes WideOps<W> as its base, as the Base alias in the traits below
    // sets up, so the downcast reaches the object that holds nameText, valueText, setValueText and
    // itemsText.
    const W& self() const { return static_cast<const W&>(*this); }
    W& self_() { return static_cast<W&>(*this); }
};

}  // namespace widetest

namespace DEVICE {
// The traits tie the templates to std::u16string: records expose stPropertyWide, wrappers get
// WideOps as their base, and the narrow form of any text is UTF-8.
template <> struct PropertyTextTraits<std::u16string> {
    using Interface = widetest::stPropertyWide;
    template <class W> using Base = widetest::WideOps<W>;

    static std::string toNarrow(const std::u16string& t)
    {
        std::string s;
        utils::UnicodeToUtf8(t, s);
        return s;
    }
    static std::u16string fromNarrow(const std::string& s)
    {
        std::u16string t;
        utils::Utf8ToUnicode(s, t);
        return t;
    }
    static std::u16string nameOf(const Interface& p) { return p.GetProNameW(); }
    // A source that has the wide interface hands over its UTF-16 value directly; any other record
    // is read through its narrow text, taken as UTF-8. CopiesFromNarrowOnlySourcesThroughTheirText
    // exercises the second path.
    static std::u16string textOf(const stProperty& p)
    {
        if (const auto* wide = dynamic_cast<const widetest::stPropertyWide*>(&p)) return wide->GetProValueStrW();
        return fromNarrow(p.GetProValueStr());
    }
    static void setText(Interface& p, const std::u16string& t) { p.SetProValueStrW(t); }
    // Numbers are parsed from the narrow form, so the wide side applies the same strict unsigned
    // rules as the narrow side.
    static bool parseUnsigned(const std::u16string& t, uint32_t& out) { return parseUnsignedStrict(toNarrow(t), out); }
    static std::string toUtf8(const std::u16string& t) { return toNarrow(t); }
    // Bytes read from a block use the checked conversion, so invalid UTF-8 makes this return false
    // rather than giving partial text.
    static bool fromUtf8(const std::string& bytes, std::u16string& t) { return utils::tryUtf8ToUnicode(bytes, t); }
    static bool gbToUtf8(const std::string& in, std::string& out) { return utils::tryGbkToUtf8(in, out); }
};
}  // namespace DEVICE

namespace {

using Text = std::u16string;
using WideContainer = DEVICE::BasicDevicePropertyConfigWraper<Text>;
using WideSerilize = DEVICE::BasicDevicePropertySerilize<Text>;
template <class T> using WideWraper = DEVICE::BasicPropertyWraper<Text, T>;
using WideEnum = DEVICE::BasicEnumPropertyConfig<Text>;
using WideString = DEVICE::BasicStringPropertyConfig<Text>;
using WideUnsigned = DEVICE::BasicGeneralPropertyConfig<Text, unsigned int>;

const Text kDelay = u"\u901a\u8baf\u7b49\u5f85\u65f6\u95f4";  // 通讯等待时间
const Text kSecure = u"HMI\u5b89\u5168\u901a\u4fe1";          // HMI安全通信
const Text kIp = u"IP\u5730\u5740";                           // IP地址

std::shared_ptr<WideContainer> wideDevice()
{
    auto c = std::make_shared<WideContainer>();
    // All three properties are registered under version 20000; the unsigned delay starts at 100
    // and accepts 0 to 60000.
    c->insert(20000, std::make_shared<WideWraper<unsigned int>>(std::make_shared<WideUnsigned>(kDelay, 100, 0, 60000)));
    c->insert(20000, std::make_shared<WideWraper<WideString>>(std::make_shared<WideString>(kIp, u"192.168.0.1")));
    auto secure = std::make_shared<WideEnum>(kSecure, 0);
    secure->addItem(u"0 - \u5173\u95ed");  // 0 - 关闭
    secure->addItem(u"1 - \u5f00\u542f");  // 1 - 开启
    c->insert(20000, std::make_shared<WideWraper<WideEnum>>(secure));
    return c;
}

TEST(PropertyWide, WideOperationsOverTheSameModel)
{
    auto c = wideDevice();
    auto secure = c->getPropertyFromName(kSecure);
    ASSERT_TRUE(secure);
    secure->SetProValueStrW(u"1 - \u5f00\u542f");
    EXPECT_EQ(secure->GetProValueInt(), 1);
    // The trailing blank makes the text match neither item, so the enumerated value stays at 1
    // instead of going back to 0.
    secure->SetProValueStrW(u"0 - \u5173\u95ed ");  // trailing blank: no item
    EXPECT_EQ(secure->GetProValueInt(), 1);
    EXPECT_EQ(secure->GetEumListW().size(), 2u);
    // The narrow name accessor still works on the wide record and answers the name in its UTF-8
    // bytes.
    EXPECT_EQ(secure->GetProName(), "HMI\xe5\xae\x89\xe5\x85\xa8\xe9\x80\x9a\xe4\xbf\xa1");
    auto delay = c->getPropertyFromName(kDelay);
    // The unsigned property answers empty value text, yet setting its text to "250" below is
    // parsed as a number.
    EXPECT_EQ(delay->GetProValueStrW(), u"");
    delay->SetProValueStrW(u"250");
    EXPECT_EQ(delay->GetProValueInt(), 250);
    EXPECT_EQ(c->setValue(kIp, Text(u"10.0.0.1")), 0);
    EXPECT_EQ(c->getPropertyFromName(kIp)->GetProValueStrW(), u"10.0.0.1");
    // The enumerated property was registered third and answers id 2, so ids follow registration
    // order counting from zero.
    EXPECT_EQ(c->getProIdFromName(kSecure), 2u);
}

TEST(PropertyWide, WritesTheSameBytesAsTheNarrowForm)
{
    auto wide = wideDevice();
    wide->setValue(kDelay, 2500);
    wide->setValue(kIp, Text(u"10.0.0.7"));
    wide->setValue(kSecure, 1);

    // The narrow container is built with the same versions, values and ranges, and with names
    // converted to UTF-8, so the two writers have the same records to encode.
    auto narrow = std::make_shared<DevicePropertyConfigWraper>();
    narrow->insert(20000, std::make_shared<PropertyWraper<unsigned int>>(
                              std::make_shared<DEVICE::GeneralPropertyConfig<unsigned int>>(
                                  DEVICE::PropertyTextTraits<Text>::toNarrow(kDelay), 2500, 0, 60000)));
    narrow->insert(20000, std::make_shared<PropertyWraper<DEVICE::StringPropertyConfig>>(
                              std::make_shared<DEVICE::StringPropertyConfig>(
                                  DEVICE::PropertyTextTraits<Text>::toNarrow(kIp), "10.0.0.7")));
    auto secure = std::make_shared<DEVICE::EnumPropertyConfig>(DEVICE::PropertyTextTraits<Text>::toNarrow(kSecure), 1);
    secure->addItem("0 - \xe5\x85\xb3\xe9\x97\xad");
    secure->addItem("1 - \xe5\xbc\x80\xe5\x90\xaf");
    narrow->insert(20000, std::make_shared<PropertyWraper<DEVICE::EnumPropertyConfig>>(secure));

    WideSerilize wideWriter;
    ASSERT_TRUE(wideWriter.fromDeviceProperty(wide));
    DevicePropertySerilize narrowWriter;
    ASSERT_TRUE(narrowWriter.fromDeviceProperty(narrow));
    const utils::MemoryBuffer a = wideWriter.toBuffer();
    const utils::MemoryBuffer b = narrowWriter.toBuffer();
    // Comparing lengths first stops the test early with a short message before the byte-by-byte
    // comparison.
    ASSERT_EQ(a.length(), b.length());
    EXPECT_EQ(std::vector<uint8_t>(a.data(), a.data() + a.length()),
              std::vector<uint8_t>(b.data(), b.data() + b.length()));

    // And the wide reader restores them.
    utils::MemoryBuffer bytes = narrowWriter.toBuffer();
    WideSerilize reader;
    // A block from the narrow writer is read by the wide reader into a fresh wide device; the
    // names match because the wide names convert to the same UTF-8 bytes.
    reader.fromBuffer(bytes);
    auto target = wideDevice();
    ASSERT_TRUE(reader.toDeviceProperty(target));
    EXPECT_EQ(target->getPropertyFromName(kDelay)->GetProValueInt(), 2500);
    EXPECT_EQ(target->getPropertyFromName(kIp)->GetProValueStrW(), u"10.0.0.7");
    EXPECT_EQ(target->getPropertyFromName(kSecure)->GetProValueInt(), 1);
}

TEST(PropertyWide, CopiesFromNarrowOnlySourcesThroughTheirText)
{
    auto wide = wideDevice();
    std::shared_ptr<const DEVICE::stProperty> narrowSource =
        std::make_shared<PropertyWraper<DEVICE::StringPropertyConfig>>(
            std::make_shared<DEVICE::StringPropertyConfig>("x", "172.16.0.1"));
    // The source's own name "x" plays no part: the record registered as kIp takes only the value,
    // read as text from a source that has no wide interface.
    EXPECT_TRUE(wide->setPropertyFromName(kIp, narrowSource));
    EXPECT_EQ(wide->getPropertyFromName(kIp)->GetProValueStrW(), u"172.16.0.1");
    auto clone = wide->getPropertyFromName(kIp)->clone();
    // The clone keeps the wide interface, so copies made inside the container can still be used
    // through stPropertyWide.
    ASSERT_TRUE(dynamic_cast<widetest::stPropertyWide*>(clone.get()));  // same kind
}

}  // namespace
