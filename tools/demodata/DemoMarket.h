// A deterministic demo market of the Shanghai and Shenzhen exchanges (indices, A shares and
// funds with names marked "演示"), written into a program folder in the system's own file
// formats: the market files, the ex-rights file, the day and five-minute bar files, and the
// last trading day as intraday data (quotes, minutes and ticks).
#pragma once
#include <cstdint>
#include <string>
#include <vector>
#include "shared/market/BarRecord.h"
#include "shared/market/ExRightItem.h"
#include "shared/market/StockKey.h"

struct DemoMarketOptions {
    uint32_t seed = 20261217;
    int endDate = 0;          // yyyymmdd of the last trading day; 0: the weekday before today
    int years = 10;           // of day bars
    int minuteDays = 22;      // trading days of five-minute bars, the newest
    int indicesPerMarket = 5;
    int sharesPerMarket = 150;
    int fundsPerMarket = 20;
};

enum class DemoKind { Index, Share, Fund };

struct DemoSecurity {
    StockKey key;
    std::string name;    // GBK
    std::string pinyin;  // initials for keyboard lookup
    DemoKind kind;
    std::vector<BarRecord> days;
    std::vector<BarRecord> minutes;
    ExRightList exRights;
};

class DemoMarket {
public:
    explicit DemoMarket(const DemoMarketOptions& options);

    const std::vector<DemoSecurity>& Securities() const { return securities_; }
    int EndDate() const { return endDate_; }
    // The trading days of the day bars, oldest first.
    const std::vector<int>& TradingDays() const { return days_; }

    // Writes everything below the program folder (ending in a backslash); the bar files go
    // where the local data store looks for them. Each file is written aside, then moved into
    // place. Returns the number of files written, or -1 when one could not be written.
    int Write(const std::string& programFolder) const;

private:
    void Build(const DemoMarketOptions& options);

    int endDate_ = 0;
    std::vector<int> days_;
    std::vector<DemoSecurity> securities_;
};

// Price units per yuan of every demo category.
constexpr int kDemoPriceUnit = 1000;
