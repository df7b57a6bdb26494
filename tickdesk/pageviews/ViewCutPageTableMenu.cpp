// The page's table context menu: chosen by the selector and the page class, edited for the
// table window's grid and the user's blocks, and tracked for the page frame.
#include <cstring>
#include <vector>
#include "chartlib/objects/ChartOpenRequest.h"
#include "chartlib/settings/PublicData.h"
#include "platform/classlib/FrameWnd.h"
#include "platform/classlib/PtrArray.h"
#include "shared/market/StockEntry.h"
#include "shared/skin/VelMenu.h"
#include "shared/skin/VelMenuTracking.h"
#include "tickdesk/grid/ZqGridTable.h"
#include "tickdesk/pageviews/ChartMenuFill.h"
#include "tickdesk/pageviews/MenuItemSearch.h"
#include "tickdesk/pageviews/PageFrameHost.h"
#include "tickdesk/pageviews/TableBaseWnd.h"
#include "tickdesk/pageviews/TableMenuEdits.h"
#include "tickdesk/pageviews/TableWindowMenus.h"
#include "tickdesk/pageviews/ViewCutPage.h"
#include "tickdesk/pageviews/ViewDetail.h"
#include "tickdesk/reports/GridHisBuySellOrder.h"

namespace {

bool IsFinancePage(const CViewCutPage* pPage)
{
    const CRuntimeClass* pClass = pPage->GetRuntimeClass();
    return pClass != nullptr && std::strcmp(pClass->m_lpszClassName, "CZqGraphicFinanceView") == 0;
}

// The block the active page of the active frame shows, "自选板块" without an active frame.
CString ShownBlockName()
{
    auto* pHost = dynamic_cast<PageFrameHost*>(GetActivePageFrame());
    if (pHost == nullptr)
        return "自选板块";
    CViewCutPage* pActive = pHost->GetActiveFramePage();
    CTableBaseWnd* pTable = pActive != nullptr ? pActive->GetTableWnd() : nullptr;
    return pTable != nullptr ? pTable->GetTitle() : CString();
}

}  // namespace

bool IsInSelfBlock(const StockKey* pKey)
{
    CPublicData* pData = GetPublicData();
    if (pKey == nullptr || pData == nullptr || pKey->GetCode().IsEmpty())
        return false;
    CString name = pData->GetSelfBlockName();
    if (name.IsEmpty())
        name = "自选板块";
    return pData->ReadBlockFile(nullptr, name, TRUE, pKey, nullptr, nullptr) == 1;
}

HMENU LoadPageMenu(CVelMenu& menu, int nMenuId)
{
    if (nMenuId == -1 || !menu.LoadMenu(static_cast<UINT>(nMenuId)))
        return NULL;
    return ::GetSubMenu(menu.m_hMenu, 0);
}

void TrackPageMenu(CFrameWnd* pFrame, HMENU hMenu, HMENU hBlocks, ChartOpenRequest* pRequest, CPoint point)
{
    CPtrArray subMenus;
    if (hBlocks != NULL) {
        CVelMenu blocks;
        blocks.Attach(hBlocks);
        BuildBlockMenu(pRequest, &blocks, kUserBlockAddBase, &subMenus, 243, "", FALSE, "", "block.def");
        blocks.Detach();
    }
    TrackVelMenuPopup(pFrame, hMenu, point.x, point.y, 0);
    for (INT_PTR i = 0; i < subMenus.GetSize(); ++i)
        delete static_cast<CVelMenu*>(subMenus[i]);
}

int CViewCutPage::ShowTableContextMenu(int nSelector, CPoint point, int)
{
    CFrameWnd* pFrame = GetChildFrame();
    PageFrameHost* pHost = dynamic_cast<PageFrameHost*>(static_cast<CWnd*>(pFrame));
    if (pHost != nullptr && pHost->ShowOwnPageMenu(this, point))
        return 1;
    int menuId = kTableMenuPlain;
    if (nSelector == kTableMenuGeneral)
        menuId = IsInSplitLayout() ? kTableMenuPlain : kTableMenuGeneral;
    else if (IsFinancePage(this))
        menuId = kTableMenuFinance;
    const StockEntry* pStock = GetSelectedStock();
    ChartOpenRequest* pRequest = GetOpenRequest();
    const uint16_t market = pStock != nullptr ? pStock->key.type : pRequest != nullptr ? pRequest->stock.type : 0;
    if (pHost != nullptr)
        menuId = pHost->MapMarketMenuId(menuId, market & 0xF000);
    CVelMenu menu;
    HMENU hMenu = LoadPageMenu(menu, menuId);
    if (hMenu == NULL)
        return 0;
    CTableBaseWnd* pTable = GetTableWnd();
    CWnd* pGridWnd = pTable != nullptr ? pTable->GetGrid() : nullptr;
    auto* pGrid = dynamic_cast<CZqGridTable*>(pGridWnd);
    if (pTable != nullptr) {
        std::vector<const StockEntry*> rows;
        const bool stockRows = pGrid != nullptr && pGrid->CollectStocks(rows) > 0;
        const bool blockList = pGrid != nullptr && IsUserBlockListWord(pGrid->GetReportRequest().stock.type);
        EditTableMenuForRows(hMenu, stockRows, blockList, blockList ? ShownBlockName() : CString());
    }
    if (dynamic_cast<CViewDetail*>(this) != nullptr) {
        const int at = FindMenuItemByText(hMenu, "批量加入板块", FALSE, FALSE);
        if (at >= 0)
            ::DeleteMenu(hMenu, static_cast<UINT>(at), MF_BYPOSITION);
    }
    const bool columnSettings = pGrid != nullptr && !pGrid->GetTabSettingsSection().IsEmpty();
    InsertGridKindItems(hMenu, nSelector, TableGridKindOf(pGrid), columnSettings);
    if (auto* pHistory = dynamic_cast<CGridHisBuySellOrder*>(pGridWnd))
        InsertHistoryDateItems(hMenu, pHistory->GetShownDate() < pHistory->GetMarketDate());
    RetitleSelfBlockItem(hMenu, pStock != nullptr && IsInSelfBlock(&pStock->key));
    if (pHost != nullptr)
        pHost->AddViewContextMenuItems(hMenu);
    // Looked up after the edits: a report kind's deletions may have taken the item.
    const int blockAt = FindMenuItemByText(hMenu, "加入到板块", FALSE, FALSE);
    HMENU hBlocks = blockAt >= 0 ? ::GetSubMenu(hMenu, blockAt) : NULL;
    TrackPageMenu(pFrame, hMenu, hBlocks, pRequest, point);
    return 1;
}
