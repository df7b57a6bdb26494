// The sorting benchmark: a heading-click sort of 5,000 rows on a numeric column and a local
// sort of 5,000 stocks by code, repeated; prints the medians. Target: either under 20 ms.
#include <windows.h>
#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>
#include "chartlib/settings/PublicData.h"
#include "shared/market/StockEntry.h"
#include "tickdesk/grid/ColumnDescriptor.h"
#include "tickdesk/grid/GridCell.h"
#include "tickdesk/grid/GridListSorter.h"
#include "tickdesk/grid/ZqGridCtrl.h"

namespace {
// Times two separate sorts of the same size: the grid sorting its own cell texts by a column, and
// GridListSorter ordering a list of stock pointers. Both get freshly disordered input before every
// round and alternate the direction, and only the sort call itself lies between the clock
// readings. The medians of both series are printed at the end.
constexpr int kRows = 5000;
constexpr int kRepeats = 21;

double Milliseconds(LARGE_INTEGER from, LARGE_INTEGER to)
{
    LARGE_INTEGER frequency;
    ::QueryPerformanceFrequency(&frequency);
    return 1000.0 * static_cast<double>(to.QuadPart - from.QuadPart) / static_cast<double>(frequency.QuadPart);
}

// With 21 samples this picks index 10 of the sorted copy; an empty list is not allowed.
double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}
}  // namespace

int main()
{
    GetPublicData()->LoadDefaults();
    CWnd host;
    host.CreateEx(0, nullptr, "bench", WS_POPUP | WS_VISIBLE, 0, 0, 1280, 800, NULL, NULL);
    CZqGridCtrl grid(kRows + 1, 4, 1, 1);
    grid.SetAutoDelete(false);
    grid.Create(RECT{0, 0, 1280, 800}, &host, 0);
    ColumnDescriptor column(10073);
    // The descriptor keeps a pointer to this local, not its value, so the variable has to live as
    // long as the grid sorts by the column.
    int32_t numeric = 0x20000;
    column.mask = &numeric;
    // The descriptor is attached to the heading cell of column 1, the column sorted below.
    grid.GetCell(0, 1)->itemData = &column;
    char text[32];
    std::vector<double> gridSort, listSort;
    LARGE_INTEGER start, end;
    for (int i = 0; i < kRepeats; ++i) {
        // The rows are filled again each round; otherwise later rounds would sort rows that are
        // already in order.
        for (int row = 1; row <= kRows; ++row) {
            // Row 1 of round 0 gives 7919 % 4000 - 2000 = 1919, so "19.19". There are only 4000
            // different values for 5000 rows, so equal keys occur too.
            const int value = (row * 7919 + i * 104729) % 4000 - 2000;
            std::snprintf(text, sizeof(text), "%.2f", value / 100.0);
            grid.SetCellText(row, 1, text);
        }
        ::QueryPerformanceCounter(&start);
        grid.SortByColumn(1, i % 2, 1);
        ::QueryPerformanceCounter(&end);
        gridSort.push_back(Milliseconds(start, end));
    }

    std::vector<std::unique_ptr<StockEntry>> stocks;
    for (int i = 0; i < kRows; ++i) {
        auto stock = std::make_unique<StockEntry>();
        stock->key.type = 0x1101;
        // 7919 shares no factor with 1000000, so all 5000 codes differ; entry 1 is "007919" and
        // entry 127 wraps round to "005713".
        std::snprintf(text, sizeof(text), "%06d", (i * 7919) % 1000000);
        stock->key.SetCode(text);
        stocks.push_back(std::move(stock));
    }
    for (int i = 0; i < kRepeats; ++i) {
        // The sort reorders the list, so each round starts from a new one in creation order. The
        // pointers are borrowed; the stocks vector owns the entries.
        std::vector<StockEntry*> list;
        for (auto& stock : stocks)
            list.push_back(stock.get());
        GridListSorter sorter(&grid);
        ::QueryPerformanceCounter(&start);
        sorter.SortStockList(&list, 10058, i % 2);
        ::QueryPerformanceCounter(&end);
        listSort.push_back(Milliseconds(start, end));
    }
    std::printf("heading-click sort of %d rows (numeric): median %.2f ms\n", kRows, Median(gridSort));
    std::printf("local sort of %d stocks by code: median %.2f ms\n", kRows, Median(listSort));
    // The grid's window goes before its parent, while both stack objects still exist.
    grid.DestroyWindow();
    host.DestroyWindow();
    return 0;
}
