// CVelSplitViewInfo: the split view inside the information tab bar. Its tabs are information
// pages about the stock of the page that was active when the bar was made (the linked page);
// a tab that becomes active shows its stock again with the linked page's stock list.
#pragma once
#include <cstdint>
#include <vector>
#include "chartlib/objects/ChartOpenRequest.h"
#include "platform/classlib/String.h"
#include "shared/market/StockKey.h"
#include "tickdesk/pages/ZqSplitViewBase.h"

class CDialogBarBaseEx;
struct CRuntimeClass;

// The tab strip's bar-menu button (the list button is kTabKeyList).
constexpr int32_t kInfoTabBarMenuKey = 0x4000;
constexpr uint32_t kInfoTabStripStyle = 0x80000;
constexpr int32_t kInfoMinePageId = 30085;

// What the bar asks the split view to add as a tab.
struct InfoContentRequest {
    CString name;
    CString address;  // a configured page's address
    ChartOpenRequest open{};
    int32_t pageId = -1;
    CRuntimeClass* viewClass = nullptr;
};

class CVelSplitViewInfo : public CZqSplitViewBase {
    DECLARE_DYNCREATE(CVelSplitViewInfo)
public:
    CVelSplitViewInfo() = default;
    ~CVelSplitViewInfo() override = default;

    // The parent window when it is the information tab bar, else null.
    CDialogBarBaseEx* GetParentBar() const;
    // The strip at the bottom with the tab-list and bar-menu buttons.
    CVelCoolTab* EnsureTabStrip() override;
    // A view of the record's class as a new tab, opened on the record's request; null when
    // the record names no class or the view cannot be made.
    CViewCutPage* AddContent(const InfoContentRequest& request, BOOL bActivate);
    // The tab made for a page id (30085 the 信息地雷 page); -1 for none.
    int FindTabOfPageId(int32_t pageId) const;

    // The page the bar was made over; null when there was none or it went since.
    void SetLinkedPage(CViewCutPage* pPage);
    CViewCutPage* GetLinkedPage() const;
    // The key of the stock a tab last showed on its activation; null before any.
    const StockKey* GetShownKey() const { return m_bHasShownKey ? &m_shownKey : nullptr; }

    LRESULT OnTabNotify(WPARAM wParam, const TabNotify* pRecord) override;

private:
    // The active tab's page shows its stock again (flags 0x10001), with the linked page's list.
    void ShowActivePageStock();
    // The linked page's stocks: its table window's rows, else the stocks handed to it.
    bool LinkedStockList(std::vector<StockKey>& out) const;

    CViewCutPage* m_pLinkedPage = nullptr;
    HWND m_hLinkedPage = NULL;  // tells a page that went from one still there
    StockKey m_shownKey{};
    bool m_bHasShownKey = false;
    std::vector<std::pair<CWnd*, int32_t>> m_pageIds;
};
