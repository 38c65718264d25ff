// SiemensConvertLayer: the channel rebinding commands SetChlTag, SetChlTagEx,
// SetChlTagString, SetChlTagStrs and SetChlTagStrsEx. A channel keeps its
// configured leaf; a rebinding sets its offset leaf and gives its access in
// its read group a new AGLink access. New paths are always formed from the
// configured path (ChannelRebind.h), so rebindings do not accumulate, and a
// command applies its whole range or nothing.
#include "AGLCall.h"
#include "AGL_SymbolLoad.h"
#include "ChannelRebind.h"
#include "DevCommandParse.h"
#include "DevData.h"
#include "DevResult.h"
#include "DeviceTagAddress.h"
#include "S7PlcNameHelper.h"
#include "S7PlusTagDataParse.h"
#include "S7PlusTagLoad.h"
#include "TagRWData.h"
#include "siemensconvertlayer.h"

namespace {

// The built (not yet applied) access of one channel.
struct NewAccess {
    std::shared_ptr<TagRWData> target;  // the group's access of the channel
    int handle = 0;
    int size = 0;
};

// The access of a channel in the first read group that holds the channel
// (read, or held out for its host type); null when no group holds it or the
// group's accesses are not built yet.
std::shared_ptr<TagRWData> groupAccessOf(stDevData& dev, int channel)
{
    const stBlock* block = dev.GroupOf(channel);
    if (block == nullptr) return nullptr;
    for (const auto* list : {&block->m_vecAccess, &block->m_vecUnserved}) {
        for (const auto& a : *list)
            if (a && a->GetIndex() == channel) return a;
    }
    return nullptr;
}

// An AGLink access for path: 0 with handle and size, or -1 (logged, nothing
// left open).
int buildAccess(S7PlusTagDataParse& parse, const AGL_SymbolLoad* agl, int symbolHandle, const std::string& path,
                int& handle, int& size)
{
    const AGL_PanelFunctionTable& fn = AGLFn(agl);
    handle = 0;
    size = 0;
    int errorPos = 0;
    if (fn.AGL_Symbolic_CreateAccessByPath(symbolHandle, path.c_str(), &handle, &errorPos) != 0 || handle == 0) {
        parse.printLog("API_Symbolic_CreateAccessByPath", path.c_str());
        handle = 0;
        return -1;
    }
    if (fn.AGL_Symbolic_GetAccessBufferSize(handle, &size) != 0 || size < 1) {
        parse.printLog("API_Symbolic_GetAccessBufferSize", path.c_str());
        fn.AGL_Symbolic_FreeHandle(handle);
        handle = 0;
        size = 0;
        return -1;
    }
    return 0;
}

}  // namespace

int SiemensConvertLayer::_RenewTagAccessByChlIndex(const int& channel)
{
    stDevData* dev = m_VexaData.pDevData;
    if (dev == nullptr) return -1;
    if (channel < 0 || static_cast<size_t>(channel) >= dev->m_vecChannels.size()) return 0;
    std::shared_ptr<TagRWData> target = groupAccessOf(*dev, channel);
    if (!target || !dev->m_pAGLink || !dev->m_pTagLoad) return 0;
    const std::string path = dev->m_vecChannels[static_cast<size_t>(channel)].getName();
    if (path.empty()) return 0;
    S7PlusTagDataParse parse(dev->m_pTagLoad->GetHandle(), dev->m_pAGLink);
    int handle = 0;
    int size = 0;
    if (buildAccess(parse, dev->m_pAGLink.get(), dev->m_pTagLoad->GetHandle(), path, handle, size) != 0)
        return -1;  // the old access stays as it was
    target->SetAccess(handle, size);
    return 0;
}

