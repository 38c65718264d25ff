// The 25 exports as the development environment calls them: channel records
// and their identifier-safe names, deletes, strict property texts, the
// masked password, null host pointers, records without a control, and the
// saved data through the host's archive.
#include <gtest/gtest.h>

#include "DevEnvHost.h"
#include "LangStrings.h"
#include "OwnerArchive.h"
#include "SvrExports.h"
#include "interface_wraper.h"
#include "support/DevCtrlFixture.h"

using namespace devctrlfx;
using SiemensS7Plus::kPropertyKeys;

namespace {

// A fixture with two host records. TearDown calls SvrExitDevRun on both, whether or not a test
// initialized them.
class SvrExports : public ::testing::Test {
protected:
    // The Chinese UI is selected before each test, so the property names and items shown to the
    // host are the Chinese ones unless a test switches to English.
    void SetUp() override { PluginFolder::setChinese(true); }
    void TearDown() override
    {
        SvrExitDevRun(&record);
        SvrExitDevRun(&other);
    }
    // Valid only after SvrInitDevSet. The casts assume that pDevCtrl points at an interface_wraper
    // around the device control, and unwrap it.
    Control::element_type& control(SvrDevRecord& r)
    {
        using Wrapper = DEVICE::interface_wraper<SiemensS7Plus::SiemensS7PlusDeviceCtrl>;
        return static_cast<Wrapper*>(static_cast<DEVICE::DevCtrlInterface*>(r.pDevCtrl))->wrapped();
    }
    // Initializes the record, loads the tag tree, then adds each path. A path the tree does not
    // accept stops the test through the ASSERT.
    void withChannels(const std::vector<std::string>& paths)
    {
        ASSERT_EQ(1, SvrInitDevSet(&record));
        loadTags(control(record));
        for (const std::string& p : paths) ASSERT_TRUE(control(record).AddChannelByPath(W(p)));
    }
    // Looks a property up by its shown name in the parallel arrays from SvrGetProperty. It returns
    // "?" when the name is absent, which no expected value equals.
    std::string property(const char* name)
    {
        CStringArray names, values;
        CBoolArray flags;
        EXPECT_EQ(1, SvrGetProperty(&record, &names, &values, &flags));
        for (int i = 0; i < names.GetSize(); ++i)
            if (N(names[i]) == name) return N(values[i]);
        return "?";
    }
    // Sends parallel name and value arrays in row order, and returns SvrSetProperty's answer
    // unchanged.
    int setProperty(const std::vector<std::pair<std::string, std::string>>& rows)
    {
        CStringArray names, values;
        for (const auto& r : rows) {
            names.Add(W(r.first));
            values.Add(W(r.second));
        }
        return SvrSetProperty(&record, &names, &values);
    }

