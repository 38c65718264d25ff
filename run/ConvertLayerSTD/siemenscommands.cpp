// SiemensConvertLayer: the device commands that scripts send through
// DevIOCtrl: dispatch, the six connection-parameter commands and the tag
// commands ReadTag and WriteTag. The channel rebinding commands are in
// siemensrebind.cpp.
#include <arpa/inet.h>
#include <cctype>
#include <climits>
#include <cmath>
#include <cstdio>

#include "DevBas.h"
#include "DevCommandParse.h"
#include "DevData.h"
#include "DevResult.h"
#include "DevServer.h"
#include "DeviceCommand.h"
#include "S7PlcNameHelper.h"
#include "S7PlusCommunication.h"
#include "S7PlusTagDataParse.h"
#include "S7PlusTagLoad.h"
#include "TagRWData.h"
#include "siemensconvertlayer.h"

using namespace DevResult::Command;

namespace {

using AccessList = std::vector<std::shared_ptr<TagRWData>>;

// The host's type of a variable; outside 1 .. 3 when the name is none.
DATATYPE variableType(IDevRtdbCtrl* host, const std::string& name)
{
    // A null host and a nonzero answer from GetValueTypeByName both give -2, which matches no type
    // constant.
    DATATYPE t = static_cast<DATATYPE>(-2);
    if (host == nullptr || host->GetValueTypeByName(name.c_str(), t) != 0) return static_cast<DATATYPE>(-2);
    return t;
}

bool isNumericType(DATATYPE t)
{
    // Integer and double variables count alike; the get commands write into either through setInt.
    return t == DATATYPE_INT || t == DATATYPE_DOUBLE;
}

// Accesses by the index they were built for; entries whose access could not
// be built have none.
std::map<int, std::shared_ptr<TagRWData>> byIndex(const AccessList& accesses)
{
    // Null accesses are skipped and a later access with the same index replaces an earlier one; a
    // missing key means no access was built.
    std::map<int, std::shared_ptr<TagRWData>> out;
    for (const auto& a : accesses)
        if (a) out[a->GetIndex()] = a;
    return out;
}

// One read or write over the connection: 0, kNotReady without a ready
// connection, kMixFailed when the transfer fails.
template <typename Transfer> int overConnection(S7PlusCommunication* conn, Transfer transfer)
{
    // Any nonzero answer from isReady means not ready, and any nonzero transfer answer becomes
    // kMixFailed.
    if (conn == nullptr || conn->isReady() != 0) return kNotReady;
    return transfer(*conn) != 0 ? kMixFailed : 0;
}

bool hasSpace(const std::string& s)
{
    for (unsigned char c : s)
        if (std::isspace(c)) return true;
    return false;
}

int getRackSlot(const std::vector<std::string>& a, IDevRtdbCtrl* host, const stDevData& dev)
{
    using namespace DeviceCommand;
    // The arguments are the rack, slot and result variable names; a wrong count returns
    // kBadArguments without writing any result, since no result name is known.
    if (a.size() != 3) return kBadArguments;
    if (!isNumericType(variableType(host, a[0])) || !isNumericType(variableType(host, a[1]))) {
        setInt(a[2], kBadArguments, host);
        return kBadArguments;
    }
    setInt(a[0], static_cast<int>(dev.m_vecDwProperty[DEV_DW_RACK]), host);
    setInt(a[1], static_cast<int>(dev.m_vecDwProperty[DEV_DW_SLOT]), host);
    setInt(a[2], 0, host);
    return 0;
}

int getPlcIP(const std::vector<std::string>& a, IDevRtdbCtrl* host, const stDevData& dev)
{
    using namespace DeviceCommand;
    if (a.size() != 3) return kBadArguments;
    // The address goes into a string variable as text and the port into a numeric one; either
    // mismatch is reported in a[2].
    if (variableType(host, a[0]) != DATATYPE_STRING || !isNumericType(variableType(host, a[1]))) {
        setInt(a[2], kBadArguments, host);
        return kBadArguments;
    }
    setStr(a[0], CDevBas::ipAddressText(dev.m_vecDwProperty[DEV_DW_IPADDRESS]), host);
    setInt(a[1], static_cast<int>(dev.m_vecDwProperty[DEV_DW_PORT]), host);
    setInt(a[2], 0, host);
    return 0;
}

// Hands the password to the script that asks for it; nothing logs it.
int getPlcPassword(const std::vector<std::string>& a, IDevRtdbCtrl* host, const stDevData& dev)
{
    using namespace DeviceCommand;
    if (a.size() != 2) return kBadArguments;
    if (variableType(host, a[0]) != DATATYPE_STRING) {
        setInt(a[1], kBadArguments, host);
        return kBadArguments;
    }
    setStr(a[0], dev.m_strPlcPassword, host);
    setInt(a[1], 0, host);
    return 0;
}

}  // namespace

