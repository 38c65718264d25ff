// COwnerArchive: see OwnerArchive.h.
#include "OwnerArchive.h"

#include <climits>
#include <cstring>
#include <new>

int COwnerArchive::mfCheckBuffer(int need)
{
    if (need < 0) need = 0;
    long long wanted = static_cast<long long>(m_nPosition) + need;
    if (wanted > INT_MAX) throw std::bad_alloc();
    if (m_buffer.GetSize() < wanted) {
        long long grown = static_cast<long long>(m_buffer.GetSize()) + kGrowStep;
        long long size = grown > wanted ? grown : wanted;
        if (size > INT_MAX) size = wanted;
        m_buffer.SetSize(static_cast<int>(size), static_cast<int>(size > INT_MAX - kGrowStep ? 0 : kGrowStep));
    }
    return 1;
}

void COwnerArchive::_Put(const unsigned char* bytes, int n)
{
    mfCheckBuffer(n);
    std::memcpy(m_buffer.GetData() + m_nPosition, bytes, static_cast<std::size_t>(n));
    m_nPosition += n;
}

void COwnerArchive::SvrWrite(const unsigned char* bytes, int n)
{
    if (bytes == nullptr || n <= 0) return;
    if (m_mode == LOADING) SvrChangeMode(STORING);
    _Put(bytes, n);
}

void COwnerArchive::SvrChangeMode(ARCHIVESTATUS mode)
{
    bool changed = mode != m_mode;
    if (changed) {
        if (m_nPosition != 0) m_buffer.SetSize(m_nPosition);
        m_nPosition = 0;
    }
    if (mode != LOADING && mode != STORING) return;
    m_mode = mode;
    if (mode == STORING) {
        if (m_nPosition == 0) {
            const unsigned char header[2] = {kHeader & 0xFF, (kHeader >> 8) & 0xFF};
            _Put(header, 2);
        }
        return;
    }
    if (m_nPosition != 0 && !changed) return;
    m_nPosition = 0;
    if (m_buffer.GetSize() >= 2) {
        unsigned int header = m_buffer[0] | (static_cast<unsigned int>(m_buffer[1]) << 8);
        if (header >= kHeader) m_nPosition = 2;
    }
}
