/*
 * Turns a function key pressed on a grid row into an action on that row's stock: F1 and F2 need
 * the active child frame's cut page and do nothing without one, while F9 to F11 work from the
 * stock's code alone.
 */
#include "tickdesk/frame/GridStockKeys.h"
#include "shared/market/StockEntry.h"
#include "tickdesk/frame/ActiveChildFrame.h"
#include "tickdesk/frame/ZqChildFrame.h"
#include "tickdesk/pageviews/CutPageCommandTarget.h"
#include "tickdesk/pageviews/PageDetailOpen.h"
#include "tickdesk/pageviews/UserStockMenu.h"

void HandleGridStockKey(CWnd*, UINT nKey, const StockEntry* pStock)
{
    if (pStock == nullptr)
        return;
    switch (nKey) {
    case VK_F1:
    case VK_F2: {
        CZqChildFrame* pFrame = GetActiveChildFrame();
        CViewCutPage* pPage = pFrame != nullptr ? pFrame->GetActiveCutPage() : nullptr;
        if (pPage == nullptr)
            return;
        CutPageCommandTarget page(pPage);
        ChartOpenRequest request = page.OpenRequest();  // a copy: the page keeps its own
        // Only the stock is replaced, so the new view opens with the rest of the page's request
        // settings.
        request.stock = pStock->key;
        if (nKey == VK_F1)
            OpenInQuotePage(page, nullptr, &request);
        else
            OpenInTopPage(page, nullptr, &request);
        return;
    }
    case VK_F9:
        ExecUserStockMenuCommand(pStock->GetCode());
        return;
    case VK_F10:
    case VK_F11:
        ExecUserStockMenuItem(pStock->GetCode());
        return;
    default:
        return;
    }
}
