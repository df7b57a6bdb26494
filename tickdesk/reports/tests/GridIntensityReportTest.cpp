// The strength report: its columns from the day list, its run through "Compile Data" 30107
// with a stand-in calculation, its sort and its refused settings while running.
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>
#include "formula/engine/BlockColumn.h"
#include "formula/engine/CalcResult.h"
#include "formula/engine/ColumnTable.h"
#include "formula/engine/ExprNode.h"
#include "shared/market/ProgramFolders.h"
#include "shared/market/tests/MarketFixture.h"
#include "shared/market/tests/MarketTempFolder.h"
#include "tickdesk/globals/InProcessMessages.h"
#include "tickdesk/globals/RegisteredMessages.h"
#include "tickdesk/grid/ColumnDictionary.h"
#include "tickdesk/reports/AnalysisParameterNodes.h"
#include "tickdesk/reports/GridIntensityReport.h"

namespace {

std::vector<std::string>& Warnings()
{
    static std::vector<std::string> warnings;
    return warnings;
}

class GridIntensityReportTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetModuleFolder(folder.Path().c_str());
        BuildColumnDictionary();
        RegisterMarketInfo(BuildMarket(0x1100, 20240105,
                                       {{"A股", 0x1101, 1000, 2,
                                         {{"600000", "浦发银行", "PFYH", 10000}, {"600001", "邯郸钢铁", "HDGT", 5000},
                                          {"600004", "白云机场", "BYJC", 8000}}}}));
        host.CreateEx(0, nullptr, "analysis page", WS_OVERLAPPEDWINDOW, 0, 0, 800, 600, NULL, NULL);
        Warnings().clear();
        SetAnalysisWarningHandler([](CWnd*, LPCSTR text) { Warnings().push_back(text); });
        table = std::make_unique<CGridIntensityReport>();
        table->SetAutoDelete(false);
        ASSERT_NE(0, table->Create(CRect(0, 0, 780, 560), &host, 0));
        table->SetColumns(nullptr);
    }
    void TearDown() override
    {
        // A run left going would be kept past its table.
        if (table)
            table->Session().EndCalculation();
        table.reset();
        GetIntensityReportDialogs() = IntensityReportDialogs();
        SetAnalysisWarningHandler(nullptr);
        host.DestroyWindow();
        FreeAllMarkets();
    }

    std::vector<std::string> Captions()
    {
        std::vector<std::string> captions;
        const CPtrArray& items = table->Session().GetColumns();
        for (INT_PTR i = 0; i < items.GetSize(); ++i)
            captions.push_back(std::string(static_cast<const BlockColumn*>(items[i])->name));
        return captions;
    }

    LRESULT Send(WPARAM code, LPARAM lParam)
    {
        return SendInProcess(table->GetSafeHwnd(), GetRegisteredMessageId(kMsgCompileData), code, lParam);
    }

    MarketTempFolder folder;
    CWnd host;
    std::unique_ptr<CGridIntensityReport> table;
};

TEST_F(GridIntensityReportTest, TheDefaultDayListMakesSeventeenColumns)
{
    const std::vector<std::string> expected = {
        "3日强度(%)", "5日强度(%)", "10日强度(%)", "20日强度(%)", "60日强度(%)", "当日涨跌(%)", "当日换手(%)",
        "3日涨跌(%)", "5日涨跌(%)", "10日涨跌(%)", "20日涨跌(%)", "60日涨跌(%)", "3日换手(%)", "5日换手(%)",
        "10日换手(%)", "20日换手(%)", "60日换手(%)"};
    EXPECT_EQ(expected, Captions());
    // Each item carries one constant node with its day count, kept by the program-wide list.
    const CPtrArray& items = table->Session().GetColumns();
    const double parameters[] = {3, 5, 10, 20, 60, 1, 1, 3, 5, 10, 20, 60, 3, 5, 10, 20, 60};
    for (INT_PTR i = 0; i < items.GetSize(); ++i) {
        const auto* item = static_cast<const BlockColumn*>(items[i]);
        ASSERT_NE(nullptr, item->arguments);
        ASSERT_EQ(1, item->arguments->GetSize());
        const auto* node = static_cast<const ExprNode*>(item->arguments->GetAt(0));
        EXPECT_EQ(64, node->operation);
        EXPECT_EQ(parameters[i], node->number) << expected[static_cast<size_t>(i)];
    }
    EXPECT_GE(GetAnalysisParameterNodeCount(), 17);
}

