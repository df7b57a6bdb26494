/*
 * Decides and books the trades of a back-test bar by bar. IsBuy and CheckCloseRules give an answer
 * without touching the books; Buy and Sell add the trade and move cash, shares held and open cost
 * along with it. These figures live in the run's books, in the run-wide pool and fee rate, and in
 * the set of held securities. SetRun must come first, and the price unit must suit the record,
 * since bar prices are divided by it. UpdateOpenPositions should run once per bar, because the
 * close rules read the periods it counts.
 */
#include "formulaui/backtest/ExchTradeRules.h"
#include <algorithm>
#include <cmath>
#include <cstring>
#include "formula/engine/Expression.h"
#include "formula/engine/FormulaMarkers.h"
#include "formulaui/backtest/ExchRunResult.h"
#include "formulaui/backtest/ExchRunWide.h"
#include "formulaui/backtest/ExchSettings.h"
#include "shared/market/Periods.h"
#include "shared/market/StockEntry.h"

namespace {

bool IsValid(double x) { return !IsInvalidValue(x); }

}  // namespace

bool ExchKeyLess::operator()(const StockKey& a, const StockKey& b) const {
    return std::memcmp(&a, &b, sizeof(StockKey)) < 0;
}

int GetExchBarsPerDay(int period) {
    int16_t multiplier = 1;
    int16_t base = 0;
    if (GetPeriodInfo(period, &multiplier, &base, nullptr) != 1 || multiplier < 1) return 1;
    // A trading day is taken as 240 minutes or 48 five-minute units: multiplier 15 on the minute
    // base gives 16 bars, multiplier 6 on the other gives 8. The lower bound of 1 covers a bar
    // longer than a day.
    if (base == kPeriodUnitMinute) return std::max(1, 240 / multiplier);
    if (base == kPeriodUnitFiveMinutes) return std::max(1, 48 / multiplier);
    return 1;
}

ExchTradeRules::ExchTradeRules(ExchSettings& settings, NameLookup names)
    : m_settings(settings), m_names(std::move(names)) {}

bool ExchTradeRules::IsSingleStock() const { return m_settings.model.m_singleStock == 1; }

int32_t ExchTradeRules::GetBarLimit(const ExchCalcRequest& record) const {
    const int32_t count = GetExchLineCount(record, 0);
    // The period is looked up again only when it differs from that of the last record, as this
    // runs for each bar the rules check.
    if (record.period != m_limitPeriod) {
        m_limitPeriod = record.period;
        m_minuteBars = GetExchBarsPerDay(record.period) > 1;
    }
    if (m_minuteBars) return count;
    // The line's own length still bounds the result: a searchWord of 250 with 180 elements gives
    // 180.
    return std::min(record.searchWord, count);
}

// A value of a line at a bar, the invalid value beyond its end.
static double LineValue(const ExchCalcRequest& record, int line, int i) {
    // The lower bound matters too: IsBuy asks for bar i - 1, which is -1 at the first bar, and
    // gets the invalid value.
    if (i < 0 || i >= GetExchLineCount(record, line)) return kInvalidValue;
    return GetExchLine(record, line)[i].value;
}

double ExchTradeRules::GetOperandValue(const ExchCalcRequest& record, int operand, int i) const {
    const CString& text = operand == 0 ? m_settings.buy.m_conditionValue1 : m_settings.buy.m_conditionValue2;
    const char* p = text;
    while (*p == ' ' || *p == '\t' || *p == '\r' || *p == '\n') ++p;
    if (*p < '0' || *p > '9') return LineValue(record, operand + 1, i);
    return std::strtod(p, nullptr);
}

