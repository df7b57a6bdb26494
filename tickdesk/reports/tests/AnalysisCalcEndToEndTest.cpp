// An analysis table and the real background calculation: the request the table hands out for a
// column calculation, started as the page frame's service starts it, runs the technical sort
// over a demo market; the table names its columns from the run, gets a row per stock and sorts
// by a computed column.
#include <gtest/gtest.h>
#include <algorithm>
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
#include "tickdesk/reports/GridPhaseReport.h"
#include "tickdesk/reports/GridReportAnalysisBase.h"
#include "chartlib/objects/ChartOpenRequest.h"
#include "shared/market/BarRecord.h"
#include "tickdesk/globals/InProcessMessages.h"
#include "tickdesk/globals/RegisteredMessages.h"
#include <cstring>
#include <fstream>
#include "formula/engine/RangeItem.h"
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

DemoMarketOptions SmallDemo()
{
    DemoMarketOptions options;
    options.endDate = 20261216;
    options.years = 1;
    options.minuteDays = 1;
    options.sharesPerMarket = 20;
    options.fundsPerMarket = 0;
    return options;
}

// The demo market's shares registered as the page frame's category and the built-in functions
// as the formula maps; undone at the end.
class DemoAnalysisMarket {
public:
    explicit DemoAnalysisMarket(const DemoMarket& market) : m_market(market) {}
    ~DemoAnalysisMarket()
    {
        if (m_host.GetSafeHwnd() != NULL)
            m_host.DestroyWindow();
        SetRangeStockSource(nullptr);
        SetSharedNameMaps(nullptr, nullptr);
        DestroyMap(&m_functions, false);
    }
    void Load(const std::string& folder)
    {
        ASSERT_GT(m_market.Write(folder), 0);
        SetModuleFolder(folder.c_str());
        ResetDataFolders();
        InitDataFolders();
        for (MarketType word : {MarketType(0x1100), MarketType(0x1200)}) {
            auto* info = new MarketInfo(word);
            if (ReadMarketFile(info, GetMarketFilePath(word)) != 1 || RegisterMarketInfo(info) != 1)
                delete info;
        }
        g_categoryStocks.clear();
        for (const DemoSecurity& security : m_market.Securities())
            if (security.kind == DemoKind::Share)
                if (StockEntry* stock = FindStock(&security.key, false))
                    g_categoryStocks.push_back(stock);
        ASSERT_GE(g_categoryStocks.size(), 20u);
        SetRangeStockSource(&CategoryStocks);
        RegisterBuiltinFunctions(&m_functions);
        SetSharedNameMaps(nullptr, &m_functions);
        BuildColumnDictionary();
    }

    // A table of the class in a host window of its own, destroyed before the host.
    template <class Table>
    std::unique_ptr<Table> MakeTable()
    {
        if (m_host.GetSafeHwnd() == NULL)
            m_host.CreateEx(0, nullptr, "analysis host", WS_OVERLAPPEDWINDOW, 0, 0, 800, 600, NULL, NULL);
        auto table = std::make_unique<Table>();
        table->SetAutoDelete(false);
        if (table->Create(CRect(0, 0, 780, 560), &m_host, 0) == 0)
            return nullptr;
        return table;
    }

private:
    const DemoMarket& m_market;
    CWnd m_host;
    CExpressionMap m_functions;
};

// The day bars of a stock as the demo wrote them.
std::vector<BarRecord> DayBarsOf(const StockEntry* stock)
{
    CString path;
    const int16_t period = 1;
    GetLocalDataFileName(path, &stock->key, kDataDayBars, 0, "", &period);
    std::ifstream in(static_cast<const char*>(path), std::ios::binary);
    std::vector<BarRecord> bars;
    BarRecord bar;
    while (in.read(reinterpret_cast<char*>(&bar), sizeof bar))
        bars.push_back(bar);
    return bars;
}

TEST(AnalysisCalcEndToEnd, ColumnCalculationOverTheDemoMarketFillsASortableTable)
{
    MarketTempFolder folder;
    const DemoMarket market(SmallDemo());
    DemoAnalysisMarket demo(market);
    ASSERT_NO_FATAL_FAILURE(demo.Load(folder.Path()));
    auto table = demo.MakeTable<CGridReportAnalysisBase>();
    ASSERT_NE(nullptr, table);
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

}

