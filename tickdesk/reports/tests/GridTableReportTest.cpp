// The quote report table in a real window: a market opens with its stocks, the same market a
// second time answers 3, captions come from TableColMap.cfg, ranking commands move the sort.
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include "shared/market/ProgramFolders.h"
#include "shared/market/tests/MarketFixture.h"
#include "shared/market/tests/MarketTempFolder.h"
#include "shared/market/LetterPairs.h"
#include "tickdesk/grid/ColumnDescriptor.h"
#include "tickdesk/grid/ColumnDictionary.h"
#include "tickdesk/reports/DetailRequest.h"
#include "tickdesk/reports/GridTableReport.h"
#include "tickdesk/reports/OpenRequestFields.h"
#include "tickdesk/reports/RankingMenu.h"

namespace {

class ReportTableTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ::CreateDirectoryA(folder.File("Setting").c_str(), nullptr);
        SetModuleFolder(folder.Path().c_str());
        BuildColumnDictionary();
        RegisterFixtureMarkets();
        host.CreateEx(0, nullptr, "report host", WS_OVERLAPPEDWINDOW, 0, 0, 800, 600, NULL, NULL);
        table = std::make_unique<CGridTableReport>();
        table->SetAutoDelete(false);
        ASSERT_NE(0, table->Create(CRect(0, 0, 780, 560), &host, 0));
        table->SetColumns(nullptr);
    }
    void TearDown() override
    {
        table.reset();
        host.DestroyWindow();
        FreeAllMarkets();
    }
    ChartOpenRequest Market(MarketType word)
    {
        ChartOpenRequest request = {};
        request.flags = kOpenKindMarket;
        request.key.type = word;
        return request;
    }
    int ColumnOf(int id) { return table->GetColumnIndexById(id); }

    MarketTempFolder folder;
    CWnd host;
    std::unique_ptr<CGridTableReport> table;
};

TEST_F(ReportTableTest, AMarketOpensWithItsStocksAndTheSameMarketAgainAnswers3)
{
    const ChartOpenRequest shanghai = Market(0x1101);
    EXPECT_EQ(1, table->OpenReport(&shanghai, nullptr));
    ASSERT_EQ(1u + 3u, table->GetRowStocks().size());
    EXPECT_EQ("600000", std::string(table->GetRowStocks()[1]->GetCode()));
    EXPECT_EQ("上海Ａ股报价表", std::string(table->GetTitle()));
    EXPECT_EQ(3, table->OpenReport(&shanghai, nullptr));
    const ChartOpenRequest shenzhen = Market(0x1201);
    EXPECT_EQ(1, table->OpenReport(&shenzhen, nullptr));
    EXPECT_EQ(1u + 1u, table->GetRowStocks().size());
    // The default column set, in its order after the leading columns.
    EXPECT_GE(ColumnOf(10049), 0);
    EXPECT_LT(ColumnOf(10048), ColumnOf(10049));
    EXPECT_EQ(26188, table->GetLineStyleOptionKey());
}

TEST_F(ReportTableTest, CaptionsComeFromTheMarketsSectionOfTableColMap)
{
    MarketTempFolder::WriteBytes(folder.File("Setting\\TableColMap.cfg"), "[1***]\r\n10049=最新\r\n[1201]\r\n10049=深价\r\n");
    const ChartOpenRequest shenzhen = Market(0x1201);
    table->OpenReport(&shenzhen, nullptr);
    ASSERT_EQ(1u, table->GetColumnCaptions().size());
    EXPECT_EQ("深价", std::string(table->GetColumnCaptions().at(10049)));
    CString heading;
    ASSERT_TRUE(table->GetHeadingOverride(10049, heading));
    EXPECT_EQ("深价", std::string(heading));
    // Another market drops the captions of the first.
    const ChartOpenRequest other = Market(0x2101);
    table->OpenReport(&other, nullptr);
    EXPECT_FALSE(table->GetHeadingOverride(10049, heading));
}

