// The simulated AGLink library's devices and connections: the four levels in
// order, addressing by IP, port, rack and slot, passwords and protection,
// secure-only PLCs, lost connections, injected errors, latency, the call log
// and open handles.
#include <climits>

#include "test_aglink_sim_fixture.h"

using namespace aglsimtest;

namespace {

// Drives the simulated AGLink library through its C API and checks its answers. A device climbs
// four levels (open, dial-up, adapter init) before a PLC connection can be made, and it must step
// back down in reverse order. Each test starts from the fixture's reset simulator with PLC_1
// loaded. Tests that need another PLC load its text with SIM_LoadPlcText, and some change the
// program of a running PLC with SIM_ChangePlcProgram while a connection stays open. The SIM_ calls
// steer the simulator (injected errors, partial reads, latency, online state) and read back its
// state: device level, open handle counts, the call log and stored tag values, which show whether
// a write reached the PLC.
class Connection : public SimFixture {};

// SIM_GetDeviceLevel counts the steps taken, from 0 (closed) to 3 (adapter initialised); each step
// up or down moves it by exactly one, while a PLC connection adds a handle and not a level.
TEST_F(Connection, WalksUpAndDownTheFourLevels)
{
    ASSERT_EQ(setParas(0, "192.168.0.10", 102, false), AGL40_SUCCESS);
    EXPECT_EQ(SIM_GetDeviceLevel(0), 0);
    EXPECT_EQ(AGL_OpenDevice(0), AGL40_SUCCESS);
    EXPECT_EQ(SIM_GetDeviceLevel(0), 1);
    EXPECT_EQ(AGL_DialUp(0, 1, 0), AGL40_SUCCESS);
    EXPECT_EQ(SIM_GetDeviceLevel(0), 2);
    EXPECT_EQ(AGL_InitAdapter(0, 1, 0), AGL40_SUCCESS);
    EXPECT_EQ(SIM_GetDeviceLevel(0), 3);
    int conn = -1;
    // The sixth argument is 1 here and in every successful call; the out-of-order test expects a 0
    // in that place of AGL_DialUp to be refused with AGL40_E_PARAMETER.
    EXPECT_EQ(AGL_PLCConnectEx(0, 0, 0, 1, &conn, 1, 0), AGL40_SUCCESS);
    EXPECT_GT(conn, 0);
    EXPECT_EQ(SIM_GetOpenHandleCount(SIM_HANDLES_CONNECTIONS), 1);

    // The connection goes first: AGL_ExitAdapter is refused while a connection is still open on
    // the device.
    EXPECT_EQ(AGL_PLCDisconnect(conn, 1, 0), AGL40_SUCCESS);
    EXPECT_EQ(AGL_ExitAdapter(0, 1, 0), AGL40_SUCCESS);
    EXPECT_EQ(SIM_GetDeviceLevel(0), 2);
    EXPECT_EQ(AGL_HangUp(0, 1, 0), AGL40_SUCCESS);
    EXPECT_EQ(SIM_GetDeviceLevel(0), 1);
    EXPECT_EQ(AGL_CloseDevice(0), AGL40_SUCCESS);
    EXPECT_EQ(SIM_GetDeviceLevel(0), 0);
    // A full teardown leaves no handle of any kind behind.
    EXPECT_EQ(SIM_GetOpenHandleCount(SIM_HANDLES_ALL), 0);

    // The same device connects again from the bottom.
    ASSERT_EQ(openLevels(0), AGL40_SUCCESS);
    // This connection is left open; the fixture's TearDown resets the simulator.
    EXPECT_EQ(AGL_PLCConnectEx(0, 0, 0, 1, &conn, 1, 0), AGL40_SUCCESS);
}

// Each step refused at the level the device stands on, leaving it there.
TEST_F(Connection, RefusesStepsOutOfOrder)
{
    // A table of refused steps: level is how far the device is raised before the step, and the
    // test then checks that the refusal left the level unchanged.
    struct Case {
        const char* what;
        int level;  // levels opened before the step
        // Captureless lambdas convert to this plain function pointer, which lets the table be a
        // static array.
        int (*step)();
        int expected;
    };
    static const Case cases[] = {
        {"dial up a closed device", 0, [] { return AGL_DialUp(0, 1, 0); }, AGL40_E_SEQUENCE},
        {"init adapter of an open device", 1, [] { return AGL_InitAdapter(0, 1, 0); }, AGL40_E_SEQUENCE},
        {"connect before the adapter", 2,
         [] {
             // The out value is never read, because each case in this table expects the connect to
             // be refused.
             int c;
             return AGL_PLCConnectEx(0, 0, 0, 1, &c, 1, 0);
         },
         AGL40_E_SEQUENCE},
        {"open twice", 1, [] { return AGL_OpenDevice(0); }, AGL40_E_SEQUENCE},
        {"close a dialled-up device", 2, [] { return AGL_CloseDevice(0); }, AGL40_E_SEQUENCE},
        {"hang up an initialised adapter", 3, [] { return AGL_HangUp(0, 1, 0); }, AGL40_E_SEQUENCE},
        {"exit a closed device's adapter", 0, [] { return AGL_ExitAdapter(0, 1, 0); }, AGL40_E_SEQUENCE},
        {"change the type of an open device", 1, [] { return AGL_SetDevType(0, 21); }, AGL40_E_SEQUENCE},
        {"asynchronous dial-up", 1, [] { return AGL_DialUp(0, 0, 0); }, AGL40_E_PARAMETER},
        {"device number 256", 0, [] { return AGL_OpenDevice(256); }, AGL40_E_DEVICE_NUMBER},
        {"negative device number", 0, [] { return AGL_DialUp(-1, 1, 0); }, AGL40_E_DEVICE_NUMBER},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Reset and reload for every case, so that no case inherits the levels or handles of the
        // one before.
        SIM_Reset();
        char err[128];
        ASSERT_EQ(SIM_LoadPlcText(kPlcText, err, sizeof err), AGL40_SUCCESS);
        // setParas gives device 0 type 21 and a parameter entry; without them even AGL_OpenDevice
        // would fail with a device-type error instead of the sequence error under test.
        ASSERT_EQ(setParas(0, "192.168.0.10", 102, false), AGL40_SUCCESS);
        if (c.level >= 1) {
            ASSERT_EQ(AGL_OpenDevice(0), AGL40_SUCCESS);
        }
        if (c.level >= 2) {
            ASSERT_EQ(AGL_DialUp(0, 1, 0), AGL40_SUCCESS);
        }
        if (c.level >= 3) {
            ASSERT_EQ(AGL_InitAdapter(0, 1, 0), AGL40_SUCCESS);
        }
        // For example, at level 2 AGL_PLCConnectEx must answer AGL40_E_SEQUENCE, and the device
        // must still stand at level 2 afterwards.
        EXPECT_EQ(c.step(), c.expected);
        EXPECT_EQ(SIM_GetDeviceLevel(0), c.level);
    }
}

TEST_F(Connection, OpenNeedsDeviceType21AndTearDownKeepsOrder)
{
    // A fresh device has type 0 and cannot be opened. AGL_SetDevType accepts 21 but refuses 20
    // with the same device-type error.
    EXPECT_EQ(AGL_GetDevType(5), 0);
    EXPECT_EQ(AGL_OpenDevice(5), AGL40_E_DEVICE_TYPE);
    EXPECT_EQ(AGL_SetDevType(5, 20), AGL40_E_DEVICE_TYPE);
    char block[512];
    // AGL_GetParas is refused while the device lacks type 21. Once it has that type, a 100-byte
    // buffer is refused as a parameter error, while 512 bytes (as setParas uses) succeed.
    EXPECT_EQ(AGL_GetParas(5, 21, block, 512), AGL40_E_DEVICE_TYPE);
    ASSERT_EQ(AGL_SetDevType(5, 21), AGL40_SUCCESS);
    EXPECT_EQ(AGL_GetDevType(5), 21);
    EXPECT_EQ(AGL_GetParas(5, 21, block, 100), AGL40_E_PARAMETER);

    // An adapter with an open PLC connection cannot be left.
    ASSERT_EQ(setParas(5, "192.168.0.10", 102, false), AGL40_SUCCESS);
    ASSERT_EQ(openLevels(5), AGL40_SUCCESS);
    int conn;
    ASSERT_EQ(AGL_PLCConnectEx(5, 0, 0, 1, &conn, 1, 0), AGL40_SUCCESS);
    int second;
    // One device carries at most one PLC connection; the second attempt is a sequence error.
    EXPECT_EQ(AGL_PLCConnectEx(5, 0, 0, 1, &second, 1, 0), AGL40_E_SEQUENCE);
    EXPECT_EQ(AGL_ExitAdapter(5, 1, 0), AGL40_E_SEQUENCE);
    EXPECT_EQ(SIM_GetDeviceLevel(5), 3);
    EXPECT_EQ(AGL_PLCDisconnect(conn, 1, 0), AGL40_SUCCESS);
    // The handle is gone after the first disconnect, so a second disconnect names an unknown
    // connection handle.
    EXPECT_EQ(AGL_PLCDisconnect(conn, 1, 0), AGL40_E_CONNECTION_HANDLE);
    // closeLevels ignores the return codes, so the level check that follows confirms all three
    // steps down.
    closeLevels(5);
    EXPECT_EQ(SIM_GetDeviceLevel(5), 0);
}

TEST_F(Connection, FindsThePlcByAddressRackAndSlot)
{
    // Adds a second PLC at another address with rack 0 and slot 0. The first case still reaches
    // PLC_1, so loading this text leaves PLC_1 in place.
    const char* second = R"(AGLSIM-PLC 1
plc "Rack0Slot0" { address 192.168.0.20 rack 0 slot 0 db "D" { Int x = 3 } })";
    char err[128];
    ASSERT_EQ(SIM_LoadPlcText(second, err, sizeof err), AGL40_SUCCESS) << err;
    struct Case {
        const char* ip;
        int port;
        bool ex;
        int rack, slot;
        int expected;
    };
    // A wrong slot at PLC_1's address is AGL40_E_NO_CPU, as is plain AGL_PLCConnect there, since
    // PLC_1 sits in slot 1. An unknown address or port gets no response. A malformed address or
    // port 0 is a parameter error raised at connect time, because setParas stores the entry
    // without checking it.
    const Case cases[] = {
        {"192.168.0.10", 102, true, 0, 1, AGL40_SUCCESS},        {"192.168.0.10", 102, true, 0, 2, AGL40_E_NO_CPU},
        {"192.168.0.10", 102, false, 0, 0, AGL40_E_NO_CPU},  // PLCConnect means rack 0, slot 0
        {"192.168.0.20", 102, false, 0, 0, AGL40_SUCCESS},       {"192.168.0.11", 102, true, 0, 1, AGL40_E_NO_RESPONSE},
        {"192.168.0.10", 4840, true, 0, 1, AGL40_E_NO_RESPONSE}, {"192.168.0.300", 102, true, 0, 1, AGL40_E_PARAMETER},
        {"192.168.0", 102, true, 0, 1, AGL40_E_PARAMETER},       {"192.168.0.10", 0, true, 0, 1, AGL40_E_PARAMETER},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.ip) + ":" + std::to_string(c.port) + " rack " + std::to_string(c.rack) + " slot " +
                     std::to_string(c.slot));
        // The device is back at level 0 from the previous iteration's closeLevels; setParas
        // rewrites entry 0 before the levels are opened again.
        ASSERT_EQ(setParas(0, c.ip, c.port, false), AGL40_SUCCESS);
        ASSERT_EQ(openLevels(0), AGL40_SUCCESS);
        int conn = -1;
        int rc = c.ex ? AGL_PLCConnectEx(0, 0, c.rack, c.slot, &conn, 1, 0) : AGL_PLCConnect(0, 0, &conn, 1, 0);
        EXPECT_EQ(rc, c.expected);
        if (rc == AGL40_SUCCESS) {
            EXPECT_EQ(AGL_PLCDisconnect(conn, 1, 0), AGL40_SUCCESS);
        } else {
            // A refused connect leaves the caller's handle untouched at its preset -1.
            EXPECT_EQ(conn, -1);
        }
        closeLevels(0);
    }
    // The connections opened and closed by the loop leave no handle behind.
    EXPECT_EQ(SIM_GetOpenHandleCount(SIM_HANDLES_ALL), 0);
}

