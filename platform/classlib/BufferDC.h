// CBufferDC: an off-screen context over a target for flicker-free painting. Drawing goes
// into a bitmap of the target's clip box, in the target's coordinates, and is copied to the
// target when the object goes. A printing target is drawn on directly.
#pragma once
#include "platform/classlib/Bitmap.h"
#include "platform/classlib/DC.h"
#include "platform/classlib/Rect.h"

class CBufferDC : public CDC {
public:
    explicit CBufferDC(CDC* pTarget);
    ~CBufferDC() override;
    CBufferDC(const CBufferDC&) = delete;
    CBufferDC& operator=(const CBufferDC&) = delete;

    // FALSE while drawing goes straight to the target (printing, or no bitmap to be had).
    BOOL IsOffScreen() const { return m_bOffScreen; }
    const CRect& GetCoveredRect() const { return m_rect; }

private:
    CDC* m_pTarget;
    CBitmap m_bitmap;
    CBitmap* m_pOldBitmap = nullptr;
    CRect m_rect;
    BOOL m_bOffScreen = FALSE;
};
