// CDevCtrl::WriteChannel: one channel written with one mixed write (a DTL
// part by reading its DTL value, replacing the part and writing it whole).
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "AGLCall.h"
#include "DevCtrl.h"
#include "DevData.h"
#include "DevResult.h"
#include "S7PlusCommunication.h"
#include "S7PlusTagDataParse.h"
#include "S7PlusTagLoad.h"
#include "TagRWData.h"
#include "VexaHost.h"

using namespace DevResult;

namespace {

int writeOne(VEXA_DATA& data, stDevData& record, int channel, DATATYPE type, void* value)
{
    const std::string path = record.m_vecChannels[static_cast<std::size_t>(channel)].getName();
    if (!record.m_pTagLoad || !record.m_pAGLink || path.empty()) return 1;
    std::map<int, std::string> tags{{channel, path}};
    S7PlusTagDataParse parse(record.m_pTagLoad->GetHandle(), record.m_pAGLink);
    const int dtl = parse.InitDTLPartsForWrite(tags);
    std::vector<std::shared_ptr<TagRWData>> accesses;
    parse.InitSymRWBuffer(tags, accesses);
    if (accesses.empty() || !accesses[0] || parse.isNodeReadOnly(path)) return 1;
    TagRWData& access = *accesses[0];

    switch (type) {
        case DATATYPE_DOUBLE:
            access.SetChanlDataType(DATATYPE_DOUBLE);
            access.SetChanlValue(*static_cast<const double*>(value));
            break;
        case DATATYPE_STRING: {
            access.SetChanlDataType(DATATYPE_STRING);
            const std::string text(static_cast<const char*>(value));
            const AGL_PanelFunctionTable& fn = AGLFn(record.m_pAGLink.get());
            int node = 0;
            int errorPos = 0;
            int systemType = -1;
            if (fn.AGL_Symbolic_GetNodeByPath(parse.GetSymbolHandle(), path.c_str(), &node, &errorPos) != 0) {
                parse.printLog("API_Symbolic_GetNodeByPath", path.c_str());
            } else {
                if (fn.AGL_Symbolic_GetSystemType(node, &systemType) != 0)
                    parse.printLog("API_Symbolic_GetSystemType", path.c_str());
            }
            if (systemType == S7PlusTagDataParse::kSysDateAndTime && !S7PlusTagDataParse::isDTStringFormatOk(text))
                return 2001;
            access.SetChanlValue(text);
            break;
        }
        case DATATYPE_INT: {
            access.SetChanlDataType(DATATYPE_DOUBLE);
            const double number = *static_cast<const int*>(value);
            access.SetChanlValue(number);
            break;
        }
        default:
            return 1;
    }

    S7PlusCommunication* conn = static_cast<S7PlusCommunication*>(data.pCommunication);
    if (dtl == 0) {
        // The other parts of the DTL value keep the PLC's current values.
        if (conn == nullptr || conn->isReady() != 0) return 11;
        if (conn->ReadTag(accesses) != 0) return 4;
        parse.GetDataBySymRWBuffer(accesses, true);
        if (access.IsError()) return 4;
    }
    const int flagged = parse.SetDataToSymRWBuffer(accesses);
    if (conn == nullptr || conn->isReady() != 0) return 11;
    // A value that could not be converted is never sent.
    if (flagged != 0) return 6;
    if (conn->WriteTag(accesses) != 0) return 4;
    if (access.IsError()) return 4;
    return 0;
}

}  // namespace

int CDevCtrl::WriteChannel(int channel, DATATYPE type, void* value)
{
    if (channel < 0 || value == nullptr) return kBadArgument;
    const unsigned int start = Vexa_GetTickCount();
    stDevData* record = m_VexaData.pDevData;
    int answer;
    if (record == nullptr || static_cast<std::size_t>(channel) >= record->m_vecChannels.size()) {
        answer = 5;
    } else {
        answer = writeOne(m_VexaData, *record, channel, type, value);
    }
    const unsigned int elapsed = Vexa_GetTickCount() - start;
    if (elapsed < 5) Vexa_Sleep(5 - elapsed, 0);
    return answer;
}
