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

// A write lasts at least this long.
constexpr unsigned int kMinWriteMs = 5;

// Builds one access for the channel's path, fills it from value by type, reads the whole DTL value
// first when the path is a DTL part, then writes; WriteChannel has already checked channel against
// m_vecChannels, so the index below stays in range.
int writeOne(VEXA_DATA& data, stDevData& record, int channel, DATATYPE type, void* value)
{
    // A channel without a path, or one the scan found without an access, is
    // refused before any AGLink call.
    if (record.HasNoAccess(channel)) return Write::kNoAccess;
    const std::string path = record.m_vecChannels[static_cast<std::size_t>(channel)].getName();
    if (!record.m_pTagLoad || !record.m_pAGLink || path.empty()) return Write::kNoAccess;
    std::map<int, std::string> tags{{channel, path}};
    S7PlusTagDataParse parse(record.m_pTagLoad->GetHandle(), record.m_pAGLink);
    // An answer of 0 marks the path as part of a DTL value, which makes the read further down run
    // before the write.
    const int dtl = parse.InitDTLPartsForWrite(tags);
    std::vector<std::shared_ptr<TagRWData>> accesses;
    parse.InitSymRWBuffer(tags, accesses);
    // A read-only node is refused like a channel without access, before any value is set.
    if (accesses.empty() || !accesses[0] || parse.isNodeReadOnly(path)) return Write::kNoAccess;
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
            int systemType = AGL40_TYPE_UNKNOWN;
            // The system type is looked up only for text; a failed lookup is logged and leaves
            // AGL40_TYPE_UNKNOWN, so the date-time format check is skipped and the text goes out
            // unchecked.
            if (fn.AGL_Symbolic_GetNodeByPath(parse.GetSymbolHandle(), path.c_str(), &node, &errorPos) != 0) {
                parse.printLog("API_Symbolic_GetNodeByPath", path.c_str());
            } else {
                if (fn.AGL_Symbolic_GetSystemType(node, &systemType) != 0)
                    parse.printLog("API_Symbolic_GetSystemType", path.c_str());
            }
            if (systemType == AGL40_ST_DATE_AND_TIME && !S7PlusTagDataParse::isDTStringFormatOk(text))
                return Write::kBadDateTime;
            access.SetChanlValue(text);
            break;
        }
        case DATATYPE_INT: {
            // An int is sent through a double holder, e.g. 42 becomes 42.0.
            access.SetChanlDataType(DATATYPE_DOUBLE);
            const double number = *static_cast<const int*>(value);
            access.SetChanlValue(number);
            break;
        }
        default:
            return Write::kNoAccess;
    }

    S7PlusCommunication* conn = static_cast<S7PlusCommunication*>(data.pCommunication);
    if (dtl == 0) {
        // The other parts of the DTL value keep the PLC's current values.
        if (conn == nullptr || conn->isReady() != 0) return Write::kNotReady;
        // Fills the access with the PLC's current DTL value so that SetDataToSymRWBuffer replaces
        // only the written part.
        if (conn->ReadTag(accesses) != 0) return Write::kTransferFailed;
        parse.GetDataBySymRWBuffer(accesses, true);
        if (access.IsError()) return Write::kTransferFailed;
    }
    // Conversion is tried before the readiness check, but its result is acted on only once the
    // connection is known ready, so an unready connection reports kNotReady first.
    const int flagged = parse.SetDataToSymRWBuffer(accesses);
    // Checked again here because the earlier check runs only for DTL parts.
    if (conn == nullptr || conn->isReady() != 0) return Write::kNotReady;
    // A value that could not be converted is never sent.
    if (flagged != 0) return Write::kConvertFailed;
    if (conn->WriteTag(accesses) != 0) return Write::kTransferFailed;
    // WriteTag can succeed as a whole while this access still carries an error.
    if (access.IsError()) return Write::kTransferFailed;
    return kOk;
}

}  // namespace

int CDevCtrl::WriteChannel(int channel, DATATYPE type, void* value)
{
    if (channel < 0 || value == nullptr) return kBadArgument;
    // Timing starts after the argument check, so only a negative channel or a null value returns
    // without the minimum duration.
    const unsigned int start = Vexa_GetTickCount();
    stDevData* record = m_VexaData.pDevData;
    int answer;
    if (record == nullptr || static_cast<std::size_t>(channel) >= record->m_vecChannels.size()) {
        answer = Write::kNoChannel;
    } else {
        answer = writeOne(m_VexaData, *record, channel, type, value);
    }
    // Unsigned subtraction keeps elapsed right across a tick counter wraparound; with elapsed 2
    // the call sleeps 3 ms more, so every answer from here takes at least kMinWriteMs.
    const unsigned int elapsed = Vexa_GetTickCount() - start;
    if (elapsed < kMinWriteMs) Vexa_Sleep(kMinWriteMs - elapsed, 0);
    return answer;
}
