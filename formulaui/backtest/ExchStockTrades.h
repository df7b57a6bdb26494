// The trade book of one security in one run: its trades and the running figures the engine
// keeps for the statistics.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>
#include "formulaui/backtest/ExchTrade.h"
#include "platform/classlib/String.h"
#include "shared/market/StockKey.h"

class CArchive;
class CListCtrl;

class ExchStockTrades {
public:
    // Cash = the shared initial capital.
    ExchStockTrades();
    ExchStockTrades(const StockKey& key, LPCSTR name, double cash);
    ExchStockTrades(const ExchStockTrades&) = delete;
    ExchStockTrades& operator=(const ExchStockTrades&) = delete;

    // Back to a new book: no trades, cash = the shared initial capital.
    void Reset();
    // Appends a copy of the trade, or an all-zero one; the stored trade, or null without memory.
    ExchTrade* AddTrade(const ExchTrade* trade = nullptr);
    void ClearTrades();
    int GetTradeCount() const { return static_cast<int>(m_trades.size()); }
    ExchTrade* GetTrade(int index) const;
    ExchTrade* GetLastTrade() const;
    // -1 without trades.
    double GetLastTradePrice() const;
    // The periods of the last trade when it is a buy, else -1.
    int32_t GetOpenPeriods() const;
    void CopyFrom(const ExchStockTrades& other);
    // With the four run-wide values in front; loading resets the book first and stores them back.
    void Serialize(CArchive& ar);
    // One row per trade in stored order.
    void FillTradeRows(CListCtrl& list) const;

    StockKey m_key{};
    CString m_name;
    int32_t m_sharesHeld = 0;
    double m_cash = 0.0;
    std::vector<std::unique_ptr<ExchTrade>> m_trades;
    double m_firstClose = 0.0;
    double m_lastClose = 0.0;
    int32_t m_barCount = 0;
    int32_t m_signalCount = 0;
    int32_t m_successfulSignals = 0;
    int32_t m_upAfter5 = 0;
    int32_t m_upAfter10 = 0;
    int32_t m_upAfter20 = 0;
    int32_t m_upAfterTarget = 0;
    double m_openCost = 0.0;
    int32_t m_signalTally = 0;
    double m_maxFloatingProfit = 0.0;
    double m_maxFloatingLoss = 0.0;
    // The buys among the first m_settledTrades trades, every one of them followed by a close, so
    // that their periods no longer change: a close averages over the book's buys without reading
    // every trade again. Not stored; a book with other trades starts again from 0.
    int32_t m_settledTrades = 0;
    int32_t m_settledBuys = 0;
    int64_t m_settledBuyPeriods = 0;
};
