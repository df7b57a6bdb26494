/*
 * Feeds hand-built answers to three Hong Kong quote panels (the broker queue, the buy and sell
 * queue, the related securities) and checks the cell texts, clicks, posted messages and painted
 * pixels that result. A test gives a panel its host, then its rows, then its stock, passes answers
 * through TakeAnswer and reads cells back by index; the related list takes its data from record
 * files written beforehand. Panels start with an empty rectangle, so a test that clicks or draws
 * has to call SetBounds first.
 */
#include <memory>
#include <string>
#include <vector>
#include "HKFixture.h"
#include "chartlib/objects/DataRequestDispatch.h"
#include "chartlib/quotepanels/DrawRHKBrokerQueue.h"
#include "chartlib/quotepanels/DrawRHKBuySell.h"
#include "chartlib/quotepanels/DrawRHKRelated.h"
#include "chartlib/quotepanels/HKBrokerBlock.h"
#include "chartlib/settings/HKQuoteDelay.h"
#include "chartlib/settings/MainDataObject.h"
#include "chartlib/settings/NoValueText.h"
#include "formula/engine/DragStockInfo.h"
#include "platform/classlib/InProcessMessage.h"
#include "platform/classlib/WinApp.h"
#include "platform/classlib/Wnd.h"
#include "shared/market/BrokerTable.h"
#include "shared/market/RequestSequence.h"

