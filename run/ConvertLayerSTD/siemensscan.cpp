// The scan: ConvertLayer::CollectDevData reads one channel group per call and
// hands its values to the host. Steps: reconnect when needed, note the
// host's flags, choose the group, read it (building its accesses on its first
// read), store its values, hand them back.
//
// A channel that cannot be read costs that channel only: one without an
// access, one whose host type the driver does not serve, one whose record the
// PLC answers with an error and one whose value does not convert read as
// failed (state 4, never handed back until it reads well again, logged once);
// the rest of its group is handed back. The group advances after every read
// that reached AGLink, so every group is read once per cycle; only a lost
// connection keeps the scan on its group until the reconnect.
//
// The host's type of a channel may change after its access was built: the
// hand-back, which asks it anyway, hands a value back only when the type is
// served and of the kind of the value held (number or text). Otherwise the
// channel is marked, and at its group's next read its access is held out and
// takes the host's type again (a type not served keeps it held out). A value
// that did not convert is marked the same way, since the type it was read
// with may be the cause, and so is a channel whose type query failed in the
// hand-back, which ends there. A query that fails at its group's read marks
// the channel again, so a channel stays marked until a query of its type
// answers. A marked channel that the host flags 3 in the scan of another
// group reads as failed (state 4): it is neither asked nor handed back, and
// the hand-back goes on past it.
//
// A scan costs little per channel it does not read: only the channels that
// can reach the host are kept up to date (those of the group read and those
// the host flags 3, which hand their kept value back again).
#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "ConvertLayer.h"
#include "DevData.h"
#include "DevResult.h"
#include "DevServer.h"
#include "S7PlusCommunication.h"
#include "S7PlusTagDataParse.h"
#include "S7PlusTagLoad.h"
#include "TagRWData.h"

using namespace DevResult;

namespace {

// Host flags with a meaning for the scan.
constexpr int kFlagRead = 1;    // the channel is to be read
constexpr int kFlagRepeat = 3;  // hand the kept value back again
// Channel states after a read.
constexpr int kStateFresh = 3;
constexpr int kStateError = 4;
// Kinds of the value a channel holds (0: none read yet, handed back as any
// type).
constexpr unsigned char kHeldNumber = 1;
constexpr unsigned char kHeldText = 2;

bool byIndex(const std::shared_ptr<TagRWData>& a, const std::shared_ptr<TagRWData>& b)
{
    return a->GetIndex() < b->GetIndex();
}

int firstFlagged(const int* flags, int n)
{
    for (int i = 0; i < n; ++i) {
        if (flags[i] == kFlagRead) return i;
    }
    return -1;
}

// The channels the host flags 3 (rare), ascending, their states set to 3:
// found with memchr over the flags' bytes.
void findRepeats(const int* flags, int n, int* states, std::vector<int>& repeat)
{
    repeat.clear();
    const unsigned char* bytes = reinterpret_cast<const unsigned char*>(flags);
    const std::size_t size = static_cast<std::size_t>(n) * sizeof(int);
    std::size_t at = 0;
    while (at < size) {
        const void* hit = std::memchr(bytes + at, kFlagRepeat, size - at);
        if (hit == nullptr) break;
        const std::size_t offset = static_cast<std::size_t>(static_cast<const unsigned char*>(hit) - bytes);
        const std::size_t index = offset / sizeof(int);
        if (flags[index] == kFlagRepeat && (repeat.empty() || repeat.back() != static_cast<int>(index))) {
            repeat.push_back(static_cast<int>(index));
            states[index + 1] = kStateFresh;
        }
        at = (index + 1) * sizeof(int);
    }
}

}  // namespace

