// The big-order list: the request's bytes, the size classes, the answer and the pushed trades,
// its rows keyed by their own copies, and random and mutated packets.
#include <gtest/gtest.h>
#include <cstring>
#include <random>
#include "shared/market/CommNotify.h"
#include "shared/market/MarketTables.h"
#include "shared/market/ProgramFolders.h"
#include "shared/market/StockEntry.h"
#include "shared/market/tests/MarketFixture.h"
#include "shared/market/tests/MarketTempFolder.h"
#include "tickdesk/grid/ColumnDictionary.h"
#include "tickdesk/reports/GridMassData.h"

namespace {

class GridMassDataTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetModuleFolder(folder.Path().c_str());
        BuildColumnDictionary();
        RegisterMarketInfo(BuildMarket(0x1100, 20240315,
                                       {{"指数", 0x1100, 1000, 2, {{"000001", "上证指数", "SZZS", 300000}}},
                                        {"A股", 0x1101, 1000, 2,
                                         {{"600000", "浦发银行", "PFYH", 10000}, {"600001", "邯郸钢铁", "HDGT", 5000}}}}));
        host.CreateEx(0, nullptr, "大单", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 600, 400, NULL, NULL);
        table = std::make_unique<CGridMassData>();
        table->SetAutoDelete(false);
        ASSERT_NE(0, table->Create(CRect(0, 0, 580, 380), &host, 0));
        table->SetColumns(nullptr);
    }
    void TearDown() override
    {
        table.reset();
        host.DestroyWindow();
        FreeAllMarkets();
    }

    StockEntry* Stock(MarketType word, const char* code) { return FindStockByCode(code, word, 1, false); }

    // An answer of the trades with the owner and a state pattern.
    std::vector<uint8_t> Answer(const std::vector<MassTradeRecord>& records, int32_t count = -1)
    {
        std::vector<uint8_t> packet(kMassAnswerRecordsAt + records.size() * sizeof(MassTradeRecord), 0);
        const uint16_t type = kMassDataType;
        std::memcpy(packet.data(), &type, 2);
        const uint32_t owner = table->RequesterId();
        std::memcpy(packet.data() + 4, &owner, 4);
        for (size_t i = 0; i < kMassStateSize; ++i)
            packet[kMassAnswerStateAt + i] = static_cast<uint8_t>(i + 1);
        const int32_t n = count >= 0 ? count : static_cast<int32_t>(records.size());
        std::memcpy(packet.data() + kMassAnswerCountAt, &n, 4);
        if (!records.empty())
            std::memcpy(packet.data() + kMassAnswerRecordsAt, records.data(), records.size() * sizeof(MassTradeRecord));
        return packet;
    }

    std::vector<uint8_t> Push(const std::vector<MassPushRecord>& records)
    {
        std::vector<uint8_t> packet(kMassPushRecordsAt + records.size() * sizeof(MassPushRecord), 0);
        const uint16_t type = kMassPushType;
        std::memcpy(packet.data(), &type, 2);
        const int32_t again = kMassPushType;
        std::memcpy(packet.data() + 4, &again, 4);
        const uint16_t n = static_cast<uint16_t>(records.size());
        std::memcpy(packet.data() + kMassPushCountAt, &n, 2);
        if (!records.empty())
            std::memcpy(packet.data() + kMassPushRecordsAt, records.data(), records.size() * sizeof(MassPushRecord));
        return packet;
    }

    MassTradeRecord Trade(int minute, const char* code, int32_t price, int32_t lots, int32_t trades)
    {
        return {minute, FixtureKey(0x1101, code), price, lots, trades};
    }

    std::string Cell(int index, int column)
    {
        const StockEntry* stock = table->GetTradeStock(index);
        const AnalysisCell* cell = stock ? table->Session().GetResults().FindCell(stock, column) : nullptr;
        return cell ? std::string(cell->GetText()) : std::string("<none>");
    }

    MarketTempFolder folder;
    CWnd host;
    std::unique_ptr<CGridMassData> table;
};

