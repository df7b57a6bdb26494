// A registered market with an intraday store, stock records and minute blocks written into
// it, a source answering into a notice window, and request packets.
#pragma once
#include <cstring>
#include <string>
#include <vector>
#include <gtest/gtest.h>
#include "StoreFixture.h"
#include "datastore/IntradayStore.h"
#include "datastore/LocalDataSource.h"
#include "shared/market/MarketInfo.h"
#include "shared/market/MarketTables.h"

constexpr int kFixtureDate = 20261216;

// A request: the head (type, sequence 0x21, id 0x01020304, the key at 8), count at 16, body.
inline std::vector<uint8_t> Request(uint16_t type, int16_t count, const std::vector<uint8_t>& body = {},
                                    const StockKey& key = StockKey{})
{
    std::vector<uint8_t> packet(20, 0);
    std::memcpy(packet.data(), &type, 2);
    packet[2] = 0x21;
    const uint32_t id = 0x01020304;
    std::memcpy(packet.data() + 4, &id, 4);
    std::memcpy(packet.data() + 8, &key, 8);
    std::memcpy(packet.data() + 16, &count, 2);
    packet.insert(packet.end(), body.begin(), body.end());
    return packet;
}

template <typename T>
void Append(std::vector<uint8_t>& bytes, T value)
{
    const auto* p = reinterpret_cast<const uint8_t*>(&value);
    bytes.insert(bytes.end(), p, p + sizeof(T));
}

template <typename T>
T At(const std::vector<uint8_t>& bytes, size_t offset)
{
    T value{};
    if (offset + sizeof(T) <= bytes.size())
        std::memcpy(&value, bytes.data() + offset, sizeof(T));
    return value;
}

class IntradayFixture : public ::testing::Test {
protected:
    IntradayFixture() : source_(window_.Handle(), window_.Message()) {}
    ~IntradayFixture() override
    {
        FreeIntradayStores();
        for (MarketType word : words_)
            RemoveMarketInfo(word);
    }
    // A market of the word whose stocks carry keyType and the codes; its store indexed.
    MarketInfo* Market(MarketType word, MarketType keyType, const std::vector<std::string>& codes,
                       int date = kFixtureDate)
    {
        RemoveMarketInfo(word);
        auto* market = new MarketInfo(word);
        market->block.type = word;
        market->block.tradingDate = date;
        market->ResizeStocks(static_cast<int>(codes.size()));
        for (size_t i = 0; i < codes.size(); ++i) {
            StockEntry* entry = market->GetStock(static_cast<int>(i));
            entry->key = MakeKey(keyType, codes[i].c_str());
            entry->previousClose = 1000;
            entry->averageVolume = 2400;
            market->IndexStock(codes[i].c_str(), "", "", static_cast<int16_t>(i));
        }
        RegisterMarketInfo(market);
        words_.push_back(word);
        EXPECT_EQ(1, BuildMarketCodeIndex(market, true));
        return market;
    }
    // The stock's minute state (six values from stateBase) and quote (words from quoteBase,
    // price word 3 = price when price is not below 0).
    static void WriteQuote(const StockKey& key, int32_t stateBase, int32_t quoteBase, int32_t price = -1)
    {
        uint8_t part[24 + 270] = {};
        for (int i = 0; i < 6; ++i) {
            const int32_t v = stateBase + i;
            std::memcpy(part + 4 * i, &v, 4);
        }
        for (int i = 0; i < 28; ++i) {
            const int32_t v = quoteBase + i;
            std::memcpy(part + 24 + 4 * i, &v, 4);
        }
        if (price >= 0)
            std::memcpy(part + 24 + 12, &price, 4);
        IntradayStore* store = GetIntradayStore(GetMarketInfo(key.type));
        ASSERT_EQ(1, store->WriteRecordPart(key, part, 0, sizeof(part)));
    }
    // A block of ticks tick records and minutes minute records; every 32-bit word of minute m
    // at offset o is m x 1000 + o, every tick word t x 100 + o.
    static void WriteMinutes(const StockKey& key, int ticks, int minutes)
    {
        std::vector<uint8_t> block(kTickHeadSize + 241 * kMinuteRecordSize, 0);
        for (int t = 0; t < ticks && t < 18; ++t)
            for (int o = 0; o < kTickRecordSize; o += 4) {
                const int32_t v = t * 100 + o;
                std::memcpy(block.data() + t * kTickRecordSize + o, &v, 4);
            }
        for (int m = 0; m < minutes; ++m)
            for (int o = 0; o < kMinuteRecordSize; o += 4) {
                const int32_t v = m * 1000 + o;
                std::memcpy(block.data() + kTickHeadSize + m * kMinuteRecordSize + o, &v, 4);
            }
        IntradayStore* store = GetIntradayStore(GetMarketInfo(key.type));
        ASSERT_EQ(1, store->WriteDataBlock(key, block.data(), kTickHeadSize + minutes * kMinuteRecordSize,
                                           static_cast<int>(block.size())));
    }
    // The answers (complete notices) to one request.
    std::vector<std::vector<uint8_t>> Ask(std::vector<uint8_t>& packet)
    {
        window_.Notices().clear();
        source_.HandleRequest(packet.data(), static_cast<int>(packet.size()), 1);
        std::vector<std::vector<uint8_t>> answers;
        for (const Notice& notice : window_.Notices())
            if (notice.record.subKind == kCommComplete)
                answers.push_back(notice.bytes);
        return answers;
    }
    std::vector<uint8_t> AskOne(std::vector<uint8_t> packet)
    {
        auto answers = Ask(packet);
        EXPECT_LE(answers.size(), 1u);
        return answers.empty() ? std::vector<uint8_t>{} : answers.front();
    }
    static std::string Digits(int value)
    {
        char text[8];
        wsprintfA(text, "%06d", value);
        return text;
    }

    StoreFolders folders_;
    NoticeWindow window_;
    LocalDataSource source_;
    std::vector<MarketType> words_;
};
