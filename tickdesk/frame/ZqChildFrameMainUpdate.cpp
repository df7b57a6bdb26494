// The menu and button states of the main commands and the block commands.
#include "chartlib/objects/ChartOpenRequest.h"
#include "chartlib/settings/PublicData.h"
#include "platform/classlib/CmdUI.h"
#include "platform/classlib/WinApp.h"
#include "shared/market/CommDataManager.h"
#include "shared/market/MarketType.h"
#include "tickdesk/frame/BlockMenus.h"
#include "tickdesk/frame/FrameDragServices.h"
#include "tickdesk/frame/MainCommandServices.h"
#include "shared/market/StockEntry.h"
#include "chartlib/objects/CutBase.h"
#include "tickdesk/frame/ZqChildFrame.h"
#include "tickdesk/pageviews/ViewCutPage.h"

namespace {

constexpr int kDealDetailOpenType = 144;
const UINT kEnabledWithoutPage[] = {30007, 30104, 30135, 30136, 30138, 30208,
                                     30219, 30222, 30223, 30224, 30227, 30255};

int OpenTypeOf(CViewCutPage* pPage)
{
    const ChartOpenRequest* pRequest = pPage != nullptr ? pPage->GetOpenRequest() : nullptr;
    return pRequest != nullptr ? pRequest->openType : 0;
}

// The market word of the stock shown: the table's current row on a table page, else the
// open request's.
MarketType ShownStockType(CViewCutPage* pPage)
{
    if (pPage->IsTableMode()) {
        const StockEntry* pRow = pPage->GetSelectedStock();
        return pRow != nullptr ? pRow->key.type : 0;
    }
    const ChartOpenRequest* pRequest = pPage->GetOpenRequest();
    return pRequest != nullptr ? pRequest->stock.type : 0;
}

bool IsExportOpenType(int type)
{
    switch (type) {
    case 96: case 105: case 117: case 153: case 161: case 162: case 163:
        return true;
    default:
        return (type >= 130 && type <= 133) || (type >= 16 && type <= 40);
    }
}

}  // namespace

void CZqChildFrame::OnUpdateMainCommand(CCmdUI* pCmdUI)
{
    const UINT id = pCmdUI->m_nID;
    CViewCutPage* pPage = GetActiveCutPage();
    MainCommandServices& services = GetMainCommandServices();
    const uint32_t display = GetPublicData()->m_displayFlags[0];
    if (id == 30206) {
        // Only an item of a menu with items carries a text.
        if (pCmdUI->m_hMenu == NULL || ::GetMenuItemCount(pCmdUI->m_hMenu) > 0)
            pCmdUI->SetText((display & 0x100) ? "关闭全屏显示\tALT+ENTER" : "全屏显示\tALT+ENTER");
        return;
    }
    if (id == 30215) {
        pCmdUI->Enable(GetCommDataManager().GetActiveChannels() > 0);
        return;
    }
    if (pPage != nullptr && services.UpdatePageCommand(pPage, pCmdUI))
        return;
    if (pPage == nullptr) {
        for (UINT enabled : kEnabledWithoutPage) {
            if (enabled == id) {
                pCmdUI->Enable(TRUE);
                return;
            }
        }
        pCmdUI->Enable(FALSE);
        return;
    }
    if (UpdateFrameWideCommand(pCmdUI))
        return;
    UpdatePageRule(pCmdUI, pPage);
}

bool CZqChildFrame::UpdateFrameWideCommand(CCmdUI* pCmdUI)
{
    MainCommandServices& services = GetMainCommandServices();
    const uint32_t display = GetPublicData()->m_displayFlags[0];
    const auto visible = [](CWnd* pWnd) { return pWnd != nullptr && pWnd->IsWindow() && (pWnd->GetStyle() & WS_VISIBLE) != 0; };
    switch (pCmdUI->m_nID) {
    case 30006:
    case 30007:
    case 30094:
        pCmdUI->SetCheck(services.IsMainFrameBarVisible(pCmdUI->m_nID) ? 1 : 0);
        return true;
    case 30008: {
        CWnd* pStatus = GetMainStatusBar();
        CWnd* pTicker = services.GetTickerWindow();
        if (pStatus == nullptr || pTicker == nullptr)
            return true;
        pCmdUI->Enable(visible(pStatus));
        pCmdUI->SetCheck(visible(pStatus) && visible(pTicker) ? 1 : 0);
        return true;
    }
    case 30009:
        pCmdUI->SetCheck(visible(GetMainStatusBar()) ? 1 : 0);
        return true;
    case 30022:
        pCmdUI->SetCheck(IsAlarmOn() ? 1 : 0);
        return true;
    case 30012:
        pCmdUI->SetCheck(AfxGetMainWnd() != nullptr ? 1 : 0);
        return true;
    case 30135:
        pCmdUI->SetCheck(GetExRightsMode() == 1 ? 1 : 0);
        return true;
    case 30136:
        pCmdUI->SetCheck((display & 0x80000) ? 1 : 0);
        return true;
    case 30138:
        pCmdUI->SetCheck((display & 0x40000) ? 0 : 1);
        return true;
    case 30184: {
        CWnd* pRightBar = GetDlgItem(4096);
        const bool shown = pRightBar != nullptr ? visible(pRightBar) : (display & 0x80) != 0;
        pCmdUI->SetText(shown ? "隐藏右边信息栏" : "显示右边信息栏");
        return true;
    }
    case 30334:
        RebuildUserStockMenu(pCmdUI);
        return true;
    default:
        return false;
    }
}