int SiemensConvertLayer::_ApplyRebind(std::vector<ChlRebind::ChlTagRename>& renames)
{
    stDevData* dev = m_VexaData.pDevData;
    if (dev == nullptr) return DevResult::Command::kNoDevice;

    // Build every new access first; a failure frees what was built and
    // changes nothing.
    std::vector<NewAccess> built(renames.size());
    if (dev->m_pAGLink && dev->m_pTagLoad) {
        S7PlusTagDataParse parse(dev->m_pTagLoad->GetHandle(), dev->m_pAGLink);
        const AGL_PanelFunctionTable& fn = AGLFn(dev->m_pAGLink.get());
        for (size_t i = 0; i < renames.size(); ++i) {
            built[i].target = groupAccessOf(*dev, renames[i].nChannel);
            if (!built[i].target) continue;
            if (buildAccess(parse, dev->m_pAGLink.get(), dev->m_pTagLoad->GetHandle(), renames[i].strPath,
                            built[i].handle, built[i].size) != 0) {
                for (size_t j = 0; j < i; ++j)
                    if (built[j].handle != 0) fn.AGL_Symbolic_FreeHandle(built[j].handle);
                return DevResult::Command::kNoPathBase + renames[i].nChannel + 1;
            }
        }
    }

    // Then the offset leaves; the paths passed the leaf check, so this fails
    // only if the tree changed under us, and then nothing stays applied.
    std::vector<int> oldOffsets(renames.size());
    for (size_t i = 0; i < renames.size(); ++i) {
        SChlInfo& chl = dev->m_vecChannels[static_cast<size_t>(renames[i].nChannel)];
        renames[i].pChannel = &chl;
        oldOffsets[i] = chl.m_nOffsetId;
        if (chl.setOffsetName(renames[i].strPath) != 0) {
            for (size_t j = 0; j < i; ++j) renames[j].pChannel->m_nOffsetId = oldOffsets[j];
            for (const auto& b : built)
                if (b.handle != 0) AGLFn(dev->m_pAGLink.get()).AGL_Symbolic_FreeHandle(b.handle);
            return DevResult::Command::kNoPathBase + renames[i].nChannel + 1;
        }
    }
    for (const auto& b : built)
        if (b.target && b.handle != 0) b.target->SetAccess(b.handle, b.size);
    // A channel that had no access in its group gets one when the group is
    // read next: the group is built again from the channels' new paths.
    for (const auto& r : renames) {
        if (dev->HasNoAccess(r.nChannel)) dev->GroupOf(r.nChannel)->ReleaseAccesses();
    }
    return DevResult::kOk;
}

namespace {

// What the rebinding checks ask of the device.
ChlRebind::Checks deviceChecks(SiemensConvertLayer& device, stDevData& dev, S7PlusTagDataParse& parse)
{
    ChlRebind::Checks c;
    c.basePath = [&dev](int i) {
        const SChlInfo& chl = dev.m_vecChannels[static_cast<size_t>(i)];
        return chl.path(chl.m_nTagId);
    };
    // A leaf, and named as the tree names it: a path that spells an index
    // otherwise ("[01]") would leave the channel's name and its access apart.
    c.isLeaf = [&device](const std::string& p) {
        const int id = device.idOf(p);
        if (id == -1 || !device.GetTagAddress()) return false;
        const DevTagAddressNS::IntfTag* tags = device.GetTagAddress()->getIntfTag();
        if (tags == nullptr) return false;
        std::string named = tags->getPath(static_cast<uint32_t>(id));
        device.GetPlcNameHelper().toOriginalName(named);
        return named == p;
    };
    c.isNodeExist = [&parse](const std::string& p) { return parse.isNodeExist(p); };
    c.isDataTypeConflict = [&parse](const std::string& a, const std::string& b) {
        return parse.isDataTypeConflict(a, b);
    };
    return c;
}

}  // namespace

int SiemensConvertLayer::_RebindRange(int first, int count, const ChlRebind::Rule& rule, const std::string& result)
{
    stDevData* dev = m_VexaData.pDevData;
    if (dev == nullptr || !dev->m_pAGLink || !dev->m_pTagLoad) {
        _SetResult(result, DevResult::Command::kNoDevice);
        return DevResult::Command::kNoDevice;
    }
    S7PlusTagDataParse parse(dev->m_pTagLoad->GetHandle(), dev->m_pAGLink);
    std::vector<ChlRebind::ChlTagRename> renames;
    int code = ChlRebind::PrepareRange(first, count, static_cast<int64_t>(dev->m_vecChannels.size()), rule,
                                       deviceChecks(*this, *dev, parse), renames);
    if (code == DevResult::kOk) code = _ApplyRebind(renames);
    _SetResult(result, code);
    return code;
}

