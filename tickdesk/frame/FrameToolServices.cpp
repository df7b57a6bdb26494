#include "tickdesk/frame/FrameToolServices.h"
#include "formula/engine/StockPickRequest.h"
#include "tickdesk/frame/ActiveChildFrame.h"
#include "tickdesk/frame/CommNotifyWindowList.h"
#include "tickdesk/frame/ExpressWindow.h"
#include "tickdesk/frame/FrameDragServices.h"
#include "tickdesk/frame/FrameServices.h"
#include "tickdesk/frame/MainCommandServices.h"
#include "tickdesk/frame/RequestRoad.h"
#include "tickdesk/frame/ZqChildFrame.h"
#include "tickdesk/pageviews/TableBaseWnd.h"
#include "tickdesk/pageviews/ViewCutPage.h"
#include "tickdesk/grid/SelfSelectedCodes.h"
#include "tickdesk/grid/ZqGridTable.h"
#include "tickdesk/pageviews/CutPageCommandTarget.h"
#include "tickdesk/tools/ToolFrameServices.h"

namespace {

class FrameToolServices : public ToolFrameServices {
public:
    HWND PassKeyToExpressWindow(CWnd* pDialog, const MSG* pMsg) override
    {
        return ::PassKeyToExpressWindow(pDialog, pMsg, m_typed);
    }
    void SendRequestToServer(const void* packet, int length, uint32_t flags, int serverKind) override
    {
        ::SendRequestToServer(packet, length, flags, serverKind);
    }
    int GetRangeStocks(const StockPickRequest& request, int* pCount, CPtrArray& stocks) override
    {
        CZqChildFrame* pFrame = GetActiveChildFrame();
        if (pFrame == nullptr)
            return ToolFrameServices::GetRangeStocks(request, pCount, stocks);
        return pFrame->GetRangeStocks(&request, pCount, &stocks);
    }
    CWnd* GetActiveFrame() override { return GetActiveChildFrame(); }
    CWnd* GetActiveCutPage() override { return ActivePage(); }
    const StockEntry* GetActivePageStock() override
    {
        CViewCutPage* pPage = ActivePage();
        return pPage != nullptr ? GetMainCommandServices().GetPageStock(pPage) : nullptr;
    }
    int CollectActiveTableStocks(int nKind, CPtrArray& stocks) override
    {
        CViewCutPage* pPage = ActivePage();
        CTableBaseWnd* pTable = pPage != nullptr ? pPage->GetTableWnd() : nullptr;
        if (pTable == nullptr || pTable->GetSafeHwnd() == NULL)
            return 0;
        std::vector<const StockEntry*> rows;
        pTable->CollectStocks(rows, nKind);
        for (const StockEntry* pStock : rows)
            stocks.Add(const_cast<StockEntry*>(pStock));
        return static_cast<int>(rows.size());
    }
    void RunFrameCommand(UINT nCommand) override
    {
        if (CZqChildFrame* pFrame = GetActiveChildFrame(); pFrame != nullptr && pFrame->GetSafeHwnd() != NULL)
            pFrame->SendMessage(WM_COMMAND, nCommand, 0);
    }
    void AddNotifyWindow(CWnd* pWnd) override { ::AddNotifyWindow(pWnd); }
    void RemoveNotifyWindow(CWnd* pWnd) override { ::RemoveNotifyWindow(pWnd); }
    CWnd* OpenStockAnalysisPage(const StockEntry* pStock) override
    {
        return GetFrameDragServices().OpenStockAnalysisPage(pStock);
    }
    int ShowErrorPrompt(LPCSTR lpszText) override { return ::ShowErrorPrompt(lpszText); }
    void ReloadSelfSelectedCodes() override { LoadSelfSelectedCodeMap(); }
    uint8_t* BuildQuoteListRequest(const std::vector<const StockEntry*>& stocks, uint8_t sequence,
                                   uint32_t requester, int* pLength) override
    {
        return ::BuildStockListRequest(stocks, sequence, pLength, requester, nullptr);
    }
    void OpenStockChart(const StockEntry* pStock, bool bTechnical) override
    {
        CViewCutPage* pPage = ActivePage();
        if (pPage == nullptr || pStock == nullptr)
            return;
        if (bTechnical)
            OpenPageTechAnalysis(pPage, pStock);
        else
            OpenPageChartForStock(pPage, pStock, 0);
    }

private:
    static CViewCutPage* ActivePage()
    {
        CZqChildFrame* pFrame = GetActiveChildFrame();
        return pFrame != nullptr ? pFrame->GetActiveCutPage() : nullptr;
    }
    CString m_typed;  // the wizard's text while it is open
};

}  // namespace

void InstallToolFrameServices()
{
    static FrameToolServices services;
    SetToolFrameServices(&services);
}
