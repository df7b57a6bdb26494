// What the answer reader needs of a report table besides its cells: its requester tag, its
// row stocks and pages, its repaint timer and the table-wide steps that follow an answer.
#pragma once
#include <cstddef>
#include <cstdint>
#include "tickdesk/grid/ReportCellTarget.h"

class StockEntry;
struct CommNotify;
struct StockKey;

class ReportAnswerTarget : public ReportCellTarget {
public:
    // Accepted answers go through these, so that report classes can take a type over; the
    // table's own handling passes them back to the reader (ReportAnswerReader::On...).
    // first: offset of the first record; count: the count the answer states.
    virtual void HandleStockList(const CommNotify* notify, size_t first, int64_t count) = 0;
    virtual void HandleSortedPage(const CommNotify* notify, int64_t count) = 0;
    virtual void HandlePush(const CommNotify* notify, size_t first, int64_t count) = 0;
    virtual void HandleBlock(const CommNotify* notify) = 0;
    virtual void HandleLevel2(const CommNotify* notify) = 0;

    // The requester value the table's requests carry at +4.
    virtual uint32_t GetRequesterTag() = 0;
    // The stock of the first on-screen row showing key, with that row; null when none.
    virtual StockEntry* FindShownStock(const StockKey& key, int* row) = 0;
    // The stock tables' entry of key; null when the tables do not hold it.
    virtual StockEntry* FindListedStock(const StockKey& key) = 0;
    virtual StockEntry* GetCurrentStock() = 0;

    // The current page's first and last data row; false without a current page.
    virtual bool GetCurrentPageRange(int* first, int* last) = 0;
    virtual bool IsPagedLayout() = 0;
    virtual void RecalcPagesForList(int total, int dataRow, uint32_t flags) = 0;
    // rowStocks: its size (fixed rows included), resizing and one entry.
    virtual int GetRowStockCount() = 0;
    virtual void ResizeRowStocks(int count) = 0;
    virtual void SetRowStock(int index, StockEntry* stock) = 0;
    virtual void MarkRowsInServerOrder() = 0;
    // Binds a grid row to a stock: every cell refilled as a fixed cell, the focus row marked.
    virtual void BindRow(int row, StockEntry* stock, int rowNumber) = 0;

    virtual bool HasLinkedSource() = 0;
    virtual void NotifyBlockPage(StockEntry* stock, int flag) = 0;
    virtual bool IsHostWindowAlive() = 0;
    // Sorted by a data column (the server's sort).
    virtual bool IsServerSorted() = 0;
    // After a sorted page: the page frame's owners get their requests (flags 0x402).
    virtual void RequestAfterSortedPage() = 0;
    // Pushed rows of a sorted table: deselect the focus, sort again, renumber, reselect.
    virtual void ResortRows() = 0;

    // Pushed updates: the large flash font of a large-font grid, and the flash colours.
    virtual bool UsesLargeFont() = 0;
    virtual void SetLargeFlashFont(bool on) = 0;
    virtual const void* GetPushColourSet() = 0;
    // The 2000 ms repaint timer; stopping kills it and clears its id.
    virtual bool IsRepaintTimerRunning() = 0;
    virtual void StartRepaintTimer() = 0;
    virtual void StopRepaintTimer() = 0;

    virtual void CalcAllColumnWidths() = 0;
    virtual void UpdateAllColumnRanges() = 0;
    virtual void RepaintTable() = 0;
};
