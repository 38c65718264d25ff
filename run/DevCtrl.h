// CDevCtrl: the driver kit's base of a device object. It holds the host's
// device record (VEXA_DATA), the host database wrapper and the per-channel
// value arrays, supplies the three parameter callbacks, and gives the
// framework's default of every device operation.
#pragma once

#include <memory>
#include <set>

#include "DevCtrlIntf.h"
#include "DevRtdb.h"
#include "VexaMfc.h"

// Points a view in the host's record at an object for one scope and clears
// it on leaving, also by a throw.
template <typename T> class ScopedView {
public:
    ScopedView(T*& view, T* object) : m_view(view) { m_view = object; }
    ~ScopedView() { m_view = nullptr; }
    ScopedView(const ScopedView&) = delete;
    ScopedView& operator=(const ScopedView&) = delete;

private:
    T*& m_view;
};

class CDevCtrl : public virtual IDeviceCtrl3 {
public:
    // name: the device's name; host: the host database (wrapped, not owned).
    CDevCtrl(const char* name, IDevRtdbCtrl* host);
    ~CDevCtrl() override;
    CDevCtrl(const CDevCtrl&) = delete;
    CDevCtrl& operator=(const CDevCtrl&) = delete;

    // ---- the framework's defaults
    // No blob: 0x80000001; else the blob goes through an archive, the device
    // data record is created when missing; 0.
    int InitDevice(const unsigned char* cfg, int len) override;
    // Releases the device data record, the archive and the host database
    // wrapper (clearing both references to it). 0. Safe to call again.
    int CleanupDevice() override;
    int CollectDevData(const int* flags, int n) override;  // -3
    int DevIOCtrl(const char* command) override;
    // Writes one channel (type 1 int*, 2 double*, 3 text); ConvertLayerSTD/siemenswrite.cpp.
    int WriteChannel(int channel, DATATYPE type, void* value) override;
    int UpdataCommunication(ICommunication* comm) override;
    int ChannelRefChange(const int* refs, int n) override;
    int SetChannelAddress(int channel, int address) override;

    // Sizes the per-channel arrays for n channels (index 0: the device).
    int _InitValueArray(int n);

    // ---- parameter callbacks, stored in VEXA_DATA
    static int SetParamValue_Fun(VEXA_DATA& data, CString name, DATATYPE type, void* value);
    static int GetParamValue_Fun(VEXA_DATA& data, CString name, DATATYPE type, void* value);
    static int GetParamType_Fun(VEXA_DATA& data, CString name, DATATYPE& type);

    VEXA_DATA& GetVexaData() { return m_VexaData; }
    CDevRtdb* GetDevRtdb() const { return m_pDevRtdb.get(); }
    int GetChannelCount() const { return m_nChannelCount; }
    const CArray<int, int>& GetChannelStates() const { return m_arrChlState; }
    const CArray<double, double>& GetChannelNumbers() const { return m_arrChlValue; }
    const CStringArray& GetChannelTexts() const { return m_arrChlText; }

protected:
    // Creates the device data record when there is none (VEXA_DATA keeps a
    // view of it): true when this call created it.
    bool _CheckDevData();
    // Deletes the device data record and clears VEXA_DATA's view.
    void _ReleaseDevData();

    // The host's record; its pointers are views of what the device owns below.
    VEXA_DATA m_VexaData;
    std::unique_ptr<CDevRtdb> m_pDevRtdb;
    std::unique_ptr<stDevData> m_pDevData;
    int m_nChannelCount = -1;
    CArray<int, int> m_arrChlState;        // [0] device, [i+1] channel i: host flag, then 3 or 4
    CArray<int, int> m_arrChlReserved;     // sized with the others, holds nothing
    CArray<double, double> m_arrChlValue;  // [0] last scan status, [i+1] number of channel i
    CStringArray m_arrChlText;             // [i+1] text of channel i
    CArray<int, int> m_arrChangedAddr;
    std::set<int> m_setChangedAddr;
};
