// CGridMemDC: an off-screen copy of a destination DC's clip box. Drawing goes
// into a compatible bitmap, which the destructor copies to the destination
// in one BitBlt. Over a printing DC it draws straight through.
#pragma once

#include "AfxWin.h"

class CGridMemDC : public CDC {
public:
    explicit CGridMemDC(CDC* dc);
    ~CGridMemDC() override;
    CGridMemDC(const CGridMemDC&) = delete;
    CGridMemDC& operator=(const CGridMemDC&) = delete;

private:
    CBitmap m_bitmap;
    CBitmap* m_oldBitmap = nullptr;
    CDC* m_pDC;
    CRect m_rect;
    BOOL m_bMemDC = FALSE;
};
