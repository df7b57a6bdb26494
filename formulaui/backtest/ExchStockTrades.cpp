/*
 * Keeps one security's trades and running figures during a run, and copies, stores and lists them.
 * Trades live in allocations of their own, so a pointer from AddTrade or GetTrade stays good while
 * the book grows and ends with ClearTrades, Reset, CopyFrom or loading. New and reset books take
 * their cash from the run-wide settings, and loading writes run-wide values back, so a book is not
 * independent of that shared state.
 */
#include "formulaui/backtest/ExchStockTrades.h"
#include <cstring>
#include <new>
#include "formulaui/backtest/ExchArchiveBounds.h"
#include "formulaui/backtest/ExchRunWide.h"
#include "platform/classlib/Archive.h"

ExchStockTrades::ExchStockTrades() : m_cash(GetExchRunWide().initialCapital) {}

ExchStockTrades::ExchStockTrades(const StockKey& key, LPCSTR name, double cash) : m_key(key), m_cash(cash) {
    // The name goes through %s so that a percent sign in it is not read as a format.
    m_name.Format("%s", name != nullptr ? name : "");
}

void ExchStockTrades::Reset() {
    ClearTrades();
    m_key.Clear();
    m_name.Empty();
    m_sharesHeld = 0;
    m_cash = GetExchRunWide().initialCapital;
    m_firstClose = m_lastClose = 0.0;
    m_barCount = m_signalCount = m_successfulSignals = 0;
    m_upAfter5 = m_upAfter10 = m_upAfter20 = m_upAfterTarget = 0;
    m_openCost = 0.0;
    m_signalTally = 0;
    m_maxFloatingProfit = m_maxFloatingLoss = 0.0;
}

ExchTrade* ExchStockTrades::AddTrade(const ExchTrade* trade) {
    std::unique_ptr<ExchTrade> copy(new (std::nothrow) ExchTrade{});
    if (copy == nullptr) return nullptr;
    if (trade != nullptr) *copy = *trade;
    try {
        m_trades.push_back(std::move(copy));
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
    return m_trades.back().get();
}

void ExchStockTrades::ClearTrades() {
    m_trades.clear();
    // These tallies describe the first trades of the book, so they must fall back to 0 whenever
    // those trades go.
    m_settledTrades = m_settledBuys = 0;
    m_settledBuyPeriods = 0;
}

// An index from outside the book, negative ones included, gives null.
ExchTrade* ExchStockTrades::GetTrade(int index) const {
    return index >= 0 && index < GetTradeCount() ? m_trades[static_cast<size_t>(index)].get() : nullptr;
}

ExchTrade* ExchStockTrades::GetLastTrade() const { return m_trades.empty() ? nullptr : m_trades.back().get(); }

double ExchStockTrades::GetLastTradePrice() const {
    const ExchTrade* last = GetLastTrade();
    return last != nullptr ? last->price : -1.0;
}

int32_t ExchStockTrades::GetOpenPeriods() const {
    const ExchTrade* last = GetLastTrade();
    return last != nullptr && last->IsBuy() ? last->periods : -1;
}

void ExchStockTrades::CopyFrom(const ExchStockTrades& other) {
    // Copying onto itself would clear the trades before they are read.
    if (&other == this) return;
    m_key = other.m_key;
    m_name = other.m_name;
    m_sharesHeld = other.m_sharesHeld;
    m_cash = other.m_cash;
    // The settled tallies are not copied: ClearTrades leaves them at 0, and the copy counts its
    // buys afresh.
    ClearTrades();
    for (const auto& trade : other.m_trades) AddTrade(trade.get());
    m_firstClose = other.m_firstClose;
    m_lastClose = other.m_lastClose;
    m_barCount = other.m_barCount;
    m_signalCount = other.m_signalCount;
    m_successfulSignals = other.m_successfulSignals;
    m_upAfter5 = other.m_upAfter5;
    m_upAfter10 = other.m_upAfter10;
    m_upAfter20 = other.m_upAfter20;
    m_upAfterTarget = other.m_upAfterTarget;
    m_openCost = other.m_openCost;
    m_signalTally = other.m_signalTally;
    m_maxFloatingProfit = other.m_maxFloatingProfit;
    m_maxFloatingLoss = other.m_maxFloatingLoss;
}

void ExchStockTrades::Serialize(CArchive& ar) {
    ExchRunWide& wide = GetExchRunWide();
    if (ar.IsStoring()) {
        // The order and types here are the stored format and must match the reading chain below.
        // Each book carries the run-wide values, so when several are loaded the last one's stay in
        // force.
        ar << wide.lastClosedTradeCount << wide.initialCapital << wide.countForcedClose << wide.poolCash;
        WriteCodeString(ar, m_key.code);
        ar << m_key.type << m_name << m_sharesHeld << m_cash << m_firstClose << m_lastClose << m_barCount
           << m_signalCount << m_successfulSignals << m_upAfter5 << m_upAfter10 << m_upAfter20 << m_upAfterTarget
           << m_openCost << m_signalTally << m_maxFloatingProfit << m_maxFloatingLoss;
        ar << static_cast<int32_t>(m_trades.size());
        for (const auto& trade : m_trades) trade->Serialize(ar);
        return;
    }
    // Reset takes its cash from the run-wide capital as it was before loading; the stored cash
    // then replaces it.
    Reset();
    ar >> wide.lastClosedTradeCount >> wide.initialCapital >> wide.countForcedClose >> wide.poolCash;
    ReadCodeString(ar, m_key.code);
    ar >> m_key.type >> m_name >> m_sharesHeld >> m_cash >> m_firstClose >> m_lastClose >> m_barCount
       >> m_signalCount >> m_successfulSignals >> m_upAfter5 >> m_upAfter10 >> m_upAfter20 >> m_upAfterTarget
       >> m_openCost >> m_signalTally >> m_maxFloatingProfit >> m_maxFloatingLoss;
    const int32_t count = ReadArchiveCount(ar, sizeof(ExchTrade));
    m_trades.reserve(static_cast<size_t>(count));
    for (int32_t i = 0; i < count; ++i) {
        ExchTrade trade{};
        trade.Serialize(ar);
        AddTrade(&trade);
    }
}

void ExchStockTrades::FillTradeRows(CListCtrl& list) const {
    for (const auto& trade : m_trades) trade->FillRow(list, m_name);
}