int SiemensConvertLayer::DevIOCtrl(const char* command)
{
    if (command == nullptr) return ConvertLayer::DevIOCtrl(nullptr);
    DevCmd::CommandText text;
    // A text without "(" or a later ")" is answered with kBadArguments here, not with
    // ParseCommand's own kSyntaxError.
    if (DevCmd::ParseCommand(command, text) != 0) return kBadArguments;
    const DevCmd::Command which = DevCmd::LookupCommand(text.name);
    // Connection commands are handled before any connection is built, so they work while the PLC
    // cannot be reached.
    if (DevCmd::IsConnectionCommand(which)) return _ConnectionCommand(static_cast<int>(which), text.args);

    // A connection object is built only when none exists; a nonzero answer from
    // UpdataCommunication becomes the command's answer and nothing below runs.
    if (!m_pConnection) {
        int r = UpdataCommunication(nullptr);
        if (r != 0) return r;
    }
    _InitValueArray(0);
    switch (which) {
        case DevCmd::Command::SetChlTag:
            return _SetChlTag(text.args, CMD_SETCHLTAG_OFFSET);
        case DevCmd::Command::ReadTag:
            return _ReadTag(text.args);
        case DevCmd::Command::WriteTag:
            return _WriteTag(text.args);
        case DevCmd::Command::SetChlTagEx:
            return _SetChlTag(text.args, CMD_SETCHLTAG_INDEX);
        case DevCmd::Command::SetChlTagString:
            return _SetChlTagString(text.args);
        case DevCmd::Command::SetChlTagStrs:
            return _SetChlTagStrs(text.args);
        case DevCmd::Command::SetChlTagStrsEx:
            return _SetChlTagStrsEx(text.args);
        default:
            // Unknown names reach the base class with the whole original text, not the parsed name
            // and arguments.
            return ConvertLayer::DevIOCtrl(command);
    }
}

// ---- connection parameters: stored settings only; a change releases the
// connection so that the next access connects with the new settings.
int SiemensConvertLayer::_ConnectionCommand(int command, const std::string& args)
{
    IDevRtdbCtrl* host = m_VexaData.pRtdb;
    stDevData* dev = m_VexaData.pDevData;
    // An empty argument text gets kNoDevice, the same answer as a missing host or device record.
    if (host == nullptr || dev == nullptr || args.empty()) return kNoDevice;
    // A trailing comma keeps an empty last piece: "r, s," gives three pieces and passes the count
    // check of SetRackSlot with an empty result name.
    const std::vector<std::string> a = DevCmd::SplitConnectionArgs(args);
    using DevCmd::Command;
    switch (static_cast<Command>(command)) {
        case Command::SetRackSlot:
            return _SetRackSlot(a, host, *dev);
        case Command::SetPlcIP:
            return _SetPlcIP(a, host, *dev);
        case Command::SetPlcPassword:
            return _SetPlcPassword(a, host, *dev);
        case Command::GetRackSlot:
            return getRackSlot(a, host, *dev);
        case Command::GetPlcIP:
            return getPlcIP(a, host, *dev);
        case Command::GetPlcPassword:
            return getPlcPassword(a, host, *dev);
        default:
            return kBadArguments;
    }
}

