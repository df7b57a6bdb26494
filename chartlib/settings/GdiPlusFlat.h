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

struct GdipPointF {
    float x, y;
};

struct GdipRectF {
    float x, y, width, height;
};

inline constexpr int kGdipUnitPoint = 3;
inline constexpr int kGdipWrapModeTile = 0;
inline constexpr int kGdipAlignNear = 0;
inline constexpr int kGdipAlignCenter = 1;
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
    // Texts.
    Status(WINAPI* createFamily)(const WCHAR*, void*, void**) = nullptr;
    Status(WINAPI* deleteFamily)(void*) = nullptr;
    Status(WINAPI* createFont)(const void*, float, int, int, void**) = nullptr;
    Status(WINAPI* deleteFont)(void*) = nullptr;
    Status(WINAPI* createSolidFill)(DWORD, void**) = nullptr;
    Status(WINAPI* createLineBrush)(const GdipPointF*, const GdipPointF*, DWORD, DWORD, int, void**) = nullptr;
    Status(WINAPI* deleteBrush)(void*) = nullptr;
    Status(WINAPI* createFormat)(int, WORD, void**) = nullptr;
    Status(WINAPI* setAlign)(void*, int) = nullptr;
    Status(WINAPI* deleteFormat)(void*) = nullptr;
    Status(WINAPI* drawString)(void*, const WCHAR*, int, const void*, const GdipRectF*, const void*,
                               const void*) = nullptr;
    // Shapes.
    Status(WINAPI* fillPie)(void*, void*, float, float, float, float, float, float) = nullptr;
};

// The bound functions, or null when gdiplus.dll, one of them, or the start is missing (or the
// layer is switched off).
const GdiPlusFlat* GetGdiPlusFlat();
// Switches the layer off (and on again), as on a system without GDI+; for checks.
void SetGdiPlusFlatDisabled(bool disabled);
