/*
 * Keeps two function pointers that connect the grid to the page frame without a build dependency
 * on it. Until they are set, the active frame is null and collecting owners adds nothing, so
 * callers need not check for an installed handler.
 */
#include "tickdesk/grid/GridRequestRoad.h"
#include "shared/market/SeamRegistry.h"

namespace {
GridActiveFrameHandler g_activeFrame = nullptr;
GridOwnerCollector g_ownerCollector = nullptr;
}  // namespace

ZQ_SEAM(GridActiveFrameHandler);
void SetGridActiveFrameHandler(GridActiveFrameHandler handler) { ZQ_SEAM_SET(GridActiveFrameHandler, handler); g_activeFrame = handler; }
GridActiveFrameHandler GetGridActiveFrameHandler() { return g_activeFrame; }
CWnd* GetGridActiveFrame() { return g_activeFrame != nullptr ? g_activeFrame() : nullptr; }

ZQ_SEAM(GridOwnerCollector);
void SetGridOwnerCollector(GridOwnerCollector collector) { ZQ_SEAM_SET(GridOwnerCollector, collector); g_ownerCollector = collector; }

void CollectGridOwners(CWnd* frame, std::vector<StockEntry*>& stocks)
{
    // A null frame is filtered out here, so the collector is only called with a real one; stocks
    // is otherwise left as it was.
    if (frame != nullptr && g_ownerCollector != nullptr)
        g_ownerCollector(frame, stocks);
}
