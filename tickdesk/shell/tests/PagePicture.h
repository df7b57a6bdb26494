// The page's last painted picture for pixel checks of the chart roads.
#pragma once
#include <windows.h>
#include <cstdint>
#include <vector>
#include "tickdesk/pageviews/ViewCutPage.h"

// The page's last painted picture (its back buffer) as 32-bit pixels, top row first.
struct PagePicture {
    CRect device;
    std::vector<uint32_t> pixels;
    bool Read(CViewCutPage* page)
    {
        device = page->GetBackBufferRect();
        HBITMAP bitmap = static_cast<HBITMAP>(page->GetBackBuffer().m_hObject);
        if (bitmap == NULL || device.IsRectEmpty())
            return false;
        BITMAPINFO info = {};
        info.bmiHeader.biSize = sizeof(info.bmiHeader);
        info.bmiHeader.biWidth = device.Width();
        info.bmiHeader.biHeight = -device.Height();
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        info.bmiHeader.biCompression = BI_RGB;
        pixels.assign(static_cast<size_t>(device.Width()) * device.Height(), 0);
        HDC screen = ::GetDC(NULL);
        const int rows = ::GetDIBits(screen, bitmap, 0, device.Height(), pixels.data(), &info, DIB_RGB_COLORS);
        ::ReleaseDC(NULL, screen);
        return rows == device.Height();
    }
    // The pixel at a device point of the page, or ~0 outside the picture.
    uint32_t At(int x, int y) const
    {
        x -= device.left;
        y -= device.top;
        if (x < 0 || y < 0 || x >= device.Width() || y >= device.Height())
            return ~0u;
        return pixels[static_cast<size_t>(y) * device.Width() + x] & 0xFFFFFFu;
    }
    // Whether a pixel other than the background lies within one pixel of the point.
    bool PaintedNear(POINT point, uint32_t background) const
    {
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx) {
                const uint32_t pixel = At(point.x + dx, point.y + dy);
                if (pixel != ~0u && pixel != background)
                    return true;
            }
        return false;
    }
};
