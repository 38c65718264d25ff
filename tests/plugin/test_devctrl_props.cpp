// The S7plus device control: identity, the seven properties (kinds, defaults,
// checks), their display names in both UI languages, the masked password,
// the parent communication defaults and the custom command.
#include <gtest/gtest.h>

#include "LangStrings.h"
#include "WinStringConvert.h"
#include "support/DevCtrlFixture.h"

using namespace devctrlfx;
using DEVICE::stProperty;
using DEVICE::stPropertyWide;
using SiemensS7Plus::kPropertyKeys;

namespace {

// Each test gets a new control made from the directory of its own plug-in folder. Members are
// destroyed in reverse order, so the control goes before the folder it was built from.
class DevCtrlProps : public ::testing::Test {
protected:
    void SetUp() override { control = makeControl(folder.dir()); }
    // Reads the property straight from the store by its fixed key, not by its shown name. The
    // password test relies on this to see the real value while every host read path gives the
    // mask.
    std::shared_ptr<stPropertyWide> byKey(int id)
    {
        return control->PropertyStore()->getPropertyFromName(CString(kPropertyKeys[id]));
    }
    // SvrSetProperty's way: a clone of the shown property takes the text.
    bool setText(const CString& name, const CString& text)
    {
        // Under the English UI a stored key names nothing here. Returning false at this point
        // keeps the clone below from touching a null property.
        const auto shown = control->GetPropertyByNameW(name);
        if (!shown) return false;
        auto clone = std::dynamic_pointer_cast<stPropertyWide>(shown->clone());
        // Only the copy takes the text. The stored value changes only if SetPropertyByNameW
        // accepts the copy; a refused copy leaves the old value in place.
        clone->SetProValueStrW(text);
        return control->SetPropertyByNameW(name, clone);
    }

