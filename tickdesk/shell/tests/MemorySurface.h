// A 32-bit memory bitmap selected into a DC, white at the start, whose pixels the drawing
// checks read back.
#pragma once
#include <windows.h>

struct MemorySurface {
    HDC dc;
    HBITMAP bmp;
    HGDIOBJ old;
    MemorySurface(int cx, int cy)
    {
        BITMAPINFO bi = {};
        bi.bmiHeader = {sizeof(BITMAPINFOHEADER), cx, -cy, 1, 32, BI_RGB};
        void* bits = nullptr;
        dc = ::CreateCompatibleDC(NULL);
        bmp = ::CreateDIBSection(dc, &bi, DIB_RGB_COLORS, &bits, NULL, 0);
        old = ::SelectObject(dc, bmp);
        ::PatBlt(dc, 0, 0, cx, cy, WHITENESS);
    }
    ~MemorySurface()
    {
        ::SelectObject(dc, old);
        ::DeleteObject(bmp);
        ::DeleteDC(dc);
    }
    MemorySurface(const MemorySurface&) = delete;
    MemorySurface& operator=(const MemorySurface&) = delete;
    COLORREF At(int x, int y) const { return ::GetPixel(dc, x, y); }
};
