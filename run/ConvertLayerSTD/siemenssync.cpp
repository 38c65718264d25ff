// SiemensConvertLayer::ReadChannelSync: the synchronous read of a list of
// channels, outside the scan's groups.
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "DevData.h"
#include "DevDataType.h"
#include "DevResult.h"
#include "DevServer.h"
#include "DeviceTagAddress.h"
#include "ITagDataType.h"
#include "S7PlcNameHelper.h"
#include "S7PlusCommunication.h"
#include "S7PlusTagDataParse.h"
#include "S7PlusTagLoad.h"
#include "TagRWData.h"
#include "VexaHost.h"
#include "siemensconvertlayer.h"

using namespace DevResult;

namespace {

// Source name handed to logger_printf by SYNC_LOG for every message of the synchronous read.
const char* const kSyncLogSource = "../run/ConvertLayerSTD/siemensconvertlayer";

}  // namespace

// One value read for a channel.
struct SiemensConvertLayer::ReadValue {
    // Stays DATATYPE_NONE until _SyncValues fills it from the access; only the field that matches
    // type (text, d or n) carries the value.
    DATATYPE type = DATATYPE_NONE;
    double d = 0.0;
    int64_t n = 0;
    std::string text;
};

namespace {

// The values read into the caller's values, converted between integer and
// double where the caller's type asks for it.
int storeSyncValues(const std::vector<SiemensConvertLayer::ReadValue>& read, std::vector<stValue>& values)
{
    // Checked before any entry is written, so a count mismatch leaves values untouched; a type
    // mismatch further on returns after the earlier entries were already stored.
    if (values.size() != read.size()) return Sync::kValueCountDiffers;
    for (std::size_t i = 0; i < read.size(); ++i) {
        stValue& out = values[i];
        const SiemensConvertLayer::ReadValue& v = read[i];
        // With equal types a field is assigned only when it differs, so an unchanged value is not
        // rewritten; the negated equality on doubles still assigns when either side is NaN.
        if (out.type == v.type) {
            switch (v.type) {
                case DATATYPE_STRING:
                    if (std::strcmp(out.text(), v.text.c_str()) != 0) out = v.text.c_str();
                    break;
                case DATATYPE_DOUBLE:
                    if (!(out.dValue == v.d)) out.dValue = v.d;
                    break;
                default:
                    // Any other shared type, int included, goes through the integer field,
                    // narrowed from 64 bits to int.
                    if (out.nValue != static_cast<int>(v.n)) out.nValue = static_cast<int>(v.n);
                    break;
            }
        } else if (out.type == DATATYPE_INT && v.type == DATATYPE_DOUBLE) {
            double d = v.d;
            // An int holder fed a double takes CDevServer::Double2Int of it, and a double holder
            // fed an int takes its exact value, e.g. n = 7 becomes 7.0; any other pairing, such as
            // text against a number, answers kTypeMismatch.
            out.setInt(CDevServer::Double2Int(d));
        } else if (out.type == DATATYPE_DOUBLE && v.type == DATATYPE_INT) {
            out.setDouble(static_cast<double>(v.n));
        } else {
            return Sync::kTypeMismatch;
        }
    }
    return kOk;
}

}  // namespace

#define SYNC_LOG(function, kind, ...)                                                                                  \
  logger_printf(3, function, kSyncLogSource, __LINE__, 0, kind, m_VexaData.strDevName, __VA_ARGS__)

int SiemensConvertLayer::ReadChannelSync(const std::vector<int>& channels, std::vector<stValue>& values)
{
    const int answer = _ReadChannelSync(channels, values);
    // Codes in the inclusive range kNoSymbols .. kNoHolderType are logged as errors, kOk and any
    // code outside it as a plain return; either way the code reaches the caller unchanged.
    if (answer >= Sync::kNoSymbols && answer <= Sync::kNoHolderType) {
        SYNC_LOG("ReadChannelSync", 1, "read channel sync error %d", answer);
    } else {
        SYNC_LOG("ReadChannelSync", 1, "read channel sync return %d", answer);
    }
    return answer;
}

int SiemensConvertLayer::_ReadChannelSync(const std::vector<int>& channels, std::vector<stValue>& values)
{
    stDevData* record = m_VexaData.pDevData;
    // An empty channel list or a missing device data record is refused as bad channels before any
    // name is looked up.
    if (record == nullptr || channels.empty()) return Sync::kBadChannels;
    std::vector<std::string> names;
    int r = _SyncNames(*record, channels, names);
    if (r != kOk) return r;
    // Names are resolved first, so a bad index is reported as kBadChannels even when the symbol
    // tables are missing.
    const DevTagAddressNS::IntfTag* tags = m_pTagAddress ? m_pTagAddress->getIntfTag() : nullptr;
    if (tags == nullptr || !record->m_pTagLoad || !record->m_pAGLink) return Sync::kNoSymbols;

    S7PlusTagDataParse parse(record->m_pTagLoad->GetHandle(), record->m_pAGLink);
    std::vector<std::shared_ptr<TagRWData>> accesses;
    r = _SyncAccesses(*tags, names, parse, accesses);
    if (r != kOk) return r;

    // The connection is consulted only once every access is built, so a bad channel list is
    // reported the same whether or not the PLC is connected.
    S7PlusCommunication* conn = GetConnection();
    if (conn == nullptr || conn->isReady() != 0) return Sync::kNotReady;
    if (conn->ReadTag(accesses) != 0) return Sync::kReadFailed;
    // Decodes the received buffers into each access before _SyncValues reads them; the write path
    // passes true here when it reads a DTL value.
    parse.GetDataBySymRWBuffer(accesses, false);
    _ReportTextConversion(parse);

    // values is written only after every channel has been read without error.
    std::vector<ReadValue> read;
    r = _SyncValues(names, accesses, read);
    if (r != kOk) return r;
    return storeSyncValues(read, values);
}