TEST_F(Connection, ParameterEntryMustDescribeAnS7PlusConnection)
{
    ASSERT_EQ(setParas(0, "192.168.0.10", 102, false), AGL40_SUCCESS);
    std::vector<uint8_t> block(512);
    ASSERT_EQ(AGL_GetParas(0, 21, block.data(), 512), AGL40_SUCCESS);
    // Overwrites the connection type that setParas wrote (AGL40_CONNTYPE_S7PLUS) with another byte
    // value. AGL_SetParas stores the entry as given, and the refusal only comes at connect.
    block[AGL40_PARA_CONNTYPE] = 0x27;
    ASSERT_EQ(AGL_SetParas(0, 21, block.data(), 512), AGL40_SUCCESS);
    ASSERT_EQ(openLevels(0), AGL40_SUCCESS);
    int conn;
    EXPECT_EQ(AGL_PLCConnectEx(0, 0, 0, 1, &conn, 1, 0), AGL40_E_PARAMETER);
    // The entry of another PLC number is still empty.
    EXPECT_EQ(AGL_PLCConnectEx(0, 1, 0, 1, &conn, 1, 0), AGL40_E_PARAMETER);
    // PLC number 16 lies past the entries the parameter block holds and is rejected as a number,
    // not as an empty entry.
    EXPECT_EQ(AGL_PLCConnectEx(0, 16, 0, 1, &conn, 1, 0), AGL40_E_DEVICE_NUMBER);
}