    PluginFolder folder;
    Control control;
};

TEST_F(DevCtrlProps, Identity)
{
    // A new control reports fixed identity values, and both display names come from the same
    // language string.
    EXPECT_EQ("varnel", control->GetDevName());
    EXPECT_EQ(N(LANG_STR_DRVNAME), N(control->GetDevDisplayNameW()));
    EXPECT_EQ(N(LANG_STR_DRVNAME), N(control->GetDevDisplayName2W()));
    EXPECT_EQ("8.0.1.27", control->GetDevVersion());
    EXPECT_EQ(30000, control->GetDevDataVersion());
    EXPECT_EQ(100, control->GetInterfaceVersion());
    EXPECT_EQ(0, control->GetCtrlState());
    EXPECT_EQ(0, control->GetDevInfoParam1());
    EXPECT_EQ(0, control->GetDevInfoParam2());
}

// One row per property. The id is both the index into the key table and the expected property id;
// the value is the default written as text.
struct PropertyCase {
    int id;
    uint32_t kind;
    const char* value;  // the default as text
    const char* english;
};

TEST_F(DevCtrlProps, SevenPropertiesWithTheirDefaultsUnderFixedKeys)
{
    const PropertyCase cases[] = {
        {0, stProperty::PRO_DATA_UNSIGNED, "2000", "Send Delay Time"},
        {1, stProperty::PRO_DATA_UNSIGNED, "0", "PLC Rack"},
        {2, stProperty::PRO_DATA_UNSIGNED, "0", "PLC Slot"},
        {3, stProperty::PRO_DATA_STRING, "192.168.0.1", "PLC IP Address"},
        {4, stProperty::PRO_DATA_UNSIGNED, "102", "PLC Port"},
        {5, stProperty::PRO_DATA_STRING, "", "PLC Password"},
        {6, stProperty::PRO_DATA_ENUM, "0 - 关闭", "HMI Secure Communication"},
    };
    // Exactly seven properties are stored, so a new property needs a row in the cases as well.
    const auto all = control->PropertyStore()->getProperties();
    ASSERT_EQ(7u, all.size());
    for (const PropertyCase& c : cases) {
        SCOPED_TRACE(c.english);
        const auto p = byKey(c.id);
        ASSERT_TRUE(p);
        EXPECT_EQ(uint32_t(c.id), control->PropertyStore()->getProIdFromName(CString(kPropertyKeys[c.id])));
        // Every property carries version 20000, whatever its kind.
        EXPECT_EQ(20000u, control->PropertyStore()->getPropertyVersionFromName(CString(kPropertyKeys[c.id])));
        EXPECT_EQ(c.kind, p->GetProDataType());
        // Unsigned properties are compared as their number in decimal text; the others by their
        // wide text. For example, GetProValueInt of 2000 becomes "2000".
        const std::string value =
            c.kind == stProperty::PRO_DATA_UNSIGNED ? std::to_string(p->GetProValueInt()) : N(p->GetProValueStrW());
        EXPECT_EQ(c.value, value);
    }
    // Under an English UI the host sees the display names, in the same order.
    if (!PluginFolder::setChinese(false)) GTEST_SKIP() << "the UI language is not English here";
    // Strings are loaded again after the switch so that the display names follow the new language.
    LoadLanguageStrings();
    const auto shown = control->GetPropertiesW();
    ASSERT_EQ(7u, shown.size());
    // shown is indexed by id, so the host list keeps the key order.
    for (const PropertyCase& c : cases) EXPECT_EQ(c.english, N(shown[size_t(c.id)]->GetProNameW()));
}

TEST_F(DevCtrlProps, ChineseUiShowsTheKeys)
{
    if (!PluginFolder::setChinese(true)) GTEST_SKIP() << "the UI language is not Chinese here";
    // With no separate display store under the Chinese UI, the host sees the stored keys
    // themselves as names.
    EXPECT_EQ(nullptr, control->GetDisplayProperties());
    const auto shown = control->GetPropertiesW();
    ASSERT_EQ(7u, shown.size());
    for (int i = 0; i < 7; ++i) EXPECT_EQ(N(CString(kPropertyKeys[i])), N(shown[size_t(i)]->GetProNameW()));
    // Setting the enum by its item text stores the item's number: the item beginning "1 - " is
    // stored as 1.
    EXPECT_TRUE(setText(CString(kPropertyKeys[6]), W("1 - 开启")));
    EXPECT_EQ(1, byKey(6)->GetProValueInt());
}

TEST_F(DevCtrlProps, EnglishNamesSetTheStoredKeysAndTheEnglishItemsAreAccepted)
{
    if (!PluginFolder::setChinese(false)) GTEST_SKIP() << "the UI language is not English here";
    LoadLanguageStrings();
    // The English display name sends the write to the stored port key, so byKey(4) then reads
    // 4102.
    EXPECT_TRUE(setText(W("PLC Port"), W("4102")));
    EXPECT_EQ(4102, byKey(4)->GetProValueInt());
    const auto secure = control->GetPropertyByNameW(W("HMI Secure Communication"));
    ASSERT_TRUE(secure);
    // Under English the enum offers English items; an item written back is stored as its number
    // and is read back as the item text.
    EXPECT_EQ((std::vector<std::string>{"0 - OFF", "1 - ON"}),
              (std::vector<std::string>{N(secure->GetEumListW()[0]), N(secure->GetEumListW()[1])}));
    EXPECT_TRUE(setText(W("HMI Secure Communication"), W("1 - ON")));
    EXPECT_EQ(1, byKey(6)->GetProValueInt());
    EXPECT_EQ("1 - ON", N(control->GetPropertyByNameW(W("HMI Secure Communication"))->GetProValueStrW()));
    // The stored key itself names nothing for the host under this UI.
    EXPECT_EQ(nullptr, control->GetPropertyByNameW(CString(kPropertyKeys[4])));
}

TEST_F(DevCtrlProps, ChecksRefuseValuesAndKeepTheOldOne)
{
    // The return of setChinese is ignored; shownName gives the name for whichever language is in
    // effect.
    PluginFolder::setChinese(true);
    const CString delay = W(shownName(0));
    struct Case {
        const char* text;
        int expect;
    } cases[] = {{"0", 2000}, {"-1", 2000}, {"abc", 2000}, {"12x", 2000}, {"4294967296", 2000}, {"1500", 1500}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // The return value is not checked; the stored value alone shows whether the text was
        // taken.
        setText(delay, W(c.text));
        EXPECT_EQ(c.expect, byKey(0)->GetProValueInt());
    }
}

TEST_F(DevCtrlProps, PasswordIsMaskedWhereverTheHostReadsIt)
{
    PluginFolder::setChinese(false);
    LoadLanguageStrings();
    for (bool chinese : {false, true}) {
        SCOPED_TRACE(chinese ? "Chinese UI" : "English UI");
        // If a language cannot be set, only that pass is skipped; the other pass still runs.
        if (!PluginFolder::setChinese(chinese)) continue;
        LoadLanguageStrings();
        const CString name = chinese ? CString(kPropertyKeys[5]) : W("PLC Password");
        ASSERT_TRUE(setText(name, W("s3cret")));
        EXPECT_EQ("s3cret", N(byKey(5)->GetProValueStrW()));
        // All four read paths give the mask while byKey shows the real text: wide list, wide by
        // name, narrow list and narrow by name.
        const std::string mask = N(CString(DEVICE::kSecretMask));
        EXPECT_EQ(mask, N(control->GetPropertiesW()[5]->GetProValueStrW()));
        EXPECT_EQ(mask, N(control->GetPropertyByNameW(name)->GetProValueStrW()));
        EXPECT_EQ(mask, control->GetProperties()[5]->GetProValueStr());
        std::string ansi;
        if (WideToAnsi(name, ansi) == TEXT_CONVERT_OK) {  // the narrow slots speak the ANSI code page
            const auto narrow = control->GetPropertyByName(ansi);
            ASSERT_TRUE(narrow);
            EXPECT_EQ(mask, narrow->GetProValueStr());
        }
        // The mask handed back leaves the password as it is.
        EXPECT_TRUE(setText(name, CString(DEVICE::kSecretMask)));
        EXPECT_EQ("s3cret", N(byKey(5)->GetProValueStrW()));
        // The stored property is untouched by what was shown.
        ASSERT_TRUE(setText(name, W("other")));
        EXPECT_EQ("other", N(byKey(5)->GetProValueStrW()));
        // An empty password reads back as empty under its shown name, not as the mask.
        ASSERT_TRUE(setText(name, W("")));
        EXPECT_EQ("", N(control->GetPropertyByNameW(name)->GetProValueStrW()));
    }
}

TEST_F(DevCtrlProps, ParentDefaultsAndCustomCommand)
{
    DEVICE::stComConfig record;
    // A new control fills the parent record with fixed addresses, port 48898 and parameters 0, 1
    // and 0.
    control->GetParentConfig(record);
    EXPECT_EQ("169.254.1.1", record.strAddress1);
    EXPECT_EQ("169.254.1.190", record.strAddress2);
    EXPECT_EQ((std::vector<int>{48898, 0, 1, 0}),
              (std::vector<int>{record.nPort, record.nParam1, record.nParam2, record.nParam3}));
    DEVICE::stComConfig dev;
    dev.nPort = 7;
    // The returned record keeps the port it was given: 7 in, 7 out.
    EXPECT_EQ(7, control->GetDevConfig(dev).nPort);
    // Exactly one custom command is offered, the tag import, and it has id 0.
    const auto list = control->GetCustomUIListW();
    ASSERT_EQ(1u, list.size());
    EXPECT_EQ(N(LANG_STR_TAGIMPORT), N(list[0].name));
    EXPECT_EQ(0, list[0].id);
    // Another id is ignored and answered true.
    EXPECT_TRUE(control->ShowCustomUIW({LANG_STR_TAGIMPORT, 1}));
}

}  // namespace