int ConvertLayer::CollectDevData(const int* flags, int n)
{
    if (m_bStop) return kStopped;
    if (n <= 0 || flags == nullptr) return kOk;
    S7PlusCommunication* conn = nullptr;
    const int connected = _ConnectForScan(conn);
    if (connected != kOk) return connected;
    _InitValueArray(n);
    if (m_pDevRtdb == nullptr) return kRefused;
    if (m_vecHeldKind.size() < static_cast<std::size_t>(n) + 1) m_vecHeldKind.resize(static_cast<std::size_t>(n) + 1);
    stDevData& record = *m_VexaData.pDevData;

    int* states = m_arrChlState.GetData();
    states[0] = 1;
    const int first = firstFlagged(flags, n);
    record.m_nFirstFlagChannel = first;
    if (first < 0) return kOk;
    findRepeats(flags, n, states, m_vecRepeat);
    _ChooseGroup(record, first);
    // A channel in error is not handed back again until it is read well, nor
    // a marked one until its group's read asks its type.
    if (!m_mapBadReported.empty() || !m_setRetype.empty()) {
        for (int c : m_vecRepeat) {
            if (m_mapBadReported.count(c) != 0 || m_setRetype.count(c) != 0) states[c + 1] = kStateError;
        }
    }

    double* numbers = m_arrChlValue.GetData();
    const stBlock* group = nullptr;
    // Without channel records nothing is read: the status kept is the answer.
    bool advance = true;
    if (!record.m_vecChannels.empty()) {
        const int status = _ReadGroup(record, *conn, flags, n, group, advance);
        numbers[0] = status;
        if (status != kOk && status != Scan::kValueError) {
            if (advance) ++record.m_nCurrentBlock;
            return status;
        }
    }
    _HandBack(record, group, n);
    if (advance) ++record.m_nCurrentBlock;
    return static_cast<int>(numbers[0]);
}

int ConvertLayer::_ConnectForScan(S7PlusCommunication*& conn)
{
    if (!m_pConnection) {
        const int r = UpdataCommunication(nullptr);
        if (r != kOk) return r;
    }
    conn = m_pConnection.get();
    if (conn->isReady() == kOk) return kOk;
    const int r = conn->Reset();
    if (r == kOk) return kOk;
    if (r == Link::kPasswordRefused) return Scan::kReconnectPassword;
    if (r == Link::kSecureRequired) return Scan::kReconnectSecure;
    return Scan::kReconnectFailed;
}

void ConvertLayer::_ChooseGroup(stDevData& record, int first)
{
    const CArray<stBlock, const stBlock&>& blocks = record.m_arrBlocks;
    const int groups = blocks.GetSize();
    if (record.m_nCurrentBlock >= groups) record.m_nCurrentBlock = 0;
    const int g = LastGroupStartingAtOrBefore(blocks, first);
    if (g < 0) {
        // An empty group has no range: look at each from the current one.
        for (int k = record.m_nCurrentBlock; k < groups; ++k) {
            if (blocks[k].m_setChannels.count(first) != 0) {
                record.m_nCurrentBlock = k;
                return;
            }
        }
        return;
    }
    if (g >= record.m_nCurrentBlock && g < groups && blocks[g].m_setChannels.count(first) != 0)
        record.m_nCurrentBlock = g;
}

int ConvertLayer::_ReadGroup(stDevData& record, S7PlusCommunication& conn, const int* flags, int n,
                             const stBlock*& read, bool& advance)
{
    advance = false;
    const int groups = record.m_arrBlocks.GetSize();
    if (n != static_cast<int>(record.m_vecChannels.size()) || record.m_nCurrentBlock >= groups) return Scan::kNoGroup;
    stBlock& group = record.m_arrBlocks[record.m_nCurrentBlock];
    read = &group;
    std::vector<std::shared_ptr<TagRWData>>& accesses = group.m_vecAccess;
    if (!m_setRetype.empty()) _HoldOutRetyped(group);
    _PresetGroupStates(group, flags);
    if (!record.m_pTagLoad) return Scan::kNotReady;
    S7PlusTagDataParse parse(record.m_pTagLoad->GetHandle(), record.m_pAGLink);
    if (!group.IsBuilt() && !group.m_setChannels.empty()) {
        _BuildGroupAccesses(record, group, parse);
    } else if (!group.m_vecUnserved.empty()) {
        _JoinServedChannels(record, group, flags, parse);
    }
    int* states = m_arrChlState.GetData();
    for (int c : group.m_vecNoAccess) states[c + 1] = kStateError;
    for (const std::shared_ptr<TagRWData>& access : group.m_vecUnserved) states[access->GetIndex() + 1] = kStateError;
    // A group without a channel to read is done at once.
    if (accesses.empty()) {
        advance = true;
        return kOk;
    }
    if (conn.isReady() != kOk) return Scan::kNotReady;
    const bool answered = conn.ReadTagRecords(accesses) == kOk;
    advance = answered || !conn.IsConnectionLost();
    if (!answered) return Scan::kReadFailed;
    parse.GetDataBySymRWBuffer(accesses, false);
    _ReportTextConversion(parse);
    return _StoreGroupValues(record, accesses, parse) ? kOk : Scan::kValueError;
}

