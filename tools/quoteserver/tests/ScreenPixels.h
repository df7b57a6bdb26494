// The pixels of a rectangle of the screen as the display shows them. Another process's grid
// draws its cells itself, so what they show can only be read so.
#pragma once
#include <windows.h>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

class ScreenPixels {
public:
    // Copies the rectangle (screen coordinates) from the screen's DC.
    bool Capture(const RECT& rect)
    {
        width_ = rect.right - rect.left;
        height_ = rect.bottom - rect.top;
        if (width_ <= 0 || height_ <= 0 || width_ > 8192 || height_ > 8192)
            return false;
        HDC screen = ::GetDC(nullptr);
        HDC memory = ::CreateCompatibleDC(screen);
        BITMAPINFO info = {};
        info.bmiHeader.biSize = sizeof info.bmiHeader;
        info.bmiHeader.biWidth = width_;
        info.bmiHeader.biHeight = -height_;  // top row first
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        void* bits = nullptr;
        HBITMAP bitmap = ::CreateDIBSection(memory, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        bool ok = bitmap != nullptr;
        if (ok) {
            HGDIOBJ old = ::SelectObject(memory, bitmap);
            ok = ::BitBlt(memory, 0, 0, width_, height_, screen, rect.left, rect.top, SRCCOPY) != 0;
            ::GdiFlush();
            if (ok)
                pixels_.assign(static_cast<const uint32_t*>(bits),
                               static_cast<const uint32_t*>(bits) + static_cast<size_t>(width_) * height_);
            ::SelectObject(memory, old);
            ::DeleteObject(bitmap);
        }
        ::DeleteDC(memory);
        ::ReleaseDC(nullptr, screen);
        return ok;
    }

    int Width() const { return width_; }
    int Height() const { return height_; }
    // 0x00RRGGBB.
    uint32_t At(int x, int y) const { return pixels_[static_cast<size_t>(y) * width_ + x] & 0xFFFFFF; }

    // A picture of what was captured, for a person to look at when a check fails.
    bool SaveAsPpm(const std::string& path) const
    {
        FILE* file = std::fopen(path.c_str(), "wb");
        if (file == nullptr)
            return false;
        std::fprintf(file, "P6\n%d %d\n255\n", width_, height_);
        for (int y = 0; y < height_; ++y)
            for (int x = 0; x < width_; ++x) {
                const uint32_t c = At(x, y);
                const unsigned char rgb[3] = {static_cast<unsigned char>(c >> 16), static_cast<unsigned char>(c >> 8),
                                              static_cast<unsigned char>(c)};
                std::fwrite(rgb, 1, 3, file);
            }
        return std::fclose(file) == 0;
    }

private:
    int width_ = 0;
    int height_ = 0;
    std::vector<uint32_t> pixels_;
};

// Every pixel, row by row: two captures compare whole.
inline std::vector<uint32_t> AllPixels(const ScreenPixels& pixels)
{
    std::vector<uint32_t> all;
    for (int y = 0; y < pixels.Height(); ++y)
        for (int x = 0; x < pixels.Width(); ++x)
            all.push_back(pixels.At(x, y));
    return all;
}