    PluginFolder folder;
    SvrDevRecord record;
    SvrDevRecord other;
};

// Each character that cannot appear in an identifier becomes '_', and doubled underscores
// collapse. For example "x__y" gives "x_y", "x___y" gives "x__y", and "m(1):n" gives "m_1__n" and
// then "m_1_n".
TEST(SvrIdentifierName, Table)
{
    const std::pair<const char*, const char*> cases[] = {
        {"DB1.a[0,1]", "DB1_a_0_1_"}, {"a.b", "a_b"},        {"x__y", "x_y"},     {"x___y", "x__y"},
        {"a b\tc", "a_b_c"},          {"\"DB\".x", "_DB_x"}, {"m(1):n", "m_1_n"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.second, N(VarnelExports::identifierName(W(c.first), CString(), 3))) << c.first;
    // With an empty first argument, the second argument is used as the source of the name.
    EXPECT_EQ("DB1_a_b", N(VarnelExports::identifierName(CString(), W("DB1.a:b"), 0)));
    // A 600-character name is cut to 494 characters and "_0007" is appended, which gives 499
    // characters. The 0007 is the third argument, 7, as four digits.
    const CString longName = W(std::string(600, 'q'));
    const std::string cut = N(VarnelExports::identifierName(longName, CString(), 7));
    EXPECT_EQ(std::string(494, 'q') + "_0007", cut);
}

TEST(SvrNumbers, StrictUnsignedAndDouble)
{
    // An expected value of -1 marks a text that must fail. Only decimal and 0x/0X hex in
    // 0..4294967295 are accepted; signs, spaces, fractions, bad hex digits and overflow fail.
    const std::pair<const char*, long long> cases[] = {
        {"12", 12},  {"0X1F", 31},       {"0x1f", 31}, {"0", 0},     {"4294967295", 4294967295LL},
        {"-1", -1},  {"4294967296", -1}, {"abc", -1},  {"", -1},     {"0x", -1},
        {"1 2", -1}, {"0x1G", -1},       {"+5", -1},   {"12.5", -1},
    };
    for (const auto& c : cases) {
        // out starts at 77 and is compared only when parsing succeeds.
        uint32_t out = 77;
        const bool ok = VarnelExports::parseUnsignedText(W(c.first), out);
        EXPECT_EQ(c.second >= 0, ok) << c.first;
        if (ok) EXPECT_EQ(uint32_t(c.second), out) << c.first;
    }
    double d = 0;
    // parseDoubleText needs the whole text to be a number, so trailing characters and an empty
    // text fail.
    EXPECT_TRUE(VarnelExports::parseDoubleText(W("2.5"), d));
    EXPECT_EQ(2.5, d);
    EXPECT_FALSE(VarnelExports::parseDoubleText(W("2.5x"), d));
    EXPECT_FALSE(VarnelExports::parseDoubleText(W(""), d));
}

TEST_F(SvrExports, ChannelRecordsOfEveryChannel)
{
    withChannels({"PLC.DB1.Flag", "PLC.DB1.Arr[2]", "PLC.DB2.Level"});
    CIntArray none;
    CChlInfoArray out;
    // An empty index array asks for every channel, and the answer counts the records written.
    EXPECT_EQ(3, SvrGetChlInfo(&record, &none, &out));
    ASSERT_EQ(3, out.GetSize());
    EXPECT_EQ(1, out[0].m_nTypeClass);  // BOOL
    EXPECT_EQ(2, out[1].m_nTypeClass);
    EXPECT_EQ("PLC.DB1.Arr[2]", N(out[1].m_strFullName));
    EXPECT_EQ((std::vector<int>{1, 0, -1, -1, 1, 2}),
              (std::vector<int>{out[1].m_nIndex, out[1].m_nOption1, out[1].m_nOption2, out[1].m_nOption3,
                                out[1].m_nMode1, out[1].m_nMode2}));
    EXPECT_FALSE(out[1].m_strIdentifierName.IsEmpty());
    // npos compares equal to -1, because -1 converts to the largest size_t. So the identifier name
    // contains none of ".[]".
    EXPECT_EQ(-1, N(out[1].m_strIdentifierName).find_first_of(".[]"));
    // A path the tree does not know: type class -2, the path as both names.
    loadTags(control(record), false);
    // Index 2 asks for the third channel alone.
    CIntArray one;
    one.Add(2);
    EXPECT_EQ(1, SvrGetChlInfo(&record, &one, &out));
    EXPECT_EQ(-2, out[0].m_nTypeClass);
    EXPECT_EQ("PLC.DB2.Level", N(out[0].m_strFullName));
    EXPECT_EQ("PLC.DB2.Level", N(out[0].m_strChannelName));
    EXPECT_EQ("PLC_DB2_Level", N(out[0].m_strIdentifierName));
}

// The host adds leaves only, a leaf in another accepted spelling under the
// tree's own text. A structure, an array or a path that names nothing gets 0
// and changes nothing: the channels stay, and so do refused bytes.
TEST_F(SvrExports, TheHostAddsOnlyLeaves)
{
    struct Row {
        const char* path;
        int answer;
        std::vector<std::string> channels;
    };
    // Each row gives the path sent, the expected answer, and the channel list afterwards. Only the
    // rows that name a leaf answer 3 and add a channel.
    const Row rows[] = {
        {"PLC.DB1.Count", 3, {"PLC.DB1.Speed", "PLC.DB1.Count"}},
        {"PLC.DB1.Arr[01]", 3, {"PLC.DB1.Speed", "PLC.DB1.Arr[1]"}},
        {"PLC.DB1", 0, {"PLC.DB1.Speed"}},
        {"PLC.DB1.Arr", 0, {"PLC.DB1.Speed"}},
        {"PLC.no.such", 0, {"PLC.DB1.Speed"}},
    };
    withChannels({"PLC.DB1.Speed"});
    CByteArray config;
    ASSERT_TRUE(control(record).SerializeConfig(config, false));
    auto s = sectionsOf(blobAround(bytesOf(config)));
    // An extra section 0xFFFF is added to the saved config, so loading these bytes is refused.
    s[0xFFFF] = Bytes(64, 0x10);
    const Bytes refused = containerOf(s);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.path);
        SvrDevRecord device;
        ASSERT_EQ(1, SvrInitDevSet(&device));
        loadTags(control(device));
        ASSERT_TRUE(control(device).AddChannelByPath(W("PLC.DB1.Speed")));
        CByteArray in;
        toArray(refused, in);
        // Loading refused bytes fails. The control keeps them and writes them back unchanged until
        // a leaf is added.
        ASSERT_FALSE(control(device).SerializeConfig(in, true));
        SChlInfo channel;
        channel.m_strFullName = W(row.path);
        // Adding a leaf replaces the kept data: afterwards the control no longer keeps the refused
        // bytes and saves its own. Rows that answer 0 leave both the kept data and the saved bytes
        // as they were.
        EXPECT_EQ(row.answer, SvrSetChlInfo(&device, &channel));
        EXPECT_EQ(row.channels, channelPaths(control(device)));
        EXPECT_EQ(row.answer == 0, control(device).KeepsRefusedData());
        CByteArray out;
        EXPECT_TRUE(control(device).SerializeConfig(out, false));
        EXPECT_EQ(row.answer == 0, bytesOf(out) == refused);
        SvrExitDevRun(&device);
    }
}