void ConvertLayer::_PresetGroupStates(const stBlock& group, const int* flags)
{
    // Once built, the accesses hold the group's channels in order (but those
    // that got none or are held out, which read as failed).
    int* states = m_arrChlState.GetData();
    if (!group.IsBuilt()) {
        for (int c : group.m_setChannels) states[c + 1] = flags[c];
    } else {
        for (const std::shared_ptr<TagRWData>& access : group.m_vecAccess) {
            const int c = access->GetIndex();
            states[c + 1] = flags[c];
        }
    }
}

void ConvertLayer::_BuildGroupAccesses(stDevData& record, stBlock& group, S7PlusTagDataParse& parse)
{
    std::map<int, SChlInfo*> channels;
    for (int c : group.m_setChannels) channels.emplace(c, &record.m_vecChannels[static_cast<std::size_t>(c)]);
    std::vector<std::shared_ptr<TagRWData>> built;
    std::vector<S7PlusTagDataParse::Unbuilt> unbuilt;
    parse.BuildChannelAccesses(channels, built, unbuilt);
    _ReportNoAccess(record, unbuilt, parse);
    group.m_vecNoAccess.reserve(unbuilt.size());
    for (const S7PlusTagDataParse::Unbuilt& u : unbuilt) group.m_vecNoAccess.push_back(u.index);
    group.m_vecAccess.reserve(built.size());
    for (std::shared_ptr<TagRWData>& access : built) {
        if (_TakeHostType(record, *access, parse)) {
            group.m_vecAccess.push_back(std::move(access));
        } else {
            group.m_vecUnserved.push_back(std::move(access));
        }
    }
}

void ConvertLayer::_HoldOutRetyped(stBlock& group)
{
    // Groups hold ascending, disjoint ranges of channels.
    if (group.m_setChannels.empty()) return;
    const auto first = m_setRetype.lower_bound(*group.m_setChannels.begin());
    const auto last = m_setRetype.upper_bound(*group.m_setChannels.rbegin());
    if (first == last) return;
    std::vector<std::shared_ptr<TagRWData>>& accesses = group.m_vecAccess;
    std::vector<std::shared_ptr<TagRWData>>& held = group.m_vecUnserved;
    const std::size_t before = held.size();
    const auto marked = [this](const std::shared_ptr<TagRWData>& a) { return m_setRetype.count(a->GetIndex()) != 0; };
    for (std::shared_ptr<TagRWData>& access : accesses) {
        if (marked(access)) held.push_back(std::move(access));
    }
    accesses.erase(std::remove(accesses.begin(), accesses.end(), nullptr), accesses.end());
    std::inplace_merge(held.begin(), held.begin() + static_cast<std::ptrdiff_t>(before), held.end(), byIndex);
    // A group not built yet asks every type when it is built; a query that
    // fails there marks its channel again.
    m_setRetype.erase(first, last);
}

void ConvertLayer::_JoinServedChannels(const stDevData& record, stBlock& group, const int* flags,
                                       S7PlusTagDataParse& parse)
{
    std::vector<std::shared_ptr<TagRWData>>& accesses = group.m_vecAccess;
    std::vector<std::shared_ptr<TagRWData>> still;
    for (std::shared_ptr<TagRWData>& access : group.m_vecUnserved) {
        if (!_TakeHostType(record, *access, parse)) {
            still.push_back(std::move(access));
            continue;
        }
        const int c = access->GetIndex();
        m_arrChlState[c + 1] = flags[c];
        const auto at = std::lower_bound(accesses.begin(), accesses.end(), access, byIndex);
        accesses.insert(at, std::move(access));
    }
    group.m_vecUnserved.swap(still);
}

