/*
 * Draws a string into its rectangle with a font looked up at each draw and a colour item that may
 * be null. SetTitleText replaces the string and asks the host for a repaint of the whole
 * rectangle.
 */
#include "chartlib/objects/DrawTitle.h"
#include "chartlib/objects/ZqView.h"
#include "chartlib/settings/DisplayItems.h"
#include "chartlib/settings/PublicData.h"
#include "platform/classlib/DC.h"
#include "platform/classlib/Font.h"

IMPLEMENT_DYNCREATE(CDrawTitle, CZqDrawObj)

CDrawTitle::CDrawTitle(const RECT& rect, LPCSTR titleText, ColorItem* colorItem, UINT drawFormat)
    : CZqDrawObj(rect), text(titleText != nullptr ? titleText : ""), color(colorItem), format(drawFormat)
{
}

void CDrawTitle::SetTitleText(LPCSTR titleText, CZqView* pHost)
{
    text = titleText != nullptr ? titleText : "";
    repaintRect = bounds;
    if (pHost != nullptr)
        pHost->RedrawObject(this);
}

void CDrawTitle::Draw(CDC* pDC, const CRect&)
{
    if (pDC == nullptr)
        return;
    HDC dc = pDC->GetSafeHdc();
    const FontItem* font = GetPublicData()->GetFontMember(kTitleFontId);
    // Without a font in the settings the one already selected in the DC is used, and there is
    // nothing to put back afterwards.
    HGDIOBJ oldFont = font != nullptr && font->font != nullptr ? ::SelectObject(dc, font->font->GetSafeHandle()) : NULL;
    const int oldMode = ::SetBkMode(dc, TRANSPARENT);
    const COLORREF oldColor = ::SetTextColor(dc, color != nullptr ? color->color : ::GetTextColor(dc));
    // DrawTextA can write to its rectangle, as with DT_CALCRECT, so it gets a copy.
    RECT r = bounds;
    ::DrawTextA(dc, text, text.GetLength(), &r, format);
    ::SetTextColor(dc, oldColor);
    ::SetBkMode(dc, oldMode);
    if (oldFont != NULL)
        ::SelectObject(dc, oldFont);
}
