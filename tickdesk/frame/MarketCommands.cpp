/*
 * Turns a base command into its market variant by adding an offset chosen by market class. The
 * class is the caller's own, or with -1 that of the active page's last shown stock.
 */
#include "tickdesk/frame/MarketCommands.h"
#include <algorithm>
#include <iterator>
#include "shared/market/MarketType.h"
#include "tickdesk/frame/ActiveChildFrame.h"
#include "tickdesk/frame/ZqChildFrame.h"
#include "tickdesk/pageviews/ViewCutPage.h"

namespace {

constexpr int kMarketCommands[] = {24100, 24200, 24300, 24310, 24400, 24410, 24500, 24600, 24610};
// Differs from -1, which asks for the active page, and from every masked class, which cannot be
// negative.
constexpr int kNoPage = -2;  // class of "no active page frame or no shown stock"

// The active page's class, kNoPage when there is none to ask.
int ActivePageClass()
{
    CZqChildFrame* pFrame = GetActiveChildFrame();
    if (pFrame == nullptr)
        return kNoPage;
    CViewCutPage* pPage = pFrame->GetActiveCutPage();
    // A frame whose active view is no cut page still gets a class, unlike a missing frame.
    if (pPage == nullptr)
        return kGroupShSz;
    const StockKey* pKey = pPage->GetLastShownStock();
    return pKey != nullptr ? (pKey->type & kMarketGroupMask) : kNoPage;
}

int VariantOffset(int nClass)
{
    switch (nClass) {
    case kGroupShSz:
        return 1;
    case kGroupHongKong:
        return 2;
    case kGroupFutures:
    case kGroupOuter:
    case kGroupQuotes7:
        return 3;
    case kGroupForex:
        return 5;
    default:
        return -1;
    }
}

}  // namespace

int GetActiveMarketClass(int nClass)
{
    if (nClass != -1)
        return nClass;
    const int active = ActivePageClass();
    return active == kNoPage ? 0 : active;
}

int GetMarketCommandId(int nCommand, int nClass)
{
    if (std::find(std::begin(kMarketCommands), std::end(kMarketCommands), nCommand) == std::end(kMarketCommands))
        return nCommand;
    const int marketClass = nClass == -1 ? ActivePageClass() : nClass;
    const int offset = marketClass == kNoPage ? -1 : VariantOffset(marketClass);
    // For example, 24310 with class 0x2000 gives 24310 + 2 = 24312; a negative offset gives -1
    // instead of a command.
    return offset < 0 ? -1 : nCommand + offset;
}
