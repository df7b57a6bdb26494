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
    // Deletes the subclass's records.
    virtual void ClearRecords() {}
    // The sort value of a record (previous: the record before it, or null) for a column.
    virtual double GetSortValue(const void* record, const void* previous, int columnId);
    // Whether a full answer leaves the rows to be rebuilt later; no by default.
    virtual BOOL DefersRowRebuild() { return FALSE; }
    // Whether InitTable shows the last page (the newest records) first.
    virtual BOOL StartsOnLastPage() { return TRUE; }
    // Lays count records out over the pages with the subclass's init flag.
    virtual void RebuildRows(uint32_t flags, int count);
    // Columns of the table (the column-set name is the page's).
    virtual void SetColumns(LPCSTR name) { (void)name; }

    void OnPageChanged(GridPageRange* range) override;
    // The table holds the whole answer and fills each page from its records: rows coming
    // into view ask for nothing (asking again would drop the records and the pushes shown).
    void OnVisibleRowsChanged(int, int) override {}
    void OnFixedRowClick(GridCellId& cell, int direction) override;
    int GetLineStyleOptionKey() override { return 26190; }
    const StockEntry* GetSelectedStock() override { return m_stock.Get(); }
    int OnCreateGrid(LPCREATESTRUCT createStruct) override;
    void SetReportRequest(const ChartOpenRequest* request) override;
    BOOL HandleKey(UINT key, UINT repeat, UINT flags) override;
    BOOL QueryPageShift(int rows) override;
    // The detail tables show no title row text.
    CString GetTitle() override { return CString(); }

    // A record the subclass just appended (the list now holds count records) joins the
    // display: its row is inserted and filled, unless it starts a new page, which the page
    // switch fills. True when a new page started.
    bool AppendLiveRecord(int count);
    // The first and last data row of the page shown; false when none.
    bool GetShownPage(int* first, int* last);

    const StockEntry* GetStock() const { return m_stock.Get(); }

    // Escape: a sort ends first; else the next page window (through the MDI client).
    BOOL OnEscape();
    // What the page frame answers about itself, for the section rule; set by the frame.
    using FrameFactsQuery = std::function<bool(CWnd* table, int* pageType, bool* split, bool* layoutInRange)>;
    static void SetFrameFactsQuery(FrameFactsQuery query);
    using ResumeActiveView = std::function<void()>;
    static void SetResumeActiveView(ResumeActiveView resume);

protected:
    // The stock's price unit, decimals and previous close; false without a stock.
    bool GetPriceFacts(int* unit, int* decimals, int* previousClose);
    // The columns given, in order, then the column index rebuilt and the heading laid out.
    void ReplaceColumns(const int* ids, int count);

private:
    DetailStockBinding m_stock;
};
