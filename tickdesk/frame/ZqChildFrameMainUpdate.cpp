// The menu and button states of the main commands and the block commands.
#include "chartlib/objects/ChartOpenRequest.h"
#include "chartlib/settings/PublicData.h"
#include "platform/classlib/CmdUI.h"
#include "shared/market/CommDataManager.h"
#include "shared/market/MarketType.h"
#include "tickdesk/frame/BlockMenus.h"
#include "tickdesk/frame/FrameDragServices.h"
#include "tickdesk/frame/MainCommandServices.h"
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

}  // namespace

void CZqChildFrame::OnUpdateMainCommand(CCmdUI* pCmdUI)
{
    const UINT id = pCmdUI->m_nID;
    CViewCutPage* pPage = GetActiveCutPage();
    const uint32_t display = GetPublicData()->m_displayFlags[0];
    if (id == 30206) {
        pCmdUI->SetText((display & 0x100) ? "关闭全屏显示\tALT+ENTER" : "全屏显示\tALT+ENTER");
        return;
    }
    if (id == 30215) {
        pCmdUI->Enable(GetCommDataManager().GetActiveChannels() > 0);
        return;
    }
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
    const int kind = GetFrameDragServices().GetChartKind(pPage);
    switch (id) {
    case 30011:
        pCmdUI->Enable(kind == 4 || kind == 5);
        pCmdUI->SetCheck((kind == 4 || kind == 5) && (display & 0x200) ? 1 : 0);
        return;
    case 30013:
        pCmdUI->SetText(GetMainCommandServices().IsAutoSwitchRunning(pPage) ? "停止自动换页" : "自动换页");
        return;
    case 30066:
    case 30067:
        pCmdUI->Enable(OpenTypeOf(pPage) != kDealDetailOpenType);
        return;
    case 30135:
        pCmdUI->SetCheck(GetExRightsMode() == 1 ? 1 : 0);
        return;
    case 30136:
        pCmdUI->SetCheck((display & 0x80000) ? 1 : 0);
        return;
    case 30138:
        pCmdUI->SetCheck((display & 0x40000) ? 0 : 1);
        return;
    case 30184:
        pCmdUI->SetText((display & 0x80) ? "隐藏右边信息栏" : "显示右边信息栏");
        return;
    case 30222:
        pCmdUI->Enable(OpenTypeOf(pPage) != kDealDetailOpenType && kind != 4 && kind != 5);
        return;
    case 30234: {
        const ChartOpenRequest* pRequest = pPage->GetOpenRequest();
        const MarketType word = pRequest != nullptr ? pRequest->stock.type : 0;
        pCmdUI->Enable((word & 0xF000) == 0x1000 && !IsIndexMarketType(word));
        return;
    }
    default:
        return;
    }
}

void CZqChildFrame::OnUpdateBlockCommand(CCmdUI* pCmdUI)
{
    const UINT id = pCmdUI->m_nID;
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
