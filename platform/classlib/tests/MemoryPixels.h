// A 32-bit memory bitmap to draw into through a CDC and read back pixel by pixel; shared by the
// painting checks of several folders.
#pragma once
#include <windows.h>
#include <cstdint>
#include "platform/classlib/DC.h"

// Owns the context and the bitmap as raw handles and lends the context to the public dc, so the
// same surface can be drawn on through the wrapper or through Get().
class MemoryPixels {
public:
    MemoryPixels(int width, int height) : width(width), height(height)
    {
        BITMAPINFO info = {};
        info.bmiHeader.biSize = sizeof(info.bmiHeader);
        info.bmiHeader.biWidth = width;
        // A negative height stores the top row first, so At can find a pixel by y * width + x
        // without turning the rows round.
        info.bmiHeader.biHeight = -height;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        m_dc = ::CreateCompatibleDC(nullptr);
        m_bitmap = ::CreateDIBSection(m_dc, &info, DIB_RGB_COLORS, reinterpret_cast<void**>(&m_bits), nullptr, 0);
        m_old = ::SelectObject(m_dc, m_bitmap);
        dc.Attach(m_dc);
    }
    ~MemoryPixels()
    {
        // Must come first: dc would otherwise still hold, in its own destructor, a context that is
        // deleted here.
        dc.Detach();
        ::SelectObject(m_dc, m_old);
        ::DeleteObject(m_bitmap);
        ::DeleteDC(m_dc);
    }
    // A copy would free the same handles a second time.
    MemoryPixels(const MemoryPixels&) = delete;
    MemoryPixels& operator=(const MemoryPixels&) = delete;

    COLORREF At(int x, int y) const
    {
        ::GdiFlush();
        // With a width of 16, the pixel (3, 2) is at 2 * 16 + 3 = 35. No range check is made, so x
        // and y must lie within the bitmap.
        const uint32_t v = m_bits[y * width + x];
        // The bitmap keeps red in the third byte and COLORREF in the lowest, so the channels are
        // regrouped: 0x0A141E becomes RGB(10, 20, 30).
        return RGB((v >> 16) & 0xFF, (v >> 8) & 0xFF, v & 0xFF);
    }
    void Fill(COLORREF colour)
    {
        // An opaque rectangle without text is filled with the background colour, which stays set
        // in the context afterwards.
        RECT all = {0, 0, width, height};
        ::SetBkColor(m_dc, colour);
        ::ExtTextOutA(m_dc, 0, 0, ETO_OPAQUE, &all, nullptr, 0, nullptr);
    }
    HDC Get() const { return m_dc; }
    // The right and bottom edges are left out, as is usual for a RECT.
    int Count(const RECT& rect, COLORREF colour) const
    {
        int n = 0;
        for (int y = rect.top; y < rect.bottom; ++y)
            for (int x = rect.left; x < rect.right; ++x)
                n += At(x, y) == colour;
        return n;
    }

    CDC dc;
    int width;
    int height;

private:
    HDC m_dc;
    HBITMAP m_bitmap;
    HGDIOBJ m_old;
    // Memory that belongs to the bitmap and goes away with it; it is not freed separately.
    uint32_t* m_bits = nullptr;
};
