// Sorts a report's row-stock list on one column by keys built once per stock, and keeps
// the number keys so that the sorted values can be shown without computing them again.
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

class CZqGridCtrl;
struct StockEntry;

// Key records handed to the shared record sorter: in-process, so the stock is a real
// pointer and the layout is taken from the compiler.
struct TextSortKey {
    StockEntry* stock;
    char text[64];  // zero-filled, not necessarily terminated
};
struct NumberSortKey {
    StockEntry* stock;
    double value;
};

class GridListSorter {
public:
    explicit GridListSorter(CZqGridCtrl* grid = nullptr) : m_grid(grid) {}
    GridListSorter(const GridListSorter&) = delete;
    GridListSorter& operator=(const GridListSorter&) = delete;

    void SetGrid(CZqGridCtrl* grid) { m_grid = grid; }
    // Sorts the list on the column (direction != 0 ascending); the number keys or null.
    const NumberSortKey* SortStockList(std::vector<StockEntry*>* list, int columnId, int direction);
    // Sorts the list on the values valueOf gives its stocks (a column the table calculates
    // itself); stocks without a value (NaN) follow the others in their old order, in either
    // direction. The number keys are those of the stocks with a value.
    void SortStockListByValues(std::vector<StockEntry*>* list, int columnId, int direction,
                               const std::function<double(const StockEntry*)>& valueOf);
    // Number keys for the held list and column: 1 when built.
    int BuildNumberKeys();
    // The kept key value of the index; 0 outside the keys or when the key holds another stock.
    double GetSortedValue(int index, const StockEntry* stock) const;
    void Clear();

    int columnId = -1;
    int direction = -1;
    int LeadingCount() const { return m_leading; }
    int KeyCount() const { return static_cast<int>(m_numberKeys.size()); }

private:
    int TakeLeadingEntries();
    int BuildTextKeys(std::vector<TextSortKey>* keys) ;

    CZqGridCtrl* m_grid;
    std::vector<StockEntry*>* m_list = nullptr;  // not owned
    std::vector<NumberSortKey> m_numberKeys;
    int m_leading = 0;
};

bool IsFinanceSortColumn(int id);