int SiemensConvertLayer::_SetRackSlot(const std::vector<std::string>& a, IDevRtdbCtrl* host, stDevData& dev)
{
    using namespace DeviceCommand;
    if (a.size() != 3) return kBadArguments;
    std::vector<DWORD>& dw = dev.m_vecDwProperty;
    // getUInt takes each value through the host; 256 or more for either gives kOutOfRange and
    // leaves both stored values unchanged.
    const unsigned int rack = getUInt(a[0], host);
    const unsigned int slot = getUInt(a[1], host);
    int code = 0;
    if (rack >= 256 || slot >= 256) {
        code = kOutOfRange;
    } else if (rack != dw[DEV_DW_RACK] || slot != dw[DEV_DW_SLOT]) {
        dw[DEV_DW_RACK] = rack;
        dw[DEV_DW_SLOT] = slot;
        releaseCommunication();
    }
    // Past the count check the result variable always receives the code, 0 included.
    setInt(a[2], code, host);
    return code;
}

int SiemensConvertLayer::_SetPlcIP(const std::vector<std::string>& a, IDevRtdbCtrl* host, stDevData& dev)
{
    using namespace DeviceCommand;
    if (a.size() != 3) return kBadArguments;
    std::vector<DWORD>& dw = dev.m_vecDwProperty;
    const std::string ip = getStr(a[0], host);
    const unsigned int port = getUInt(a[1], host);
    // inet_addr answers INADDR_NONE both for a refused text and for
    // 255.255.255.255; it also lets trailing blanks and text pass.
    const in_addr_t address = inet_addr(ip.c_str());
    int code = 0;
    if (address == INADDR_NONE || hasSpace(ip) || port >= 65536) {
        code = kOutOfRange;
    } else if (address != dw[DEV_DW_IPADDRESS] || port != dw[DEV_DW_PORT]) {
        // The address is kept in the form inet_addr returns, as stageSettings stores it from the
        // configuration.
        dw[DEV_DW_IPADDRESS] = address;
        dw[DEV_DW_PORT] = port;
        releaseCommunication();
    }
    setInt(a[2], code, host);
    return code;
}

int SiemensConvertLayer::_SetPlcPassword(const std::vector<std::string>& a, IDevRtdbCtrl* host, stDevData& dev)
{
    using namespace DeviceCommand;
    if (a.size() != 2) return kBadArguments;
    const std::string password = getStr(a[0], host);
    // Any text is accepted, the empty one included; an equal password keeps the connection.
    if (password != dev.m_strPlcPassword) {
        dev.m_strPlcPassword = password;
        releaseCommunication();
    }
    setInt(a[1], 0, host);
    return 0;
}

// ---- argument helpers of the tag and channel commands (parameter callbacks)
bool SiemensConvertLayer::_GetIntArg(const std::string& arg, int& value)
{
    CString name(arg.c_str());
    double v = 0;
    if (CDevServer::SvrGetParaValue(m_VexaData, name, v) != 1) return false;
    // The bounds sit half a unit outside the int range: 2147483647.4 passes, while 2147483647.5,
    // NaN and infinities are refused before Double2Int sees them.
    if (!std::isfinite(v) || v <= static_cast<double>(INT_MIN) - 0.5 || v >= static_cast<double>(INT_MAX) + 0.5)
        return false;
    value = CDevServer::Double2Int(v);
    return true;
}

std::string SiemensConvertLayer::_GetTextArg(const std::string& arg)
{
    CString name(arg.c_str());
    CString out;
    // The answer of SvrGetParaValue is not checked; passing GetLength keeps zero bytes inside the
    // text.
    CDevServer::SvrGetParaValue(m_VexaData, name, out);
    return std::string(out.GetString(), static_cast<size_t>(out.GetLength()));
}

