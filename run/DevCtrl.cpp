// CDevCtrl: see DevCtrl.h.
#include "DevCtrl.h"

#include <string>

#include "DevBas.h"
#include "DevData.h"
#include "DevResult.h"
#include "OwnerArchive.h"
#include "VexaHost.h"

using namespace DevResult;

CDevCtrl::CDevCtrl(const char* name, IDevRtdbCtrl* host)
{
    // The three parameter callbacks stored below each read data.pRtdb, set here to the wrapper
    // this object owns.
    m_VexaData.strDevName = name;
    m_pDevRtdb = std::make_unique<CDevRtdb>(1, host);
    m_VexaData.pRtdb = m_pDevRtdb.get();
    m_VexaData.pfnSetParamValue = &CDevCtrl::SetParamValue_Fun;
    m_VexaData.pfnGetParamValue = &CDevCtrl::GetParamValue_Fun;
    m_VexaData.pfnGetParamType = &CDevCtrl::GetParamType_Fun;
}

// A device destroyed without CleanupDevice would otherwise keep its record,
// archive and wrapper for ever.
CDevCtrl::~CDevCtrl()
{
    // Qualified so the call stays on this class's version while the object is being destroyed.
    CDevCtrl::CleanupDevice();
}

int CDevCtrl::InitDevice(const unsigned char* cfg, int len)
{
    if (cfg == nullptr || len <= 0) return kBadArgument;
    auto archive = std::make_unique<COwnerArchive>();
    // The archive is reachable through pArchive only until InitDevice returns; the view is
    // declared after archive, so it is cleared, also on a throw, before archive is destroyed.
    ScopedView<COwnerArchive> view(m_VexaData.pArchive, archive.get());
    archive->SvrWrite(cfg, len);
    // The blob is written first and the archive switched to loading afterwards.
    archive->SvrChangeMode(COwnerArchive::LOADING);
    _CheckDevData();
    // Answers 0 whether the record was created now or already existed.
    return 0;
}

int CDevCtrl::CleanupDevice()
{
    // With no record only the view is cleared, so a repeated call finds nothing left to release.
    _ReleaseDevData();
    // An archive lives only during InitDevice, which owns it.
    m_VexaData.pArchive = nullptr;
    // Once the wrapper is gone and pRtdb cleared, the parameter callbacks answer kRefused.
    m_pDevRtdb.reset();
    m_VexaData.pRtdb = nullptr;
    return 0;
}

bool CDevCtrl::_CheckDevData()
{
    std::unique_ptr<stDevData> made = CDevBas::mfCheckDevDataInit(m_VexaData);
    // An existing record is kept as it is and m_pDevData is not touched.
    if (!made) return false;
    m_pDevData = std::move(made);
    return true;
}

void CDevCtrl::_ReleaseDevData()
{
    if (m_pDevData) {
        // The groups' accesses go before the channels they were built for.
        m_pDevData->ClearBlocks();
        // Channels are cleared after ClearBlocks and before the record itself is deleted.
        m_pDevData->m_vecChannels.clear();
    }
    m_VexaData.pDevData = nullptr;
    m_pDevData.reset();
}

int CDevCtrl::CollectDevData(const int*, int)
{
    return kNotOffered;
}

int CDevCtrl::DevIOCtrl(const char* command)
{
    if (command == nullptr) return kBadArgument;
    CString text(command);
    return CDevBas::mfDevIOCtrl(m_VexaData, text, m_arrChlValue, m_arrChlText);
}

// WriteChannel: ConvertLayerSTD/siemenswrite.cpp (it needs the device's
// AGLink layer).

int CDevCtrl::UpdataCommunication(ICommunication* comm)
{
    if (comm == nullptr) return kBadArgument;
    m_VexaData.pCommunication = comm;
    int kind = comm->GetCommKind();
    // The communication is stored even when its kind is refused; only kinds 1 and 2 answer 0.
    return kind == 1 || kind == 2 ? 0 : kBadArgument;
}