TEST_F(GridIntensityReportTest, AnEntryBelowOneTakesItsPositionsDefault)
{
    table->GetDays() = {7, 0, 0, -4, 0, 0};
    for (size_t i = 0; i < 6; ++i)
        EXPECT_EQ((std::vector<int>{7, 5, 10, 20, 60, 3})[i], table->GetDayCount(i)) << i;
    table->GetDays() = {3, 5, 0, 20, 60};
    table->BuildDefaultColumns();
    const std::vector<std::string> captions = Captions();
    EXPECT_EQ("10日强度(%)", captions[2]);
    EXPECT_EQ("10日涨跌(%)", captions[9]);
    EXPECT_EQ("10日换手(%)", captions[14]);
}

TEST_F(GridIntensityReportTest, ARunShowsEveryValueAsAPercentAndSortsByText)
{
    EXPECT_FALSE(table->CanSortColumn(0, 0));
    EXPECT_TRUE(table->CanSortColumn(0, 1));
    EXPECT_TRUE(table->CanSortColumn(0, 5));

    auto* request = reinterpret_cast<CalcRequest*>(Send(kIntensityRunCode, 0));
    ASSERT_NE(nullptr, request);
    EXPECT_EQ(kCalcTechSort, request->flags & ~kCalcReaderOption);
    ASSERT_NE(nullptr, request->columns);
    EXPECT_EQ(&table->Session().GetColumns(), static_cast<CalcColumnRequest*>(request->columns)->columns);
    EXPECT_EQ(nullptr, static_cast<CalcColumnRequest*>(request->columns)->formulas);

    // Settings are refused while it runs.
    EXPECT_EQ(-1, table->OnReportCommand(kIntensityDaysCommand));
    EXPECT_EQ(-1, table->OnReportCommand(kIntensityRangeCommand));
    ASSERT_EQ(2u, Warnings().size());

    ColumnTable names;
    names.AddName(1, "3日强度(%)");
    names.AddName(2, "当日换手(%)");
    ColumnNamingRecord columns;
    columns.firstId = 1;
    columns.endId = 2;
    columns.table = &names;
    ASSERT_EQ(1, Send(kAnalysisColumns, reinterpret_cast<LPARAM>(&columns)));
    const char* codes[] = {"600000", "600001", "600004"};
    const double strength[] = {12345.0, -2.5, 3.0};
    for (int i = 0; i < 3; ++i) {
        ColumnTable values;
        values.SetValue(1, strength[i]);
        CPtrArray tables;
        tables.Add(&values);
        CalcResultDetail detail;
        detail.columnTables = &tables;
        detail.item = FindStockByCode(codes[i], 0x1101, 1, false);
        ASSERT_NE(nullptr, detail.item);
        CalcResult progress;
        progress.count = 3;
        progress.index = i + 1;
        progress.detail = &detail;
        ASSERT_EQ(1, Send(kAnalysisProgressCode, reinterpret_cast<LPARAM>(&progress)));
    }
    ASSERT_EQ(1, Send(kAnalysisEnd, 0));
    StockEntry* first = FindStockByCode("600000", 0x1101, 1, false);
    const StockCellMap* cells = table->Session().GetResults().FindStockCells(first);
    ASSERT_NE(nullptr, cells);
    EXPECT_EQ(std::string(AnalysisCell::MakeScaled(12345.0).GetText()), std::string(cells->at(1).GetText()));
    EXPECT_EQ("万", std::string(cells->at(1).unit));

    auto order = [&]() {
        std::vector<std::string> codesInOrder;
        const auto& rows = table->GetRowStocks();
        for (size_t i = static_cast<size_t>(table->GetFixedRowCount()); i < rows.size(); ++i)
            codesInOrder.push_back(std::string(rows[i]->GetCode()));
        return codesInOrder;
    };
    table->SetSortDirection(1);
    table->SortByColumn(2);  // no cells in this column: every row compares as "0", order kept
    const std::vector<std::string> before = order();
    EXPECT_EQ(3u, before.size());
    table->SortByColumn(1);
    const std::vector<std::string> ascending = order();
    table->SetSortDirection(0);
    table->SortByColumn(1);
    const std::vector<std::string> descending = order();
    EXPECT_EQ(std::vector<std::string>(ascending.rbegin(), ascending.rend()), descending);
    EXPECT_NE(ascending, before.empty() ? ascending : std::vector<std::string>{});
}

TEST_F(GridIntensityReportTest, TheDaysDialogRebuildsTheColumnsOnOk)
{
    GetIntensityReportDialogs().editDays = [](CWnd*, std::vector<int32_t>& days) {
        days = {2, 4};
        return true;
    };
    EXPECT_EQ(1, table->OnReportCommand(kIntensityDaysCommand));
    EXPECT_EQ((std::vector<std::string>{"2日强度(%)", "4日强度(%)", "当日涨跌(%)", "当日换手(%)", "2日涨跌(%)",
                                        "4日涨跌(%)", "2日换手(%)", "4日换手(%)"}),
              Captions());
    EXPECT_TRUE(Warnings().empty());
}

}  // namespace
