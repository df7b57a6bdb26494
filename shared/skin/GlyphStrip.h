// The process-wide strip of 9 x 9 button glyphs (bitmap resource 16129 of the resource
// module), recoloured to the system button colours and drawn with magenta left out.
#pragma once
#include <windows.h>

class CDC;

constexpr UINT kGlyphStripResource = 16129;
constexpr int kGlyphSize = 9;

// TRUE when the strip is loaded (loading it now when needed); FALSE when the bitmap cannot
// be loaded, and the next call tries again.
BOOL LoadGlyphStrip();
// Number of glyphs in the loaded strip; 0 when it is not loaded.
int GetGlyphCount();
// Draws glyph index with its top-left corner at at's; nothing outside the strip.
void DrawGlyph(CDC* pDC, int index, const RECT* at);
