/*
 * Works out price limits, average closes and price extremes, and packs them, or finance items
 * supplied by the caller, into answer packets. Quotes, bars and lookups all come in as arguments,
 * and nothing is kept between calls. Each builder starts its answer with the head copied from the
 * request and then writes its own fields behind it. BuildLimitAnswer gets the price step through a
 * callback, and passes it on to ComputeLimitPrices for the rounding.
 */
#include "tools/quoteserver/FinanceAnswers.h"
#include <algorithm>
#include <cstring>
#include "shared/market/MarketType.h"
#include "shared/market/PacketBytes.h"
#include "shared/market/PacketHeader.h"
#include "shared/market/StockUnits.h"
#include "tools/quoteserver/ServerRequests.h"

namespace {
constexpr size_t kRequestSize = 28;
constexpr size_t kHeadSize = 16;
constexpr size_t kCountAt = 16;
constexpr size_t kKeysAt = 20;
constexpr size_t kLimitRecordSize = 16;
constexpr int kMonthDays = 22;
constexpr int kYearDays = 250;

int32_t AverageClose(const std::vector<BarRecord>& days, size_t n)
{
    // A short history is averaged over the bars it has: 6 bars with n = 10 are divided by 6. The
    // newest bars are at the end of the vector.
    n = std::min(n, days.size());
    if (n == 0)
        return 0;
    int64_t sum = 0;
    for (size_t i = days.size() - n; i < days.size(); ++i)
        sum += days[i].close;
    return static_cast<int32_t>(sum / static_cast<int64_t>(n));
}

// The extremes of the newest n bars and of today's price (when there is one), which a day
// bar stored before it does not hold.
void Extremes(const std::vector<BarRecord>& days, size_t n, int32_t price, int32_t* high, int32_t* low)
{
    // Without this cut, days.size() - n would wrap around for a history shorter than n.
    n = std::min(n, days.size());
    *high = price > 0 ? price : 0;
    *low = price > 0 ? price : 0;
    for (size_t i = days.size() - n; i < days.size(); ++i) {
        // Without a price today, the oldest bar in the window has to seed both values; otherwise
        // the minimum would stick at the initial 0. With neither price nor bars, both stay 0.
        const bool first = price <= 0 && i == days.size() - n;
        *high = first ? days[i].high : std::max(*high, days[i].high);
        *low = first ? days[i].low : std::min(*low, days[i].low);
    }
}
}  // namespace

int32_t PriceTick(const StockKey& key)
{
    // One division by ten per decimal place: a price unit of 1000 with 2 decimals gives a step of
    // 10, with 3 decimals a step of 1.
    int64_t tick = GetPriceUnit(&key);
    for (int d = GetPriceDecimals(&key); d > 0 && tick > 0; --d)
        tick /= 10;
    return static_cast<int32_t>(std::max<int64_t>(1, tick));
}

LimitPrices ComputeLimitPrices(const StockEntry& stock, int32_t tick)
{
    const MarketType word = stock.key.type;
    const int category = GetMarketCategoryIndex(word);
    const bool limited = MarketGroupOf(word) == kGroupShSz && !IsIndexMarketType(word) &&
                         (category == kCategoryAShare || category == kCategoryBShare || category == kCategoryFund);
    const int64_t close = stock.previousClose;
    if (!limited || close <= 0 || stock.name[0] == 'N')
        return {};
    const bool special = stock.name[0] == 'S' || (stock.name[0] == '*' && stock.name[1] == 'S');
    const int64_t percent = special ? 5 : 10;
    // The rounding below divides by the step, so it must not be 0.
    const int64_t step = std::max<int32_t>(1, tick);
    // close x (100 +- p) / 100 to the nearest step, halves up, as the exchanges round.
    auto rounded = [&](int64_t hundredths) {
        // With close 9870, step 10 and 110: (1085700 + 500) / 1000 = 1086, times 10 is 10860,
        // where the exact value is 10857. The integer division has to come before the last
        // multiplication, as it is what puts the result on a whole step.
        return static_cast<int32_t>((close * hundredths + 50 * step) / (100 * step) * step);
    };
    return {rounded(100 + percent), rounded(100 - percent)};
}

