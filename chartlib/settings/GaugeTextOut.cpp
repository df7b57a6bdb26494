#include "chartlib/settings/GaugeTextOut.h"
#include "chartlib/settings/GdiPlusFlat.h"

#include "platform/classlib/DC.h"

namespace {

// GDI+ through the run-time layer: without gdiplus.dll (or a face it knows) the texts fall back
// to GDI instead of failing the paint.
DWORD Argb(COLORREF colour)
{
    return 0xFF000000u | (static_cast<DWORD>(GetRValue(colour)) << 16) | (static_cast<DWORD>(GetGValue(colour)) << 8) |
           GetBValue(colour);
}

bool DrawWithGdiPlus(HDC hdc, const GaugeText& t)
{
    const GdiPlusFlat* api = GetGdiPlusFlat();
    if (api == nullptr)
        return false;
    const GdiPlusFlat& g = *api;
    struct Objects {
        const GdiPlusFlat& g;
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
    if (g.createFont(o.family, t.points, 0, kGdipUnitPoint, &o.font) != 0 || o.font == nullptr)
        return false;
    if (t.paint == GaugeText::kMagentaYellowGradient) {
        const GdipPointF from{50, 30}, to{100, 80};
        if (g.createLineBrush(&from, &to, 0xFFFF00FF, 0xFFFFFF00, kGdipWrapModeTile, &o.brush) != 0)
            return false;
    } else if (g.createSolidFill(Argb(t.colour), &o.brush) != 0) {
        return false;
    }
    if (g.createFormat(0, 0, &o.format) != 0 || g.setAlign(o.format, t.centred ? kGdipAlignCenter : kGdipAlignNear) != 0)
        return false;
    if (g.createFromHdc(hdc, &o.graphics) != 0 || o.graphics == nullptr)
        return false;
    const GdipRectF layout = t.centred ? GdipRectF{static_cast<float>(t.rect.left), static_cast<float>(t.rect.top), 0, 0}
                                   : GdipRectF{static_cast<float>(t.rect.left), static_cast<float>(t.rect.top),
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