// A PLC with a password and no protection line. The test below shows that, without the password,
// both symbol upload and reads are refused.
const char* kProtectedPlc = R"(AGLSIM-PLC 1
plc "Guarded" {
  address 10.0.0.5
  password "s3cret"
  db "D" { Int x = 42 }
})";

TEST_F(Connection, WrongPasswordIsRefusedAndReadsNeedTheRightOne)
{
    char err[128];
    ASSERT_EQ(SIM_LoadPlcText(kProtectedPlc, err, sizeof err), AGL40_SUCCESS) << err;
    ASSERT_EQ(setParas(1, "10.0.0.5", 102, false), AGL40_SUCCESS);
    ASSERT_EQ(openLevels(1), AGL40_SUCCESS);
    int conn;
    ASSERT_EQ(AGL_PLCConnectEx(1, 0, 0, 1, &conn, 1, 0), AGL40_SUCCESS);
    int sym;
    // The symbol upload itself is refused while no password is set on the connection.
    EXPECT_EQ(AGL_Symbolic_LoadAGLinkSymbolsFromPLC(conn, &sym), AGL40_E_ACCESS_DENIED);

    // Symbols from the PLC's own file: the access can be built, the read is refused.
    TempDir dir;
    std::string file = dir.file("guarded.sym");
    // SIM_SaveSymbolFile writes the PLC's symbols to a file, so a symbol table and an access can
    // be had without uploading from the protected PLC.
    ASSERT_EQ(SIM_SaveSymbolFile("Guarded", file.c_str()), AGL40_SUCCESS);
    ASSERT_EQ(AGL_Symbolic_LoadAGLinkSymbolsFromFile(file.c_str(), &sym), AGL40_SUCCESS);
    int acc, pos;
    ASSERT_EQ(AGL_Symbolic_CreateAccessByPath(sym, "Guarded.D.x", &acc, &pos), AGL40_SUCCESS);
    // The 0xAA preset shows afterwards whether the refused read wrote anything.
    uint8_t buf[2] = {0xAA, 0xAA};
    SymbolicRW_t rec{};
    rec.AccessHandle = acc;
    rec.Buffer = buf;
    rec.BufferLen = 2;
    int result = 0;
    // The refusal shows in three places: the call's return code, the record's Result and the
    // result out-parameter.
    EXPECT_EQ(AGL_Symbolic_ReadMixEx(conn, &rec, 1, &result, 1, 0), AGL40_E_ACCESS_DENIED);
    EXPECT_EQ(rec.Result, AGL40_E_ACCESS_DENIED);
    EXPECT_EQ(result, AGL40_E_ACCESS_DENIED);
    EXPECT_EQ(buf[0], 0xAA);  // nothing read

    // A wrong password is refused with AGL40_E_PASSWORD and grants nothing, so reads stay refused.
    EXPECT_EQ(AGL_SetPassword(conn, "wrong", 1, 0), AGL40_E_PASSWORD);
    EXPECT_EQ(AGL_Symbolic_ReadMixEx(conn, &rec, 1, &result, 1, 0), AGL40_E_ACCESS_DENIED);

    EXPECT_EQ(AGL_SetPassword(conn, "s3cret", 1, 0), AGL40_SUCCESS);
    EXPECT_EQ(AGL_Symbolic_ReadMixEx(conn, &rec, 1, &result, 1, 0), AGL40_SUCCESS);
    // The Int value 42 arrives big-endian in two bytes: 0x00, then 42.
    EXPECT_EQ(buf[0], 0x00);
    EXPECT_EQ(buf[1], 42);

    // Taking the password back withdraws the read right on the same connection.
    EXPECT_EQ(AGL_UnSetPassword(conn, 1, 0), AGL40_SUCCESS);
    EXPECT_EQ(AGL_Symbolic_ReadMixEx(conn, &rec, 1, &result, 1, 0), AGL40_E_ACCESS_DENIED);

    // The password never reaches the call log.
    std::string log = callLog();
    EXPECT_EQ(log.find("s3cret"), std::string::npos);
    // The logged line keeps every other argument and the return code, with the password replaced
    // by three asterisks.
    EXPECT_NE(log.find("AGL_SetPassword(" + std::to_string(conn) + ", \"***\", 1, 0) = 0"), std::string::npos);
    // The connection stays open here; TearDown's reset closes it.
    AGL_Symbolic_FreeHandle(acc);
    AGL_Symbolic_FreeHandle(sym);
}