TEST_F(GridMassDataTest, RequestBytesOfAShareAndOfAnIndex)
{
    const std::vector<uint8_t> share = table->BuildRequest(Stock(0x1101, "600000"), 0x2A, true);
    ASSERT_EQ(kMassRequestSize, share.size());
    std::vector<uint8_t> expected(kMassRequestSize, 0);
    const uint8_t head[] = {0x01, 0x09, 0x2A, 0x00};
    std::memcpy(expected.data(), head, 4);
    const uint32_t owner = table->RequesterId();
    std::memcpy(expected.data() + 4, &owner, 4);
    const StockKey key = FixtureKey(0x1101, "600000");
    std::memcpy(expected.data() + 8, &key, 8);
    expected[16] = 18;
    expected[20] = 4;   // classBegin
    expected[22] = 8;   // classEnd
    expected[152] = 1;  // requested
    expected[156] = 0x01;
    expected[157] = 0x11;
    EXPECT_EQ(expected, share);

    // An index (category 0) is asked for as category 1; its own key stays.
    const std::vector<uint8_t> index = table->BuildRequest(Stock(0x1100, "000001"), 0x2B, true);
    ASSERT_EQ(kMassRequestSize, index.size());
    const StockKey indexKey = FixtureKey(0x1100, "000001");
    EXPECT_EQ(0, std::memcmp(index.data() + 8, &indexKey, 8));
    EXPECT_EQ(0x01, index[156]);
    EXPECT_EQ(0x11, index[157]);
    EXPECT_EQ(0x2B, index[2]);
    for (size_t i = 24; i < 152; ++i)
        ASSERT_EQ(0, index[i]) << i;
    for (uint16_t word : {0x1100, 0x1103, 0x1104})
        EXPECT_EQ(0x1101, MassRequestMarketWord(word)) << word;
    EXPECT_EQ(0x1102, MassRequestMarketWord(0x1102));
    EXPECT_EQ(0x120A, MassRequestMarketWord(0x120A));
}

TEST_F(GridMassDataTest, TheSameMarketAsksAgainOnlyWhenForcedAndClassZeroNever)
{
    EXPECT_FALSE(table->BuildRequest(Stock(0x1101, "600000"), 1, false).empty());
    EXPECT_TRUE(table->BuildRequest(Stock(0x1101, "600001"), 2, false).empty());
    EXPECT_FALSE(table->BuildRequest(Stock(0x1101, "600001"), 3, true).empty());
    EXPECT_TRUE(table->BuildRequest(nullptr, 4, true).empty());
    table->SetClasses(0, 8);
    EXPECT_TRUE(table->BuildRequest(Stock(0x1101, "600000"), 5, true).empty());
    EXPECT_FALSE(table->TakePush(Push({{FixtureKey(0x1101, "600000"), 0, 5, 1000, 50000}}).data(), 38));
}

TEST_F(GridMassDataTest, ClassesListFromBeginTimesHundredBelowEndTimesHundred)
{
    const std::vector<uint8_t> answer = Answer({Trade(5, "600000", 10100, 399, 3), Trade(6, "600000", 10100, 400, 999999),
                                                Trade(7, "600001", 5050, 799, 12), Trade(8, "600001", 5050, 800, 1),
                                                Trade(9, "999999", 100, 500, 1)});
    ASSERT_TRUE(table->TakeAnswer(answer.data(), answer.size()));
    ASSERT_EQ(2, table->GetTradeCount());
    EXPECT_EQ(6, table->GetTradeMinute(0));
    EXPECT_EQ(7, table->GetTradeMinute(1));
    EXPECT_EQ("09:36", Cell(0, kMassTimeColumn));
    EXPECT_EQ("", Cell(0, kMassTradesColumn)) << "999999 trades show nothing";
    EXPECT_NE(std::string::npos, Cell(1, kMassTradesColumn).find("12"));
    EXPECT_NE(std::string::npos, Cell(0, 10052).find("400"));
    EXPECT_EQ('+', Cell(0, 10049)[0]) << "above the previous close";
    EXPECT_NE(std::string::npos, Cell(0, 10049).find("10.10"));
    // The rows are the table's own copies.
    EXPECT_NE(Stock(0x1101, "600000"), table->GetTradeStock(0));
    EXPECT_EQ(std::string("600000"), std::string(table->GetTradeStock(0)->GetCode()));
}

TEST_F(GridMassDataTest, ASecondAnswerReplacesTheFirstsRows)
{
    std::vector<uint8_t> first = Answer({Trade(1, "600000", 10000, 500, 2), Trade(2, "600001", 5000, 600, 2)});
    ASSERT_TRUE(table->TakeAnswer(first.data(), first.size()));
    std::vector<uint8_t> second = Answer({Trade(3, "600001", 5000, 700, 2)});
    ASSERT_TRUE(table->TakeAnswer(second.data(), second.size()));
    ASSERT_EQ(1, table->GetTradeCount());
    EXPECT_EQ(3, table->GetTradeMinute(0));
    EXPECT_EQ(1, table->Session().GetResults().GetCount());
    // A count of 0 is ignored and leaves the rows.
    std::vector<uint8_t> empty = Answer({}, 0);
    EXPECT_FALSE(table->TakeAnswer(empty.data(), empty.size()));
    EXPECT_EQ(1, table->GetTradeCount());
}

