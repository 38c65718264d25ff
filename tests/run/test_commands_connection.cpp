// The six connection-parameter commands against a device on the simulated
// PLC: argument forms, literal numbers versus host variables, result codes
// and the host variables that receive them, and what a change does to the
// connection.
#include <arpa/inet.h>
#include <cmath>

#include "commands_fixture.h"

namespace {

using cmdtest::DeviceFixture;

// Sentinel for result variables a command must leave unwritten.
constexpr double kUntouched = 99;

// The fixture defines int, double and string variables so commands can be tried with each kind of
// argument and result target.
class ConnectionCommands : public DeviceFixture {
protected:
    void SetUp() override
    {
        DeviceFixture::SetUp();
        m_rtdb.defineInt("R", static_cast<int>(kUntouched));
        m_rtdb.defineDouble("RD", kUntouched);
        m_rtdb.defineString("RS", "x");
        m_rtdb.defineInt("Vr", -1);
        m_rtdb.defineDouble("Vs", -1);
        m_rtdb.defineString("S", "text");
        m_rtdb.defineString("Ip", "10.0.0.1");
        // An address followed by trailing text, which must be refused.
        m_rtdb.defineString("IpBad", "10.0.0.1 junk");
        m_rtdb.defineInt("Port", 1102);
        m_rtdb.defineInt("Num", 5);
        // A double variable of 4.6 yields slot 5, while the literal 1.5 is refused with -6.
        m_rtdb.defineDouble("Frac", 4.6);
        // 300 is above the 0–255 accepted for rack and slot.
        m_rtdb.defineDouble("Big", 300);
        m_rtdb.defineString("Pw", "from-variable");
    }

