#include "tools/quoteserver/FinanceAnswers.h"
#include <algorithm>
#include <cstring>
#include "shared/market/PacketBytes.h"

namespace {
constexpr size_t kRequestSize = 28;
constexpr size_t kHeadSize = 16;
constexpr int kMonthDays = 22;
constexpr int kYearDays = 250;

int32_t AverageClose(const std::vector<BarRecord>& days, size_t n)
{
    n = std::min(n, days.size());
    if (n == 0)
        return 0;
    int64_t sum = 0;
    for (size_t i = days.size() - n; i < days.size(); ++i)
        sum += days[i].close;
    return static_cast<int32_t>(sum / static_cast<int64_t>(n));
}

void Extremes(const std::vector<BarRecord>& days, size_t n, int32_t* high, int32_t* low)
{
    n = std::min(n, days.size());
    *high = 0;
    *low = 0;
    for (size_t i = days.size() - n; i < days.size(); ++i) {
        *high = i == days.size() - n ? days[i].high : std::max(*high, days[i].high);
        *low = i == days.size() - n ? days[i].low : std::min(*low, days[i].low);
    }
}
}  // namespace

std::vector<uint8_t> BuildLimitAnswer(const uint8_t* request, size_t length, int32_t previousClose)
{
    if (request == nullptr || length < kRequestSize)
        return {};
    std::vector<uint8_t> answer(36, 0);
    std::memcpy(answer.data(), request, kHeadSize);
    std::memcpy(answer.data() + 20, request + 20, 8);
    const int64_t move = (static_cast<int64_t>(previousClose) * 10 / 100 + 5) / 10;
    PutValue<float>(answer.data(), 28, static_cast<float>((previousClose / 10 + move) * 10));
    PutValue<float>(answer.data(), 32, static_cast<float>((previousClose / 10 - move) * 10));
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
    Extremes(days, kMonthDays, &high, &low);
    PutValue<int32_t>(answer.data(), 48, high);
    PutValue<int32_t>(answer.data(), 52, low);
    Extremes(days, kYearDays, &high, &low);
    PutValue<int32_t>(answer.data(), 56, high);
    PutValue<int32_t>(answer.data(), 60, low);
    return answer;
}
