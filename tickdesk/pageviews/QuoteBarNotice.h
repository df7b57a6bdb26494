// What a quote page tells the frame's quote bar (4097) when the stock of its chart changes.
// The bar implements it; a frame hands its bars out through PageFrameHost::GetFrameBar.
#pragma once
#include <windows.h>

struct ChartOpenRequest;
class StockEntry;

constexpr UINT kQuoteBarId = 4097;

class QuoteBarNotice {
public:
    virtual ~QuoteBarNotice() = default;
    // The page's current stock (null when it shows none) and its request.
    virtual void ShowPageStock(const StockEntry* pStock, const ChartOpenRequest& request) = 0;
};
