#include "tools/quoteserver/ServerMarket.h"

#include <windows.h>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <set>
#include "datastore/IntradayStore.h"
#include "datastore/LocalDataFolders.h"
#include "shared/market/QuoteSize.h"
#include "shared/market/MarketFile.h"
#include "shared/market/MarketInfo.h"
#include "shared/market/MarketRecord.h"
#include "shared/market/MarketTables.h"
#include "shared/market/PacketBytes.h"
#include "shared/market/PacketHeader.h"
#include "shared/market/ProgramFolders.h"
#include "shared/market/RunLog.h"
#include "shared/market/StockEntry.h"
#include "tools/demodata/DemoInformation.h"

namespace {

constexpr int kRecordSize = kFenRecordSize;
constexpr int kQuoteWords = 28;
constexpr int kCommonPart = 192;
constexpr int kLastTradeVolumeAt = 4;  // in the minute state
constexpr size_t kMaxPushStocks = 4000;

IntradayStore* StoreOf(const StockKey& key)
{
    MarketInfo* market = GetMarketInfo(key.type);
    IntradayStore* store = market ? GetIntradayStore(market) : nullptr;
    return IsStoreOpen(store) ? store : nullptr;
}

bool ReadStockRecord(const StockKey& key, uint8_t (&record)[kRecordSize])
{
    IntradayStore* store = StoreOf(key);
    return store && store->FindIndexEntry(key) && store->ReadRecord(key, record, kRecordSize) == 1;
}

bool IsIndexQuote(const StockKey& key)
{
    return QuoteSizeOf(key.type) < 4 * kQuoteWords;
}

void AppendRecordOf(std::vector<uint8_t>& out, const MarketInfo& market)
{
    MarketRecordHead head{};
    std::memcpy(head.name, market.block.name, sizeof head.name);
    head.type = market.block.type;
    const int categories = UsedCategoryCount(market.block);
    head.categoryCount = static_cast<int16_t>(categories);
    head.tradingDate = market.block.tradingDate;
    head.checkWord = market.block.checkWord;
    std::vector<InitStockRecord> stocks;
    for (int i = 0; i < market.GetStockCount(); ++i) {
        const StockEntry* s = market.GetStock(i);
        if (!s)
            continue;
        InitStockRecord r{};
        std::memcpy(r.name, s->name, sizeof r.name);
        r.key = s->key;
        r.previousClose = s->previousClose;
        r.averageVolume = s->averageVolume;
        stocks.push_back(r);
    }
    AppendMarketRecord(out, head, market.block.categories, categories, stocks.data(), static_cast<int>(stocks.size()));
}

} // namespace

uint16_t InitRequestGroup(const uint8_t* request, size_t length)
{
    if (!request || length < kPacketHeaderSize)
        return 0x1000;
    switch (request[3] >> 2) {
    case 5: return 0x2000;
    case 2: return 0x4000;
    case 4: return 0x8000;
    case 6: return 0x5000;
    default: return 0x1000;
    }
}

bool ServerMarket::Open(const std::string& folder, const DemoMarketOptions& demo, std::string& error)
{
    Close();
    CreateDirectoryA(folder.c_str(), nullptr);
    SetModuleFolder(folder.c_str());
    ResetDataFolders();
    InitDataFolders();
    if (GetFileAttributesA((folder + "InitDat\\4352.int").c_str()) == INVALID_FILE_ATTRIBUTES &&
        DemoMarket(demo).Write(folder) < 0) {
        error = "cannot write the demo market into " + folder;
        return false;
    }
    WIN32_FIND_DATAA found;
    HANDLE find = FindFirstFileA((folder + "InitDat\\*.int").c_str(), &found);
    if (find != INVALID_HANDLE_VALUE) {
        do {
            const long word = std::strtol(found.cFileName, nullptr, 10);
            if (word <= 0 || word > 0xFFFF || GetMarketInfo(static_cast<MarketType>(word)))
                continue;
            auto* market = new MarketInfo(static_cast<MarketType>(word));
            if (ReadMarketFile(market, (folder + "InitDat\\" + found.cFileName).c_str()) == 1 &&
                RegisterMarketInfo(market) == 1) {
                words_.push_back(static_cast<uint16_t>(word));
            } else {
                delete market;
            }
        } while (FindNextFileA(find, &found));
        FindClose(find);
    }
    if (words_.empty()) {
        error = "no market file in " + folder + "InitDat";
        return false;
    }
    BuildAllMarketIndexes();
    WriteInformation();
    return true;
}

