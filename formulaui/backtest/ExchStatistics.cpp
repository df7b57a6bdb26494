/*
 * Turns one security's trade book into a fixed-size record of results, adds such records into a
 * whole-market one, and stores or lists either. ComputeFromTrades makes one pass over the trades,
 * using several average fields as running sums, and divides them afterwards with the run-wide
 * settings. Accumulate only sums, weights or compares, so a whole-market record carries averages
 * only after ExchStatisticsSet::Aggregate has divided it. Both kinds share one layout: the key
 * bytes hold either a security's key or a count.
 */
#include "formulaui/backtest/ExchStatistics.h"
#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>
#include "formulaui/backtest/ExchRunWide.h"
#include "formulaui/backtest/ExchStockTrades.h"
#include "platform/classlib/Archive.h"
#include "platform/classlib/ListCtrl.h"

namespace {

double OrOne(double x) { return x != 0.0 ? x : 1.0; }
// The record is packed: its fields are passed by value, never bound to references.
template <class T> T Max(T a, T b) { return a > b ? a : b; }
template <class T> T Min(T a, T b) { return a < b ? a : b; }

// The winning and losing runs of a book read in order.
class Streaks {
public:
    explicit Streaks(ExchStatistics& s) : m_s(s) {}
    // A run is compared with the record only when the opposite outcome ends it. For win, win,
    // loss, win the loss stores a winning run of 2, and the last win stores a losing run of 1 and
    // starts again at 1.
    void Win() {
        if (m_state == State::Losing) m_s.longestLosingRun = Max(m_s.longestLosingRun, m_losing);
        m_winning = m_state == State::Winning ? m_winning + 1 : 1;
        m_state = State::Winning;
    }
    void Loss() {
        if (m_state == State::Winning) m_s.longestWinningRun = Max(m_s.longestWinningRun, m_winning);
        m_losing = m_state == State::Losing ? m_losing + 1 : 1;
        m_state = State::Losing;
    }
    // The last run has no opposite outcome to end it, so without this call a book of wins alone
    // would keep a longest run of 0.
    void Close() {
        if (m_state == State::Winning) m_s.longestWinningRun = Max(m_s.longestWinningRun, m_winning);
        if (m_state == State::Losing) m_s.longestLosingRun = Max(m_s.longestLosingRun, m_losing);
    }

private:
    enum class State { None, Winning, Losing };
    ExchStatistics& m_s;
    State m_state = State::None;
    int32_t m_winning = 0;
    int32_t m_losing = 0;
};

}  // namespace

void ExchStatistics::Clear() { std::memset(this, 0, sizeof *this); }

