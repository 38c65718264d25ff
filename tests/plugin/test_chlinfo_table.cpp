// The channel table against scripted hosts (version 1 and 2, slot 7
// synchronisation with unknown paths, slot 9 announcements, a host that
// throws or calls back from inside its call) and across tree rebuilds: the
// channels are held by path and resolved again, and nothing reads a freed
// node (AddressSanitizer would report it).
#include <gtest/gtest.h>

#include "ChlInfoTable.h"
#include "DevEnvHost.h"
#include "DeviceTagAddressImpl.h"
#include "VirtualTreeWide.h"
#include "support/WideFixtures.h"

using namespace widefx;
using namespace typegen;
using DevEnv::DevEnvHost;
using DevEnv::DevEnvHostV1;
using DevEnv::HostScript;
using DEVICE::ITreeWide;
using DEVICE::stChlInfoTable;

namespace {

class ChannelTable : public ::testing::Test {
protected:
    void SetUp() override
    {
        store = storeOf(compile(smallTree(), "Root"));
        table.SetDeviceTagAddress(store);
    }
    const ITreeWide* node(const char* path) const { return store->getIntfTreeWide()->GetTree(W(path)); }
    std::vector<std::string> names()
    {
        std::vector<std::string> out;
        for (unsigned i = 0; i < table.GetChannelCount(); ++i)
            out.push_back(N(table.GetChannelName(static_cast<int>(i))));
        return out;
    }

