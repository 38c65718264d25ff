// ConvertLayer: the device layer between the driver kit's CDevCtrl and the
// S7plus device. It holds the stop flag (set until an InitDevice succeeds),
// releases the device's AGLink state on CleanupDevice and connects on first
// use. The reading of the configuration blob (_Deserialize) is the concrete
// device's.
#pragma once

#include <map>
#include <memory>
#include <pthread.h>
#include <set>
#include <string>
#include <system_error>
#include <vector>

#include "DevCtrl.h"
#include "S7PlusTagDataParse.h"

class S7PlusCommunication;
class TagRWData;
struct stBlock;
struct stDevData;

// Process-wide state of the driver, shared by all its devices.
namespace VexaSiemensS7PlusDriver {
extern pthread_mutex_t g_mutex;  // guards the two counters and the AGLink library files
extern int g_nDllLoadCount;      // devices whose AGLink binding is loaded
extern int g_nDrvNr;             // next driver number (step 4)

// Holds a mutex for its lifetime; a lock that fails throws (the state it
// guards must never be touched unlocked).
class MutexLock {
public:
    explicit MutexLock(pthread_mutex_t& m) : m_mutex(m)
    {
        int e = pthread_mutex_lock(&m_mutex);
        if (e != 0) throw std::system_error(e, std::generic_category(), "VexaSiemensS7PlusDriver::g_mutex");
    }
    ~MutexLock() { pthread_mutex_unlock(&m_mutex); }
    MutexLock(const MutexLock&) = delete;
    MutexLock& operator=(const MutexLock&) = delete;

private:
    pthread_mutex_t& m_mutex;
};
}  // namespace VexaSiemensS7PlusDriver

class ConvertLayer : public CDevCtrl {
public:
    ConvertLayer(const char* name, IDevRtdbCtrl* host);
    ~ConvertLayer() override;

    // 0x80000001 for no blob (or a length of 0 or below) and for a blob that
    // _Deserialize refuses; then nothing of the device has changed (a record
    // this call created is deleted again) and the stop flag stays as it was.
    // 0 clears the stop flag.
    int InitDevice(const unsigned char* cfg, int len) override;
    // Releases the AGLink binding (counted in g_nDllLoadCount), then the
    // framework's record, archive and wrapper. 0. Safe to call again.
    int CleanupDevice() override;
    int CollectDevData(const int* flags, int n) override;
    // Fallback for commands the device does not know: -100 while stopped, 0
    // when connected, else the answer of connecting.
    int DevIOCtrl(const char* command) override;
    int WriteChannel(int channel, DATATYPE type, void* value) override;
    // Connects on first use; the argument is ignored.
    int UpdataCommunication(ICommunication* comm) override;
    // Regroups the referenced channels into read groups of at most 100:
    // -100 while stopped, -1 without a device data record (after
    // CleanupDevice), 0x80000001 for null refs with n > 0 or n < 0, -3 when n
    // exceeds the channels (groups unchanged), else 0.
    int ChannelRefChange(const int* refs, int n) override;

    // Reads the configuration blob: 0, or 0x80000000 when it is refused.
    virtual int _Deserialize(const unsigned char* cfg, unsigned int len) = 0;

    // True when the file at path is missing or differs from image (a file
    // that exists with the image's size but cannot be read counts as equal).
    static bool isDiffBin(const char* path, const std::vector<unsigned char>& image);
    // Disconnects and deletes the connection, clearing VEXA_DATA's view of
    // it; 0.
    int releaseCommunication();

    bool IsStopped() const { return m_bStop; }
    stDevData* GetDevData() const { return m_VexaData.pDevData; }
    // The connection made on first use (VEXA_DATA's connection is a view of
    // it); null before.
    S7PlusCommunication* GetConnection() const { return m_pConnection.get(); }

protected:
    // Logs, once per device, that texts read from the PLC could not be
    // converted to UTF-8 (their channels read as failed).
    void _ReportTextConversion(S7PlusTagDataParse& parse);

