#include "shared/market/MenuDrawPalette.h"
#include <cstring>
#include "platform/classlib/ClientDC.h"
#include "shared/market/DrawingResources.h"
#include "shared/market/ScreenProbes.h"

namespace {

constexpr COLORREF kWhite = 0xFFFFFF;

int CALLBACK NoteFamily(const LOGFONTA* lf, const TEXTMETRICA*, DWORD, LPARAM found)
{
    if (lstrcmpiA(lf->lfFaceName, "Tahoma") == 0) {
        *reinterpret_cast<bool*>(found) = true;
        return 0;
    }
    return 1;
}

bool IsTahomaInstalled()
{
    CClientDC screen(nullptr);
    bool found = false;
    ::EnumFontFamiliesA(screen, nullptr, NoteFamily, reinterpret_cast<LPARAM>(&found));
    return found;
}

void CopyFace(LOGFONTA& lf, const char* face)
{
    std::memset(lf.lfFaceName, 0, sizeof(lf.lfFaceName));
    std::memcpy(lf.lfFaceName, face, strnlen(face, LF_FACESIZE - 1));
}

BYTE Halve(int face, int highlight) { return static_cast<BYTE>(face + (highlight - face) / 2); }

}  // namespace

COLORREF MenuDrawPalette::HalftoneColour(COLORREF face, COLORREF highlight)
{
    return RGB(Halve(GetRValue(face), GetRValue(highlight)), Halve(GetGValue(face), GetGValue(highlight)),
               Halve(GetBValue(face), GetBValue(highlight)));
}

MenuDrawPalette::MenuDrawPalette() : images{}, oldNt(0), colourDepth(0), spareFlag(0), menuTextHeight(0), verticalTextHeight(0)
{
    ReadSystemColours();
    CreateHalftoneBrush();
    CreateMenuFonts();
    CreateVerticalFonts();
    menuTextHeight = MeasureFontTextHeight(&menuFont);
    verticalTextHeight = MeasureFontTextHeight(&verticalFontDown);
    oldNt = IsOldWindowsNt();
}

MenuDrawPalette::~MenuDrawPalette()
{
    if (highlightBrush != nullptr)
        ::DeleteObject(highlightBrush);
    if (shadowBrush != nullptr)
        ::DeleteObject(shadowBrush);
    for (HANDLE image : images)
        if (image != nullptr)
            ::DeleteObject(image);
}

void MenuDrawPalette::ReadSystemColours()
{
    faceColour = ::GetSysColor(COLOR_BTNFACE);
    shadowColour = ::GetSysColor(COLOR_BTNSHADOW);
    highlightColour = ::GetSysColor(COLOR_BTNHIGHLIGHT);
    buttonTextColour = ::GetSysColor(COLOR_BTNTEXT);
    frameColour = ::GetSysColor(COLOR_WINDOWFRAME);
    darkShadowColour = ::GetSysColor(COLOR_3DDKSHADOW);
    lightColour = ::GetSysColor(COLOR_3DLIGHT);
    greyTextColour = ::GetSysColor(COLOR_GRAYTEXT);
    selectionColour = ::GetSysColor(COLOR_HIGHLIGHT);
    selectionTextColour = ::GetSysColor(COLOR_HIGHLIGHTTEXT);
    menuFaceColour = faceColour;
    menuTextColour = buttonTextColour;

    highlightBrush = ::CreateSolidBrush(highlightColour);
    shadowBrush = ::CreateSolidBrush(shadowColour);
    menuFaceBrush.CreateSolidBrush(menuFaceColour);
    for (int i = 0; i < kItemColourSets; ++i) {
        MenuItemColours& set = itemColours[i];
        set.back = i == 0 ? faceColour : kWhite;
        set.text = buttonTextColour;
        set.reserved = 0;
        set.brush.CreateSolidBrush(set.back);
    }
    faceBrush.CreateSolidBrush(faceColour);
    selectionBrush.CreateSolidBrush(selectionColour);
    darkShadowBrush.CreateSolidBrush(darkShadowColour);
}

void MenuDrawPalette::CreateHalftoneBrush()
{
    {
        CClientDC screen(nullptr);
        colourDepth = screen.GetDeviceCaps(BITSPIXEL);
    }
    if (!UsesPatternHalftone(colourDepth)) {
        halftoneBrush.CreateSolidBrush(HalftoneColour(faceColour, highlightColour));
        return;
    }
    // A one-bit checkerboard: index 0 the face, index 1 the highlight.
    struct {
        BITMAPINFOHEADER header;
        RGBQUAD colours[2];
        DWORD rows[8];  // each row padded to 32 bits
    } pattern{};
    pattern.header.biSize = sizeof(BITMAPINFOHEADER);
    pattern.header.biWidth = 8;
    pattern.header.biHeight = 8;
    pattern.header.biPlanes = 1;
    pattern.header.biBitCount = 1;
    pattern.colours[0] = {GetBValue(faceColour), GetGValue(faceColour), GetRValue(faceColour), 0};
    pattern.colours[1] = {GetBValue(highlightColour), GetGValue(highlightColour), GetRValue(highlightColour), 0};
    for (int row = 0; row < 8; ++row)
        pattern.rows[row] = row % 2 == 0 ? 0xAA : 0x55;
    halftoneBrush.Attach(::CreateDIBPatternBrushPt(&pattern, DIB_RGB_COLORS));
}

void MenuDrawPalette::CreateMenuFonts()
{
    NONCLIENTMETRICSA metrics{};
    metrics.cbSize = kMetricsSize;
    if (!::SystemParametersInfoA(SPI_GETNONCLIENTMETRICS, kMetricsSize, &metrics, 0))
        return;
    const LOGFONTA& menu = metrics.lfMenuFont;
    LOGFONTA lf{};
    lf.lfHeight = menu.lfHeight;
    lf.lfWeight = menu.lfWeight;
    lf.lfItalic = menu.lfItalic;
    lf.lfCharSet = DEFAULT_CHARSET;
    CopyFace(lf, menu.lfFaceName);
    if (menu.lfCharSet <= 2)
        CopyFace(lf, IsTahomaInstalled() ? "Tahoma" : "MS Sans Serif");
    menuFont.CreateFontIndirect(&lf);
    lf.lfUnderline = TRUE;
    menuFontUnderlined.CreateFontIndirect(&lf);
    lf.lfUnderline = FALSE;
    lf.lfWeight = FW_BOLD;
    menuFontBold.CreateFontIndirect(&lf);
}

void MenuDrawPalette::CreateVerticalFonts()
{
    LOGFONTA gui{};
    if (::GetObjectA(::GetStockObject(DEFAULT_GUI_FONT), sizeof(gui), &gui) == 0)
        return;
    LOGFONTA lf{};
    lf.lfHeight = gui.lfHeight;
    lf.lfWeight = gui.lfWeight;
    lf.lfItalic = gui.lfItalic;
    CopyFace(lf, "Arial");
    lf.lfEscapement = 2700;
    lf.lfOrientation = 900;
    verticalFontDown.CreateFontIndirect(&lf);
    lf.lfEscapement = 900;
    lf.lfOrientation = 0;
    verticalFontUp.CreateFontIndirect(&lf);
}

MenuDrawPalette& GetMenuDrawPalette()
{
    static MenuDrawPalette palette;
    return palette;
}
