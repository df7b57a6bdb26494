#include "platform/classlib/Brush.h"
#include "platform/classlib/Bitmap.h"

IMPLEMENT_DYNAMIC(CBrush, CGdiObject)

BOOL CBrush::CreateSolidBrush(COLORREF crColor) { return AttachNew(::CreateSolidBrush(crColor)); }

BOOL CBrush::CreateHatchBrush(int nIndex, COLORREF crColor) { return AttachNew(::CreateHatchBrush(nIndex, crColor)); }

BOOL CBrush::CreatePatternBrush(CBitmap* pBitmap)
{
    return pBitmap != nullptr && AttachNew(::CreatePatternBrush(static_cast<HBITMAP>(pBitmap->m_hObject)));
}

// A brush of its own in the colour: the system's shared colour brushes must not be deleted.
BOOL CBrush::CreateSysColorBrush(int nIndex) { return AttachNew(::CreateSolidBrush(::GetSysColor(nIndex))); }

BOOL CBrush::CreateBrushIndirect(const LOGBRUSH* lpLogBrush)
{
    return lpLogBrush != nullptr && AttachNew(::CreateBrushIndirect(lpLogBrush));
}
