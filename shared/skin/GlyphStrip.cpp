/*
 * Loads a bitmap of button glyphs, recolours it and keeps it as one masked image list for the
 * whole process. DrawGlyph loads the strip on demand, so no earlier call is needed, and draws
 * nothing while loading fails. The colours are those in force when the strip was loaded.
 */
#include "shared/skin/GlyphStrip.h"
#include <commctrl.h>
#include <vector>
#include "platform/classlib/DC.h"
#include "platform/classlib/ResourceHandle.h"

namespace {

HIMAGELIST g_strip = nullptr;
int g_count = 0;

// The DIB byte order of a COLORREF: red and blue exchanged.
DWORD DibColour(COLORREF colour)
{
    // RGB(255, 0, 0) is 0x0000FF as a COLORREF and becomes 0xFF0000.
    return (GetRValue(colour) << 16) | (GetGValue(colour) << 8) | GetBValue(colour);
}

// The four grey tones of the art become the system button colours.
void MapButtonColours(std::vector<DWORD>& pixels)
{
    const struct {
        DWORD from;
        int sysColour;
    } map[] = {{0x000000, COLOR_BTNTEXT}, {0x808080, COLOR_BTNSHADOW}, {0xC0C0C0, COLOR_BTNFACE},
               {0xFFFFFF, COLOR_BTNHIGHLIGHT}};
    DWORD to[4];
    for (int i = 0; i < 4; ++i)
        to[i] = DibColour(::GetSysColor(map[i].sysColour));
    for (DWORD& pixel : pixels) {
        // The tone is read once and the search stops at its first match, so a pixel is not mapped
        // twice even if its new colour equals another tone in the table. Other colours, magenta
        // among them, pass unchanged.
        const DWORD rgb = pixel & 0xFFFFFF;
        for (int i = 0; i < 4; ++i)
            if (rgb == map[i].from) {
                pixel = to[i];
                break;
            }
    }
}

HBITMAP LoadRecolouredStrip(int& width, int& height)
{
    auto loaded = static_cast<HBITMAP>(::LoadImageA(AfxGetResourceHandle(), MAKEINTRESOURCEA(kGlyphStripResource),
                                                    IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION | LR_LOADMAP3DCOLORS));
    if (loaded == nullptr)
        return nullptr;
    BITMAP info{};
    ::GetObjectA(loaded, sizeof info, &info);
    width = info.bmWidth;
    height = info.bmHeight < 0 ? -info.bmHeight : info.bmHeight;
    BITMAPINFO format{};
    format.bmiHeader.biSize = sizeof format.bmiHeader;
    format.bmiHeader.biWidth = width;
    // A negative height means rows from the top down. The same format serves for reading and for
    // the new bitmap, and 32-bit rows have no padding, so the pixels can be copied in one run.
    format.bmiHeader.biHeight = -height;
    format.bmiHeader.biPlanes = 1;
    format.bmiHeader.biBitCount = 32;
    format.bmiHeader.biCompression = BI_RGB;
    std::vector<DWORD> pixels(static_cast<size_t>(width) * height);
    HDC screen = ::GetDC(nullptr);
    const int rows = ::GetDIBits(screen, loaded, 0, height, pixels.data(), &format, DIB_RGB_COLORS);
    ::DeleteObject(loaded);
    HBITMAP result = nullptr;
    if (rows == height) {
        MapButtonColours(pixels);
        void* bits = nullptr;
        result = ::CreateDIBSection(screen, &format, DIB_RGB_COLORS, &bits, nullptr, 0);
        if (result != nullptr)
            std::copy(pixels.begin(), pixels.end(), static_cast<DWORD*>(bits));
    }
    ::ReleaseDC(nullptr, screen);
    return result;
}

}  // namespace

BOOL LoadGlyphStrip()
{
    if (g_strip != nullptr)
        return TRUE;
    int width = 0, height = 0;
    HBITMAP strip = LoadRecolouredStrip(width, height);
    if (strip == nullptr)
        return FALSE;
    // Only whole glyphs count: a width of 50 gives 5, and one below 9 gives 0, which makes the
    // load fail.
    const int count = width / kGlyphSize;
    HIMAGELIST list = count > 0 ? ::ImageList_Create(kGlyphSize, kGlyphSize, ILC_COLOR32 | ILC_MASK, count, 0) : nullptr;
    // Magenta becomes the transparent part. The list keeps its own copy of the pixels, so the
    // strip is deleted afterwards in either case.
    if (list != nullptr && ::ImageList_AddMasked(list, strip, RGB(255, 0, 255)) < 0) {
        ::ImageList_Destroy(list);
        list = nullptr;
    }
    ::DeleteObject(strip);
    if (list == nullptr)
        return FALSE;
    // Set only after every step has succeeded, so a failed load leaves g_strip null and can be
    // repeated.
    g_strip = list;
    g_count = ::ImageList_GetImageCount(list);
    return TRUE;
}

int GetGlyphCount()
{
    return g_strip != nullptr ? g_count : 0;
}

void DrawGlyph(CDC* pDC, int index, const RECT* at)
{
    if (pDC == nullptr || at == nullptr || !LoadGlyphStrip())
        return;
    // Tested after loading, because g_count is 0 until then.
    if (index < 0 || index >= g_count)
        return;
    ::ImageList_Draw(g_strip, index, pDC->GetSafeHdc(), at->left, at->top, ILD_TRANSPARENT);
}
