// The detail table base as a real table window over a subclass with a list of records.
#include <gtest/gtest.h>
#include <memory>
#include <utility>
#include <vector>
#include "shared/market/ProgramFolders.h"
#include "shared/market/tests/MarketFixture.h"
#include "shared/market/tests/MarketTempFolder.h"
#include "tickdesk/grid/ColumnDictionary.h"
#include "tickdesk/reports/DetailPaging.h"
#include "tickdesk/reports/GridTableDetailBase.h"

namespace {

class RecordTable : public CGridTableDetailBase {
public:
    int records = 0;
    std::vector<std::pair<int, int>> filled;  // grid row, data row
    int FillDetailRow(int row, int dataRow, CWnd*, int, int, int) override
    {
        if (GetStock() == nullptr || DetailPaging::RecordIndex(dataRow, GetFixedRowCount(), records) < 0)
            return 0;
        filled.push_back({row, dataRow});
        return 1;
    }
};

class DetailTableTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetModuleFolder(folder.Path().c_str());
        BuildColumnDictionary();
        RegisterFixtureMarkets();
        host.CreateEx(0, nullptr, "detail host", WS_OVERLAPPEDWINDOW, 0, 0, 800, 600, NULL, NULL);
        table = std::make_unique<RecordTable>();
        table->SetAutoDelete(false);
        ASSERT_NE(0, table->Create(CRect(0, 0, 780, 560), &host, 0));
        table->AddColumnById(11000);
        table->AddColumnById(10049);
        ReportTabSetting setting;
        setting.flags = kInitColumns;
        setting.rows = 1;
        setting.fixedRows = 1;
        table->InitTable(&setting);
    }
    void TearDown() override
    {
        table.reset();
        host.DestroyWindow();
        FreeAllMarkets();
    }
    ChartOpenRequest Stock(MarketType type, const char* code)
    {
        ChartOpenRequest request = {};
        request.openType = 1;
        request.key.type = type;
        request.key.SetCode(code);
        return request;
    }

    MarketTempFolder folder;
    CWnd host;
    std::unique_ptr<RecordTable> table;
};

TEST_F(DetailTableTest, TheFirstStockStaysAndARefillPastTheRecordsFillsOnlyThem)
{
    // Outside a page frame the table shows one section.
    EXPECT_EQ(1, table->GetSectionCount());
    EXPECT_EQ(26190, table->GetLineStyleOptionKey());
    GridPageRange range{1, 10};
    table->OnPageChanged(&range);
    EXPECT_TRUE(table->filled.empty());  // no stock: nothing happens

    const ChartOpenRequest first = Stock(0x1101, "600000"), second = Stock(0x1101, "600001");
    table->SetReportRequest(&first);
    table->SetReportRequest(&second);
    ASSERT_NE(nullptr, table->GetStock());
    EXPECT_EQ("600000", std::string(table->GetStock()->GetCode()));
    EXPECT_EQ(0, std::memcmp(&table->GetReportRequest(), &second, sizeof second));

    table->records = 5;
    table->OnPageChanged(&range);
    ASSERT_EQ(5u, table->filled.size());
    EXPECT_EQ(std::make_pair(1, 1), table->filled.front());
    EXPECT_EQ(std::make_pair(5, 5), table->filled.back());
    EXPECT_EQ(11, table->GetRowCount());  // ten data rows and the heading row; the rest stay cleared
}

TEST_F(DetailTableTest, EscapeClearsAnActiveSortFirst)
{
    table->SetSortColumn(1);
    EXPECT_TRUE(table->OnEscape());
    EXPECT_EQ(-1, table->GetSortColumn());
    EXPECT_TRUE(table->OnEscape());  // no main window here: nothing to activate, still handled
}

}  // namespace