std::vector<uint8_t> BuildLimitAnswer(const uint8_t* request, size_t length,
                                      const std::function<const StockEntry*(const StockKey&)>& find,
                                      const std::function<int32_t(const StockKey&)>& tick)
{
    if (request == nullptr || length < kRequestSize)
        return {};
    std::vector<uint8_t> answer(kKeysAt, 0);
    std::memcpy(answer.data(), request, kHeadSize);
    uint16_t found = 0;
    // Unknown stocks are left out, so records need not line up with the request's keys and have to
    // be matched by key. A known stock without limits still gets a record, with both prices 0.
    for (const StockKey& key : RequestKeys(request, length)) {
        const StockEntry* stock = find(key);
        if (stock == nullptr)
            continue;
        const LimitPrices limits = ComputeLimitPrices(*stock, tick(stock->key));
        const size_t at = answer.size();
        answer.resize(at + kLimitRecordSize, 0);
        std::memcpy(answer.data() + at, &stock->key, sizeof(StockKey));
        PutValue<float>(answer.data(), at + 8, static_cast<float>(limits.up));
        PutValue<float>(answer.data(), at + 12, static_cast<float>(limits.down));
        ++found;
    }
    if (found == 0)
        return {};
    PutValue<uint16_t>(answer.data(), kCountAt, found);
    return answer;
}

std::vector<uint8_t> BuildFiguresAnswer(const uint8_t* request, size_t length, const FiguresQuote& quote,
                                        const std::vector<BarRecord>& days)
{
    if (request == nullptr || length < kRequestSize)
        return {};
    std::vector<uint8_t> answer(68, 0);
    std::memcpy(answer.data(), request, kHeadSize);
    PutValue<int32_t>(answer.data(), 16, quote.minutes);
    PutValue<int32_t>(answer.data(), 20, quote.volume);
    PutValue<float>(answer.data(), 24, quote.amount);
    PutValue<int32_t>(answer.data(), 28, quote.price);
    // About one trade for every 2,000 shares, at least one once anything traded.
    PutValue<int32_t>(answer.data(), 32, quote.volume > 0 ? std::max(1, quote.volume / 2000) : 0);
    PutValue<int32_t>(answer.data(), 36, AverageClose(days, 10));
    PutValue<int32_t>(answer.data(), 40, AverageClose(days, 20));
    PutValue<int32_t>(answer.data(), 44, AverageClose(days, 50));
    int32_t high = 0, low = 0;
    Extremes(days, kMonthDays, quote.price, &high, &low);
    PutValue<int32_t>(answer.data(), 48, high);
    PutValue<int32_t>(answer.data(), 52, low);
    // Extremes sets both variables afresh, so nothing of the month's result carries over into the
    // year's.
    Extremes(days, kYearDays, quote.price, &high, &low);
    PutValue<int32_t>(answer.data(), 56, high);
    PutValue<int32_t>(answer.data(), 60, low);
    return answer;
}

std::vector<uint8_t> BuildFinanceRecordsAnswer(const uint8_t* request, size_t length,
                                               const std::vector<StockKey>& stocks,
                                               const std::function<void(const StockKey&, float*)>& items)
{
    if (request == nullptr || length < 28)
        return {};
    // 0x7FFF is the largest value of the signed 16-bit count field; stocks beyond it are dropped.
    const size_t count = std::min<size_t>(stocks.size(), 0x7FFF);
    std::vector<uint8_t> answer(kPacketHeaderSize + count * kFinanceAnswerRecord, 0);
    std::memcpy(answer.data(), request, kPacketHeaderSize);
    PutValue<int16_t>(answer.data(), 16, static_cast<int16_t>(count));
    for (size_t i = 0; i < count; ++i) {
        const size_t at = kPacketHeaderSize + i * kFinanceAnswerRecord;
        PutValue(answer.data(), at, stocks[i]);
        PutValue<int32_t>(answer.data(), at + 8, 1);
        // Cleared for each stock, so an item the callback leaves alone goes out as 0.
        float values[kFinanceItemCount] = {};
        items(stocks[i], values);
        // Fills the record exactly, 12 + 39 * 4 = 168 bytes, so the item count and
        // kFinanceAnswerRecord must change together.
        std::memcpy(answer.data() + at + 12, values, sizeof values);
    }
    return answer;
}
