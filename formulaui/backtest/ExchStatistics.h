// The statistics of one security, or of the whole market, as kept and stored (288 bytes).
#pragma once
#include <cstddef>
#include <cstdint>
#include "shared/market/StockKey.h"

class CArchive;
class CListCtrl;
class ExchStockTrades;

// The figure a result is ranked or shown by.
enum ExchStatKind : int {
    kExchStatRunNumber = 0,
    kExchStatNetProfitRate = 1,
    kExchStatAnnualReturn = 2,
    kExchStatWinRate = 3,
    kExchStatTradeCount = 4,
    kExchStatSignalSuccessRate = 5,
};

#pragma pack(push, 1)
struct ExchStatistics {
    // A security's key; the whole-market record holds the number of securities in the first four
    // bytes and zeros after them.
    StockKey key;
    double netProfit;
    double netProfitRate;
    double grossProfit;
    double grossLoss;
    int32_t tradeCount;
    double winRate;
    double tradesPerYear;
    int32_t winningTrades;
    int32_t losingTrades;
    double largestWin;
    double largestLoss;
    int32_t longestWinningRun;
    int32_t longestLosingRun;
    double averagePeriods;
    double averageWinningPeriods;
    double averageLosingPeriods;
    double maxFloatingProfit;
    double maxFloatingLoss;
    double totalInvestment;
    double effectiveInvestment;
    double annualReturn;
    double annualEffectiveReturn;
    double buyAndHoldReturn;
    double buyAndHoldAnnualReturn;
    double turnover;
    double fees;
    int32_t startDate;
    int32_t endDate;
    int32_t testPeriods;
    double averagePosition;
    double maxPosition;
    double averageHolding;
    double maxHolding;
    double signalSuccessRate;
    double signalCount;
    double winProbability5;
    double winProbability10;
    double winProbability20;
    double winProbabilityTarget;

    void Clear();
    // The book's statistics into target (cleared first), or into a new record the caller owns;
    // null only when memory runs out.
    static ExchStatistics* ComputeFromTrades(const ExchStockTrades& book, ExchStatistics* target);
    // Adds a security's record into this whole-market record.
    void Accumulate(const ExchStatistics& child);
    double GetValue(int kind) const;
    bool IsWholeMarket() const;
    int32_t GetSecurityCount() const;
    void SetSecurityCount(int32_t count);
    void Serialize(CArchive& ar);
    // Appends its row to a statistics list ("全市场" for the whole market).
    void FillRow(CListCtrl& list) const;
};
#pragma pack(pop)
static_assert(sizeof(ExchStatistics) == 288);
static_assert(offsetof(ExchStatistics, netProfit) == 8);
static_assert(offsetof(ExchStatistics, tradeCount) == 40);
static_assert(offsetof(ExchStatistics, winRate) == 44);
static_assert(offsetof(ExchStatistics, winningTrades) == 60);
static_assert(offsetof(ExchStatistics, largestWin) == 68);
static_assert(offsetof(ExchStatistics, longestWinningRun) == 84);
static_assert(offsetof(ExchStatistics, averagePeriods) == 92);
static_assert(offsetof(ExchStatistics, maxFloatingProfit) == 116);
static_assert(offsetof(ExchStatistics, totalInvestment) == 132);
static_assert(offsetof(ExchStatistics, annualReturn) == 148);
static_assert(offsetof(ExchStatistics, buyAndHoldReturn) == 164);
static_assert(offsetof(ExchStatistics, turnover) == 180);
static_assert(offsetof(ExchStatistics, startDate) == 196);
static_assert(offsetof(ExchStatistics, testPeriods) == 204);
static_assert(offsetof(ExchStatistics, averagePosition) == 208);
static_assert(offsetof(ExchStatistics, maxHolding) == 232);
static_assert(offsetof(ExchStatistics, signalSuccessRate) == 240);
static_assert(offsetof(ExchStatistics, signalCount) == 248);
static_assert(offsetof(ExchStatistics, winProbability5) == 256);
static_assert(offsetof(ExchStatistics, winProbabilityTarget) == 280);
