// Seeded random init records, stock lists, scopes, sorts and scroll states: the table never
// traps, and every request's length is what its count of units or keys says.
#include <gtest/gtest.h>
#include <random>
#include "GridTableFixtures.h"

namespace {

using ReportTableFuzz = GridTableTest;

// The list mixes in id 1, which the command tests show has no column name, so unknown ids reach
// the table too.
const int kColumnIds[] = {10047, 10058, 10073, 10075, 10076, 10057, 10122, 10124, 10126, 10048,
                          10049, 11195, 11151, 10204, 10216, 10238, 11000, 1, 9999};

// Gives zero to six ids. Repeats are possible, and zero ids give an empty list.
std::string RandomColumns(std::mt19937& random)
{
    std::string list;
    const int n = static_cast<int>(random() % 7);
    for (int i = 0; i < n; ++i) {
        if (!list.empty())
            list += ",";
        list += std::to_string(kColumnIds[random() % std::size(kColumnIds)]);
    }
    return list;
}

// The length a request's own fields promise.
void CheckLength(const uint8_t* packet, int length)
{
    // The fields read below reach byte 18, so a shorter packet ends the check here.
    ASSERT_GE(length, 20);
    uint16_t type = 0;
    uint16_t count = 0;
    std::memcpy(&type, packet, 2);
    std::memcpy(&count, packet + 16, 2);
    if (type == kReportPageRequest) {
        // The count is in units of 8 bytes after a 20-byte head: 4 units make 52 bytes.
        EXPECT_EQ(length, 20 + 8 * count);
        uint16_t kind = 0;
        uint16_t n = 0;
        std::memcpy(&kind, packet + 20, 2);
        std::memcpy(&n, packet + 32, 2);
        // Keys of 8 bytes start at byte 36, so 5 keys need at least 76 bytes, which is 7 units.
        if (kind == kReportKindList)
            EXPECT_GE(length, 36 + 8 * n) << "the keys fit";
    } else {
        ASSERT_EQ(type, kStockListRequest);
        // A count of 3 gives 52 bytes: 28 + 24, or 36 + 16 with the first key inside the 36.
        EXPECT_TRUE(length == 8 * count + 28 || length == 8 * (count - 1) + 36) << length << " " << count;
    }
}

TEST_F(ReportTableFuzz, RandomRecordsListsAndScrollStates)
{
    // The fixed seed repeats the same sequence on each run, and the trace below names the failing
    // round. One table serves all rounds, so each starts from the state the last one left.
    std::mt19937 random(20261217);
    const auto pool = MakeStocks(120, 0x1101);
    const auto hongKong = MakeStocks(30, 0x2100, 100);
    for (int round = 0; round < 2000; ++round) {
        SCOPED_TRACE(round);
        table.SetPagedMode(random() % 3 == 0);
        table.SetSectionCount(1 + static_cast<int>(random() % 3));
        ReportTabSetting setting;
        const uint32_t groups[] = {kInitColumns, kInitRows, kInitNames, 0x80000, 0x100000};
        setting.flags = kInitColumns;
        for (uint32_t group : groups)
            if (random() % 2)
                setting.flags |= group;
        // Covers negative, zero and very large counts, including 65536, the first value that does
        // not fit 16 bits.
        const int rowChoices[] = {-5, 0, 1, 3, 40, 700, 65536, 200000};
        setting.rows = rowChoices[random() % std::size(rowChoices)];
        setting.fixedRows = static_cast<int>(random() % 4) - 1;
        setting.columnList = RandomColumns(random).c_str();
        table.InitTable(&setting);

        std::vector<StockEntry*> list;
        const int n = static_cast<int>(random() % 90);
        // About one entry in ten is null, and a stock may appear more than once.
        for (int i = 0; i < n; ++i)
            list.push_back(random() % 10 == 0 ? nullptr
                           : random() % 4 == 0 ? hongKong[random() % hongKong.size()]
                                               : pool[random() % pool.size()]);
        table.SetRowStocksFromList(list, n);
        // Takes a prefix of the list, from nothing to the whole. The + 1 also keeps the modulo
        // from dividing by zero when the list is empty.
        table.ExplicitStocks().assign(list.begin(), list.begin() + static_cast<long>(random() % (list.size() + 1)));
        const uint32_t scopes[] = {kScopeMarket, kScopeStockList, kScopeListSent, kScopeBlock, 0x500, 0};
        const MarketType words[] = {0x1100, 0x1140, 0x2100, 0x1400, 0};
        SetRequest(scopes[random() % std::size(scopes)], words[random() % std::size(words)], "板块");
        // Runs again without the column flag, now that stocks and scope are set.
        setting.flags = random() % 2 ? kInitRows : kInitNames | kInitRows;
        table.InitTable(&setting);
        if (random() % 2)
            table.OnTimer(kReportDeferredRowsTimer);
        if (random() % 3 == 0) {
            // Both ends run from -5 to 94 independently, so a range may be negative or reversed.
            GridPageRange range{static_cast<int>(random() % 100) - 5, static_cast<int>(random() % 100) - 5};
            table.OnPageChanged(&range);
        }
        // Gives -1 to 6, which can lie past the last of at most six listed columns.
        table.SetSortColumn(random() % 3 == 0 ? -1 : static_cast<int>(random() % 8) - 1);
        table.SetSortDirection(static_cast<uint8_t>(random() % 2));
        table.SetScrollPos32(SB_VERT, static_cast<int>(random() % 3000));

        std::vector<uint8_t*> packets;
        std::vector<int> lengths;
        std::vector<const StockEntry*> stocksOut;
        int length = 0;
        uint32_t requester = 0;
        uint8_t* packet = table.MakeReportRequest(&requester, 1, &length, 0, random() % 2 ? &stocksOut : nullptr,
                                                  &packets, &lengths);
        if (packet != nullptr) {
            CheckLength(packet, length);
            EXPECT_EQ(requester, table.RequesterId());
        } else {
            EXPECT_EQ(length, 0);
        }
        // The caller owns the returned packet and those collected in the vector; deleting a null
        // one does nothing.
        delete[] packet;
        for (size_t i = 0; i < packets.size(); ++i) {
            CheckLength(packets[i], lengths[i]);
            delete[] packets[i];
        }
        std::vector<const StockEntry*> selected;
        table.GetSelectedStocks(selected, 1 + static_cast<int>(random() % 5));
        int blockLength = 0;
        delete[] table.MakeQuoteBlockRequest(&requester, 1, &blockLength, static_cast<int>(random() % 2));
        // A fatal failure inside CheckLength leaves only that helper, so the loop has to stop here
        // itself.
        if (HasFatalFailure())
            return;
    }
}

}  // namespace