bool ConvertLayer::_TakeHostType(const stDevData& record, TagRWData& access, S7PlusTagDataParse& parse)
{
    const int c = access.GetIndex();
    DATATYPE t = DATATYPE_NONE;
    // A failed query is no answer: the channel stays marked, held out of the
    // hand-back of other groups' scans, and is asked again at the next read.
    if (m_pDevRtdb->GetValueTypeByChannel(c, t) != 0) {
        m_setRetype.insert(c);
        return false;
    }
    if (t == DATATYPE_INT) t = DATATYPE_DOUBLE;
    if (t == DATATYPE_DOUBLE || t == DATATYPE_STRING) {
        // Also a held-out access of another type takes this one.
        access.RetypeChanl(t);
        return true;
    }
    _ReportUnserved(record, c, t, parse);
    return false;
}

void ConvertLayer::_ReportUnserved(const stDevData& record, int channel, DATATYPE type, DevLogPrinter& printer)
{
    std::string path;
    if (!_ReportOnce(record, channel, path)) return;
    _PrintBadChannel(printer, "GetValueTypeByChannel",
                     path + ": host type " + std::to_string(static_cast<int>(type)) +
                         " is not served; the channel is not read");
}

bool ConvertLayer::_ReportOnce(const stDevData& record, int channel, std::string& path)
{
    path = record.m_vecChannels[static_cast<std::size_t>(channel)].getName();
    auto reported = m_mapBadReported.find(channel);
    if (reported != m_mapBadReported.end() && reported->second == path) return false;
    m_mapBadReported[channel] = path;
    return true;
}

void ConvertLayer::_PrintBadChannel(DevLogPrinter& printer, const char* api, const std::string& text)
{
    printer.setDeviceName(m_VexaData.strDevName.GetString());
    printer.printLog(api, text.c_str());
}

void ConvertLayer::_ReportNoAccess(const stDevData& record, const std::vector<S7PlusTagDataParse::Unbuilt>& unbuilt,
                                   S7PlusTagDataParse& parse)
{
    for (const S7PlusTagDataParse::Unbuilt& u : unbuilt) {
        std::string path;
        if (!_ReportOnce(record, u.index, path)) continue;
        _PrintBadChannel(parse, u.api,
                         path.empty() ? "channel " + std::to_string(u.index) + " names no tag; it is not read" : path);
    }
}

void ConvertLayer::_ReportReadError(const stDevData& record, const TagRWData& access, S7PlusTagDataParse& parse)
{
    std::string path;
    if (!_ReportOnce(record, access.GetIndex(), path)) return;
    const int result = access.GetJobResult();
    if (result != 0) {
        _PrintBadChannel(parse, "API_Symbolic_ReadMixEx", path + ": " + parse.errorText(result));
    } else {
        _PrintBadChannel(parse, "GetDataBySymRWBuffer", path + ": the value read does not convert for the host");
    }
}

bool ConvertLayer::_StoreGroupValues(const stDevData& record, const std::vector<std::shared_ptr<TagRWData>>& accesses,
                                     S7PlusTagDataParse& parse)
{
    int* states = m_arrChlState.GetData();
    double* numbers = m_arrChlValue.GetData();
    unsigned char* held = m_vecHeldKind.data();
    // Only a channel reported before this read can be in the report memory
    // when it reads well.
    const bool anyReported = !m_mapBadReported.empty();
    bool failed = false;
    for (const std::shared_ptr<TagRWData>& access : accesses) {
        const int c = access->GetIndex();
        if (access->IsError()) {
            _ReportReadError(record, *access, parse);
            // A value that did not convert: its access takes the host's type
            // again at the next read.
            if (access->GetJobResult() == 0) m_setRetype.insert(c);
            access->SetError(false);
            states[c + 1] = kStateError;
            failed = true;
            continue;
        }
        switch (access->GetChanlDataType()) {
            case DATATYPE_STRING:
                m_arrChlText[c + 1] = access->GetChanlText()->c_str();
                states[c + 1] = kStateFresh;
                held[c + 1] = kHeldText;
                break;
            case DATATYPE_DOUBLE:
                access->GetChanlValue(numbers[c + 1]);
                states[c + 1] = kStateFresh;
                held[c + 1] = kHeldNumber;
                break;
            case DATATYPE_INT: {
                int64_t v = 0;
                access->GetChanlIntValue(v);
                numbers[c + 1] = static_cast<double>(v);
                states[c + 1] = kStateFresh;
                held[c + 1] = kHeldNumber;
                break;
            }
            default:
                states[c + 1] = kStateError;
                break;
        }
    }
    // Read well: logged again when it goes bad again.
    if (anyReported) {
        for (const std::shared_ptr<TagRWData>& access : accesses) {
            const int c = access->GetIndex();
            if (states[c + 1] == kStateFresh) m_mapBadReported.erase(c);
        }
    }
    return !failed;
}

