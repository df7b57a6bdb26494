// A text drawn in a font, as a mask of its ink pixels trimmed to the ink's bounds: what the
// screen must show where another process draws that text in that font.
#pragma once
#include <windows.h>
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

class TextMask {
public:
    TextMask(HFONT font, const std::string& text) { Render(font, text, nullptr); }
    // A number as the report draws it with underlined decimals: the integer part in font, the
    // digits after the point (the point itself is not drawn) in decimalsFont right after it.
    TextMask(HFONT font, HFONT decimalsFont, const std::string& text) { Render(font, text, decimalsFont); }

    int Width() const { return right_ - left_; }
    int Height() const { return bottom_ - top_; }
    bool Empty() const { return Width() <= 0 || Height() <= 0; }
    bool Ink(int x, int y) const { return ink_[static_cast<size_t>(y + top_) * width_ + x + left_] != 0; }
    // The rows of the drawn line above the ink's top (the ink's place in a cell of the line's height).
    int InkTop() const { return top_; }
    int LineHeight() const { return height_; }

private:
    void Render(HFONT font, const std::string& text, HFONT decimalsFont)
    {
        const size_t point = decimalsFont != nullptr ? text.find('.') : std::string::npos;
        const std::string whole = point == std::string::npos ? text : text.substr(0, point);
        const std::string decimals = point == std::string::npos ? std::string() : text.substr(point + 1);
        HDC screen = ::GetDC(nullptr);
        HDC memory = ::CreateCompatibleDC(screen);
        ::ReleaseDC(nullptr, screen);
        HGDIOBJ oldFont = ::SelectObject(memory, font);
        SIZE size = {};
        ::GetTextExtentPoint32A(memory, whole.c_str(), static_cast<int>(whole.size()), &size);
        const int wholeWidth = size.cx;
        if (!decimals.empty()) {
            SIZE small = {};
            ::SelectObject(memory, decimalsFont);
            ::GetTextExtentPoint32A(memory, decimals.c_str(), static_cast<int>(decimals.size()), &small);
            ::SelectObject(memory, font);
            size.cx += small.cx;
        }
        width_ = std::max(1L, size.cx + 4);
        height_ = std::max(1L, size.cy);
        BITMAPINFO info = {};
        info.bmiHeader.biSize = sizeof info.bmiHeader;
        info.bmiHeader.biWidth = width_;
        info.bmiHeader.biHeight = -height_;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        void* bits = nullptr;
        HBITMAP bitmap = ::CreateDIBSection(memory, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        if (bitmap != nullptr) {
            HGDIOBJ oldBitmap = ::SelectObject(memory, bitmap);
            RECT all = {0, 0, width_, height_};
            ::FillRect(memory, &all, static_cast<HBRUSH>(::GetStockObject(BLACK_BRUSH)));
            ::SetBkMode(memory, TRANSPARENT);
            ::SetTextColor(memory, RGB(255, 255, 255));
            ::TextOutA(memory, 2, 0, whole.c_str(), static_cast<int>(whole.size()));
            if (!decimals.empty()) {
                ::SelectObject(memory, decimalsFont);
                ::TextOutA(memory, 2 + wholeWidth, 0, decimals.c_str(), static_cast<int>(decimals.size()));
                ::SelectObject(memory, font);
            }
            ::GdiFlush();
            Keep(static_cast<const uint32_t*>(bits));
            ::SelectObject(memory, oldBitmap);
            ::DeleteObject(bitmap);
        }
        ::SelectObject(memory, oldFont);
        ::DeleteDC(memory);
    }

    // Smoothed edges count as ink from half strength, as the screen's are judged.
    void Keep(const uint32_t* pixels)
    {
        ink_.assign(static_cast<size_t>(width_) * height_, 0);
        left_ = width_, top_ = height_, right_ = 0, bottom_ = 0;
        for (int y = 0; y < height_; ++y)
            for (int x = 0; x < width_; ++x) {
                const uint32_t c = pixels[static_cast<size_t>(y) * width_ + x];
                const int strongest = std::max({c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF});
                if (strongest < 128)
                    continue;
                ink_[static_cast<size_t>(y) * width_ + x] = 1;
                left_ = std::min(left_, x), top_ = std::min(top_, y);
                right_ = std::max(right_, x + 1), bottom_ = std::max(bottom_, y + 1);
            }
    }

    int width_ = 0;
    int height_ = 0;
    int left_ = 0, top_ = 0, right_ = 0, bottom_ = 0;
    std::vector<uint8_t> ink_;
};