void SiemensConvertLayer::_SetResult(const std::string& name, int result)
{
    CString n(name.c_str());
    double v = result;
    CDevServer::SvrSetParaValue(m_VexaData, n, v);
}

// ---- tag commands
int SiemensConvertLayer::_GetTagInfoFromCommandStr(const char* args, std::vector<stDevCmd_RWTag_Para>& entries,
                                                   std::map<int, std::string>& tags)
{
    const std::vector<std::string> pieces = DevCmd::SplitTagEntries(args != nullptr ? args : "");
    entries.assign(pieces.size(), stDevCmd_RWTag_Para());
    for (size_t i = 0; i < pieces.size(); ++i) {
        // Only part 0 is split as a path, so "DB1.M[1,2], v, r" gives three parts while the comma
        // inside the brackets stays in the path.
        const std::vector<std::string> parts = DevCmd::SplitArgs(pieces[i], ',', DevCmd::PathPiece(0));
        // One malformed entry refuses the whole command before any tag is touched;
        // m_arrChlValue[0] is set only when the array has room.
        if (parts.size() != 3) {
            if (m_arrChlValue.GetSize() > 0) m_arrChlValue[0] = kBadEntry;
            return kBadEntry;
        }
        entries[i].strValueName = parts[1].c_str();
        entries[i].strResultName = parts[2].c_str();
        entries[i].nResult = 0;
        // parts[0] names a host variable holding the path; a leading "PLC." is mapped to the
        // configured PLC name.
        std::string path = _GetTextArg(parts[0]);
        m_pPlcNameHelper->toOriginalName(path);
        tags[static_cast<int>(i)] = path;
    }
    return 0;
}

int SiemensConvertLayer::_ReadTag(const std::string& args)
{
    std::vector<stDevCmd_RWTag_Para> entries;
    std::map<int, std::string> tags;
    // Entry syntax is checked before the device, so a malformed command answers kBadEntry even
    // with no device record.
    if (_GetTagInfoFromCommandStr(args.c_str(), entries, tags) != 0) return kBadEntry;
    stDevData* dev = m_VexaData.pDevData;
    if (dev == nullptr || !dev->m_pTagLoad || !dev->m_pAGLink) return kNoDevice;

    S7PlusTagDataParse parse(dev->m_pTagLoad->GetHandle(), dev->m_pAGLink);
    AccessList accesses;
    // Indexes without an access have no key in the map and end with kEntryNoAccess below.
    parse.InitSymRWBuffer(tags, accesses);
    auto access = byIndex(accesses);

    for (size_t i = 0; i < entries.size(); ++i) {
        auto it = access.find(static_cast<int>(i));
        if (it == access.end()) {
            entries[i].nResult = kEntryNoAccess;
            continue;
        }
        DATATYPE t = variableType(m_VexaData.pRtdb, entries[i].strValueName.GetString());
        // An integer target is read as a double; only double and string variables can take a
        // value.
        if (t == DATATYPE_INT) t = DATATYPE_DOUBLE;
        if (t != DATATYPE_DOUBLE && t != DATATYPE_STRING) {
            // Nowhere to put the value: the tag is not read at all.
            entries[i].nResult = kEntryBadVariable;
            // The access is reset in the transfer list and dropped from the map; the nonzero
            // result keeps the result loop away.
            for (auto& a : accesses)
                if (a == it->second) a.reset();
            access.erase(it);
            continue;
        }
        it->second->SetChanlDataType(t);
    }

    S7PlusCommunication* conn = GetConnection();
    const int r = overConnection(conn, [&](S7PlusCommunication& c) { return c.ReadTag(accesses); });
    // A failed or impossible transfer ends the whole command: m_arrChlValue[0] gets the code and
    // no result variable is written.
    if (r != 0) {
        m_arrChlValue[0] = r;
        return r;
    }
    parse.GetDataBySymRWBuffer(accesses, false);
    _ReportTextConversion(parse);

    for (size_t i = 0; i < entries.size(); ++i) {
        if (entries[i].nResult != 0) continue;
        // access[i] is present here: entries without an access or with an unusable variable
        // already hold a nonzero result.
        TagRWData& a = *access[static_cast<int>(i)];
        if (a.IsError()) {
            a.SetError(false);
            entries[i].nResult = kEntryBadValue;
            continue;
        }
        if (a.GetChanlDataType() == DATATYPE_STRING) {
            std::string text;
            a.GetChanlValue(text);
            // Without a pfnSetParamValue callback, or when the variable is no longer a string, the
            // text is dropped and the entry still reports 0.
            if (variableType(m_VexaData.pRtdb, entries[i].strValueName.GetString()) == DATATYPE_STRING &&
                m_VexaData.pfnSetParamValue != nullptr) {
                CString value(text.c_str());
                m_VexaData.pfnSetParamValue(m_VexaData, entries[i].strValueName, DATATYPE_STRING, &value);
            }
        } else if (a.GetChanlDataType() == DATATYPE_DOUBLE) {
            double d = 0;
            a.GetChanlValue(d);
            CDevServer::SvrSetParaValue(m_VexaData, entries[i].strValueName, d);
        } else {
            entries[i].nResult = kEntryBadVariable;
        }
    }
    for (const auto& e : entries) _SetResult(e.strResultName.GetString(), e.nResult);
    return 0;
}

