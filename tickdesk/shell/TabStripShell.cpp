// The program's side of the tab strips' actions: the active page frame, the HTML page, the
// links handed to the page, the new-page dialog.
#include "formula/engine/DragStockInfo.h"
#include "tickdesk/frame/ActiveChildFrame.h"
#include "tickdesk/frame/FrameServices.h"
#include "tickdesk/frame/ZqChildFrame.h"
#include "tickdesk/globals/InProcessMessages.h"
#include "tickdesk/globals/RegisteredMessages.h"
#include "tickdesk/info/ZqHtmlView.h"
#include "tickdesk/pages/PageTemplates.h"
#include "tickdesk/pages/PagesByName.h"
#include "tickdesk/pageviews/TabStripServices.h"
#include "tickdesk/pageviews/TableWindowMenus.h"
#include "tickdesk/shell/MainFrame.h"

namespace {

constexpr int kHtmlPageType = 30331;
constexpr WPARAM kLinkDragKind = 4105;

class MainFrameTabStripServices : public TabStripServices {
public:
    CWnd* GetActivePageFrame() override { return GetActiveChildFrame(); }
    int OpenHtmlPage(LPCSTR lpszPath) override
    {
        CZqChildFrame* pFrame = FindPageFrame(kHtmlPageType, TRUE);
        CZqBaseView* pView = pFrame != nullptr ? pFrame->GetFrameActiveView() : nullptr;
        if (pView == nullptr || !pView->IsKindOf(RUNTIME_CLASS(CZqHtmlView)))
            return 0;
        static_cast<CZqHtmlView*>(pView)->Navigate(lpszPath);
        return 1;
    }
    int GetLinkOpenMode(LPCSTR lpszKeyword) override { return ::GetLinkOpenMode(lpszKeyword); }
    void SendLinkToActivePage(int nMode, LPCSTR lpszText) override
    {
        CZqChildFrame* pFrame = GetActiveChildFrame();
        if (pFrame == nullptr)
            return;
        DragStockInfo info;
        info.firstWord = nMode;
        info.SetText(lpszText);
        SendInProcess(pFrame->m_hWnd, GetRegisteredMessageId(kMsgCompileDragData), kLinkDragKind,
                      reinterpret_cast<LPARAM>(&info));
    }
    int ShowMarketMenu(int nKind, CPoint point, CWnd* pFrame, const std::vector<uint16_t>& markets,
                       const std::vector<uint16_t>& second, LPCSTR lpszText) override
    {
        const int blockKind = nKind == 512 ? 0x200 : nKind == 768 ? 0x300 : 0;
        return TrackCategoryBlockMenu(blockKind, point.x, point.y, pFrame, markets, second, lpszText);
    }
    int ShowRankingMenu(CPoint point, CWnd* pFrame) override
    {
        return BuildRankingMenu(point.x, point.y, pFrame, nullptr, 0);
    }
    void NewPage() override { SavePageFile("", nullptr); }
    // The page frame's item service, the information page and outside files come with their
    // own windows.
    void ExecuteInfoItem(CWnd*, int, LPCSTR, LPCSTR) override {}
    void OpenInfoUrl(LPCSTR) override {}
    void OpenLinkFile(LPCSTR) override {}
};

MainFrameTabStripServices g_services;

}  // namespace

void ConnectTabStripServices(bool bConnect)
{
    if (bConnect)
        SetTabStripServices(&g_services);
    else if (GetTabStripServices() == &g_services)
        SetTabStripServices(nullptr);
}