    // In these tests index 1 is the rack, 2 the slot, 6 the address in network byte order and 7
    // the port.
    DWORD dw(int i) { return devData().m_vecDwProperty[static_cast<size_t>(i)]; }
    bool connected() { return m_dev->GetVexaData().pCommunication != nullptr; }
};

struct RackSlotCase {
    const char* command;
    int answer;
    double result;  // value of R afterwards
    DWORD rack, slot;
};

TEST_F(ConnectionCommands, SetRackSlotArgumentTable)
{
    // -6 means a bad value and R gets -6; -5 means a malformed call and R stays 99; -1 means no
    // arguments at all. Rack and slot change only on 0.
    const RackSlotCase cases[] = {
        {"SetRackSlot(0, 1, R)", 0, 0, 0, 1},
        {"  setrackslot ( 2 , 3 , R ) ignored", 0, 0, 2, 3},
        {"SETRACKSLOT(Num, Frac, R)", 0, 0, 5, 5},
        {"SetRackSlot(255, 0, R)", 0, 0, 255, 0},
        {"SetRackSlot(0, 256, R)", -6, -6, 0, 1},
        {"SetRackSlot(Big, 1, R)", -6, -6, 0, 1},
        {"SetRackSlot(-1, 1, R)", -6, -6, 0, 1},
        {"SetRackSlot(1.5, 1, R)", -6, -6, 0, 1},
        {"SetRackSlot(abc, 1, R)", -6, -6, 0, 1},
        {"SetRackSlot(S, 1, R)", -6, -6, 0, 1},
        {"SetRackSlot(0,,R)", -6, -6, 0, 1},
        {"SetRackSlot(0x1, 1, R)", -6, -6, 0, 1},
        {"SetRackSlot(0, 1)", -5, kUntouched, 0, 1},
        {"SetRackSlot(0, 1, R,)", -5, kUntouched, 0, 1},
        {"SetRackSlot(0, 1, R, X)", -5, kUntouched, 0, 1},
        {"SetRackSlot 0, 1, R", -5, kUntouched, 0, 1},
        {"SetRackSlot(0, 1, R", -5, kUntouched, 0, 1},
        {")SetRackSlot(0, 2, R)", 0, kUntouched, 0, 1},  // no such command: only connects
        {"SetRackSlot()", -1, kUntouched, 0, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command);
        // Resetting R and rack/slot before each row keeps one row's result from leaking into the
        // next.
        m_rtdb.defineInt("R", static_cast<int>(kUntouched));
        devData().m_vecDwProperty[1] = 0;
        devData().m_vecDwProperty[2] = 1;
        EXPECT_EQ(cmd(c.command), c.answer);
        EXPECT_EQ(number("R"), c.result);
        EXPECT_EQ(dw(1), c.rack);
        EXPECT_EQ(dw(2), c.slot);
    }
}

TEST_F(ConnectionCommands, ResultGoesToNumericVariablesOnly)
{
    EXPECT_EQ(cmd("SetRackSlot(0, 1, RD)"), 0);
    EXPECT_EQ(number("RD"), 0);
    EXPECT_EQ(cmd("SetRackSlot(0, 300, RD)"), -6);
    EXPECT_EQ(number("RD"), -6);
    // A string target gets no result and an unknown target is not created, yet the command still
    // answers 0.
    EXPECT_EQ(cmd("SetRackSlot(0, 1, RS)"), 0);
    EXPECT_EQ(text("RS"), "x");
    EXPECT_EQ(cmd("SetRackSlot(0, 1, NoSuchVariable)"), 0);
    EXPECT_FALSE(m_rtdb.hasVariable("NoSuchVariable"));
}

TEST_F(ConnectionCommands, ChangeReleasesTheConnectionAndTheNextAccessUsesIt)
{
    m_rtdb.defineDouble("V", 0);
    // Setting the values already stored keeps the connection.
    connect();
    // The stored values again: the connection stays.
    EXPECT_EQ(cmd("SetRackSlot(0, 1, R)"), 0);
    EXPECT_TRUE(connected());
    EXPECT_EQ(cmd("SetPlcIP(192.168.0.10, 102, R)"), 0);
    EXPECT_TRUE(connected());

    // No CPU in slot 2: the next command connects with it and finds the PLC
    // not ready; slot 1 again makes it work.
    EXPECT_EQ(cmd("SetRackSlot(0, 2, R)"), 0);
    EXPECT_FALSE(connected());
    EXPECT_EQ(cmd("ReadTag(Plant.DB1.Speed, V, R1)"), -1002);
    EXPECT_EQ(m_dev->GetChannelNumbers()[0], -1002);
    EXPECT_EQ(cmd("SetRackSlot(0, 1, R)"), 0);
    EXPECT_FALSE(connected());
    EXPECT_EQ(cmd("ReadTag(Plant.DB1.Speed, V, R1)"), 0);
    // 12.5 is the simulated PLC's value for this tag.
    EXPECT_EQ(number("V"), 12.5);

    // Another address: nobody there.
    EXPECT_EQ(cmd("SetPlcIP(192.168.0.99, 102, R)"), 0);
    EXPECT_FALSE(connected());
    EXPECT_EQ(cmd("ReadTag(Plant.DB1.Speed, V, R1)"), -1002);
    EXPECT_EQ(cmd("SetPlcIP(192.168.0.10, 102, R)"), 0);
    EXPECT_EQ(cmd("ReadTag(Plant.DB1.Speed, V, R1)"), 0);
}

struct IpCase {
    const char* command;
    int answer;
    const char* address;  // expected stored address
    DWORD port;
};

TEST_F(ConnectionCommands, SetPlcIPArgumentTable)
{
    const IpCase cases[] = {
        {"SetPlcIP(192.168.0.10, 102, R)", 0, "192.168.0.10", 102},
        {"SetPlcIP(192.168.0.11, 4102, R)", 0, "192.168.0.11", 4102},
        {"setplcip(Ip, Port, R)", 0, "10.0.0.1", 1102},
        {"SetPlcIP(0.0.0.0, 0, R)", 0, "0.0.0.0", 0},
        {"SetPlcIP(255.255.255.255, 102, R)", -6, "192.168.0.10", 102},
        {"SetPlcIP(300.1.1.1, 102, R)", -6, "192.168.0.10", 102},
        {"SetPlcIP(a.b.c.d, 102, R)", -6, "192.168.0.10", 102},
        {"SetPlcIP(IpBad, 102, R)", -6, "192.168.0.10", 102},
        {"SetPlcIP(, 102, R)", -6, "192.168.0.10", 102},
        {"SetPlcIP(1.2.3.4, 65536, R)", -6, "192.168.0.10", 102},
        {"SetPlcIP(1.2.3.4, -1, R)", -6, "192.168.0.10", 102},
        {"SetPlcIP(1.2.3.4, S, R)", -6, "192.168.0.10", 102},
        {"SetPlcIP(1.2.3.4, 102)", -5, "192.168.0.10", 102},
        {"SetPlcIP(1.2.3.4, 102, R, R)", -5, "192.168.0.10", 102},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command);
        devData().m_vecDwProperty[6] = inet_addr("192.168.0.10");
        devData().m_vecDwProperty[7] = 102;
        m_rtdb.defineInt("R", static_cast<int>(kUntouched));
        EXPECT_EQ(cmd(c.command), c.answer);
        EXPECT_EQ(dw(6), inet_addr(c.address));
        EXPECT_EQ(dw(7), c.port);
        // R gets the answer unless the call is malformed (-5).
        EXPECT_EQ(number("R"), c.answer == -5 ? kUntouched : c.answer);
    }
}

