// The report table's requests, byte for byte: the stock list of the rows on screen, the
// server-sorted page, the list and block kinds, the split by server kind and the local sort.
#include <gtest/gtest.h>
#include <cmath>
#include <fstream>
#include "GridTableFixtures.h"
#include "shared/market/FinanceFile.h"
#include "shared/market/ProgramFolders.h"
#include "shared/market/RequestSequence.h"

namespace {

// Each test sets up the table in a fixed order: request scope first where one matters, then the
// columns and stocks, then the sort or visible rows, and finally the request call. The bytes are
// then read back from SentPackets. Expected packets are built here from the stocks' own keys, so a
// wrong row, order or offset shows up as a byte difference.
class ReportRequestTest : public GridTableTest {
protected:
    // The one request the table sent.
    std::vector<uint8_t> OnlySent()
    {
        // gtest's ASSERT macros need a void function, so a wrong count is recorded with EXPECT and
        // the method goes on. With no packet it returns an empty vector, with several the last
        // one; callers that index into the result should check its size first.
        EXPECT_EQ(SentPackets().size(), 1u);
        return SentPackets().empty() ? std::vector<uint8_t>() : SentPackets().back().bytes;
    }

    // What a 0x0201 request for the given rows must hold, whole.
    std::vector<uint8_t> VisibleRowsPacket(const std::vector<StockEntry*>& rows, uint8_t sequence)
    {
        // The count is one more than the rows. Twenty rows give 21 and 8 x 21 + 28 = 196 bytes:
        // the keys fill bytes 28 to 187 and the last eight stay zero.
        const size_t count = rows.size() + 1;
        std::vector<uint8_t> p(8 * count + 28, 0);
        p[0] = 0x01;
        p[1] = 0x02;
        p[2] = sequence;
        // byte 3: the dispatcher keeps only the flag field (0); the kind is the composite's
        const uint32_t requester = table.RequesterId();
        std::memcpy(&p[4], &requester, 4);
        // The first row's key appears twice, here at +8 and again as the first entry at +28, so
        // the row list must not be empty.
        std::memcpy(&p[8], &rows.front()->key, 8);
        const uint16_t n = static_cast<uint16_t>(count);
        std::memcpy(&p[16], &n, 2);
        p[18] = 0x08;
        for (size_t j = 0; j < rows.size(); ++j)
            std::memcpy(&p[28 + 8 * j], &rows[j]->key, 8);
        return p;
    }

    // A paged table showing the first page, sorted by the column.
    void OpenSorted(const char* columns, const std::vector<StockEntry*>& list, int sortId, uint8_t direction = 0)
    {
        // The sort column is set after Open because GetColumnIndexById can find an index only once
        // the columns exist. Callers pass a column id, which must be among the columns they list,
        // not a position.
        table.SetPagedMode(TRUE);
        Open(columns, list);
        table.SetSortColumn(table.GetColumnIndexById(sortId));
        table.SetSortDirection(direction);
    }

