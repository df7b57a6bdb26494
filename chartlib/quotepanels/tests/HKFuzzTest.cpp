/*
 * Feeds damaged Hong Kong answers and static records to the panels and to the record parser, and
 * checks what must hold whatever the bytes are. The first two tests mutate well-formed answers and
 * compare a table's cells before and after a refusal, which must leave them as they were. The
 * other two cut static records short, in memory and in a hkstatic.dat of the test's own, and check
 * that a field or key is reported only when its bytes are there. Counters of accepted answers keep
 * the answer tests from passing merely because everything was refused.
 */
#include <memory>
#include <random>
#include <string>
#include <vector>
#include "HKFixture.h"
#include "chartlib/quotepanels/DrawRHKBrokerQueue.h"
#include "chartlib/quotepanels/DrawRHKBuySell.h"
#include "chartlib/quotepanels/DrawRHKRelated.h"
#include "chartlib/quotepanels/DrawRHKStaticData.h"
#include "chartlib/quotepanels/HKBrokerBlock.h"
#include "chartlib/quotepanels/DrawRHKStaticList.h"
#include "chartlib/quotepanels/DrawRHKStockInfo.h"
#include "chartlib/quotepanels/DrawRHKTextQuote.h"
#include "chartlib/quotepanels/HKStaticRecord.h"
#include "chartlib/settings/MainDataObject.h"
#include "shared/market/RequestSequence.h"