TEST_F(ConnectionCommands, GetCommandsFillVariablesOfFittingTypes)
{
    devData().m_vecDwProperty[1] = 3;
    devData().m_vecDwProperty[2] = 4;
    EXPECT_EQ(cmd("GetRackSlot(Vr, Vs, R)"), 0);
    EXPECT_EQ(number("Vr"), 3);
    EXPECT_EQ(number("Vs"), 4);
    EXPECT_EQ(number("R"), 0);
    EXPECT_EQ(cmd("getrackslot (Vr, Vs, RD)"), 0);
    EXPECT_EQ(number("RD"), 0);

    // R gets -5 when the call has the right shape but a target is missing, a literal or of the
    // wrong type; a wrong argument count leaves R at 99.
    struct {
        const char* command;
        int answer;
        double result;
    } refused[] = {
        {"GetRackSlot(Vr, S, R)", -5, -5},
        {"GetRackSlot(Vr, Nope, R)", -5, -5},
        {"GetRackSlot(3, Vs, R)", -5, -5},
        {"GetRackSlot(Vr, Vs)", -5, kUntouched},
        {"GetRackSlot R, S, Res", -5, kUntouched},
        {"GetPlcIP(Port, Ip, R)", -5, -5},
        {"GetPlcIP(Ip, S, R)", -5, -5},
        {"GetPlcIP(Ip, Port)", -5, kUntouched},
        {"GetPlcPassword(Vr, R)", -5, -5},
        {"GetPlcPassword(Pw)", -5, kUntouched},
        {"GetPlcPassword(Pw, R, X)", -5, kUntouched},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.command);
        m_rtdb.defineInt("R", static_cast<int>(kUntouched));
        m_rtdb.defineInt("Vr", -1);
        m_rtdb.defineString("Ip", "unchanged");
        EXPECT_EQ(cmd(c.command), c.answer);
        EXPECT_EQ(number("R"), c.result);
        // Even when an earlier target fits, no target is written on refusal.
        EXPECT_EQ(number("Vr"), -1);
        EXPECT_EQ(text("Ip"), "unchanged");
    }

    devData().m_vecDwProperty[6] = inet_addr("192.168.0.1");
    devData().m_vecDwProperty[7] = 4102;
    // The address comes back as dotted text; the port fits an int or a double variable.
    EXPECT_EQ(cmd("GetPlcIP(Ip, Port, R)"), 0);
    EXPECT_EQ(text("Ip"), "192.168.0.1");
    EXPECT_EQ(number("Port"), 4102);
    EXPECT_EQ(number("R"), 0);
    m_rtdb.defineDouble("PortD", 0);
    EXPECT_EQ(cmd("GetPlcIP(Ip, PortD, R)"), 0);
    EXPECT_EQ(number("PortD"), 4102);
}