int ExchTradeRules::IsBuy(const ExchCalcRequest& record, int i) const {
    if (i < 0 || i >= GetBarLimit(record)) return 0;
    const double x = LineValue(record, 0, i);
    if (!IsValid(x)) return 0;
    const uint8_t op = m_settings.buy.m_conditionOp;
    if (op > 10) return 1;
    // Codes 8 to 10 look at the whole part of the value only: 1 buys, 0.7 does not. They return
    // before the operands are read.
    if (op >= 8) return static_cast<int64_t>(x) != 0;
    const double a = GetOperandValue(record, 0, i);
    const double b = GetOperandValue(record, 1, i);
    const bool va = IsValid(a);
    const bool vb = IsValid(b);
    const double p = LineValue(record, 0, i - 1);
    switch (m_settings.buy.m_conditionOp) {
        case 0: return va && x > a;
        case 1: return va && x < a;
        // Equal within 0.0001 of each other, whatever the signs.
        case 2: return va && std::fabs(x - a) < 0.0001;
        case 3: return va && vb && a < x && x < b;
        // A cross upwards, with both bars compared to the operand at bar i: with operand 10,
        // values 9.8 and then 10.2 buy, while 10.0 and then 10.2 do not. Code 5 is the mirror
        // image.
        case 4: return va && i >= 1 && IsValid(p) && p < a && a < x;
        case 5: return va && i >= 1 && IsValid(p) && x < a && a < p;
        case 6:
        case 7: {
            const bool up = m_settings.buy.m_conditionOp == 6;
            // Here a is a number of bars and b a level. Code 6 buys when the value reaches b after
            // a - 1 bars below it: with a = 3 and b = 10 the values 9.5, 9.8, 10.0 buy on the
            // third. Code 7 does the same downwards.
            if (!va || !vb || i < a || (up ? x < b : x > b)) return 0;
            const int span = static_cast<int>(a);
            for (int k = 1; k <= span - 1; ++k) {
                const double v = LineValue(record, 0, i - k);
                if (!IsValid(v) || (up ? !(v < b) : !(v > b))) return 0;
            }
            return 1;
        }
        case 8:
        case 9:
        case 10: return static_cast<int64_t>(x) != 0;
        default: return 1;
    }
}

// The order of the checks decides which type is reported when several rules hold on one bar: the
// exit line first, then target period, take profit, stop loss, retreat and sideways.
int ExchTradeRules::CheckCloseRules(const ExchCalcRequest& record, int i, const StockKey& key) {
    if (i < 0 || i >= GetBarLimit(record) || record.firstBar == nullptr) return -1;
    const ExchCloseSetting& rules = m_settings.close;
    const BarRecord* bars = record.firstBar;
    // The book's last trade gives both the price of the last trade and the open periods.
    const ExchStockTrades* book = FindBook(&key);
    const ExchTrade* last = book != nullptr ? book->GetLastTrade() : nullptr;
    const double b = book == nullptr ? -1 : (last != nullptr ? last->price : -1.0);
    // -1 in b or h marks a missing price or no open buy, and the rules below test for it. After
    // repeated buys both values belong to the latest buy, not to an average.
    const int h = last != nullptr && last->IsBuy() ? last->periods : -1;
    CExpression* formula = m_settings.formula.m_pFormula;
    if (formula != nullptr && formula->m_kind == kTradingSystemKind) {
        const double exit = LineValue(record, 1, i);
        if (IsValid(exit) && static_cast<int64_t>(exit) != 0) return kExchTradeSell;
    }
    if (rules.m_targetPeriodOn && rules.m_targetPeriods <= h) return kExchTradeTargetClose;
    if ((rules.m_takeProfitOn || rules.m_stopLossOn) && b != -1) {
        // The change is taken as a share of the current close, not of the buy price: bought at 10
        // and now at 12.5 it is 2.5 / 12.5, or 20 percent.
        const double c = static_cast<double>(bars[i].close) / m_priceUnit;
        if (rules.m_takeProfitOn && c != 0 && (c - b) / c > rules.m_takeProfitPercent * 0.01)
            return kExchTradeTakeProfit;
        if (rules.m_stopLossOn && c != 0 && (c - b) / c < -rules.m_stopLossPercent * 0.01)
            return kExchTradeStopLoss;
    }
    if (h != -1 && rules.m_retreatOn && i - h >= 0 && h <= rules.m_retreatPeriods) {
        double m = 0;
        // The highest close of the last h bars, bar i included. The price unit cancels out in the
        // ratio below: a peak of 2000 and a close of 1780 give -0.11, which meets a limit of 10
        // percent.
        for (int k = 0; k < h; ++k) m = std::max(m, static_cast<double>(bars[i - k].close));
        if (m > 0 && (bars[i].close - m) / m <= -rules.m_retreatPercent * 0.01) return kExchTradeRetreat;
    }
    // Tested only on the bar where the position reaches exactly m_sidewaysPeriods. A highest close
    // of 10.2 against a buy at 10 gives 0.0196, inside a limit of 2 percent.
    if (h != -1 && rules.m_sidewaysOn && h == rules.m_sidewaysPeriods && i - h + 1 >= 0) {
        double m = 0;
        for (int k = 0; k < h; ++k) m = std::max(m, static_cast<double>(bars[i - k].close));
        // b is already a price in units, so the peak must be converted before the two are
        // compared.
        m /= m_priceUnit;
        if (m > 0 && std::fabs((m - b) / m) < rules.m_sidewaysPercent * 0.01) return kExchTradeSideways;
    }
    return -1;
}