// With "protection write" the PLC lets reads through without a password, refuses writes, and
// leaves the stored value at 1 until the password is set.
TEST_F(Connection, WriteProtectionLetsReadsThrough)
{
    const char* text = R"(AGLSIM-PLC 1
plc "WriteGuarded" { address 10.0.0.6 password "pw" protection write db "D" { Int x = 1 } })";
    char err[128];
    ASSERT_EQ(SIM_LoadPlcText(text, err, sizeof err), AGL40_SUCCESS) << err;
    ASSERT_EQ(setParas(0, "10.0.0.6", 102, false), AGL40_SUCCESS);
    ASSERT_EQ(openLevels(0), AGL40_SUCCESS);
    // Connects into the fixture's conn_ and sym_ because access, read and write work only through
    // those two members; connectPlc cannot be used, since it targets PLC_1.
    ASSERT_EQ(AGL_PLCConnectEx(0, 0, 0, 1, &conn_, 1, 0), AGL40_SUCCESS);
    ASSERT_EQ(AGL_Symbolic_LoadAGLinkSymbolsFromPLC(conn_, &sym_), AGL40_SUCCESS);
    int acc = access("WriteGuarded.D.x");
    std::vector<uint8_t> buf = bufferOf(acc);
    EXPECT_EQ(read(acc, buf), AGL40_SUCCESS);
    // This only changes the local buffer; tagValue reads the PLC's stored value to show whether a
    // write reached it.
    ASSERT_EQ(AGL_Symbolic_SetAccessBufferInt16(acc, buf.data(), 2, 0, 9), AGL40_SUCCESS);
    EXPECT_EQ(write(acc, buf), AGL40_E_ACCESS_DENIED);
    EXPECT_EQ(tagValue("WriteGuarded", "D.x"), "1");
    ASSERT_EQ(AGL_SetPassword(conn_, "pw", 1, 0), AGL40_SUCCESS);
    EXPECT_EQ(write(acc, buf), AGL40_SUCCESS);
    EXPECT_EQ(tagValue("WriteGuarded", "D.x"), "9");
}

// The PLC's protection withholds single variables and data blocks from the
// panel: each refuses its own record, a read reads the others, a write that
// holds one writes nothing. Accesses made before stay valid, and the program
// without the marks lifts them on the same connection.
TEST_F(Connection, WithheldVariablesAreRefusedInTheirOwnRecords)
{
    connectPlc();
    // These accesses are made under the unmarked program and are still used after the change
    // below.
    const int r = access("PLC_1.Data.r");
    const int withheld[] = {access("PLC_1.Data.i"), access("PLC_1.Data.st.stamps[1].HOUR"), access("PLC_1.Locked.x")};
    char err[256] = {};
    // Downloads the marked program into the running PLC; conn_ and the accesses remain valid.
    ASSERT_EQ(SIM_ChangePlcProgram(withheldPlcText().c_str(), err, sizeof err), AGL40_SUCCESS) << err;
    std::vector<std::vector<uint8_t>> buffers;
    std::vector<SymbolicRW_t> recs;
    for (int h : {r, withheld[0], withheld[1], withheld[2]}) {
        buffers.push_back(bufferOf(h));
        // Every buffer starts as 0xAA, so any record that is refused can be seen to be untouched.
        std::fill(buffers.back().begin(), buffers.back().end(), 0xAA);
        SymbolicRW_t rec{};
        rec.AccessHandle = h;
        rec.BufferLen = static_cast<int32_t>(buffers.back().size());
        recs.push_back(rec);
    }
    // The buffer pointers are filled in after the loop, once every buffer exists.
    for (size_t k = 0; k < recs.size(); ++k) recs[k].Buffer = buffers[k].data();
    int result = 0;
    EXPECT_EQ(AGL_Symbolic_ReadMixEx(conn_, recs.data(), 4, &result, 1, 0), AGL40_E_ACCESS_DENIED);
    EXPECT_EQ(result, AGL40_E_ACCESS_DENIED);
    EXPECT_EQ(recs[0].Result, AGL40_SUCCESS);
    // Data.r (2.5) arrives as a big-endian IEEE float, 0x40200000, even though the call as a whole
    // reports AGL40_E_ACCESS_DENIED.
    EXPECT_EQ(buffers[0], (std::vector<uint8_t>{0x40, 0x20, 0x00, 0x00}));  // 2.5
    for (size_t k = 1; k < recs.size(); ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(recs[k].Result, AGL40_E_ACCESS_DENIED);
        EXPECT_EQ(buffers[k][0], 0xAA);  // nothing read
    }
    // Whatever the password: this PLC has none, and the mark is no password.
    EXPECT_EQ(AGL_SetPassword(conn_, "any", 1, 0), AGL40_SUCCESS);
    // Setting a password does not lift the withholding: i stays refused, and r still reads.
    EXPECT_EQ(read(withheld[0], buffers[1]), AGL40_E_ACCESS_DENIED);
    EXPECT_EQ(read(r, buffers[0]), AGL40_SUCCESS);

    // A write holding a withheld record writes nothing.
    ASSERT_EQ(AGL_Symbolic_SetAccessBufferFloat32(r, buffers[0].data(), 4, 0, 7.5f), AGL40_SUCCESS);
    ASSERT_EQ(AGL_Symbolic_SetAccessBufferInt16(withheld[0], buffers[1].data(), 2, 0, 9), AGL40_SUCCESS);
    // Count 2 covers only the records for r and i. Because i is withheld, r is not written either,
    // and its stored value stays 2.5.
    EXPECT_EQ(AGL_Symbolic_WriteMixEx(conn_, recs.data(), 2, &result, 1, 0), AGL40_E_ACCESS_DENIED);
    EXPECT_EQ(result, AGL40_E_ACCESS_DENIED);
    EXPECT_EQ(recs[1].Result, AGL40_E_ACCESS_DENIED);
    EXPECT_EQ(tagValue("PLC_1", "Data.r"), "2.5");
    EXPECT_EQ(tagValue("PLC_1", "Data.i"), "-1234");
    // Alone in its job, r's record is written.
    EXPECT_EQ(write(r, buffers[0]), AGL40_SUCCESS);
    EXPECT_EQ(tagValue("PLC_1", "Data.r"), "7.5");

    // The program without the marks lifts them, on the same connection.
    ASSERT_EQ(SIM_ChangePlcProgram(kPlcText, err, sizeof err), AGL40_SUCCESS) << err;
    // After the unmarked program is restored, the access made before the change reads i again and
    // gets -1234.
    EXPECT_EQ(AGL_Symbolic_ReadMixEx(conn_, recs.data(), 4, &result, 1, 0), AGL40_SUCCESS);
    int16_t v = 0;
    ASSERT_EQ(AGL_Symbolic_GetAccessBufferInt16(withheld[0], buffers[1].data(), 2, 0, &v), AGL40_SUCCESS);
    EXPECT_EQ(v, -1234);
    EXPECT_EQ(write(withheld[0], buffers[1]), AGL40_SUCCESS);
}

