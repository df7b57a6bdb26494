// GDI+'s flat functions, bound by name from gdiplus.dll and started once for the process, as
// the shell's start-up binds them: without the library every caller draws nothing through it.
#pragma once
#include <windows.h>
#include <objidl.h>

struct GdipRect {
    INT x, y, width, height;
};

struct GdipBitmapData {
    UINT width;
    UINT height;
    INT stride;
    INT pixelFormat;
    void* scan0;
    UINT_PTR reserved;
};

inline constexpr INT kGdipPixelFormat32bppArgb = 0x26200A;
inline constexpr UINT kGdipLockRead = 1;
inline constexpr UINT kGdipLockWrite = 2;

struct GdiPlusFlat {
    using Status = int;
    Status(WINAPI* createFromHdc)(HDC, void**) = nullptr;
    Status(WINAPI* deleteGraphics)(void*) = nullptr;
    Status(WINAPI* createBitmapFromStream)(IStream*, void**) = nullptr;
    Status(WINAPI* cloneBitmapArea)(INT, INT, INT, INT, INT, void*, void**) = nullptr;
    Status(WINAPI* getImageWidth)(void*, UINT*) = nullptr;
    Status(WINAPI* getImageHeight)(void*, UINT*) = nullptr;
    Status(WINAPI* lockBits)(void*, const GdipRect*, UINT, INT, GdipBitmapData*) = nullptr;
    Status(WINAPI* unlockBits)(void*, GdipBitmapData*) = nullptr;
    Status(WINAPI* drawImageI)(void*, void*, INT, INT) = nullptr;
    Status(WINAPI* drawImageRectI)(void*, void*, INT, INT, INT, INT) = nullptr;
    Status(WINAPI* disposeImage)(void*) = nullptr;
    Status(WINAPI* loadImageFromFile)(const WCHAR*, void**) = nullptr;
};

// The bound functions, or null when gdiplus.dll, one of them, or the start is missing (or the
// layer is switched off).
const GdiPlusFlat* GetGdiPlusFlat();
// Switches the layer off (and on again), as on a system without GDI+; for checks.
void SetGdiPlusFlatDisabled(bool disabled);