// One WriteTag command on its way: its entries, their tag paths (DTL parts
// merged into one entry per DTL variable) and the accesses built for them.
struct SiemensConvertLayer::TagWriteJob {
    // The constructor dereferences m_pTagLoad, so a job may be built only after the device record
    // was checked.
    explicit TagWriteJob(const stDevData& dev) : parse(dev.m_pTagLoad->GetHandle(), dev.m_pAGLink) {}

    std::vector<stDevCmd_RWTag_Para> entries;
    std::map<int, std::string> tags;
    S7PlusTagDataParse parse;
    AccessList accesses;
    // Merged DTL parts shift the places of the later entries: an entry's
    // access is the one built for its own index.
    std::map<int, std::shared_ptr<TagRWData>> access;

    std::map<int, SymDataParse::DTLParts>& dtl() { return parse.GetDTLTable(); }
    // The DTL variable (its kept entry's index) whose parts hold entry i; -1
    // when none does.
    int dtlOwner(int i)
    {
        for (auto& d : dtl())
            if (d.second.parts.count(i) != 0) return d.first;
        return -1;
    }
};

int SiemensConvertLayer::_WriteTag(const std::string& args)
{
    stDevData* dev = m_VexaData.pDevData;
    std::vector<stDevCmd_RWTag_Para> entries;
    std::map<int, std::string> tags;
    if (_GetTagInfoFromCommandStr(args.c_str(), entries, tags) != 0) return kBadEntry;
    if (dev == nullptr || !dev->m_pTagLoad || !dev->m_pAGLink) return kNoDevice;

    TagWriteJob job(*dev);
    job.entries = std::move(entries);
    job.tags = std::move(tags);
    // Runs before the accesses are built; afterwards an entry without a key in tags is taken as a
    // merged DTL part by _FillMergedDTLParts.
    job.parse.InitDTLPartsForWrite(job.tags);
    job.parse.InitSymRWBuffer(job.tags, job.accesses);
    job.access = byIndex(job.accesses);

    // Own holders come first, so an owner's kEntryReadOnly or kEntryNoAccess is set before its
    // merged parts copy it and before sendableAccesses reads results.
    _FillWriteHolders(job);
    _FillMergedDTLParts(job);
    AccessList send = sendableAccesses(job);
    const int r = _SendTagWrite(job, send);
    if (r != 0) {
        m_arrChlValue[0] = r;
        return r;
    }
    for (size_t i = 0; i < job.entries.size(); ++i) {
        stDevCmd_RWTag_Para& e = job.entries[i];
        if (e.nResult != 0) continue;
        // A merged entry takes its owner's error state: with entries 1 and 2 merged into owner 0,
        // an error on access 0 marks all three kEntryBadValue unless already nonzero.
        const int own =
            job.tags.count(static_cast<int>(i)) != 0 ? static_cast<int>(i) : job.dtlOwner(static_cast<int>(i));
        auto it = job.access.find(own);
        if (it != job.access.end() && it->second->IsError()) e.nResult = kEntryBadValue;
    }
    for (auto& a : send) a->SetError(false);
    for (const auto& e : job.entries) _SetResult(e.strResultName.GetString(), e.nResult);
    return 0;
}

