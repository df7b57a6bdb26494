// The page's chart menu as a flat item list, for callers that draw menus of their own.
#include <memory>
#include "chartlib/objects/ChartOpenRequest.h"
#include "chartlib/objects/CutBase.h"
#include "platform/classlib/FrameWnd.h"
#include "platform/classlib/PtrArray.h"
#include "shared/skin/VelMenu.h"
#include "shared/skin/VelMenuTracking.h"
#include "tickdesk/pageviews/ChartMenuFill.h"
#include "tickdesk/pageviews/ContextMenuItems.h"
#include "tickdesk/pageviews/MenuItemSearch.h"
#include "tickdesk/pageviews/PageFrameHost.h"
#include "tickdesk/pageviews/TableMenuEdits.h"
#include "tickdesk/pageviews/TableWindowMenus.h"
#include "tickdesk/pageviews/ViewCutPage.h"

namespace {

// The market class is the top four bits of the stock type: 0x1101 & 0xF000 gives 0x1000, and a
// page without a request counts as class 0. A frame that is no PageFrameHost leaves the menu id as
// it came.
int MarketMenuId(CViewCutPage* pPage, int nMenuId)
{
    auto* pHost = dynamic_cast<PageFrameHost*>(static_cast<CWnd*>(pPage->GetChildFrame()));
    const ChartOpenRequest* pRequest = pPage->GetOpenRequest();
    const int marketClass = pRequest != nullptr ? pRequest->stock.type & 0xF000 : 0;
    return pHost != nullptr ? pHost->MapMarketMenuId(nMenuId, marketClass) : nMenuId;
}

}  // namespace

HMENU CViewCutPage::LoadChartMenu(CVelMenu& menu, CPtrArray* pSubMenus)
{
    const int kind = GetPaneKind();
    const int base = ChartMenuIdForItems(kind);
    if (base == 0)
        return NULL;
    HMENU hMenu = LoadPageMenu(menu, MarketMenuId(this, base));
    if (hMenu == NULL)
        return NULL;
    // Both edits work on the menu in place, before it is handed out. The indicator submenus are
    // filled for kinds 4 and 5 alone, the block submenu for kinds 4 to 9.
    if (kind == 4 || kind == 5)
        FillIndicatorSubMenus(hMenu, this);
    if (kind >= 4 && kind <= 9) {
        const int blockAt = FindMenuItemByText(hMenu, "加入到板块", FALSE, FALSE);
        if (HMENU hBlocks = blockAt >= 0 ? ::GetSubMenu(hMenu, blockAt) : NULL) {
            CVelMenu blocks;
            // The submenu still belongs to hMenu, so the wrapper borrows the handle and gives it
            // up through Detach before it goes out of scope.
            blocks.Attach(hBlocks);
            BuildBlockMenu(GetOpenRequest(), &blocks, kUserBlockAddBase, pSubMenus, 243, "", FALSE, "", "block.def");
            blocks.Detach();
        }
    }
    return hMenu;
}

const MenuListRecord* CViewCutPage::GetContextMenuItems(CPoint point, int* pCount)
{
    // A caller that passes no pCount still gets a valid reference to write through. The count is
    // zeroed first so that the early returns below report an empty list.
    int ignored = 0;
    int& count = pCount != nullptr ? *pCount : ignored;
    count = 0;
    CFrameWnd* pFrame = GetChildFrame();
    if (CCutBase* pPane = GetActivePane()) {
        const CPoint at = ToPanePoint(point);
        if (pPane->OnContextMenuAt(MK_RBUTTON, at.x, at.y) != 0)
            return nullptr;
        // An answer of -1 means that the pane has no menu of its own at this point. Otherwise that
        // menu is loaded and tracked right here, and null tells the caller that there is no list
        // to draw.
        const int own = pPane->GetMenuId(0, at.x, at.y);
        CVelMenu ownMenu;
        if (HMENU hOwn = own != -1 ? LoadPageMenu(ownMenu, MarketMenuId(this, own)) : NULL) {
            // The point arrives in client coordinates, while tracking needs screen coordinates,
            // hence the converted copy.
            CPoint screen = point;
            if (IsWindow())
                ClientToScreen(&screen);
            TrackPageMenu(pFrame, hOwn, NULL, GetOpenRequest(), screen);
            return nullptr;
        }
    }
    // The page keeps this object and the next call builds into it again, so a caller must not hold
    // on to the returned records past that call.
    if (!m_pMenuItems)
        m_pMenuItems = std::make_shared<ContextMenuItems>();
    CVelMenu menu;
    CPtrArray subMenus;
    HMENU hMenu = LoadChartMenu(menu, &subMenus);
    const MenuListRecord* pRecords = nullptr;
    if (hMenu != NULL) {
        // The command states are brought up to date before Build reads the menu, so the list
        // carries them.
        if (CFrameWnd* pActive = GetActivePageFrame())
            UpdateMenuCmdUI(hMenu, pActive, TRUE);
        pRecords = m_pMenuItems->Build(menu.m_hMenu, count);
    } else {
        m_pMenuItems->Build(NULL, count);  // the previous array goes
    }
    // The CVelMenu objects collected while the block menu was filled are owned here. They go after
    // Build has read the menu.
    for (INT_PTR i = 0; i < subMenus.GetSize(); ++i)
        delete static_cast<CVelMenu*>(subMenus[i]);
    return pRecords;
}
