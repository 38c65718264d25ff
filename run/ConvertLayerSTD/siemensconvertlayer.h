// SiemensConvertLayer: the S7plus device object the host drives. It owns the
// device's properties, its PLC name helper and its tag address store, reads
// the configuration blob in InitDevice, and answers the device interface.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "ConvertLayer.h"
#include "PropertyConf.h"

namespace DevTagAddressNS {
class DeviceTagAddress;
class IntfTag;
}
class S7PlcNameHelper;
class TagRWData;
namespace ChlRebind {
struct ChlTagRename;
}

class SiemensConvertLayer : public ConvertLayer {
public:
    // The property version under which the seven properties are registered.
    static constexpr unsigned int kPropertyVersion = 20000;
    // Keys of the seven device properties (UTF-8).
    static const char* const kKeySendDelay;
    static const char* const kKeyRack;
    static const char* const kKeySlot;
    static const char* const kKeyIpAddress;
    static const char* const kKeyPort;
    static const char* const kKeyPassword;
    static const char* const kKeySecure;

    SiemensConvertLayer(const char* name, IDevRtdbCtrl* host);
    ~SiemensConvertLayer() override;

    // Registers the seven properties with their run-time defaults, then reads
    // the blob. 0, or 0x80000001 with the device left as it was.
    int InitDevice(const unsigned char* cfg, int len) override;
    int DevIOCtrl(const char* command) override;
    int ChannelRefChange(const int* refs, int n) override;
    // Does no work: 0 while the device is stopped, -100 once initialised.
    int SetChannelAddress(int channel, int address) override;
    // siemenssync.cpp.
    int ReadChannelSync(const std::vector<int>& channels, std::vector<stValue>& values) override;
    void* GetFuncCtrlHandle() override { return nullptr; }
    void* GetPropCtrlHandle() override { return nullptr; }

    // Reads the configuration blob; see SiemensInitDevice.cpp.
    int _Deserialize(const unsigned char* cfg, unsigned int len) override;
    // Builds a fresh property container with the seven properties and their
    // run-time defaults; the next successful _Deserialize makes it the
    // device's.
    void _InitDevPro();

    // What one blob gives the device, held until the whole blob was accepted
    // (SiemensInitDevice.cpp).
    struct StagedConfig;

    // Leaf id of a tag path that carries the PLC's own name; -1 when unknown.
    int idOf(const std::string& path) const;

    const std::shared_ptr<DevicePropertyConfigWraper>& GetProperties() const { return m_pProperties; }
    const S7PlcNameHelper& GetPlcNameHelper() const { return *m_pPlcNameHelper; }
    const std::shared_ptr<DevTagAddressNS::DeviceTagAddress>& GetTagAddress() const { return m_pTagAddress; }

    // ---- device commands (siemenscommands.cpp) and channel rebinding
    // (siemensrebind.cpp)
    // One entry of a ReadTag or WriteTag command.
    struct stDevCmd_RWTag_Para {
        CString strValueName;
        CString strResultName;
        int nResult = 0;
    };
    // Variant of _SetChlTag.
    enum Cmd_SetChlTag_Action {
        CMD_SETCHLTAG_OFFSET = 0,
        CMD_SETCHLTAG_INDEX = 1
    };