TEST_F(SvrExports, DuplicateDeleteIndicesDeleteOnce)
{
    withChannels({"PLC.DB1.Speed", "PLC.DB1.Count", "PLC.DB1.Flag", "PLC.DB1.Arr[0]", "PLC.DB1.Arr[1]"});
    CIntArray indices;
    // 3 and 1 are valid and 3 repeats, while 9 and -1 are out of range. Channels 1 and 3 go,
    // leaving channels 0, 2 and 4.
    for (int i : {3, 1, 3, 9, -1}) indices.Add(i);
    EXPECT_EQ(1, SvrDeleteChlInfo(&record, &indices));
    EXPECT_EQ((std::vector<std::string>{"PLC.DB1.Speed", "PLC.DB1.Flag", "PLC.DB1.Arr[1]"}),
              channelPaths(control(record)));
    // The host's index array comes back sorted ascending.
    EXPECT_EQ((std::vector<int>{-1, 1, 3, 3, 9}),
              (std::vector<int>{indices[0], indices[1], indices[2], indices[3], indices[4]}));
    CIntArray none;
    // An empty index list deletes every channel.
    EXPECT_EQ(1, SvrDeleteChlInfo(&record, &none));
    EXPECT_EQ(0u, control(record).GetChannelCount());
}

TEST_F(SvrExports, PropertyTextsAreStrictAndShownUnsigned)
{
    // Shown names of the port (id 4) and the rack (id 1).
    const std::string port = shownName(4);
    const std::string rack = shownName(1);
    // Texts are trimmed and read as unsigned decimal or hex. A text that fails still answers 1 but
    // leaves the last accepted value, 31, in place.
    const std::pair<const char*, const char*> cases[] = {
        {" 0X1F ", "31"}, {"12", "12"}, {"0x1f", "31"}, {"abc", "31"}, {"-1", "31"}, {"", "31"}, {"99999999999", "31"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(1, setProperty({{port, c.first}})) << c.first;
        EXPECT_EQ(c.second, property(port.c_str())) << c.first;
    }
    // The rack's range reaches the top of the 32-bit range, and the value is shown unsigned rather
    // than as -1.
    EXPECT_EQ(1, setProperty({{rack, "4294967295"}}));
    EXPECT_EQ("4294967295", property(rack.c_str()));
    // An unknown name answers 0; the names before it stay set.
    EXPECT_EQ(0, setProperty({{port, "7"}, {"no such", "1"}, {rack, "3"}}));
    EXPECT_EQ("7", property(port.c_str()));
    EXPECT_EQ("4294967295", property(rack.c_str()));
}

TEST_F(SvrExports, PasswordIsMaskedAndTheMaskSetBackChangesNothing)
{
    const std::string key = shownName(5);
    // The password reads back as the mask. Sending the mask back counts as no change, so the
    // stored password stays.
    EXPECT_EQ(1, setProperty({{key, "geheim"}}));
    EXPECT_EQ(N(CString(DEVICE::kSecretMask)), property(key.c_str()));
    EXPECT_EQ(1, setProperty({{key, N(CString(DEVICE::kSecretMask))}}));
    EXPECT_EQ("geheim", N(control(record).PropertyStore()->getPropertyFromProId(5)->GetProValueStrW()));
    CStringArray names, values;
    CBoolArray flags;
    ASSERT_EQ(1, SvrGetProperty(&record, &names, &values, &flags));
    // No value returned to the host contains the password.
    for (int i = 0; i < values.GetSize(); ++i) EXPECT_EQ(std::string::npos, N(values[i]).find("geheim"));
    // The flags run parallel to the names: secure (id 6) is flagged and the password (id 5) is
    // not.
    EXPECT_TRUE(flags[6]);
    EXPECT_FALSE(flags[5]);
}

TEST_F(SvrExports, EnglishUiListsAndAcceptsTheEnglishItems)
{
    // The test is skipped when English cannot be selected.
    if (!PluginFolder::setChinese(false)) GTEST_SKIP();
    CString name = W("HMI Secure Communication");
    CStringArray items;
    items.Add(W("kept"));
    // The items are appended after what the array held, so "kept" stays at index 0 and "1 - ON" is
    // at index 2.
    EXPECT_EQ(1, SvrEnumPropertyValue(&record, &name, &items));
    ASSERT_EQ(3, items.GetSize());
    EXPECT_EQ("1 - ON", N(items[2]));
    EXPECT_EQ(1, setProperty({{"HMI Secure Communication", "1 - ON"}}));
    EXPECT_EQ("1 - ON", property("HMI Secure Communication"));
    EXPECT_EQ(1, control(record).PropertyStore()->getPropertyFromProId(6)->GetProValueInt());
}

TEST_F(SvrExports, NullHostPointersAnswerZero)
{
    // Each export checks its host pointers before use and answers 0. None of these calls creates a
    // control, so record.pDevCtrl stays null.
    EXPECT_EQ(0, SvrInitDevSet(nullptr));
    EXPECT_EQ(0, SvrGetProperty(&record, nullptr, nullptr, nullptr));
    EXPECT_EQ(0, SvrSetProperty(&record, nullptr, nullptr));
    EXPECT_EQ(0, SvrEnumPropertyValue(&record, nullptr, nullptr));
    EXPECT_EQ(0, SvrDoHelp(nullptr, nullptr));
    EXPECT_EQ(0, SvrGetDevInfo(nullptr, nullptr, nullptr, 0, nullptr));
    EXPECT_EQ(0, SvrGetDevVersionEx(nullptr, nullptr, nullptr));
    EXPECT_EQ(0, SvrGetParentCofig(nullptr));
    EXPECT_EQ(0, SvrEditProperties(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr));
    EXPECT_EQ(0, SvrGetCofigPro(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr));
    EXPECT_EQ(0, SvrGetCustomUI(nullptr, nullptr));
    EXPECT_EQ(0, SvrSetChlInfo(&record, nullptr));
    EXPECT_EQ(0, SvrGetChlInfo(&record, nullptr, nullptr));
    EXPECT_EQ(0, SvrDeleteChlInfo(&record, nullptr));
    EXPECT_EQ(0, SvrShowCustomUI(&record, nullptr));
    EXPECT_EQ(0, SvrSaveDevData(nullptr));
    EXPECT_EQ(0, SvrExitDevRun(nullptr));
    EXPECT_EQ(nullptr, record.pDevCtrl);
}

TEST_F(SvrExports, ExportsThatNeedAControlDoNotCreateOne)
{
    CIntArray none;
    CChlInfoArray out;
    SChlInfo channel;
    CString command = LANG_STR_TAGIMPORT;
    // Without SvrInitDevSet there is no control, and these exports answer 0 rather than create
    // one. SvrSaveDevData answers 1 with nothing to save.
    EXPECT_EQ(0, SvrGenerate(&record));
    EXPECT_EQ(0, SvrGetChlInfo(&record, &none, &out));
    EXPECT_EQ(0, SvrDeleteChlInfo(&record, &none));
    EXPECT_EQ(0, SvrSetChlInfo(&record, &channel));
    EXPECT_EQ(0, SvrShowCustomUI(&record, &command));
    EXPECT_EQ(1, SvrSaveDevData(&record));
    EXPECT_EQ(nullptr, record.pDevCtrl);
}

TEST_F(SvrExports, FixedAnswers)
{
    CString name, file;
    int a = 5, b = 6;
    // Index 2 is past the last entry: the answer is 0, both numbers are reset from 5 and 6 to 0,
    // and the file text is empty. Index 1 fills the file name.
    EXPECT_EQ(0, SvrGetDevInfo(&name, &a, &b, 2, &file));
    EXPECT_EQ(N(LANG_STR_DRVNAME), N(name));
    EXPECT_EQ((std::pair<int, int>(0, 0)), std::make_pair(a, b));
    EXPECT_TRUE(file.IsEmpty());
    EXPECT_EQ(1, SvrGetDevInfo(&name, &a, &b, 1, &file));
    EXPECT_EQ("varnelE.drv", N(file));
    double v = 0, s = 1;
    int format = 0;
    EXPECT_EQ(1, SvrGetDevVersionEx(&v, &s, &format));
    EXPECT_EQ((std::tuple<double, double, int>(8.0127, 0.0, 30000)), std::make_tuple(v, s, format));
    CString topic;
    int context = 0;
    EXPECT_EQ(1, SvrDoHelp(&topic, &context));
    EXPECT_EQ("varnel", N(topic));
    EXPECT_EQ(0x7D4B13EE, context);
    DEVICE::SvrParentComConfig parent;
    EXPECT_EQ(1, SvrGetParentCofig(&parent));
    EXPECT_EQ("169.254.1.190", N(parent.strAddress2));
    EXPECT_EQ(48898, parent.nPort);
    CCustomUIArray ui;
    EXPECT_EQ(1, SvrGetCustomUI(&record, &ui));
    ASSERT_EQ(1, ui.GetSize());
    EXPECT_EQ(N(LANG_STR_TAGIMPORT), N(ui[0].strName));
    BYTE edited = 0;
    // Only the edited flag is written (to 1), with every other pointer null.
    EXPECT_EQ(1, SvrEditProperties(nullptr, &edited, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr));
    EXPECT_EQ(1, edited);
    // CreateDeviceCtrl returns the interface as void*. DestroyDeviceCtrl takes it back and also
    // answers 1 for null.
    void* made = CreateDeviceCtrl();
    ASSERT_NE(nullptr, made);
    EXPECT_EQ(100, static_cast<DEVICE::DevCtrlInterface*>(made)->GetInterfaceVersion());
    EXPECT_EQ(1, DestroyDeviceCtrl(made));
    EXPECT_EQ(1, DestroyDeviceCtrl(nullptr));
}

TEST_F(SvrExports, SavedDataThroughTheArchiveReloadsToTheSameBytes)
{
    COwnerArchive archive(COwnerArchive::STORING);
    DevEnv::DevEnvHost host(2);
    // The archive starts in storing mode, and the host callback counts the beforeSave calls.
    record.pArchive = &archive;
    record.pHost = host.callback();
    withChannels({"PLC.DB1.Speed", "PLC.DB2.Level"});
    ASSERT_EQ(1, setProperty({{shownName(3), "10.1.2.3"}}));
    // Saving calls the host's beforeSave once and writes the control's blob into the archive.
    EXPECT_EQ(1, SvrSaveDevData(&record));
    EXPECT_EQ(1, host.beforeSaveCalls);
    const Bytes first = blobOf(control(record));
    archive.SvrChangeMode(COwnerArchive::LOADING);  // cut to what was written
    // The archive's length equals the blob's size, so nothing else was written.
    ASSERT_EQ(int(first.size()), archive.SvrGetLength());
    const BYTE* saved = archive.GetBuffer().GetData();
    EXPECT_TRUE(std::equal(first.begin(), first.end(), saved));

    // The host opens the device again: a new record over the saved bytes.
    COwnerArchive reopened(COwnerArchive::STORING);
    // A second archive is filled with the saved bytes and given to the other record, as the host
    // does when it opens the device again.
    reopened.SvrWrite(saved, archive.SvrGetLength());
    other.pArchive = &reopened;
    // Init reads the archive and restores both channels in order.
    EXPECT_EQ(1, SvrInitDevSet(&other));
    EXPECT_EQ((std::vector<std::string>{"PLC.DB1.Speed", "PLC.DB2.Level"}), channelPaths(control(other)));
    EXPECT_EQ(1, SvrSaveDevData(&other));
    reopened.SvrChangeMode(COwnerArchive::LOADING);
    // Saving again gives identical bytes, so a load followed by a save loses nothing.
    ASSERT_EQ(archive.SvrGetLength(), reopened.SvrGetLength());
    EXPECT_TRUE(std::equal(saved, saved + archive.SvrGetLength(), reopened.GetBuffer().GetData()));
    EXPECT_EQ(1, SvrExitDevRun(&other));
    EXPECT_EQ(nullptr, other.pDevCtrl);
}

}  // namespace