bool SiemensConvertLayer::_NumberArg(const CString& name, double& value)
{
    CString n = name;
    // value is zeroed first; true only for a known name with a finite number, so NaN and
    // infinities count as no value.
    value = 0;
    return CDevServer::SvrGetParaValue(m_VexaData, n, value) == 1 && std::isfinite(value);
}

void SiemensConvertLayer::_FillWriteHolders(TagWriteJob& job)
{
    // Entries that keep an access: their values go into the holders.
    for (auto& tag : job.tags) {
        const int i = tag.first;
        stDevCmd_RWTag_Para& e = job.entries[static_cast<size_t>(i)];
        // Read-only is tested before the access lookup, so a read-only tag reports kEntryReadOnly
        // even with no access.
        if (job.parse.isNodeReadOnly(tag.second)) {
            e.nResult = kEntryReadOnly;
            continue;
        }
        auto it = job.access.find(i);
        if (it == job.access.end()) {
            e.nResult = kEntryNoAccess;
            continue;
        }
        // A key in the DTL table marks a DTL owner, whose value is filled part by part instead of
        // as one holder.
        if (job.dtl().count(i) != 0) {
            _FillOwnDTLPart(job, i, *it->second);
        } else {
            _FillWriteHolder(e, *it->second);
        }
    }
}

void SiemensConvertLayer::_FillOwnDTLPart(TagWriteJob& job, int i, TagRWData& a)
{
    // A DTL variable written by its parts: this entry's own part needs a
    // number; without one the part keeps the PLC's value.
    SymDataParse::DTLParts& parts = job.dtl()[i];
    double v = 0;
    // The holder becomes a double before the part test, so an owner whose own part is absent still
    // carries a numeric type.
    a.SetChanlDataType(DATATYPE_DOUBLE);
    if (parts.parts.count(i) == 0) return;
    if (_NumberArg(job.entries[static_cast<size_t>(i)].strValueName, v)) {
        a.SetChanlValue(v);
    } else {
        // Erasing the part keeps the PLC's value for it; the owner's access is still sent while
        // other parts remain.
        parts.parts.erase(i);
        job.entries[static_cast<size_t>(i)].nResult = kEntryBadValue;
    }
}

void SiemensConvertLayer::_FillWriteHolder(const stDevCmd_RWTag_Para& e, TagRWData& a)
{
    const DATATYPE t = variableType(m_VexaData.pRtdb, e.strValueName.GetString());
    if (t == DATATYPE_DOUBLE || t == DATATYPE_INT) {
        a.SetChanlDataType(DATATYPE_DOUBLE);
        double v = 0;
        CString n = e.strValueName;
        CDevServer::SvrGetParaValue(m_VexaData, n, v);
        a.SetChanlValue(v);
        return;
    }
    if (t == DATATYPE_STRING) {
        a.SetChanlDataType(DATATYPE_STRING);
        a.SetChanlValue(_GetTextArg(e.strValueName.GetString()));
        return;
    }
    // No variable of that name: a literal, taken as text for a text tag and
    // as a number (strictly parsed) for any other. A literal that is no
    // number leaves the holder empty, and the conversion reports the entry.
    int valueType = AGL40_TYPE_UNKNOWN;
    int systemType = AGL40_TYPE_UNKNOWN;
    a.GetElementTypes(valueType, systemType);
    // Text tags are the value types from AGL40_VT_STRING8 through AGL40_VT_S7_DATETIME plus the
    // DATE_AND_TIME system type; for them the argument's own text is sent.
    const bool textTag =
        (valueType >= AGL40_VT_STRING8 && valueType <= AGL40_VT_S7_DATETIME) || systemType == AGL40_ST_DATE_AND_TIME;
    double v = 0;
    if (textTag) {
        a.SetChanlDataType(DATATYPE_STRING);
        a.SetChanlValue(std::string(e.strValueName.GetString()));
    } else if (_NumberArg(e.strValueName, v)) {
        a.SetChanlDataType(DATATYPE_DOUBLE);
        a.SetChanlValue(v);
    }
}