    // Writes a finance file of eight zero bytes followed by one record per pair, then loads it.
    // The loaded records outlive this call, so a test that uses it ends with FreeFinanceMap. A
    // failed ASSERT in here leaves only this helper, not the test that called it.
    void WriteFinanceFile(const std::vector<std::pair<std::string, float>>& records)
    {
        const std::string path = folder.Path() + "import.fin";
        std::ofstream out(path, std::ios::binary);
        const char head[8] = {};
        out.write(head, sizeof head);
        for (const auto& [code, value] : records) {
            FinanceFileRecord record = {};
            std::memcpy(record.code, code.data(), std::min<size_t>(6, code.size()));
            // The same value goes into every item of the record, so the tests need not know which
            // item a sort column reads.
            for (int i = 0; i < kFinanceItemCount; ++i)
                std::memcpy(reinterpret_cast<char*>(&record) + offsetof(FinanceFileRecord, items) + 4 * i, &value, 4);
            out.write(reinterpret_cast<const char*>(&record), sizeof record);
        }
        // Closing flushes the stream's buffer; loading before that could read a file that is still
        // short.
        out.close();
        ASSERT_GT(LoadFinanceFile(path.c_str()), 0);
    }
};

TEST_F(ReportRequestTest, TwentyUnsortedRowsAskForExactlyThoseRows)
{
    const auto list = MakeStocks(20);
    Open("10073,10058,10047,10057", list);
    ShowRows(20);
    ASSERT_EQ(table.GetVisibleRowCount(), 20);
    table.RequestData(-1);
    const std::vector<uint8_t> sent = OnlySent();
    ASSERT_EQ(sent.size(), 196u);
    // AdvanceRequestSequence(0) is called after the send and must give the number that packet
    // carried. Asking before RequestData could give the number of an earlier request.
    EXPECT_EQ(sent, VisibleRowsPacket(list, AdvanceRequestSequence(0)));
    EXPECT_EQ(U16At(sent, 16), 21);
    EXPECT_EQ(std::vector<uint8_t>(sent.begin() + 20, sent.begin() + 28), std::vector<uint8_t>(8, 0));
    EXPECT_EQ(SentPackets().back().channel, 1);
}

TEST_F(ReportRequestTest, AScrolledTableAsksForTheRowsItShows)
{
    const auto list = MakeStocks(100);
    Open("10058,10047,10057", list);
    table.OnTimer(kReportDeferredRowsTimer);  // every row bound
    ShowRows(20);
    const int height = table.GetRowHeight(1);
    // One heading row stands above the stocks, so scrolling by 40 row heights puts row 41 on top,
    // and row 41 holds list[40]. The expected slice is therefore list[40] to list[59].
    table.SetScrollPos32(SB_VERT, 40 * height);
    ASSERT_EQ(table.GetTopLeftNonFixedCell().row, 41);
    table.RequestData(-1);
    const std::vector<StockEntry*> shown(list.begin() + 40, list.begin() + 60);
    EXPECT_EQ(OnlySent(), VisibleRowsPacket(shown, AdvanceRequestSequence(0))) << "rows 41 to 60, row 41 at +8";
}

TEST_F(ReportRequestTest, TwoSectionsAskForBothSections)
{
    const auto list = MakeStocks(60);
    table.SetSectionCount(2);
    Open("10058,10047", list);
    table.OnTimer(kReportDeferredRowsTimer);
    ShowRows(20);
    table.RequestData(-1);
    const std::vector<uint8_t> sent = OnlySent();
    // Twenty visible rows in two sections show 40 stocks, and the count is again one more. The
    // stocks come in list order, the first section's 20 before the second's.
    EXPECT_EQ(U16At(sent, 16), 41);
    const std::vector<StockEntry*> shown(list.begin(), list.begin() + 40);
    EXPECT_EQ(sent, VisibleRowsPacket(shown, AdvanceRequestSequence(0)));
}

TEST_F(ReportRequestTest, ASortedMarketAsksTheServerForOnePage)
{
    SetRequest(kScopeMarket, 0x1100);
    const auto list = MakeStocks(50);
    OpenSorted("10058,10047,10057", list, kColChangePercent, 0);
    table.RequestData(-1);
    const std::vector<uint8_t> sent = OnlySent();
    // The length is 20 bytes and three units of eight, the 3 stored at +16. Unlike the visible
    // rows' packet, bytes 8 to 15 stay zero: no stock key is sent, only the market word, the page
    // size and the sort.
    ASSERT_EQ(sent.size(), 44u);
    const GridPageRange page = table.GetPageRanges().front();
    std::vector<uint8_t> expected(44, 0);
    expected[0] = 0x03;
    expected[1] = 0x02;
    expected[2] = AdvanceRequestSequence(0);
    const uint32_t requester = table.RequesterId();  // byte 3: the flag field only
    std::memcpy(&expected[4], &requester, 4);
    expected[16] = 3;
    expected[18] = 0x08;
    expected[20] = 0x00;
    expected[21] = 0x11;
    // Both ends of the page range are included, hence the + 1: a page from 1 to 20 would ask for
    // 20 rows.
    const uint16_t rows = static_cast<uint16_t>(page.last - page.first + 1);
    std::memcpy(&expected[24], &rows, 2);
    // This byte is the reverse of the table's sort direction: direction 0 sends 1 here, and the
    // test below passes 1 and finds 0.
    expected[26] = 1;
    const uint32_t id = kColChangePercent;
    std::memcpy(&expected[28], &id, 4);
    EXPECT_EQ(sent, expected);
    EXPECT_EQ(SentPackets().back().channel, 1);
}

TEST_F(ReportRequestTest, PreviousCloseAliasAndDirectionReachTheRecord)
{
    SetRequest(kScopeMarket, 0x1200);
    OpenSorted("10058,10047,10126", MakeStocks(10), kColPreviousCloseAlias, 1);
    table.RequestData(-1);
    const std::vector<uint8_t> sent = OnlySent();
    // The alias column is sent under another id, 10059, so the server never sees the id the table
    // sorts by.
    EXPECT_EQ(U32At(sent, 28), 10059u);
    EXPECT_EQ(sent[26], 0) << "a descending sort";
    EXPECT_EQ(U16At(sent, 20), 0x1200);
}

TEST_F(ReportRequestTest, TurnoverOverAWholeMarketCarriesOneFloatPerStock)
{
    WriteFinanceFile({{"600001", 12.5f}});
    SetRequest(kScopeMarket, 0x1100);
    const auto list = MakeStocks(1500);
    OpenSorted("10058,10047,10122", list, kColTurnover);
    table.RequestData(-1);
    const std::vector<uint8_t> sent = OnlySent();
    // Three units for the head and ceil((4 x 1500 + 4) / 8) = 751 for the floats make 754. The
    // floats start at +36, one for each stock in list order, so 600001, the second stock, is at
    // +40.
    EXPECT_EQ(U16At(sent, 16), 754);
    ASSERT_EQ(sent.size(), 20u + 8 * 754);
    EXPECT_EQ(U16At(sent, 32), 1500);
    EXPECT_EQ(F32At(sent, 36), 0.0f) << "no finance record";
    EXPECT_EQ(F32At(sent, 40), 1250.0f) << "circulating A shares x 100";
    // ASSERT stops at the first wrong float instead of reporting up to 1498 of them.
    for (size_t at = 44; at < 36 + 4 * 1500; at += 4)
        ASSERT_EQ(F32At(sent, at), 0.0f) << at;
    FreeFinanceMap(false);
}

TEST_F(ReportRequestTest, PriceEarningsFloatsAreEarningsTimesAThousand)
{
    WriteFinanceFile({{"600000", -0.25f}});
    SetRequest(kScopeMarket, 0x1100);
    OpenSorted("10058,10047,10124", MakeStocks(3), kColPriceEarnings);
    table.RequestData(-1);
    const std::vector<uint8_t> sent = OnlySent();
    // Three stocks need (4 x 3 + 4) / 8 = 2 units after the head's three. A loss keeps its sign:
    // -0.25 x 1000 is sent as -250.
    EXPECT_EQ(U16At(sent, 16), 3 + 2);
    EXPECT_EQ(F32At(sent, 36), -250.0f);
    FreeFinanceMap(false);
}

TEST_F(ReportRequestTest, ABlockCarriesItsNameAfterTheHeadAndTheExtensionAfterTheName)
{
    const char name[] = "我的板块-很长的名字而且超过十六个字节";
    SetRequest(kScopeBlock, 0x1400, name);
    const auto list = MakeStocks(4);
    OpenSorted("10058,10047,10057,10122", list, kColChangePercent);
    table.RequestData(-1);
    std::vector<uint8_t> sent = OnlySent();
    ASSERT_EQ(sent.size(), 20u + 8 * 7);
    EXPECT_EQ(U16At(sent, 16), 7);
    EXPECT_EQ(SentPackets().back().channel, 1) << "the quotes kind";
    EXPECT_EQ(U16At(sent, 20), kReportKindBlock);
    EXPECT_EQ(U32At(sent, 36), 0u);
    // The name takes 32 bytes from +40 to +71, which is why the floats of the second request below
    // begin at +72.
    EXPECT_EQ(std::memcmp(&sent[40], table.GetReportRequest().name, 32), 0);

    // Sorted by turnover, the floats follow the name instead of overwriting it.
    SentPackets().clear();
    WriteFinanceFile({{"600000", 2.0f}});
    table.SetSortColumn(table.GetColumnIndexById(kColTurnover));
    table.RequestData(-1);
    // The recorded packets were cleared before the second request; otherwise OnlySent would count
    // two.
    sent = OnlySent();
    EXPECT_EQ(U16At(sent, 16), 7 + 3) << "7 units and ceil((4 x 4 + 4) / 8)";
    ASSERT_EQ(sent.size(), 20u + 8 * 10);
    EXPECT_EQ(std::memcmp(&sent[40], table.GetReportRequest().name, 32), 0) << "the name is whole";
    EXPECT_EQ(F32At(sent, 72), 200.0f);
    FreeFinanceMap(false);
}

TEST_F(ReportRequestTest, AStockListIsSentOnceAndThenInTheOrderItWasSent)
{
    SetRequest(kScopeStockList, 0);
    const auto list = MakeStocks(5);
    OpenSorted("10058,10047,10057", list, kColChangePercent);
    // The list sent is another order of the rows, and one shorter.
    table.ExplicitStocks() = {nullptr, list[3], list[1], list[0], list[2]};
    table.RequestData(-1);
    const std::vector<uint8_t> sent = OnlySent();
    // Sending the list moves the scope from kScopeStockList to kScopeListSent in the table's own
    // request, so later requests take the path for a list already sent.
    EXPECT_EQ(table.GetReportRequest().flags & kScopeMask, kScopeListSent);
    EXPECT_EQ(U16At(sent, 20), kReportKindList);
    // The explicit list has five slots, but slot 0 is an empty place for the heading. That leaves
    // four stocks, although the table shows five.
    EXPECT_EQ(U16At(sent, 32), 4) << "bounded by the list that was sent";
    EXPECT_EQ(U16At(sent, 16), 4 + 3);
    ASSERT_EQ(sent.size(), 20u + 8 * 7);
    EXPECT_EQ(SentPackets().back().channel, 1) << "the quotes kind";
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(std::vector<uint8_t>(sent.begin() + 36 + 8 * i, sent.begin() + 44 + 8 * i),
                  KeyBytes(table.ExplicitStocks()[static_cast<size_t>(i + 1)]))
            << i;
}

TEST_F(ReportRequestTest, AMixedListGoesToEachServerKindInItsOwnPacket)
{
    SetRequest(kScopeListSent, 0);
    auto list = MakeStocks(3, 0x1101);
    const auto hongKong = MakeStocks(2, 0x2100, 700);
    // The two stocks of the other market go in after the first, giving the order A, H, H, A, A.
    // Splitting must gather indices 0, 3, 4 and 1, 2 while keeping the order within each group.
    list.insert(list.begin() + 1, hongKong.begin(), hongKong.end());
    Open("10058,10047", list);
    ShowRows(5);
    table.RequestData(-1);
    ASSERT_EQ(SentPackets().size(), 2u);
    const uint8_t sequence = AdvanceRequestSequence(0);
    struct Expected {
        int channel;
        std::vector<StockEntry*> stocks;
    };
    const Expected expected[] = {{1, {list[0], list[3], list[4]}}, {5, {list[1], list[2]}}};
    for (size_t i = 0; i < 2; ++i) {
        const SentPacket& packet = SentPackets()[i];
        const auto& mine = expected[i].stocks;
        // The size matches the visible rows' packet, but the keys start at +20 instead of +28 and
        // no first key is repeated at +8. Three stocks give 60 bytes, with keys from 20 to 43 and
        // zeros after them. Both packets carry the same sequence number.
        std::vector<uint8_t> whole(8 * mine.size() + 36, 0);
        whole[0] = 0x01;
        whole[1] = 0x02;
        whole[2] = sequence;
        const uint32_t requester = table.RequesterId();
        std::memcpy(&whole[4], &requester, 4);
        const uint16_t count = static_cast<uint16_t>(mine.size() + 1);
        std::memcpy(&whole[16], &count, 2);
        whole[18] = 0x08;
        for (size_t k = 0; k < mine.size(); ++k)
            std::memcpy(&whole[20 + 8 * k], &mine[k]->key, 8);
        EXPECT_EQ(packet.bytes, whole) << "packet " << i;
        EXPECT_EQ(packet.channel, expected[i].channel);
    }
}

TEST_F(ReportRequestTest, AMixedListWithoutStocksOnScreenSendsNothing)
{
    SetRequest(kScopeListSent, 0);
    Open("10057", MakeStocks(3));  // no name or code column: no row knows its stock
    ShowRows(3);
    uint32_t requester = 0;
    // Starting at -1 shows that the call itself writes the 0.
    int length = -1;
    std::vector<uint8_t*> packets;
    std::vector<int> lengths;
    EXPECT_EQ(table.MakeReportRequest(&requester, 1, &length, 0, nullptr, &packets, &lengths), nullptr);
    EXPECT_EQ(length, 0);
    EXPECT_TRUE(packets.empty());
}

TEST_F(ReportRequestTest, NameAndCodeSortLocallyAndAskForTheVisibleRows)
{
    SetRequest(kScopeMarket, 0x1100);
    auto list = MakeStocks(5);
    // The two swaps turn the ascending list into a descending one, so the ascending order checked
    // below can come only from the table's own sort.
    std::swap(list[0], list[4]);
    std::swap(list[1], list[3]);
    OpenSorted("10058,10047,10057", list, kColCode, 1);  // a direction of 1 ascends
    table.RequestData(-1);
    const std::vector<uint8_t> sent = OnlySent();
    EXPECT_EQ(U16At(sent, 0), kStockListRequest);
    // Slot 0 of the row stocks belongs to the heading row and is skipped.
    std::vector<StockEntry*> sorted(table.GetRowStocks().begin() + 1, table.GetRowStocks().end());
    for (size_t i = 1; i < sorted.size(); ++i)
        EXPECT_LT(sorted[i - 1]->GetCode().Compare(sorted[i]->GetCode()), 0);
    EXPECT_EQ(sent, VisibleRowsPacket(sorted, AdvanceRequestSequence(0)));
    EXPECT_EQ(table.GetSortColumn(), table.GetColumnIndexById(kColCode)) << "the sort column stays";
}

TEST_F(ReportRequestTest, ExtraDataFlagsFollowTheMoneyFlowColumns)
{
    Open("10058,10047,10204,10238", MakeStocks(2));
    EXPECT_EQ(table.GetExtraDataFlags(), 0x10 | 0x40);
    ShowRows(2);
    table.RequestData(-1);
    // The flags are joined to the usual 0x08 in the same 16-bit word, which gives 0x58.
    EXPECT_EQ(U16At(OnlySent(), 18), 0x08 | 0x10 | 0x40);
}

TEST_F(ReportRequestTest, WithoutAnActivePageFrameNothingIsSent)
{
    Open("10058,10047", MakeStocks(3));
    ShowRows(3);
    activeFrame = nullptr;
    table.RequestData(-1);
    activeFrame = &host;
    EXPECT_TRUE(SentPackets().empty());
}

TEST_F(ReportRequestTest, ARefusedScopeClearsTheSort)
{
    SetRequest(0x500, 0x1100);
    OpenSorted("10058,10047,10057", MakeStocks(3), kColChangePercent);
    table.RequestData(-1);
    EXPECT_TRUE(SentPackets().empty());
    // A scope that GetRequestScope refuses leaves no sort column behind, beyond sending nothing.
    EXPECT_EQ(table.GetSortColumn(), -1);
}

TEST_F(ReportRequestTest, TheScopeGivesTheCountAndKind)
{
    Open("10058,10047", MakeStocks(6));
    // Four slots less the heading's make the count of 3 expected for kScopeListSent. The slots may
    // be null because only their number matters here.
    table.ExplicitStocks().assign(4, nullptr);
    struct Case {
        uint32_t scope;
        MarketType word;
        int column;
        int result;
        int count;
        uint16_t kind;
        uint32_t scopeAfter;
    };
    // A sort by change percent over a market or block needs no count, so it is 0, while turnover
    // and price-earnings count all six rows for their floats. A list not yet sent also counts the
    // six rows, one already sent the explicit slots. Refused scopes leave count and kind at their
    // starting values, -1 and 0.
    const Case cases[] = {
        {kScopeMarket, 0x1100, kColChangePercent, 1, 0, 0x1100, kScopeMarket},
        {kScopeMarket, 0x1100, kColTurnover, 1, 6, 0x1100, kScopeMarket},
        {kScopeMarket, 0x1145, kColPriceEarnings, 1, 6, 0x1305, kScopeMarket},
        {kScopeBlock, 0x1400, kColChangePercent, 1, 0, kReportKindBlock, kScopeBlock},
        {kScopeStockList, 0, kColChangePercent, 1, 6, kReportKindList, kScopeListSent},
        {kScopeListSent, 0, kColChangePercent, 1, 3, kReportKindList, kScopeListSent},
        {0x500, 0x1100, kColChangePercent, 0, -1, 0, 0x500},
        {0, 0x1100, kColChangePercent, 0, -1, 0, 0},
    };
    for (const Case& c : cases) {
        ChartOpenRequest request = {};
        request.flags = c.scope;
        request.key.type = c.word;
        int count = -1;
        uint16_t kind = 0;
        EXPECT_EQ(table.GetRequestScope(&request, c.column, &count, &kind), c.result) << std::hex << c.scope;
        EXPECT_EQ(count, c.count) << std::hex << c.scope;
        EXPECT_EQ(kind, c.kind) << std::hex << c.scope << " " << c.word;
        EXPECT_EQ(request.flags & kScopeMask, c.scopeAfter);
    }
}

TEST_F(ReportRequestTest, TheStockListBuilderAndTheBlockRequest)
{
    const auto list = MakeStocks(2);
    std::vector<const StockEntry*> out;
    int length = 0;
    // The caller owns the returned array and frees it with delete[], so the bytes are copied out
    // first. One stock gives 28 bytes: its key at +8 and again at +20, with no trailing bytes.
    uint8_t* single = BuildStockListRequest({list[0]}, 7, &length, 0x1234, &out);
    ASSERT_NE(single, nullptr);
    std::vector<uint8_t> bytes(single, single + length);
    delete[] single;
    ASSERT_EQ(length, 28);
    EXPECT_EQ(U16At(bytes, 0), kStockListRequest);
    EXPECT_EQ(bytes[2], 7);
    EXPECT_EQ(U32At(bytes, 4), 0x1234u);
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin() + 8, bytes.begin() + 16), KeyBytes(list[0]));
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin() + 20, bytes.end()), KeyBytes(list[0]));
    EXPECT_EQ(out.size(), 1u);
    // An empty list gives null and sets the length back to 0 from the 28 of the call before.
    EXPECT_EQ(BuildStockListRequest({}, 7, &length, 0, nullptr), nullptr);
    EXPECT_EQ(length, 0);

    Open("10058,10047", list);
    ShowRows(2);
    uint32_t requester = 0;
    uint8_t* block = table.MakeQuoteBlockRequest(&requester, 9, &length, 1);
    ASSERT_NE(block, nullptr);
    bytes.assign(block, block + length);
    delete[] block;
    // Two stocks give 52 bytes, the size VisibleRowsPacket would have, with keys from +28 and a
    // count of 3.
    EXPECT_EQ(length, 36 + 8 * 2);
    EXPECT_EQ(U16At(bytes, 0), kQuoteBlockRequestForm1);
    EXPECT_EQ(U16At(bytes, 16), 3);
    // The call fills in the requester, which started at 0.
    EXPECT_EQ(requester, table.RequesterId());
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin() + 28, bytes.begin() + 36), KeyBytes(list[0]));
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin() + 36, bytes.begin() + 44), KeyBytes(list[1]));
}

}  // namespace
