/*
 * Copies a host channel record field by field, emptying each string list and appending the
 * source's entries; the copy constructor goes through it too.
 */
#include "ChlInfo.h"

SChlInfo& SChlInfo::operator=(const SChlInfo& other)
{
    // Without this check, RemoveAll would empty the lists before Append read them.
    if (this == &other) return *this;
    m_nIndex = other.m_nIndex;
    m_nOption1 = other.m_nOption1;
    m_nOption2 = other.m_nOption2;
    m_nOption3 = other.m_nOption3;
    m_strFullName = other.m_strFullName;
    m_nMode1 = other.m_nMode1;
    m_nMode2 = other.m_nMode2;
    m_nTypeClass = other.m_nTypeClass;
    m_strChannelName = other.m_strChannelName;
    m_strIdentifierName = other.m_strIdentifierName;
    m_strComment = other.m_strComment;
    m_list1.RemoveAll();
    m_list1.Append(other.m_list1);
    m_list2.RemoveAll();
    m_list2.Append(other.m_list2);
    return *this;
}
