// The one set of system colours, brushes and fonts that owner-drawn menus and skinned
// controls share; its item colour sets are recoloured from the display settings.
#pragma once
#include <windows.h>
#include "platform/classlib/Brush.h"
#include "platform/classlib/Font.h"

struct MenuItemColours {
    COLORREF back;
    COLORREF text;
    int reserved;
    CBrush brush;  // of the back colour
};

class MenuDrawPalette {
public:
    static constexpr int kItemColourSets = 8;
    static constexpr int kImageCount = 4;
    static constexpr UINT kMetricsSize = 340;  // the non-client metrics record without padding

    MenuDrawPalette();
    ~MenuDrawPalette();
    MenuDrawPalette(const MenuDrawPalette&) = delete;
    MenuDrawPalette& operator=(const MenuDrawPalette&) = delete;

    // The halftone brush's form for a screen depth: true for a checkerboard pattern.
    static bool UsesPatternHalftone(int bitsPerPixel) { return bitsPerPixel <= 8; }
    // Each channel of face + (highlight - face) / 2.
    static COLORREF HalftoneColour(COLORREF face, COLORREF highlight);

    HBRUSH highlightBrush;
    HBRUSH shadowBrush;
    COLORREF faceColour;
    COLORREF shadowColour;
    COLORREF highlightColour;
    COLORREF buttonTextColour;
    COLORREF frameColour;
    COLORREF darkShadowColour;
    COLORREF lightColour;
    COLORREF greyTextColour;
    COLORREF selectionColour;
    COLORREF selectionTextColour;
    COLORREF menuFaceColour;
    COLORREF menuTextColour;
    CBrush menuFaceBrush;
    MenuItemColours itemColours[kItemColourSets];
    CBrush faceBrush;
    CBrush selectionBrush;
    CBrush halftoneBrush;
    CBrush darkShadowBrush;
    HANDLE images[kImageCount];  // set and used by the menu drawing code
    CFont menuFont;
    CFont menuFontBold;
    CFont menuFontUnderlined;
    CFont verticalFontDown;  // text running down
    CFont verticalFontUp;    // text running up
    int oldNt;
    int colourDepth;
    int spareFlag;
    int menuTextHeight;
    int verticalTextHeight;

private:
    void ReadSystemColours();
    void CreateHalftoneBrush();
    void CreateMenuFonts();
    void CreateVerticalFonts();
};

// The process-wide palette, made at first use and destroyed at exit.
MenuDrawPalette& GetMenuDrawPalette();
