// ConvertLayer: see ConvertLayer.h.
#include "ConvertLayer.h"

#include "DevBas.h"
#include "DevData.h"
#include "DevResult.h"
#include "OwnerArchive.h"
#include "S7PlusCommunication.h"
#include "S7PlusTagDataParse.h"

using namespace DevResult;

namespace VexaSiemensS7PlusDriver {
pthread_mutex_t g_mutex = PTHREAD_MUTEX_INITIALIZER;
int g_nDllLoadCount = 0;
int g_nDrvNr = 0;
}  // namespace VexaSiemensS7PlusDriver

ConvertLayer::ConvertLayer(const char* name, IDevRtdbCtrl* host) : CDevCtrl(name, host)
{}

// A device destroyed without CleanupDevice still gives back its AGLink load.
ConvertLayer::~ConvertLayer()
{
    // The connection goes first, since its accesses come from the symbol table that the AGLink
    // release frees.
    _ReleaseConnection();
    _ReleaseAGLink();
}

int ConvertLayer::InitDevice(const unsigned char* cfg, int len)
{
    if (cfg == nullptr || len <= 0) return kBadArgument;
    // The archive exists only during this call (VEXA_DATA keeps a view).
    auto archive = std::make_unique<COwnerArchive>();
    // The view points the device data at the archive only while this call runs; declared after
    // archive, it is destroyed before it.
    ScopedView<COwnerArchive> view(m_VexaData.pArchive, archive.get());
    const bool created = _CheckDevData();
    const int r = _Deserialize(cfg, static_cast<unsigned int>(len));
    if (r != 0) {
        // Only a record made by this call is deleted, so a failed init leaves an existing device
        // untouched.
        if (created) _ReleaseDevData();
        return kBadArgument;
    }
    m_bStop = false;
    return 0;
}

void ConvertLayer::_ReleaseAGLink()
{
    stDevData* record = m_VexaData.pDevData;
    if (record == nullptr || !record->m_pAGLink) return;
    VexaSiemensS7PlusDriver::MutexLock lock(VexaSiemensS7PlusDriver::g_mutex);
    record->m_pTagLoad.reset();  // frees its symbol handle through the binding
    record->m_pAGLink.reset();
    // The counter only changes under g_mutex; the early return above keeps a device without a
    // binding from lowering it.
    --VexaSiemensS7PlusDriver::g_nDllLoadCount;
}

int ConvertLayer::CleanupDevice()
{
    _ReleaseConnection();
    _ReleaseAGLink();
    return CDevCtrl::CleanupDevice();
}

// UpdataCommunication: siemensconnect.cpp; CollectDevData: siemensscan.cpp.

int ConvertLayer::DevIOCtrl(const char*)
{
    if (m_bStop) return kStopped;
    if (m_pConnection) return 0;
    return UpdataCommunication(nullptr);
}

int ConvertLayer::WriteChannel(int channel, DATATYPE type, void* value)
{
    if (m_bStop) return kStopped;
    // Connects on first write; a failed connect is answered without writing.
    if (!m_pConnection) {
        int r = UpdataCommunication(nullptr);
        if (r != 0) return r;
    }
    return CDevCtrl::WriteChannel(channel, type, value);
}

int ConvertLayer::ChannelRefChange(const int* refs, int n)
{
    if (m_bStop) return kStopped;
    stDevData* record = m_VexaData.pDevData;
    if (record == nullptr) return Scan::kNoDeviceData;
    if (n < 0 || (refs == nullptr && n > 0)) return kBadArgument;
    // Checked before ClearBlocks, so a refused call leaves the groups as they were.
    if (static_cast<std::size_t>(n) > record->m_vecChannels.size()) return Scan::kTooManyChannels;
    record->ClearBlocks();
    // Every group is built again, asking each channel's type.
    m_setRetype.clear();
    int members = 0;
    for (int i = 0; i < n; ++i) {
        if (refs[i] > 0) ++members;
    }
    // Rounded-up division: with a group size of 100, 250 referenced channels need 3 groups.
    record->m_arrBlocks.SetSize((members + kGroupSize - 1) / kGroupSize);
    int block = 0;
    for (int i = 0; i < n; ++i) {
        // A ref of 0 or below marks an unreferenced channel; the count above used the same test,
        // so block never passes the last group.
        if (refs[i] <= 0) continue;
        stBlock& b = record->m_arrBlocks[block];
        b.m_setChannels.insert(i);
        if (b.m_setChannels.size() == static_cast<std::size_t>(kGroupSize)) ++block;
    }
    return 0;
}

void ConvertLayer::_ReportTextConversion(S7PlusTagDataParse& parse)
{
    // The flag makes the log appear once per device; a parse without failures logs nothing and
    // leaves the flag unset.
    if (m_bTextConversionReported || parse.GetTextConversionFailures() == 0) return;
    m_bTextConversionReported = true;
    parse.setDeviceName(m_VexaData.strDevName.GetString());
    parse.printLog("GB18030_TO_UTF8",
                   "a text read from the PLC could not be converted from GB18030 (is the C library's GB18030 "
                   "converter installed?); its channel reads as failed");
}
