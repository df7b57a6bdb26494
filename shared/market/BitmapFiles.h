// Bitmaps as device-independent blocks and as BMP files.
#pragma once
#include <windows.h>

class CBitmap;
class CPalette;
class CWnd;

// A global-memory block holding a 32-bit device-independent bitmap (header, then pixels) that
// the caller frees with GlobalFree; null on failure or for bit-field compression.
HGLOBAL BitmapToDib(CBitmap* bitmap, DWORD compression, CPalette* palette);
// Writes the block as a BMP file (replacing an old one only once the new one is whole);
// 1 when written, else 0.
int SaveDibToFile(const char* path, HGLOBAL dib);
// Saves an image of the window's client area as a BMP file; 1 when saved, else 0.
int SaveWindowImage(const char* path, CWnd* window);
// Writes a bitmap as a BMP file, with the system palette when reference is a palette
// device; 1 when written, else 0.
int SaveBitmapFile(const char* path, CBitmap* bitmap, HDC reference);