// A mixed read that stops short (SIM_InjectPartialRead): its first records
// are read, the others keep their result and buffer, and the call answers
// the given code; once, after any injected error of the call.
TEST_F(Connection, PartialReadLeavesTheLaterRecordsAsTheyWere)
{
    connectPlc();
    const int handles[] = {access("PLC_1.Data.i"), access("PLC_1.Data.r")};
    std::vector<uint8_t> buffers[2] = {bufferOf(handles[0]), bufferOf(handles[1])};
    SymbolicRW_t recs[2] = {};
    // Refills the buffers with 0xAA and sets every Result to 12345, so a record the call leaves
    // alone shows both markers unchanged.
    auto preset = [&] {
        for (int k = 0; k < 2; ++k) {
            std::fill(buffers[k].begin(), buffers[k].end(), 0xAA);
            recs[k].AccessHandle = handles[k];
            recs[k].Buffer = buffers[k].data();
            recs[k].BufferLen = static_cast<int32_t>(buffers[k].size());
            recs[k].Result = 12345;
        }
    };
    int result = 0;
    // Arms a rule for the next mixed read: read only the first record, then return
    // AGL40_E_SYMBOLS_OUTDATED.
    ASSERT_EQ(SIM_InjectPartialRead(1, AGL40_E_SYMBOLS_OUTDATED), AGL40_SUCCESS);
    preset();
    EXPECT_EQ(AGL_Symbolic_ReadMixEx(conn_, recs, 2, &result, 1, 0), AGL40_E_SYMBOLS_OUTDATED);
    EXPECT_EQ(result, AGL40_E_SYMBOLS_OUTDATED);
    EXPECT_EQ(recs[0].Result, AGL40_SUCCESS);
    // -1234 as a big-endian 16-bit value is 0xFB2E.
    EXPECT_EQ(buffers[0], (std::vector<uint8_t>{0xFB, 0x2E}));  // -1234
    EXPECT_EQ(recs[1].Result, 12345);
    EXPECT_EQ(buffers[1][0], 0xAA);
    // Once.
    preset();
    // The rule is used up by one call, so the next read covers both records.
    EXPECT_EQ(AGL_Symbolic_ReadMixEx(conn_, recs, 2, &result, 1, 0), AGL40_SUCCESS);
    EXPECT_EQ(recs[1].Result, AGL40_SUCCESS);

    // An injected error comes first; the rule waits for the call that runs.
    ASSERT_EQ(SIM_InjectError("AGL_Symbolic_ReadMixEx", 1, AGL40_E_NO_RESPONSE), AGL40_SUCCESS);
    ASSERT_EQ(SIM_InjectPartialRead(0, AGL40_SUCCESS), AGL40_SUCCESS);
    preset();
    EXPECT_EQ(AGL_Symbolic_ReadMixEx(conn_, recs, 2, &result, 1, 0), AGL40_E_NO_RESPONSE);
    EXPECT_EQ(AGL_Symbolic_ReadMixEx(conn_, recs, 2, &result, 1, 0), AGL40_SUCCESS);
    EXPECT_EQ(recs[0].Result, 12345);
    EXPECT_EQ(recs[1].Result, 12345);
    EXPECT_EQ(buffers[0][0], 0xAA);
    // Writes are not touched; SIM_ClearInjectedErrors clears the rule.
    ASSERT_EQ(SIM_InjectPartialRead(0, AGL40_E_SYMBOLS_OUTDATED), AGL40_SUCCESS);
    preset();
    ASSERT_EQ(AGL_Symbolic_SetAccessBufferInt16(handles[0], buffers[0].data(), 2, 0, 5), AGL40_SUCCESS);
    EXPECT_EQ(write(handles[0], buffers[0]), AGL40_SUCCESS);
    EXPECT_EQ(tagValue("PLC_1", "Data.i"), "5");
    ASSERT_EQ(SIM_ClearInjectedErrors(), AGL40_SUCCESS);
    EXPECT_EQ(AGL_Symbolic_ReadMixEx(conn_, recs, 2, &result, 1, 0), AGL40_SUCCESS);
    // A negative record count is refused, and so is the code 5.
    EXPECT_EQ(SIM_InjectPartialRead(-1, 0), AGL40_E_PARAMETER);
    EXPECT_EQ(SIM_InjectPartialRead(1, 5), AGL40_E_PARAMETER);
}

