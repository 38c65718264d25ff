// The control interface for tests (AGLink40Sim.h).
#include <climits>
#include <cstdio>

#include "AGLink40Sim.h"
#include "sim_access.h"
#include "sim_codec.h"
#include "sim_core.h"
#include "sim_files.h"
#include "sim_plc.h"
#include "sim_symtable.h"

using namespace aglsim;

namespace aglsim {

// Clears all simulator state in a fixed order: accesses, symbol tables, handles, devices, loaded
// PLCs and finally the gate that holds injected errors, latencies and logs. SIM_Reset calls it
// while holding the API mutex.
void resetAll()
{
    resetAccesses();
    resetTables();
    resetHandles();
    resetDevices();
    resetPlcs();
    resetGate();
}

}  // namespace aglsim

namespace {

// Runs f while holding the API mutex and returns f's result. The mutex is recursive, so a locked
// call that reaches another locked function on the same thread does not deadlock.
template <class F> int locked(F&& f)
{
    std::lock_guard<std::recursive_mutex> lock(apiMutex());
    return f();
}

// Copies e into buf through "%s", so the text is never read as a format string. snprintf cuts it
// to len-1 characters plus the terminator. A null buffer or a len of zero or less writes nothing.
void putError(const std::string& e, char* buf, int len)
{
    if (buf && len > 0) std::snprintf(buf, static_cast<size_t>(len), "%s", e.c_str());
}

// Parses the description, rejects one of kind Symbols, and then adds its PLCs. On any failure the
// parser's or addPlcs' message goes to err. SIM_ChangePlcProgram is the only caller that passes
// keepRunning as true.
int loadText(const std::string& text, char* err, int errLen, bool keepRunning = false)
{
    Description d;
    std::string e;
    if (!parseDescription(text, d, e)) {
        putError(e, err, errLen);
        return AGL40_E_FILE_FORMAT;
    }
    if (d.kind == DescKind::Symbols) {
        putError("a symbol file describes no PLC", err, errLen);
        return AGL40_E_FILE_FORMAT;
    }
    int rc = addPlcs(d, e, keepRunning);
    if (rc != AGL40_SUCCESS) putError(e, err, errLen);
    return rc;
}

// Resolves a PLC name and tag path to a location in that PLC's image. Null arguments give
// AGL40_E_PARAMETER. An unknown PLC or an unparsable path gives AGL40_E_PATH_NOT_FOUND, and the
// position of the parse error is not used. plc is already set when resolveInPlc fails.
int spotOf(const char* plcName, const char* path, LivePlc*& plc, PlcSpot& spot)
{
    if (!plcName || !path) return AGL40_E_PARAMETER;
    plc = plcByName(plcName);
    if (!plc) return AGL40_E_PATH_NOT_FOUND;
    std::vector<PathStep> steps;
    size_t bad;
    if (!parsePath(path, steps, bad)) return AGL40_E_PATH_NOT_FOUND;
    return resolveInPlc(*plc, steps, spot);
}

// Maps a function name to a gate key: -2 for null or unknown names, -1 for the wildcard "*", and
// otherwise the id from fnIdByName. For example, "*" gives -1, so the rule or latency is stored
// under key -1.
int functionKey(const char* name)
{
    if (!name) return -2;
    if (std::string(name) == "*") return -1;
    return fnIdByName(name) >= 0 ? fnIdByName(name) : -2;
}

}  // namespace

