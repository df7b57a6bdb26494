// A 32-bit memory device context whose pixels the chart tests read: one definition for every
// test executable that draws a chart object.
#pragma once
#include <windows.h>
#include "platform/classlib/DC.h"

// Owns an offscreen 32-bit bitmap selected into a device context, which chart code draws on
// through cdc or Handle and tests read back pixel by pixel. The constructor clears it to the
// ground colour; the counting and searching methods go through At, so they see what has been drawn
// so far. The object cannot be copied, since two owners would free the same handles.
class MemoryDC {
public:
    MemoryDC(int width, int height, COLORREF ground = RGB(0, 0, 0)) : w(width), h(height), fill(ground)
    {
        HDC screen = ::GetDC(NULL);
        dc = ::CreateCompatibleDC(screen);
        BITMAPINFO info{};
        // The negative height puts row 0 at the top.
        info.bmiHeader = {sizeof(BITMAPINFOHEADER), w, -h, 1, 32, BI_RGB};
        void* bits = nullptr;
        bitmap = ::CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, NULL, 0);
        ::ReleaseDC(NULL, screen);
        old = ::SelectObject(dc, bitmap);
        Clear();
        cdc.Attach(dc);
    }
    ~MemoryDC()
    {
        // cdc gives up the handle before DeleteDC frees it; the old bitmap goes back next because
        // a bitmap should not be deleted while selected.
        cdc.Detach();
        ::SelectObject(dc, old);
        ::DeleteObject(bitmap);
        ::DeleteDC(dc);
    }
    MemoryDC(const MemoryDC&) = delete;
    MemoryDC& operator=(const MemoryDC&) = delete;

    void Clear()
    {
        HBRUSH brush = ::CreateSolidBrush(fill);
        RECT all{0, 0, w, h};
        ::FillRect(dc, &all, brush);
        ::DeleteObject(brush);
    }
    HDC Handle() const { return dc; }
    COLORREF At(int x, int y) const { return ::GetPixel(dc, x, y); }
    int CountInColumn(int x, int y0, int y1, COLORREF c) const
    {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            n += At(x, y) == c ? 1 : 0;
        return n;
    }
    // Right and bottom are excluded: {0, 0, 2, 3} covers 6 pixels.
    int Count(COLORREF colour, RECT r) const
    {
        int n = 0;
        for (int x = r.left; x < r.right; ++x)
            n += CountInColumn(x, r.top, r.bottom, colour);
        return n;
    }
    int Count(COLORREF colour) const { return Count(colour, RECT{0, 0, w, h}); }
    // The rows of column x in the colour: topmost and bottommost, -1 when none.
    int Top(int x, COLORREF colour) const
    {
        for (int y = 0; y < h; ++y)
            if (At(x, y) == colour)
                return y;
        return -1;
    }
    int Bottom(int x, COLORREF colour) const
    {
        for (int y = h - 1; y >= 0; --y)
            if (At(x, y) == colour)
                return y;
        return -1;
    }
    // Compares with black whatever the fill, so an untouched 10 x 10 context with a white ground
    // gives 100.
    int NonBlack() const { return w * h - Count(RGB(0, 0, 0)); }

    int w, h;
    COLORREF fill;
    HDC dc;
    HBITMAP bitmap;
    HGDIOBJ old;
    CDC cdc;
};
