// How a report table reaches the page frame without building on it: the frame puts in
// place who the active page frame is and how it collects the requesters of its pages; the
// requests themselves go to the dispatcher of the chart objects.
#pragma once
#include <vector>

class CWnd;
class StockEntry;

// The active page frame, or null.
using GridActiveFrameHandler = CWnd* (*)();
void SetGridActiveFrameHandler(GridActiveFrameHandler handler);
GridActiveFrameHandler GetGridActiveFrameHandler();
CWnd* GetGridActiveFrame();

// Appends further stocks of the frame's pages whose quotes the servers should push.
using GridOwnerCollector = void (*)(CWnd* frame, std::vector<StockEntry*>& stocks);
void SetGridOwnerCollector(GridOwnerCollector collector);
void CollectGridOwners(CWnd* frame, std::vector<StockEntry*>& stocks);
