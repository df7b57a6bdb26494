/*
 * Stateless GDI helpers that draw into a DC owned by the caller. The gradient fill asks the
 * palette test first and falls back to one solid colour where few colours are available.
 */
#include "tickdesk/shell/TitleDrawing.h"
#include "platform/classlib/Wnd.h"

void FillGradientRect(HDC hdc, const RECT* rect, COLORREF colour1, COLORREF colour2, BOOL bHorizontal)
{
    if (hdc == NULL || rect == nullptr || IsRectEmpty(rect))
        return;
    if (IsPaletteDisplay(hdc) || colour1 == colour2) {
        HBRUSH brush = CreateSolidBrush(colour1);
        FillRect(hdc, rect, brush);
        DeleteObject(brush);
        return;
    }
    TRIVERTEX v[2] = {};
    v[0].x = rect->left;
    v[0].y = rect->top;
    // GradientFill takes 16-bit channels, so each 8-bit value moves to the high byte: 0x7D becomes
    // 0x7D00.
    v[0].Red = static_cast<COLOR16>(GetRValue(colour1) << 8);
    v[0].Green = static_cast<COLOR16>(GetGValue(colour1) << 8);
    v[0].Blue = static_cast<COLOR16>(GetBValue(colour1) << 8);
    v[1].x = rect->right;
    v[1].y = rect->bottom;
    v[1].Red = static_cast<COLOR16>(GetRValue(colour2) << 8);
    v[1].Green = static_cast<COLOR16>(GetGValue(colour2) << 8);
    v[1].Blue = static_cast<COLOR16>(GetBValue(colour2) << 8);
    GRADIENT_RECT gr = {0, 1};
    GradientFill(hdc, v, 2, &gr, 1, bHorizontal ? GRADIENT_FILL_RECT_H : GRADIENT_FILL_RECT_V);
}

BOOL IsPaletteDisplay(HDC hdc)
{
    HDC dc = hdc != NULL ? hdc : GetDC(NULL);
    const int bits = GetDeviceCaps(dc, BITSPIXEL) * GetDeviceCaps(dc, PLANES);
    // Only a DC obtained here is released; the caller's own is left alone.
    if (hdc == NULL)
        ReleaseDC(NULL, dc);
    return bits >= 1 && bits <= 8;
}

void StretchBitmapTo(HDC hdc, HDC hMemDC, int x, int y, int width, int height, HBITMAP hBitmap,
                     const BITMAP& info)
{
    // The previous bitmap is selected back afterwards, because a bitmap still selected into a DC
    // cannot be deleted.
    HGDIOBJ old = SelectObject(hMemDC, hBitmap);
    StretchBlt(hdc, x, y, width, height, hMemDC, 0, 0, info.bmWidth, info.bmHeight, SRCCOPY);
    SelectObject(hMemDC, old);
}
