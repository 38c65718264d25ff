// The development environment's records that cross the plug-in's exports
// (SvrExports.h): the device record, whose members are pointer-sized words
// (32-bit in the host's x86 build), the parent-communication record and the
// custom command entry. Only the members named here are the plug-in's
// business; the others are the host's.
#pragma once

#include <cstddef>
#include <cstdint>

#include "Afx.h"
#include "DevSetInterface.h"

class COwnerArchive;

namespace DEVICE {

struct SvrDevRecord {
    uintptr_t word0 = 0;
    uintptr_t word1 = 0;
    uintptr_t word2 = 0;
    COwnerArchive* pArchive = nullptr;  // word 3: the device's saved data
    void* pDevCtrl = nullptr;           // word 4: the device control, the plug-in's own
    uintptr_t word5 = 0;
    IDevSetInterface* pHost = nullptr;  // word 6: the host's callback
    uintptr_t word7 = 0;
};
static_assert(offsetof(SvrDevRecord, pArchive) == 3 * sizeof(void*), "word 3");
static_assert(offsetof(SvrDevRecord, pDevCtrl) == 4 * sizeof(void*), "word 4");
static_assert(offsetof(SvrDevRecord, pHost) == 6 * sizeof(void*), "word 6");
static_assert(sizeof(SvrDevRecord) == 8 * sizeof(void*), "eight words");
#if defined(_WIN32) && !defined(_WIN64)
static_assert(offsetof(SvrDevRecord, pArchive) == 12 && offsetof(SvrDevRecord, pDevCtrl) == 16 &&
                  offsetof(SvrDevRecord, pHost) == 24,
              "the host's x86 offsets");
#endif

// The parent communication (SvrGetParentCofig).
struct SvrParentComConfig {
    CString strAddress1;
    CString strAddress2;
    int nPort = 0;
    int nParam1 = 0;
    int nParam2 = 0;
    int nParam3 = 0;
};

// One custom command (SvrGetCustomUI).
struct SvrCustomUI {
    int nId = 0;
    CString strName;
};

}  // namespace DEVICE
