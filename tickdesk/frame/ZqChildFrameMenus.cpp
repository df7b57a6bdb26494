// What the page views' context and user stock menus ask of the page frame.
#include "tickdesk/frame/ActiveChildFrame.h"
#include "tickdesk/frame/MarketCommands.h"
#include "tickdesk/frame/ZqChildFrame.h"
#include "tickdesk/pageviews/UserStockMenu.h"

namespace {

// The user's stock-menu addresses open in the active frame's information browser.
class FrameUserStockMenuHost : public UserStockMenuHost {
public:
    void OpenInfoAddress(LPCSTR lpszAddress) override
    {
        if (CZqChildFrame* pFrame = GetActiveChildFrame())
            pFrame->ExecuteInfoItem(lpszAddress, "", "");
    }
};

FrameUserStockMenuHost g_userStockMenuHost;
const bool g_userStockMenuHostSet = (SetUserStockMenuHost(&g_userStockMenuHost), true);

}  // namespace

int CZqChildFrame::MapMarketMenuId(int nBaseId, int nClass) { return GetMarketCommandId(nBaseId, nClass); }
