// The plug-in's 25 exports, as the development environment calls them: the
// callee cleans the stack (stdcall on x86), names undecorated (the .def file
// generated from VARNEL_EXPORT_LIST strips the decoration). The list gives
// each export's argument words, which the host relies on: the x86 build
// checks each declaration against it (static_asserts below) and links the
// decorated name Name@(4 x words) behind each undecorated one.
//
// Every export catches everything and answers 0 for a failure; a null host
// pointer among its arguments answers 0 without touching anything.
#pragma once

#include <cstddef>

#include "Afx.h"
#include "ChlInfo.h"
#include "DevHostRecords.h"
#include "DevTable.h"

#if defined(_WIN32)
#  define VARNEL_CALL __stdcall
#else
#  define VARNEL_CALL
#endif

// X(name, argument words)
#define VARNEL_EXPORT_LIST(X)                                                                                          \
  X(CreateDeviceCtrl, 0)                                                                                               \
  X(DestroyDeviceCtrl, 1)                                                                                              \
  X(SvrChangeableAddress, 0)                                                                                           \
  X(SvrDeleteChlInfo, 2)                                                                                               \
  X(SvrDoHelp, 2)                                                                                                      \
  X(SvrEditCustomProperty, 1)                                                                                          \
  X(SvrEditProperties, 9)                                                                                              \
  X(SvrEnumPropertyValue, 3)                                                                                           \
  X(SvrExitDevRun, 1)                                                                                                  \
  X(SvrGenerate, 1)                                                                                                    \
  X(SvrGetChannel, 3)                                                                                                  \
  X(SvrGetChlInfo, 3)                                                                                                  \
  X(SvrGetCofigPro, 6)                                                                                                 \
  X(SvrGetCustomUI, 2)                                                                                                 \
  X(SvrGetDevInfo, 5)                                                                                                  \
  X(SvrGetDevVersion, 5)                                                                                               \
  X(SvrGetDevVersionEx, 3)                                                                                             \
  X(SvrGetParentCofig, 1)                                                                                              \
  X(SvrGetProperty, 4)                                                                                                 \
  X(SvrInitDevRun, 1)                                                                                                  \
  X(SvrInitDevSet, 1)                                                                                                  \
  X(SvrSaveDevData, 1)                                                                                                 \
  X(SvrSetChlInfo, 2)                                                                                                  \
  X(SvrSetProperty, 3)                                                                                                 \
  X(SvrShowCustomUI, 2)

using CIntArray = CArray<int, int>;
using CBoolArray = CArray<BOOL, BOOL>;
using CChlInfoArray = CArray<SChlInfo, const SChlInfo&>;
using CCustomUIArray = CArray<DEVICE::SvrCustomUI, const DEVICE::SvrCustomUI&>;
using DEVICE::SvrDevRecord;

extern "C" {
void* VARNEL_CALL CreateDeviceCtrl();
int VARNEL_CALL DestroyDeviceCtrl(void* control);
int VARNEL_CALL SvrChangeableAddress();
int VARNEL_CALL SvrDeleteChlInfo(SvrDevRecord* record, CIntArray* indices);
int VARNEL_CALL SvrDoHelp(CString* topic, int* context);
int VARNEL_CALL SvrEditCustomProperty(void* ignored);
int VARNEL_CALL SvrEditProperties(void* w0, BYTE* result, void* w2, void* w3, void* w4, void* w5, void* w6, void* w7,
                                  void* w8);
int VARNEL_CALL SvrEnumPropertyValue(SvrDevRecord* record, CString* name, CStringArray* out);
int VARNEL_CALL SvrExitDevRun(SvrDevRecord* record);
int VARNEL_CALL SvrGenerate(SvrDevRecord* record);
int VARNEL_CALL SvrGetChannel(SvrDevRecord* record, void* w1, void* w2);
int VARNEL_CALL SvrGetChlInfo(SvrDevRecord* record, CIntArray* indices, CChlInfoArray* out);
int VARNEL_CALL SvrGetCofigPro(SvrDevRecord* record, CStringArray* names, CIntArray* kinds, CDataTypeArray* items,
                               CStringArray* list1, CStringArray* list2);
int VARNEL_CALL SvrGetCustomUI(SvrDevRecord* record, CCustomUIArray* out);
int VARNEL_CALL SvrGetDevInfo(CString* name, int* value1, int* value2, int selector, CString* file);
int VARNEL_CALL SvrGetDevVersion(SvrDevRecord* record, double* version, void* w2, void* w3, double* second);
int VARNEL_CALL SvrGetDevVersionEx(double* version, double* second, int* format);
int VARNEL_CALL SvrGetParentCofig(DEVICE::SvrParentComConfig* config);
int VARNEL_CALL SvrGetProperty(SvrDevRecord* record, CStringArray* names, CStringArray* values, CBoolArray* flags);
int VARNEL_CALL SvrInitDevRun(void* ignored);
int VARNEL_CALL SvrInitDevSet(SvrDevRecord* record);
int VARNEL_CALL SvrSaveDevData(SvrDevRecord* record);
int VARNEL_CALL SvrSetChlInfo(SvrDevRecord* record, SChlInfo* channel);
int VARNEL_CALL SvrSetProperty(SvrDevRecord* record, CStringArray* names, CStringArray* values);
int VARNEL_CALL SvrShowCustomUI(SvrDevRecord* record, CString* command);
}

#if defined(_WIN32) && !defined(_WIN64)
namespace VarnelExports {
// Argument words of a stdcall function: its decorated size / 4.
template <class R, class... A> constexpr size_t argWords(R(__stdcall*)(A...))
{
    return (size_t(0) + ... + ((sizeof(A) + 3) / 4));
}
#  define VARNEL_CHECK_WORDS(name, words)                                                                              \
    static_assert(argWords(&name) == words, #name ": the host passes " #words " words");
VARNEL_EXPORT_LIST(VARNEL_CHECK_WORDS)
#  undef VARNEL_CHECK_WORDS
}  // namespace VarnelExports
#endif

namespace VarnelExports {
// Strict numbers of property texts: decimal digits, or 0x / 0X and hex
// digits, at most 4294967295; blanks around are trimmed by the caller.
bool parseUnsignedText(const CString& text, uint32_t& out);
// A whole decimal floating-point text.
bool parseDoubleText(const CString& text, double& out);
// The identifier-safe name of a channel's working text (SvrGetChlInfo).
CString identifierName(const CString& working, const CString& channelName, int channel);
}  // namespace VarnelExports