    bool m_bStop = true;
    std::unique_ptr<S7PlusCommunication> m_pConnection;
    bool m_bTextConversionReported = false;
    // Channels reported in error (without an access, of a host type not
    // served, not read), each with the path it had then: such a channel is
    // not handed back, and not reported again, until it is read well (or, for
    // the report, its path changed). Kept across regrouping and rebinding,
    // cleared by InitDevice.
    std::map<int, std::string> m_mapBadReported;

private:
    // ---- steps of CollectDevData (siemensscan.cpp)
    // Connects on first use and reconnects a connection that is not ready:
    // 0 with conn set, or the scan's answer.
    int _ConnectForScan(S7PlusCommunication*& conn);
    // Makes the group that holds channel first (from the current group
    // upwards) the current group.
    void _ChooseGroup(stDevData& record, int first);
    // Reads the current group into the channel arrays: 0, 6 (a channel of
    // the group read as failed), or the scan's status. read: the group read
    // (also when reading it failed). advance: the read reached AGLink (or the
    // group has no channel to read) and did not lose the connection.
    int _ReadGroup(stDevData& record, S7PlusCommunication& conn, const int* flags, int n, const stBlock*& read,
                   bool& advance);
    // The group's channels marked by the hand-back or by a value that did
    // not convert are held out, to take the host's type again (their marks
    // are cleared).
    void _HoldOutRetyped(stBlock& group);
    // The states of the group's channels to read become the host's flags.
    void _PresetGroupStates(const stBlock& group, const int* flags);
    // The group's accesses and their holder types from the host; a channel
    // whose access cannot be built is listed as without one, a channel whose
    // host type is not served is held out of the reads.
    void _BuildGroupAccesses(stDevData& record, stBlock& group, S7PlusTagDataParse& parse);
    // Held-out channels whose host type is served now join the group's reads.
    void _JoinServedChannels(const stDevData& record, stBlock& group, const int* flags, S7PlusTagDataParse& parse);
    // Asks the host for the channel's type and sets it on the access: false
    // when the query failed or the type is not served (reported once).
    bool _TakeHostType(const stDevData& record, TagRWData& access, S7PlusTagDataParse& parse);
    // Logs, once, that the host gives the channel a type not served.
    void _ReportUnserved(const stDevData& record, int channel, DATATYPE type, DevLogPrinter& printer);
    // Notes the channel as in error: true when it is to be logged (not logged
    // since it was last read well, or its path changed). path: its path.
    bool _ReportOnce(const stDevData& record, int channel, std::string& path);
    void _PrintBadChannel(DevLogPrinter& printer, const char* api, const std::string& text);
    // Logs the channels of a group that got no access.
    void _ReportNoAccess(const stDevData& record, const std::vector<S7PlusTagDataParse::Unbuilt>& unbuilt,
                         S7PlusTagDataParse& parse);
    // Logs a channel whose access is in error after a read: its record's
    // result, or a value that did not convert.
    void _ReportReadError(const stDevData& record, const TagRWData& access, S7PlusTagDataParse& parse);
    // The values read into the channel arrays; false when an access was in
    // error (its flag is cleared, its channel reported).
    bool _StoreGroupValues(const stDevData& record, const std::vector<std::shared_ptr<TagRWData>>& accesses,
                           S7PlusTagDataParse& parse);
    // Hands every fresh channel of the group and every channel the host
    // flagged 3 to the host, in channel order; a failed type query ends it
    // (and marks its channel).
    void _HandBack(const stDevData& record, const stBlock* group, int n);
    // Hands the channel's value back as the host's type, when that type is
    // served and of the kind of the value held (number or text).
    void _HandBackOne(const stDevData& record, int channel, DATATYPE type);
    // The value the channel holds is not handed back as the host's type t
    // (not served, or of the other kind): the channel is marked for its
    // group's next read, and a type not served is logged once.
    void _RefuseHandBack(const stDevData& record, int channel, DATATYPE t);

    void _ReleaseAGLink();
    // Deletes the connection and the read groups' accesses (before the symbol
    // table they come from) and gives the driver number back once the
    // connection closed (siemensconnect.cpp).
    void _ReleaseConnection();

    // Scratch lists of the scan, kept for their capacity.
    std::vector<int> m_vecRepeat;    // channels the host flagged 3
    std::vector<int> m_vecHandBack;  // channels to hand back, ascending
    // [c + 1]: the kind of the value channel c holds (none, number, text).
    std::vector<unsigned char> m_vecHeldKind;
    // Channels whose access takes the host's type again at its group's next
    // read.
    std::set<int> m_setRetype;
};
