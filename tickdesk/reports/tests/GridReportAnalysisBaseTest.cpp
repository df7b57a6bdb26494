// The analysis report base as a real table window: a stand-in calculation numbers the columns,
// reports three stocks and ends the run; the rows come sorted by 涨幅(%).
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>
#include "FakeAnalysisHost.h"
#include "shared/market/ProgramFolders.h"
#include "shared/market/tests/MarketTempFolder.h"
#include "tickdesk/globals/InProcessMessages.h"
#include "tickdesk/globals/RegisteredMessages.h"
#include "tickdesk/grid/ColumnDictionary.h"
#include "formula/engine/CalcResult.h"
#include "formula/engine/ColumnTable.h"
#include "tickdesk/reports/GridReportAnalysisBase.h"

namespace {

// Holds one stock's output in the nesting the progress message expects: the result points to the
// list of tables, and the list points to the table. The parts refer to each other by address, so
// the whole must live until the message has been handled.
struct StockOutput {
    ColumnTable table;
    CPtrArray tables;
    CalcResultDetail result;
};

TEST(GridReportAnalysisBaseTest, AStandInRunFillsTheTableSortedByGain)
{
    MarketTempFolder folder;
    // The module folder and the column dictionary are set up before the table is created.
    SetModuleFolder(folder.Path().c_str());
    BuildColumnDictionary();
    CWnd host;
    host.CreateEx(0, nullptr, "analysis host", WS_OVERLAPPEDWINDOW, 0, 0, 800, 600, NULL, NULL);
    auto table = std::make_unique<CGridReportAnalysisBase>();
    // The unique_ptr owns the table, so the window must not delete the object when it is
    // destroyed.
    table->SetAutoDelete(false);
    ASSERT_NE(0, table->Create(CRect(0, 0, 780, 560), &host, 0));
    table->SetColumns(nullptr);
    EXPECT_EQ(6, table->Session().GetColumns().GetSize());  // the default column items
    EXPECT_EQ(26189, table->GetLineStyleOptionKey());

    std::vector<std::unique_ptr<StockEntry>> stocks;
    for (int i = 0; i < 3; ++i) {
        char code[8], name[16];
        std::snprintf(code, sizeof code, "60000%d", i);
        std::snprintf(name, sizeof name, "演示股%d", i);
        stocks.push_back(MakeStock(0x1101, code, name, 10));
    }
    const UINT compileData = GetRegisteredMessageId(kMsgCompileData);
    auto send = [&](WPARAM code, const void* record) {
        return SendInProcess(table->GetSafeHwnd(), compileData, code, reinterpret_cast<LPARAM>(record));
    };
    // This sets the session running without a real calculation behind it; the messages below then
    // play the calculation's part.
    table->Session().HandOutRequest(kAnalysisColumnCalculation, true);

    ColumnTable names;
    names.AddName(1, "收盘价");
    names.AddName(2, "涨幅(%)");
    ColumnNamingRecord columns;
    // Both ends count, so 1 to 2 names two columns.
    columns.firstId = 1;
    columns.endId = 2;
    columns.table = &names;
    ASSERT_EQ(1, send(kAnalysisColumns, &columns));
    ASSERT_GE(table->GetColumnIndexById(2), 0);

    // In descending order the gains are 3.25, 1.5 and -2.0, which puts the stocks in the order 2,
    // 0, 1.
    const double gains[3] = {1.5, -2.0, 3.25};
    for (int i = 0; i < 3; ++i) {
        // The output is gone at the end of each round, so the table has to take what it needs
        // while the message is handled.
        StockOutput output;
        output.table.SetValue(1, 11.0);
        output.table.SetValue(2, gains[i]);
        output.tables.Add(&output.table);
        output.result.columnTables = &output.tables;
        output.result.item = stocks[static_cast<size_t>(i)].get();
        CalcResult progress;
        progress.count = 3;
        // Progress counts from 1, so the last stock reports 3 of 3.
        progress.index = i + 1;
        progress.detail = &output.result;
        ASSERT_EQ(1, send(kAnalysisProgressCode, &progress));
    }
    ASSERT_EQ(1, send(kAnalysisEnd, nullptr));
    EXPECT_FALSE(table->Session().IsRunning());

    const auto& rows = table->GetRowStocks();
    ASSERT_EQ(static_cast<size_t>(table->GetFixedRowCount()) + 3, rows.size());
    // The fixed rows have entries in this list too, so the first stock stands behind them.
    const size_t first = static_cast<size_t>(table->GetFixedRowCount());
    EXPECT_EQ(stocks[2].get(), rows[first]);
    EXPECT_EQ(stocks[0].get(), rows[first + 1]);
    EXPECT_EQ(stocks[1].get(), rows[first + 2]);
    EXPECT_EQ(table->GetColumnIndexById(2), table->GetSortColumn());
    EXPECT_EQ(0, table->GetSortDirection());

    // While running, settings are refused.
    table->Session().HandOutRequest(kAnalysisColumnCalculation, true);
    CPtrArray choices;
    // The refusal comes from the running state, not from the empty list: the answer is 0 before
    // the choices matter.
    EXPECT_EQ(0, send(kAnalysisSetRange, &choices));
    table->Session().EndCalculation();
    // The table goes before its host, because destroying a parent window destroys its children as
    // well.
    table.reset();
    host.DestroyWindow();
}

}  // namespace
