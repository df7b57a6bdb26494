// Random and mutated answers of every type the report table reads, each placed so that its
// last byte sits before an inaccessible page: a read past the bytes received stops the test.
#include <gtest/gtest.h>
#include <cstring>
#include <random>
#include "shared/market/CommNotify.h"
#include "shared/market/RequestSequence.h"
#include "shared/market/tests/GuardedBuffer.h"
#include "shared/market/tests/MarketFixture.h"
#include "tickdesk/grid/ReportAnswerReader.h"
#include "tickdesk/grid/tests/FakeReportTable.h"
#include "tickdesk/grid/tests/QuoteRecordBuilder.h"

namespace {

// The reader takes a different path for several of these, so ValidAnswer below lays out the body
// by type.
const uint16_t kTypes[] = {kAnswerStockList, kAnswerSortedPage, kAnswerPush,   kAnswerPushNotice, kAnswerBlock,
                           kAnswerBlock2,    kAnswerLevel2,     kAnswerListQuote, kAnswerInfoList, kAnswerStockList2};
const MarketType kWords[] = {0x1101, 0x1100, 0x2100, 0x4100, 0x5901, 0x6100, 0x7100, 0x8100, 0x0000, 0xFFFF};

// Builds a well-formed answer with 0 to 5 records, which Mutate may then damage. Starting from a
// valid shape matters: purely random bytes would mostly fail the first checks and never reach the
// code that fills cells.
std::vector<uint8_t> ValidAnswer(std::mt19937& random, uint16_t type, uint8_t sequence, uint32_t tag,
                                 const std::vector<StockEntry*>& stocks)
{
    const int n = static_cast<int>(random() % 6);
    auto pick = [&]() { return stocks[random() % stocks.size()]->key; };
    std::vector<uint8_t> packet = AnswerHead(type, sequence, tag, pick(), static_cast<int16_t>(n),
                                             static_cast<uint16_t>(random() % 8));
    if (type == kAnswerLevel2) {
        static const uint8_t kSubTypes[] = {100, 101, 102, 106, 107, 108, 55};
        const uint8_t subType = kSubTypes[random() % 7];
        // In this type +16 holds the sub-type, so the count moves to +20 and the head grows from
        // 20 to 24 bytes. The count is below 6, so byte 17 is already zero.
        packet[16] = subType;
        packet.resize(24, 0);
        packet[20] = static_cast<uint8_t>(n);
        // The record length follows from the sub-type. With 102 a record is the key alone, and the
        // random fill below does nothing.
        const size_t size = subType == 102 ? 8 : subType == 101 ? 18 : subType == 100 ? 20 : subType == 108 ? 44 : 56;
        for (int i = 0; i < n; ++i) {
            std::vector<uint8_t> record(size, 0);
            const StockKey key = pick();
            std::memcpy(record.data(), &key, 8);
            // Filling starts after the 8-byte key, so the record still names a stock the table
            // shows.
            for (size_t k = 8; k < size; ++k)
                record[k] = static_cast<uint8_t>(random());
            Append(packet, record);
        }
        return packet;
    }
    if (type == kAnswerBlock || type == kAnswerBlock2) {
        for (int i = 0; i < n; ++i) {
            std::vector<uint8_t> record(156, 0);
            const StockKey key = pick();
            std::memcpy(record.data(), &key, 8);
            for (size_t k = 8; k < record.size(); ++k)
                record[k] = static_cast<uint8_t>(random());
            Append(packet, record);
        }
        return packet;
    }
    for (int i = 0; i < n; ++i) {
        StockKey key = pick();
        // One key in four gets another market word with the same code. The builder sizes the
        // record by the new word, so one answer can mix record lengths and hold keys that match no
        // row.
        if (random() % 4 == 0)
            key.type = kWords[random() % (sizeof kWords / sizeof kWords[0])];
        QuoteRecordBuilder record(key);
        // Where the length is no multiple of four, the builder drops the last write and the tail
        // stays zero.
        for (int offset = 8; offset < 192 + record.MarketSize(); offset += 4)
            record.Common(offset, static_cast<int32_t>(random()));
        Append(packet, record.Bytes());
    }
    // Makes room for the 32-bit field at +144. An answer with a record has at least 20 + 192 = 212
    // bytes already, so this lengthens the one with no records.
    if (type == kAnswerListQuote && packet.size() < 148)
        packet.resize(148, 0);
    return packet;
}

// Damages the packet in one of four ways and leaves it as it is in one round of five, so that
// valid answers are read too.
void Mutate(std::mt19937& random, std::vector<uint8_t>& packet)
{
    switch (random() % 5) {
    case 0:  // flip bytes
        // The test for an empty packet also keeps the modulo below from dividing by zero.
        for (int i = 0, n = 1 + static_cast<int>(random() % 8); i < n && !packet.empty(); ++i)
            packet[random() % packet.size()] = static_cast<uint8_t>(random());
        break;
    case 1:  // cut
        // The new length runs from 0 to the full size, so the answer can end inside the head,
        // inside a record or be empty.
        packet.resize(random() % (packet.size() + 1));
        break;
    case 2: {  // a count from nothing to everything
        static const int32_t kCounts[] = {-1, 0x7FFF, -32768, 0x7FFFFFFF, INT32_MIN, 65535, 1000};
        const int32_t count = kCounts[random() % 7];
        // The three offsets are the places where the answer types keep a count, each picked about
        // a third of the time. The write is 32 bits wide: 65535 at +16 reads as -1 to a 16-bit
        // reader, and the word at +18 is overwritten as well.
        const size_t at = random() % 3 == 0 ? 20 : (random() % 2 ? 144 : 16);
        if (packet.size() >= at + 4)
            std::memcpy(packet.data() + at, &count, 4);
        break;
    }
    case 3:  // pad
        packet.resize(packet.size() + random() % 500, static_cast<uint8_t>(random()));
        break;
    default:
        break;
    }
}

TEST(ReportAnswerFuzz, MutatedAnswersStayInsideTheirBytes)
{
    RegisterFixtureMarkets();
    std::vector<StockEntry*> stocks;
    for (const char* code : {"600000", "600001", "600004"}) {
        const StockKey key = MakeKey(0x1101, code);
        stocks.push_back(FindStock(&key, false));
    }
    for (const char* code : {"CU0703"}) {
        const StockKey key = MakeKey(0x4100, code);
        stocks.push_back(FindStock(&key, false));
    }
    const StockKey forex = MakeKey(0x8100, "USDJPY");
    stocks.push_back(FindStock(&forex, false));
    for (StockEntry* stock : stocks)
        ASSERT_NE(stock, nullptr);

    GuardedBuffer guarded;
    // The fixed seed gives the same random numbers on each run, so a failing round can be met
    // again.
    std::mt19937 random(20261217);
    // The answers carry this sequence and the table's own tag; with others the reader would drop
    // list answers before parsing them.
    const uint8_t sequence = AdvanceRequestSequence(0);
    int filledRounds = 0;  // the answers reach the fillers, not only the guards
    // Each round has a new table, so storeCount starts afresh and rows moved by one damaged answer
    // do not affect the next.
    for (int round = 0; round < 4000; ++round) {
        // Every filler's columns, so every field is read.
        FakeReportTable table({10047, 10049, 10050, 10057, 10060, 10071, 10077, 10104, 10122, 10124, 10126, 10191,
                               10216, 10250, 10248, 10138, 10128, 10204, 10228, 10067, 10069, 10070},
                              6);
        table.ShowStocks(stocks);
        table.sorted = random() % 2 == 0;
        ReportAnswerReader& reader = table.reader;
        const uint16_t type = kTypes[random() % (sizeof kTypes / sizeof kTypes[0])];
        std::vector<uint8_t> packet = ValidAnswer(random, type, sequence, table.tag, stocks);
        Mutate(random, packet);
        // Padding can push the packet past what the guarded buffer holds, so it is cut before it
        // is placed.
        if (packet.size() > GuardedBuffer::kCapacity)
            packet.resize(GuardedBuffer::kCapacity);
        const uint8_t* placed = guarded.Place(packet.data(), packet.size());
        CommNotify notify{};
        // An answer still in progress is ignored, so the rounds have to announce a complete one.
        notify.subKind = kCommComplete;
        notify.total = static_cast<int32_t>(packet.size());
        notify.data = placed;
        reader.OnCommData(&notify);
        // The search functions are also called directly, because OnCommData may turn an answer
        // away before it gets to them.
        size_t offset = 0;
        std::vector<size_t> found;
        reader.FindQuoteRecords(placed, packet.size(), &offset, stocks[0], &found);
        reader.FindTickRecordOffset(placed, packet.size(), stocks[1]);
        reader.IsAnswerForStock(placed, packet.size(), stocks[0]);
        // The table keeps its shape: no row past the grid, rowStocks within what a total can ask.
        EXPECT_LE(table.GetRowStockCount(), 65536);
        // An offset is reported only for a record whose 192 common bytes lie within the packet.
        for (size_t at : found)
            EXPECT_LE(at + 192, packet.size());
        filledRounds += table.storeCount > 0;
    }
    // At least one round in ten must have written a cell; otherwise the test could pass with
    // nearly everything refused.
    EXPECT_GT(filledRounds, 400);
    // The pointers in stocks belong to the markets, so this waits until the last round is done.
    FreeAllMarkets();
}

}  // namespace
