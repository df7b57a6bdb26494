// CBrush: a GDI brush.
#pragma once
#include "platform/classlib/GdiObject.h"

class CBitmap;

class CBrush : public CGdiObject {
    DECLARE_DYNAMIC(CBrush)
public:
    CBrush() = default;
    // Drops the result of CreateSolidBrush; a caller that must know of a failure uses the default
    // constructor and calls that method itself.
    explicit CBrush(COLORREF crColor) { CreateSolidBrush(crColor); }

    BOOL CreateSolidBrush(COLORREF crColor);
    BOOL CreateHatchBrush(int nIndex, COLORREF crColor);
    BOOL CreatePatternBrush(CBitmap* pBitmap);
    // Reads the system colour once, so a later change of the colour scheme leaves this brush as it
    // was.
    BOOL CreateSysColorBrush(int nIndex);
    BOOL CreateBrushIndirect(const LOGBRUSH* lpLogBrush);
    int GetLogBrush(LOGBRUSH* pLogBrush) const { return GetObject(sizeof(LOGBRUSH), pLogBrush); }

    operator HBRUSH() const { return static_cast<HBRUSH>(m_hObject); }
};
