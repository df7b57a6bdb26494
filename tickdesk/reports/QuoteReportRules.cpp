/*
 * Answers fixed questions about the quote report from constants and request bytes, with no state
 * that changes between calls.
 */
#include "tickdesk/reports/QuoteReportRules.h"
#include <cstring>
#include "tickdesk/reports/OpenRequestFields.h"

CString GetQuoteReportTitle(MarketType word)
{
    switch (word) {
    case 0x1101:
        return "上海Ａ股报价表";
    case 0x1102:
        return "上海Ｂ股报价表";
    case 0x1103:
        return "上海国债报价表";
    case 0x1201:
        return "深圳Ａ股报价表";
    case 0x1202:
        return "深圳Ｂ股报价表";
    case 0x1203:
        return "深圳国债报价表";
    default:
        return CString();
    }
}

const std::vector<int>& GetQuoteReportDefaultColumns()
{
    // Built on the first call; later calls return a reference to the same vector.
    static const std::vector<int> columns = {10075, 10058, 10047, 10076, 10048, 10049, 10050, 10051, 10052, 10053,
                                             10054, 10055, 10056, 10057, 10067, 10122, 10070, 10059, 10060};
    return columns;
}

bool IsSameMarketReopen(const void* current, const void* request, bool hasDataRows)
{
    if (current == nullptr || request == nullptr || !hasDataRows)
        return false;
    // Tested before the comparison, so a block request never counts as the same market, even when
    // its bytes are identical.
    if (IsBlockOpenKind(ReadOpenKind(request)))
        return false;
    // A difference in any of the 72 bytes makes it a new request.
    return std::memcmp(current, request, kOpenRequestSize) == 0;
}

std::vector<int> GetExtraCategories(MarketType word)
{
    if (word == 0x1201)
        return {6, 11};
    return {};
}
