/*
 * Gives the small pages one shared way to fill their background, request a repaint and show a
 * stock. The default fill and the invalidation both take their area from the page's GetDrawRect,
 * so they cover the same pixels.
 */
#include "tickdesk/pageviews/SmallPageParts.h"
#include "chartlib/settings/PublicData.h"
#include "platform/classlib/DC.h"
#include "shared/market/StockKeyEntry.h"
#include "tickdesk/pageviews/ViewCutPage.h"

COLORREF SmallPageBackColour()
{
    // The normal page background when the settings lack the colour.
    return FindColorOr(kSmallPageBackColour, FindColorOr(4, RGB(0, 0, 0)));
}

void PaintSmallPageBackground(CViewCutPage& page, CDC* pDC, LPCRECT rect)
{
    // On a printer context nothing is filled, so the paper stays unpainted.
    if (pDC == nullptr || pDC->IsPrinting())
        return;
    CRect area;
    if (rect != nullptr)
        area = *rect;
    if (area.IsRectEmpty())
        page.GetDrawRect(area);
    pDC->FillSolidRect(&area, SmallPageBackColour());
}

void InvalidateSmallPage(CViewCutPage& page)
{
    if (page.GetSafeHwnd() == NULL)
        return;
    CRect area;
    page.GetDrawRect(area);
    page.InvalidateRect(&area, FALSE);
}

void OpenInSmallPage(CViewCutPage& page, const ChartOpenRequest& request)
{
    if (page.GetMainFrame() == nullptr)
        return;
    // When no entry is found for the request's stock, the page keeps what it shows.
    if (const StockEntry* stock = FindStockOrDefaultEntry(&request.stock))
        page.ShowStock(stock, 1, 0, nullptr);
}
