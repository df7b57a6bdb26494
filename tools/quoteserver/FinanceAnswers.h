// The finance table's two answers: the limit answer (0x0207), whose head names the
// requester, and the day's figures (0x0606): trading minutes, volume, amount, price and trade
// count of the current quote, the 10-, 20- and 50-day averages and the month's and year's
// extremes of the day bars.
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>
#include "shared/market/BarRecord.h"
#include "shared/market/FinanceFile.h"
#include "shared/market/StockEntry.h"

constexpr uint16_t kLimitRequest = 0x0207;
constexpr uint16_t kFiguresRequest = 0x0606;

// The current quote of a stock as the figures take it.
struct FiguresQuote {
    int32_t price = 0;
    int32_t volume = 0;
    float amount = 0;
    int32_t minutes = 240;
};

// A day's price limits in price units; both 0 where the day has none.
struct LimitPrices {
    int32_t up = 0;
    int32_t down = 0;
};

// The smallest price step of the stock in price units (a cent for shares, a tenth of one for
// funds), from its market's price unit and decimals; at least 1.
int32_t PriceTick(const StockKey& key);
// The limits of the stock from its previous close: 10% either way, 5% for special-treatment
// names ("S..." and "*S..."), each rounded half up to the tick. None for indices, for a name's
// first trading day ("N..."), for markets other than the Shanghai and Shenzhen shares and
// funds, and without a previous close.
LimitPrices ComputeLimitPrices(const StockEntry& stock, int32_t tick);

// 20 + 16 n bytes: the request's head with the count n of the stocks found (16-bit at +16),
// then for each its key and the limit-up and limit-down prices as floats, for the request's
// keys from +20 (as many as its count says and its bytes hold). Empty for a
// request shorter than 28 bytes or when it names no stock that find knows.
std::vector<uint8_t> BuildLimitAnswer(const uint8_t* request, size_t length,
                                      const std::function<const StockEntry*(const StockKey&)>& find,
                                      const std::function<int32_t(const StockKey&)>& tick);
// 68 bytes: the request's head and the figures; the bars oldest first. The extremes take the
// current price in. Empty for a request shorter than 28 bytes.
std::vector<uint8_t> BuildFiguresAnswer(const uint8_t* request, size_t length, const FiguresQuote& quote,
                                        const std::vector<BarRecord>& days);

constexpr uint16_t kFinanceRecordsRequest = 0x0801;
constexpr size_t kFinanceAnswerRecord = 168;

// The latest finance records (0x0801): the request's head with the count n (16-bit at +16),
// then per stock 168 bytes: its key, the record's flag 1 (bytes 8-11) and its 39 items as
// floats (12-167); at most as many stocks as the count holds. Empty for a request shorter than
// 28 bytes.
std::vector<uint8_t> BuildFinanceRecordsAnswer(const uint8_t* request, size_t length,
                                               const std::vector<StockKey>& stocks,
                                               const std::function<void(const StockKey&, float*)>& items);