TEST_F(ConnectionCommands, PasswordReachesScriptsButNoLogLine)
{
    connect();
    m_rtdb.defineString("Out", "");
    // A new password is stored and drops the connection.
    EXPECT_EQ(cmd("SetPlcPassword(Sesame-42, R)"), 0);
    EXPECT_EQ(number("R"), 0);
    EXPECT_EQ(devData().m_strPlcPassword, "Sesame-42");
    EXPECT_FALSE(connected());
    EXPECT_EQ(cmd("GetPlcPassword(Out, R)"), 0);
    EXPECT_EQ(text("Out"), "Sesame-42");

    EXPECT_EQ(cmd("SetPlcPassword(Pw, R)"), 0);
    EXPECT_EQ(devData().m_strPlcPassword, "from-variable");
    EXPECT_EQ(cmd("SetPlcPassword(Pw, R, X)"), -5);
    EXPECT_EQ(cmd("SetPlcPassword(Pw)"), -5);
    // The same password again keeps the connection.
    connect();
    EXPECT_EQ(cmd("SetPlcPassword(from-variable, R)"), 0);
    EXPECT_TRUE(connected());
    EXPECT_EQ(cmd("GetPlcPassword(Out, R)"), 0);
    EXPECT_EQ(text("Out"), "from-variable");
    // Connecting with a password logs no password, whatever the PLC answers.
    m_rtdb.defineDouble("V", 0);
    // Answers are ignored here; only the log is checked.
    cmd("SetPlcPassword(Sesame-42, R)");
    cmd("ReadTag(Plant.DB1.Speed, V, R1)");
    EXPECT_FALSE(panel::logContains("Sesame-42"));
    EXPECT_FALSE(panel::logContains("from-variable"));
}

TEST(ConnectionCommandsNoDevice, AnswerMinusOneWithoutDeviceRecord)
{
    panel::PanelRtdb rtdb;
    rtdb.defineInt("R", 99);
    rtdb.defineInt("Vr", 0);
    // A device built directly, never started: the connection commands answer -1 and leave R alone.
    SiemensConvertLayer dev("Dev1", &rtdb);
    for (const char* c : {"SetRackSlot(0, 1, R)", "GetRackSlot(Vr, Vr, R)", "SetPlcIP(1.2.3.4, 1, R)",
                          "GetPlcIP(Vr, Vr, R)", "SetPlcPassword(x, R)", "GetPlcPassword(Vr, R)"}) {
        SCOPED_TRACE(c);
        EXPECT_EQ(dev.DevIOCtrl(c), -1);
    }
    EXPECT_EQ(rtdb.variable("R").i, 99);
    // The other commands need a started device.
    EXPECT_EQ(dev.DevIOCtrl("ReadTag(a, b, R)"), -100);
    EXPECT_EQ(dev.DevIOCtrl("SetChlTag(1, 1, 1, 0, R)"), -100);
    EXPECT_EQ(dev.DevIOCtrl("Unknown(1)"), -100);
    EXPECT_EQ(dev.DevIOCtrl("Unknown"), -5);
    EXPECT_EQ(rtdb.variable("R").i, 99);
    dev.CleanupDevice();
}

TEST_F(ConnectionCommands, AfterCleanupEveryCommandRefuses)
{
    connect();
    // After cleanup, connection commands answer -1 as without a device record, while the other
    // commands answer -10001 rather than the -100 of a never-started device.
    m_dev->CleanupDevice();
    EXPECT_EQ(cmd("SetRackSlot(0, 1, R)"), -1);
    EXPECT_EQ(cmd("GetPlcPassword(Pw, R)"), -1);
    EXPECT_EQ(cmd("ReadTag(Plant.DB1.Speed, V, R)"), -10001);
    EXPECT_EQ(cmd("SetChlTag(1, 1, 1, 0, R)"), -10001);
}

}  // namespace
