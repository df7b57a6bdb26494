// The server-side screening conditions: the demo condition.ini the server hands out among its
// files (one section, "演示选股", a condition a key, its description the value) and the
// answer to a condition request (0x0408), evaluated on the server's current quotes.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>
#include "shared/market/StockKey.h"

constexpr uint16_t kConditionRequest = 0x0408;
constexpr char kConditionFileName[] = "condition.ini";
// The stock pool of the frame's 27190, which is no condition of the file.
constexpr char kStockPoolName[] = "系统股票池";

// The file's text (GBK).
const char* DemoConditionText();

// What a condition looks at of one share.
struct ConditionQuote {
    StockKey key{};
    int32_t previousClose = 0;  // price units
    int32_t price = 0;          // the current price
    float amount = 0;           // the day's amount
};

// The shares of the demo conditions, in the quotes' order ("成交额前十": by amount, largest
// first); none for a name the file does not hold.
std::vector<StockKey> ConditionStocks(const std::string& name, const std::vector<ConditionQuote>& quotes);

// The answer: type, the request's sequence and requester echoed, at 48 the length 4 + 8n, at
// 52 the block mark 888, the n keys from 56. Empty for a request shorter than 56 bytes or
// for the stock pool.
std::vector<uint8_t> BuildConditionAnswer(const uint8_t* request, size_t length,
                                          const std::vector<ConditionQuote>& quotes, std::string* name = nullptr);
