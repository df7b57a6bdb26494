// Drawing helpers beside the display settings: stepped gradients, image-list icons with a
// focus frame and bitmaps loaded from files.
#pragma once
#include <windows.h>

class CBitmap;
class CDC;
class CImageList;
class CPalette;

// Fills rect with one-pixel strips stepping from one colour to the other, along x when
// columns is set (each strip one pixel left of its place), else along y. Nothing for an
// empty rectangle or a negative start coordinate.
void FillSteppedGradient(CDC* dc, const RECT& rect, COLORREF fromColour, COLORREF toColour, BOOL columns);
// Draws image index of the list at (x, y); with the focus bit (2) of style, first a dotted
// frame in the inverse of "背景" around focusRect ((x - 1, y, x + 10, y + 13) when empty or
// null). The image list's drawing result.
BOOL DrawImageListIcon(CImageList* imageList, CDC* dc, int index, int x, int y, UINT style, const RECT* focusRect);
// A ".bmp" file into the bitmap (and its colours into palette when given): 1 loaded, else 0.
int LoadBitmapFromFile(CBitmap* bitmap, const char* path, CPalette* palette);
