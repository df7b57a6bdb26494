#include "tickdesk/shell/Lvl2RightRoute.h"
#include "platform/classlib/View.h"
#include "shared/market/StockEntry.h"
#include "tickdesk/pageviews/ViewLevel2Quote.h"
#include "tickdesk/pageviews/ViewRight.h"
#include "tickdesk/shell/DockBars.h"
#include "tickdesk/shell/Lvl2Right.h"
#include "tickdesk/shell/MainFrame.h"

CLvl2Right* ShowLevel2RightForPage(CMainFrame* pMain, CView* pActiveView, int nPageType)
{
    if (pMain == nullptr || pMain->GetSafeHwnd() == NULL)
        return nullptr;
    auto* pQuote = dynamic_cast<CViewLevel2Quote*>(pActiveView);
    CMapWordToPtr* pBars = &pMain->GetBarMap();
    CDlgToolBarBase* pFound = pQuote != nullptr ? GetOrCreateDockBar(pBars, pMain, pMain, kBarLevel2Right)
                                                : LookupControlBar(pBars, kBarLevel2Right);
    auto* pBar = dynamic_cast<CLvl2Right*>(pFound);
    if (pBar == nullptr)
        return nullptr;
    const StockEntry* pStock = pQuote != nullptr ? pQuote->GetCurrentStock() : nullptr;
    if (pQuote != nullptr && pStock != nullptr && pBar->GetView() != nullptr)
        pBar->GetView()->ShowStock(pStock, 1, 0, nullptr);
    pBar->ShowForPage(pQuote != nullptr ? 1 : 0, nPageType, pStock != nullptr ? &pStock->key : nullptr);
    if (pQuote != nullptr && pStock != nullptr)
        pBar->OnSecurityChanged(pStock->key.type);
    static_cast<CFrameWnd*>(pMain)->RecalcLayout(TRUE);
    return pBar;
}
