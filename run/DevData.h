// The device data record: the per-device run-time state that InitDevice
// fills from the configuration blob and that connecting, scanning and the
// device commands read. Created by CDevBas::mfCheckDevDataInit, deleted by
// CleanupDevice.
#pragma once

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "ChlInfo.h"
#include "VexaMfc.h"

class AGL_SymbolLoad;
class S7PlusTagLoad;
class TagRWData;

// Initial DWORD properties: [0] send delay, [1] rack, [2] slot, [6] IP
// address (inet_addr value), [7] port; [3] to [5] unused.
extern const DWORD DEV_DWORD_PROPERTYINITVALUE[8];

// Indexes into stDevData::m_vecDwProperty.
enum DevDwordIndex {
    DEV_DW_SENDDELAY = 0,
    DEV_DW_RACK = 1,
    DEV_DW_SLOT = 2,
    DEV_DW_IPADDRESS = 6,
    DEV_DW_PORT = 7,
};

// Channels of one read group at most.
constexpr int kGroupSize = 100;

// One read group: up to 100 channel indexes and, once the group was read,
// its tag accesses (ascending by channel), the channels that could get none
// (ascending) and the accesses held out of the reads because the host gives
// their channel no type the driver serves, from the build on or since
// (ascending; the host is asked again at each read of the group, and each
// joins the read accesses once its type is served). Channels without an
// access and held-out ones are left out of the group's reads and read as
// failed.
struct stBlock {
    std::set<int> m_setChannels;
    std::vector<std::shared_ptr<TagRWData>> m_vecAccess;
    std::vector<int> m_vecNoAccess;
    std::vector<std::shared_ptr<TagRWData>> m_vecUnserved;

    bool IsBuilt() const { return !m_vecAccess.empty() || !m_vecNoAccess.empty() || !m_vecUnserved.empty(); }
    // Releases the accesses: the next read builds them again.
    void ReleaseAccesses()
    {
        m_vecAccess.clear();
        m_vecNoAccess.clear();
        m_vecUnserved.clear();
    }
};

// The group that may hold channel: groups hold ascending, disjoint ranges of
// channels (they are filled in channel order), so only the last group
// starting at or before the channel can. -1 when a group is empty (no ranges
// to go by) or none starts early enough.
int LastGroupStartingAtOrBefore(const CArray<stBlock, const stBlock&>& blocks, int channel);

struct stDevData {
    std::vector<DWORD> m_vecDwProperty;
    CArray<int, int> m_arrFramework1;
    CArray<int, int> m_arrFramework2;
    int m_nFirstFlagChannel = -1;
    int m_nCurrentBlock = 0;
    int m_nDrvNr = -1;
    std::string m_strAGLinkPath;
    std::string m_strTagFilePath;
    std::string m_strPlcPassword;
    bool m_bSecure = false;
    std::vector<SChlInfo> m_vecChannels;
    std::vector<unsigned char> m_vecSymbolFile;  // blob section 5
    std::vector<unsigned char> m_vecAGLinkLib;   // blob section 7
    std::vector<unsigned char> m_vecLibSsl;      // blob section 11
    std::vector<unsigned char> m_vecLibCrypto;   // blob section 12
    std::shared_ptr<S7PlusTagLoad> m_pTagLoad;
    std::shared_ptr<AGL_SymbolLoad> m_pAGLink;
    CArray<stBlock, const stBlock&> m_arrBlocks;

    // Defaults of the driver kit, not read by this driver.
    int m_nKit0 = 0, m_nKit1 = 0, m_nKit2 = 0, m_nKit3 = 1;
    CString m_strKit4;
    float m_fKit5 = 1.0f;
    int m_nKit6 = 0, m_nKit7 = 20, m_nKit8 = 10;
    float m_fKit9 = 20.0f;
    int m_nKit10 = 212, m_nKit11 = 212, m_nKit12 = 15;
    CArray<int, int> m_arrKit13;
    CArray<int, int> m_arrKit14;
    int m_nKit15 = 0, m_nKit16 = 0, m_nKit17 = 0, m_nKit18 = 0, m_nKit19 = 0;
    CString m_strKit20;
    int m_nKit21 = -1, m_nKit22 = -1, m_nKit23 = 0;
    double m_dKit24 = -1.0;
    int m_nKit25 = 0, m_nKit26 = 0;
    short m_sKit27 = 0;
    int m_nKit28 = 0;

    stDevData() : m_vecDwProperty(DEV_DWORD_PROPERTYINITVALUE, DEV_DWORD_PROPERTYINITVALUE + 8) {}

    // The read group that holds channel; null when none does.
    const stBlock* GroupOf(int channel) const;
    stBlock* GroupOf(int channel)
    {
        return const_cast<stBlock*>(static_cast<const stDevData*>(this)->GroupOf(channel));
    }
    // True when channel's group was built and the channel got no access.
    bool HasNoAccess(int channel) const;

    // Empties the read groups and starts again at the first.
    void ClearBlocks()
    {
        m_arrBlocks.RemoveAll();
        m_nCurrentBlock = 0;
    }
};
