// The byte storage of the host driver kit's archive (COwnerArchive), shared
// by the run-time driver's archive (run/OwnerArchive.h, over the panel host's
// CByteArray) and the plug-in's (src/OwnerArchive.h, over the MFC-like
// layer's CByteArray): the bytes, the position and the mode, the growth by
// 16534 bytes, and the cut and rewind of a change of mode. What differs stays
// with each archive: the run-time one writes (and skips) a 2-byte header
// 20000; the plug-in's has no header and adds reads and typed values.
#pragma once

#include <climits>
#include <cstring>

template <class ByteArray> class OwnerArchiveStorage {
public:
    enum ARCHIVESTATUS : int {
        LOADING = 0,
        STORING = 1
    };
    static constexpr int kGrowStep = 16534;

    OwnerArchiveStorage(const OwnerArchiveStorage&) = delete;
    OwnerArchiveStorage& operator=(const OwnerArchiveStorage&) = delete;

    const ByteArray& GetBuffer() const { return m_buffer; }
    int GetPosition() const { return m_nPosition; }
    ARCHIVESTATUS GetMode() const { return m_mode; }

protected:
    explicit OwnerArchiveStorage(ARCHIVESTATUS mode) : m_mode(mode) {}
    ~OwnerArchiveStorage() = default;

    // Makes the storage hold position + need bytes: when it is smaller it
    // grows to the larger of its size + 16534 and position + need. False,
    // nothing changed, when that size does not fit an int.
    bool growFor(int need)
    {
        if (need < 0) need = 0;
        const long long wanted = static_cast<long long>(m_nPosition) + need;
        if (wanted > INT_MAX) return false;
        if (m_buffer.GetSize() < wanted) {
            const long long grown = static_cast<long long>(m_buffer.GetSize()) + kGrowStep;
            const long long size = grown > wanted && grown <= INT_MAX ? grown : wanted;
            m_buffer.SetSize(static_cast<int>(size));
        }
        return true;
    }
    // Copies n bytes at the position and advances; growFor(n) must have
    // succeeded.
    void put(const unsigned char* bytes, int n)
    {
        std::memcpy(m_buffer.GetData() + m_nPosition, bytes, static_cast<size_t>(n));
        m_nPosition += n;
    }
    // A change of mode: the storage is cut to the position (when that is not
    // 0) and the position goes back to 0.
    void cutAndRewind()
    {
        if (m_nPosition != 0) m_buffer.SetSize(m_nPosition);
        m_nPosition = 0;
    }

    ByteArray m_buffer;
    int m_nPosition = 0;
    ARCHIVESTATUS m_mode;
};
