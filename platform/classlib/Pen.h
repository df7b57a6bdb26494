// CPen: a GDI pen.
#pragma once
#include "platform/classlib/GdiObject.h"

// Keeps a GDI pen handle in the base class; the three-argument constructor cannot return
// CreatePen's result, so a caller who needs it default-constructs and calls CreatePen.
class CPen : public CGdiObject {
    DECLARE_DYNAMIC(CPen)
public:
    CPen() = default;
    CPen(int nPenStyle, int nWidth, COLORREF crColor) { CreatePen(nPenStyle, nWidth, crColor); }

    BOOL CreatePen(int nPenStyle, int nWidth, COLORREF crColor);
    BOOL CreatePenIndirect(const LOGPEN* lpLogPen);
    int GetLogPen(LOGPEN* pLogPen) const { return GetObject(sizeof(LOGPEN), pLogPen); }

    operator HPEN() const { return static_cast<HPEN>(m_hObject); }
};
