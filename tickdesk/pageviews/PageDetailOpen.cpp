/*
 * Opens a security in the detail page, as trade detail or price table. Both entry points share
 * OpenDetailKind, which chooses a request, has FillDetailRequest adapt it to the kind and passes
 * it to the page.
 */
#include "tickdesk/pageviews/PageDetailOpen.h"
#include "shared/market/StockEntry.h"
#include "tickdesk/reports/DetailRequest.h"

namespace {

int OpenDetailKind(ChartCommandPage& page, ChartCommandPage* other, const ChartOpenRequest* given, int kind)
{
    ChartOpenRequest request;
    if (given != nullptr) {
        request = *given;
    } else {
        ChartCommandFrames* frames = GetChartCommandFrames();
        ChartCommandPage* source = other != nullptr ? other : frames != nullptr ? frames->MainCutPageOf(page) : nullptr;
        if (source == nullptr)
            return 0;
        // Work goes on in a copy, so the source page's own request stays unchanged; its current
        // stock, when there is one, replaces the request's.
        request = source->OpenRequest();
        if (const StockEntry* stock = source->CurrentStock())
            request.stock = stock->key;
    }
    if (FillDetailRequest(&request, kind) == 0)
        return 0;
    // The opened result is not looked at: a qualifying request counts as handled even when no page
    // took it.
    page.OpenInPageType(kDetailPageType, request);
    return kHandledNoResult;
}

}  // namespace

int FillDetailRequest(ChartOpenRequest* request, int kind)
{
    if (kind != kDetailKindTrade && kind != kDetailKindPriceTable)
        return 0;
    return NormaliseDetailRequest(request, kind);
}

int OpenInQuotePage(ChartCommandPage& page, ChartCommandPage* other, const ChartOpenRequest* request)
{
    return OpenDetailKind(page, other, request, kDetailKindTrade);
}

// The price table is a detail table too: the detail page shows it, as the detail kind says.
int OpenInTopPage(ChartCommandPage& page, ChartCommandPage* other, const ChartOpenRequest* request)
{
    return OpenDetailKind(page, other, request, kDetailKindPriceTable);
}