void CZqChildFrame::UpdatePageRule(CCmdUI* pCmdUI, CViewCutPage* pPage)
{
    const UINT id = pCmdUI->m_nID;
    MainCommandServices& services = GetMainCommandServices();
    const int kind = GetFrameDragServices().GetChartKind(pPage);
    const bool kLine = kind == 4 || kind == 5;
    const int openType = OpenTypeOf(pPage);
    CCutBase* pPane = pPage->GetActivePane();
    if (id >= 30054 && id <= 30063) {
        pCmdUI->SetCheck(pPage->GetPeriod() == static_cast<int>(id) - 30053 ? 1 : 0);
        return;
    }
    if ((id >= 30147 && id <= 30157)) {
        pCmdUI->Enable(kind == 3 || kind == 4 || kind == 15);
        return;
    }
    if (id >= 30292 && id <= 30320) {
        pCmdUI->Enable(kLine);
        return;
    }
    switch (id) {
    case 30011:
        pCmdUI->Enable(kLine);
        pCmdUI->SetCheck(kLine && (GetPublicData()->m_displayFlags[0] & 0x200) ? 1 : 0);
        return;
    case 30013:
        pCmdUI->Enable(pPane != nullptr);
        pCmdUI->SetText(services.IsAutoSwitchRunning(pPage) ? "停止自动换页" : "自动换页");
        return;
    case 30066:
    case 30067:
        pCmdUI->Enable(openType != kDealDetailOpenType);
        return;
    case 30073:
    case 30084:
    case 30134:
        pCmdUI->Enable(kLine);
        return;
    case 30191:
        pCmdUI->Enable(kLine);
        pCmdUI->SetCheck(kLine && services.TestViewFlags(pPage, 0x8000) != 0 ? 1 : 0);
        return;
    case 30083:
        pCmdUI->Enable(services.GetPageStock(pPage) != nullptr);
        return;
    case 30087:
    case 30284:
    case 30285: {
        const MarketType group = static_cast<MarketType>(ShownStockType(pPage) & 0xFFF0);
        pCmdUI->Enable(group != 0x1400 && group != 0x1800 && group != 0x2400 && group != 0x2800);
        return;
    }
    case 30222:
        pCmdUI->Enable(openType != kDealDetailOpenType && !kLine);
        return;
    case 30223:
        if (kind == 3)
            pCmdUI->Enable(pPane != nullptr && pPane->TestStyle(0x400000 | 0x200000) != 0);
        else
            pCmdUI->Enable(kind < 6 || kind > 9);
        return;
    case 30224: {
        const MarketType word = ShownStockType(pPage);
        const MarketType group = static_cast<MarketType>(word & 0xFF00);
        if (openType == kDealDetailOpenType)
            pCmdUI->Enable(FALSE);
        else
            pCmdUI->Enable((group != 0x1100 && group != 0x1200) || (word & 0xF) != 0);
        return;
    }
    case 30234: {
        const MarketType word = ShownStockType(pPage);
        pCmdUI->Enable((word & 0xF000) == 0x1000 && !IsIndexMarketType(word));
        return;
    }
    case 30248:
        if (kind == 3 && pPane != nullptr)
            pCmdUI->Enable(pPane->TestStyle(0x400000) == 0);
        else
            pCmdUI->Enable(kind == 4);
        return;
    case 30250:
        pCmdUI->Enable(IsExportOpenType(openType));
        return;
    case 30280:
        pCmdUI->Enable(kind >= 3 && kind <= 9);
        return;
    case 30281:
        pCmdUI->Enable(kLine);
        return;
    default:
        return;
    }
}

void CZqChildFrame::OnUpdateBlockCommand(CCmdUI* pCmdUI)
{
    const UINT id = pCmdUI->m_nID;
    if (id == 26263) {
        FillSystemBlockMenu(pCmdUI);
        return;
    }
    CViewCutPage* pPage = GetActiveCutPage();
    if (pPage == nullptr)
        return;
    if (id >= 27818 && id <= 27868 && GetFrameDragServices().GetChartKind(pPage) == 15) {
        pCmdUI->SetCheck(static_cast<int>(id) == m_nBlockCommand ? 1 : 0);
        return;
    }
    if (id == 26233 && OpenTypeOf(pPage) == kDealDetailOpenType) {
        pCmdUI->Enable(FALSE);
        return;
    }
    if (id >= 27321 && id <= 27331 && OpenTypeOf(pPage) == 272) {
        pCmdUI->SetCheck((id | 0x100) == pPage->GetOpenRequest()->subType ? 1 : 0);
        return;
    }
}

void CZqChildFrame::OnUpdateBlockMenus(CCmdUI* pCmdUI)
{
    const UINT id = pCmdUI->m_nID;
    if (id < 41223 || id > 41225 || pCmdUI->m_hMenu == NULL)
        return;
    static const char* const kFiles[] = {"block.1", "block.2", "block.3"};
    const HMENU hMenu = pCmdUI->m_hMenu;
    // The placeholder goes only when a name took its place.
    if (AppendBlockFileItems(hMenu, kFiles[id - 41223], id) > 0)
        ::DeleteMenu(hMenu, pCmdUI->m_nIndex, MF_BYPOSITION);
}
