// The driver kit's byte archive: a growable byte array with a position and a
// mode (loading or storing). Storing begins with a 2-byte header 20000. The
// storage, its growth and the cut of a mode change are shared with the
// plug-in's archive (devtag/OwnerArchiveStorage.h).
#pragma once

#include "OwnerArchiveStorage.h"
#include "VexaMfc.h"

class COwnerArchive : public OwnerArchiveStorage<CByteArray> {
public:
    static constexpr unsigned int kHeader = 20000;

    COwnerArchive() : OwnerArchiveStorage(STORING) {}
    ~COwnerArchive() = default;

    // Appends n bytes at the position (switching to storing first when
    // loading). Nothing for null bytes or n <= 0.
    void SvrWrite(const unsigned char* bytes, int n);
    // Makes the buffer hold position + need bytes: when it is smaller it
    // grows to max(size + 16534, position + need). Answers 1.
    int mfCheckBuffer(int need);
    // A change of mode cuts the buffer to the position (when it is not 0) and
    // rewinds; modes other than 0 and 1 end there. Storing (also when already
    // storing at position 0) writes the header; loading skips a header of
    // 20000 or more at the start, else stays at 0.
    void SvrChangeMode(ARCHIVESTATUS mode);

private:
    void _Put(const unsigned char* bytes, int n);
};
