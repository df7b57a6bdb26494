#include "tools/demodata/DemoIntraday.h"
#include <windows.h>
#include <algorithm>
#include <cstring>
#include "datastore/HisDataBaseFile.h"
#include "datastore/IntradayStore.h"
#include "datastore/LocalDataFolders.h"
#include "datastore/MassDataFile.h"
#include "shared/market/MarketFile.h"
#include "shared/market/MarketTables.h"
#include "shared/market/ProfileDates.h"
#include "tools/demodata/DemoMarket.h"

namespace {

constexpr int kMinutes = 241;        // the opening minute and 240 trading minutes
constexpr int kTickSize = 24;
constexpr int16_t kKindTicks = 773;
constexpr int16_t kKindDayHistory = 1538;
constexpr int kHistoryDays = 5;       // days of bid/ask snapshots kept per stock
constexpr int kSnapshotsPerDay = 48;  // one every five minutes

// One bid/ask snapshot as the day-history files keep it.
struct Snapshot {
    int16_t minute, lot;
    int32_t volume, price, reference;
    int32_t bid[10], ask[10];
};
static_assert(sizeof(Snapshot) == 96);

// One minute as the minute answers read it: word 1 is the day's volume so far (the day
// chart's cumulative volume), words 3 and 4 the volume and amount, word 5 the minute's own.
struct Minute {
    int32_t price, dayVolume, average, volume, amount, minuteVolume;
    int16_t small[4];
    int32_t last;
};
static_assert(sizeof(Minute) == kMinuteRecordSize);

// A trade as the tick answers carry it: the minute offset, the position side and seconds,
// then price, the day's cumulative volume, bid 1, ask 1 and a field the futures fill.
struct Tick {
    int16_t minute;
    uint8_t side, seconds;
    int32_t price, volume, bid, ask, extra;
};
static_assert(sizeof(Tick) == kTickSize);

// A minute of an index as its tick-record file keeps it: value, the day's volume and amount so
// far, and the numbers of rising and falling stocks. The record's place is its minute.
struct IndexMinute {
    int32_t value, volume;
    float amount;
    int16_t rising, falling;
};
static_assert(sizeof(IndexMinute) == 16);

// The breadth an index's minute answers carry: the lead (the unweighted index, in
// ten-thousandths above the previous close; it runs a few minutes ahead of the weighted one),
// the buying and selling strengths whose difference are the balance bars, and the
// advance/decline line.
void AddIndexBreadth(std::vector<Minute>& minutes, int32_t previousClose)
{
    if (previousClose <= 0)
        return;
    const size_t n = minutes.size();
    int32_t adl = 0;
    for (size_t m = 0; m < n; ++m) {
        const int32_t ahead = minutes[std::min(n - 1, m + 4)].price;
        const int64_t above = (static_cast<int64_t>(ahead) - previousClose) * 10000 / previousClose;
        const int wave = static_cast<int>((m * 37) % 23) - 11;
        const auto lead = static_cast<int16_t>(std::clamp<int64_t>(above * 5 / 4 + wave, -3000, 3000));
        const int trend = m > 0 ? (minutes[m].price > minutes[m - 1].price ? 25 : (minutes[m].price < minutes[m - 1].price ? -25 : 0)) : 0;
        const auto buying = static_cast<int16_t>(std::clamp(100 + trend + wave * 3, 0, 400));
        const auto selling = static_cast<int16_t>(std::clamp(100 - trend - wave * 2, 0, 400));
        adl += buying - selling;
        Minute& out = minutes[m];
        out.small[0] = lead != 0 ? lead : 1;  // a 0 reads as "the lead before"
        out.small[1] = buying;
        out.small[2] = selling;
        out.last = adl != 0 ? adl : 1;
    }
}

// The last day's minutes, drawn from its five-minute bars (or flat at the close).
std::vector<Minute> MinutesOf(const DemoSecurity& s)
{
    const BarRecord& day = s.days.back();
    std::vector<const BarRecord*> bars;
    if (s.minutes.size() >= 48)
        for (size_t i = s.minutes.size() - 48; i < s.minutes.size(); ++i)
            bars.push_back(&s.minutes[i]);
    std::vector<Minute> minutes(kMinutes);
    int64_t volume = 0, amount = 0, priceSum = 0;
    for (int m = 0; m < kMinutes; ++m) {
        Minute& out = minutes[static_cast<size_t>(m)];
        int32_t price = day.open, minuteVolume = 0, minuteAmount = 0;
        if (m > 0 && !bars.empty()) {
            const BarRecord& bar = *bars[static_cast<size_t>((m - 1) / 5)];
            const int step = (m - 1) % 5 + 1;
            price = bar.open + (bar.close - bar.open) * step / 5;
            minuteVolume = static_cast<int32_t>(step < 5 ? bar.volume / 5 : bar.volume - 4 * (bar.volume / 5));
            minuteAmount = step < 5 ? bar.amount / 5 : bar.amount - 4 * (bar.amount / 5);
        } else if (m > 0) {
            price = day.close;
        }
        volume += minuteVolume;
        amount += minuteAmount;
        priceSum += price;
        out.price = price;
        out.average = static_cast<int32_t>(priceSum / (m + 1));
        out.volume = static_cast<int32_t>(std::min<int64_t>(volume, INT32_MAX));
        out.dayVolume = out.volume;
        out.amount = static_cast<int32_t>(std::min<int64_t>(amount, INT32_MAX));
        out.minuteVolume = minuteVolume;
    }
    if (s.kind == DemoKind::Index)
        AddIndexBreadth(minutes, s.days.size() >= 2 ? s.days[s.days.size() - 2].close : day.open);
    return minutes;
}

std::vector<Tick> TicksOf(const std::vector<Minute>& minutes)
{
    std::vector<Tick> ticks;
    for (int m = 1; m < kMinutes; ++m) {
        const Minute& minute = minutes[static_cast<size_t>(m)];
        ticks.push_back({static_cast<int16_t>(m), 0, 0, minute.price, minute.volume, minute.price - 10, minute.price + 10, 0});
    }
    return ticks;
}

std::vector<IndexMinute> IndexMinutesOf(const std::vector<Minute>& minutes, int32_t previousClose)
{
    std::vector<IndexMinute> out;
    for (size_t m = 0; m < minutes.size(); ++m) {
        const Minute& minute = minutes[m];
        // More stocks rise while the index stands above the previous close.
        const int lead = previousClose > 0 ? static_cast<int>((minute.price - previousClose) * 400LL / previousClose) : 0;
        const int16_t rising = static_cast<int16_t>(std::clamp(200 + lead + static_cast<int>(m % 7), 0, 400));
        out.push_back({minute.price, minute.volume, static_cast<float>(minute.amount), rising,
                       static_cast<int16_t>(400 - rising)});
    }
    return out;
}

// The record part from its minute state on: six state words, then the quote.
std::vector<uint8_t> RecordPart(const DemoSecurity& s, const std::vector<Minute>& minutes)
{
    std::vector<uint8_t> part(24 + 270, 0);
    // The state's first word is the offset of the latest minute (0 the open): the day has
    // closed, so it is the close's, 240, never the count of minute records.
    const int32_t latestMinute = kMinutes - 1;
    std::memcpy(part.data(), &latestMinute, 4);
    // The volume of the day's last trade, which the reports show as "现手".
    const int32_t lastTrade = minutes.back().minuteVolume;
    std::memcpy(part.data() + 4, &lastTrade, 4);
    const BarRecord& day = s.days.back();
    int32_t quote[28] = {};
    quote[0] = day.open;
    quote[1] = day.high;
    quote[2] = day.low;
    quote[3] = minutes.back().price;
    quote[4] = static_cast<int32_t>(day.volume);
    // The bar keeps thousands of yuan; the quote, as the server walks it, yuan.
    const float amount = static_cast<float>(day.amount) * 1000.0f;
    std::memcpy(&quote[5], &amount, 4);
    for (int level = 0; level < 5; ++level) {
        quote[6 + 2 * level] = quote[3] - 10 * (level + 1);                       // bid price
        quote[7 + 2 * level] = static_cast<int32_t>(day.volume / (400u * (level + 1)) + 100);
        quote[16 + 2 * level] = quote[3] + 10 * (level + 1);                      // ask price
        quote[17 + 2 * level] = static_cast<int32_t>(day.volume / (500u * (level + 1)) + 100);
    }
    std::memcpy(part.data() + 24, quote, sizeof(quote));
    return part;
}

// The snapshots of one day, from its bar: the price walks from open to close, the volume
// grows evenly, the book stands ten price units a level around the price.
std::vector<Snapshot> SnapshotsOf(const BarRecord& day, int32_t reference)
{
    std::vector<Snapshot> snapshots(kSnapshotsPerDay);
    for (int k = 0; k < kSnapshotsPerDay; ++k) {
        Snapshot& out = snapshots[static_cast<size_t>(k)];
        out.minute = static_cast<int16_t>(5 * (k + 1));
        out.lot = 100;
        out.price = day.open + static_cast<int32_t>((static_cast<int64_t>(day.close) - day.open) * (k + 1) / kSnapshotsPerDay);
        out.volume = static_cast<int32_t>(std::min<int64_t>(INT32_MAX, static_cast<int64_t>(day.volume) * (k + 1) / kSnapshotsPerDay));
        out.reference = reference;
        for (int level = 0; level < 5; ++level) {
            out.bid[2 * level] = out.price - 10 * level;
            out.bid[2 * level + 1] = 100 * (level + 2 + k % 3);
            out.ask[2 * level] = out.price + 10 * (level + 1);
            out.ask[2 * level + 1] = 100 * (level + 1 + k % 4);
        }
    }
    return snapshots;
}

// The last days' snapshots of a stock in its day-history file, so that earlier days show
// offline too.
bool WriteDayHistory(const DemoSecurity& s)
{
    if ((s.key.type & 0xF000) != 0x1000 || s.days.size() < 2)
        return true;
    CString path;
    GetLocalDataFileName(path, &s.key, kKindDayHistory, 0, "", nullptr);
    DeleteFileA(path);
    CHisDataBaseFile file(path, kHisDayBaseType);
    const size_t first = s.days.size() > static_cast<size_t>(kHistoryDays) ? s.days.size() - kHistoryDays : 1;
    file.StampCreation(static_cast<int32_t>(DateToTime(s.days[first].date)));
    if (!file.Load())
        return false;
    for (size_t d = first; d < s.days.size(); ++d) {
        const std::vector<Snapshot> snapshots = SnapshotsOf(s.days[d], s.days[d - 1].close);
        if (!file.WriteBlock(snapshots.data(), static_cast<int>(snapshots.size()), nullptr, s.days[d].date))
            return false;
    }
    return true;
}

bool WriteSecurity(IntradayStore& store, const DemoSecurity& s, int date)
{
    if (!WriteDayHistory(s))
        return false;
    const std::vector<Minute> minutes = MinutesOf(s);
    const std::vector<Tick> ticks = TicksOf(minutes);
    const std::vector<uint8_t> part = RecordPart(s, minutes);
    if (!store.WriteRecordPart(s.key, part.data(), 0, static_cast<int>(part.size())))
        return false;
    std::vector<uint8_t> block(kTickHeadSize + kMinutes * kMinuteRecordSize, 0);
    const size_t head = std::min<size_t>(ticks.size(), kTickHeadSize / kTickSize);
    std::memcpy(block.data(), ticks.data() + (ticks.size() - head), head * kTickSize);
    std::memcpy(block.data() + kTickHeadSize, minutes.data(), minutes.size() * kMinuteRecordSize);
    if (!store.WriteDataBlock(s.key, block.data(), static_cast<int>(block.size()), static_cast<int>(block.size())))
        return false;
    // An index keeps its minute records where a stock keeps its trades, under the same name.
    CString path;
    GetLocalDataFileName(path, &s.key, kKindTicks, 0, "", nullptr);
    DeleteFileA(path);
    const bool index = s.kind == DemoKind::Index;
    CHisDataBaseFile file(path, index ? kHisTickRecordType : kHisTickType);
    file.StampCreation(static_cast<int32_t>(DateToTime(date)));
    if (!file.Load())
        return false;
    if (!index)
        return file.WriteBlock(ticks.data(), static_cast<int>(ticks.size()), nullptr, date);
    const int32_t previousClose = s.days.size() >= 2 ? s.days[s.days.size() - 2].close : 0;
    const std::vector<IndexMinute> records = IndexMinutesOf(minutes, previousClose);
    return file.WriteBlock(records.data(), static_cast<int>(records.size()), nullptr, date);
}

// A big trade of the day as the mass-trade file keeps it.
#pragma pack(push, 1)
struct MassTrade {
    int32_t minute;
    StockKey key;
    int32_t price, lots, trades;
};
#pragma pack(pop)
static_assert(sizeof(MassTrade) == kMassRecordSize);

constexpr int kBigTradeLots = 100;        // the smallest size class
constexpr size_t kBigTradesPerSecurity = 40;

// The day's trades of at least one size class, the largest of each security, in time order.
bool WriteMassTrades(const std::vector<const DemoSecurity*>& list)
{
    std::vector<MassTrade> all;
    for (const DemoSecurity* s : list) {
        if (s->kind == DemoKind::Index || s->days.empty())
            continue;
        const std::vector<Minute> minutes = MinutesOf(*s);
        std::vector<MassTrade> own;
        for (int m = 1; m < kMinutes; ++m) {
            const Minute& minute = minutes[static_cast<size_t>(m)];
            const int32_t lots = minute.minuteVolume / 100;
            if (lots >= kBigTradeLots)
                own.push_back({m, s->key, minute.price, lots, lots / 5 + 1});
        }
        std::stable_sort(own.begin(), own.end(), [](const MassTrade& a, const MassTrade& b) { return a.lots > b.lots; });
        own.resize(std::min(own.size(), kBigTradesPerSecurity));
        all.insert(all.end(), own.begin(), own.end());
    }
    std::stable_sort(all.begin(), all.end(), [](const MassTrade& a, const MassTrade& b) { return a.minute < b.minute; });
    all.resize(std::min<size_t>(all.size(), INT16_MAX));
    return all.empty() || CMassDataFile().WriteMassRecords(all.data(), static_cast<int16_t>(all.size()));
}

}  // namespace

int WriteDemoIntraday(std::unique_ptr<MarketInfo> market, const std::vector<const DemoSecurity*>& list)
{
    const MarketType word = market->marketWord;
    const int date = market->block.tradingDate;
    if (GetMarketInfo(word) != nullptr)
        return 0;
    FreeIntradayStores();
    DeleteFileA(GetMinuteIndexFilePath(word));
    MarketInfo* registered = market.release();
    RegisterMarketInfo(registered);
    int written = -1;
    if (BuildMarketCodeIndex(registered, true) == 1) {
        written = 1;
        IntradayStore* store = GetIntradayStore(registered);
        for (const DemoSecurity* s : list) {
            if (!WriteSecurity(*store, *s, date)) {
                written = -1;
                break;
            }
            ++written;
        }
        if (written > 0 && WriteMassTrades(list))
            ++written;
    }
    // The stores and the market belong to the program that reads the files, not to the writer.
    FreeIntradayStores();
    RemoveMarketInfo(word);
    return written;
}
