#include "platform/classlib/Rgn.h"

IMPLEMENT_DYNAMIC(CRgn, CGdiObject)

BOOL CRgn::CreateRectRgn(int x1, int y1, int x2, int y2) { return AttachNew(::CreateRectRgn(x1, y1, x2, y2)); }
BOOL CRgn::CreateRectRgnIndirect(LPCRECT lpRect) { return AttachNew(::CreateRectRgnIndirect(lpRect)); }
BOOL CRgn::CreateEllipticRgn(int x1, int y1, int x2, int y2) { return AttachNew(::CreateEllipticRgn(x1, y1, x2, y2)); }

BOOL CRgn::CreateRoundRectRgn(int x1, int y1, int x2, int y2, int x3, int y3)
{
    return AttachNew(::CreateRoundRectRgn(x1, y1, x2, y2, x3, y3));
}

BOOL CRgn::CreatePolygonRgn(const POINT* lpPoints, int nCount, int nMode)
{
    return AttachNew(::CreatePolygonRgn(lpPoints, nCount, nMode));
}

int CRgn::CombineRgn(const CRgn* pRgn1, const CRgn* pRgn2, int nCombineMode)
{
    if (m_hObject == nullptr || pRgn1 == nullptr)
        return ERROR;
    return ::CombineRgn(*this, *pRgn1, pRgn2 != nullptr ? static_cast<HRGN>(*pRgn2) : NULL, nCombineMode);
}

int CRgn::CopyRgn(const CRgn* pRgnSrc) { return CombineRgn(pRgnSrc, nullptr, RGN_COPY); }

BOOL CRgn::SetRectRgn(int x1, int y1, int x2, int y2)
{
    return m_hObject != nullptr && ::SetRectRgn(*this, x1, y1, x2, y2);
}

int CRgn::OffsetRgn(int x, int y) { return m_hObject != nullptr ? ::OffsetRgn(*this, x, y) : ERROR; }
int CRgn::GetRgnBox(LPRECT lpRect) const { return m_hObject != nullptr ? ::GetRgnBox(*this, lpRect) : ERROR; }
BOOL CRgn::PtInRegion(int x, int y) const { return m_hObject != nullptr && ::PtInRegion(*this, x, y); }

BOOL CRgn::EqualRgn(const CRgn* pRgn) const
{
    return m_hObject != nullptr && pRgn != nullptr && pRgn->m_hObject != nullptr && ::EqualRgn(*this, *pRgn);
}
