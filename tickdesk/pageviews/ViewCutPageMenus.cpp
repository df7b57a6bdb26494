// The page's chart context menu: chosen by the pane kind and the clicked point, edited for the
// stock, the indicators and the user's blocks, and tracked for the page frame.
#include <vector>
#include "chartlib/objects/ChartOpenRequest.h"
#include "chartlib/objects/CutBase.h"
#include "chartlib/settings/PublicData.h"
#include "chartlib/settings/SharedFormulaBuild.h"
#include "formula/engine/Expression.h"
#include "formula/engine/ExpressionMap.h"
#include "platform/classlib/FrameWnd.h"
#include "platform/classlib/PtrArray.h"
#include "shared/skin/VelMenu.h"
#include "shared/skin/VelMenuTracking.h"
#include "tickdesk/pageviews/ChartMenuFill.h"
#include "tickdesk/pageviews/FavouriteGroups.h"
#include "tickdesk/pageviews/IndicatorTabStrip.h"
#include "tickdesk/pageviews/MenuItemSearch.h"
#include "tickdesk/pageviews/PageFrameHost.h"
#include "tickdesk/pageviews/PageMenuCommands.h"
#include "tickdesk/pageviews/TableMenuEdits.h"
#include "tickdesk/pageviews/TableWindowMenus.h"
#include "tickdesk/pageviews/ViewCutPage.h"
#include "tickdesk/pageviews/ViewDetail.h"
#include "tickdesk/pageviews/ViewReport.h"

namespace {

constexpr uint32_t kPaneTableMenuStyle = 0x800000;
constexpr int kTechnicalFormula = 1;

}  // namespace

// The submenus are found by their visible captions, so these strings and the captions in the menu
// resource have to change together. Both the tracked menu and the flat item list come through here
// for pane kinds 4 and 5.
void FillIndicatorSubMenus(HMENU hMenu, CViewCutPage* pPage)
{
    // A null page, a page without a pane or a pane without a back text leaves the back item as it
    // was loaded.
    CCutBase* pPane = pPage != nullptr ? pPage->GetActivePane() : nullptr;
    if (const CString* pBack = pPane != nullptr ? pPane->GetBackMenuText(reinterpret_cast<LPARAM>(hMenu)) : nullptr)
        ::ModifyMenuA(hMenu, kCmdBack, MF_BYCOMMAND | MF_STRING, kCmdBack, *pBack);
    FillCommonIndicatorMenu(FindSubMenuByText(hMenu, "常用指标"), CommonIndicatorList());
    FillMaGroupMenu(FindSubMenuByText(hMenu, "均线组切换"),
                    [](const CString& name) { return FindExpressionByName(name, kTechnicalFormula) != nullptr; },
                    ShownMaFormula(pPage));
    FillIndicatorGroupMenu(FindSubMenuByText(hMenu, "指标图选择"), LoadFavouriteNames, WriteFavouriteEntry);
}

// Takes a screen point. The answer is 1 when a menu was tracked or the frame showed its own, and 0
// when there was nothing to show; the table menu and a page the call is passed on to give their
// own answers.
int CViewCutPage::ShowChartContextMenu(CPoint point, int nTrade)
{
    CCutBase* pPane = GetActivePane();
    if (pPane == nullptr || pPane->TestStyle(kPaneTableMenuStyle) != 0) {
        if (dynamic_cast<CViewReport*>(this) != nullptr || dynamic_cast<CViewDetail*>(this) != nullptr)
            return ShowTableContextMenu(point);
        return 0;
    }
    CFrameWnd* pFrame = GetChildFrame();
    PageFrameHost* pHost = dynamic_cast<PageFrameHost*>(static_cast<CWnd*>(pFrame));
    // The frame is asked before anything is chosen or loaded; when it shows its own menu, the rest
    // is skipped.
    if (pHost != nullptr && pHost->ShowOwnPageMenu(this, point))
        return 1;
    const int kind = GetPaneKind();
    // The screen point is kept for tracking the menu at the end, and a converted copy goes to the
    // pane.
    CPoint client = point;
    ScreenToClient(&client);
    const CPoint panePoint = ToPanePoint(client);
    // The pane's answer for the clicked point is one input of the choice, beside the pane kind and
    // the side the page is on.
    const int answer = pPane->GetMenuId(0, panePoint.x, panePoint.y);
    int menuId = ChooseChartMenuId(kind, true, answer, IsRightPane() != FALSE);
    // A right-hand page inserted into a unit has only the unit's way back, whatever it shows.
    const bool unitRightPage = IsRightPane() && TestFlag(kHostFlagInsertedContent) != 0;
    if (unitRightPage)
        menuId = kUnitRightPageMenu;
    if (menuId == kChartMenuOtherPage) {
        // The click is handed to the frame's active page with the same screen point. The test
        // against this page keeps the call from recursing into itself without end.
        CViewCutPage* pActive = pHost != nullptr ? pHost->GetActiveFramePage() : nullptr;
        return pActive != nullptr && pActive != this ? pActive->ShowChartContextMenu(point, nTrade) : 0;
    }
    ChartOpenRequest* pRequest = GetOpenRequest();
    const uint16_t market = pRequest != nullptr ? pRequest->stock.type : 0;
    // The market mapping is left out for the unit's right-hand menu, which is the same for any
    // market, and for -1. The frame gets only the class bits, so 0x1201 is passed as 0x1000.
    if (menuId != -1 && !unitRightPage)
        menuId = pHost != nullptr ? pHost->MapMarketMenuId(menuId, market & 0xF000) : menuId;
    CVelMenu menu;
    HMENU hMenu = LoadPageMenu(menu, menuId);
    if (hMenu == NULL)
        return 0;
    HMENU hBlocks = NULL;
    // Kind 17 shows its menu as loaded: none of the edits below run, and hBlocks stays NULL for
    // the tracking call.
    if (kind != 17) {
        const int blockAt = FindMenuItemByText(hMenu, "加入到板块", FALSE, FALSE);
        hBlocks = blockAt >= 0 ? ::GetSubMenu(hMenu, blockAt) : NULL;
        if (kind == 4 || kind == 5)
            FillIndicatorSubMenus(hMenu, this);
        else if (kind == 3 || kind == 15)
            pPane->GetBackMenuText(reinterpret_cast<LPARAM>(hMenu));  // the pane's own edits
        // The item to check follows the request's openType, so a page without a request gets no
        // check mark.
        if (kind >= 6 && kind <= 9 && pRequest != nullptr)
            CheckIndexChartItem(hMenu, pRequest->openType);
        if (pHost != nullptr)
            pHost->AddViewContextMenuItems(hMenu);
        // The stock information item needs a single stock with a code. It goes when there is no
        // request or the code is empty, for pane kind 5, and for an index market.
        if (pRequest == nullptr || pRequest->stock.GetCode().IsEmpty() || kind == 5 || IsIndexMarketWord(market))
            ::DeleteMenu(hMenu, kCmdStockInfo, MF_BYCOMMAND);
        RetitleSelfBlockItem(hMenu, pRequest != nullptr && IsInSelfBlock(&pRequest->stock));
        if (menuId == static_cast<int>(kCmdBottomPaneMenu))
            InsertTradeItems(hMenu, false && nTrade != 0);  // the trading bar is not part of this program
    }
    // hBlocks goes along as a handle of its own, NULL when the block item was not found, so the
    // tracking code need not search for the caption again.
    TrackPageMenu(pFrame, hMenu, hBlocks, pRequest, point);
    return 1;
}