int SiemensConvertLayer::_SetChlTag(const std::string& args, int action)
{
    const std::vector<std::string> a = DevCmd::SplitArgs(args, ',', DevCmd::kNoPaths);
    if (a.size() != 5) return DevResult::Command::kBadArguments;
    int first = 0, count = 0, number = 0, dimension = 0;
    if (!_GetIntArg(a[0], first) || !_GetIntArg(a[1], count) || !_GetIntArg(a[2], number) ||
        !_GetIntArg(a[3], dimension))
        return DevResult::Command::kBadArguments;
    ChlRebind::Rule rule;
    if (action == CMD_SETCHLTAG_INDEX)
        rule = [&](const std::string& p) { return ChlRebind::SetIndex(p, number, dimension); };
    else
        rule = [&](const std::string& p) { return ChlRebind::ShiftIndex(p, number, dimension); };
    return _RebindRange(first, count, rule, a[4]);
}

int SiemensConvertLayer::_SetChlTagStrs(const std::string& args)
{
    const std::vector<std::string> a = DevCmd::SplitArgs(args, ',', DevCmd::PathPiece(3));
    if (a.size() != 5) return DevResult::Command::kBadArguments;
    int first = 0, count = 0, level = 0;
    if (!_GetIntArg(a[0], first) || !_GetIntArg(a[1], count) || !_GetIntArg(a[2], level))
        return DevResult::Command::kBadArguments;
    const std::string member = _GetTextArg(a[3]);
    ChlRebind::Rule rule = [&](const std::string& p) { return ChlRebind::ReplaceMember(p, level, member); };
    return _RebindRange(first, count, rule, a[4]);
}

int SiemensConvertLayer::_SetChlTagStrsEx(const std::string& args)
{
    const std::vector<std::string> a = DevCmd::SplitArgs(args, ',', DevCmd::PathPiece(2) | DevCmd::PathPiece(3));
    if (a.size() != 6) return DevResult::Command::kBadArguments;
    int first = 0, count = 0;
    if (!_GetIntArg(a[0], first) || !_GetIntArg(a[1], count)) return DevResult::Command::kBadArguments;
    const std::string oldText = _GetTextArg(a[2]);
    const std::string newText = _GetTextArg(a[3]);
    const std::string delimiters = _GetTextArg(a[4]);
    ChlRebind::Rule rule = [&](const std::string& p) {
        return ChlRebind::ReplaceDelimited(p, oldText, newText, delimiters);
    };
    return _RebindRange(first, count, rule, a[5]);
}

int SiemensConvertLayer::_SetChlTagString(const std::string& args)
{
    const std::vector<std::string> a = DevCmd::SplitArgs(args, ',', DevCmd::PathPiece(1));
    if (a.size() != 3) return DevResult::Command::kBadArguments;
    int c = 0;
    if (!_GetIntArg(a[0], c)) return DevResult::Command::kBadArguments;
    std::string path = _GetTextArg(a[1]);
    stDevData* dev = m_VexaData.pDevData;
    if (dev == nullptr || !dev->m_pAGLink || !dev->m_pTagLoad) {
        _SetResult(a[2], DevResult::Command::kNoDevice);
        return DevResult::Command::kNoDevice;
    }
    int code = ChlRebind::CheckChannel(c, static_cast<int64_t>(dev->m_vecChannels.size()));
    if (code == DevResult::kOk) {
        m_pPlcNameHelper->toOriginalName(path);
        S7PlusTagDataParse parse(dev->m_pTagLoad->GetHandle(), dev->m_pAGLink);
        ChlRebind::Checks checks = deviceChecks(*this, *dev, parse);
        code = ChlRebind::CheckNewPath(c, checks.basePath(c - 1), path, checks);
        if (code == DevResult::kOk) {
            std::vector<ChlRebind::ChlTagRename> renames{ChlRebind::ChlTagRename{c - 1, nullptr, path}};
            code = _ApplyRebind(renames);
        }
    }
    _SetResult(a[2], code);
    return code;
}
