// A stand-in page frame for the tool dialogs: category ranges from the market tables, a frame
// window and page that record what reaches them, a recorded wizard key.
#pragma once
#include <windows.h>
#include <string>
#include <vector>
#include "formula/engine/DragStockInfo.h"
#include "formula/engine/StockPickRequest.h"
#include "platform/classlib/InProcessMessage.h"
#include "platform/classlib/Wnd.h"
#include "shared/market/MarketInfo.h"
#include "shared/market/MarketTables.h"
#include "tickdesk/tools/ToolFrameServices.h"

class TableToolServices : public ToolFrameServices {
public:
    TableToolServices() { previous = SetToolFrameServices(this); }
    ~TableToolServices() override { SetToolFrameServices(previous); }

    // Appends to stocks without emptying it. An unknown market adds nothing and gives 0.
    int GetRangeStocks(const StockPickRequest& request, int* pCount, CPtrArray& stocks) override
    {
        ++rangeCalls;
        lastRange = request;
        int count = 0;
        if (MarketInfo* market = GetMarketInfo(request.key.type)) {
            const int first = GetCategoryFirstIndex(request.key.type);
            const int n = GetCategoryStockCount(request.key.type);
            // Two limits hold: the category's end and the market's stock count. With first 10, n 5
            // and 12 stocks in the market, only 10 and 11 are read. Empty entries are skipped, so
            // the count can be below n.
            for (int i = first; i < first + n && i < market->GetStockCount(); ++i)
                if (StockEntry* stock = market->GetStock(i)) {
                    stocks.Add(stock);
                    ++count;
                }
        }
        // The count goes out both ways, and a caller may pass null for the pointer.
        if (pCount != nullptr)
            *pCount = count;
        return count;
    }
    CWnd* GetActiveFrame() override { return frame; }
    CWnd* GetActiveCutPage() override { return page; }
    const StockEntry* GetActivePageStock() override { return pageStock; }
    // Returns NULL until a test sets wizard, but the key is recorded either way.
    HWND PassKeyToExpressWindow(CWnd*, const MSG* pMsg) override
    {
        keys.push_back(pMsg->wParam);
        return wizard;
    }
    void RunFrameCommand(UINT nCommand) override { commands.push_back(nCommand); }

    ToolFrameServices* previous = nullptr;
    CWnd* frame = nullptr;
    CWnd* page = nullptr;
    const StockEntry* pageStock = nullptr;
    HWND wizard = NULL;
    int rangeCalls = 0;
    StockPickRequest lastRange;
    std::vector<WPARAM> keys;
    std::vector<UINT> commands;
};
