#include "tickdesk/shell/VelSplitViewInfo.h"
#include <algorithm>
#include "chartlib/settings/MainDataObject.h"
#include "shared/market/StockEntry.h"
#include "tickdesk/frame/ActiveChildFrame.h"
#include "tickdesk/pageviews/TableBaseWnd.h"
#include "tickdesk/pageviews/VelCoolTab.h"
#include "tickdesk/shell/DialogBarBaseEx.h"

IMPLEMENT_DYNCREATE(CVelSplitViewInfo, CZqSplitViewBase)

namespace {

constexpr int kShowStockFlags = 0x10001;

TabItem* ItemOfAddress(const std::vector<TabItem*>& items, WPARAM address)
{
    for (TabItem* pItem : items)
        if (reinterpret_cast<WPARAM>(pItem) == address)
            return pItem;
    return nullptr;
}

}  // namespace

CDialogBarBaseEx* CVelSplitViewInfo::GetParentBar() const
{
    return dynamic_cast<CDialogBarBaseEx*>(GetParent());
}

CVelCoolTab* CVelSplitViewInfo::EnsureTabStrip()
{
    if (CVelCoolTab* pStrip = GetCoolTab())
        return pStrip;
    CVelCoolTab* pStrip = CVelCoolTab::CreateVelCoolTab(this, kInfoTabStripStyle);
    if (pStrip == nullptr)
        return nullptr;
    pStrip->AddMarketTabs(static_cast<uint32_t>(kTabKeyList | kInfoTabBarMenuKey));
    SetCoolTab(pStrip);
    return pStrip;
}

CViewCutPage* CVelSplitViewInfo::AddContent(const InfoContentRequest& request, BOOL bActivate)
{
    if (request.viewClass == nullptr)
        return nullptr;
    CViewCutPage* pView = AddTabView(request.viewClass, request.name, bActivate, -1);
    if (pView == nullptr)
        return nullptr;
    m_pageIds.emplace_back(pView, request.pageId);
    // No page frame holds the bar's pages: they open through the split view's data object.
    if (pView->GetDataObject() == nullptr)
        pView->SetDataObject(GetDataObject() != nullptr ? GetDataObject() : GetMainDataObject(nullptr));
    pView->OpenChart(request.open, 1, 1, 0, 0);
    UpdateTabStrip(kTabShowOrHide);
    return pView;
}

int CVelSplitViewInfo::FindTabOfPageId(int32_t pageId) const
{
    for (const auto& [pView, id] : m_pageIds)
        if (id == pageId)
            if (const int index = IndexOfView(pView); index >= 0)
                return index;
    return -1;
}

void CVelSplitViewInfo::SetLinkedPage(CViewCutPage* pPage)
{
    m_pLinkedPage = pPage;
    m_hLinkedPage = pPage != nullptr ? pPage->GetSafeHwnd() : NULL;
}

CViewCutPage* CVelSplitViewInfo::GetLinkedPage() const
{
    if (m_pLinkedPage == nullptr || m_hLinkedPage == NULL || !::IsWindow(m_hLinkedPage) ||
        CWnd::FromHandlePermanent(m_hLinkedPage) != m_pLinkedPage)
        return nullptr;
    return m_pLinkedPage;
}

bool CVelSplitViewInfo::LinkedStockList(std::vector<StockKey>& out) const
{
    CViewCutPage* pLinked = GetLinkedPage();
    if (pLinked == nullptr)
        return false;
    if (CTableBaseWnd* pTable = pLinked->GetTableWnd(); pTable != nullptr && pTable->GetSafeHwnd() != NULL) {
        std::vector<const StockEntry*> rows;
        pTable->CollectStocks(rows, 0);
        for (const StockEntry* pStock : rows)
            if (pStock != nullptr)
                out.push_back(pStock->key);
    } else {
        out = pLinked->GetStepStocks();
    }
    return !out.empty();
}

void CVelSplitViewInfo::ShowActivePageStock()
{
    CViewCutPage* pPage = GetActiveTabPage();
    if (pPage == nullptr || GetActiveChildFrame() == nullptr)
        return;
    std::vector<StockKey> list;
    const bool hasList = LinkedStockList(list);
    StockEntry* pStock = pPage->GetCurrentStock(0);
    if (pStock == nullptr)
        return;
    m_shownKey = pStock->key;
    m_bHasShownKey = true;
    pPage->ShowStock(pStock, kShowStockFlags, 0, hasList ? &list : nullptr);
}

LRESULT CVelSplitViewInfo::OnTabNotify(WPARAM wParam, const TabNotify* pRecord)
{
    CVelCoolTab* pStrip = GetCoolTab();
    if (pRecord == nullptr || pStrip == nullptr)
        return 0;
    switch (pRecord->code) {
    case -6:  // a hovered browser tab's full title
        return CZqTabManagerView::OnTabNotify(wParam, pRecord);
    case -3:
    case -5: {
        TabItem* pItem = ItemOfAddress(pStrip->GetButtonTabs(), wParam);
        if (pItem == nullptr)
            pItem = ItemOfAddress(pStrip->GetCategoryTabs(), wParam);
        if (pItem == nullptr)
            return 0;
        if (pItem->key == kInfoTabBarMenuKey) {
            if (CDialogBarBaseEx* pBar = GetParentBar())
                pBar->ShowBarMenu();
            return 1;
        }
        if (pItem->key != kTabKeyList)
            return 0;
        return CZqTabManagerView::OnTabNotify(wParam, pRecord);  // the list of the tabs
    }
    default:
        break;
    }
    if (wParam == static_cast<WPARAM>(-1))
        return 0;
    const int index = static_cast<int>(wParam);
    TabItem* pItem = pStrip->GetItemPtr(index);
    if (pItem == nullptr || IndexOfView(static_cast<CWnd*>(pItem->data)) < 0)
        return 0;
    if (pRecord->code != -2)
        SelectTab(index);
    ShowActivePageStock();
    return 1;
}
