#include "platform/classlib/DC.h"
#include "platform/classlib/Bitmap.h"
#include "platform/classlib/Brush.h"
#include "platform/classlib/Font.h"
#include "platform/classlib/Palette.h"
#include "platform/classlib/Pen.h"

IMPLEMENT_DYNAMIC(CDC, CObject)

CDC::~CDC()
{
    ForgetTemporaries();
    DeleteDC();
}

BOOL CDC::Attach(HDC hDC)
{
    if (hDC == nullptr || m_hDC != nullptr)
        return FALSE;
    m_hDC = hDC;
    return TRUE;
}

HDC CDC::Detach()
{
    HDC hDC = m_hDC;
    m_hDC = nullptr;
    return hDC;
}

BOOL CDC::CreateCompatibleDC(CDC* pDC)
{
    if (m_hDC != nullptr)
        return FALSE;
    m_hDC = ::CreateCompatibleDC(pDC != nullptr ? pDC->m_hDC : nullptr);
    return m_hDC != nullptr;
}

BOOL CDC::CreateDC(LPCSTR lpszDriverName, LPCSTR lpszDeviceName, LPCSTR lpszOutput, const DEVMODEA* lpInitData)
{
    if (m_hDC != nullptr)
        return FALSE;
    m_hDC = ::CreateDCA(lpszDriverName, lpszDeviceName, lpszOutput, lpInitData);
    return m_hDC != nullptr;
}

BOOL CDC::DeleteDC()
{
    if (m_hDC == nullptr)
        return FALSE;
    return ::DeleteDC(Detach());
}

void CDC::ForgetTemporaries()
{
    // The wrappers never own the handles they show.
    for (auto& temporary : m_temporaries)
        temporary->Detach();
    m_temporaries.clear();
}

template <typename T>
T* CDC::Wrap(HGDIOBJ hObject)
{
    if (hObject == nullptr || hObject == HGDI_ERROR)
        return nullptr;
    for (auto& temporary : m_temporaries)
        if (temporary->m_hObject == hObject)
            if (T* found = dynamic_cast<T*>(temporary.get()))
                return found;
    auto wrapper = std::make_unique<T>();
    wrapper->Attach(hObject);
    T* result = wrapper.get();
    m_temporaries.push_back(std::move(wrapper));
    return result;
}

CPen* CDC::SelectObject(CPen* pPen)
{
    return pPen != nullptr ? Wrap<CPen>(::SelectObject(m_hDC, pPen->m_hObject)) : nullptr;
}

CBrush* CDC::SelectObject(CBrush* pBrush)
{
    return pBrush != nullptr ? Wrap<CBrush>(::SelectObject(m_hDC, pBrush->m_hObject)) : nullptr;
}

CFont* CDC::SelectObject(CFont* pFont)
{
    return pFont != nullptr ? Wrap<CFont>(::SelectObject(m_hDC, pFont->m_hObject)) : nullptr;
}

CBitmap* CDC::SelectObject(CBitmap* pBitmap)
{
    return pBitmap != nullptr ? Wrap<CBitmap>(::SelectObject(m_hDC, pBitmap->m_hObject)) : nullptr;
}

CGdiObject* CDC::SelectObject(CGdiObject* pObject)
{
    if (pObject == nullptr)
        return nullptr;
    HGDIOBJ old = ::SelectObject(m_hDC, pObject->m_hObject);
    switch (::GetObjectType(pObject->m_hObject)) {
    case OBJ_PEN:
    case OBJ_EXTPEN:
        return Wrap<CPen>(old);
    case OBJ_BRUSH:
        return Wrap<CBrush>(old);
    case OBJ_FONT:
        return Wrap<CFont>(old);
    case OBJ_BITMAP:
        return Wrap<CBitmap>(old);
    default:
        return Wrap<CGdiObject>(old);
    }
}

CGdiObject* CDC::SelectStockObject(int nIndex)
{
    HGDIOBJ stock = ::GetStockObject(nIndex);
    if (stock == nullptr)
        return nullptr;
    HGDIOBJ old = ::SelectObject(m_hDC, stock);
    switch (::GetObjectType(stock)) {
    case OBJ_PEN:
        return Wrap<CPen>(old);
    case OBJ_BRUSH:
        return Wrap<CBrush>(old);
    case OBJ_FONT:
        return Wrap<CFont>(old);
    default:
        return Wrap<CGdiObject>(old);
    }
}

CPalette* CDC::SelectPalette(CPalette* pPalette, BOOL bForceBackground)
{
    if (pPalette == nullptr)
        return nullptr;
    return Wrap<CPalette>(::SelectPalette(m_hDC, static_cast<HPALETTE>(pPalette->m_hObject), bForceBackground));
}

CSize CDC::GetTextExtent(LPCSTR lpszString, int nCount) const
{
    SIZE size{};
    ::GetTextExtentPoint32A(m_hDC, lpszString, nCount, &size);
    return CSize(size);
}

