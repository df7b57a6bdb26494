// A memory DC of a size, white at start: what a strip or a panel paints, read pixel by pixel.
#pragma once
#include <windows.h>
#include "platform/classlib/DC.h"

class Canvas {
public:
    Canvas(int cx, int cy)
    {
        HDC screen = ::GetDC(NULL);
        dc.Attach(::CreateCompatibleDC(screen));
        bitmap = ::CreateCompatibleBitmap(screen, cx, cy);
        ::ReleaseDC(NULL, screen);
        old = ::SelectObject(dc.GetSafeHdc(), bitmap);
        ::PatBlt(dc.GetSafeHdc(), 0, 0, cx, cy, WHITENESS);
    }
    ~Canvas()
    {
        ::SelectObject(dc.GetSafeHdc(), old);
        ::DeleteObject(bitmap);
        ::DeleteDC(dc.Detach());
    }
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;
    COLORREF At(int x, int y) { return ::GetPixel(dc.GetSafeHdc(), x, y); }
    CDC dc;

private:
    HBITMAP bitmap;
    HGDIOBJ old;
};
