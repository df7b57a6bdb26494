/*
 * Settles which detail table a request opens, from its key, market type and present open type, and
 * passes requests on to the opener put in place.
 */
#include "tickdesk/reports/DetailRequest.h"
#include "shared/market/SeamRegistry.h"
#include "shared/market/MarketType.h"

namespace {
DetailPageOpener& Opener()
{
    static DetailPageOpener opener;
    return opener;
}
}  // namespace

int NormaliseDetailRequest(ChartOpenRequest* request, int key)
{
    if (request == nullptr || request->openType == 144)
        return 0;
    const bool index = IsIndexMarketType(request->key.type);
    int& type = request->openType;
    // Taken before the rewriting below, because type is a reference into the request.
    const bool technical = type == 36 || type == 101 || type == 105;
    if (key == kDetailKeyF2) {
        type = index ? kOpenIndexFiveMinuteDetail : kOpenPriceTable;
    } else if (key == kDetailKeyF1) {
        type = technical ? kOpenDailyDetail : index ? kOpenIndexMinuteDetail : kOpenTickDetail;
    } else if (index) {
        // Without a key, the five-minute table and the price table stand in for each other: an
        // index request of 98 becomes 103, a stock request of 103 becomes 98.
        if (type == 98)
            type = kOpenIndexFiveMinuteDetail;
        else if (type != 101 && type != 102 && type != 103)
            type = kOpenIndexMinuteDetail;
    } else {
        if (type == 100 || type == 102)
            type = kOpenTickDetail;
        else if (type == 103)
            type = kOpenPriceTable;
        else if (type != 97 && type != 98 && type != 99 && type != 101 && type != 104)
            type = kOpenTickDetail;
    }
    return 1;
}

ZQ_SEAM(DetailPageOpener);
void SetDetailPageOpener(DetailPageOpener opener) { ZQ_SEAM_SET(DetailPageOpener, opener); Opener() = std::move(opener); }

// False when no opener is set, as well as when the opener declines.
bool OpenDetailPage(const ChartOpenRequest& request) { return Opener() && Opener()(request); }
