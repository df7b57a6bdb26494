// An analysis table and the real background calculation: the request the table hands out for a
// column calculation, started as the page frame's service starts it, runs the technical sort
// over a demo market; the table names its columns from the run, gets a row per stock and sorts
// by a computed column.
#include <gtest/gtest.h>
#include <cmath>
#include <memory>
#include <vector>
#include "FakeAnalysisHost.h"
#include "chartlib/indicators/FormulaCalc.h"
#include "datastore/LocalDataFolders.h"
#include "formula/engine/BlockColumn.h"
#include "formula/engine/ExpressionMap.h"
#include "formula/engine/FormulaNameMaps.h"
#include "formula/functions/BuiltinFunctionTable.h"
#include "shared/market/MarketFile.h"
#include "shared/market/MarketTables.h"
#include "shared/market/ProgramFolders.h"
#include "shared/market/StockEntry.h"
#include "shared/market/tests/MarketTempFolder.h"
#include "tickdesk/grid/ColumnDictionary.h"
#include "tickdesk/reports/GridReportAnalysisBase.h"
#include "tickdesk/tools/RangeItem.h"
#include "tickdesk/tools/RangeStocks.h"
#include "tools/demodata/DemoMarket.h"

namespace {

std::vector<StockEntry*> g_categoryStocks;

// The page frame's answer for a category: the demo shares of the market.
void CategoryStocks(const RangeItem&, CPtrArray& stocks)
{
    for (StockEntry* stock : g_categoryStocks)
        stocks.Add(stock);
}

// The page frame's "Compile Data" service for a calculation: the range collected, the request
// and the table set, the worker started; this thread handles the worker's sends until the end.
bool RunAsThePageFrame(CalcRequest* request, HWND table)
{
    CollectBlockStocks(static_cast<const CPtrArray*>(request->range));
    CalcState& calc = GetCalcState();
    calc.range.RemoveAll();
    calc.range.Append(RangeStockArray());
    calc.request = request;
    calc.window = table;
    if (StartFormulaCalc() != 1)
        return false;
    const DWORD start = GetTickCount();
    while (calc.state.load() != kCalcIdle) {
        if (GetTickCount() - start > 60000)
            return false;
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
            DispatchMessageA(&msg);
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 5, QS_ALLINPUT);
    }
    calc.request = nullptr;
    calc.window = nullptr;
    calc.range.RemoveAll();
    return true;
}

TEST(AnalysisCalcEndToEnd, ColumnCalculationOverTheDemoMarketFillsASortableTable)
{
    MarketTempFolder folder;
    DemoMarketOptions options;
    options.endDate = 20261216;
    options.years = 1;
    options.minuteDays = 1;
    options.sharesPerMarket = 20;
    options.fundsPerMarket = 0;
    const DemoMarket market(options);
    ASSERT_GT(market.Write(folder.Path()), 0);
    SetModuleFolder(folder.Path().c_str());
    ResetDataFolders();
    InitDataFolders();
    for (MarketType word : {MarketType(0x1100), MarketType(0x1200)}) {
        auto* info = new MarketInfo(word);
        if (ReadMarketFile(info, GetMarketFilePath(word)) != 1 || RegisterMarketInfo(info) != 1)
            delete info;
    }
    g_categoryStocks.clear();
    for (const DemoSecurity& security : market.Securities())
        if (security.kind == DemoKind::Share)
            if (StockEntry* stock = FindStock(&security.key, false))
                g_categoryStocks.push_back(stock);
    ASSERT_GE(g_categoryStocks.size(), 20u);
    SetRangeStockSource(&CategoryStocks);

    CExpressionMap functions;
    RegisterBuiltinFunctions(&functions);
    SetSharedNameMaps(nullptr, &functions);
    BuildColumnDictionary();
    CWnd host;
    host.CreateEx(0, nullptr, "analysis host", WS_OVERLAPPEDWINDOW, 0, 0, 800, 600, NULL, NULL);
    auto table = std::make_unique<CGridReportAnalysisBase>();
    table->SetAutoDelete(false);
    ASSERT_NE(0, table->Create(CRect(0, 0, 780, 560), &host, 0));
    table->SetColumns(nullptr);
    ASSERT_EQ(6, table->Session().GetColumns().GetSize());
    table->Session().SetRangeEntries({RangeItem{"演示A股", 0x1101}});
    table->Session().SetBegin(0);

    CalcRequest* request = table->Session().HandOutRequest(kAnalysisColumnCalculation, true);
    request->endDate = market.EndDate();
    ASSERT_TRUE(RunAsThePageFrame(request, table->GetSafeHwnd()));
    EXPECT_FALSE(table->Session().IsRunning()) << "message 5 ended the run";

    // The run named the six columns from 11364 on.
    for (int id = kResetColumnId; id < kResetColumnId + 6; ++id)
        EXPECT_GE(table->GetColumnIndexById(id), 0) << id;
    const auto& rows = table->GetRowStocks();
    const size_t first = static_cast<size_t>(table->GetFixedRowCount());
    ASSERT_EQ(first + g_categoryStocks.size(), rows.size());

    // Sorted by the computed close, highest first: by the number as the table keeps it
    // (negative where it fell against the previous close), or by its size where the column's
    // kind sorts prices that way.
    const int closeId = table->Session().FindColumnByCaption("收盘价");
    ASSERT_GE(closeId, kResetColumnId);
    table->SortByColumn(closeId);
    std::vector<double> closes;
    for (size_t r = first; r < rows.size(); ++r) {
        const StockCellMap* cells = table->Session().GetResults().FindStockCells(rows[r]);
        ASSERT_NE(nullptr, cells);
        const double close = table->Session().GetCellNumber(cells, closeId);
        if (close != 0 && std::fabs(close) < 1e12)
            closes.push_back(close);
    }
    const int valued = static_cast<int>(closes.size());
    bool bySign = true, bySize = true;
    for (size_t i = 1; i < closes.size(); ++i) {
        bySign = bySign && closes[i] <= closes[i - 1];
        bySize = bySize && std::fabs(closes[i]) <= std::fabs(closes[i - 1]);
    }
    EXPECT_TRUE(bySign || bySize) << "the rows are not sorted by the computed close";
    EXPECT_EQ(static_cast<int>(g_categoryStocks.size()), valued) << "every stock has its close";

    SetRangeStockSource(nullptr);
    table.reset();
    host.DestroyWindow();
    SetSharedNameMaps(nullptr, nullptr);
    DestroyMap(&functions, false);
}

}  // namespace