ExchStatistics* ExchStatistics::ComputeFromTrades(const ExchStockTrades& book, ExchStatistics* target) {
    ExchStatistics* s = target != nullptr ? target : new (std::nothrow) ExchStatistics;
    if (s == nullptr) return nullptr;
    s->Clear();
    const ExchRunWide& wide = GetExchRunWide();
    double openCost = 0.0, sinceClose = 0.0, allBuys = 0.0;
    Streaks streaks(*s);
    for (const auto& trade : book.m_trades) {
        const double amount = trade->volume * trade->price;
        s->turnover += amount;
        s->fees += amount * wide.feeRate;
        if (trade->IsBuy()) {
            // Three sums with different ends: openCost runs to the next counted close, sinceClose
            // to the next close of any kind, and allBuys through the whole book.
            openCost += amount;
            sinceClose += amount;
            allBuys += amount;
            continue;
        }
        // An uncounted forced close takes the buys since the last close out of allBuys and adds no
        // trade, win, loss or holding; a streak goes on across it. Its turnover and fees are
        // already in.
        if (trade->type == kExchTradeForcedClose && wide.countForcedClose == 0) {
            allBuys -= sinceClose;
            sinceClose = 0.0;
            continue;
        }
        sinceClose = 0.0;
        // Keeps the largest amount bought before one counted close: buys of 10000 and 5000 before
        // the first and 8000 before the second leave 15000.
        s->effectiveInvestment = Max(s->effectiveInvestment, openCost);
        openCost = 0.0;
        s->averageHolding += trade->volume;
        s->maxHolding = Max<double>(s->maxHolding, trade->volume);
        if (trade->profit > 0.0) {
            s->winningTrades += 1;
            s->grossProfit += trade->profit;
            s->largestWin = Max(s->largestWin, trade->profit);
            s->averageWinningPeriods += trade->periods;
            streaks.Win();
        } else {
            // A trade with a profit of exactly 0 counts as a loss and ends a winning run.
            s->losingTrades += 1;
            s->grossLoss += trade->profit;
            s->largestLoss = Min(s->largestLoss, trade->profit);
            s->averageLosingPeriods += trade->periods;
            streaks.Loss();
        }
        s->tradeCount += 1;
        s->averagePeriods += trade->periods;
    }
    streaks.Close();
    const double n = s->tradeCount != 0 ? s->tradeCount : 1;
    const double capital = OrOne(wide.initialCapital);
    // With a capital of 100000, buys of 30000 over 3 counted closes give 10 percent.
    s->averagePosition = allBuys / capital / n * 100.0;
    s->maxPosition = s->effectiveInvestment / capital * 100.0;
    s->averageHolding /= n;
    // The fee goes in after maxPosition is taken, so that share is without fees while the rates
    // below divide by the amount with them.
    s->effectiveInvestment *= (1.0 + wide.feeRate);
    s->testPeriods = book.m_barCount;
    s->startDate = wide.testStartDate;
    s->endDate = wide.testEndDate;
    s->key = book.m_key;
    s->netProfit = s->grossProfit + s->grossLoss;
    const double e = OrOne(s->effectiveInvestment);
    s->netProfitRate = s->netProfit / e * 100.0;
    // 250 bars a year, in single precision as the figures have always been computed.
    float years = static_cast<float>(book.m_barCount * 0.004);
    // One bar already gives 0.004, so in effect only a book without bars is treated as one year;
    // 500 bars give 2.
    if (std::fabs(years) < 0.001f) years = 1.0f;
    const double y = years;
    s->averageWinningPeriods /= s->winningTrades != 0 ? s->winningTrades : 1;
    s->averageLosingPeriods /= s->losingTrades != 0 ? s->losingTrades : 1;
    s->averagePeriods /= n;
    s->tradesPerYear = s->tradeCount / y;
    s->winRate = s->winningTrades * 100.0 / n;
    s->totalInvestment = wide.initialCapital;
    s->annualReturn = s->netProfitRate / y;
    // Based on the change in cash, not on the summed trade profits: 1000 more cash on an
    // investment of 10000 over 2 years gives 5 percent.
    s->annualEffectiveReturn = (book.m_cash - wide.initialCapital) * 100.0 / (y * e);
    const double first = OrOne(book.m_firstClose);
    s->buyAndHoldReturn = (book.m_lastClose - first) / first * 100.0;
    s->buyAndHoldAnnualReturn = s->buyAndHoldReturn / y;
    s->maxFloatingProfit = book.m_maxFloatingProfit;
    s->maxFloatingLoss = book.m_maxFloatingLoss;
    s->signalCount = book.m_signalCount;
    const double signals = book.m_signalCount != 0 ? book.m_signalCount : 1;
    s->signalSuccessRate = book.m_successfulSignals * 100.0 / signals;
    s->winProbability5 = book.m_upAfter5 * 100.0 / signals;
    s->winProbability10 = book.m_upAfter10 * 100.0 / signals;
    s->winProbability20 = book.m_upAfter20 * 100.0 / signals;
    s->winProbabilityTarget = book.m_upAfterTarget * 100.0 / signals;
    return s;
}

int32_t ExchStatistics::GetSecurityCount() const {
    int32_t count = 0;
    std::memcpy(&count, &key, sizeof count);
    return count;
}

void ExchStatistics::SetSecurityCount(int32_t count) {
    // Clears the whole key first, as IsWholeMarket looks at the bytes behind the count.
    key.Clear();
    std::memcpy(&key, &count, sizeof count);
}

bool ExchStatistics::IsWholeMarket() const {
    static const char zeros[4] = {};
    // Tests bytes 4 to 7 of the key; a record just cleared passes too, with a count of 0.
    return std::memcmp(reinterpret_cast<const char*>(&key) + 4, zeros, 4) == 0;
}