void ServerMarket::ChangeCheckWords(uint32_t change)
{
    for (uint16_t word : words_)
        if (MarketInfo* market = GetMarketInfo(word))
            market->block.checkWord ^= static_cast<decltype(market->block.checkWord)>(change);
}

void ServerMarket::WriteInformation() const
{
    // News of the first shares of each exchange, as the demo information asks for them.
    std::vector<StockKey> keys;
    for (MarketType word : {MarketType(0x1100), MarketType(0x1200)}) {
        const MarketInfo* market = GetMarketInfo(word);
        int taken = 0;
        for (int i = 0; market != nullptr && i < market->GetStockCount() && taken < 3; ++i) {
            const StockEntry* entry = market->GetStock(i);
            if (entry != nullptr && (entry->key.type & 0x000F) == 1) {
                keys.push_back(entry->key);
                ++taken;
            }
        }
    }
    if (WriteDemoInfoSettings() < 0 || WriteDemoInfoNews(keys) < 0)
        WriteRunLog("演示资讯文件未能写入");
}

void ServerMarket::Close()
{
    if (words_.empty())
        return;
    FreeIntradayStores();
    for (uint16_t word : words_)
        RemoveMarketInfo(word);
    words_.clear();
    ResetDataFolders();
}

std::vector<uint8_t> ServerMarket::BuildInitAnswer(const uint8_t* request, size_t length) const
{
    std::vector<uint8_t> out;
    if (!request || length < kPacketHeaderSize)
        return out;
    const uint16_t group = InitRequestGroup(request, length);
    // The entries the request names, as many as its bytes hold.
    std::vector<std::pair<uint16_t, int32_t>> known;
    if (length >= 24) {
        const size_t entries = std::min<size_t>(ReadU16(request + 20), (length - 24) / 8);
        for (size_t i = 0; i < entries; ++i)
            known.emplace_back(ReadU16(request + 24 + 8 * i), ReadI32(request + 24 + 8 * i + 4));
    }
    out.resize(kPacketHeaderSize, 0);
    int records = 0;
    for (uint16_t word : words_) {
        const MarketInfo* market = GetMarketInfo(word);
        if (!market || (word & 0xF000) != group)
            continue;
        bool same = false;
        for (const auto& [w, check] : known)
            same = same || (w == word && check == market->block.checkWord);
        if (same)
            continue;
        AppendRecordOf(out, *market);
        ++records;
    }
    if (records == 0)
        return {};
    PacketHeader head{};
    std::memcpy(&head, request, kPacketHeaderSize);
    head.type = kInitAnswerType;
    head.channel = 0;
    head.count = static_cast<int16_t>(records);
    head.extra = 0;
    std::memcpy(out.data(), &head, sizeof head);
    return out;
}

void ServerMarket::Walk(const std::vector<StockKey>& keys)
{
    std::set<std::string> done;
    for (const StockKey& key : keys) {
        const std::string id(reinterpret_cast<const char*>(&key), sizeof key);
        // A price set from the control port holds until it is set again: a walk would pull
        // a price outside the day's band straight back to its edge.
        if (done.insert(id).second && pinned_.count(id) == 0)
            WalkOne(key);
    }
}

int32_t ServerMarket::PreviousClose(const StockKey& key) const
{
    const StockEntry* stock = FindStock(&key, false);
    return stock != nullptr && stock->previousClose > 0 ? stock->previousClose : 0;
}

