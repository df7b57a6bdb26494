/*
 * Draws one centred, clipped line of text, by a direct ExtTextOutW when the text has at most 64
 * plain ASCII bytes, and by DrawTextA otherwise or when measuring fails.
 */
#include "chartlib/objects/CentredLabel.h"

namespace {

constexpr int kLongestFastLabel = 64;
constexpr UINT kLabelFormat = DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX;

bool IsPlainAscii(const char* text, int length)
{
    for (int i = 0; i < length; ++i)
        if (static_cast<unsigned char>(text[i]) >= 0x80 || text[i] == '\0')
            return false;
    return true;
}

}  // namespace

void DrawCentredLabel(HDC dc, const char* text, int length, const RECT& rect)
{
    if (dc == nullptr || text == nullptr || length <= 0)
        return;
    if (length > kLongestFastLabel || !IsPlainAscii(text, length)) {
        // DrawTextA takes a writable rectangle, so it gets a copy of the caller's const one.
        RECT box = rect;
        ::DrawTextA(dc, text, length, &box, kLabelFormat);
        return;
    }
    wchar_t wide[kLongestFastLabel];
    for (int i = 0; i < length; ++i)
        wide[i] = static_cast<wchar_t>(text[i]);
    SIZE size{0, 0};
    if (!::GetTextExtentPoint32W(dc, wide, length, &size)) {
        RECT box = rect;
        ::DrawTextA(dc, text, length, &box, kLabelFormat);
        return;
    }
    // DrawText's own placement of a centred single line.
    const int x = (rect.left + rect.right - size.cx) / 2;
    // Rectangle and text heights are halved apart: 20 and 13 give 10 - 6 = 4, where halving the
    // difference would give 3.
    const int y = rect.top + (rect.bottom - rect.top) / 2 - size.cy / 2;
    ::ExtTextOutW(dc, x, y, ETO_CLIPPED, &rect, wide, static_cast<UINT>(length), nullptr);
}