namespace {

std::vector<std::string> CellsOf(const CDrawRTable& table)
{
    std::vector<std::string> out;
    for (int i = 0; i < table.CellCount(); ++i)
        out.push_back(static_cast<const char*>(CellOf(table, i)));
    return out;
}

TEST(HKFuzz, MutatedHongKongAnswersNeverReadPastTheirEndAndRefusalsChangeNothing)
{
    LoadSettingsOnce();
    RegisterFixtureMarkets();
    RegisterHKMarket();
    HKStaticFolder folder;
    PlainHost host;
    MainDataObject data;
    host.SetDataObject(&data);
    const uint8_t sequence = AdvanceRequestSequence(1);
    const StockKey stockKey = FixtureKey(kHKStock, "00005");
    const StockKey warrantKey = FixtureKey(kHKWarrant, "12345");
    // The warrant gets a static record and the stock none, so the tables run both with and without
    // one.
    folder.Write({{warrantKey, HKRecordBytes(200, 1000, 1.5f, 30000.0f)}});
    StockEntry* stock = FindStockOrDefault(&stockKey, false);
    StockEntry* warrant = FindStockOrDefault(&warrantKey, false);
    ASSERT_NE(nullptr, stock);
    ASSERT_NE(nullptr, warrant);

    const RECT none{0, 0, 0, 0};
    std::vector<std::unique_ptr<CDrawRTable>> tables;
    // BuildRows takes different arguments from class to class, so it is called on the concrete
    // type before the table is moved in here and kept by its base pointer.
    auto add = [&](auto table, StockEntry* on) {
        table->SetHost(&host);
        table->SetStocks(on, 1, &host);
        tables.push_back(std::move(table));
    };
    for (StockEntry* on : {stock, warrant}) {
        const int flavour = on == stock ? 1 : 0;
        auto quote = std::make_unique<CDrawRHKTextQuote>(none, flavour);
        quote->BuildRows(&host);
        add(std::move(quote), on);
        auto page = std::make_unique<CDrawRHKStaticData>(none, flavour);
        page->BuildRows(&host);
        add(std::move(page), on);
        auto list = std::make_unique<CDrawRHKStaticList>(none);
        list->BuildRows(&host, flavour);
        add(std::move(list), on);
        auto book = std::make_unique<CDrawRHKStockInfo>(none);
        book->BuildRows(&host);
        add(std::move(book), on);
        auto queue = std::make_unique<CDrawRHKBuySell>(none);
        queue->BuildRows(&host);
        add(std::move(queue), on);
    }

    std::vector<std::vector<uint8_t>> seeds;
    for (const StockKey& key : {stockKey, warrantKey}) {
        HKQuote q;
        // The values are given by position, so a change in the order of the block's fields changes
        // what they mean here.
        q.block = HKQuoteBlock{1000, 1200, 900, 1100, 500000, 5.5e8f, 1090, 1100, 30, {1, 2, 3, 4, 5}, {5, 4, 3, 2, 1},
                               {1, 1, 1, 1, 1}, {2, 2, 2, 2, 2}, 1095, 800, 2000};
        q.common.minute = 30;
        q.common.opened = 77;
        seeds.push_back(q.Entry(0x0201, key, sequence));
        seeds.push_back(q.Entry(0x0A01, key, 0));
        seeds.push_back(q.Snapshot(0x0301, key, sequence));
        seeds.push_back(q.Snapshot(0x0305, key, sequence));
        HKStaticAnswer a{};
        a.type = kHKStaticType;
        a.sequence = sequence;
        a.key = key;
        a.minutes = 120, a.volume = 500000, a.turnover = 5.5e8f, a.reference = 1000, a.trades = 40;
        seeds.push_back(StaticAnswerBytes(a));
    }
    GuardedBytes guard;
    int taken = 0;
    FeedMutatedAnswers(guard, seeds, 9501, [&](CommNotify& n, std::mt19937& random) {
        for (auto& table : tables) {
            // The style stays on a table between answers, so it has to be cleared as well as set.
            // This comes before the cells are copied, so that a change caused by the mode is not
            // blamed on a refused answer.
            if (random() % 3 == 0)
                table->AddStyle(kTableHistoryMode);
            else
                table->ClearStyle(kTableHistoryMode);
            const std::vector<std::string> before = CellsOf(*table);
            if (table->OnUpdate(&n, &host) != 0)
                ++taken;
            else
                ASSERT_EQ(before, CellsOf(*table));
            // Taken or refused, an answer may change the text of cells but not their number.
            ASSERT_EQ(before.size(), static_cast<size_t>(table->CellCount()));
        }
    });
    // The counter goes up per table, so one answer can add as many as ten.
    EXPECT_GT(taken, 300);  // the good seeds are taken often enough
    host.SetDataObject(nullptr);
}

TEST(HKFuzz, MutatedBrokerAnswersKeepAtMostEightyWholeEntries)
{
    LoadSettingsOnce();
    RegisterHKMarket();
    PlainHost host;
    const uint8_t sequence = AdvanceRequestSequence(1);
    const StockKey key = FixtureKey(kHKStock, "00005");
    StockEntry* stock = FindStockOrDefault(&key, false);
    ASSERT_NE(nullptr, stock);
    std::vector<std::unique_ptr<CDrawRHKBrokerQueue>> queues;
    for (int side = 0; side < 2; ++side)
        for (int16_t layout = 0; layout < 2; ++layout) {
            auto queue = std::make_unique<CDrawRHKBrokerQueue>(RECT{0, 0, 0, 0}, static_cast<int16_t>(side));
            queue->SetHost(&host);
            queue->BuildRows(&host, layout);
            queue->SetStocks(stock, 1, &host);
            queues.push_back(std::move(queue));
        }
    // Two blocks, the stock's second, of mixed sides and levels.
    std::vector<uint8_t> seed = AnswerHead(kHKBrokerType, sequence, key, 0, 20);
    PutValue<int32_t>(seed.data(), 16, 2);
    const StockKey other = FixtureKey(kHKStock, "00011");
    // A block is 20 bytes, with its entry count at +16, and then 8 bytes per entry: four
    // characters, the side and the level. The first takes 20 + 3 * 8 = 44 bytes, so the stock's
    // own starts at 64, with 12 entries at levels 0 to 3.
    for (const StockKey& k : {other, key}) {
        const size_t at = seed.size();
        const int n = k.type == other.type && std::memcmp(&k, &other, 8) == 0 ? 3 : 12;
        seed.resize(at + 20 + 8 * static_cast<size_t>(n), 0);
        PutValue<StockKey>(seed.data(), at, k);
        PutValue<int32_t>(seed.data(), at + 16, n);
        for (int i = 0; i < n; ++i) {
            std::memcpy(seed.data() + at + 20 + 8 * i, "1234", 4);
            PutValue<uint16_t>(seed.data(), at + 24 + 8 * i, static_cast<uint16_t>(i % 2));
            PutValue<int16_t>(seed.data(), at + 26 + 8 * i, static_cast<int16_t>(i / 3));
        }
    }
    GuardedBytes guard;
    int kept = 0;
    // The offsets given after the lambda are those of the three counts: 16 for the blocks, 20 + 16
    // = 36 for the first block's entries and 64 + 16 = 80 for the second's.
    FeedMutatedAnswers(guard, {seed}, 9503, [&](CommNotify& n, std::mt19937&) {
        for (auto& queue : queues) {
            const std::vector<std::string> before = CellsOf(*queue);
            if (queue->OnUpdate(&n, &host) == 0)
                ASSERT_EQ(before, CellsOf(*queue));
            // The size has to match the count the block itself states: the seed's 12 entries make
            // 20 + 96 = 116 bytes, and the limit of 80 makes 660. The check also runs after a
            // refusal.
            const size_t size = queue->brokerBlock.size();
            if (size > 0) {
                ++kept;
                const int32_t count = ValueAt<int32_t>(queue->brokerBlock.data(), 16);
                ASSERT_TRUE(count >= 1 && count <= 80);
                ASSERT_EQ(20u + 8u * static_cast<size_t>(count), size);
            }
            ASSERT_LE(queue->items.size(), static_cast<size_t>(queue->itemsPerPage) * 3);
        }
    }, {16, 36, 20 + 20 + 24 + 16});
    EXPECT_GT(kept, 100);
}

TEST(HKFuzz, StaticRecordsCutAtEveryOffsetHoldOnlyTheKeysTheyCarry)
{
    LoadSettingsOnce();
    PlainHost host;
    CDrawRHKRelated related(RECT{0, 0, 0, 0});
    related.SetHost(&host);
    related.BuildRows(&host, 3);
    GuardedBytes guard;
    std::mt19937 random(9502);
    const int16_t countChoices[] = {0, 1, 2, 3, 32767, -1, -32768, 100};
    for (int round = 0; round < 200; ++round) {
        const size_t keys = random() % 12;
        std::string record = HKRecordBytes(152 + 8 * keys, 500, 2.5f, 1000.0f);
        // Noise is kept out of bytes 124 to 151, because the strike price at 128 is checked below
        // and the counts at 144 are written next.
        for (size_t i = 0; i < record.size(); i += 1 + random() % 9)
            if (i < 124 || i >= 152)
                record[i] = static_cast<char>(random());
        for (int k = 0; k < 3; ++k) {
            // Half of the counts come from the extremes, so a record often claims far more keys
            // than it carries, or a negative number of them.
            const int16_t count = random() % 2 == 0 ? countChoices[random() % std::size(countChoices)]
                                                    : static_cast<int16_t>(random() % 6);
            std::memcpy(&record[144 + 2 * static_cast<size_t>(k)], &count, 2);
        }
        for (size_t cut = 0; cut <= record.size(); ++cut) {
            const uint8_t* at = guard.Place(reinterpret_cast<const uint8_t*>(record.data()), cut);
            HKStaticRecord parsed;
            // Parsing succeeds at any length, even zero; what was cut off is simply left out.
            ASSERT_TRUE(ParseHKStaticRecord(at, static_cast<int>(cut), &parsed));
            const size_t held = parsed.related.size() + parsed.calls.size() + parsed.puts.size();
            // Only whole keys count: a cut at 170 leaves 18 bytes after offset 152, room for two.
            // Below 152 the unsigned subtraction would wrap, hence the choice.
            ASSERT_LE(held, cut >= 152 ? (cut - 152) / 8 : 0) << cut;
            ASSERT_EQ(cut >= 132 ? 2.5f : 0.0f, parsed.strikePrice) << cut;
            ASSERT_LE(parsed.note.size(), 40u);
            related.Fill(&parsed);
            // The items fill whole pages, and one page remains even when there are no keys to
            // show.
            ASSERT_EQ(related.items.size(), static_cast<size_t>(related.itemsPerPage) * std::max(related.pageCount, 1));
            // Each key is the one at its place after the counts, related first.
            size_t offset = 152;
            // The offset runs on from list to list: after two related keys the first call is
            // expected at 152 + 16 = 168.
            for (const auto* list : {&parsed.related, &parsed.calls, &parsed.puts})
                for (const StockKey& key : *list) {
                    ASSERT_EQ(0, std::memcmp(&key, record.data() + offset, 8)) << cut;
                    offset += 8;
                }
        }
    }
}

TEST(HKFuzz, DamagedStaticFilesGiveNoRecordOrAShortOne)
{
    LoadSettingsOnce();
    RegisterHKMarket();
    HKStaticFolder folder;
    std::vector<HKFixtureRecord> records;
    std::vector<StockKey> keys;
    for (int i = 0; i < 40; ++i) {
        char code[8];
        std::snprintf(code, sizeof code, "%05d", 30000 + i);
        const StockKey key = FixtureKey(kHKWarrant, code);
        // Lengths grow by five from 0 to 195, so the file holds records that end before, inside
        // and after the fixed fields.
        std::string bytes = HKRecordBytes(static_cast<size_t>(5 * i), 300 + i, 7.5f, 500.0f);
        // The three counts end at byte 150, so shorter records cannot hold them. With 32767 in
        // each, the related list takes all the room there is and leaves nothing for calls and
        // puts; 195 bytes give it (195 - 152) / 8 = 5 keys.
        if (bytes.size() >= 150) {
            const int16_t huge = 32767;
            for (int k = 0; k < 3; ++k)
                std::memcpy(&bytes[144 + 2 * static_cast<size_t>(k)], &huge, 2);
        }
        records.push_back({key, bytes});
        keys.push_back(key);
    }
    folder.Write(records);
    for (size_t i = 0; i < keys.size(); ++i) {
        HKStaticRecord record;
        const bool found = GetHKStaticRecord(&keys[i], &record);
        EXPECT_EQ(i > 0, found) << i;  // an empty record reads as none
        EXPECT_EQ(5 * i >= 132 ? 7.5f : 0.0f, record.strikePrice) << i;
        const size_t room = 5 * i >= 152 ? (5 * i - 152) / 8 : 0;
        EXPECT_EQ(room, record.related.size()) << i;
        EXPECT_TRUE(record.calls.empty() && record.puts.empty()) << i;
        // The lot size is whole from 128 bytes on and the strike price from 132. Record 26, with
        // 130 bytes, therefore gives lot 326 but strike 0, and a shorter record gives a lot of 1.
        EXPECT_EQ(5 * i >= 128 ? 300 + static_cast<int>(i) : 1, GetHkStaticValue(&keys[i])) << i;
    }
}

}  // namespace
