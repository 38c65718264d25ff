/*
 * AGLink40Sim.h - control interface of Varnel's simulated AGLink library.
 *
 * Extra exports of libAGLink40.so / AGLink40.dll for tests: load simulated
 * PLCs, read and change their values, see what was written, inject errors
 * and latency, read the call log and count open handles. The real library
 * has none of these; code of the driver never calls them.
 *
 * All functions answer 0 or a negative AGL40_E_* code unless said
 * otherwise. Texts copied out follow AGLink40.h's (Buffer, BufLen, Length*)
 * rule. Paths of tags are escaped paths below the PLC ("DB1.arr[-2].x"),
 * without the PLC's own name.
 */
#ifndef VARNEL_AGLINK40SIM_H
#define VARNEL_AGLINK40SIM_H

#include "AGLink40.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Back to the state after loading: no PLCs, devices closed, every handle
 * freed, logs, injected errors, latencies and settings cleared. */
AGL40_API int AGL40_CALL SIM_Reset(void);

/* Loads the PLCs of an "AGLSIM-PLC" description or every PLC with an address
 * of an "AGLSIM-PROJECT" file; a PLC of the same name is replaced. On failure
 * nothing changes and Error (may be null) receives "line N: message". */
AGL40_API int AGL40_CALL SIM_LoadPlcText(const char* Text, char* Error, int ErrorLen);
AGL40_API int AGL40_CALL SIM_LoadPlcFile(const char* Path, char* Error, int ErrorLen);
/* As SIM_LoadPlcText, but a PLC that is replaced at the same address, rack
 * and slot keeps running: only its program changes (as when a changed
 * program is downloaded into a running PLC). Its connections stay open and
 * its accesses are resolved in the new program at their next job: a variable
 * that is gone or changed its type answers AGL40_E_SYMBOLS_OUTDATED in its
 * record. Values start as the description gives them. */
AGL40_API int AGL40_CALL SIM_ChangePlcProgram(const char* Text, char* Error, int ErrorLen);
AGL40_API int AGL40_CALL SIM_RemovePlc(const char* PlcName);

/* Offline: connecting answers AGL40_E_NO_RESPONSE; open connections fail
 * their next job with AGL40_E_CONNECTION_CLOSED and stay broken. */
AGL40_API int AGL40_CALL SIM_SetPlcOnline(const char* PlcName, int Online);

/* A tag's value in its text form (README.md, "Values"). Setting ignores
 * read-only and protection, like a change inside the PLC program. */
AGL40_API int AGL40_CALL SIM_SetTagValue(const char* PlcName, const char* Path, const char* Value);
AGL40_API int AGL40_CALL SIM_GetTagValue(const char* PlcName, const char* Path, char* Buffer, int BufLen, int* Length);

/* Writes the PLC's symbols as a symbol file (what an upload would save). */
AGL40_API int AGL40_CALL SIM_SaveSymbolFile(const char* PlcName, const char* Path);

/* What mixed writes changed: one line "PLC.path=value" per written access. */
AGL40_API int AGL40_CALL SIM_GetWriteLog(char* Buffer, int BufLen, int* Length);
AGL40_API int AGL40_CALL SIM_ClearWriteLog(void);

/* Function: an AGLink function name, or "*" for every function.
 * NthCall 0: every call answers ErrorCode until cleared; n >= 1: the n-th
 * call from now answers it, once; -n: each of the next n calls answers it.
 * The call does nothing else. One rule per function: a new one replaces it. */
AGL40_API int AGL40_CALL SIM_InjectError(const char* Function, int NthCall, int ErrorCode);
/* The next AGL_Symbolic_ReadMixEx that runs its body (no injected error)
 * reads its first RecordsSet records as usual and leaves the others as they
 * are (Result and buffer untouched, as when the library stops short); the
 * call then answers ErrorCode (0 or negative), and so does *Result. Once; a
 * new rule replaces the old one. SIM_ClearInjectedErrors and SIM_Reset clear
 * it. */
AGL40_API int AGL40_CALL SIM_InjectPartialRead(int RecordsSet, int ErrorCode);
/* Clears the rules of SIM_InjectError and SIM_InjectPartialRead. */
AGL40_API int AGL40_CALL SIM_ClearInjectedErrors(void);
/* Milliseconds slept before each call (0 removes it). */
AGL40_API int AGL40_CALL SIM_SetLatency(const char* Function, int Milliseconds);

/* Call log: one line per AGLink call, "Name(arg, ...) = result", with
 * " (injected)" appended to injected results; pointers show as "&" or
 * "null" and passwords as "***". Kept for the last 100000 calls. */
AGL40_API int AGL40_CALL SIM_EnableCallLog(int Enable);
AGL40_API int AGL40_CALL SIM_GetCallLog(char* Buffer, int BufLen, int* Length);
AGL40_API int AGL40_CALL SIM_ClearCallLog(void);
/* Calls of one function since loading or SIM_Reset (the count itself). */
AGL40_API int AGL40_CALL SIM_GetCallCount(const char* Function);

/* Open handles (the count itself): */
#define SIM_HANDLES_ALL          0 /* sum of the four below */
#define SIM_HANDLES_SYMBOLTABLES 1
#define SIM_HANDLES_ACCESSES     2
#define SIM_HANDLES_CONNECTIONS  3
#define SIM_HANDLES_DEVICES      4 /* devices not closed */
AGL40_API int AGL40_CALL SIM_GetOpenHandleCount(int Kind);

/* Connection level of a device: 0 closed, 1 open, 2 dialled up, 3 adapter
 * initialised (the count itself, or an error). */
AGL40_API int AGL40_CALL SIM_GetDeviceLevel(int DevNr);

/* Checks a description without loading it. */
AGL40_API int AGL40_CALL SIM_CheckDescription(const char* Text, char* Error, int ErrorLen);

#ifdef __cplusplus
}
#endif

#endif /* VARNEL_AGLINK40SIM_H */
