// SiemensConvertLayer::ReadChannelSync: the synchronous read of a list of
// channels, outside the scan's groups.
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "DevData.h"
#include "DevDataType.h"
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

namespace {

const char* const kSyncLogSource = "../run/ConvertLayerSTD/siemensconvertlayer";

// One value read for a channel.
struct ReadValue {
    DATATYPE type = DATATYPE_NONE;
    double d = 0.0;
    int64_t n = 0;
    std::string text;
};

}  // namespace

#define SYNC_LOG(function, kind, ...)                                                                                  \
  logger_printf(3, function, kSyncLogSource, __LINE__, 0, kind, m_VexaData.strDevName, __VA_ARGS__)

int SiemensConvertLayer::ReadChannelSync(const std::vector<int>& channels, std::vector<stValue>& values)
{
    const int answer = _ReadChannelSync(channels, values);
    if (answer >= 1000 && answer <= 1004) {
        SYNC_LOG("ReadChannelSync", 1, "read channel sync error %d", answer);
    } else {
        SYNC_LOG("ReadChannelSync", 1, "read channel sync return %d", answer);
    }
    return answer;
}

int SiemensConvertLayer::_ReadChannelSync(const std::vector<int>& channels, std::vector<stValue>& values)
{
    stDevData* record = m_VexaData.pDevData;
    if (record == nullptr || channels.empty()) return 65536;

    // 1. Names; an index that names no channel (negative, beyond the
    // channels, or without a path) refuses the whole list.
    std::vector<std::string> names;
    names.reserve(channels.size());
    for (int index : channels) {
        std::string name;
        if (index >= 0 && static_cast<std::size_t>(index) < record->m_vecChannels.size())
            name = record->m_vecChannels[static_cast<std::size_t>(index)].getName();
        if (name.empty()) return 65536;
        SYNC_LOG("GetTagNameByChannelIndex", 3, "index = %d, name = %s", index, name.c_str());
        names.push_back(std::move(name));
    }

    // 3.
    const DevTagAddressNS::IntfTag* tags = m_pTagAddress ? m_pTagAddress->getIntfTag() : nullptr;
    if (tags == nullptr || !record->m_pTagLoad || !record->m_pAGLink) return 1000;

    // 4. Channel records of the names.
    std::vector<SChlInfo> infos;
    infos.reserve(names.size());
    for (const std::string& name : names) {
        const int id = idOf(name);
        if (id == -1) return 1001;
        infos.emplace_back(static_cast<uint32_t>(id), m_pTagAddress.get(), m_pPlcNameHelper);
    }

    // 5. One access per name, keyed by its position.
    std::map<int, SChlInfo*> byPosition;
    for (std::size_t i = 0; i < infos.size(); ++i) byPosition.emplace(static_cast<int>(i), &infos[i]);
    S7PlusTagDataParse parse(record->m_pTagLoad->GetHandle(), record->m_pAGLink);
    std::vector<std::shared_ptr<TagRWData>> accesses;
    parse.InitSymRWBuffer(byPosition, accesses);

    // 6. Holder types from the leaves' types.
    if (accesses.empty()) return 1001;
    for (std::size_t i = 0; i < accesses.size(); ++i) {
        if (!accesses[i]) return 1001;
        const ITagDataType* type = tags->getTagType(infos[i].m_nTagId);
        if (type == nullptr) return 1001;
        const int host = getLinkType(type->getDataType());
        if (host == 0) return 1001;
        accesses[i]->SetChanlDataType(static_cast<DATATYPE>(host));
    }

    // 7, 8.
    S7PlusCommunication* conn = static_cast<S7PlusCommunication*>(m_VexaData.pCommunication);
    if (conn == nullptr || conn->isReady() != 0) return 1002;
    if (conn->ReadTag(accesses) != 0) return 1003;
    parse.GetDataBySymRWBuffer(accesses, false);
    _ReportTextConversion(parse);

    // 9. A value that could not be read is no good value.
    std::vector<ReadValue> read(accesses.size());
    for (std::size_t i = 0; i < accesses.size(); ++i) {
        TagRWData& access = *accesses[i];
        if (access.IsError()) return 1003;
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
                SYNC_LOG("ReadTags", 3, "%s = %d", names[i].c_str(), static_cast<int>(v.n));
                break;
            default:
                return 1004;
        }
    }

    // 10, 11.
    if (values.size() != read.size()) return 65537;
    for (std::size_t i = 0; i < read.size(); ++i) {
        stValue& out = values[i];
        const ReadValue& v = read[i];
        if (out.type == v.type) {
            switch (v.type) {
                case DATATYPE_STRING:
                    if (std::strcmp(out.text(), v.text.c_str()) != 0) out = v.text.c_str();
                    break;
                case DATATYPE_DOUBLE:
                    if (!(out.dValue == v.d)) out.dValue = v.d;
                    break;
                default:
                    if (out.nValue != static_cast<int>(v.n)) out.nValue = static_cast<int>(v.n);
                    break;
            }
        } else if (out.type == DATATYPE_INT && v.type == DATATYPE_DOUBLE) {
            double d = v.d;
            out.setInt(CDevServer::Double2Int(d));
        } else if (out.type == DATATYPE_DOUBLE && v.type == DATATYPE_INT) {
            out.setDouble(static_cast<double>(v.n));
        } else {
            return 65538;
        }
    }
    return 0;
}
