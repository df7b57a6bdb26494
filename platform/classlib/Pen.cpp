/*
 * Creates pens through GDI and hands each new handle to the base class's AttachNew, whose result
 * tells the caller of success.
 */
#include "platform/classlib/Pen.h"

IMPLEMENT_DYNAMIC(CPen, CGdiObject)

BOOL CPen::CreatePen(int nPenStyle, int nWidth, COLORREF crColor)
{
    return AttachNew(::CreatePen(nPenStyle, nWidth, crColor));
}

BOOL CPen::CreatePenIndirect(const LOGPEN* lpLogPen)
{
    return lpLogPen != nullptr && AttachNew(::CreatePenIndirect(lpLogPen));
}