int SiemensConvertLayer::_SyncNames(const stDevData& record, const std::vector<int>& channels,
                                    std::vector<std::string>& names)
{
    // An index that names no channel (negative, beyond the channels, or
    // without a path, or one that the scan found without an access) refuses
    // the whole list.
    names.reserve(channels.size());
    for (int index : channels) {
        std::string name;
        // The bounds test comes before HasNoAccess and the vector index, so an out-of-range index
        // is never used.
        if (index >= 0 && static_cast<std::size_t>(index) < record.m_vecChannels.size() && !record.HasNoAccess(index))
            name = record.m_vecChannels[static_cast<std::size_t>(index)].getName();
        if (name.empty()) return Sync::kBadChannels;
        // Logged per accepted channel, so a refused list still shows the names accepted before the
        // bad index.
        SYNC_LOG("GetTagNameByChannelIndex", 3, "index = %d, name = %s", index, name.c_str());
        names.push_back(std::move(name));
    }
    return kOk;
}

int SiemensConvertLayer::_SyncAccesses(const DevTagAddressNS::IntfTag& tags, const std::vector<std::string>& names,
                                       S7PlusTagDataParse& parse, std::vector<std::shared_ptr<TagRWData>>& accesses)
{
    // Channel records of the names.
    std::vector<SChlInfo> infos;
    infos.reserve(names.size());
    for (const std::string& name : names) {
        const int id = idOf(name);
        // idOf answers -1 for a name it does not know; one unknown name refuses the whole list
        // with kNoTag.
        if (id == -1) return Sync::kNoTag;
        infos.emplace_back(static_cast<uint32_t>(id), m_pTagAddress.get(), m_pPlcNameHelper.get());
    }
    // One access per name, keyed by its position.
    std::map<int, SChlInfo*> byPosition;
    // Pointers are taken only after infos is complete, so no later growth moves the elements they
    // point at; the keys 0 .. n-1 iterate in order, so accesses[i] belongs to names[i] and
    // infos[i] below.
    for (std::size_t i = 0; i < infos.size(); ++i) byPosition.emplace(static_cast<int>(i), &infos[i]);
    // A channel whose access cannot be built is refused like one without a
    // path.
    if (parse.InitSymRWBuffer(byPosition, accesses) != 0) return Sync::kBadChannels;
    // Holder types from the leaves' types.
    if (accesses.empty()) return Sync::kNoTag;
    for (std::size_t i = 0; i < accesses.size(); ++i) {
        if (!accesses[i]) return Sync::kNoTag;
        const ITagDataType* type = tags.getTagType(infos[i].m_nTagId);
        if (type == nullptr) return Sync::kNoTag;
        // getLinkType answers 0 for a leaf type with no holder type, and such a channel is refused
        // as kNoTag.
        const int host = getLinkType(type->getDataType());
        if (host == 0) return Sync::kNoTag;
        // This holder type decides which branch _SyncValues takes for the access.
        accesses[i]->SetChanlDataType(static_cast<DATATYPE>(host));
    }
    return kOk;
}

int SiemensConvertLayer::_SyncValues(const std::vector<std::string>& names,
                                     const std::vector<std::shared_ptr<TagRWData>>& accesses,
                                     std::vector<ReadValue>& read)
{
    // A value that could not be read is no good value.
    read.assign(accesses.size(), ReadValue());
    for (std::size_t i = 0; i < accesses.size(); ++i) {
        TagRWData& access = *accesses[i];
        // One access flagged with an error refuses the whole list with kReadFailed.
        if (access.IsError()) return Sync::kReadFailed;
        ReadValue& v = read[i];
        v.type = access.GetChanlDataType();
        switch (v.type) {
            case DATATYPE_STRING:
                access.GetChanlValue(v.text);
                SYNC_LOG("ReadTags", 3, "%s = %s", names[i].c_str(), v.text.c_str());
                break;
            case DATATYPE_DOUBLE:
                access.GetChanlValue(v.d);
                SYNC_LOG("ReadTags", 3, "%s = %lf", names[i].c_str(), v.d);
                break;
            case DATATYPE_INT:
                access.GetChanlIntValue(v.n);
                // Logged through a cast to int to match %d, so a value beyond int range shows
                // narrowed in the log.
                SYNC_LOG("ReadTags", 3, "%s = %d", names[i].c_str(), static_cast<int>(v.n));
                break;
            default:
                // A holder type other than text, double or int, such as DATATYPE_NONE, answers
                // kNoHolderType.
                return Sync::kNoHolderType;
        }
    }
    return kOk;
}
