// CBitmapButton: an owner-drawn button whose pictures are bitmaps (normal, pressed, focused,
// disabled). Subclasses that draw pictures of their own leave the four empty.
#pragma once
#include "platform/classlib/Bitmap.h"
#include "platform/classlib/Button.h"

class CBitmapButton : public CButton {
    DECLARE_DYNAMIC(CBitmapButton)
public:
    CBitmapButton() = default;

    CBitmap m_bitmap;
    CBitmap m_bitmapSel;
    CBitmap m_bitmapFocus;
    CBitmap m_bitmapDisabled;
};