TEST_F(ReportTableTest, ARankingCommandSortsByItsColumnInTheDirectionItFound)
{
    const std::string profile = folder.File("Peltomark.ini");
    uint8_t record[kRankingRecordSize] = {};
    const int32_t fields[3] = {10070, 31000, 31001};
    std::memcpy(record, fields, sizeof fields);
    ::WritePrivateProfileStringA(kRankingMenuSection, "1", EncodeLetterPairs(record, kRankingRecordSize),
                                 profile.c_str());
    table->SetProfileFile(profile.c_str());
    const ChartOpenRequest shanghai = Market(0x1101);
    table->OpenReport(&shanghai, nullptr);
    table->ApplyRankingCommand(31001);
    EXPECT_EQ(10070, table->GetSortColumnId());
    EXPECT_EQ(1, table->GetSortDirection());
    EXPECT_EQ(table->GetFixedColumnCount(), table->GetSortColumn());
    table->ApplyRankingCommand(31000);
    EXPECT_EQ(0, table->GetSortDirection());
    table->ApplyRankingCommand(99);
    EXPECT_EQ(10070, table->GetSortColumnId());
}

}  // namespace

namespace {

TEST_F(ReportTableTest, F1OpensTheFirstRowsTicksF2ItsPriceTableAndCtrlPItsBidAskHistoryOnTheDetailPage)
{
    static std::vector<ChartOpenRequest> opened;
    opened.clear();
    SetDetailPageOpener([](const ChartOpenRequest& request) {
        opened.push_back(request);
        return true;
    });
    const ChartOpenRequest shanghai = Market(0x1101);
    ASSERT_EQ(1, table->OpenReport(&shanghai, nullptr));
    EXPECT_TRUE(table->HandleKey(VK_F1, 1, 0));
    ASSERT_EQ(1u, opened.size());
    EXPECT_EQ(kOpenTickDetail, opened[0].openType);
    EXPECT_EQ(0x1101, opened[0].key.type);
    EXPECT_EQ("600000", std::string(opened[0].key.GetCode()));
    BYTE keys[256] = {};
    ::GetKeyboardState(keys);
    keys[VK_CONTROL] = 0x80;
    ::SetKeyboardState(keys);
    table->HandleKey('P', 1, 0);
    keys[VK_CONTROL] = 0;
    ::SetKeyboardState(keys);
    ASSERT_EQ(2u, opened.size());
    EXPECT_EQ(kOpenBidAskHistory, opened[1].openType);
    EXPECT_TRUE(table->HandleKey(VK_F2, 1, 0));
    ASSERT_EQ(3u, opened.size());
    EXPECT_EQ(kOpenPriceTable, opened[2].openType);
    EXPECT_EQ("600000", std::string(opened[2].key.GetCode()));
    SetDetailPageOpener(nullptr);
}

TEST(DetailRequestRule, OpenTypesNormaliseByKeyAndStock)
{
    struct Case {
        MarketType type;
        int openType, key, expected;
    } cases[] = {
        {0x1101, 0, kDetailKeyF1, 97},   {0x1100, 0, kDetailKeyF1, 102},  {0x1101, 105, kDetailKeyF1, 101},
        {0x1101, 0, kDetailKeyF2, 98},   {0x1100, 0, kDetailKeyF2, 103},  {0x1101, 104, 0, 104},
        {0x1101, 100, 0, 97},            {0x1101, 103, 0, 98},            {0x1100, 97, 0, 102},
        {0x1100, 98, 0, 103},            {0x1101, 55, 0, 97},             {0x1100, 101, 0, 101},
    };
    for (const Case& c : cases) {
        ChartOpenRequest request = {};
        request.openType = c.openType;
        request.key.type = c.type;
        EXPECT_EQ(1, NormaliseDetailRequest(&request, c.key));
        EXPECT_EQ(c.expected, request.openType) << std::hex << c.type << std::dec << " " << c.openType << " " << c.key;
    }
    ChartOpenRequest kept = {};
    kept.openType = 144;
    EXPECT_EQ(0, NormaliseDetailRequest(&kept, kDetailKeyF1));
    EXPECT_EQ(144, kept.openType);
    EXPECT_EQ(0, NormaliseDetailRequest(nullptr, 0));
}

}  // namespace
