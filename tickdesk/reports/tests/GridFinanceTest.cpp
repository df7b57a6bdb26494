// The finance table in stand-in right-hand panes over fed answers and pushes.
#include <gtest/gtest.h>
#include <random>
#include "platform/classlib/WinApp.h"
#include "shared/market/FinanceFile.h"
#include "shared/market/ValueItems.h"
#include "tickdesk/reports/DetailHostHooks.h"
#include "tickdesk/reports/GridFinance.h"
#include "tickdesk/reports/tests/DetailTablesFixture.h"
#include "tickdesk/reports/tests/GuardedBytes.h"
#include "tickdesk/reports/tests/StandInPanes.h"

IMPLEMENT_DYNAMIC(CDefRightChartValue, CWnd)
IMPLEMENT_DYNAMIC(CDefFinance, CWnd)

namespace {

constexpr MarketType kBoard = 0x1301;

// Holds one table at a time: a reference returned by Show dies when Show runs again or the table
// is reset.
class FinanceTest : public DetailTablesTest {
protected:
    void SetUp() override
    {
        DetailTablesTest::SetUp();
        // Prices are integers in thousandths, so 10000 reads 10.000. The names carry the cases of
        // the limit rule (*ST, ST, a leading N), and the two previous closes of 10004 bring in
        // rounding.
        RegisterMarketInfo(BuildMarket(0x1300, kDetailMarketDate,
                                       {{"A股", kBoard, 1000, 3,
                                         {{"600100", "同方股份", "TFGF", 10000},
                                          {"600101", "*ST明星", "STMX", 10000},
                                          {"600102", "ST浪潮", "STLC", 10004},
                                          {"600103", "N新股", "NXG", 10000},
                                          {"600104", "标准股份", "BZGF", 10004}}}}));
        // The table formats with the stock's price unit only inside the main frame.
        if (AfxGetApp() == nullptr)
            static CWinApp app("finance tests");
        // The application object above is static because MFC keeps a pointer to it, so it must
        // outlive this test. The old main window is kept for TearDown to put back.
        previousMain = AfxGetApp()->m_pMainWnd;
        AfxGetApp()->m_pMainWnd = &host;
    }
    // The table goes before its parent pane. The finance records are shared between tests and must
    // be freed, since another test expects zeros for the same stock without data. The main window
    // is restored before the base fixture is torn down.
    void TearDown() override
    {
        table.reset();
        // Few tests create both panes, and the limit price test destroys its own, so panes without
        // a window are skipped.
        for (CStandInPane* pane : {static_cast<CStandInPane*>(&chartValue), static_cast<CStandInPane*>(&finance)})
            if (pane->m_hWnd != NULL)
                pane->DestroyWindow();
        FreeFinanceMap(false);
        AfxGetApp()->m_pMainWnd = previousMain;
        DetailTablesTest::TearDown();
    }
    // The table in a pane of the given kind, showing the stock.
    CGridFinance& Show(CStandInPane& pane, const char* code)
    {
        pane.CreateEx(0, nullptr, "pane", WS_CHILD | WS_VISIBLE, 0, 0, 240, 500, host.m_hWnd, NULL);
        pane.ShowStock(Key(kBoard, code));
        table = std::make_unique<CGridFinance>();
        // The unique_ptr owns the table. If the table also deleted itself with its window, a
        // DestroyWindow followed by reset would free it twice.
        table->SetAutoDelete(false);
        // A fatal ASSERT works only in functions returning void, so this one reports the failure
        // and carries on.
        EXPECT_NE(0, table->Create(CRect(0, 0, 240, 500), &pane, 0));
        table->SetColumns(nullptr);
        return *table;
    }
    // No limit prices are put into the packet: the expected ones follow from the stock's name and
    // previous close.
    std::vector<uint8_t> LimitAnswer(const char* code, uint32_t requester)
    {
        std::vector<uint8_t> packet = Head(0x0207, requester, Key(kBoard, code), 36);
        return packet;
    }
    // The numbers divide evenly: 2400000 shares are 24000 lots, and 119 minutes plus one make 120,
    // which gives 200 lots a minute.
    static FinanceQuote Figures(int32_t count)
    {
        FinanceQuote q = {};
        q.minutes = 119;
        q.volume = 2400000;
        q.amount = 24000000.0f;
        q.price = 10500;
        q.tradeCount = count;
        q.average10 = 10200;
        q.average20 = 10100;
        q.average50 = 9900;
        q.monthHigh = 11000;
        q.monthLow = 9500;
        q.yearHigh = 12000;
        q.yearLow = 8000;
        return q;
    }
    // The figures are laid over the whole packet, header included. A size below the default 68
    // cuts the tail off, which is how a short answer is made.
    std::vector<uint8_t> QuoteAnswer(const char* code, uint32_t requester, const FinanceQuote& q, size_t size = 68)
    {
        std::vector<uint8_t> packet = Head(0x0606, requester, Key(kBoard, code), std::max<size_t>(size, 20));
        std::vector<uint8_t> body(sizeof q);
        std::memcpy(body.data(), &q, sizeof q);
        // The first 16 bytes of the struct are the header that Head has already filled in; copying
        // them would wipe the type, requester id and key with zeros.
        for (size_t i = 16; i < std::min(size, sizeof q); ++i)
            packet[i] = body[i];
        return packet;
    }
    static std::vector<uint8_t> Push(const StockKey& key, int32_t price, int32_t volume, float amount)
    {
        return QuotePush(key, price, volume, price - 10, price + 10, amount);
    }
    // Rows count from 0 below the fixed heading rows, so row 2 is the third data row.
    CString Value(int row) { return CellText(*table, table->GetFixedRowCount() + row, 11081); }
    CString Caption(int row) { return CellText(*table, table->GetFixedRowCount() + row, 11080); }
    static void AddFinance(const char* code, float eps, float circulatingA)
    {
        FinanceRecord record = {};
        record.loaded = 1;
        record.items[11195 - 11161] = eps;
        record.items[kFinanceCirculatingA - 11149] = circulatingA;
        ASSERT_TRUE(InsertFinanceRecord(code, record));
        // Checks that the hard-coded slot above is the one the getter reads. A failed ASSERT
        // leaves only this helper, and the calling test goes on.
        ASSERT_EQ(eps, GetFinanceValue(reinterpret_cast<const float*>(&record), kFinanceEarningsPerShare));
    }

