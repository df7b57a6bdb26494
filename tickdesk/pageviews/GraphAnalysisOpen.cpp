/*
 * Reopens a page as a graph analysis chart from a changed copy of its open request. The chart type
 * follows from the stock, so the stock is replaced first; the stock list is copied before opening
 * and set again afterwards, ahead of the data request.
 */
#include "tickdesk/pageviews/GraphAnalysisOpen.h"
#include <vector>
#include "chartlib/panes/CutRMainManager.h"
#include "tickdesk/pageviews/CutPageCommandTarget.h"
#include "tickdesk/pageviews/ViewCutPage.h"

namespace {
constexpr uint32_t kDayPeriod = 6;
constexpr uint32_t kOwnBoxMode = 1u << 16;
}  // namespace

int32_t GraphAnalysisOpenType(MarketType word)
{
    const uint32_t m = word;
    const uint32_t category = m & 0xF;
    // 0x1100 and 0x110E give 36; 0x1101 and 0x1000 give 105.
    return m >= 0x1000 && m <= 0x1FFF && (m & 0x0F00) != 0 && (category == 0 || category == 0xE) ? 36 : 105;
}

int OpenGraphAnalysis(CViewCutPage& page, const ChartOpenRequest* pRequest, bool bDayPeriod)
{
    ChartOpenRequest request = *page.GetOpenRequest();
    if (pRequest != nullptr)
        request.stock = pRequest->stock;
    request.openType = GraphAnalysisOpenType(request.stock.type);
    // Sub type 0x12345678 becomes 0x12015606.
    if (bDayPeriod)
        request.subType = (request.subType & 0xFF00FF00u) | kOwnBoxMode | kDayPeriod;
    const std::vector<StockKey> stocks = page.GetStepStocks();
    page.SetOpenRequest(request);
    // The qualified name bypasses virtual dispatch; a plain call would come back here.
    page.CZqView::OpenChart(request, 1, 1, 0, 0);  // the pages route their OpenChart here
    if (auto* pColumn = dynamic_cast<CCutRMainManager*>(page.GetRightGroup()))
        pColumn->SetTitle(kGraphAnalysisTitle);
    page.RelayoutAll();
    if (page.IsWindow())
        page.Invalidate(FALSE);
    if (!stocks.empty()) {
        CutPageCommandTarget target(&page);
        target.SetStockList(stocks, -1);
    }
    page.RequestData();
    return 0;
}