TEST_F(GridMassDataTest, PushesInsideTheClassesAddRowsSortedByTime)
{
    std::vector<uint8_t> answer = Answer({Trade(30, "600000", 10000, 500, 2)});
    ASSERT_TRUE(table->TakeAnswer(answer.data(), answer.size()));
    const std::vector<uint8_t> push =
        Push({{FixtureKey(0x1101, "600001"), 0, 40, 5000, 45000},   // 450 lots
              {FixtureKey(0x1101, "600000"), 0, 10, 10000, 39900},  // 399 lots
              {FixtureKey(0x1101, "600001"), 0, 20, 5000, 79900}}); // 799 lots
    ASSERT_TRUE(table->TakePush(push.data(), push.size()));
    ASSERT_EQ(3, table->GetTradeCount());
    EXPECT_EQ(20, table->GetTradeMinute(0));
    EXPECT_EQ(30, table->GetTradeMinute(1));
    EXPECT_EQ(40, table->GetTradeMinute(2));
    EXPECT_NE(std::string::npos, Cell(0, 10052).find("799"));
    EXPECT_EQ("", Cell(0, kMassTradesColumn));

    // Through the notification: pushes are taken from anyone, answers only for this table.
    CommNotify notify = {};
    notify.subKind = kCommComplete;
    std::vector<uint8_t> other = Answer({Trade(50, "600000", 10000, 500, 2)});
    const uint32_t stranger = table->RequesterId() + 1;
    std::memcpy(other.data() + 4, &stranger, 4);
    notify.data = other.data();
    notify.total = static_cast<int32_t>(other.size());
    EXPECT_EQ(0, table->OnCommData(&notify));
    EXPECT_EQ(3, table->GetTradeCount());
}

TEST_F(GridMassDataTest, TheRefreshTimerHasAFixedIdAndRunsOnce)
{
    EXPECT_EQ(kMassRefreshTimer, table->GetRefreshTimer());
    table->SendMessage(WM_TIMER, kMassRefreshTimer, 0);
    EXPECT_EQ(0u, table->GetRefreshTimer());
}

TEST_F(GridMassDataTest, ABlockIndexRowOpensItsBlockPage)
{
    StockEntry block;
    block.key = FixtureKey(0x1405, "880001");
    std::strcpy(block.name, " 钢铁 ");
    ChartOpenRequest request;
    ASSERT_TRUE(CGridMassData::MakeBlockOpenRequest(block, &request));
    EXPECT_EQ(130, request.openType);
    EXPECT_EQ(0x8200u, request.subType);
    EXPECT_STREQ("钢铁", request.name);
    EXPECT_FALSE(CGridMassData::MakeBlockOpenRequest(*Stock(0x1101, "600000"), &request));
}

TEST_F(GridMassDataTest, RandomAndMutatedAnswersAndPushesStayInsideTheirBytes)
{
    std::mt19937 random(1180901);
    const std::vector<uint8_t> good = Answer({Trade(5, "600000", 10100, 450, 3), Trade(6, "600001", 5050, 500, 4)});
    const std::vector<uint8_t> goodPush = Push({{FixtureKey(0x1101, "600001"), 0, 40, 5000, 45000}});
    for (int round = 0; round < 3000; ++round) {
        std::vector<uint8_t> packet = round % 2 == 0 ? good : goodPush;
        if (round % 5 == 0) {
            packet.resize(random() % 400);
            for (uint8_t& b : packet)
                b = static_cast<uint8_t>(random());
            if (packet.size() >= 2)
                packet[1] = round % 2 == 0 ? 0x09 : 0x0A;
        } else {
            for (int k = 0, n = 1 + static_cast<int>(random() % 6); k < n; ++k)
                packet[random() % packet.size()] = static_cast<uint8_t>(random());
            // A count claiming more than the bytes hold.
            if (round % 3 == 0 && packet.size() > kMassAnswerCountAt + 4)
                std::memset(packet.data() + (round % 2 == 0 ? kMassAnswerCountAt : kMassPushCountAt), 0x7F, 2);
            packet.resize(packet.size() - random() % 12);
        }
        // An exact copy on the heap: a read past its end is a read past the packet.
        auto bytes = std::make_unique<uint8_t[]>(packet.size() + 1);
        std::memcpy(bytes.get(), packet.data(), packet.size());
        std::vector<MassTradeRecord> records;
        uint8_t state[kMassStateSize];
        if (ReadMassDataAnswer(bytes.get(), packet.size(), state, &records))
            ASSERT_LE(kMassAnswerRecordsAt + records.size() * sizeof(MassTradeRecord), packet.size());
        std::vector<MassPushRecord> pushed;
        if (ReadMassPush(bytes.get(), packet.size(), &pushed))
            ASSERT_LE(kMassPushRecordsAt + pushed.size() * sizeof(MassPushRecord), packet.size());
        CommNotify notify = {};
        notify.subKind = kCommComplete;
        notify.data = bytes.get();
        notify.total = static_cast<int32_t>(packet.size());
        table->OnCommData(&notify);
        ASSERT_LE(table->GetTradeCount(), 2000);
        if (table->GetTradeCount() > 1000) {
            std::vector<uint8_t> reset = Answer({Trade(1, "600000", 1, 400, 1)});
            table->TakeAnswer(reset.data(), reset.size());
        }
    }
}

}  // namespace
