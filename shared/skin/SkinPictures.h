// The skin folders beside the module and their pictures, loaded from BMP files.
#pragma once
#include <windows.h>
#include <cstddef>
#include "platform/classlib/String.h"

class CBitmap;
class CDC;
class CPalette;

// The folder of this module's own file, ending in a backslash.
CString GetAppFolder();
// GetAppFolder() + "Face\<skin>\".
CString GetSkinFolder(int skin);
// GetSkinFolder(skin) + "images\" + name.
CString GetSkinImagePath(const char* name, int skin);

// Loads a BMP file into the bitmap as a device-dependent bitmap for the screen; with a
// palette object, the colour table (at most 256 entries) also becomes that palette (realised
// on the screen). FALSE, with the bitmap left empty, when the file cannot be read or is no
// whole bitmap file: no "BM", a header size or pixel offset outside the file, more than 256
// colours, or fewer pixel bytes than the header describes.
BOOL LoadBitmapFile(CBitmap* bitmap, const char* path, CPalette* palette);
// Copies the whole bitmap to (x, y) of the DC; FALSE when the object holds no bitmap or no
// memory DC can be made.
BOOL DrawBitmapAt(CBitmap* bitmap, CDC* dc, int x, int y);
// The same from the file's bytes.
BOOL LoadDibBytes(CBitmap* bitmap, const BYTE* data, size_t size, CPalette* palette);

// Stretches the whole skin picture into (x, y, width, height) of the DC; FALSE, with nothing
// drawn, when the picture cannot be loaded.
BOOL DrawSkinBitmap(CDC* dc, int x, int y, int width, int height, const char* name, int skin);
