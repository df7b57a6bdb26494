// Small drawing helpers of the caption and the title bars.
#pragma once
#include <windows.h>
#include "platform/classlib/String.h"

// Nothing for a null or empty rectangle; a solid fill with colour1 on a palette display or
// when both colours are equal; else a two-vertex gradient, colour1 at the top left,
// vertical when bHorizontal is 0.
void FillGradientRect(HDC hdc, const RECT* rect, COLORREF colour1, COLORREF colour2, BOOL bHorizontal);
// 1 when the DC (or, without one, the desktop's) has 1 to 8 bits per pixel.
BOOL IsPaletteDisplay(HDC hdc);
// The whole bitmap stretched into (x, y, width, height) of hdc through the memory DC.
void StretchBitmapTo(HDC hdc, HDC hMemDC, int x, int y, int width, int height, HBITMAP hBitmap,
                     const BITMAP& info);