extern "C" {

AGL40_API int AGL40_CALL SIM_Reset(void)
{
    return locked([] {
        resetAll();
        return AGL40_SUCCESS;
    });
}

AGL40_API int AGL40_CALL SIM_LoadPlcText(const char* Text, char* Error, int ErrorLen)
{
    return locked([&] {
        if (!Text) return AGL40_E_PARAMETER;
        return loadText(Text, Error, ErrorLen);
    });
}

AGL40_API int AGL40_CALL SIM_ChangePlcProgram(const char* Text, char* Error, int ErrorLen)
{
    return locked([&] {
        if (!Text) return AGL40_E_PARAMETER;
        return loadText(Text, Error, ErrorLen, true);
    });
}

AGL40_API int AGL40_CALL SIM_LoadPlcFile(const char* Path, char* Error, int ErrorLen)
{
    return locked([&] {
        if (!Path) return AGL40_E_PARAMETER;
        std::string text;
        int rc = readTextFile(Path, false, text);
        if (rc != AGL40_SUCCESS) {
            putError(std::string("cannot read ") + Path, Error, ErrorLen);
            return rc;
        }
        return loadText(text, Error, ErrorLen);
    });
}

// Only parses the text and loads nothing. Unlike loadText, it also accepts a description of kind
// Symbols.
AGL40_API int AGL40_CALL SIM_CheckDescription(const char* Text, char* Error, int ErrorLen)
{
    return locked([&] {
        if (!Text) return AGL40_E_PARAMETER;
        Description d;
        std::string e;
        if (!parseDescription(Text, d, e)) {
            putError(e, Error, ErrorLen);
            return AGL40_E_FILE_FORMAT;
        }
        return AGL40_SUCCESS;
    });
}

AGL40_API int AGL40_CALL SIM_RemovePlc(const char* PlcName)
{
    return locked([&] {
        if (!PlcName) return AGL40_E_PARAMETER;
        return removePlc(PlcName) ? AGL40_SUCCESS : AGL40_E_PATH_NOT_FOUND;
    });
}

// Any nonzero Online marks the PLC online, and 0 marks it offline.
AGL40_API int AGL40_CALL SIM_SetPlcOnline(const char* PlcName, int Online)
{
    return locked([&] {
        LivePlc* p = PlcName ? plcByName(PlcName) : nullptr;
        if (!p) return AGL40_E_PATH_NOT_FOUND;
        p->online = Online != 0;
        return AGL40_SUCCESS;
    });
}

AGL40_API int AGL40_CALL SIM_SetTagValue(const char* PlcName, const char* Path, const char* Value)
{
    return locked([&] {
        LivePlc* plc;
        PlcSpot spot;
        int rc = spotOf(PlcName, Path, plc, spot);
        if (rc != AGL40_SUCCESS) return rc;
        if (!Value) return AGL40_E_PARAMETER;
        // The spot's current bytes are copied first, so valueFromText works on a copy. If the text
        // is rejected, the image is left unchanged.
        std::vector<uint8_t> tmp(static_cast<size_t>(spot.type->size));
        std::memcpy(tmp.data(), plc->image.data() + spot.offset, tmp.size());
        rc = valueFromText(*spot.type, Value, tmp.data());
        if (rc != AGL40_SUCCESS) return rc;
        // A dtlOffset that differs from offset means the spot is one part of a DTL, not the whole
        // DTL. The 12-byte DTL is copied and patched at the part's relative position. For example,
        // for the month the relative position is 2. The copy is then validated as a whole before
        // it is written back.
        if (spot.dtlOffset >= 0 && spot.dtlOffset != static_cast<int64_t>(spot.offset)) {
            // A part of a DTL: the whole DTL must stay a valid date.
            std::vector<uint8_t> dtl(plc->image.begin() + spot.dtlOffset, plc->image.begin() + spot.dtlOffset + 12);
            std::memcpy(dtl.data() + (spot.offset - static_cast<uint64_t>(spot.dtlOffset)), tmp.data(), tmp.size());
            if (validateDTL(dtl.data()) != AGL40_SUCCESS) return AGL40_E_VALUE_RANGE;
            // Byte 4 is recomputed from the year (bytes 0-1), month (byte 2) and day (byte 3). A
            // write to any part therefore leaves the weekday matching the date, even a direct
            // write to byte 4.
            dtl[4] = static_cast<uint8_t>(weekdayS7(getBE16(dtl.data()), dtl[2], dtl[3]));
            std::memcpy(plc->image.data() + spot.dtlOffset, dtl.data(), dtl.size());
            return AGL40_SUCCESS;
        }
        std::memcpy(plc->image.data() + spot.offset, tmp.data(), tmp.size());
        return AGL40_SUCCESS;
    });
}

AGL40_API int AGL40_CALL SIM_GetTagValue(const char* PlcName, const char* Path, char* Buffer, int BufLen, int* Length)
{
    return locked([&] {
        LivePlc* plc;
        PlcSpot spot;
        int rc = spotOf(PlcName, Path, plc, spot);
        if (rc != AGL40_SUCCESS) return rc;
        // Only elementary values and whole DTLs have a text form. Arrays and other structured
        // spots answer AGL40_E_NO_VALUE.
        if (!(spot.type->form == Form::Elementary || spot.type->systemType == AGL40_ST_DTL)) return AGL40_E_NO_VALUE;
        return copyOut(valueToText(*spot.type, plc->image.data() + spot.offset), Buffer, BufLen, Length);
    });
}

AGL40_API int AGL40_CALL SIM_SaveSymbolFile(const char* PlcName, const char* Path)
{
    return locked([&] {
        LivePlc* plc = PlcName ? plcByName(PlcName) : nullptr;
        if (!plc) return AGL40_E_PATH_NOT_FOUND;
        if (!Path) return AGL40_E_PARAMETER;
        // The file is built from the PLC's upload description, not from its current image values.
        return writeTextFile(Path, writeSymbols(*plc->upload));
    });
}

AGL40_API int AGL40_CALL SIM_GetWriteLog(char* Buffer, int BufLen, int* Length)
{
    return locked([&] { return copyOut(writeLogText(), Buffer, BufLen, Length); });
}

AGL40_API int AGL40_CALL SIM_ClearWriteLog(void)
{
    return locked([] {
        clearWriteLog();
        return AGL40_SUCCESS;
    });
}

AGL40_API int AGL40_CALL SIM_InjectError(const char* Function, int NthCall, int ErrorCode)
{
    return locked([&] {
        int key = functionKey(Function);
        // INT_MIN is the only NthCall value rejected, and ErrorCode is not checked. A new rule
        // replaces any earlier rule for the same function, or for "*".
        if (key == -2 || NthCall == INT_MIN) return AGL40_E_PARAMETER;
        InjectRule r;
        r.nth = NthCall;
        r.code = ErrorCode;
        gate().inject[key] = r;
        return AGL40_SUCCESS;
    });
}

AGL40_API int AGL40_CALL SIM_InjectPartialRead(int RecordsSet, int ErrorCode)
{
    return locked([&] {
        // RecordsSet must be 0 or more, and ErrorCode must be 0 or negative. Only one partial-read
        // rule exists, and each call re-arms it with the new values.
        if (RecordsSet < 0 || ErrorCode > 0) return AGL40_E_PARAMETER;
        PartialReadRule& r = gate().partialRead;
        r.armed = true;
        r.recordsSet = RecordsSet;
        r.code = ErrorCode;
        return AGL40_SUCCESS;
    });
}

AGL40_API int AGL40_CALL SIM_ClearInjectedErrors(void)
{
    return locked([] {
        gate().inject.clear();
        gate().partialRead = PartialReadRule();
        return AGL40_SUCCESS;
    });
}

AGL40_API int AGL40_CALL SIM_SetLatency(const char* Function, int Milliseconds)
{
    return locked([&] {
        int key = functionKey(Function);
        // Latency must be between 0 and 60000 ms. A value of 0 removes the entry for the function
        // instead of storing 0.
        if (key == -2 || Milliseconds < 0 || Milliseconds > 60000) return AGL40_E_PARAMETER;
        if (Milliseconds == 0)
            gate().latencyMs.erase(key);
        else
            gate().latencyMs[key] = Milliseconds;
        return AGL40_SUCCESS;
    });
}

AGL40_API int AGL40_CALL SIM_EnableCallLog(int Enable)
{
    return locked([&] {
        gate().logEnabled = Enable != 0;
        return AGL40_SUCCESS;
    });
}

AGL40_API int AGL40_CALL SIM_GetCallLog(char* Buffer, int BufLen, int* Length)
{
    return locked([&] {
        std::string s;
        // Each log entry is followed by a newline, including the last one, so an empty log gives
        // an empty string.
        for (const auto& l : gate().log) {
            s += l;
            s += '\n';
        }
        return copyOut(s, Buffer, BufLen, Length);
    });
}

AGL40_API int AGL40_CALL SIM_ClearCallLog(void)
{
    return locked([] {
        gate().log.clear();
        return AGL40_SUCCESS;
    });
}

AGL40_API int AGL40_CALL SIM_GetCallCount(const char* Function)
{
    return locked([&] {
        int id = fnIdByName(Function);
        // An unknown or null name gives AGL40_E_PARAMETER. Otherwise the result is that function's
        // counter, converted to int.
        if (id < 0) return AGL40_E_PARAMETER;
        return static_cast<int>(gate().calls[id]);
    });
}

AGL40_API int AGL40_CALL SIM_GetOpenHandleCount(int Kind)
{
    return locked([&] {
        // All four counts are read before the switch, and SIM_HANDLES_ALL returns their sum. An
        // unknown Kind answers AGL40_E_PARAMETER.
        size_t t = tableCount(), a = accessCount(), c = connectionCount(), d = openDeviceCount();
        switch (Kind) {
            case SIM_HANDLES_ALL:
                return static_cast<int>(t + a + c + d);
            case SIM_HANDLES_SYMBOLTABLES:
                return static_cast<int>(t);
            case SIM_HANDLES_ACCESSES:
                return static_cast<int>(a);
            case SIM_HANDLES_CONNECTIONS:
                return static_cast<int>(c);
            case SIM_HANDLES_DEVICES:
                return static_cast<int>(d);
            default:
                return AGL40_E_PARAMETER;
        }
    });
}

AGL40_API int AGL40_CALL SIM_GetDeviceLevel(int DevNr)
{
    // Returns whatever deviceLevel answers for DevNr, read under the lock.
    return locked([&] { return deviceLevel(DevNr); });
}

}  // extern "C"