namespace {

// One entry of a broker block, written as 8 bytes: up to four characters of seat, the side at byte
// 4 and the level at byte 6. Bid queues show side 1 and ask queues side 0.
struct Broker {
    const char* seat;
    uint16_t side;
    int16_t level;
};

// A 0x0A05 answer of one block per key with the entries.
std::vector<uint8_t> BrokerAnswer(const StockKey& key, uint8_t sequence, const std::vector<Broker>& entries,
                                  const StockKey* before = nullptr)
{
    std::vector<uint8_t> p = AnswerHead(kHKBrokerType, sequence, key, 0, 20);
    auto block = [&](const StockKey& k, const std::vector<Broker>& list) {
        const size_t at = p.size();
        // A block is a 20-byte head plus 8 bytes per entry, so two entries take 36 bytes. Offsets
        // count from the start of the vector because the resize may move the buffer; the added
        // bytes are zero.
        p.resize(at + 20 + 8 * list.size(), 0);
        PutValue<StockKey>(p.data(), at, k);
        PutValue<int32_t>(p.data(), at + 16, static_cast<int32_t>(list.size()));
        for (size_t i = 0; i < list.size(); ++i) {
            // A four-character seat is copied without a terminator, since the next byte already
            // belongs to the side. An empty seat stays four zero bytes.
            std::memcpy(p.data() + at + 20 + 8 * i, list[i].seat, strnlen(list[i].seat, 4));
            PutValue<uint16_t>(p.data(), at + 24 + 8 * i, list[i].side);
            PutValue<int16_t>(p.data(), at + 26 + 8 * i, list[i].level);
        }
        // The head starts with a count of 0 and each block adds one, so the count matches what was
        // appended.
        PutValue<int32_t>(p.data(), 16, ValueAt<int32_t>(p.data(), 16) + 1);
    };
    // This block belongs to another stock, so the panel has to step over its 36 bytes to reach its
    // own. If it took the first block, 7777 would show up among the bids.
    if (before != nullptr)
        block(*before, {{"7777", 1, 0}, {"7778", 0, 0}});
    block(key, entries);
    return p;
}

class HKQueues : public HKPanelTest {
protected:
    void SetUp() override
    {
        HKPanelTest::SetUp();
        // broker.ini of the test's folder: one broker of three seats.
        const CString ini = GetFolderPath(kFolderSetting) + "broker.ini";
        ::WritePrivateProfileStringA("BROKER", "NUM", "1", ini);
        ::WritePrivateProfileStringA("DETAIL", "NC0", "中银国际", ini);
        ::WritePrivateProfileStringA("DETAIL", "NE0", "BOCI", ini);
        ::WritePrivateProfileStringA("DETAIL", "CS0", "1000", ini);
        ::WritePrivateProfileStringA("DETAIL", "CE0", "1002", ini);
        // The table is dropped once the ini is written and again before it is deleted, so that
        // lookups don't work with a table loaded for another test.
        FreeBrokerTable(true);
    }
    void TearDown() override
    {
        FreeBrokerTable(true);
        ::DeleteFileA(GetFolderPath(kFolderSetting) + "broker.ini");
        // A test that stops at a failed ASSERT never reaches its own reset of this flag. TearDown
        // runs even then, so the delay can't carry over into the next test.
        HKQuoteDelay = 0;
        HKPanelTest::TearDown();
    }
    std::unique_ptr<CDrawRHKBrokerQueue> MakeQueue(int16_t side, int16_t layout)
    {
        auto queue = std::make_unique<CDrawRHKBrokerQueue>(CRect(0, 0, 0, 0), side);
        queue->SetHost(&host);
        EXPECT_EQ(1, queue->BuildRows(&host, layout));
        queue->SetStocks(stock, 1, &host);
        return queue;
    }
    // The shown item of a column and row of the page (cells start after the title row).
    static std::string Item(const CDrawRTable& t, int column, int row)
    {
        // Row 0 of the page is the second row of the grid. With the four columns of the broker
        // queue, column 1, row 0 is cell 5 and column 3, row 6 is cell 31.
        return Cell(t, t.columns + row * t.columns + column);
    }
};

TEST_F(HKQueues, BrokerLevelsGetTheirMarkersInTheBrokerColours)
{
    auto bids = MakeQueue(1, 0);
    EXPECT_EQ(7, BrokerRows);
    EXPECT_EQ(28, bids->itemsPerPage);
    EXPECT_EQ("[港股-经纪龙虎榜]", bids->GetName());
    // The bid queue takes the five entries of side 1 and puts a marker item before each new level
    // other than 0, which makes seven items and fills column 0. The leading character changes from
    // marker to marker and doesn't stand for a level number: a lone level 2 gets the one that
    // level 1 has here.
    const std::vector<Broker> entries = {{"1001", 1, 0}, {"9001", 0, 1}, {"1002", 1, 0}, {"2001", 1, 1},
                                         {"2002", 1, 1}, {"3001", 1, 2}, {"9002", 0, 2}};
    const StockKey other = FixtureKey(kHKStock, "00011");
    ASSERT_TRUE(TakeAnswer(*bids, &host, BrokerAnswer(stock->key, sequence, entries, &other)));
    const std::vector<std::string> expected = {"~ 1001", "~ 1002", "`  -1s", "` 2001", "` 2002", "^  -2s", "^ 3001"};
    for (size_t k = 0; k < expected.size(); ++k)
        EXPECT_EQ(expected[k], Item(*bids, 0, static_cast<int>(k))) << k;
    EXPECT_EQ("", Item(*bids, 1, 0));

    // The same list from the other side: two entries give four items, the first a marker because
    // no level 0 entry precedes it. Ask levels carry a plus, bid levels a minus.
    auto asks = MakeQueue(0, 0);
    ASSERT_TRUE(TakeAnswer(*asks, &host, BrokerAnswer(stock->key, sequence, entries)));
    EXPECT_EQ("`  +1s", Item(*asks, 0, 0));
    EXPECT_EQ("` 9001", Item(*asks, 0, 1));
    EXPECT_EQ("^  +2s", Item(*asks, 0, 2));
    EXPECT_EQ("^ 9002", Item(*asks, 0, 3));
}

TEST_F(HKQueues, AnEmptySeatKeepsItsMarkerAndTheNameLayoutShowsKnownBrokers)
{
    auto names = MakeQueue(1, 1);
    // The empty seat opens level 3 and yields only the marker. 4444 has the same level, so it
    // follows without a second marker.
    ASSERT_TRUE(TakeAnswer(*names, &host,
                           BrokerAnswer(stock->key, sequence, {{"1000", 1, 0}, {"", 1, 3}, {"4444", 1, 3}})));
    EXPECT_EQ("~ 中银国际", Item(*names, 0, 0));
    EXPECT_EQ("`  -3s", Item(*names, 0, 1));
    EXPECT_EQ("` 4444", Item(*names, 0, 2));  // unknown: its code
    auto codes = MakeQueue(1, 0);
    ASSERT_TRUE(TakeAnswer(*codes, &host, BrokerAnswer(stock->key, sequence, {{"", 1, 2}})));
    EXPECT_EQ("`  -2s", Item(*codes, 0, 0));
    EXPECT_EQ("", Item(*codes, 0, 1));
}

TEST_F(HKQueues, BrokerPagesFollowTheBrokersOfTheSide)
{
    auto queue = MakeQueue(1, 0);
    std::vector<Broker> full;
    std::vector<std::string> seats;
    for (int i = 0; i < 29; ++i)
        seats.push_back(std::to_string(5000 + i));
    // The pointers are taken only after all 29 strings are in place. Growing the vector moves the
    // strings, and a c_str() taken earlier could dangle.
    for (const std::string& s : seats)
        full.push_back({s.c_str(), 1, 0});
    // 29 brokers: the 29th opens page 2.
    ASSERT_TRUE(TakeAnswer(*queue, &host, BrokerAnswer(stock->key, sequence, full)));
    EXPECT_EQ(2, queue->pageCount);
    EXPECT_EQ("~ 5007", Item(*queue, 1, 0));  // column 1 starts with the eighth
    // The return value tells the caller what is left to do: both arrows give 0 even when the page
    // can't move, while 6 comes back unchanged.
    EXPECT_EQ(-1, queue->OnPageClick(0));
    EXPECT_EQ(0, queue->OnPageClick(1));       // "<<<" on page 0: nothing
    EXPECT_EQ(0, queue->currentPage);
    EXPECT_EQ(0, queue->OnPageClick(4));       // ">>>"
    EXPECT_EQ(1, queue->currentPage);
    EXPECT_EQ("~ 5028", Item(*queue, 0, 0));
    EXPECT_EQ("", Item(*queue, 0, 1));
    EXPECT_EQ(0, queue->OnPageClick(4));       // ">>>" on the last page: nothing
    EXPECT_EQ(1, queue->currentPage);
    EXPECT_EQ(6, queue->OnPageClick(6));       // another cell goes back to the caller

    // A smaller answer: the page past the end returns to page 0.
    full.pop_back();
    ASSERT_TRUE(TakeAnswer(*queue, &host, BrokerAnswer(stock->key, sequence, full)));
    EXPECT_EQ(1, queue->pageCount);
    EXPECT_EQ(0, queue->currentPage);
    EXPECT_EQ("~ 5000", Item(*queue, 0, 0));
    // 27 brokers and a marker before the 28th: 29 items on one page, the last one dropped.
    full.back().level = 1;
    ASSERT_TRUE(TakeAnswer(*queue, &host, BrokerAnswer(stock->key, sequence, full)));
    // The page count comes from the 28 brokers and not from the 29 items, so no second page opens.
    // The marker is item 27, counted from 0, which is column 3, row 6 at seven rows a column.
    EXPECT_EQ(1, queue->pageCount);
    EXPECT_EQ("`  -1s", Item(*queue, 3, 6));
    EXPECT_EQ(28u, queue->items.size());
}

TEST_F(HKQueues, BlocksPastEightyEntriesOrPastTheAnswerKeepNothing)
{
    auto queue = MakeQueue(1, 0);
    ASSERT_TRUE(TakeAnswer(*queue, &host, BrokerAnswer(stock->key, sequence, {{"1001", 1, 0}})));
    EXPECT_EQ("~ 1001", Item(*queue, 0, 0));
    // An answer with 81 entries still counts as taken, but it empties the block; neither its first
    // eighty entries nor the seat shown before remain.
    std::vector<Broker> many(81, Broker{"1001", 1, 0});
    EXPECT_TRUE(TakeAnswer(*queue, &host, BrokerAnswer(stock->key, sequence, many)));
    EXPECT_TRUE(queue->brokerBlock.empty());
    EXPECT_EQ("", Item(*queue, 0, 0));
    // A block that does not fit the answer ends the walk: nothing is taken.
    ASSERT_TRUE(TakeAnswer(*queue, &host, BrokerAnswer(stock->key, sequence, {{"1001", 1, 0}})));
    std::vector<uint8_t> cut = BrokerAnswer(stock->key, sequence, {{"2002", 1, 0}});
    EXPECT_FALSE(TakeAnswer(*queue, &host, cut, cut.size() - 1));
    EXPECT_EQ("~ 1001", Item(*queue, 0, 0));
    std::vector<uint8_t> stated = BrokerAnswer(stock->key, sequence, {{"2002", 1, 0}});
    // This overwrites the entry count of the first block, 16 bytes after the 20-byte head. In 32
    // bits, 8 times 0x7FFFFFFF wraps to -8 and the block size to 12, which would seem to fit into
    // the 48 bytes. The expected -1 rules out such a calculation.
    PutValue<int32_t>(stated.data(), 20 + 16, 0x7FFFFFFF);
    EXPECT_EQ(-1, FindBrokerListEntry(stated.data(), static_cast<int>(stated.size()), stock->key));
}

TEST_F(HKQueues, TheRequestIsTheBrokerQueueOfTheStock)
{
    auto queue = MakeQueue(1, 0);
    int16_t length = -1;
    const StockEntry* asked = nullptr;
    std::unique_ptr<uint8_t[]> request(queue->BuildRequest(&asked, sequence, &length));
    ASSERT_NE(nullptr, request);
    EXPECT_EQ(28, length);
    EXPECT_EQ(kHKBrokerType, ValueAt<uint16_t>(request.get(), 0));
    EXPECT_EQ(0, std::memcmp(&stock->key, request.get() + 20, 8));
}

TEST_F(HKQueues, CopyFromTakesTheBlockOfTheSameStock)
{
    auto codes = MakeQueue(1, 0);
    ASSERT_TRUE(TakeAnswer(*codes, &host, BrokerAnswer(stock->key, sequence, {{"1000", 1, 0}})));
    auto names = MakeQueue(1, 1);
    // The copy brings over the broker block, not the finished texts: the source shows the code
    // 1000, and the target lays out the same block as names.
    names->CopyFrom(codes.get());
    EXPECT_EQ("~ 中银国际", Item(*names, 0, 0));
    auto elsewhere = std::make_unique<CDrawRHKBrokerQueue>(CRect(0, 0, 0, 0), 1);
    elsewhere->SetHost(&host);
    elsewhere->BuildRows(&host, 0);
    const StockKey key = FixtureKey(kHKStock, "00011");
    elsewhere->SetStocks(FindStockOrDefault(&key, false), 1, &host);
    elsewhere->CopyFrom(codes.get());
    EXPECT_TRUE(elsewhere->brokerBlock.empty());
}

TEST_F(HKQueues, TheBrokerTipNamesTheBrokerAndItsSeats)
{
    // 1001 lies inside the range 1000 to 1002, and the tip lists the whole range with a blank
    // after each seat. An unknown seat keeps the three lines, without any seats.
    EXPECT_STREQ("经纪名：中银国际\r\nName:BOCI\r\n代码：1000 1001 1002 ", CDrawRHKBrokerQueue::BrokerTipText("1001"));
    EXPECT_STREQ("经纪名：无\r\nName:无\r\n代码：", CDrawRHKBrokerQueue::BrokerTipText("4444"));
    EXPECT_TRUE(IsNotBrokerCell("`  -1s"));
    EXPECT_TRUE(IsNotBrokerCell("~  +12s"));
    EXPECT_TRUE(IsNotBrokerCell("~ 1"));
    EXPECT_TRUE(IsNotBrokerCell(GetNoValueText()));
    EXPECT_FALSE(IsNotBrokerCell("~ 1001"));
}

TEST_F(HKQueues, TheBrokerListPostCarriesTheSeatCodeForThisProcessOnly)
{
    CWinApp app("qp_hkqueues");
    CWnd main;
    // The panel posts to the application's main window, and the test reads the message back from
    // the queue, so a real window is needed, though it is never shown.
    main.Attach(::CreateWindowExA(0, "STATIC", "main", WS_POPUP, 0, 0, 10, 10, NULL, NULL, nullptr, nullptr));
    app.m_pMainWnd = &main;
    auto queue = MakeQueue(1, 0);
    const RECT area{0, 0, 280, 200};
    queue->SetBounds(&area, &host);
    ASSERT_TRUE(TakeAnswer(*queue, &host, BrokerAnswer(stock->key, sequence, {{"1001", 1, 0}, {"4444", 1, 0}})));
    RECT cell;
    ASSERT_EQ(1, queue->GetCellRect(0, 1, &cell));
    EXPECT_EQ(1, queue->OnOrderClick(0, cell.left + 4, (cell.top + cell.bottom) / 2));
    MSG msg;
    // Registering the same string gives the same number throughout the session, so the test finds
    // the id without sharing a constant with the panel.
    const UINT message = ::RegisterWindowMessageA("Compile Drag Data");
    ASSERT_TRUE(::PeekMessageA(&msg, main.GetSafeHwnd(), message, message, PM_REMOVE));
    EXPECT_EQ(4109u, msg.wParam);
    // lParam is the bare address of the seat text and means something only inside this process. A
    // receiver therefore has to ask AfxCameFromThisProcess before it follows the pointer.
    EXPECT_EQ(0, std::memcmp("1001", reinterpret_cast<const char*>(msg.lParam), 4));
    EXPECT_TRUE(AfxCameFromThisProcess(msg.hwnd, msg.message, msg.wParam, msg.lParam));
    // The same message from elsewhere is not in the register.
    ::PostMessageA(main.GetSafeHwnd(), message, 4109, msg.lParam);
    // Window, message, wParam and lParam equal those of the first post, yet the check now says no.
    // An entry in the register thus answers for one message and is used up by then.
    ASSERT_TRUE(::PeekMessageA(&msg, main.GetSafeHwnd(), message, message, PM_REMOVE));
    EXPECT_FALSE(AfxCameFromThisProcess(msg.hwnd, msg.message, msg.wParam, msg.lParam));
    // An unknown broker posts nothing.
    ASSERT_EQ(1, queue->GetCellRect(0, 2, &cell));
    EXPECT_EQ(0, queue->OnOrderClick(0, cell.left + 4, (cell.top + cell.bottom) / 2));
    // The application has to let go of the window before it is destroyed. Detach hands the handle
    // over, so the CWnd destructor has nothing left to destroy.
    app.m_pMainWnd = nullptr;
    ::DestroyWindow(main.Detach());
}

TEST_F(HKQueues, ASinglePageDrawsBothArrowsInactive)
{
    auto queue = MakeQueue(1, 0);
    const RECT area{0, 0, 280, 200};
    queue->SetBounds(&area, &host);
    ASSERT_TRUE(TakeAnswer(*queue, &host, BrokerAnswer(stock->key, sequence, {{"1001", 1, 0}})));
    MemoryCanvas canvas(300, 220);
    queue->Draw(&canvas.dc, CRect(area));
    RECT title;
    ASSERT_EQ(1, queue->GetCellRect(0, 0, &title));
    // The cell supplies only the top and bottom; the band spans the full width so that both arrows
    // fall inside it and one active arrow is enough to fail the test.
    const RECT band{0, title.top, 280, title.bottom};
    EXPECT_GT(canvas.Count(band, SettingColor(134)), 0);
    EXPECT_EQ(0, canvas.Count(band, SettingColor(133)));
}

// --- the buy and sell queue

TEST(HKQueueTexts, QueueCellsAndDrawnPairsScaleSharesAndOrders)
{
    struct Case {
        int shares, orders;
        const char* cell;
    };
    // Shares keep two decimals from the thousands on, but orders lose their remainder: 1500
    // becomes 01K and 2500000 becomes 02M. Smaller order counts are padded to three digits. If
    // either number is 0, the buffer stays untouched.
    const Case cases[] = {{850, 12, " 850 (012)"},          {12500, 3, " 12.50K (003)"},
                          {2000000, 1500, " 2.00M (01K)"},   {999, 2500000, " 999 (02M)"},
                          {2147483647, 2147483647, " 2147.48M (2147M)"}, {850, 0, nullptr}, {0, 5, nullptr}};
    for (const Case& c : cases) {
        char out[48] = "unchanged";
        EXPECT_EQ(c.cell != nullptr ? 1 : 0, FormatQueueCell(out, sizeof out, c.shares, c.orders)) << c.shares;
        EXPECT_STREQ(c.cell != nullptr ? c.cell : "unchanged", out) << c.shares;
    }
    EXPECT_EQ(0, FormatQueueCell(nullptr, 10, 5, 5));
    CString shares, orders;
    EXPECT_EQ(1, FormatSharesAndOrders(shares, orders, 999, 999));
    EXPECT_STREQ(" 999", shares);
    EXPECT_STREQ("999 ", orders);
    FormatSharesAndOrders(shares, orders, 1000, 1000);
    EXPECT_STREQ(" 1.00K", shares);
    EXPECT_STREQ("1.00K ", orders);
    // Unlike the cell text, this pair writes out a 0.
    FormatSharesAndOrders(shares, orders, 2147483647, 0);
    EXPECT_STREQ(" 2147.48M", shares);
    EXPECT_STREQ("0 ", orders);
}

TEST_F(HKQueues, TheBuySellQueueFillsItsCellsAndKeepsTheBlock)
{
    CDrawRHKBuySell table(CRect(0, 0, 0, 0));
    table.SetHost(&host);
    ASSERT_EQ(1, table.BuildRows(&host));
    EXPECT_EQ(11, table.rowsPerGroup);
    EXPECT_EQ(2, table.groups);
    table.SetStocks(stock, 1, &host);
    EXPECT_EQ("买入价", Cell(table, 1));
    EXPECT_EQ("股数(盘数)", Cell(table, 12));
    DispatchArgs lists(sequence);
    int16_t length = -1;
    const StockEntry* asked = nullptr;
    // The table has no request of its own: it returns null with length 0, names its stock through
    // the first pointer and adds it to the shared list.
    EXPECT_EQ(nullptr, table.BuildRequest(&asked, sequence, &length, &lists));
    EXPECT_EQ(0, length);
    EXPECT_EQ(table.GetStockRecord(), asked);
    ASSERT_EQ(1u, lists.stocks.size());
    lists.stocks.clear();

    HKQuote q;
    q.block.bid = 79750, q.block.ask = 80800;
    q.block.bidVolumes[0] = 850, q.block.bidOrders[0] = 12;
    q.block.bidVolumes[1] = 12500, q.block.bidOrders[1] = 0;  // shares without orders
    q.block.askVolumes[0] = 2000000, q.block.askOrders[0] = 1500;
    ASSERT_TRUE(TakeAnswer(table, &host, q.Entry(0x0201, stock->key, sequence)));
    // Prices come in thousandths, so 79750 reads 79.750. The minus says that the bid is below the
    // previous close; it is not a negative price.
    EXPECT_EQ("-79.750", Cell(table, 2));
    EXPECT_STREQ("-79.750 ", table.bidText);
    EXPECT_STREQ("+80.800 ", table.askText);
    EXPECT_EQ(" 850 (012)", Cell(table, 4));
    // 12500 shares with 0 orders leave the cell blank, but the kept block still holds the 12500.
    EXPECT_EQ("", Cell(table, 5));
    EXPECT_EQ(" 2.00M (01K)", Cell(table, 13));
    EXPECT_EQ(12500, table.keptBlock.bidVolumes[1]);

    // Delayed quotes: the table stays as it was.
    HKQuoteDelay = 1;
    HKQuote later = q;
    later.block.bid = 70000;
    later.block.bidVolumes[0] = 1;
    TakeAnswer(table, &host, later.Entry(0x0201, stock->key, sequence));
    EXPECT_EQ("-79.750", Cell(table, 2));
    EXPECT_EQ(850, table.keptBlock.bidVolumes[0]);
    HKQuoteDelay = 0;
    // A stock change zeroes the kept block.
    table.SetStocks(stock, 1, &host);
    EXPECT_EQ(0, table.keptBlock.bidVolumes[0]);
}

TEST_F(HKQueues, TheBuySellQueueDrawsItsTitlesLevelsAndBar)
{
    CDrawRHKBuySell table(CRect(0, 0, 0, 0));
    table.SetHost(&host);
    table.BuildRows(&host);
    table.SetStocks(stock, 1, &host);
    const RECT area{0, 30, 260, 330};
    table.SetBounds(&area, &host);
    MemoryCanvas canvas(280, 340);
    RECT bar;
    ASSERT_EQ(1, table.GetCellRect(0, 10, &bar));
    const COLORREF buy = SettingColor(129), sell = SettingColor(130);
    ASSERT_NE(buy, sell);
    // All ten volumes 0: the bar splits in the middle.
    table.Draw(&canvas.dc, CRect(area));
    // The strip is one pixel high and runs through the middle of the bar, so the pixel counts are
    // widths.
    const RECT strip{area.left, (bar.top + bar.bottom) / 2, area.right, (bar.top + bar.bottom) / 2 + 1};
    const int buyPixels = canvas.Count(strip, buy), sellPixels = canvas.Count(strip, sell);
    EXPECT_NEAR(buyPixels, sellPixels, 3);
    // Two counts of 0 would pass the comparison above, so this makes sure that a bar was painted
    // at all.
    EXPECT_GT(buyPixels, 100);
    // Three times as many bids as asks: three quarters of the bar.
    HKQuote q;
    q.block.bid = 79750, q.block.ask = 80800;
    q.block.bidVolumes[0] = 3000, q.block.askVolumes[0] = 1000;
    ASSERT_TRUE(TakeAnswer(table, &host, q.Entry(0x0201, stock->key, sequence)));
    table.Draw(&canvas.dc, CRect(area));
    // 3000 of 4000 shares are bids. Moving the split by one pixel changes the difference between
    // the two sides by 4, so the tolerance of 8 allows for two pixels.
    EXPECT_NEAR(canvas.Count(strip, buy), 3 * canvas.Count(strip, sell), 8);
    // The price titles in the colour of their sign: the bid below the close, the ask above.
    RECT reference, shares;
    ASSERT_EQ(1, table.GetCellRect(0, 2, &reference));
    ASSERT_EQ(1, table.GetCellRect(0, 3, &shares));
    const RECT left{area.left, reference.top, reference.right, shares.bottom};
    const RECT right{reference.right + 2, reference.top, area.right, shares.bottom};
    EXPECT_GT(canvas.Count(left, SettingColor(10)), 0);
    // The left rectangle ends with the first group, so the rise colour of the ask can't leak into
    // this count.
    EXPECT_EQ(0, canvas.Count(left, SettingColor(9)));
    EXPECT_GT(canvas.Count(right, SettingColor(9)), 0);
}

// --- the related securities

std::string RelatedRecord(const std::vector<StockKey>& related, const std::vector<StockKey>& calls,
                          const std::vector<StockKey>& puts, const char* note)
{
    std::string r = HKRecordBytes(152, 1000, 0, 0);
    // The note has 40 bytes from offset 80 and is cut there without a terminator if it is longer.
    std::memcpy(&r[80], note, std::min<size_t>(std::strlen(note), 40));
    const int16_t counts[] = {static_cast<int16_t>(related.size()), static_cast<int16_t>(calls.size()),
                              static_cast<int16_t>(puts.size())};
    std::memcpy(&r[144], counts, sizeof counts);
    // The keys follow the fixed part without separators, so their order must be that of the three
    // counts at offset 144; the counts alone tell where one group ends.
    for (const auto* list : {&related, &calls, &puts})
        for (const StockKey& key : *list)
            r.append(reinterpret_cast<const char*>(&key), sizeof key);
    return r;
}

std::vector<StockKey> Warrants(int n)
{
    std::vector<StockKey> out;
    for (int i = 0; i < n; ++i)
        out.push_back(FixtureKey(kHKWarrant, std::to_string(20000 + i).c_str()));
    return out;
}

TEST_F(HKQueues, TheRelatedListLaysOutItsGroupsByColumn)
{
    const StockKey a = FixtureKey(kHKStock, "00011"), b = FixtureKey(kHKStock, "00012");
    folder.Write({{stock->key, RelatedRecord({a, b}, Warrants(5), {}, "汇丰控股相关证券")},
                  {FixtureKey(kHKStock, "00011"), RelatedRecord({}, Warrants(20), {}, "")}});
    CDrawRHKRelated list(CRect(0, 0, 0, 0));
    list.SetHost(&host);
    ASSERT_EQ(1, list.BuildRows(&host, 3));
    EXPECT_EQ(12, list.itemsPerPage);
    EXPECT_EQ(6, list.filledRows);
    EXPECT_EQ("[港股-相关股票页]", list.GetName());
    list.SetStocks(stock, 1, &host);
    EXPECT_EQ(1, list.pageCount);
    // A header and two stocks fill the first column, then a header and five warrants follow on
    // directly. The empty third group gets no header, and nine items leave the fourth column
    // blank.
    const std::vector<std::vector<std::string>> columns = {{"~ 股票", "~ 00011", "~ 00012"},
                                                           {"` 认购证", "` 20000", "` 20001"},
                                                           {"` 20002", "` 20003", "` 20004"},
                                                           {"", "", ""}};
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 3; ++r)
            EXPECT_EQ(columns[c][r], Item(list, c, r)) << c << " " << r;
    EXPECT_STREQ("汇丰控股相关证券", list.noteText);