void ExchTradeRules::UpdateOpenPositions(const StockKey& key, const BarRecord& bar) {
    ExchStockTrades* book = FindBook(&key);
    if (book == nullptr || book->m_trades.empty() || !book->m_trades.back()->IsBuy()) return;
    const double high = static_cast<double>(bar.high) / m_priceUnit;
    const double low = static_cast<double>(bar.low) / m_priceUnit;
    // The unbroken run of buys at the end of the book is the open position; the walk back stops at
    // the first close.
    for (auto t = book->m_trades.rbegin(); t != book->m_trades.rend() && (*t)->IsBuy(); ++t) {
        ExchTrade& trade = **t;
        // A second call for the same bar would age the buys twice and shift the target, retreat
        // and sideways rules.
        ++trade.periods;
        const double v = trade.volume;
        const double p = trade.price;
        // The extremes are those of a single buy, not of the position's sum: 100 shares bought at
        // 10 with a high of 11 count as 100.
        book->m_maxFloatingProfit = std::max(book->m_maxFloatingProfit, v * (high - p));
        book->m_maxFloatingLoss = std::min(book->m_maxFloatingLoss, v * (low - p));
    }
}

void ExchTradeRules::RecordPriceRange(const StockKey& key, const BarRecord& bar, bool first, int count) {
    if (!IsTradingDate(bar.date)) return;
    ExchStockTrades* book = FindBook(&key);
    if (book == nullptr) return;
    const double close = static_cast<double>(bar.close) / m_priceUnit;
    if (first) {
        book->m_firstClose = close;
    } else {
        book->m_lastClose = close;
        book->m_barCount = count;
    }
}

void ExchTradeRules::RecordSignalStatistics(const StockKey& key, const BarRecord* bars, int i, int n) {
    ExchStockTrades* book = FindBook(&key);
    if (book == nullptr || bars == nullptr) return;
    ++book->m_signalCount;
    const int32_t close = bars[i].close;
    // Near the end of the data the later bar does not exist; the signal is still counted above,
    // but not as a rise.
    if (i + 5 < n && bars[i + 5].close > close) ++book->m_upAfter5;
    if (i + 10 < n && bars[i + 10].close > close) ++book->m_upAfter10;
    if (i + 20 < n && bars[i + 20].close > close) ++book->m_upAfter20;
    const double target = m_settings.close.m_targetPeriods;
    // The sum is formed in floating point, so a very large target fails this test instead of
    // overflowing an index; a negative one is caught by the check on at.
    if (n > i + target) {
        const int at = i + static_cast<int>(target);
        if (at < 0 || at >= n) return;
        const double e = bars[at].close;
        if (e > close) {
            ++book->m_upAfterTarget;
            // The rise is a share of the later close: from 100 to 125 it is 20 percent. The
            // take-profit percentage applies here even when that close rule is switched off.
            if (e != 0 && (e - close) / e * 100 > m_settings.close.m_takeProfitPercent) ++book->m_successfulSignals;
        }
    }
}

double ExchTradeRules::GetAvailableCapital(const StockKey* key) const {
    // The fee is held back before shares are counted: with rate f, spending all of (1 - f) times
    // the cash plus the fee costs (1 - f)(1 + f) of it, which is not above the cash.
    const double net = 1 - GetExchRunWide().feeRate;
    if (!IsSingleStock()) return net * GetExchRunWide().poolCash;
    const ExchStockTrades* book = FindBook(key);
    return book != nullptr ? net * book->m_cash : 0.0;
}

int32_t ExchTradeRules::GetBuyDivisor() const {
    if (IsSingleStock()) return 1;
    const int32_t stocks = static_cast<int32_t>(m_settings.model.m_stocks.size());
    int32_t divisor = m_settings.model.m_maxBuyPerBar;
    // Splits the cash among the buys one bar can bring: a limit of 10 per bar with only 4
    // securities gives 4. The result is never below 1, as Buy divides by it.
    if (stocks > 0 && stocks < divisor) divisor = stocks;
    return divisor > 0 ? divisor : 1;
}

void ExchTradeRules::AdjustCapital(double amount, int kind, const StockKey* key) {
    ExchRunWide& wide = GetExchRunWide();
    // Kind 1 pays the amount plus the fee, 2 sets the cash outright, anything else receives the
    // amount less the fee: 1000 at a rate of 0.003 takes 1003 or adds 997.
    auto apply = [&](double& target) {
        if (kind == 1) target -= amount * (1 + wide.feeRate);
        else if (kind == 2) target = amount;
        else target += amount * (1 - wide.feeRate);
    };
    ExchStockTrades* book = FindBook(key);
    if (book != nullptr) apply(book->m_cash);
    // With several securities the pool moves together with the book's cash, and
    // GetAvailableCapital then reads the pool alone.
    if (!IsSingleStock()) apply(wide.poolCash);
}

