// The floating profit-and-loss sheet: one row per security with its entered buys and sells,
// the averages, the realised profit after fees and the floating profit at the latest quote;
// its history file (*.ykh) and the quote request and answer of its prices.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>
#include "platform/classlib/String.h"
#include "shared/market/StockKey.h"

struct TradeEntry {
    float price = 0;       // yuan
    int32_t quantity = 0;  // shares
    bool operator==(const TradeEntry& other) const { return price == other.price && quantity == other.quantity; }
};

struct FloatProfitRow {
    StockKey key{};
    CString code;
    CString name;
    std::vector<TradeEntry> buys, buyReductions, sells, sellReductions;
    float averageBuy = 0;
    int32_t netBuy = 0;
    float averageSell = 0;
    int32_t netSell = 0;
    float realised = 0;
    float floating = 0;
    CString date;  // "%d/%d/%d" of the day the row was made
};

// What a trade did to the sheet (and so to the list).
enum class TradeOutcome {
    Appended,          // a new row, at the end
    Updated,           // the row at the index was rewritten
    Removed,           // the row left the sheet
    NoRow,             // a reduction of a security without a row: nothing, silently
    NoTradeData,       // a sell without a row
    NotEnoughBought,   // a sell beyond what was bought
};

struct TradeInput {
    StockKey key{};
    CString code, name, date;
    float price = 0;
    int32_t quantity = 0;
    int direction = 0;  // 0 buy, 1 sell
    bool add = true;    // false: a reduction (减出)
};

class FloatProfitSheet {
public:
    // Rows are matched by the whole key: the same code in two markets is two rows.
    int FindRow(const StockKey& key) const;
    // A trade entered by the user; *pIndex is the row it touched (-1 when none).
    TradeOutcome ApplyTrade(const TradeInput& trade, int* pIndex);
    // The realised profit of the row again at the current rate (after a rate change).
    void Recompute(int index);
    // Each row of the key gets its floating profit at the price (thousandths of a yuan); the
    // indexes of the rows it changed.
    std::vector<int> ApplyLatestPrice(const StockKey& key, int32_t price);
    // The capital left after every row's money and fees.
    void UpdateRemainingCapital();
    void AppendCapital(int amount);
    // The sums of the rows' realised and floating profits, "%.2f/%.2f".
    CString ResultText() const;
    void Clear() { rows.clear(); }

    // The history file's bytes.
    std::vector<uint8_t> Encode() const;
    // Replaces the sheet by the file's contents; false (sheet without rows, capitals and rate
    // kept) when the bytes end before the sheet does. Counts are bounded by the bytes left.
    bool Decode(const uint8_t* bytes, size_t length);

    double totalCapital = 0;
    double remainingCapital = 0;
    float rate = 10.0f;  // per mille, buy and sell together
    std::vector<FloatProfitRow> rows;

private:
    void RealisedProfit(FloatProfitRow& row) const;
};

// The 0x0201 request of the keys with sequence byte 0x67: 20 + 8 x count bytes.
std::vector<uint8_t> BuildFloatProfitQuoteRequest(const std::vector<StockKey>& keys);
constexpr uint8_t kFloatProfitSequence = 0x67;

// The latest price of each record of a 0x0201 answer to that request, in thousandths of a
// yuan; the walk is bounded by the length and stops at a record of unknown class. False
// when the packet is not such an answer.
struct QuotePrice {
    StockKey key;
    int32_t price;
};
bool ReadFloatProfitQuoteAnswer(const void* packet, size_t length, std::vector<QuotePrice>& prices);
