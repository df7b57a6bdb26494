#include "tickdesk/grid/GridRequestRoad.h"

namespace {
GridActiveFrameHandler g_activeFrame = nullptr;
GridOwnerCollector g_ownerCollector = nullptr;
}  // namespace

void SetGridActiveFrameHandler(GridActiveFrameHandler handler) { g_activeFrame = handler; }
GridActiveFrameHandler GetGridActiveFrameHandler() { return g_activeFrame; }
CWnd* GetGridActiveFrame() { return g_activeFrame != nullptr ? g_activeFrame() : nullptr; }

void SetGridOwnerCollector(GridOwnerCollector collector) { g_ownerCollector = collector; }

void CollectGridOwners(CWnd* frame, std::vector<StockEntry*>& stocks)
{
    if (frame != nullptr && g_ownerCollector != nullptr)
        g_ownerCollector(frame, stocks);
}