    // Splits "tag, value, result; ..." into entries and their tag paths (with
    // the PLC's own name) keyed by entry index: 0, or DevResult::Command::kBadEntry (channel number 0
    // set to it) when an entry is not made of three parts.
    int _GetTagInfoFromCommandStr(const char* args, std::vector<stDevCmd_RWTag_Para>& entries,
                                  std::map<int, std::string>& tags);
    // Gives the channel's access in its read group a new AGLink access for the
    // channel's current path. 0 (also when no group holds a built access for
    // the channel), or -1 with the old access left as it was.
    int _RenewTagAccessByChlIndex(const int& channel);

private:
    // Makes an accepted blob's settings, images, tag tree and channels the
    // device's.
    void _TakeOver(StagedConfig& staged, const std::shared_ptr<DevicePropertyConfigWraper>& properties);
    // One log line per channel whose leaf id names no leaf of the tag tree.
    void _ReportStrayChannels(const StagedConfig& staged);

public:
    // One value of the synchronous read (siemenssync.cpp).
    struct ReadValue;

private:
    // The read behind ReadChannelSync, which logs its answer; its steps:
    // the channels' paths, their accesses with the holder types of their
    // leaves, and the values read.
    int _ReadChannelSync(const std::vector<int>& channels, std::vector<stValue>& values);
    int _SyncNames(const stDevData& record, const std::vector<int>& channels, std::vector<std::string>& names);
    int _SyncAccesses(const DevTagAddressNS::IntfTag& tags, const std::vector<std::string>& names,
                      S7PlusTagDataParse& parse, std::vector<std::shared_ptr<TagRWData>>& accesses);
    int _SyncValues(const std::vector<std::string>& names, const std::vector<std::shared_ptr<TagRWData>>& accesses,
                    std::vector<ReadValue>& read);

    int _ConnectionCommand(int command, const std::string& args);
    // The connection-parameter setters: a change releases the connection.
    int _SetRackSlot(const std::vector<std::string>& args, IDevRtdbCtrl* host, stDevData& dev);
    int _SetPlcIP(const std::vector<std::string>& args, IDevRtdbCtrl* host, stDevData& dev);
    int _SetPlcPassword(const std::vector<std::string>& args, IDevRtdbCtrl* host, stDevData& dev);
    int _ReadTag(const std::string& args);
    // ---- WriteTag in steps
    struct TagWriteJob;
    int _WriteTag(const std::string& args);
    // A numeric argument (variable or literal): false when it is none or not
    // finite.
    bool _NumberArg(const CString& name, double& value);
    // The values of the entries that keep an access go into their holders.
    void _FillWriteHolders(TagWriteJob& job);
    void _FillOwnDTLPart(TagWriteJob& job, int entry, TagRWData& access);
    void _FillWriteHolder(const stDevCmd_RWTag_Para& entry, TagRWData& access);
    // The values of the entries merged into a DTL variable go into its parts.
    void _FillMergedDTLParts(TagWriteJob& job);
    // The accesses that may be written.
    static std::vector<std::shared_ptr<TagRWData>> sendableAccesses(TagWriteJob& job);
    // Reads the DTL variables among send (their other parts keep the PLC's
    // values), then writes send: 0 or the command's answer.
    int _SendTagWrite(TagWriteJob& job, std::vector<std::shared_ptr<TagRWData>>& send);
    int _SetChlTag(const std::string& args, int action);
    int _SetChlTagString(const std::string& args);
    int _SetChlTagStrs(const std::string& args);
    int _SetChlTagStrsEx(const std::string& args);
    // A numeric command argument (a numeric variable or a literal number),
    // rounded half away from zero: false when it is none or leaves int.
    bool _GetIntArg(const std::string& arg, int& value);
    std::string _GetTextArg(const std::string& arg);
    void _SetResult(const std::string& name, int result);
    // Applies prepared rebindings whole or not at all: 0, or 300000 + the
    // channel number whose access could not be rebuilt.
    int _ApplyRebind(std::vector<ChlRebind::ChlTagRename>& renames);
    // Rebinds channels first .. first + count - 1 by rule (a ChlRebind::Rule)
    // and stores the command's result in the variable named result.
    int _RebindRange(int first, int count, const std::function<std::string(const std::string&)>& rule,
                     const std::string& result);

    std::shared_ptr<DevicePropertyConfigWraper> m_pProperties;
    unsigned int m_nPropertyVersion = kPropertyVersion;
    std::unique_ptr<S7PlcNameHelper> m_pPlcNameHelper;
    std::shared_ptr<DevTagAddressNS::DeviceTagAddress> m_pTagAddress;
    std::shared_ptr<DevicePropertyConfigWraper> m_pPendingProperties;  // built by _InitDevPro
};