bool ServerMarket::SetLatestPrice(const StockKey& key, int32_t price, std::string& error)
{
    uint8_t record[kRecordSize];
    if (FindStock(&key, false) == nullptr || !ReadStockRecord(key, record)) {
        error = "no such stock";
        return false;
    }
    if (price <= 0) {
        error = "the price must be positive";
        return false;
    }
    int32_t q[3];
    std::memcpy(q, record + kQuoteOffset + 4, sizeof q);  // high, low, latest
    q[0] = std::max(q[0], price);
    q[1] = q[1] > 0 ? std::min(q[1], price) : price;
    q[2] = price;
    StoreOf(key)->WriteRecordPart(key, q, kQuoteOffset - kMinuteStateOffset + 4, sizeof q);
    pinned_.insert(std::string(reinterpret_cast<const char*>(&key), sizeof key));
    return true;
}

void ServerMarket::WalkOne(const StockKey& key)
{
    uint8_t record[kRecordSize];
    if (!ReadStockRecord(key, record))
        return;
    int32_t q[kQuoteWords];
    std::memcpy(q, record + kQuoteOffset, sizeof q);
    const StockEntry* stock = FindStock(&key, false);
    const int32_t base = stock && stock->previousClose > 0 ? stock->previousClose : q[0];
    if (base <= 0 || q[3] <= 0)
        return;
    const int32_t step = std::max(1, base / 1000);
    const int32_t lowest = std::max(1, base - base / 10), highest = base + base / 10;
    const int delta = static_cast<int>(random_() % 5) - 2;
    const int32_t price = std::clamp(q[3] + delta * step, lowest, highest);
    const int32_t volume = 100 + static_cast<int32_t>(random_() % 900);
    q[3] = price;
    q[1] = std::max(q[1], price);
    q[2] = q[2] > 0 ? std::min(q[2], price) : price;
    q[4] = q[4] <= INT32_MAX - volume ? q[4] + volume : INT32_MAX;
    float amount;
    std::memcpy(&amount, &q[5], 4);
    amount += static_cast<float>(volume) * static_cast<float>(price) / 1000.0f;
    std::memcpy(&q[5], &amount, 4);
    int words = 6;
    if (!IsIndexQuote(key)) {
        for (int level = 0; level < 5; ++level) {
            q[6 + 2 * level] = std::max(1, price - step * (level + 1));
            q[16 + 2 * level] = price + step * (level + 1);
        }
        words = kQuoteWords;
    }
    // The quote sits 24 bytes into the record part after the record's 16-byte head; the
    // minute state's second word, at its start, is the last trade's volume.
    IntradayStore* store = StoreOf(key);
    store->WriteRecordPart(key, q, kQuoteOffset - kMinuteStateOffset, 4 * words);
    store->WriteRecordPart(key, &volume, kLastTradeVolumeAt, sizeof volume);
}

std::vector<uint8_t> ServerMarket::BuildPush(const std::vector<StockKey>& keys, uint8_t sequence, uint16_t type) const
{
    std::vector<uint8_t> out(kPacketHeaderSize, 0);
    uint32_t count = 0;
    for (const StockKey& key : keys) {
        if (count >= kMaxPushStocks)
            break;
        uint8_t record[kRecordSize];
        const int quote = QuoteSizeOf(key.type);
        if (quote <= 0 || !ReadStockRecord(key, record))
            continue;
        const size_t at = out.size();
        out.resize(at + kCommonPart + quote, 0);
        std::memcpy(&out[at], &key, sizeof key);
        std::memcpy(&out[at + 8], record + kMinuteStateOffset, 24);
        std::memcpy(&out[at + kCommonPart], record + kQuoteOffset, static_cast<size_t>(quote));
        ++count;
    }
    if (count == 0)
        return {};
    std::memcpy(&out[0], &type, 2);
    out[2] = sequence;
    std::memcpy(&out[16], &count, 4);
    return out;
}