    std::shared_ptr<DevTagAddressNS::DeviceTagAddress> store;
    stChlInfoTable table;
};

using Names = std::vector<std::string>;

TEST_F(ChannelTable, AddingTheSameNodeTwiceAppendsOnceAndAnnouncesTwice)
{
    DevEnvHost host(2);
    table.SetDevSetInterface(host.callback());
    EXPECT_TRUE(table.AddChannel({node("a.x"), nullptr, node("b[1]")}));
    EXPECT_TRUE(table.AddChannel({node("a.x")}));
    EXPECT_EQ((Names{"a.x", "b[1]"}), names());
    ASSERT_EQ(2u, host.announcements.size());
    EXPECT_EQ((std::vector<CString>{W("a.x"), W("b[1]")}), host.announcements[0]);
    EXPECT_EQ((std::vector<CString>{W("a.x")}), host.announcements[1]);
    // The host keeps one channel per path.
    EXPECT_EQ((std::vector<CString>{W("a.x"), W("b[1]")}), host.channelNames());
}

TEST_F(ChannelTable, HostsThatAreNotToldOfNewChannels)
{
    DevEnvHostV1 v1;         // not an Ex2
    DevEnvHost quietEx2(1);  // an Ex2 that says version 1
    for (DEVICE::IDevSetInterface* host :
         {v1.callback(), quietEx2.callback(), static_cast<DEVICE::IDevSetInterface*>(nullptr)}) {
        table.Clear();
        table.SetDevSetInterface(host);
        EXPECT_TRUE(table.AddChannel({node("b[0]")}));
        EXPECT_EQ((Names{"b[0]"}), names());
    }
    EXPECT_TRUE(quietEx2.announcements.empty());
}

TEST_F(ChannelTable, TheHostsAnswerAndFailures)
{
    DevEnvHost host(2);
    table.SetDevSetInterface(host.callback());
    host.answerAdd = false;
    EXPECT_FALSE(table.AddChannel({node("a.x")}));
    host.answerAdd = true;
    for (HostScript::Call call : {HostScript::Call::add, HostScript::Call::version}) {
        host.throwIn = call;
        EXPECT_FALSE(table.AddChannel({node("b[1]")}));
    }
    // The channels are the plug-in's either way.
    EXPECT_EQ((Names{"a.x", "b[1]"}), names());
}

TEST_F(ChannelTable, SynchronisingWithTheHostsList)
{
    DevEnvHost host(2);
    table.SetDevSetInterface(host.callback());
    host.setChannels({W("b[1]"), W("no.such"), W("a.x"), CString()});
    const std::vector<const ITreeWide*>& nodes = table.GetChannels();
    ASSERT_EQ(4u, nodes.size());
    EXPECT_EQ(node("b[1]"), nodes[0]);
    EXPECT_EQ(nullptr, nodes[1]);
    EXPECT_EQ(node("a.x"), nodes[2]);
    EXPECT_EQ(nullptr, nodes[3]);
    EXPECT_EQ((std::vector<unsigned>{1, 3}), table.GetMissingChannels());
    EXPECT_EQ("no.such", N(table.GetChannelPath(1)));
    EXPECT_EQ("", N(table.GetChannelName(1)));
    // A version 1 object that is an Ex2 is synchronised too (the type test decides).
    DevEnvHost quiet(1);
    quiet.setChannels({W("a")});
    table.SetDevSetInterface(quiet.callback());
    EXPECT_EQ(1u, table.GetChannels().size());
    // A host that fails leaves the channels as they were.
    quiet.throwIn = HostScript::Call::channels;
    EXPECT_EQ(1u, table.GetChannels().size());
    EXPECT_EQ((Names{"a"}), names());
    // Not an Ex2: nothing is asked.
    DevEnvHostV1 v1;
    table.SetDevSetInterface(v1.callback());
    EXPECT_EQ(1u, table.GetChannels().size());
}

TEST_F(ChannelTable, IndexEdges)
{
    ASSERT_TRUE(table.AddChannel({node("a.x"), node("b[0]"), node("b[1]")}));
    EXPECT_EQ("", N(table.GetChannelName(3)));
    EXPECT_EQ("", N(table.GetChannelName(-1)));
    EXPECT_FALSE(table.RemoveChannel(3));
    EXPECT_TRUE(table.RemoveChannel(2));
    EXPECT_EQ((Names{"a.x", "b[0]"}), names());
    EXPECT_TRUE(table.RemoveChannel(0));
    EXPECT_EQ((Names{"b[0]"}), names());
    // A removed channel can be added again.
    EXPECT_TRUE(table.AddChannelByPath(W("a.x")));
    EXPECT_EQ((Names{"b[0]", "a.x"}), names());
    EXPECT_FALSE(table.AddChannelByPath(W("a.y")));
    table.Clear();
    EXPECT_EQ(0u, table.GetChannelCount());
    stChlInfoTable noStore;
    EXPECT_FALSE(noStore.AddChannelByPath(W("a.x")));
}

// A kept channel goes to its index, or to the end of a shorter table, with
// or without a node and a path, and the host is not told of it.
TEST_F(ChannelTable, KeptChannelsTakeTheirIndexOrTheEnd)
{
    DevEnvHost host(2);
    table.SetDevSetInterface(host.callback());
    ASSERT_TRUE(table.AddChannel({node("a.x"), node("b[0]")}));
    host.announcements.clear();
    EXPECT_EQ(1u, table.KeepChannelAt(1, W("PLC.gone")));
    EXPECT_EQ(3u, table.KeepChannelAt(7, CString()));
    EXPECT_EQ(0u, table.KeepChannelAt(0, W("b[1]")));
    EXPECT_EQ((Names{"b[1]", "a.x", "", "b[0]", ""}), names());
    EXPECT_EQ("PLC.gone", N(table.GetChannelPath(2)));
    EXPECT_EQ((std::vector<unsigned>{2, 4}), table.GetMissingChannels());
    EXPECT_TRUE(host.announcements.empty());
    // A kept path is not appended again.
    EXPECT_TRUE(table.AddChannelByPath(W("b[1]")));
    EXPECT_EQ(5u, table.GetChannelCount());
}

// A path counts as added while any channel has it: a path kept twice (a load
// that names one leaf twice) stays added when one copy goes, and so do the
// paths of the host's list once it is taken.
TEST_F(ChannelTable, APathStaysAddedWhileAnyChannelHasIt)
{
    ASSERT_TRUE(table.AddChannelByPath(W("a.x")));
    table.KeepChannel(W("a.x"));
    ASSERT_TRUE(table.RemoveChannel(0));
    EXPECT_TRUE(table.AddChannelByPath(W("a.x")));
    EXPECT_EQ((Names{"a.x"}), names());
    table.KeepChannel(W("a.x"));
    EXPECT_EQ(1u, table.RemoveChannels({0}));
    EXPECT_TRUE(table.AddChannelByPath(W("a.x")));
    EXPECT_EQ((Names{"a.x"}), names());
    // The last copy gone: the path is added again.
    ASSERT_TRUE(table.RemoveChannel(0));
    EXPECT_TRUE(table.AddChannelByPath(W("a.x")));
    EXPECT_EQ((Names{"a.x"}), names());
    // The host's list taken (slot 7) replaces the paths that count.
    DevEnvHost host(1);
    host.setChannels({W("b[0]")});
    table.SetDevSetInterface(host.callback());
    ASSERT_EQ(1u, table.GetChannels().size());
    EXPECT_TRUE(table.AddChannelByPath(W("b[0]")));
    EXPECT_TRUE(table.AddChannelByPath(W("a.x")));
    EXPECT_EQ((Names{"b[0]", "a.x"}), names());
}

TEST_F(ChannelTable, ChannelsAreResolvedAgainAfterEveryRebuild)
{
    ASSERT_TRUE(table.AddChannel({node("a.x"), node("b[1]")}));
    const ITreeWide* before = table.GetChannels()[0];
    // A new list frees the old tree: b has one element now.
    ASSERT_EQ(0, store->initParsedTree(compile({structDef("A", {{"x", "Real"}}), arrayDef("B", "Int", {{0, 0}}),
                                                structDef("Root", {{"b", "B"}, {"a", "A"}})},
                                               "Root")));
    const std::vector<const ITreeWide*>& after = table.GetChannels();
    ASSERT_EQ(2u, after.size());
    EXPECT_EQ(node("a.x"), after[0]);
    EXPECT_NE(nullptr, after[0]);
    EXPECT_EQ("Real", N(after[0]->getLabel()->getDataTypeName()));
    EXPECT_EQ(nullptr, after[1]);
    EXPECT_EQ((std::vector<unsigned>{1}), table.GetMissingChannels());
    EXPECT_EQ((Names{"a.x", ""}), names());
    (void)before;  // a node of the freed tree: never read again
    // A load that brings the path back resolves it again.
    ASSERT_EQ(0, store->initParsedTree(compile(smallTree(), "Root")));
    EXPECT_EQ((Names{"a.x", "b[1]"}), names());
    EXPECT_TRUE(table.GetMissingChannels().empty());
    // A store without a tree: every channel is missing, none is lost.
    store->impl()->clearTypeList();
    EXPECT_EQ((std::vector<unsigned>{0, 1}), table.GetMissingChannels());
    EXPECT_EQ(2u, table.GetChannelCount());
    EXPECT_FALSE(table.AddChannelByPath(W("a.x")));
}

// Rebuilds many times over, each new tree likely at the address of a freed
// one: the table never takes a freed tree for the current one.
TEST_F(ChannelTable, RepeatedRebuildsNeverReuseFreedNodes)
{
    ASSERT_TRUE(table.AddChannel({node("b[0]")}));
    for (int i = 0; i < 50; ++i) {
        const int32_t hi = i % 2;
        ASSERT_EQ(0, store->initParsedTree(compile({structDef("A", {{"x", "Int"}}), arrayDef("B", "Int", {{0, hi}}),
                                                    structDef("Root", {{"a", "A"}, {"b", "B"}})},
                                                   "Root")));
        ASSERT_EQ("b[0]", N(table.GetChannelName(0)));
        ASSERT_EQ(node("b[0]"), table.GetChannels()[0]);
    }
}

TEST_F(ChannelTable, AHostCallingBackFromInsideItsCalls)
{
    DevEnvHost host(2);
    table.SetDevSetInterface(host.callback());
    bool inside = false;
    host.during = [&] {
        if (inside) return;
        inside = true;
        // From inside slot 9: synchronise (slot 7) and rebuild the tree.
        table.GetChannels();
        store->initParsedTree(compile(smallTree(), "Root"));
        inside = false;
    };
    EXPECT_TRUE(table.AddChannel({node("a.x"), node("b[0]")}));
    EXPECT_EQ((Names{"a.x", "b[0]"}), names());
    EXPECT_EQ(node("b[0]"), table.GetChannels()[1]);
    // The table's own vector as the argument: nothing new, all announced.
    const std::vector<const ITreeWide*> own = table.GetChannels();
    host.during = nullptr;
    EXPECT_TRUE(table.AddChannel(table.GetChannels()));
    EXPECT_EQ(2u, table.GetChannelCount());
    EXPECT_EQ(own.size(), host.announcements.back().size());
}

}  // namespace
