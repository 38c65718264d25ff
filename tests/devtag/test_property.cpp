// Device property model: configurations, wrappers and the container.
#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "PropertyConf.h"
#include "support/PropertyFactories.h"

namespace {

using DEVICE::EnumPropertyConfig;
using DEVICE::GeneralPropertyConfig;
using DEVICE::stProperty;
using DEVICE::StringPropertyConfig;

using proptest::makeEnum;
using proptest::makeString;
using proptest::makeUnsigned;

// The device's seven properties under their stored keys, in registration order.
const char* const kKeys[] = {
    "\xe9\x80\x9a\xe8\xae\xaf\xe7\xad\x89\xe5\xbe\x85\xe6\x97\xb6\xe9\x97\xb4",  // 通讯等待时间
    "\xe6\x9c\xba\xe6\x9e\xb6\xe5\x8f\xb7[Rack]",                                // 机架号[Rack]
    "\xe6\xa7\xbd\xe5\x8f\xb7[Slot]",                                            // 槽号[Slot]
    "IP\xe5\x9c\xb0\xe5\x9d\x80",                                                // IP地址
    "\xe7\xab\xaf\xe5\x8f\xa3\xe5\x8f\xb7",                                      // 端口号
    "PLC\xe5\xaf\x86\xe7\xa0\x81",                                               // PLC密码
    "HMI\xe5\xae\x89\xe5\x85\xa8\xe9\x80\x9a\xe4\xbf\xa1",                       // HMI安全通信
};

// Registers seven properties under version 20000. Ids 0 to 6 follow the order of these calls, so
// two containers built from different name lists still match id by id.
std::shared_ptr<DevicePropertyConfigWraper> sevenProperties(const std::vector<std::string>& names)
{
    auto c = std::make_shared<DevicePropertyConfigWraper>();
    EXPECT_EQ(c->insert(20000, makeUnsigned(names[0], 100, 0, 60000)), 0);
    EXPECT_EQ(c->insert(20000, makeUnsigned(names[1], 0, 0, 7)), 0);
    EXPECT_EQ(c->insert(20000, makeUnsigned(names[2], 1, 0, 31)), 0);
    EXPECT_EQ(c->insert(20000, makeString(names[3], "192.168.0.1")), 0);
    EXPECT_EQ(c->insert(20000, makeUnsigned(names[4], 102, 1, 65535)), 0);
    EXPECT_EQ(c->insert(20000, makeString(names[5], "")), 0);
    EXPECT_EQ(c->insert(20000, makeEnum(names[6], 0, {"0 - OFF", "1 - ON"})), 0);
    return c;
}

TEST(PropertyValue, EachReadingComesOnlyFromWhatWasSet)
{
    ADT::Value v(-1);
    // A Value holds a number and a text separately. -1 read as unsigned gives 4294967295, the same
    // 32 bits.
    EXPECT_EQ(v.asUnsigned(), 4294967295u);  // int and unsigned share their bits
    EXPECT_EQ(v.asDouble(), -1.0);
    v = std::string("text");
    EXPECT_EQ(v.text(), "text");
    EXPECT_EQ(v.asInt(), -1);  // assigning a text leaves the number
    v = 2.5;
    uint32_t u = 0;
    // 2.5 is not integral, so getUnsigned refuses it. 7.0 is integral and gives 7.
    EXPECT_FALSE(v.getUnsigned(u));  // not integral
    EXPECT_EQ(v.text(), "text");
    v = 7.0;
    EXPECT_TRUE(v.getUnsigned(u));
    EXPECT_EQ(u, 7u);
    const ADT::Value textOnly(std::string("x"));
    // A value built from text alone has no number; its numeric readings are 0.
    EXPECT_FALSE(textOnly.hasNumber());
    EXPECT_EQ(textOnly.asUnsigned(), 0u);
    EXPECT_EQ(textOnly.asDouble(), 0.0);
}

TEST(PropertyConfig, KindsAndTheirChecks)
{
    GeneralPropertyConfig<unsigned int> port("port", 102, 1, 65535);
    EXPECT_EQ(port.getPropertyType(), 1u);
    EXPECT_EQ(port.getPropertyState(), DEVICE::IPropertyConfig::PROPERTY_STATE_NORMAL);
    // The range 1 to 65535 is inclusive, so 0 and 65536 are refused. A text-only value carries no
    // number and is refused as well.
    EXPECT_FALSE(port.setValue(ADT::Value(0u)));
    EXPECT_FALSE(port.setValue(ADT::Value(65536u)));
    EXPECT_FALSE(port.setValue(ADT::Value(std::string("80"))));  // a text carries no number
    EXPECT_TRUE(port.setValue(ADT::Value(80u)));
    EXPECT_EQ(port.getValue().asUnsigned(), 80u);
    EXPECT_EQ(port.getDefaultValue().asUnsigned(), 102u);
    // The state is stored as given, even 9, outside the named states.
    port.setPropertyState(static_cast<DEVICE::IPropertyConfig::PropertyState>(9));
    EXPECT_EQ(static_cast<uint32_t>(port.getPropertyState()), 9u);

    EnumPropertyConfig onOff("secure", 0);
    EXPECT_EQ(onOff.getPropertyType(), 4u);
    // An enumerated configuration accepts an index only below its item count. It refuses an exact
    // duplicate item but keeps one that differs only in case, so index 1 is valid and 2 is not.
    EXPECT_FALSE(onOff.setValue(ADT::Value(0u)));  // no items: every index refused
    EXPECT_TRUE(onOff.addItem("off"));
    EXPECT_TRUE(onOff.addItem("OFF"));  // differs in case: kept
    EXPECT_FALSE(onOff.addItem("off"));
    EXPECT_EQ(onOff.getItems(), (std::vector<std::string>{"off", "OFF"}));
    EXPECT_TRUE(onOff.setValue(ADT::Value(1u)));
    EXPECT_FALSE(onOff.setValue(ADT::Value(2u)));

    StringPropertyConfig ip("ip", "1.2.3.4");
    EXPECT_EQ(ip.getPropertyType(), 3u);
    // A string configuration accepts any text.
    EXPECT_TRUE(ip.setValue(ADT::Value(std::string("anything"))));
    EXPECT_EQ(ip.getValue().text(), "anything");
}

TEST(PropertyWraper, UnsignedProperty)
{
    auto p = makeUnsigned("rack", 5, 1, 0xFFFFFFFF);
    // The wrapper reports data type 0 for unsigned, while the configuration behind it reports 1.
    EXPECT_EQ(p->GetProDataType(), 0u);
    EXPECT_EQ(p->GetProName(), "rack");
    p->SetProValueInt(0);  // below min: refused
    EXPECT_EQ(p->GetProValueInt(), 5);
    // -1 reinterpreted as 4294967295 lies inside the range 1 to 0xFFFFFFFF, so it is accepted.
    p->SetProValueInt(-1);  // taken as 4294967295
    EXPECT_EQ(static_cast<uint32_t>(p->GetProValueInt()), 4294967295u);
    EXPECT_EQ(p->GetProValueDouble(), 4294967295.0);
    EXPECT_EQ(p->GetProValueStr(), "");  // a number carries no text
    EXPECT_EQ(p->GetRange(), std::make_pair(1.0, 4294967295.0));
    EXPECT_TRUE(p->GetEumList().empty());
    EXPECT_EQ(p->GetProNotes(), "");
    // An unregistered property answers 2 and an id of 0.
    EXPECT_EQ(p->GetProRw(), 2u);
    EXPECT_EQ(p->GetProId(), 0u);
}

TEST(PropertyWraper, NumbersFromTextAndDoubleAreConvertedStrictly)
{
    auto p = makeUnsigned("delay", 100, 0, 0xFFFFFFFF);
    struct TextCase {
        const char* text;
        bool accepted;
        uint32_t value;
    };
    // Only plain decimal digits that fit 32 bits are accepted. Signs, blanks, hex, empty text and
    // values past 4294967295 are refused, leaving the 100 set before.
    const TextCase texts[] = {
        {"250", true, 250},       {"0", true, 0},     {"4294967295", true, 4294967295u},
        {"4294967296", false, 0}, {"-1", false, 0},   {" 7", false, 0},
        {"7 ", false, 0},         {"12a", false, 0},  {"", false, 0},
        {"+5", false, 0},         {"0x10", false, 0}, {"99999999999", false, 0},
    };
    for (const TextCase& c : texts) {
        SCOPED_TRACE(c.text);
        p->SetProValueInt(100);
        p->SetProValueStr(c.text);
        EXPECT_EQ(static_cast<uint32_t>(p->GetProValueInt()), c.accepted ? c.value : 100u);
    }
    struct DoubleCase {
        double value;
        bool accepted;
    };
    // A double is accepted only if it is finite, integral and between 0 and 4294967295.
    const DoubleCase doubles[] = {
        {5.0, true},
        {4294967295.0, true},
        {5.5, false},
        {-1.0, false},
        {4294967296.0, false},
        {std::numeric_limits<double>::quiet_NaN(), false},
        {std::numeric_limits<double>::infinity(), false},
    };
    for (const DoubleCase& c : doubles) {
        SCOPED_TRACE(c.value);
        p->SetProValueInt(100);
        p->SetProValueDouble(c.value);
        EXPECT_EQ(p->GetProValueDouble(), c.accepted ? c.value : 100.0);
    }
}

TEST(PropertyWraper, EnumeratedProperty)
{
    auto empty = makeEnum("none", 0, {});
    EXPECT_EQ(empty->GetProValueStr(), "");
    EXPECT_TRUE(empty->GetEumList().empty());
    // With no items, index 0 is refused and the text reading stays empty.
    empty->SetProValueInt(0);
    EXPECT_EQ(empty->GetProValueStr(), "");

    auto p = makeEnum("secure", 0, {"0 - OFF", "1 - ON"});
    EXPECT_EQ(p->GetProDataType(), 3u);
    EXPECT_EQ(p->GetProValueStr(), "0 - OFF");
    // Text sets the index only on an exact match, spaces and case included. Index 2 of two items
    // is refused, so the value stays 1.
    p->SetProValueStr("1 - ON");
    EXPECT_EQ(p->GetProValueInt(), 1);
    p->SetProValueStr("1 - ON ");  // trailing blank: no item
    EXPECT_EQ(p->GetProValueInt(), 1);
    p->SetProValueStr("0 - off");  // case matters
    EXPECT_EQ(p->GetProValueInt(), 1);
    p->SetProValueInt(2);
    EXPECT_EQ(p->GetProValueInt(), 1);
    EXPECT_EQ(p->GetEumList(), (std::vector<std::string>{"0 - OFF", "1 - ON"}));
    // Enumerated properties report the range (0, 0).
    EXPECT_EQ(p->GetRange(), std::make_pair(0.0, 0.0));
}

TEST(PropertyWraper, StringProperty)
{
    auto p = makeString("ip", "192.168.0.1");
    // A string property reports type 2 and answers 0 for its numeric readings.
    EXPECT_EQ(p->GetProDataType(), 2u);
    EXPECT_EQ(p->GetProValueStr(), "192.168.0.1");
    EXPECT_EQ(p->GetProValueInt(), 0);  // no number behind a text
    EXPECT_EQ(p->GetProValueDouble(), 0.0);
    p->SetProValueStr("10.0.0.2");
    EXPECT_EQ(p->GetProValueStr(), "10.0.0.2");
    // Setting a number, int or double, leaves the text empty.
    p->SetProValueInt(5);
    EXPECT_EQ(p->GetProValueStr(), "");
    p->SetProValueStr("x");
    p->SetProValueDouble(1.5);
    EXPECT_EQ(p->GetProValueStr(), "");
}

TEST(PropertyWraper, CloneIsIndependent)
{
    const std::shared_ptr<stProperty> originals[] = {makeUnsigned("u", 3, 0, 10), makeEnum("e", 0, {"a", "b"}),
                                                     makeString("s", "one")};
    for (const auto& original : originals) {
        // Clones start equal in name, type, items, range and value. Changing a clone does not
        // reach its original, as the three checks after the loop show.
        auto copy = original->clone();
        ASSERT_TRUE(copy);
        EXPECT_EQ(copy->GetProName(), original->GetProName());
        EXPECT_EQ(copy->GetProDataType(), original->GetProDataType());
        EXPECT_EQ(copy->GetEumList(), original->GetEumList());
        EXPECT_EQ(copy->GetRange(), original->GetRange());
        EXPECT_EQ(copy->GetProValueInt(), original->GetProValueInt());
        EXPECT_EQ(copy->GetProValueStr(), original->GetProValueStr());
    }
    auto u = originals[0]->clone();
    u->SetProValueInt(9);
    EXPECT_EQ(u->GetProValueInt(), 9);
    EXPECT_EQ(originals[0]->GetProValueInt(), 3);
    auto e = originals[1]->clone();
    e->SetProValueStr("b");
    EXPECT_EQ(e->GetProValueInt(), 1);
    EXPECT_EQ(originals[1]->GetProValueInt(), 0);
    auto t = originals[2]->clone();
    t->SetProValueStr("two");
    EXPECT_EQ(t->GetProValueStr(), "two");
    EXPECT_EQ(originals[2]->GetProValueStr(), "one");
}

TEST(PropertyWraper, WithoutConfigurationEverythingIsEmpty)
{
    // Without a configuration every reading is empty or zero and setters change nothing, yet clone
    // still answers a non-null wrapper.
    PropertyWraper<unsigned int> p(nullptr);
    EXPECT_EQ(p.GetProName(), "");
    EXPECT_EQ(p.GetProValueInt(), 0);
    p.SetProValueInt(3);
    p.SetProValueStr("4");
    EXPECT_EQ(p.GetProValueInt(), 0);
    EXPECT_TRUE(p.clone());
}

TEST(DevicePropertyConfigWraper, RegistrationGivesIdsInOrder)
{
    std::vector<std::string> keys(std::begin(kKeys), std::end(kKeys));
    auto c = sevenProperties(keys);
    // The container reports encoding 1. getProperties answers registration order, so index i
    // matches id i.
    EXPECT_EQ(c->getEncoding(), 1u);
    const auto all = c->getProperties();
    ASSERT_EQ(all.size(), 7u);
    for (uint32_t id = 0; id < 7; ++id) {
        SCOPED_TRACE(keys[id]);
        EXPECT_EQ(all[id]->GetProName(), keys[id]);
        EXPECT_EQ(c->getProIdFromName(keys[id]), id);
        EXPECT_EQ(c->getPropertyFromProId(id), c->getPropertyFromName(keys[id]));
        EXPECT_EQ(c->getPropertyVersionFromName(keys[id]), 20000u);
    }
    EXPECT_EQ(c->getPropertyFromProId(7), nullptr);
    EXPECT_EQ(c->getPropertyFromName("nope"), nullptr);
    // An unknown name answers 0xFFFFFFFF for both id and version, and null for the property.
    EXPECT_EQ(c->getProIdFromName("nope"), 0xFFFFFFFFu);
    EXPECT_EQ(c->getPropertyVersionFromName("nope"), 0xFFFFFFFFu);
    const auto map = c->getPropertyConstMap();
    EXPECT_EQ(map.size(), 7u);
    EXPECT_EQ(map.at(keys[3])->GetProValueStr(), "192.168.0.1");

    // Same name again: 1, and nothing changes; a null pointer: 4.
    EXPECT_EQ(c->insert(30000, makeString(keys[0], "other")), 1);
    EXPECT_EQ(c->insert(20000, nullptr), 4);
    EXPECT_EQ(c->getProperties().size(), 7u);
    EXPECT_EQ(c->getPropertyVersionFromName(keys[0]), 20000u);
    EXPECT_EQ(c->getPropertyFromName(keys[0])->GetProDataType(), 0u);
}

TEST(DevicePropertyConfigWraper, SetValueByNameChecksTheDataType)
{
    auto c = sevenProperties(std::vector<std::string>(std::begin(kKeys), std::end(kKeys)));
    EXPECT_EQ(c->setValue(kKeys[4], 8080), 0);
    EXPECT_EQ(c->getPropertyFromName(kKeys[4])->GetProValueInt(), 8080);
    // setValue answers 0 whenever the value's type fits the property, even if the property's own
    // check refuses it: 70000 is above 65535.
    EXPECT_EQ(c->setValue(kKeys[4], 70000), 0);  // the setter ran; the check refused
    EXPECT_EQ(c->getPropertyFromName(kKeys[4])->GetProValueInt(), 8080);
    // Text into an unsigned property, a double (no property takes one), an int into a string
    // property and an unknown name all answer 3.
    EXPECT_EQ(c->setValue(kKeys[4], std::string("1")), 3);  // text into unsigned
    EXPECT_EQ(c->getPropertyFromName(kKeys[4])->GetProValueInt(), 8080);
    EXPECT_EQ(c->setValue(kKeys[4], 1.0), 3);  // no double property
    // An int is the right type for an enumerated property. Index 5 is refused and the index stays
    // 0.
    EXPECT_EQ(c->setValue(kKeys[6], 5), 0);    // enumerated: 0 even when refused
    EXPECT_EQ(c->getPropertyFromName(kKeys[6])->GetProValueInt(), 0);
    EXPECT_EQ(c->setValue(kKeys[3], std::string("10.1.1.1")), 0);
    EXPECT_EQ(c->getPropertyFromName(kKeys[3])->GetProValueStr(), "10.1.1.1");
    EXPECT_EQ(c->setValue(kKeys[3], 1), 3);
    EXPECT_EQ(c->setValue("missing", 1), 3);
}

TEST(DevicePropertyConfigWraper, TwoContainersInTheSameOrderCorrespondById)
{
    // Stored keys in one container, display names in the other, registered in
    // the same order: values cross by id.
    const std::vector<std::string> keys(std::begin(kKeys), std::end(kKeys));
    const std::vector<std::string> display = {"Send delay", "Rack",         "Slot",      "IP address",
                                              "Port",       "PLC password", "HMI secure"};
    auto stored = sevenProperties(keys);
    auto shown = sevenProperties(display);
    stored->setValue(keys[0], 250);
    stored->setValue(keys[3], std::string("10.0.0.9"));
    stored->setValue(keys[6], 1);
    for (const std::string& key : keys) {
        const uint32_t id = stored->getProIdFromName(key);
        ASSERT_NE(id, 0xFFFFFFFFu);
        // Copying by id works because both containers were filled in the same order. The
        // enumerated index 1 shows as "1 - ON" on the other side.
        EXPECT_TRUE(shown->setPropertyFromProId(id, stored->getPropertyFromProId(id)));
    }
    EXPECT_EQ(shown->getPropertyFromName("Send delay")->GetProValueInt(), 250);
    EXPECT_EQ(shown->getPropertyFromName("IP address")->GetProValueStr(), "10.0.0.9");
    EXPECT_EQ(shown->getPropertyFromName("HMI secure")->GetProValueStr(), "1 - ON");

    // And back by name.
    shown->setValue("Port", 502);
    EXPECT_TRUE(stored->setPropertyFromName(keys[4], shown->getPropertyFromName("Port")));
    EXPECT_EQ(stored->getPropertyFromName(keys[4])->GetProValueInt(), 502);

    // A null source, id 7 beyond the seven registered and an unknown name each answer false.
    EXPECT_FALSE(stored->setPropertyFromName(keys[4], nullptr));
    EXPECT_FALSE(stored->setPropertyFromProId(7, shown->getPropertyFromProId(0)));
    EXPECT_FALSE(stored->setPropertyFromName("missing", shown->getPropertyFromProId(0)));
}

TEST(DevicePropertyConfigWraper, CopyFollowsTheSourceType)
{
    auto c = std::make_shared<DevicePropertyConfigWraper>();
    c->insert(20000, makeString("ip", "1.2.3.4"));
    // An unsigned source calls the target's int setter: a string target empties.
    EXPECT_TRUE(c->setPropertyFromName("ip", makeUnsigned("n", 5, 0, 10)));
    EXPECT_EQ(c->getPropertyFromName("ip")->GetProValueStr(), "");
    EXPECT_TRUE(c->setPropertyFromName("ip", makeString("s", "5.6.7.8")));
    EXPECT_EQ(c->getPropertyFromName("ip")->GetProValueStr(), "5.6.7.8");
}

}  // namespace
