// The report tables' way to the page frames: finding a page type's frame, passing keys to
// its view, and opening a stock's chart page with the table's stocks to step through.
#pragma once
#include "tickdesk/grid/GridPageServices.h"

class StockAnalysisPages : public GridPageServices {
public:
    CWnd* FindPageFrame(int pageType, BOOL activate) override;
    CWnd* GetFrameActiveView(CWnd* frame) override;
    const StockEntry* GetPageStock(CWnd* page) override;
    int OpenStockAnalysisPage(const StockEntry* stock, CZqGridTable* table, CWnd* ownerPage, int flags) override;
    int NotifyBlockPage(CWnd* ownerPage, const StockEntry* stock, int flag) override;
};

// Puts the page frames' services in place for every report table.
void InstallStockAnalysisPages();
