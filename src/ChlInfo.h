// The host driver kit's channel record that the plug-in fills for the host
// (SvrGetChlInfo). Its fields and their order are the host's.
//
// The run-time driver's SChlInfo (run/ChlInfo.h) shares only the name: there
// it is the driver's own record of a scanned channel (a leaf id and a
// rebinding), with nothing in common with this host record, so the two are
// separate sources.
#pragma once

#include "Afx.h"

struct SChlInfo {
    int m_nIndex = -1;  // position of the record in the output array
    int m_nOption1 = -1;
    int m_nOption2 = -1;
    int m_nOption3 = -1;
    CString m_strFullName = CString(_T("0"));
    int m_nMode1 = -1;
    int m_nMode2 = -1;
    int m_nTypeClass = -1;  // 1 BOOL, 2 other, 3 string types, -2 unknown path
    CString m_strChannelName;
    CString m_strIdentifierName;
    CString m_strComment;
    CStringArray m_list1;
    CStringArray m_list2;

    SChlInfo() = default;
    // Every field; the lists are emptied and receive the source's entries.
    SChlInfo(const SChlInfo& other) { *this = other; }
    SChlInfo& operator=(const SChlInfo& other);
    virtual ~SChlInfo() = default;
};
