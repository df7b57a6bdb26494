// Pictures that formulas, title strips and skins draw: a process-wide cache of GDI+ bitmaps
// read once per path with a transparent colour, and the BMP fallback.
#pragma once
#include <windows.h>
#include <objidl.h>
#include <cstdint>
#include "platform/classlib/String.h"

class CDC;

// One cached picture: the bitmap, the block holding the file's bytes and the stream on it.
struct ImageCacheEntry {
    void* bitmap = nullptr;
    HGLOBAL block = nullptr;
    IStream* stream = nullptr;
};

// Larger files are refused before anything is allocated.
inline constexpr int64_t kMaxCachedImageBytes = 32ll * 1024 * 1024;
// No colour is made transparent.
inline constexpr COLORREF kNoTransparentColour = CLR_INVALID;

// The cached bitmap of the file (every pixel of the colour fully transparent), or null: a
// missing, unreadable, oversized or undecodable file, or no GDI+, caches nothing.
void* LoadCachedImage(const CString& path, COLORREF transparent);
// Draws the file at (x, y) in mode 1, else centred about x; graphics is a GDI+ graphics of
// the DC or null. The drawn height, or 0 when nothing could be drawn.
int DrawImageFile(const CString& path, CDC* dc, int x, int y, COLORREF transparent, int mode, void* graphics);
// The number of cached pictures (for checks).
size_t CachedImageCount();
