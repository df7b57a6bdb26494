// Brushes and fonts made on request.
#pragma once
#include <windows.h>

class CBrush;
class CFont;

// Style flags of CreateFontByName.
constexpr int kFontBold = 2;
constexpr int kFontItalic = 4;
constexpr int kFontUnderline = 8;

// Gives the brush a new solid brush of the colour (its old handle deleted); null is ignored.
void SetBrushColor(CBrush* brush, COLORREF color);
// A new font of size pixels character height that the caller owns, or null. An empty face
// gives the 16-pixel plain "宋体" whatever size and flags say.
CFont* CreateFontByName(const char* face, int size, int flags);
// Text height of a font on the screen, + 2; 0 without a font.
int MeasureFontTextHeight(CFont* font);