// The interval report asks for its run as the page frame's relay does, and the real calculation
// fills the interval's change, high and low from the stock's own bars between the two dates.
TEST(AnalysisCalcEndToEnd, IntervalReportOverTheDemoMarketMatchesTheBars)
{
    MarketTempFolder folder;
    const DemoMarket market(SmallDemo());
    DemoAnalysisMarket demo(market);
    ASSERT_NO_FATAL_FAILURE(demo.Load(folder.Path()));
    auto table = demo.MakeTable<CGridPhaseReport>();
    ASSERT_NE(nullptr, table);
    ChartOpenRequest open;
    open.openType = 136;
    const int32_t kind = kIntervalGainKind;
    std::memcpy(&open.stock, &kind, sizeof kind);
    table->SetReportRequest(&open);
    table->SetColumns(nullptr);
    const int32_t begin = 20260601, end = market.EndDate();
    table->Session().SetDefaultRangeAndPeriod({begin, end, kAnalysisListEnd});
    table->Session().SetBegin(begin);
    table->Session().SetRangeEntries({RangeItem{"演示A股", 0x1101}});

    const UINT compileData = GetRegisteredMessageId(kMsgCompileData);
    auto* request = reinterpret_cast<CalcRequest*>(SendInProcess(table->GetSafeHwnd(), compileData, kind, 0));
    ASSERT_NE(nullptr, request);
    EXPECT_EQ(end, request->endDate);
    ASSERT_TRUE(RunAsThePageFrame(request, table->GetSafeHwnd()));
    EXPECT_FALSE(table->Session().IsRunning());

    const int gainId = table->Session().FindColumnByCaption("涨跌(%)");
    const int highId = table->Session().FindColumnByCaption("最高价");
    const int lowId = table->Session().FindColumnByCaption("最低价");
    ASSERT_GE(gainId, 0);
    ASSERT_GE(highId, 0);
    ASSERT_GE(lowId, 0);
    const auto& rows = table->GetRowStocks();
    const size_t first = static_cast<size_t>(table->GetFixedRowCount());
    ASSERT_EQ(first + g_categoryStocks.size(), rows.size());
    double previous = 1e300;
    int checked = 0;
    for (size_t r = first; r < rows.size(); ++r) {
        const StockEntry* stock = rows[r];
        SCOPED_TRACE(stock->key.GetCode().GetString());
        const std::vector<BarRecord> bars = DayBarsOf(stock);
        size_t from = 0;
        while (from < bars.size() && bars[from].date < begin)
            ++from;
        size_t to = from;
        while (to + 1 < bars.size() && bars[to + 1].date <= end)
            ++to;
        ASSERT_LT(to, bars.size());
        int32_t high = bars[from].high, low = bars[from].low;
        for (size_t i = from; i <= to; ++i) {
            high = std::max(high, bars[i].high);
            low = std::min(low, bars[i].low);
        }
        const double gain = (static_cast<double>(bars[to].close) - bars[from].open) / bars[from].open * 100;
        const StockCellMap* cells = table->Session().GetResults().FindStockCells(stock);
        ASSERT_NE(nullptr, cells);
        const double shown = table->Session().GetCellNumber(cells, gainId);
        EXPECT_NEAR(gain, shown, 0.01);
        // Prices are kept signed by their move against the previous close: compared by size.
        auto price = [&](int id) { return std::fabs(table->Session().GetCellNumber(cells, id)); };
        const double unit = bars[to].close / price(table->Session().FindColumnByCaption("收盘价"));
        EXPECT_NEAR(high / unit, price(highId), 0.01);
        EXPECT_NEAR(low / unit, price(lowId), 0.01);
        EXPECT_LE(shown, previous) << "sorted by 涨跌(%) descending";
        previous = shown;
        ++checked;
    }
    EXPECT_EQ(static_cast<int>(g_categoryStocks.size()), checked);
}

}  // namespace