void SiemensConvertLayer::_FillMergedDTLParts(TagWriteJob& job)
{
    // Entries merged into a DTL variable: their values go into its parts.
    for (size_t i = 0; i < job.entries.size(); ++i) {
        if (job.tags.count(static_cast<int>(i)) != 0) continue;
        stDevCmd_RWTag_Para& e = job.entries[i];
        const int owner = job.dtlOwner(static_cast<int>(i));
        if (owner < 0) {
            e.nResult = kEntryNoAccess;
            continue;
        }
        const int ownerResult = job.entries[static_cast<size_t>(owner)].nResult;
        // A merged part follows its owner only when the owner cannot be written at all; a refused
        // own part of the owner does not stop the others.
        if (ownerResult == kEntryReadOnly || ownerResult == kEntryNoAccess) {
            e.nResult = ownerResult;
            continue;
        }
        double v = 0;
        if (!_NumberArg(e.strValueName, v)) {
            // A part without a finite number is erased, so the PLC's value for it is kept.
            job.dtl()[owner].parts.erase(static_cast<int>(i));
            e.nResult = kEntryBadValue;
            continue;
        }
        // The number reaches the part's second member through Double2Int and a cast to unsigned
        // int.
        job.dtl()[owner].parts[static_cast<int>(i)].second = static_cast<unsigned int>(CDevServer::Double2Int(v));
    }
}

AccessList SiemensConvertLayer::sendableAccesses(TagWriteJob& job)
{
    // Only what may be written is sent: read-only tags and entries without a
    // value never reach the PLC.
    AccessList send;
    for (auto& tag : job.tags) {
        const int i = tag.first;
        auto it = job.access.find(i);
        if (it == job.access.end()) continue;
        const int r = job.entries[static_cast<size_t>(i)].nResult;
        const bool isDtl = job.dtl().count(i) != 0;
        // A DTL owner is sent despite a nonzero result such as kEntryBadValue while parts remain;
        // any other entry with a result is held back.
        if (r == kEntryReadOnly || (!isDtl && r != 0)) continue;
        if (isDtl && job.dtl()[i].parts.empty()) continue;  // every part of it was refused
        send.push_back(it->second);
    }
    return send;
}

int SiemensConvertLayer::_SendTagWrite(TagWriteJob& job, AccessList& send)
{
    bool anyDtl = false;
    // One DTL owner in the batch makes the whole list be read first, not only the DTL accesses.
    for (const auto& a : send) anyDtl = anyDtl || job.dtl().count(a->GetIndex()) != 0;
    S7PlusCommunication* conn = GetConnection();
    int r = 0;
    if (anyDtl) {
        // The parts the entries leave alone keep the PLC's values.
        r = overConnection(conn, [&](S7PlusCommunication& c) { return c.ReadTag(send); });
        // A failed pre-read skips the write and its code is returned; on success the entries'
        // values are laid over what was read.
        if (r == 0) job.parse.GetDataBySymRWBuffer(send, true);
    }
    if (r == 0) {
        job.parse.SetDataToSymRWBuffer(send);
        r = overConnection(conn, [&](S7PlusCommunication& c) { return c.WriteTag(send); });
    }
    return r;
}