// Expects a record that was cleared before the first call, as the figures build on what is already
// there.
void ExchStatistics::Accumulate(const ExchStatistics& c) {
    SetSecurityCount(GetSecurityCount() + 1);
    netProfit += c.netProfit;
    netProfitRate += c.netProfitRate;
    grossProfit += c.grossProfit;
    grossLoss += c.grossLoss;
    tradeCount += c.tradeCount;
    tradesPerYear += c.tradesPerYear;
    winningTrades += c.winningTrades;
    losingTrades += c.losingTrades;
    averagePeriods += c.averagePeriods;
    averageWinningPeriods += c.averageWinningPeriods;
    averageLosingPeriods += c.averageLosingPeriods;
    totalInvestment += c.totalInvestment;
    effectiveInvestment += c.effectiveInvestment;
    annualReturn += c.annualReturn;
    annualEffectiveReturn += c.annualEffectiveReturn;
    buyAndHoldReturn += c.buyAndHoldReturn;
    buyAndHoldAnnualReturn += c.buyAndHoldAnnualReturn;
    turnover += c.turnover;
    fees += c.fees;
    testPeriods += c.testPeriods;
    averagePosition += c.averagePosition;
    averageHolding += c.averageHolding;
    signalSuccessRate += c.signalSuccessRate;
    signalCount += c.signalCount;
    winProbability5 += c.winProbability5;
    winProbability10 += c.winProbability10;
    winProbability20 += c.winProbability20;
    winProbabilityTarget += c.winProbabilityTarget;
    // Weighted by trades, so that a security with many trades counts for more; Aggregate divides
    // by the total trade count.
    winRate += c.tradeCount * c.winRate;
    largestWin = Max(largestWin, c.largestWin);
    longestWinningRun = Max(longestWinningRun, c.longestWinningRun);
    longestLosingRun = Max(longestLosingRun, c.longestLosingRun);
    maxFloatingProfit = Max(maxFloatingProfit, c.maxFloatingProfit);
    maxPosition = Max(maxPosition, c.maxPosition);
    maxHolding = Max(maxHolding, c.maxHolding);
    largestLoss = Min(largestLoss, c.largestLoss);
    maxFloatingLoss = Min(maxFloatingLoss, c.maxFloatingLoss);
    // A start date of 0 marks a record with no dates yet; Min would otherwise keep the 0 for good.
    if (startDate == 0) {
        startDate = c.startDate;
        endDate = c.endDate;
    } else {
        startDate = Min(startDate, c.startDate);
        endDate = Max(endDate, c.endDate);
    }
}

double ExchStatistics::GetValue(int kind) const {
    switch (kind) {
    case kExchStatAnnualReturn: return annualReturn;
    case kExchStatWinRate: return winRate;
    case kExchStatTradeCount: return tradeCount;
    case kExchStatSignalSuccessRate: return signalSuccessRate;
    // The run number and any unknown kind also fall back to the net profit rate.
    default: return netProfitRate;
    }
}

void ExchStatistics::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        // Stored as its raw packed bytes, so the order and size of the fields are the archive
        // format.
        ar.Write(this, sizeof *this);
        return;
    }
    // Read into a local record, so a short read throws before this one is touched.
    ExchStatistics read;
    if (ar.Read(&read, sizeof read) != sizeof read) AfxThrowArchiveException(CArchiveException::endOfFile);
    *this = read;
}

void ExchStatistics::FillRow(CListCtrl& list) const {
    CString text = IsWholeMarket() ? CString("全市场") : key.GetCode();
    const int row = list.InsertItem(list.GetItemCount(), text, netProfit >= 0.0 ? 1 : 0);
    if (row < 0) return;
    text.Format("%.2f%%", netProfitRate);
    list.SetItemText(row, 1, text);
    text.Format("%.2f%%", annualReturn);
    list.SetItemText(row, 2, text);
    text.Format("%.2f%%", winRate);
    list.SetItemText(row, 3, text);
    text.Format("%d次", tradeCount);
    list.SetItemText(row, 4, text);
    text.Format("%.2f%%", signalSuccessRate);
    list.SetItemText(row, 5, text);
}