TEST_F(Connection, SecureOnlyPlcAnswers720828WithoutTheSecureFlag)
{
    const char* text = R"(AGLSIM-PLC 1
plc "Secure" { address 10.0.0.7 secure required db "D" { Int x } })";
    char err[128];
    ASSERT_EQ(SIM_LoadPlcText(text, err, sizeof err), AGL40_SUCCESS) << err;
    ASSERT_EQ(setParas(0, "10.0.0.7", 102, false), AGL40_SUCCESS);
    ASSERT_EQ(openLevels(0), AGL40_SUCCESS);
    int conn = -1;
    // A PLC marked "secure required" refuses a connection without the secure flag. The error-text
    // test gives this code the text that the PLC accepts secure communication only. The caller's
    // handle stays at -1.
    EXPECT_EQ(AGL_PLCConnectEx(0, 0, 0, 1, &conn, 1, 0), -720828);
    EXPECT_EQ(conn, -1);

    // The secure flag needs the OpenSSL libraries' place.
    ASSERT_EQ(setParas(0, "10.0.0.7", 102, true), AGL40_SUCCESS);
    // The secure flag alone is not enough: until the SSL library location is set, the connect
    // fails with AGL40_E_SSL_NOT_CONFIGURED. An empty second file name is refused as a parameter
    // error.
    EXPECT_EQ(AGL_PLCConnectEx(0, 0, 0, 1, &conn, 1, 0), AGL40_E_SSL_NOT_CONFIGURED);
    EXPECT_EQ(AGL_SSL_SetLibraryPathEx("/opt/ssl/", "", "libssl.so.3"), AGL40_E_PARAMETER);
    ASSERT_EQ(AGL_SSL_SetLibraryPathEx("/opt/ssl/", "libcrypto.so.3", "libssl.so.3"), AGL40_SUCCESS);
    EXPECT_EQ(AGL_PLCConnectEx(0, 0, 0, 1, &conn, 1, 0), AGL40_SUCCESS);
    AGL_PLCDisconnect(conn, 1, 0);

    // A PLC without the requirement takes secure connections as well.
    ASSERT_EQ(setParas(0, "192.168.0.10", 102, true), AGL40_SUCCESS);
    EXPECT_EQ(AGL_PLCConnectEx(0, 0, 0, 1, &conn, 1, 0), AGL40_SUCCESS);
}

TEST_F(Connection, OfflinePlcBreaksTheConnectionUntilItIsRebuilt)
{
    connectPlc();
    int acc = access("PLC_1.Data.i");
    std::vector<uint8_t> buf = bufferOf(acc);
    ASSERT_EQ(read(acc, buf), AGL40_SUCCESS);
    ASSERT_EQ(SIM_SetPlcOnline("PLC_1", 0), AGL40_SUCCESS);
    // Taking the PLC offline breaks the open connection. The read then returns the literal code
    // this test expects.
    EXPECT_EQ(read(acc, buf), -720893);
    ASSERT_EQ(SIM_SetPlcOnline("PLC_1", 1), AGL40_SUCCESS);
    // Bringing the PLC back online does not heal the connection, and AGL_SetPassword on it fails
    // the same way.
    EXPECT_EQ(read(acc, buf), -720893);  // a broken connection stays broken
    EXPECT_EQ(AGL_SetPassword(conn_, "x", 1, 0), -720893);
    // Only the top level is rebuilt.
    ASSERT_EQ(AGL_PLCDisconnect(conn_, 1, 0), AGL40_SUCCESS);
    // Disconnecting still succeeds on the broken handle. The device stays at level 3, so
    // reconnecting is enough, and the access made earlier reads through the new connection.
    ASSERT_EQ(AGL_PLCConnectEx(0, 0, 0, 1, &conn_, 1, 0), AGL40_SUCCESS);
    EXPECT_EQ(read(acc, buf), AGL40_SUCCESS);

    SIM_SetPlcOnline("PLC_1", 0);
    int other;
    ASSERT_EQ(AGL_PLCDisconnect(conn_, 1, 0), AGL40_SUCCESS);
    // An offline PLC at connect time gives a different code from that of a connection broken while
    // open. The rc of SIM_SetPlcOnline above goes unchecked.
    EXPECT_EQ(AGL_PLCConnectEx(0, 0, 0, 1, &other, 1, 0), -720892);
}