    // Warrants only: the warrant header first; 20 of them continue on page 2.
    const StockKey key = FixtureKey(kHKStock, "00011");
    list.SetStocks(FindStockOrDefault(&key, false), 1, &host);
    EXPECT_EQ("` 认购证", Item(list, 0, 0));
    EXPECT_EQ(2, list.pageCount);
    list.ShowPage(1);
    // One header and 20 warrants make 21 items. Page 0 holds the header and 20000 to 20010, so
    // page 1 starts with 20011, without repeating the header, and ends with the ninth item at
    // column 2, row 2.
    EXPECT_EQ("` 20011", Item(list, 0, 0));
    EXPECT_EQ("` 20019", Item(list, 2, 2));
    // No record: an empty list and note.
    CDrawRHKRelated bare(CRect(0, 0, 0, 0));
    bare.SetHost(&host);
    bare.BuildRows(&host, 3);
    const StockKey none = FixtureKey(kHKWarrant, "12346");
    bare.SetStocks(FindStockOrDefault(&none, false), 1, &host);
    EXPECT_EQ("", Item(bare, 0, 0));
    EXPECT_TRUE(bare.noteText.IsEmpty());
}

TEST_F(HKQueues, AClickOnARelatedCodeOpensThatSecurity)
{
    const StockKey warrant = FixtureKey(kHKWarrant, "12345");
    folder.Write({{stock->key, RelatedRecord({}, {warrant}, {}, "")}});
    CWinApp app("qp_hkrelated");
    CWnd main;
    main.Attach(::CreateWindowExA(0, "STATIC", "main", WS_POPUP, 0, 0, 10, 10, NULL, NULL, nullptr, nullptr));
    app.m_pMainWnd = &main;
    CDrawRHKRelated list(CRect(0, 0, 0, 0));
    list.SetHost(&host);
    list.BuildRows(&host, 3);
    list.SetStocks(stock, 1, &host);
    const RECT area{0, 0, 280, 150};
    list.SetBounds(&area, &host);
    const UINT message = ::RegisterWindowMessageA("Compile Drag Data");
    MSG msg;
    RECT cell;
    ASSERT_EQ(1, list.GetCellRect(0, 1, &cell));  // the header
    list.OnLButtonDown(0, cell.left + 4, (cell.top + cell.bottom) / 2, 0);
    EXPECT_FALSE(::PeekMessageA(&msg, main.GetSafeHwnd(), message, message, PM_REMOVE));
    // With no related stocks in the record the warrant header takes row 1, right below the title
    // row, and the only code stands in row 2.
    ASSERT_EQ(1, list.GetCellRect(0, 2, &cell));  // the warrant
    list.OnLButtonDown(0, cell.left + 4, (cell.top + cell.bottom) / 2, 0);
    ASSERT_TRUE(::PeekMessageA(&msg, main.GetSafeHwnd(), message, message, PM_REMOVE));
    EXPECT_EQ(4096u, msg.wParam);
    EXPECT_TRUE(AfxCameFromThisProcess(msg.hwnd, msg.message, msg.wParam, msg.lParam));
    const auto* info = reinterpret_cast<const DragStockInfo*>(msg.lParam);
    EXPECT_EQ(0, std::memcmp(&warrant, &info->key, sizeof warrant));
    app.m_pMainWnd = nullptr;
    ::DestroyWindow(main.Detach());
}

}  // namespace
