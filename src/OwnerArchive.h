// The host driver kit's byte archive in the plug-in: the saved data of a
// device lives in archives that the host creates, so the members and their
// order are the host's (a vtable with the deleting destructor, the bytes, the
// position, the mode). No header of its own: the bytes are exactly what was
// written. Storage, growth and the cut of a mode change are shared with the
// run-time driver's archive (devtag/OwnerArchiveStorage.h).
//
// Reads never run past the bytes: a read that does not fit answers false and
// moves nothing. Texts are stored as a u32 byte count and the bytes in the
// ANSI code page, without terminator.
#pragma once

#include <cstring>
#include <type_traits>

#include "Afx.h"
#include "OwnerArchiveStorage.h"

class COwnerObject;

class COwnerArchive : public OwnerArchiveStorage<CByteArray> {
public:
    // The size of the one block type the archive carries besides numbers: a
    // font description (LOGFONTW).
    static constexpr int kBlockSize = 92;

    explicit COwnerArchive(ARCHIVESTATUS mode = STORING) : OwnerArchiveStorage(mode) {}
    virtual ~COwnerArchive() = default;

    // When mode differs from the current one: the mode changes, the storage is
    // cut to the position (when that is not 0) and the position becomes 0.
    void SvrChangeMode(ARCHIVESTATUS mode);
    // Switches to loading first when storing. False, nothing moved, when
    // position + n exceeds the length (or n < 0, or destination is null).
    bool SvrRead(void* destination, int n);
    // Switches to storing first when loading; grows the storage as
    // mfCheckBuffer does. False only when the archive cannot hold the bytes.
    bool SvrWrite(const void* source, int n);
    // 1 when the storage holds position + need bytes (grown when needed), 0
    // when that size does not fit an int.
    int mfCheckBuffer(int need) { return growFor(need) ? 1 : 0; }
    void SvrRewind() { m_nPosition = 0; }
    // Back to a position this archive had (a reader that gives up); false,
    // nothing changed, for a position outside the bytes.
    bool RestorePosition(int position)
    {
        if (position < 0 || position > m_buffer.GetSize()) return false;
        m_nPosition = position;
        return true;
    }
    int SvrGetLength() const { return m_buffer.GetSize(); }
    // The u16 at the start of the archive, the position unchanged; 0 when the
    // archive is shorter than two bytes.
    WORD SvrReadVersion() const;

    // Values of 1, 2, 4 or 8 bytes and the 92-byte block, as they lie in
    // memory (little-endian).
    template <class T> bool SvrWriteValue(const T& value)
    {
        checkValueType<T>();
        return SvrWrite(&value, static_cast<int>(sizeof(T)));
    }
    template <class T> bool SvrReadValue(T& value)
    {
        checkValueType<T>();
        return SvrRead(&value, static_cast<int>(sizeof(T)));
    }
    // One byte: 1 for true, else 0; read true only for 1.
    bool SvrWriteBool(bool value);
    bool SvrReadBool(bool& value);
    // u32 byte count and the text in the ANSI code page. Writing: nothing at
    // all when the code page has no converter (false); a text with characters
    // outside the code page is written with its replacement characters and
    // answers false. Reading: false, nothing moved, when the count or the
    // bytes do not fit in the archive.
    bool SvrWriteString(const CString& text);
    bool SvrReadString(CString& text);

    // Switches to storing (loading) and lets the object write (read) itself;
    // the object's Serialize result.
    int SvrWriteObject(COwnerObject& object);
    int SvrReadObject(COwnerObject& object);

private:
#if defined(_WIN32)
    static_assert(sizeof(LOGFONTW) == kBlockSize, "the block is a LOGFONTW");
#endif
    template <class T> static constexpr void checkValueType()
    {
        static_assert(std::is_trivially_copyable<T>::value, "plain values only");
        static_assert(sizeof(T) == 1 || sizeof(T) == 2 || sizeof(T) == 4 || sizeof(T) == 8 || sizeof(T) == kBlockSize,
                      "values of 1, 2, 4 or 8 bytes, or the 92-byte block");
    }
};
