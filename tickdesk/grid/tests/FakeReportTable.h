// A report table made of plain arrays for the answer reader and the row fillers: one fixed
// heading row, columns by id, rows bound to stocks, and a log of what the reader asked of it.
#pragma once
#include <map>
#include <string>
#include <vector>
#include "shared/market/MarketTables.h"
#include "shared/market/StockEntry.h"
#include "shared/market/CommNotify.h"
#include "tickdesk/grid/ReportAnswerReader.h"
#include "tickdesk/grid/ReportAnswerTarget.h"

// Tests feed a notification to a Handle method, which logs its code and passes the bytes to the
// reader. The reader works back on this same object through the overrides, so cell texts, counters
// and lists show afterwards what it did.
class FakeReportTable : public ReportAnswerTarget {
public:
    explicit FakeReportTable(std::vector<int> ids, int rows = 20) : ids_(std::move(ids))
    {
        // One row more than asked for, because row 0 is the heading: the default of 20 gives 21
        // rows, with data in 1 to 20. The stock list starts with the heading's null entry alone
        // and grows separately.
        cells_.assign(static_cast<size_t>(rows) + 1, std::vector<CString>(ids_.size()));
        stores_.assign(cells_.size(), std::vector<int>(ids_.size(), 0));
        rowStocks_.assign(1, nullptr);
    }

    // --- ReportCellTarget
    int GetCellRowCount() override { return static_cast<int>(cells_.size()); }
    int GetCellColumnCount() override { return static_cast<int>(ids_.size()); }
    int GetCellFixedRowCount() override { return 1; }
    // Returns the position in the id list, the first one if an id is listed twice, or -1.
    int LookupColumnIndex(int id) override
    {
        for (size_t i = 0; i < ids_.size(); ++i)
            if (ids_[i] == id)
                return static_cast<int>(i);
        return -1;
    }
    bool GetCellSecondText(int row, int col, CString& text) override
    {
        if (!Inside(row, col))
            return false;
        text = cells_[static_cast<size_t>(row)][static_cast<size_t>(col)];
        return true;
    }
    // Counts and logs only a store that lands inside the table. A store outside returns false and
    // leaves storeCount, lastFlags and lastColours as they were.
    bool StoreCellText(int row, int col, LPCSTR text, int flags, const void* colourSet) override
    {
        if (!Inside(row, col))
            return false;
        cells_[static_cast<size_t>(row)][static_cast<size_t>(col)] = text;
        ++stores_[static_cast<size_t>(row)][static_cast<size_t>(col)];
        lastFlags = flags;
        lastColours = colourSet;
        ++storeCount;
        return true;
    }
    void RenameColumn(int col, LPCSTR text) override { renamed[col] = text; }
    void RequestColumnWidth(int col, int length) override { widths[col] = length; }

    // --- ReportAnswerTarget
    void HandleStockList(const CommNotify* notify, size_t first, int64_t count) override
    {
        handled.push_back(0x0201);
        reader.OnStockListAnswer(Bytes(notify), Length(notify), first, count);
    }
    void HandleSortedPage(const CommNotify* notify, int64_t count) override
    {
        handled.push_back(0x0203);
        reader.OnReportPageAnswer(Bytes(notify), Length(notify), count);
    }
    void HandlePush(const CommNotify* notify, size_t first, int64_t count) override
    {
        handled.push_back(0x0A01);
        reader.OnRealtimePush(Bytes(notify), Length(notify), first, count);
    }
    void HandleBlock(const CommNotify* notify) override
    {
        handled.push_back(0x0B07);
        reader.OnQuoteBlockAnswer(Bytes(notify), Length(notify));
    }
    void HandleLevel2(const CommNotify* notify) override
    {
        handled.push_back(0x0509);
        reader.OnLevel2Answer(Bytes(notify), Length(notify));
    }
    uint32_t GetRequesterTag() override { return tag; }
    // Starts at 1 to pass over the heading's null entry, and ends at the shorter of the stock list
    // and the cell rows. The row is written only when a stock is found.
    StockEntry* FindShownStock(const StockKey& key, int* row) override
    {
        for (size_t r = 1; r < rowStocks_.size() && r < cells_.size(); ++r)
            if (rowStocks_[r] != nullptr && IsSameStockKey(rowStocks_[r]->key, key)) {
                *row = static_cast<int>(r);
                return rowStocks_[r];
            }
        return nullptr;
    }
    // Asks the shared stock tables, so it can find a stock that no row shows.
    StockEntry* FindListedStock(const StockKey& key) override { return FindStock(&key, false); }
    StockEntry* GetCurrentStock() override { return nullptr; }
    // Both bounds are written even when hasPage is false; the return value alone says whether they
    // count.
    bool GetCurrentPageRange(int* first, int* last) override
    {
        *first = pageFirst;
        *last = pageLast;
        return hasPage;
    }
    bool IsPagedLayout() override { return paged; }
    void RecalcPagesForList(int total, int dataRow, uint32_t) override { recalcs.push_back({total, dataRow}); }
    int GetRowStockCount() override { return static_cast<int>(rowStocks_.size()); }
    // Added entries are null, meaning a row without a stock. The count must not be negative, as
    // the cast would turn it into a huge size.
    void ResizeRowStocks(int count) override { rowStocks_.resize(static_cast<size_t>(count), nullptr); }
    void SetRowStock(int index, StockEntry* stock) override
    {
        if (index >= 0 && static_cast<size_t>(index) < rowStocks_.size())
            rowStocks_[static_cast<size_t>(index)] = stock;
    }
    void MarkRowsInServerOrder() override { serverOrder = true; }
    // The pair is logged even if the row lies outside the stock list and SetRowStock ignored it,
    // so a test can see the attempt.
    void BindRow(int row, StockEntry* stock, int rowNumber) override
    {
        SetRowStock(row, stock);
        bound.push_back({row, rowNumber});
    }
    bool HasLinkedSource() override { return false; }
    void NotifyBlockPage(StockEntry*, int) override { ++blockNotices; }
    bool IsHostWindowAlive() override { return true; }
    bool IsServerSorted() override { return sorted; }
    void RequestAfterSortedPage() override { ++sortedPageRequests; }
    void ResortRows() override { ++resorts; }
    bool UsesLargeFont() override { return false; }
    void SetLargeFlashFont(bool) override {}
    const void* GetPushColourSet() override { return &pushColours; }
    bool IsRepaintTimerRunning() override { return timer; }
    // Counts every call, also one made while the timer is already running, so a needless restart
    // shows in timerStarts.
    void StartRepaintTimer() override { timer = true; ++timerStarts; }
    void StopRepaintTimer() override { timer = false; ++timerKills; }
    void CalcAllColumnWidths() override { ++widthPasses; }
    void UpdateAllColumnRanges() override { ++rangePasses; }
    void RepaintTable() override { ++repaints; }

