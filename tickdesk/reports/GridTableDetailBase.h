// CGridTableDetailBase: the base of the per-stock detail tables. The rows of a page are spread
// over side-by-side sections and each row on screen is filled on demand from one record of the
// subclass; sorting reorders the records and refills the page.
#pragma once
#include <functional>
#include "tickdesk/grid/ZqGridTable.h"
#include "tickdesk/reports/DetailStockBinding.h"

class CGridTableDetailBase : public CZqGridTable {
    DECLARE_DYNAMIC(CGridTableDetailBase)
public:
    CGridTableDetailBase();

    // Fills grid row from the record of dataRow - heading rows: 1 when filled, 0 outside the
    // records or without a stock.
    virtual int FillDetailRow(int row, int dataRow, CWnd* frame, int priceUnit, int priceDecimals, int previousClose);
    // Subclasses reorder their records first; the base refills the current page.
    virtual void SortByColumn(int columnId);

    void OnPageChanged(GridPageRange* range) override;
    void OnFixedRowClick(GridCellId& cell, int direction) override;
    int GetLineStyleOptionKey() override { return 26190; }
    const StockEntry* GetSelectedStock() override { return m_stock.Get(); }
    int OnCreateGrid(LPCREATESTRUCT createStruct) override;
    void SetReportRequest(const ChartOpenRequest* request) override;
    BOOL HandleKey(UINT key, UINT repeat, UINT flags) override;

    const StockEntry* GetStock() const { return m_stock.Get(); }

    // Escape: a sort ends first; else the next page window (through the MDI client).
    BOOL OnEscape();
    // What the page frame answers about itself, for the section rule; set by the frame.
    using FrameFactsQuery = std::function<bool(CWnd* table, int* pageType, bool* split, bool* layoutInRange)>;
    static void SetFrameFactsQuery(FrameFactsQuery query);
    using ResumeActiveView = std::function<void()>;
    static void SetResumeActiveView(ResumeActiveView resume);

private:
    DetailStockBinding m_stock;
};
