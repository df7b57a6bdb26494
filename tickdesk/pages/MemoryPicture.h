// A bitmap selected into a memory DC of its own, kept for repeated drawing.
#pragma once
#include <windows.h>

class MemoryPicture {
public:
    MemoryPicture() = default;
    ~MemoryPicture() { Reset(); }
    MemoryPicture(const MemoryPicture&) = delete;
    MemoryPicture& operator=(const MemoryPicture&) = delete;
    // Takes over the bitmap (null: empty).
    void Take(HBITMAP bitmap);
    // A 32-bit device-independent bitmap of the size (kept when the size is unchanged).
    bool EnsureSize(int width, int height);
    void Reset();
    HDC Dc() const { return m_dc; }
    int Width() const { return m_width; }
    int Height() const { return m_height; }

private:
    HDC m_dc = NULL;
    HBITMAP m_bitmap = NULL;
    HGDIOBJ m_old = NULL;
    int m_width = 0, m_height = 0;
};
