/*
 * Evaluates a named screening condition against a list of quotes and packs the matching stock keys
 * into an answer. BuildConditionAnswer cuts the name out of the request and hands it to
 * ConditionStocks, which compares it with the three names below. The same names are the keys in
 * DemoConditionText, so a rename in one place must be made in the other, or the condition selects
 * nothing.
 */
#include "tools/quoteserver/ConditionAnswer.h"

#include <algorithm>
#include <cstring>
#include "shared/market/FixedText.h"
#include "shared/market/PacketBytes.h"

namespace {

constexpr size_t kNameAt = 24;
constexpr size_t kNameSize = 32;
// An offset in the answer only; in the request these bytes belong to the name field, which runs
// from 24 to 56.
constexpr size_t kLengthAt = 48;
constexpr size_t kMarkAt = 52;
constexpr size_t kKeysAt = 56;
constexpr int32_t kBlockMark = 888;
constexpr size_t kTopCount = 10;

constexpr char kRisers[] = "今日涨幅大于3%";
constexpr char kFallers[] = "今日跌幅大于3%";
constexpr char kTopAmount[] = "成交额前十";

// The change from the previous close beyond 3 %, whole numbers only (price units).
bool RoseBeyond3(const ConditionQuote& q)
{
    // Multiplying out avoids a fraction: from 1000, a price of 1030 gives 3000 > 3000 and fails,
    // while 1031 gives 3100 and passes.
    return q.previousClose > 0 && q.price > 0 && int64_t{q.price - q.previousClose} * 100 > int64_t{q.previousClose} * 3;
}
bool FellBeyond3(const ConditionQuote& q)
{
    return q.previousClose > 0 && q.price > 0 && int64_t{q.previousClose - q.price} * 100 > int64_t{q.previousClose} * 3;
}

}  // namespace

const char* DemoConditionText()
{
    return "[演示选股]\r\n"
           "今日涨幅大于3%=现价比昨收高出百分之三以上的演示股票。\r\n"
           "今日跌幅大于3%=现价比昨收低于百分之三以上的演示股票。\r\n"
           "成交额前十=今日成交金额最大的十只演示股票。\r\n";
}

std::vector<StockKey> ConditionStocks(const std::string& name, const std::vector<ConditionQuote>& quotes)
{
    std::vector<StockKey> keys;
    if (name == kRisers || name == kFallers) {
        const bool rising = name == kRisers;
        for (const ConditionQuote& q : quotes)
            if (rising ? RoseBeyond3(q) : FellBeyond3(q))
                keys.push_back(q.key);
    } else if (name == kTopAmount) {
        std::vector<const ConditionQuote*> order;
        // Untraded shares stay out, so the list can be shorter than ten.
        for (const ConditionQuote& q : quotes)
            if (q.amount > 0)
                order.push_back(&q);
        // Stable, so shares of equal amount keep the order of the quotes.
        std::stable_sort(order.begin(), order.end(),
                         [](const ConditionQuote* a, const ConditionQuote* b) { return a->amount > b->amount; });
        for (size_t i = 0; i < order.size() && i < kTopCount; ++i)
            keys.push_back(order[i]->key);
    }
    return keys;
}

std::vector<uint8_t> BuildConditionAnswer(const uint8_t* request, size_t length,
                                          const std::vector<ConditionQuote>& quotes, std::string* name)
{
    if (request == nullptr || length < kKeysAt)
        return {};
    const std::string condition = FixedFieldText(reinterpret_cast<const char*>(request) + kNameAt, kNameSize).GetString();
    if (name != nullptr)
        *name = condition;
    if (condition == kStockPoolName)
        return {};
    // An unknown name gives no keys but still an answer: 56 bytes with length 4.
    const std::vector<StockKey> keys = ConditionStocks(condition, quotes);
    std::vector<uint8_t> answer(kKeysAt + keys.size() * sizeof(StockKey), 0);
    PutValue(answer.data(), 0, kConditionRequest);
    answer[2] = request[2];
    std::memcpy(answer.data() + 4, request + 4, 4);
    PutValue(answer.data(), kLengthAt, static_cast<int32_t>(4 + keys.size() * sizeof(StockKey)));
    PutValue(answer.data(), kMarkAt, kBlockMark);
    for (size_t i = 0; i < keys.size(); ++i)
        PutValue(answer.data(), kKeysAt + i * sizeof(StockKey), keys[i]);
    return answer;
}