int ExchTradeRules::Buy(const StockKey& key, const BarRecord* bars, int i, bool first) {
    if (bars == nullptr || !IsTradingDate(bars[i].date)) return 0;
    ExchStockTrades* book = GetBook(key);
    if (book == nullptr) return 0;
    const ExchBuySetting& buy = m_settings.buy;
    const double c = GetAvailableCapital(&key);
    double e = static_cast<double>(bars[i].close) / m_priceUnit;
    // e is a divisor below, so a close at or near zero is taken as 1.
    if (e <= 0.0001) e = 1;
    const int32_t d = GetBuyDivisor();
    double shares = 0;
    const ExchTrade* last = book->GetLastTrade();
    if (!first && last != nullptr && last->IsBuy()) {
        // A repeated buy is sized by the value of the last one, without the divisor d. With h =
        // 10000 and 20 percent, mode 2 aims at 8000 and mode 3 at 12000, each capped by the cash
        // c.
        const double h = last->volume * last->price;
        switch (buy.m_repeatMode) {
            case 0: shares = 0; break;
            case 1: shares = std::min(h, c) / e; break;
            case 2: shares = std::min(h * (1 - buy.m_repeatPercent * 0.01), c) / e; break;
            case 3: shares = std::min(h * (1 + buy.m_repeatPercent * 0.01), c) / e; break;
            default: shares = h / e; break;
        }
    } else {
        const double a = buy.m_capitalAmount;
        // With c = 10000, e = 10 and d = 2, mode 0 gives 500 shares, mode 1 with a = 50 gives 250,
        // mode 2 with a = 6000 gives 300 and mode 3 with a = 800 gives 400. Modes 2 and 3 buy
        // nothing unless the cash covers the undivided amount.
        switch (buy.m_capitalMode) {
            case 0: shares = static_cast<double>(static_cast<int64_t>(c / e) / d); break;
            case 1: shares = a * c * 0.01 / d / e; break;
            case 2: shares = a > c ? 0 : a / d / e; break;
            case 3: shares = c < e * a ? 0 : a / d; break;
            default: shares = 0; break;
        }
    }
    // Written as a negated comparison so that NaN is refused too; the upper bound keeps the count
    // within int32_t.
    if (!(shares > 0) || shares > 2e9) return 0;
    // Rounded down to lots of 100: 567 shares become 500, and fewer than 100 buy nothing.
    const int32_t volume = static_cast<int32_t>(static_cast<int64_t>(shares) / 100 * 100);
    if (volume <= 0) return 0;
    ExchTrade trade{};
    trade.type = kExchTradeBuy;
    trade.date = bars[i].date;
    trade.price = e;
    trade.volume = volume;
    // Cash, shares and open cost change only after the trade is stored, so a failed add leaves
    // them as they were.
    if (book->AddTrade(&trade) == nullptr) return 0;
    AdjustCapital(volume * e, 1, &key);
    book->m_sharesHeld += volume;
    book->m_openCost += volume * e;
    if (first) MarkHeld(key);
    return 1;
}

