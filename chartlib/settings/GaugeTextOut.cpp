#include "chartlib/settings/GaugeTextOut.h"

#include "platform/classlib/DC.h"

namespace {

// The GDI+ flat functions, bound by name: without gdiplus.dll (or a face it knows) the texts
// fall back to GDI instead of failing the paint.
struct PointF {
    float x, y;
};
struct RectF {
    float x, y, width, height;
};
using Status = int;
constexpr int kUnitPoint = 3;
constexpr int kWrapModeTile = 0;
constexpr int kAlignNear = 0;
constexpr int kAlignCenter = 1;

struct GdiPlus {
    Status(WINAPI* createFromHdc)(HDC, void**) = nullptr;
    Status(WINAPI* deleteGraphics)(void*) = nullptr;
    Status(WINAPI* createFamily)(const WCHAR*, void*, void**) = nullptr;
    Status(WINAPI* deleteFamily)(void*) = nullptr;
    Status(WINAPI* createFont)(const void*, float, int, int, void**) = nullptr;
    Status(WINAPI* deleteFont)(void*) = nullptr;
    Status(WINAPI* createSolidFill)(DWORD, void**) = nullptr;
    Status(WINAPI* createLineBrush)(const PointF*, const PointF*, DWORD, DWORD, int, void**) = nullptr;
    Status(WINAPI* deleteBrush)(void*) = nullptr;
    Status(WINAPI* createFormat)(int, WORD, void**) = nullptr;
    Status(WINAPI* setAlign)(void*, int) = nullptr;
    Status(WINAPI* deleteFormat)(void*) = nullptr;
    Status(WINAPI* drawString)(void*, const WCHAR*, int, const void*, const RectF*, const void*, const void*) = nullptr;
    bool ready = false;
};

struct StartupInput {
    UINT32 version;
    void* debugCallback;
    BOOL suppressBackgroundThread;
    BOOL suppressExternalCodecs;
};

template <typename F>
bool Bind(HMODULE module, F& target, const char* name)
{
    target = reinterpret_cast<F>(reinterpret_cast<void*>(::GetProcAddress(module, name)));
    return target != nullptr;
}

// Loaded and started once for the process; the process end releases it.
const GdiPlus& GetGdiPlus()
{
    static const GdiPlus api = [] {
        GdiPlus g;
        HMODULE module = ::LoadLibraryA("gdiplus.dll");
        if (module == NULL)
            return g;
        Status(WINAPI * startup)(ULONG_PTR*, const StartupInput*, void*) = nullptr;
        bool bound = Bind(module, startup, "GdiplusStartup") && Bind(module, g.createFromHdc, "GdipCreateFromHDC") &&
                     Bind(module, g.deleteGraphics, "GdipDeleteGraphics") &&
                     Bind(module, g.createFamily, "GdipCreateFontFamilyFromName") &&
                     Bind(module, g.deleteFamily, "GdipDeleteFontFamily") && Bind(module, g.createFont, "GdipCreateFont") &&
                     Bind(module, g.deleteFont, "GdipDeleteFont") && Bind(module, g.createSolidFill, "GdipCreateSolidFill") &&
                     Bind(module, g.createLineBrush, "GdipCreateLineBrush") &&
                     Bind(module, g.deleteBrush, "GdipDeleteBrush") &&
                     Bind(module, g.createFormat, "GdipCreateStringFormat") &&
                     Bind(module, g.setAlign, "GdipSetStringFormatAlign") &&
                     Bind(module, g.deleteFormat, "GdipDeleteStringFormat") && Bind(module, g.drawString, "GdipDrawString");
        ULONG_PTR token = 0;
        const StartupInput input = {1, nullptr, FALSE, FALSE};
        g.ready = bound && startup(&token, &input, nullptr) == 0;
        return g;
    }();
    return api;
}

DWORD Argb(COLORREF colour)
{
    return 0xFF000000u | (static_cast<DWORD>(GetRValue(colour)) << 16) | (static_cast<DWORD>(GetGValue(colour)) << 8) |
           GetBValue(colour);
}

bool DrawWithGdiPlus(HDC hdc, const GaugeText& t)
{
    const GdiPlus& g = GetGdiPlus();
    if (!g.ready)
        return false;
    struct Objects {
        const GdiPlus& g;
        void *graphics = nullptr, *family = nullptr, *font = nullptr, *brush = nullptr, *format = nullptr;
        ~Objects()
        {
            if (format) g.deleteFormat(format);
            if (brush) g.deleteBrush(brush);
            if (font) g.deleteFont(font);
            if (family) g.deleteFamily(family);
            if (graphics) g.deleteGraphics(graphics);
        }
    } o{g};
    const std::wstring face = ToGaugeWide(t.face);
    if (g.createFamily(face.c_str(), nullptr, &o.family) != 0 || o.family == nullptr)
        return false;
    if (g.createFont(o.family, t.points, 0, kUnitPoint, &o.font) != 0 || o.font == nullptr)
        return false;
    if (t.paint == GaugeText::kMagentaYellowGradient) {
        const PointF from{50, 30}, to{100, 80};
        if (g.createLineBrush(&from, &to, 0xFFFF00FF, 0xFFFFFF00, kWrapModeTile, &o.brush) != 0)
            return false;
    } else if (g.createSolidFill(Argb(t.colour), &o.brush) != 0) {
        return false;
    }
    if (g.createFormat(0, 0, &o.format) != 0 || g.setAlign(o.format, t.centred ? kAlignCenter : kAlignNear) != 0)
        return false;
    if (g.createFromHdc(hdc, &o.graphics) != 0 || o.graphics == nullptr)
        return false;
    const RectF layout = t.centred ? RectF{static_cast<float>(t.rect.left), static_cast<float>(t.rect.top), 0, 0}
                                   : RectF{static_cast<float>(t.rect.left), static_cast<float>(t.rect.top),
                                           static_cast<float>(t.rect.right - t.rect.left),
                                           static_cast<float>(t.rect.bottom - t.rect.top)};
    return g.drawString(o.graphics, t.text.c_str(), static_cast<int>(t.text.size()), o.font, &layout, o.format,
                        o.brush) == 0;
}

void DrawWithGdi(CDC* pDC, const GaugeText& t)
{
    const int height = -::MulDiv(static_cast<int>(t.points * 10 + 0.5f), ::GetDeviceCaps(pDC->m_hDC, LOGPIXELSY), 720);
    HFONT font = ::CreateFontA(height, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                               CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, t.face);
    HGDIOBJ old = font != NULL ? ::SelectObject(pDC->m_hDC, font) : NULL;
    const COLORREF colour = t.paint == GaugeText::kMagentaYellowGradient ? RGB(255, 0, 255) : t.colour;
    const COLORREF oldColour = ::SetTextColor(pDC->m_hDC, colour);
    const int oldMode = ::SetBkMode(pDC->m_hDC, TRANSPARENT);
    RECT rect = t.rect;
    if (t.centred) {
        const UINT oldAlign = ::SetTextAlign(pDC->m_hDC, TA_CENTER | TA_TOP);
        ::TextOutW(pDC->m_hDC, t.rect.left, t.rect.top, t.text.c_str(), static_cast<int>(t.text.size()));
        ::SetTextAlign(pDC->m_hDC, oldAlign);
    } else {
        ::DrawTextW(pDC->m_hDC, t.text.c_str(), static_cast<int>(t.text.size()), &rect, DT_LEFT | DT_WORDBREAK | DT_NOPREFIX);
    }
    ::SetBkMode(pDC->m_hDC, oldMode);
    ::SetTextColor(pDC->m_hDC, oldColour);
    if (font != NULL) {
        ::SelectObject(pDC->m_hDC, old);
        ::DeleteObject(font);
    }
}

}  // namespace

void CGaugeTextOut::DrawFontText(CDC* pDC, const GaugeText& text)
{
    if (pDC == nullptr || pDC->m_hDC == NULL || text.text.empty())
        return;
    if (!DrawWithGdiPlus(pDC->m_hDC, text))
        DrawWithGdi(pDC, text);
}

void CGaugeTextOut::DrawContextText(CDC* pDC, int x, int y, const CString& text, COLORREF colour)
{
    if (pDC == nullptr || pDC->m_hDC == NULL)
        return;
    const COLORREF old = pDC->SetTextColor(colour);
    pDC->TextOut(x, y, text);
    pDC->SetTextColor(old);
}

std::wstring ToGaugeWide(const CString& text)
{
    const int n = ::MultiByteToWideChar(CP_ACP, 0, text.GetString(), text.GetLength(), nullptr, 0);
    std::wstring wide(static_cast<size_t>(n > 0 ? n : 0), L'\0');
    if (n > 0)
        ::MultiByteToWideChar(CP_ACP, 0, text.GetString(), text.GetLength(), wide.data(), n);
    return wide;
}

CGaugeTextOut* GetDefaultGaugeTextOut()
{
    static CGaugeTextOut writer;
    return &writer;
}
