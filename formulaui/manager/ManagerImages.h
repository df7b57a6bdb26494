// The library's three image lists: the manager's tab pictures, the check states of the import
// tree, and the formula pictures of every tree (the main program's list when it gave one).
#pragma once
#include <windows.h>
#include <commctrl.h>

class CImageList;

inline constexpr UINT kTabImagesBitmap = 264;
inline constexpr UINT kCheckStateBitmap = 311;
inline constexpr UINT kOwnFormulaImagesBitmap = 28601;

// Made on first use from the library's bitmaps; null when a bitmap is missing.
CImageList* GetManagerTabImages();
CImageList* GetCheckStateImages();
// The main program's list (shared entry 6) when given, else the library's own strip.
HIMAGELIST GetFormulaTreeImages();
// Frees the library's own lists (at the library's end).
void ReleaseManagerImages();