int ExchTradeRules::Sell(const StockKey& key, const BarRecord* bars, int i, int type) {
    if (bars == nullptr || !IsTradingDate(bars[i].date)) return 0;
    ExchStockTrades* book = FindBook(&key);
    if (book == nullptr || book->m_sharesHeld <= 0) return 0;
    const double fee = GetExchRunWide().feeRate;
    const double e = static_cast<double>(bars[i].close) / m_priceUnit;
    const int32_t s = book->m_sharesHeld;
    // The average over every buy of the book: those before the open position are settled once.
    const int count = book->GetTradeCount();
    // Ends as the index of the first buy of the open position: for buy, sell, buy, buy it is 2.
    int open = count;
    while (open > 0 && book->m_trades[static_cast<size_t>(open - 1)]->IsBuy()) --open;
    // A settled count past that index no longer fits the book, so the sums are rebuilt from its
    // first trade.
    if (book->m_settledTrades > open) {
        book->m_settledTrades = book->m_settledBuys = 0;
        book->m_settledBuyPeriods = 0;
    }
    // Periods grow only for the buys at the end of the book, so earlier ones are final and enter
    // the sums once; each sale goes on from where the last one stopped.
    for (int t = book->m_settledTrades; t < open; ++t) {
        const ExchTrade& trade = *book->m_trades[static_cast<size_t>(t)];
        if (!trade.IsBuy()) continue;
        book->m_settledBuyPeriods += trade.periods;
        ++book->m_settledBuys;
    }
    book->m_settledTrades = open;
    int64_t periods = book->m_settledBuyPeriods;
    int64_t buys = book->m_settledBuys;
    for (int t = open; t < count; ++t) {
        periods += book->m_trades[static_cast<size_t>(t)]->periods;
        ++buys;
    }
    ExchTrade trade{};
    trade.type = static_cast<int16_t>(type);
    trade.date = bars[i].date;
    trade.price = e;
    trade.volume = s;
    // m_openCost holds no fee, so the buying fee is added here. 1000 shares bought at 10 and sold
    // at 11 with a rate of 0.003 give 10967 - 10030 = 937.
    trade.profit = (1 - fee) * e * s - (1 + fee) * book->m_openCost;
    // The whole-number average over the book's buys: periods of 5, 10 and 4 give 19 / 3 = 6.
    trade.periods = static_cast<int32_t>(periods / (buys > 0 ? buys : 1));
    // If the trade cannot be stored, the position stays open with its shares and cost.
    if (book->AddTrade(&trade) == nullptr) return 0;
    GetExchRunWide().lastClosedTradeCount = book->GetTradeCount();
    book->m_sharesHeld = 0;
    AdjustCapital(e * s, 0, &key);
    book->m_openCost = 0;
    UnmarkHeld(key);
    return 1;
}

void ExchTradeRules::MarkHeld(const StockKey& key) {
    if (!IsSingleStock()) m_held.insert(key);
}

void ExchTradeRules::UnmarkHeld(const StockKey& key) {
    if (!IsSingleStock()) m_held.erase(key);
}

bool ExchTradeRules::IsHeld(const StockKey& key) const {
    return !IsSingleStock() && m_held.count(key) != 0;
}

bool ExchTradeRules::CanBuyMore(const StockKey& key, int buysThisBar) const {
    const ExchModelSetting& model = m_settings.model;
    if (!model.m_buyAll && buysThisBar >= model.m_maxBuyPerBar) return false;
    // Holding the maximum number bars new securities only; one already held may still be bought
    // again.
    if (static_cast<int>(m_held.size()) < model.m_maxHold) return true;
    return IsHeld(key);
}

ExchStockTrades* ExchTradeRules::FindBook(const StockKey* key) const {
    if (m_run == nullptr) return nullptr;
    if (key == nullptr) return m_run->m_books.GetLast();
    // Only a book that was found is remembered. A miss is looked up anew, since GetBook may have
    // added the book by then.
    if (m_lastBook != nullptr && std::memcmp(&m_lastKey, key, sizeof(StockKey)) == 0) return m_lastBook;
    ExchStockTrades* book = m_run->m_books.FindByCode(key);
    if (book != nullptr) {
        m_lastKey = *key;
        m_lastBook = book;
    }
    return book;
}

CString GetExchEntryName(const StockEntry& entry) {
    // A name that fills the whole array has no terminator, so the length is passed along to keep
    // CString from reading past it.
    const void* end = std::memchr(entry.name, 0, sizeof entry.name);
    const int length = end != nullptr ? static_cast<int>(static_cast<const char*>(end) - entry.name)
                                      : static_cast<int>(sizeof entry.name);
    return CString(entry.name, length);
}

ExchStockTrades* ExchTradeRules::GetBook(const StockKey& key, const StockEntry* entry) {
    if (m_run == nullptr) return nullptr;
    if (ExchStockTrades* book = FindBook(&key)) return book;
    CString name = entry != nullptr ? GetExchEntryName(*entry) : (m_names ? m_names(key) : CString());
    // The code is the last resort, after the entry's name and the lookup.
    if (name.IsEmpty()) name = key.GetCode();
    auto book = std::make_unique<ExchStockTrades>(key, name, m_settings.model.m_capitalPerStock);
    GetExchRunWide().lastClosedTradeCount = 0;
    return m_run->m_books.Add(std::move(book));
}

int ExchTradeRules::GetHeldPeriods(const StockKey& key) const {
    const ExchStockTrades* book = FindBook(&key);
    return book != nullptr ? book->GetOpenPeriods() : -1;
}

double ExchTradeRules::GetLastTradePrice(const StockKey& key) const {
    const ExchStockTrades* book = FindBook(&key);
    // -1 means no book, the same mark CheckCloseRules uses for a missing price.
    return book != nullptr ? book->GetLastTradePrice() : -1;
}