std::vector<uint8_t> ServerMarket::BuildTradePush(const std::vector<StockKey>& keys, int16_t minute,
                                                  uint32_t round) const
{
    constexpr size_t kTradeRecord = 20, kTradesAt = 18;
    std::vector<uint8_t> out(kTradesAt, 0);
    uint16_t count = 0;
    for (const StockKey& key : keys) {
        if (count >= kMaxPushStocks || (key.type & 0xF000) != 0x1000)
            continue;
        const int32_t price = CurrentPrice(key);
        if (price <= 0)
            continue;
        uint32_t spread = round;
        for (size_t i = 0; i < sizeof key.code; ++i)
            spread = spread * 31 + static_cast<uint8_t>(key.code[i]);
        const uint32_t shares = (400 + spread % 400) * 100;
        const size_t at = out.size();
        out.resize(at + kTradeRecord, 0);
        std::memcpy(&out[at], &key, sizeof key);
        std::memcpy(&out[at + 10], &minute, 2);
        std::memcpy(&out[at + 12], &price, 4);
        std::memcpy(&out[at + 16], &shares, 4);
        ++count;
    }
    if (count == 0)
        return {};
    const uint16_t type = 0x0A01;
    const int32_t again = 0x0A01;
    std::memcpy(&out[0], &type, 2);
    std::memcpy(&out[4], &again, 4);
    std::memcpy(&out[16], &count, 2);
    return out;
}

bool ServerMarket::CurrentFigures(const StockKey& key, int32_t* price, int32_t* volume, float* amount) const
{
    MemberQuote quote;
    if (!MemberFigures(key, quote))
        return false;
    *price = quote.latest;
    *volume = quote.volume;
    *amount = quote.amount;
    return true;
}

bool ServerMarket::MemberFigures(const StockKey& key, MemberQuote& quote) const
{
    uint8_t record[kRecordSize];
    if (!ReadStockRecord(key, record))
        return false;
    quote.open = ReadI32(record + kQuoteOffset);
    quote.latest = ReadI32(record + kQuoteOffset + 12);
    quote.volume = ReadI32(record + kQuoteOffset + 16);
    std::memcpy(&quote.amount, record + kQuoteOffset + 20, sizeof quote.amount);
    return true;
}

int32_t ServerMarket::CurrentPrice(const StockKey& key) const
{
    uint8_t record[kRecordSize];
    return ReadStockRecord(key, record) ? ReadI32(record + kQuoteOffset + 12) : 0;
}

std::vector<uint8_t> ServerMarket::BuildIndexPush(const std::vector<StockKey>& keys, uint8_t sequence) const
{
    constexpr size_t kEntry = 32, kFirst = 20, kMaxEntries = 1000;
    std::vector<uint8_t> out(kFirst, 0);
    uint16_t count = 0;
    for (const StockKey& key : keys) {
        int32_t price = 0, volume = 0;
        float amount = 0.0f;
        if (count >= kMaxEntries || !CurrentFigures(key, &price, &volume, &amount))
            continue;
        uint16_t rising = 0, falling = 0, total = 0;
        if (const MarketInfo* market = GetMarketInfo(key.type)) {
            for (int i = 0; i < market->GetStockCount() && total < 0x7FFF; ++i) {
                const StockEntry* s = market->GetStock(i);
                int32_t p = 0, v = 0;
                float a = 0.0f;
                if (s == nullptr || s->key == key || !CurrentFigures(s->key, &p, &v, &a) || p <= 0)
                    continue;
                ++total;
                rising += p > s->previousClose ? 1 : 0;
                falling += p < s->previousClose ? 1 : 0;
            }
        }
        const size_t at = out.size();
        out.resize(at + kEntry, 0);
        std::memcpy(&out[at], &key, sizeof key);
        WriteU32(&out[at + 8], static_cast<uint32_t>(price));
        WriteU32(&out[at + 12], static_cast<uint32_t>(volume));
        std::memcpy(&out[at + 16], &amount, 4);
        const uint16_t counters[6] = {rising, falling, rising, falling,
                                      static_cast<uint16_t>(total - rising - falling), total};
        for (int k = 0; k < 6; ++k)
            WriteU16(&out[at + 20 + 2 * static_cast<size_t>(k)], counters[k]);
        ++count;
    }
    if (count == 0)
        return {};
    WriteU16(&out[0], 0x0A02);
    out[2] = sequence;
    WriteU16(&out[16], count);
    return out;
}
