#include "tickdesk/shell/XPDrawing.h"
#include <commctrl.h>

CXPMemDC::CXPMemDC(HDC hTarget, const RECT& rect) : m_hTarget(hTarget), m_rect(rect)
{
    if (::IsRectEmpty(&m_rect))
        ::GetClipBox(hTarget, &m_rect);
    const int cx = m_rect.right - m_rect.left;
    const int cy = m_rect.bottom - m_rect.top;
    if (cx <= 0 || cy <= 0)
        return;
    m_hDC = ::CreateCompatibleDC(hTarget);
    m_hBitmap = ::CreateCompatibleBitmap(hTarget, cx, cy);
    if (m_hDC == NULL || m_hBitmap == NULL) {
        if (m_hDC != NULL)
            ::DeleteDC(m_hDC);
        if (m_hBitmap != NULL)
            ::DeleteObject(m_hBitmap);
        m_hDC = NULL;
        m_hBitmap = NULL;
        return;
    }
    m_hOldBitmap = ::SelectObject(m_hDC, m_hBitmap);
    ::SetWindowOrgEx(m_hDC, m_rect.left, m_rect.top, NULL);
    ::SelectObject(m_hDC, ::GetCurrentObject(hTarget, OBJ_FONT));
}

CXPMemDC::~CXPMemDC()
{
    if (m_hDC == NULL)
        return;
    ::BitBlt(m_hTarget, m_rect.left, m_rect.top, m_rect.right - m_rect.left, m_rect.bottom - m_rect.top, m_hDC,
             m_rect.left, m_rect.top, SRCCOPY);
    ::SelectObject(m_hDC, m_hOldBitmap);
    ::DeleteObject(m_hBitmap);
    ::DeleteDC(m_hDC);
}

CXPPen::CXPPen(HDC hDC, COLORREF colour) : m_hDC(hDC) { SetColor(colour); }

void CXPPen::SetColor(COLORREF colour)
{
    HPEN hPen = ::CreatePen(PS_SOLID, 1, colour == CLR_INVALID ? 0xFFFFFF : colour);
    HGDIOBJ hOld = ::SelectObject(m_hDC, hPen);
    if (m_hOld == NULL)
        m_hOld = hOld;
    if (m_hPen != NULL)
        ::DeleteObject(m_hPen);
    m_hPen = hPen;
}

CXPPen::~CXPPen()
{
    ::SelectObject(m_hDC, m_hOld);
    ::DeleteObject(m_hPen);
}

CXPBrush::CXPBrush(HDC hDC, COLORREF colour) : m_hDC(hDC) { SetColor(colour); }

void CXPBrush::SetColor(COLORREF colour)
{
    HBRUSH hBrush = colour == CLR_INVALID ? NULL : ::CreateSolidBrush(colour);
    HGDIOBJ hOld = ::SelectObject(m_hDC, hBrush != NULL ? static_cast<HGDIOBJ>(hBrush) : ::GetStockObject(NULL_BRUSH));
    if (m_hOld == NULL)
        m_hOld = hOld;
    if (m_hBrush != NULL)
        ::DeleteObject(m_hBrush);
    m_hBrush = hBrush;
}

CXPBrush::~CXPBrush()
{
    ::SelectObject(m_hDC, m_hOld);
    if (m_hBrush != NULL)
        ::DeleteObject(m_hBrush);
}

CXPStockFont::CXPStockFont(HDC hDC, int stockFont, COLORREF textColour)
    : m_hDC(hDC), m_hOld(::SelectObject(hDC, ::GetStockObject(stockFont)))
{
    if (textColour != CLR_NONE)
        m_oldColour = ::SetTextColor(hDC, textColour);
}

CXPStockFont::~CXPStockFont()
{
    ::SelectObject(m_hDC, m_hOld);
    if (m_oldColour != CLR_INVALID)
        ::SetTextColor(m_hDC, m_oldColour);
}

CXPBoldFont::CXPBoldFont(HDC hDC, bool bold) : m_hDC(hDC)
{
    LOGFONTA lf = {};
    if (::GetObjectA(::GetCurrentObject(hDC, OBJ_FONT), sizeof lf, &lf) == 0)
        return;
    const LONG weight = bold ? FW_BOLD : FW_NORMAL;
    if (lf.lfWeight == weight)
        return;
    lf.lfWeight = weight;
    m_hFont = ::CreateFontIndirectA(&lf);
    if (m_hFont != NULL)
        m_hOld = ::SelectObject(hDC, m_hFont);
}

CXPBoldFont::~CXPBoldFont()
{
    if (m_hFont == NULL)
        return;
    ::SelectObject(m_hDC, m_hOld);
    ::DeleteObject(m_hFont);
}

void DrawImageSilhouette(HDC hDC, HIMAGELIST hImages, int index, int x, int y, COLORREF colour)
{
    int cx = 0;
    int cy = 0;
    if (hImages == NULL || !::ImageList_GetIconSize(hImages, &cx, &cy))
        return;
    // The mask is black where the image is opaque; those pixels take the brush, the rest of
    // the target stays (source white keeps the destination).
    HDC hMono = ::CreateCompatibleDC(hDC);
    HBITMAP hBitmap = ::CreateBitmap(cx, cy, 1, 1, NULL);
    HGDIOBJ hOld = ::SelectObject(hMono, hBitmap);
    ::PatBlt(hMono, 0, 0, cx, cy, WHITENESS);
    ::ImageList_Draw(hImages, index, hMono, 0, 0, ILD_MASK);
    HBRUSH hBrush = ::CreateSolidBrush(colour);
    HGDIOBJ hOldBrush = ::SelectObject(hDC, hBrush);
    const COLORREF oldText = ::SetTextColor(hDC, RGB(0, 0, 0));
    const COLORREF oldBk = ::SetBkColor(hDC, RGB(255, 255, 255));
    ::BitBlt(hDC, x, y, cx, cy, hMono, 0, 0, 0x00B8074A);
    ::SetTextColor(hDC, oldText);
    ::SetBkColor(hDC, oldBk);
    ::SelectObject(hDC, hOldBrush);
    ::DeleteObject(hBrush);
    ::SelectObject(hMono, hOld);
    ::DeleteDC(hMono);
    ::DeleteObject(hBitmap);
}

void DrawStateBitmap(HDC hDC, HBITMAP hBitmap, int x, int y)
{
    BITMAP bm = {};
    if (hBitmap == NULL || ::GetObjectA(hBitmap, sizeof bm, &bm) == 0)
        return;
    ::DrawStateA(hDC, NULL, NULL, reinterpret_cast<LPARAM>(hBitmap), 0, x, y, bm.bmWidth, bm.bmHeight, DST_BITMAP);
}

void DrawEllipse(HDC hDC, const RECT& rect, COLORREF colour)
{
    CXPPen pen(hDC, colour);
    CXPBrush brush(hDC, colour);
    ::Ellipse(hDC, rect.left, rect.top, rect.right, rect.bottom);
}
