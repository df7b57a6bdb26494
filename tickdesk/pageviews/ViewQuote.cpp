#include "tickdesk/pageviews/ViewQuote.h"
#include "shared/market/StockEntry.h"
#include "tickdesk/pageviews/GraphAnalysisOpen.h"

namespace {
constexpr int kStockCommand = 4096;
constexpr int32_t kNoticeWord = 4097;
}  // namespace

IMPLEMENT_DYNCREATE(CViewQuote, CViewCutPage)

CViewQuote::CViewQuote() {}

CVelCoolTab* CViewQuote::ShowTabStrip(int nFlags, CVelCoolTab* pStrip)
{
    // View mode 2 shows the chart alone.
    return CViewCutPage::ShowTabStrip(GetViewMode() == 2 ? 0 : nFlags, pStrip);
}

int CViewQuote::OpenGraphAnalysis(const ChartOpenRequest* pRequest)
{
    ChartOpenRequest request = *GetOpenRequest();
    if (pRequest != nullptr)
        request.stock = pRequest->stock;
    OpenChart(request, 1, 1, 0, 0);
    RelayoutAll();
    return 0;
}

int CViewQuote::HandleStockCommand(int nCode, const StockEntry* pStock)
{
    if (nCode != kStockCommand || pStock == nullptr || pStock->key.type == kNoticeWord)
        return 0;
    const StockEntry* pShown = GetCurrentStock(0);
    if (pShown != nullptr && (pShown->key.type & 0xF000) != (pStock->key.type & 0xF000))
        return kStockCommand;
    return KeyDownDefault(VK_RETURN, kStockCommand, 0);
}