// A changed program downloaded into the running PLC keeps its connections;
// each record of a mixed read answers for its own variable in the new
// program. A reload at another address is a new PLC: its connections break.
TEST_F(Connection, ChangedProgramKeepsTheConnectionAndOutdatesGoneVariables)
{
    connectPlc();
    int i = access("PLC_1.Data.i");
    int r = access("PLC_1.Data.r");
    std::vector<uint8_t> bi = bufferOf(i), br = bufferOf(r);
    std::string changed = kPlcText;
    const std::string gone = "    Real r = 2.5\n";
    // Guards that kPlcText contains the line exactly, so the erase really removes Data.r.
    ASSERT_NE(changed.find(gone), std::string::npos);
    changed.erase(changed.find(gone), gone.size());
    char err[256] = {};
    ASSERT_EQ(SIM_ChangePlcProgram(changed.c_str(), err, sizeof err), AGL40_SUCCESS) << err;
    SymbolicRW_t recs[2] = {};
    recs[0].AccessHandle = i;
    recs[0].Buffer = bi.data();
    recs[0].BufferLen = static_cast<int32_t>(bi.size());
    recs[1].AccessHandle = r;
    recs[1].Buffer = br.data();
    recs[1].BufferLen = static_cast<int32_t>(br.size());
    int result = 0;
    // The records answer one by one: i reads, r is reported AGL40_E_SYMBOLS_OUTDATED, and the call
    // returns that code.
    EXPECT_EQ(AGL_Symbolic_ReadMixEx(conn_, recs, 2, &result, 1, 0), AGL40_E_SYMBOLS_OUTDATED);
    EXPECT_EQ(recs[0].Result, AGL40_SUCCESS);
    EXPECT_EQ(recs[1].Result, AGL40_E_SYMBOLS_OUTDATED);
    int16_t v = 0;
    // i's buffer holds its real value despite the outdated record next to it.
    ASSERT_EQ(AGL_Symbolic_GetAccessBufferInt16(i, bi.data(), static_cast<int>(bi.size()), 0, &v), AGL40_SUCCESS);
    EXPECT_EQ(v, -1234);
    // The old program back: the variable reads again, on the same connection.
    ASSERT_EQ(SIM_ChangePlcProgram(kPlcText, err, sizeof err), AGL40_SUCCESS) << err;
    EXPECT_EQ(read(r, br), AGL40_SUCCESS);
    // Another slot is another PLC; so is a plain reload.
    std::string moved = kPlcText;
    // Replaces the 6 characters "slot 1" with "slot 2". Same address, another slot: the simulator
    // treats this as a new PLC and closes conn_.
    moved.replace(moved.find("slot 1"), 6, "slot 2");
    ASSERT_EQ(SIM_ChangePlcProgram(moved.c_str(), err, sizeof err), AGL40_SUCCESS) << err;
    EXPECT_EQ(read(i, bi), AGL40_E_CONNECTION_CLOSED);
    ASSERT_EQ(AGL_PLCDisconnect(conn_, 1, 0), AGL40_SUCCESS);
    // A connection to slot 2 reads through the access made before, so the access survives the
    // change of PLC.
    ASSERT_EQ(AGL_PLCConnectEx(0, 0, 0, 2, &conn_, 1, 0), AGL40_SUCCESS);
    EXPECT_EQ(read(i, bi), AGL40_SUCCESS);
    // Loading the same text again, rather than changing the program, is also a new PLC and closes
    // the connection.
    ASSERT_EQ(SIM_LoadPlcText(moved.c_str(), err, sizeof err), AGL40_SUCCESS) << err;
    EXPECT_EQ(read(i, bi), AGL40_E_CONNECTION_CLOSED);
}

TEST_F(Connection, ErrorInjectedIntoTheNthCallOnly)
{
    connectPlc();
    int acc = access("PLC_1.Data.i");
    std::vector<uint8_t> buf = bufferOf(acc);
    // Count 3 hits the third call of the function only; the calls before and after run normally.
    ASSERT_EQ(SIM_InjectError("AGL_Symbolic_ReadMixEx", 3, -720892), AGL40_SUCCESS);
    EXPECT_EQ(read(acc, buf), AGL40_SUCCESS);
    EXPECT_EQ(read(acc, buf), AGL40_SUCCESS);
    std::fill(buf.begin(), buf.end(), 0x11);
    EXPECT_EQ(read(acc, buf), -720892);
    // The injected call skips the real work; the next read writes 0xFB, the high byte of -1234.
    EXPECT_EQ(buf[0], 0x11);  // the injected call did nothing
    EXPECT_EQ(read(acc, buf), AGL40_SUCCESS);
    EXPECT_EQ(buf[0], 0xFB);
    EXPECT_NE(callLog().find("= -720892 (injected)"), std::string::npos);

    // Every call of one function, then of every function.
    ASSERT_EQ(SIM_InjectError("AGL_DialUp", 0, AGL40_E_NO_RESPONSE), AGL40_SUCCESS);
    // Device 3 was never opened, yet the answer is the injected code rather than a sequence error,
    // so injection comes before the call's own checks.
    EXPECT_EQ(AGL_DialUp(3, 1, 0), AGL40_E_NO_RESPONSE);
    EXPECT_EQ(AGL_DialUp(3, 1, 0), AGL40_E_NO_RESPONSE);
    // "*" with count 0 hits every call of every function until SIM_ClearInjectedErrors.
    ASSERT_EQ(SIM_InjectError("*", 0, -1), AGL40_SUCCESS);
    EXPECT_EQ(AGL_GetDevType(0), -1);
    EXPECT_EQ(AGL_Symbolic_FreeHandle(acc), -1);
    ASSERT_EQ(SIM_ClearInjectedErrors(), AGL40_SUCCESS);
    EXPECT_EQ(AGL_GetDevType(0), 21);
    // An unknown function name and a count of INT_MIN are both refused.
    EXPECT_EQ(SIM_InjectError("AGL_NoSuchFunction", 1, -1), AGL40_E_PARAMETER);
    EXPECT_EQ(SIM_InjectError("AGL_DialUp", INT_MIN, -1), AGL40_E_PARAMETER);
    // -n: each of the next n calls.
    ASSERT_EQ(SIM_InjectError("AGL_GetDevType", -2, -7), AGL40_SUCCESS);
    EXPECT_EQ(AGL_GetDevType(0), -7);
    EXPECT_EQ(AGL_GetDevType(0), -7);
    EXPECT_EQ(AGL_GetDevType(0), 21);
}

