// The scan and the channel write: ConvertLayer::CollectDevData reads one
// channel group per call and hands its values to the host;
// CDevCtrl::WriteChannel writes one channel.
#include <cstring>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "ConvertLayer.h"
#include "DevData.h"
#include "DevServer.h"
#include "S7PlusCommunication.h"
#include "S7PlusTagDataParse.h"
#include "S7PlusTagLoad.h"
#include "TagRWData.h"
#include "VexaHost.h"

int ConvertLayer::CollectDevData(const int* flags, int n)
{
    if (m_bStop) return kStopped;
    if (n <= 0 || flags == nullptr) return 0;
    if (m_VexaData.pCommunication == nullptr) {
        const int r = UpdataCommunication(nullptr);
        if (r != 0) return r;
    }
    S7PlusCommunication* conn = static_cast<S7PlusCommunication*>(m_VexaData.pCommunication);
    if (conn->isReady() != 0) {
        const int r = conn->Reset();
        if (r != 0) return r == 7 ? -1005 : r == 14 ? -1006 : -1004;
    }
    _InitValueArray(n);
    if (m_pDevRtdb == nullptr) return kRefused;
    stDevData* record = m_VexaData.pDevData;

    // States: the host's flags, then 3 (fresh value) or 4 (read error) for
    // the channels read. Only the channels that can reach the host are kept
    // up to date (those of the group read and those the host flags 3, which
    // hand their kept value back again), so that a scan costs little per
    // channel it does not read.
    int* states = m_arrChlState.GetData();
    states[0] = 1;
    int first = -1;
    for (int i = 0; i < n; ++i) {
        if (flags[i] == 1) {
            first = i;
            break;
        }
    }
    record->m_nFirstFlagChannel = first;
    if (first < 0) return 0;
    // Channels the host flags 3 (rare): found with memchr over the flags'
    // bytes, so that a scan costs little per channel it does not read.
    std::vector<int> repeat;
    {
        const unsigned char* bytes = reinterpret_cast<const unsigned char*>(flags);
        const std::size_t size = static_cast<std::size_t>(n) * sizeof(int);
        std::size_t at = 0;
        while (at < size) {
            const void* hit = std::memchr(bytes + at, 3, size - at);
            if (hit == nullptr) break;
            const std::size_t offset = static_cast<std::size_t>(static_cast<const unsigned char*>(hit) - bytes);
            const std::size_t index = offset / sizeof(int);
            if (flags[index] == 3 && (repeat.empty() || repeat.back() != static_cast<int>(index))) {
                repeat.push_back(static_cast<int>(index));
                states[index + 1] = 3;
            }
            at = (index + 1) * sizeof(int);
        }
    }

    // The group of the first flagged channel, from the current one upwards.
    // Groups hold ascending, disjoint ranges of channels (they are filled in
    // channel order), so only the last group starting at or before the
    // channel can hold it.
    const int groups = record->m_arrBlocks.GetSize();
    if (record->m_nCurrentBlock == groups) record->m_nCurrentBlock = 0;
    {
        int lo = 0;
        int hi = groups;  // first group whose smallest channel is above first
        while (lo < hi) {
            const int mid = lo + (hi - lo) / 2;
            const std::set<int>& members = record->m_arrBlocks[mid].m_setChannels;
            if (!members.empty() && *members.begin() <= first) {
                lo = mid + 1;
            } else if (members.empty()) {
                // An empty group has no range: fall back to looking at each.
                lo = hi = -1;
            } else {
                hi = mid;
            }
        }
        if (lo < 0) {
            for (int g = record->m_nCurrentBlock; g < groups; ++g) {
                if (record->m_arrBlocks[g].m_setChannels.count(first) != 0) {
                    record->m_nCurrentBlock = g;
                    break;
                }
            }
        } else {
            const int g = lo - 1;
            if (g >= record->m_nCurrentBlock && g < groups && record->m_arrBlocks[g].m_setChannels.count(first) != 0)
                record->m_nCurrentBlock = g;
        }
    }

    double* numbers = m_arrChlValue.GetData();
    const int channelCount = static_cast<int>(record->m_vecChannels.size());
    stBlock* group = nullptr;
    if (channelCount != 0) {
        if (n != channelCount || record->m_nCurrentBlock >= groups) {
            numbers[0] = 100;
            return 100;
        }
        group = &record->m_arrBlocks[record->m_nCurrentBlock];
        for (int c : group->m_setChannels) states[c + 1] = flags[c];
        std::vector<std::shared_ptr<TagRWData>>& accesses = group->m_vecAccess;
        if (!record->m_pTagLoad) {
            numbers[0] = 11;
            return 11;
        }
        S7PlusTagDataParse parse(record->m_pTagLoad->GetHandle(), record->m_pAGLink);
        if (accesses.empty() && !group->m_setChannels.empty()) {
            std::map<int, SChlInfo*> channels;
            for (int c : group->m_setChannels) channels.emplace(c, &record->m_vecChannels[static_cast<std::size_t>(c)]);
            const int e = parse.InitSymRWBuffer(channels, accesses);
            if (e != 0) {
                accesses.clear();
                numbers[0] = 1000000.0 + e;
                return 1000000 + e;
            }
            for (const std::shared_ptr<TagRWData>& access : accesses) {
                DATATYPE t = DATATYPE_NONE;
                m_pDevRtdb->GetValueTypeByChannel(access->GetIndex(), t);
                if (t == DATATYPE_INT) t = DATATYPE_DOUBLE;
                if (t != DATATYPE_DOUBLE && t != DATATYPE_STRING) {
                    const int c = access->GetIndex();
                    accesses.clear();
                    numbers[0] = 2000001.0 + c;
                    return 2000001 + c;
                }
                access->SetChanlDataType(t);
            }
        }
        if (conn->isReady() != 0) {
            numbers[0] = 11;
            return 11;
        }
        if (conn->ReadTag(accesses) != 0) {
            numbers[0] = 4;
            return 4;
        }
        parse.GetDataBySymRWBuffer(accesses, false);
        _ReportTextConversion(parse);

        bool failed = false;
        for (const std::shared_ptr<TagRWData>& access : accesses) {
            const int c = access->GetIndex();
            if (access->IsError()) {
                access->SetError(false);
                states[c + 1] = 4;
                failed = true;
                continue;
            }
            switch (access->GetChanlDataType()) {
                case DATATYPE_STRING: {
                    std::string text;
                    access->GetChanlValue(text);
                    m_arrChlText[c + 1] = text.c_str();
                    states[c + 1] = 3;
                    break;
                }
                case DATATYPE_DOUBLE:
                    access->GetChanlValue(numbers[c + 1]);
                    states[c + 1] = 3;
                    break;
                case DATATYPE_INT: {
                    int64_t v = 0;
                    access->GetChanlIntValue(v);
                    numbers[c + 1] = static_cast<double>(v);
                    states[c + 1] = 3;
                    break;
                }
                default:
                    states[c + 1] = 4;
                    break;
            }
        }
        if (failed) {
            numbers[0] = 6;
            return 6;
        }
        numbers[0] = 0;
    }

    // Hand-back of every channel in state 3, in channel order. Only the
    // group's channels and those the host flagged 3 can be in that state, so
    // only they are visited.
    if (m_pDevRtdb != nullptr) {
        std::vector<int> order;
        order.reserve((group != nullptr ? group->m_setChannels.size() : 0) + repeat.size());
        std::set<int>::const_iterator gi;
        std::size_t ri = 0;
        if (group != nullptr) {
            gi = group->m_setChannels.begin();
        }
        // Merge the group's channels and the repeated ones (both ascending).
        while ((group != nullptr && gi != group->m_setChannels.end()) || ri < repeat.size()) {
            int next;
            if (group == nullptr || gi == group->m_setChannels.end()) {
                next = repeat[ri++];
            } else if (ri >= repeat.size() || *gi < repeat[ri]) {
                next = *gi++;
            } else if (*gi == repeat[ri]) {
                next = *gi++;
                ++ri;
            } else {
                next = repeat[ri++];
            }
            if (next >= 0 && next < n) order.push_back(next);
        }
        for (int c : order) {
            if (states[c + 1] != 3) continue;
            DATATYPE t = DATATYPE_NONE;
            if (m_pDevRtdb->GetValueTypeByChannel(c, t) != 0) break;
            switch (t) {
                case DATATYPE_DOUBLE:
                    m_pDevRtdb->SetValueByChannel(c, numbers[c + 1]);
                    break;
                case DATATYPE_STRING: {
                    std::string text(m_arrChlText[c + 1].GetString(),
                                     static_cast<std::size_t>(m_arrChlText[c + 1].GetLength()));
                    m_pDevRtdb->SetValueByChannel(c, text);
                    break;
                }
                case DATATYPE_INT:
                    m_pDevRtdb->SetValueByChannel(c, CDevServer::Double2Int(numbers[c + 1]));
                    break;
                default:
                    break;
            }
        }
    }
    ++record->m_nCurrentBlock;
    return static_cast<int>(numbers[0]);
}