    // --- test side
    void ShowStocks(const std::vector<StockEntry*>& stocks)
    {
        // Entry 0 stays null for the heading, so stocks[0] is shown in row 1. The cells are not
        // resized or cleared.
        rowStocks_.assign(1, nullptr);
        rowStocks_.insert(rowStocks_.end(), stocks.begin(), stocks.end());
    }
    // The row is not checked and must exist. A missing column gives a marker text, so it can't be
    // mistaken for an empty cell.
    CString Text(int row, int id) const
    {
        for (size_t i = 0; i < ids_.size(); ++i)
            if (ids_[i] == id)
                return cells_[static_cast<size_t>(row)][i];
        return CString("<absent>");
    }
    std::string Str(int row, int id) const { return std::string(static_cast<LPCSTR>(Text(row, id))); }
    int Stores(int row, int id) const
    {
        // The cast is needed only because LookupColumnIndex is not const in the interface; it
        // changes nothing. A missing column gives 0, the same as a cell never stored to.
        const int col = const_cast<FakeReportTable*>(this)->LookupColumnIndex(id);
        return col < 0 ? 0 : stores_[static_cast<size_t>(row)][static_cast<size_t>(col)];
    }
    // Sums the stores over all columns, so 0 means the row was left alone.
    int RowStores(int row) const
    {
        int n = 0;
        for (int s : stores_[static_cast<size_t>(row)])
            n += s;
        return n;
    }
    StockEntry* RowStock(int index) const
    {
        // A negative index becomes a huge value in the cast and so gives null too.
        return static_cast<size_t>(index) < rowStocks_.size() ? rowStocks_[static_cast<size_t>(index)] : nullptr;
    }

    // Built before the private arrays, which are declared further down, so the reader's
    // constructor must not call back into the table.
    ReportAnswerReader reader{*this};
    std::vector<int> handled;
    uint32_t tag = 0x1234;
    // By default the table is paged and shows rows 0 to 19, which matches the default of 20 data
    // rows.
    bool hasPage = true, paged = true, sorted = false, timer = false, serverOrder = false;
    int pageFirst = 0, pageLast = 19;
    std::vector<std::pair<int, int>> recalcs, bound;
    std::map<int, CString> renamed;
    std::map<int, int> widths;
    int storeCount = 0, lastFlags = 0, blockNotices = 0, sortedPageRequests = 0, resorts = 0;
    int timerStarts = 0, timerKills = 0, widthPasses = 0, rangePasses = 0, repaints = 0;
    const void* lastColours = nullptr;
    // Only the address matters: a test compares it with lastColours to see that a store used the
    // push colours.
    int pushColours = 0;

private:
    static const uint8_t* Bytes(const CommNotify* notify) { return static_cast<const uint8_t*>(notify->data); }
    // The total must not be negative, or the reader would be told of a huge length.
    static size_t Length(const CommNotify* notify) { return static_cast<size_t>(notify->total); }
    bool Inside(int row, int col) const
    {
        return row >= 0 && static_cast<size_t>(row) < cells_.size() && col >= 0 &&
               static_cast<size_t>(col) < ids_.size();
    }

    std::vector<int> ids_;
    std::vector<std::vector<CString>> cells_;
    // Has the same shape as cells_, indexed by row and then by position in ids_.
    std::vector<std::vector<int>> stores_;
    std::vector<StockEntry*> rowStocks_;
};