TEST_F(Connection, CallLogAndCountsNameEveryCallWithItsArguments)
{
    SIM_ClearCallLog();
    int before = SIM_GetCallCount("AGL_OpenDevice");
    connectPlc(2);
    // Compared with the count taken before, since the test checks only the increase from
    // connectPlc's one open.
    EXPECT_EQ(SIM_GetCallCount("AGL_OpenDevice"), before + 1);
    EXPECT_EQ(SIM_GetCallCount("AGL_Symbolic_LoadAGLinkSymbolsFromPLC"), 1);
    // A name that is not a function returns AGL40_E_PARAMETER rather than a count of 0.
    EXPECT_EQ(SIM_GetCallCount("NotAFunction"), AGL40_E_PARAMETER);
    std::string log = callLog();
    EXPECT_NE(log.find("AGL_OpenDevice(2) = 0\n"), std::string::npos) << log;
    EXPECT_NE(log.find("AGL_DialUp(2, 1, 0) = 0\n"), std::string::npos);
    // Each log line is the name, the arguments and "= rc", ended by a newline; an out-pointer
    // argument shows as "&".
    EXPECT_NE(log.find("AGL_PLCConnectEx(2, 0, 0, 1, &, 1, 0) = 0\n"), std::string::npos);
    // A spare function exists and answers an error.
    EXPECT_EQ(AGL_GetVersion(nullptr, nullptr), AGL40_E_NOT_SUPPORTED);
    EXPECT_EQ(AGL_Symbolic_Collapse(sym_), AGL40_E_NOT_SUPPORTED);
    // The logged -720001 is the AGL40_E_NOT_SUPPORTED return checked just above; GetVersion's null
    // arguments print as nothing.
    EXPECT_NE(callLog().find("AGL_GetVersion() = -720001"), std::string::npos);

    SIM_ClearCallLog();
    // With the log off, calls are still counted but not written; logging is switched back on at
    // the end.
    SIM_EnableCallLog(0);
    int calls = SIM_GetCallCount("AGL_GetDevType");
    AGL_GetDevType(2);
    EXPECT_EQ(callLog(), "");
    EXPECT_EQ(SIM_GetCallCount("AGL_GetDevType"), calls + 1);  // still counted
    SIM_EnableCallLog(1);
}

TEST_F(Connection, LatencyDelaysTheCall)
{
    // SIM_SetLatency delays each call of the named function by the given milliseconds, measured
    // here against steady_clock. Zero removes the delay, and a negative value is refused.
    ASSERT_EQ(SIM_SetLatency("AGL_GetDevType", 30), AGL40_SUCCESS);
    auto t0 = std::chrono::steady_clock::now();
    AGL_GetDevType(0);
    auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - t0).count();
    EXPECT_GE(ms, 30);
    ASSERT_EQ(SIM_SetLatency("AGL_GetDevType", 0), AGL40_SUCCESS);
    EXPECT_EQ(SIM_SetLatency("AGL_GetDevType", -1), AGL40_E_PARAMETER);
}

TEST_F(Connection, NoHandleLeftOpenAfterTeardown)
{
    connectPlc();
    int a = access("PLC_1.Data.i");
    int b = access("PLC_1.Data.arr");
    int n = node("PLC_1.Data.s");
    // The total also takes in handles of other kinds, so it is larger than the accesses and the
    // table added up.
    EXPECT_EQ(SIM_GetOpenHandleCount(SIM_HANDLES_ACCESSES), 2);
    EXPECT_EQ(SIM_GetOpenHandleCount(SIM_HANDLES_SYMBOLTABLES), 1);
    EXPECT_EQ(SIM_GetOpenHandleCount(SIM_HANDLES_ALL), 5);
    // A node cannot be freed on its own. Freeing its table ends the node, and a second free of the
    // table finds no handle.
    EXPECT_EQ(AGL_Symbolic_FreeHandle(n), AGL40_E_HANDLE);  // nodes belong to their table
    EXPECT_EQ(AGL_Symbolic_FreeHandle(sym_), AGL40_SUCCESS);
    EXPECT_EQ(AGL_Symbolic_FreeHandle(sym_), AGL40_E_HANDLE);
    int type;
    EXPECT_EQ(AGL_Symbolic_GetSystemType(n, &type), AGL40_E_HANDLE);  // gone with the table

    // Accesses outlive their table.
    std::vector<uint8_t> buf = bufferOf(a);
    // Accesses outlive their table and still read through the connection.
    EXPECT_EQ(read(a, buf), AGL40_SUCCESS);
    EXPECT_EQ(AGL_Symbolic_FreeHandle(a), AGL40_SUCCESS);
    EXPECT_EQ(AGL_Symbolic_FreeHandle(b), AGL40_SUCCESS);
    EXPECT_EQ(AGL_PLCDisconnect(conn_, 1, 0), AGL40_SUCCESS);
    closeLevels(0);
    // Freeing both accesses, disconnecting and closing the levels brings every count back to zero.
    EXPECT_EQ(SIM_GetOpenHandleCount(SIM_HANDLES_ALL), 0);
}

TEST_F(Connection, ErrorTextsFitTheCallersBuffer)
{
    char text[257] = {};
    // The length passed is 256 against a 257-byte array, so the copied text always has room for
    // its terminator.
    EXPECT_EQ(AGL_GetErrorMsg(-720828, text, 256), AGL40_SUCCESS);
    EXPECT_STREQ(text, "The PLC accepts secure communication only");
    EXPECT_EQ(AGL_GetErrorMsg(-5, text, 256), AGL40_SUCCESS);
    // Codes without a text get "Unknown error" followed by the number.
    EXPECT_STREQ(text, "Unknown error -5");
    char small[8];
    EXPECT_EQ(AGL_GetErrorMsg(AGL40_E_PASSWORD, small, sizeof small), AGL40_SUCCESS);
    // An 8-byte buffer takes 7 characters and the terminator; the cut text still counts as
    // success.
    EXPECT_STREQ(small, "Passwor");
    EXPECT_EQ(AGL_GetErrorMsg(0, nullptr, 10), AGL40_E_PARAMETER);
}

}  // namespace
