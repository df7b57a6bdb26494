#include "tickdesk/pageviews/PageMenuCommands.h"
#include "chartlib/objects/ChartOpenRequest.h"
#include "chartlib/objects/CutBase.h"
#include "chartlib/settings/SharedFormulaBuild.h"
#include "platform/classlib/FrameWnd.h"
#include "tickdesk/globals/InProcessMessages.h"
#include "tickdesk/globals/RegisteredMessages.h"
#include "tickdesk/pageviews/FavouriteGroups.h"
#include "tickdesk/pageviews/PageFrameHost.h"
#include "tickdesk/pageviews/UserStockMenu.h"
#include "tickdesk/pageviews/ViewCutPage.h"

namespace {

constexpr int kTechnicalFormula = 1;

// The drag data carries an address: it goes only to the active frame of this process.
int SendToActiveFrame(WPARAM code, const void* data)
{
    CFrameWnd* pFrame = GetActivePageFrame();
    if (pFrame == nullptr || pFrame->GetSafeHwnd() == NULL || data == nullptr)
        return 0;
    SendInProcess(pFrame->GetSafeHwnd(), GetRegisteredMessageId(kMsgCompileDragData), code,
                  reinterpret_cast<LPARAM>(data));
    return 1;
}

}  // namespace

int RunFavouriteGroupCommand(UINT nId)
{
    if (nId < kCmdFavouriteGroupFirst || nId > kCmdFavouriteGroupLast)
        return 0;
    const CString name = FavouriteNameAt(static_cast<int>(nId - kCmdFavouriteGroupFirst));
    if (name.IsEmpty())
        return 0;
    return SendToActiveFrame(kDragFavouriteGroup, static_cast<LPCSTR>(name));
}

int RunMaGroupCommand(UINT nId)
{
    if (nId < kCmdMaGroupFirst || nId >= kCmdMaGroupLast)
        return 0;
    CString name = "MA";
    if (nId > kCmdMaGroupFirst)
        name.Format("MA%u", nId - kCmdMaGroupFirst);
    return SendToActiveFrame(kDragMaFormula, FindExpressionByName(name, kTechnicalFormula));
}

int RunPaneMenuCommand(CViewCutPage* pPage, UINT nId)
{
    CCutBase* pPane = pPage != nullptr ? pPage->GetActivePane() : nullptr;
    if (pPane == nullptr)
        return 0;
    pPane->OnCommand(nId, 0);
    return 1;
}

void UpdateTradeDetailCommand(CViewCutPage* pPage, CCmdUI* pCmdUI)
{
    if (pPage == nullptr || pCmdUI == nullptr)
        return;
    const ChartOpenRequest* pRequest = pPage->GetOpenRequest();
    if ((pCmdUI->m_nID == 28402 || pCmdUI->m_nID == 28407) && pRequest != nullptr && pRequest->openType == 144)
        pCmdUI->Enable(FALSE);
}

int RunUserStockKey(CViewCutPage* pPage, UINT nKey)
{
    if (pPage == nullptr || (nKey != VK_F9 && nKey != VK_F10 && nKey != VK_F11))
        return 0;
    const ChartOpenRequest* pRequest = pPage->GetOpenRequest();
    const CString code = pRequest != nullptr ? pRequest->stock.GetCode() : CString();
    return nKey == VK_F9 ? ExecUserStockMenuCommand(code) : ExecUserStockMenuItem(code);
}

int OpenPageUserStockItems(LPCSTR lpszCode) { return ExecUserStockMenuItem(lpszCode); }
