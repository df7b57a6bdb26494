#include <memory>
#include <random>
#include <string>
#include <vector>
#include "HKFixture.h"
#include "chartlib/quotepanels/DrawRHKStaticData.h"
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
    folder.Write({{warrantKey, HKRecordBytes(200, 1000, 1.5f, 30000.0f)}});
    StockEntry* stock = FindStockOrDefault(&stockKey, false);
    StockEntry* warrant = FindStockOrDefault(&warrantKey, false);
    ASSERT_NE(nullptr, stock);
    ASSERT_NE(nullptr, warrant);

    const RECT none{0, 0, 0, 0};
    std::vector<std::unique_ptr<CDrawRTable>> tables;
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
    }

    std::vector<std::vector<uint8_t>> seeds;
    for (const StockKey& key : {stockKey, warrantKey}) {
        HKQuote q;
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
            if (random() % 3 == 0)
                table->AddStyle(kTableHistoryMode);
            else
                table->ClearStyle(kTableHistoryMode);
            const std::vector<std::string> before = CellsOf(*table);
            if (table->OnUpdate(&n, &host) != 0)
                ++taken;
            else
                ASSERT_EQ(before, CellsOf(*table));
            ASSERT_EQ(before.size(), static_cast<size_t>(table->CellCount()));
        }
    });
    EXPECT_GT(taken, 300);  // the good seeds are taken often enough
    host.SetDataObject(nullptr);
}

TEST(HKFuzz, StaticRecordsCutAtEveryOffsetHoldOnlyTheKeysTheyCarry)
{
    GuardedBytes guard;
    std::mt19937 random(9502);
    const int16_t countChoices[] = {0, 1, 2, 3, 32767, -1, -32768, 100};
    for (int round = 0; round < 200; ++round) {
        const size_t keys = random() % 12;
        std::string record = HKRecordBytes(152 + 8 * keys, 500, 2.5f, 1000.0f);
        for (size_t i = 0; i < record.size(); i += 1 + random() % 9)
            if (i < 124 || i >= 152)
                record[i] = static_cast<char>(random());
        for (int k = 0; k < 3; ++k) {
            const int16_t count = random() % 2 == 0 ? countChoices[random() % std::size(countChoices)]
                                                    : static_cast<int16_t>(random() % 6);
            std::memcpy(&record[144 + 2 * static_cast<size_t>(k)], &count, 2);
        }
        for (size_t cut = 0; cut <= record.size(); ++cut) {
            const uint8_t* at = guard.Place(reinterpret_cast<const uint8_t*>(record.data()), cut);
            HKStaticRecord parsed;
            ASSERT_TRUE(ParseHKStaticRecord(at, static_cast<int>(cut), &parsed));
            const size_t held = parsed.related.size() + parsed.calls.size() + parsed.puts.size();
            ASSERT_LE(held, cut >= 152 ? (cut - 152) / 8 : 0) << cut;
            ASSERT_EQ(cut >= 132 ? 2.5f : 0.0f, parsed.strikePrice) << cut;
            ASSERT_LE(parsed.note.size(), 40u);
            // Each key is the one at its place after the counts, related first.
            size_t offset = 152;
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
        std::string bytes = HKRecordBytes(static_cast<size_t>(5 * i), 300 + i, 7.5f, 500.0f);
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
        EXPECT_EQ(5 * i >= 128 ? 300 + static_cast<int>(i) : 1, GetHkStaticValue(&keys[i])) << i;
    }
}

}  // namespace
