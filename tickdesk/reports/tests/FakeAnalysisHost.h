// A table standing in for the analysis report base: a list of grid columns, the row list, the
// sort state and what the session showed.
#pragma once
#include <cstring>
#include <memory>
#include <string>
#include <vector>
#include "shared/market/StockEntry.h"
#include "tickdesk/reports/AnalysisHost.h"

// Stands in for a report table: it answers questions from public fields that a test fills in, and
// records commands in other fields that the test reads back. Nothing is drawn, laid out or sorted.
// Rows hold plain pointers to stocks the test must keep alive.
class FakeAnalysisHost : public AnalysisHost {
public:
    std::vector<AnalysisGridColumn> columns;
    std::vector<StockEntry*> rows;
    std::vector<std::string> progressTexts;
    std::vector<std::string> warnings;
    std::vector<std::pair<int, std::string>> infoTexts;
    std::vector<int> absoluteColumns;
    // Starts at a value outside the range of a fraction, so a test can tell that no progress was
    // shown; laidOutRows uses -1 in the same way.
    double lastFraction = -1;
    int laidOutRows = -1;
    int progressClosed = 0;
    int restarts = 0;
    int nameOrCodeSorts = 0;
    int sortColumn = -1;
    bool ascending = true;
    std::string addedToBlock;
    int addedStocks = 0;

    std::vector<AnalysisGridColumn> GetGridColumns() override { return columns; }
    void AddGridColumn(int columnId, const CString& caption) override { columns.push_back({columnId, caption}); }
    void InvalidateGrid() override {}
    void AppendRowStock(StockEntry* stock) override { rows.push_back(stock); }
    // Keeps the number alone; the row list is not resized to match.
    void LayOutResultRows(int count) override { laidOutRows = count; }
    void SetRowOrder(const std::vector<StockEntry*>& stocks) override { rows = stocks; }
    // Counts the call and leaves the row order as it was.
    void SortRowsByNameOrCode(int) override { ++nameOrCodeSorts; }
    bool IsAbsoluteSortColumn(int columnId) override
    {
        for (int id : absoluteColumns)
            if (id == columnId)
                return true;
        return false;
    }
    int GetSortColumnIndex() override { return sortColumn; }
    bool IsSortAscending() override { return ascending; }
    void SetSort(int columnIndex, bool up) override
    {
        // Changes the stored state only. Rows move when SetRowOrder is called.
        sortColumn = columnIndex;
        ascending = up;
    }
    int CollectRowStocks(CPtrArray& stocks) override
    {
        for (StockEntry* stock : rows)
            stocks.Add(stock);
        // The array is appended to, not emptied, so the result counts earlier entries too: 2
        // already there and 3 rows give 5.
        return static_cast<int>(stocks.GetSize());
    }
    void RestartTable() override
    {
        ++restarts;
        // Only the rows go; columns, sort state and recorded texts survive a restart.
        rows.clear();
    }
    void ShowPageText(int number, const CString& text) override { infoTexts.push_back({number, (LPCSTR)text}); }
    void AddStocksToBlock(const CString& block, CPtrArray& stocks) override
    {
        addedToBlock = (LPCSTR)block;
        // A later call overwrites the block name and count of an earlier one.
        addedStocks = static_cast<int>(stocks.GetSize());
    }
    void ShowProgress(const CString& text, double fraction) override
    {
        progressTexts.push_back((LPCSTR)text);
        lastFraction = fraction;
    }
    void CloseProgress() override { ++progressClosed; }
    void ShowWarning(const CString& text) override { warnings.push_back((LPCSTR)text); }
};

// A stock outside the stock tables.
inline std::unique_ptr<StockEntry> MakeStock(MarketType type, const char* code, const char* name, int32_t previousClose)
{
    // The caller owns the stock and must keep it for as long as a host lists its pointer.
    auto stock = std::make_unique<StockEntry>();
    stock->key.type = type;
    stock->key.SetCode(code);
    std::strncpy(stock->name, name, sizeof stock->name);
    stock->previousClose = previousClose;
    return stock;
}