void ConvertLayer::_HandBack(const stDevData& record, const stBlock* group, int n)
{
    // Every channel in state 3, in channel order: only the group's channels
    // and those the host flagged 3 can be in that state, so only they are
    // visited. Both lists are ascending; the group's channels are its
    // accesses' indexes once they are built.
    std::vector<int>& order = m_vecHandBack;
    order.clear();
    if (group != nullptr) {
        if (!group->m_vecAccess.empty()) {
            for (const std::shared_ptr<TagRWData>& access : group->m_vecAccess) order.push_back(access->GetIndex());
        } else {
            order.assign(group->m_setChannels.begin(), group->m_setChannels.end());
        }
    }
    const std::vector<int>& repeat = m_vecRepeat;
    if (!repeat.empty()) {
        const std::size_t own = order.size();
        order.insert(order.end(), repeat.begin(), repeat.end());
        std::inplace_merge(order.begin(), order.begin() + static_cast<std::ptrdiff_t>(own), order.end());
        order.erase(std::unique(order.begin(), order.end()), order.end());
    }
    const int* states = m_arrChlState.GetData();
    for (int c : order) {
        if (c < 0 || c >= n || states[c + 1] != kStateFresh) continue;
        DATATYPE t = DATATYPE_NONE;
        // The host's contract: a failed query ends the hand-back. The channel
        // is marked: the scans of other groups hand back the channels after
        // it without asking it, and its group holds it out at its reads until
        // the query answers, so that the channels after it wait one cycle at
        // most.
        if (m_pDevRtdb->GetValueTypeByChannel(c, t) != 0) {
            m_setRetype.insert(c);
            break;
        }
        _HandBackOne(record, c, t);
    }
}

void ConvertLayer::_HandBackOne(const stDevData& record, int c, DATATYPE t)
{
    const unsigned char held = m_vecHeldKind[static_cast<std::size_t>(c) + 1];
    switch (t) {
        case DATATYPE_DOUBLE:
            if (held == kHeldText) break;
            m_pDevRtdb->SetValueByChannel(c, m_arrChlValue[c + 1]);
            return;
        case DATATYPE_STRING: {
            if (held == kHeldNumber) break;
            const CString& text = m_arrChlText[c + 1];
            std::string value(text.GetString(), static_cast<std::size_t>(text.GetLength()));
            m_pDevRtdb->SetValueByChannel(c, value);
            return;
        }
        case DATATYPE_INT: {
            if (held == kHeldText) break;
            double rounded = m_arrChlValue[c + 1];
            m_pDevRtdb->SetValueByChannel(c, CDevServer::Double2Int(rounded));
            return;
        }
        default:
            break;
    }
    _RefuseHandBack(record, c, t);
}

void ConvertLayer::_RefuseHandBack(const stDevData& record, int c, DATATYPE t)
{
    const bool served = t == DATATYPE_INT || t == DATATYPE_DOUBLE || t == DATATYPE_STRING;
    if (!served && static_cast<std::size_t>(c) < record.m_vecChannels.size()) {
        DevLogPrinter printer;
        _ReportUnserved(record, c, t, printer);
    }
    m_setRetype.insert(c);
}