int CDevCtrl::ChannelRefChange(const int* refs, int n)
{
    if (refs == nullptr || n <= 0) return kBadArgument;
    if (m_VexaData.pCommunication != nullptr) {
        // The device name is handed to the communication on each reference change.
        static_cast<ICommunication*>(m_VexaData.pCommunication)->SetDeviceName(m_VexaData.strDevName);
    }
    _InitValueArray(n);
    return 0;
}

int CDevCtrl::SetChannelAddress(int channel, int address)
{
    (void)address;
    if (channel < 0) return kBadArgument;
    // The set keeps each channel once, so m_arrChangedAddr lists channels in order of their first
    // change; address itself is not recorded.
    if (m_setChangedAddr.insert(channel).second) m_arrChangedAddr.Add(channel);
    return 0;
}

int CDevCtrl::_InitValueArray(int n)
{
    // The same count again leaves the arrays as they are; n = 3 sizes each array to 4, index 0
    // standing for the device.
    if (m_nChannelCount != 0 && m_nChannelCount == n) return 0;
    if (n > 0) {
        m_nChannelCount = n;
        m_arrChlState.SetSize(n + 1);
        m_arrChlReserved.SetSize(n + 1);
        m_arrChlValue.SetSize(n + 1);
        m_arrChlText.SetSize(n + 1);
        return 0;
    }
    // A count of 0 or less keeps arrays already sized for channels; otherwise they shrink to the
    // device slot alone with count 0.
    if (m_nChannelCount > 0) return 0;
    m_nChannelCount = 0;
    m_arrChlState.SetSize(1);
    m_arrChlReserved.SetSize(1);
    m_arrChlValue.SetSize(1);
    m_arrChlText.SetSize(1);
    return 0;
}

// ------------------------------------------------------ parameter callbacks

int CDevCtrl::GetParamType_Fun(VEXA_DATA& data, CString name, DATATYPE& type)
{
    type = static_cast<DATATYPE>(-2);  // stays outside 1 .. 3 for a name the host does not know
    if (name.IsEmpty()) return kBadArgument;
    if (data.pRtdb == nullptr) return kRefused;
    return data.pRtdb->GetValueTypeByName(name, type);
}

int CDevCtrl::GetParamValue_Fun(VEXA_DATA& data, CString name, DATATYPE type, void* value)
{
    if (value == nullptr || name.IsEmpty()) return kBadArgument;
    if (data.pRtdb == nullptr) return kRefused;
    switch (type) {
        case DATATYPE_INT:
            // The host fills value in place, so int and double need a pointer of the matching
            // type.
            return data.pRtdb->GetValueByName(name, *static_cast<int*>(value));
        case DATATYPE_DOUBLE:
            return data.pRtdb->GetValueByName(name, *static_cast<double*>(value));
        case DATATYPE_STRING: {
            std::string text;
            int r = data.pRtdb->GetValueByName(name, text);
            // For text, value is a CString that changes only when the host answered 0.
            if (r == 0) *static_cast<CString*>(value) = text.c_str();
            return r;
        }
        default:
            // Type codes other than int, double and text are refused without asking the host.
            return kRefused;
    }
}

int CDevCtrl::SetParamValue_Fun(VEXA_DATA& data, CString name, DATATYPE type, void* value)
{
    if (value == nullptr || name.IsEmpty()) return kBadArgument;
    if (data.pRtdb == nullptr) return kRefused;
    switch (type) {
        case DATATYPE_INT:
            return data.pRtdb->SetValueByName(name, *static_cast<int*>(value));
        case DATATYPE_DOUBLE:
            return data.pRtdb->SetValueByName(name, *static_cast<double*>(value));
        case DATATYPE_STRING: {
            const CString& source = *static_cast<CString*>(value);
            // The length is passed explicitly, so GetLength characters are copied rather than up
            // to the first zero.
            std::string text(source.GetString(), static_cast<std::size_t>(source.GetLength()));
            return data.pRtdb->SetValueByName(name, text);
        }
        default:
            return kRefused;
    }
}