    CDefRightChartValue chartValue;
    CDefFinance finance;
    std::unique_ptr<CGridFinance> table;
    CWnd* previousMain = nullptr;
};

// One call yields two packets: the 0x0606 request is returned, and the 0x0207 request is appended
// to the list with its length.
TEST_F(FinanceTest, BothRequestsCarryTheStockAndTheTablesRequesterId)
{
    CGridFinance& grid = Show(chartValue, "600100");
    EXPECT_EQ(CString("[个股-右小图财]"), grid.GetName());
    EXPECT_EQ(CString("财务报表"), grid.GetTitle());
    EXPECT_STREQ("CZqGridTable", grid.GetRuntimeClass()->m_pBaseClass->m_lpszClassName);
    EXPECT_EQ(0, grid.LookupColumnIndex(11080));
    EXPECT_EQ(1, grid.LookupColumnIndex(11081));
    std::vector<uint8_t*> packets;
    std::vector<int> lengths;
    int length = -1;
    // The caller owns both buffers, so each goes into a unique_ptr before any further check can
    // leave the test.
    std::unique_ptr<uint8_t[]> packet(grid.MakeReportRequest(nullptr, 0x33, &length, 0, nullptr, &packets, &lengths));
    ASSERT_EQ(28, length);
    ASSERT_EQ(1u, packets.size());
    std::unique_ptr<uint8_t[]> limits(packets[0]);
    EXPECT_EQ(28, lengths[0]);
    const StockKey key = Key(kBoard, "600100");
    for (auto [bytes, type] : {std::pair{limits.get(), 0x0207}, std::pair{packet.get(), 0x0606}}) {
        // Starts from 28 zero bytes, so the comparison also proves that the bytes not written
        // below are zero. The stock key appears twice, at 8 and at 20.
        std::vector<uint8_t> expected(28);
        WriteU16(expected.data(), static_cast<uint16_t>(type));
        expected[2] = 0x33;
        WriteU32(expected.data() + 4, grid.RequesterId());
        std::memcpy(expected.data() + 8, &key, 8);
        WriteU16(expected.data() + 16, 1);
        std::memcpy(expected.data() + 20, &key, 8);
        EXPECT_EQ(expected, std::vector<uint8_t>(bytes, bytes + 28));
    }
    // Without a stock nothing is asked.
    chartValue.ShowStock(Key(kBoard, "999999"));
    // Drops only the pointer; its buffer still belongs to limits above.
    packets.clear();
    EXPECT_EQ(nullptr, grid.MakeReportRequest(nullptr, 1, &length, 0, nullptr, &packets, &lengths));
    EXPECT_EQ(0, length);
    EXPECT_TRUE(packets.empty());
}

TEST_F(FinanceTest, TheTableHearsEveryBroadcastWhileItLives)
{
    // Static, so that the lambda can use it without a capture; it is cleared because a repeated
    // run in the same process would find the old calls.
    static std::vector<std::pair<CWnd*, bool>> calls;
    calls.clear();
    SetDetailNotifyRegistrar([](CWnd* window, bool add) { calls.emplace_back(window, add); });
    CGridFinance& grid = Show(chartValue, "600100");
    ASSERT_EQ(1u, calls.size());
    EXPECT_EQ(&grid, calls[0].first);
    EXPECT_TRUE(calls[0].second);
    grid.DestroyWindow();
    ASSERT_EQ(2u, calls.size());
    EXPECT_FALSE(calls[1].second);
    // Destroying the window has already removed the table, so deleting the object must not remove
    // it a second time.
    table.reset();
    EXPECT_EQ(2u, calls.size());  // removed once
    SetDetailNotifyRegistrar(nullptr);
}

// Close 10004 gives the same limits as 10000, because the result falls on a multiple of 10: 10%
// gives 11000 and 9000, 5% gives 10500 and 9500.
TEST_F(FinanceTest, LimitPricesByNameAndPreviousClose)
{
    struct Case {
        const char* code;
        const char* up;
        const char* down;
        float upValue;
    } cases[] = {
        {"600100", "+11.000", "-9.000", 11000},   // 10%
        {"600101", "+10.500", "-9.500", 10500},   // *ST: 5%
        {"600102", "+10.500", "-9.500", 10500},   // ST, b 10004: a = (500 + 5) / 10 = 50
        {"600104", "+11.000", "-9.000", 11000},   // b 10004: a = (1000 + 5) / 10 = 100
        {"600103", "+100000.000", "-0.010", 100000000},  // first day: no limit
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        CGridFinance& grid = Show(chartValue, c.code);
        std::vector<uint8_t> answer = LimitAnswer(c.code, grid.RequesterId());
        const std::vector<uint8_t> sent = answer;
        ASSERT_EQ(1, Feed(grid, answer));
        EXPECT_EQ(c.upValue, grid.GetLimitUp());
        EXPECT_EQ(CString("涨停价"), Caption(0));
        EXPECT_EQ(CString("跌停价"), Caption(1));
        EXPECT_EQ(CString(c.up), Value(0).Trim());
        EXPECT_EQ(CString(c.down), Value(1).Trim());
        EXPECT_EQ(sent, answer);  // the shared answer stays as it came
        // Show creates the pane's window anew in each round, and a CWnd that still has a window
        // cannot be created again.
        chartValue.DestroyWindow();
    }
}

TEST_F(FinanceTest, AnswersForAnotherTableOrStockOrOutsideTheChartPaneChangeNothing)
{
    CGridFinance& grid = Show(chartValue, "600100");
    EXPECT_EQ(0, Feed(grid, LimitAnswer("600100", grid.RequesterId() + 1)));
    EXPECT_EQ(0, Feed(grid, QuoteAnswer("600101", grid.RequesterId(), Figures(10))));
    EXPECT_EQ(0, Feed(grid, QuoteAnswer("600100", grid.RequesterId() + 1, Figures(10))));
    // One byte less than the 68 of a full answer is enough for the table to refuse it.
    EXPECT_EQ(0, Feed(grid, QuoteAnswer("600100", grid.RequesterId(), Figures(10), 67)));  // short: nothing
    EXPECT_EQ(nullptr, grid.GetFinanceQuote());
    // With no data rows the difference is 0, so the sum is 1.
    EXPECT_EQ(1, grid.GetRowCount() - grid.GetFixedRowCount() + 1);
    EXPECT_EQ(1, Feed(grid, QuoteAnswer("600100", grid.RequesterId(), Figures(10))));
    ASSERT_NE(nullptr, grid.GetFinanceQuote());
    EXPECT_EQ(kFinanceRowCount, grid.GetRowCount() - grid.GetFixedRowCount());

    // The same stock and the right requester id are used in the other kind of pane, so the pane
    // alone explains the refusals.
    table.reset();
    CGridFinance& other = Show(finance, "600100");
    EXPECT_EQ(0, Feed(other, QuoteAnswer("600100", other.RequesterId(), Figures(10))));
    EXPECT_EQ(0, Feed(other, LimitAnswer("600100", other.RequesterId())));
    EXPECT_EQ(0, Feed(other, Push(Key(kBoard, "600100"), 10600, 2500000, 2.5e7f)));
    EXPECT_EQ(nullptr, other.GetFinanceQuote());
}

// Price 10.5 / 0.5 a share = 21.00, and 2400000 / 3e8 shares = 0.80%. Over 100 trades, 24000 lots
// make 240 each and 24000000 makes 24.00万; over 119 + 1 minutes they make 200 lots and 20.00万.
TEST_F(FinanceTest, RowsFromTheFiguresAndTheFinanceData)
{
    AddFinance("600100", 0.5f, 30000.0f);  // circulating A: 30000 x 100 lots x 100 = 3e8 shares
    CGridFinance& grid = Show(chartValue, "600100");
    ASSERT_EQ(1, Feed(grid, QuoteAnswer("600100", grid.RequesterId(), Figures(100))));
    // The signs agree with a comparison with the latest price 10500, not the previous close 10000:
    // 10200 has a minus. The first two rows are limit prices and are skipped.
    const char* expected[kFinanceRowCount] = {
        "", "", "21.00", "0.80%", "3.00亿", "2400.00万", "100笔", "240手", "24.00万",
        "200手", "20.00万", "-10.200", "-10.100", "-9.900", "+11.000", "-9.500", "+12.000", "-8.000"};
    for (int row = 2; row < kFinanceRowCount; ++row) {
        SCOPED_TRACE(row);
        EXPECT_EQ(CString(expected[row]), Value(row).Trim());
    }
    EXPECT_EQ(CString("市盈率"), Caption(2));
    EXPECT_EQ(CString("一年最低"), Caption(17));
}

TEST_F(FinanceTest, NoTradesNoFinanceDataAndMinusOneMinutesDivideByNothing)
{
    CGridFinance& grid = Show(chartValue, "600100");
    FinanceQuote q = Figures(0);
    // The divisor is minutes plus one, so -1 would divide by zero; the totals are then shown
    // undivided.
    q.minutes = -1;
    ASSERT_EQ(1, Feed(grid, QuoteAnswer("600100", grid.RequesterId(), q)));
    EXPECT_EQ(CString("0.00"), Value(2).Trim());
    EXPECT_EQ(CString("0.00%"), Value(3).Trim());
    EXPECT_EQ(CString("0"), Value(4).Trim());
    EXPECT_EQ(CString("0手"), Value(7));
    EXPECT_EQ(CString("0万"), Value(8));
    EXPECT_EQ(CString("24000手"), Value(9));   // 2400000 / 100, no minutes
    EXPECT_EQ(CString("2400.00万"), Value(10));
    // These rows show a bare 0 although Figures filled in the averages, highs and lows.
    for (int row = 11; row < kFinanceRowCount; ++row)
        EXPECT_EQ(CString("0"), Value(row)) << row;
    // Minutes below 1 are the market's: 240 + 1.
    q.minutes = 0;
    q.tradeCount = 1;
    ASSERT_EQ(1, Feed(grid, QuoteAnswer("600100", grid.RequesterId(), q)));
    // 24000 lots / 241 = 99.58, cut to 99 rather than rounded.
    EXPECT_EQ(CString("99手"), Value(9));
}

TEST_F(FinanceTest, PushesOfThePanesStockUpdateTheFiguresAndOlderOnesAreIgnored)
{
    CGridFinance& grid = Show(chartValue, "600100");
    ASSERT_EQ(1, Feed(grid, QuoteAnswer("600100", grid.RequesterId(), Figures(10))));
    EXPECT_EQ(0, Feed(grid, Push(Key(kBoard, "600101"), 10600, 2500000, 2.5e7f)));
    EXPECT_EQ(10, grid.GetFinanceQuote()->tradeCount);
    // An accepted push adds one to the trade count and replaces volume and price.
    ASSERT_EQ(1, Feed(grid, Push(Key(kBoard, "600100"), 10600, 2500000, 2.5e7f)));
    EXPECT_EQ(11, grid.GetFinanceQuote()->tradeCount);
    EXPECT_EQ(2500000, grid.GetFinanceQuote()->volume);
    EXPECT_EQ(10600, grid.GetFinanceQuote()->price);
    EXPECT_EQ(240, grid.GetFinanceQuote()->minutes);
    EXPECT_EQ(CString("11笔"), Value(6));
    // Push takes no time, so only the smaller volume and amount mark this one as older. It still
    // returns 1: the result does not tell whether the figures changed.
    EXPECT_EQ(1, Feed(grid, Push(Key(kBoard, "600100"), 10700, 2400000, 2.4e7f)));  // older
    EXPECT_EQ(11, grid.GetFinanceQuote()->tradeCount);
    EXPECT_EQ(10600, grid.GetFinanceQuote()->price);
}

TEST_F(FinanceTest, RandomAndMutatedAnswersAreReadWithinTheirBytes)
{
    CGridFinance& grid = Show(chartValue, "600100");
    // A fixed seed makes a failing round repeatable.
    std::mt19937 random(1140);
    const std::vector<std::vector<uint8_t>> seeds = {
        QuoteAnswer("600100", grid.RequesterId(), Figures(10)), LimitAnswer("600100", grid.RequesterId()),
        Push(Key(kBoard, "600100"), 10600, 2500000, 2.5e7f)};
    for (int round = 0; round < 3000; ++round) {
        std::vector<uint8_t> packet = seeds[round % seeds.size()];
        // Lengths run from 20 to 15 bytes more than the seed: a 68 byte answer becomes 20 to 83
        // bytes, so packets are both cut and padded.
        packet.resize(20 + random() % (packet.size() + 16 - 20));
        for (int k = random() % 6; k > 0; --k)
            packet[random() % packet.size()] = static_cast<uint8_t>(random());
        // The buffer has exactly the packet's length, so a read past the packet is also a read
        // past the buffer.
        GuardedBytes guarded(packet.size());
        std::memcpy(guarded.data(), packet.data(), packet.size());
        Feed(grid, guarded.data(), packet.size());
        ASSERT_LE(grid.GetRowCount() - grid.GetFixedRowCount(), kFinanceRowCount);
    }
}

}  // namespace