CPoint CDC::MoveTo(int x, int y)
{
    POINT old{};
    ::MoveToEx(m_hDC, x, y, &old);
    return CPoint(old);
}

void CDC::FillRect(LPCRECT lpRect, CBrush* pBrush)
{
    if (lpRect != nullptr && pBrush != nullptr)
        ::FillRect(m_hDC, lpRect, static_cast<HBRUSH>(pBrush->m_hObject));
}

void CDC::FillSolidRect(LPCRECT lpRect, COLORREF crColor)
{
    if (lpRect == nullptr)
        return;
    // An opaque empty text paints the rectangle in the background colour; the colour is put back.
    const COLORREF old = ::SetBkColor(m_hDC, crColor);
    ::ExtTextOutA(m_hDC, 0, 0, ETO_OPAQUE, lpRect, nullptr, 0, nullptr);
    ::SetBkColor(m_hDC, old);
}

void CDC::FillSolidRect(int x, int y, int cx, int cy, COLORREF crColor)
{
    const RECT rect{x, y, x + cx, y + cy};
    FillSolidRect(&rect, crColor);
}

void CDC::Draw3dRect(LPCRECT lpRect, COLORREF crTopLeft, COLORREF crBottomRight)
{
    if (lpRect != nullptr)
        Draw3dRect(lpRect->left, lpRect->top, lpRect->right - lpRect->left, lpRect->bottom - lpRect->top, crTopLeft,
                   crBottomRight);
}

void CDC::Draw3dRect(int x, int y, int cx, int cy, COLORREF crTopLeft, COLORREF crBottomRight)
{
    FillSolidRect(x, y, cx - 1, 1, crTopLeft);
    FillSolidRect(x, y, 1, cy - 1, crTopLeft);
    FillSolidRect(x + cx, y, -1, cy, crBottomRight);
    FillSolidRect(x, y + cy, cx, -1, crBottomRight);
}

BOOL CDC::FrameRect(LPCRECT lpRect, CBrush* pBrush)
{
    if (lpRect == nullptr || pBrush == nullptr)
        return FALSE;
    return ::FrameRect(m_hDC, lpRect, static_cast<HBRUSH>(pBrush->m_hObject)) != 0;
}

BOOL CDC::BitBlt(int x, int y, int nWidth, int nHeight, CDC* pSrcDC, int xSrc, int ySrc, DWORD dwRop)
{
    return ::BitBlt(m_hDC, x, y, nWidth, nHeight, pSrcDC != nullptr ? pSrcDC->m_hDC : nullptr, xSrc, ySrc, dwRop);
}

BOOL CDC::StretchBlt(int x, int y, int nWidth, int nHeight, CDC* pSrcDC, int xSrc, int ySrc, int nSrcWidth,
                     int nSrcHeight, DWORD dwRop)
{
    return ::StretchBlt(m_hDC, x, y, nWidth, nHeight, pSrcDC != nullptr ? pSrcDC->m_hDC : nullptr, xSrc, ySrc,
                        nSrcWidth, nSrcHeight, dwRop);
}

CSize CDC::SetViewportExt(int cx, int cy)
{
    SIZE old{};
    ::SetViewportExtEx(m_hDC, cx, cy, &old);
    return CSize(old);
}

CSize CDC::SetWindowExt(int cx, int cy)
{
    SIZE old{};
    ::SetWindowExtEx(m_hDC, cx, cy, &old);
    return CSize(old);
}

CPoint CDC::SetViewportOrg(int x, int y)
{
    POINT old{};
    ::SetViewportOrgEx(m_hDC, x, y, &old);
    return CPoint(old);
}

CPoint CDC::OffsetViewportOrg(int nWidth, int nHeight)
{
    POINT old{};
    ::OffsetViewportOrgEx(m_hDC, nWidth, nHeight, &old);
    return CPoint(old);
}

CPoint CDC::GetViewportOrg() const
{
    POINT org{};
    ::GetViewportOrgEx(m_hDC, &org);
    return CPoint(org);
}

CPoint CDC::SetWindowOrg(int x, int y)
{
    POINT old{};
    ::SetWindowOrgEx(m_hDC, x, y, &old);
    return CPoint(old);
}

CPoint CDC::OffsetWindowOrg(int nWidth, int nHeight)
{
    POINT old{};
    ::OffsetWindowOrgEx(m_hDC, nWidth, nHeight, &old);
    return CPoint(old);
}

CPoint CDC::GetWindowOrg() const
{
    POINT org{};
    ::GetWindowOrgEx(m_hDC, &org);
    return CPoint(org);
}

CPoint CDC::SetBrushOrg(int x, int y)
{
    POINT old{};
    ::SetBrushOrgEx(m_hDC, x, y, &old);
    return CPoint(old);
}
