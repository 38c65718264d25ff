/*
 * Reads and writes values, booleans and texts at one shared position over the storage of
 * OwnerArchiveStorage. A read after writing, or a write after reading, first changes mode, which
 * cuts the bytes at the position and rewinds to 0. A reader therefore sees exactly the bytes
 * written, from the start. Reads never go past the end; failing string operations put the position
 * back.
 */
#include "OwnerArchive.h"

#include <string>

#include "DevTable.h"
#include "WinStringConvert.h"

void COwnerArchive::SvrChangeMode(ARCHIVESTATUS mode)
{
    // Asking for the current mode keeps the position; only a real change cuts and rewinds.
    if (mode == m_mode) return;
    m_mode = mode;
    cutAndRewind();
}

bool COwnerArchive::SvrRead(void* destination, int n)
{
    if (m_mode == STORING) SvrChangeMode(LOADING);
    if (destination == nullptr || n < 0) return false;
    // Summed as long long so a large n cannot overflow int.
    if (static_cast<long long>(m_nPosition) + n > m_buffer.GetSize()) return false;
    if (n > 0) std::memcpy(destination, m_buffer.GetData() + m_nPosition, static_cast<size_t>(n));
    m_nPosition += n;
    return true;
}

bool COwnerArchive::SvrWrite(const void* source, int n)
{
    if (m_mode == LOADING) SvrChangeMode(STORING);
    if (n < 0 || (source == nullptr && n > 0)) return false;
    if (!growFor(n)) return false;
    if (n > 0) put(static_cast<const unsigned char*>(source), n);
    return true;
}

WORD COwnerArchive::SvrReadVersion() const
{
    if (m_buffer.GetSize() < 2) return 0;
    // Little-endian: bytes 0x02, 0x01 give 0x0102.
    return static_cast<WORD>(m_buffer[0] | (m_buffer[1] << 8));
}

bool COwnerArchive::SvrWriteBool(bool value)
{
    const BYTE b = value ? 1 : 0;
    return SvrWriteValue(b);
}

bool COwnerArchive::SvrReadBool(bool& value)
{
    BYTE b = 0;
    if (!SvrReadValue(b)) return false;
    // Any byte but 1 reads as false, e.g. 2.
    value = b == 1;
    return true;
}

bool COwnerArchive::SvrWriteString(const CString& text)
{
    std::string bytes;
    const int result = WideToAnsi(text, bytes);
    // The size cap keeps the count within the int that SvrWrite takes.
    if (result == TEXT_CONVERT_FAILED || bytes.size() > 0x7FFFFFFFu) return false;
    const uint32_t length = static_cast<uint32_t>(bytes.size());
    const int start = m_nPosition;
    if (!SvrWriteValue(length) || !SvrWrite(bytes.data(), static_cast<int>(length))) {
        m_nPosition = start;  // nothing half-written stays in the way of the next write
        return false;
    }
    // A lossy conversion is still written in full but answers false.
    return result == TEXT_CONVERT_OK;
}

bool COwnerArchive::SvrReadString(CString& text)
{
    const int start = m_nPosition;
    uint32_t length = 0;
    if (!SvrReadValue(length)) return false;
    // Checked against the bytes left: with 10 bytes and the position at 4 after the count, a count
    // of 7 exceeds the 6 left and is refused.
    if (length > static_cast<uint32_t>(m_buffer.GetSize() - m_nPosition)) {
        m_nPosition = start;  // refused before anything is allocated
        return false;
    }
    const std::string bytes(reinterpret_cast<const char*>(m_buffer.GetData()) + m_nPosition, length);
    m_nPosition += static_cast<int>(length);
    AnsiToWide(bytes, text);
    return true;
}

int COwnerArchive::SvrWriteObject(COwnerObject& object)
{
    SvrChangeMode(STORING);
    return object.Serialize(*this);
}

int COwnerArchive::SvrReadObject(COwnerObject& object)
{
    SvrChangeMode(LOADING);
    return object.Serialize(*this);
}
