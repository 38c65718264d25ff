// COwnerArchive: see OwnerArchive.h.
#include "OwnerArchive.h"

#include <new>

int COwnerArchive::mfCheckBuffer(int need)
{
    // A growth failure throws bad_alloc, so a return always answers 1.
    if (!growFor(need)) throw std::bad_alloc();
    return 1;
}

void COwnerArchive::_Put(const unsigned char* bytes, int n)
{
    mfCheckBuffer(n);
    put(bytes, n);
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
    // The cut happens before the mode is checked, so even a mode other than loading or storing
    // cuts and rewinds.
    if (changed) cutAndRewind();
    if (mode != LOADING && mode != STORING) return;
    m_mode = mode;
    if (mode == STORING) {
        if (m_nPosition == 0) {
            const unsigned char header[2] = {kHeader & 0xFF, (kHeader >> 8) & 0xFF};
            _Put(header, 2);
        }
        return;
    }
    // Already loading mid-buffer: the position stays.
    if (m_nPosition != 0 && !changed) return;
    m_nPosition = 0;
    if (m_buffer.GetSize() >= 2) {
        unsigned int header = m_buffer[0] | (static_cast<unsigned int>(m_buffer[1]) << 8);
        // The header is two bytes, low byte first; a smaller value means no header, and reading
        // starts at 0.
        if (header >= kHeader) m_nPosition = 2;
    }
}
