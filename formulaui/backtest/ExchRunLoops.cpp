/*
 * Drives the trade rules over the loaded bars and ends each completed run with the statistics. The
 * single-stock loop finishes one security before it loads the next, so one record buffer is
 * enough. The whole-market loop loads every security first and then walks bar by bar, marking
 * signals in one pass and trading in a second. The rules object carries the current run, price
 * unit and book, so the loops set these anew whenever they change security. The host supplies
 * data, takes progress and is asked about a stop before each bar.
 */
#include "formulaui/backtest/ExchRunLoops.h"
#include <algorithm>
#include <memory>
#include <new>
#include <vector>
#include "formulaui/backtest/ExchLog.h"
#include "formulaui/backtest/ExchRecordBuffer.h"
#include "formulaui/backtest/ExchRunResult.h"
#include "formulaui/backtest/ExchSettings.h"
#include "formulaui/backtest/ExchTradeRules.h"
#include "platform/classlib/Exception.h"
#include "shared/market/StockEntry.h"

namespace {

// The single-stock run gives 100 only for missing settings. The whole-market run also gives it for
// an empty test list or when no security loaded a bar.
constexpr int kNoData = 100;
constexpr int kNoRecord = 104;
constexpr int kStatisticsFailed = 105;
constexpr int kStopped = 106;

StockKey KeyOf(const StockEntry* entry) {
    StockKey key{};
    key.SetFromEntry(entry);
    return key;
}

}  // namespace

ExchRunLoops::ExchRunLoops(ExchSettings& settings, ExchTradeRules& rules, ExchRunHost& host)
    : m_settings(settings), m_rules(rules), m_host(host) {}

// Must hold before either loop: both evaluate the formula's lines and book into the rules' current
// run.
bool ExchRunLoops::HasSettings() const {
    return m_settings.formula.m_pFormula != nullptr && m_rules.GetRun() != nullptr;
}

// Takes each security through load, bars, forced close and tally in turn. One that fails to load
// is passed over without failing the run; a stop leaves at once, without the forced close or
// statistics.
int ExchRunLoops::RunSingleStock(int run, int runCount) {
    if (!HasSettings()) {
        LogExchError("%s", "传入数据不正确");
        return kNoData;
    }
    // Each run owns an equal slice of the 100 per cent: run 1 of 4 has share 25 and base 25, so it
    // reports from 25 to 50. The max keeps a count of zero from dividing.
    const double share = 100.0 / std::max(runCount, 1);
    const double base = run * share;
    ExchRecordBuffer& record = m_record;
    if (!record.Prepare(m_settings)) return kNoRecord;
    const ExchBuySetting& buy = m_settings.buy;
    const auto& stocks = m_settings.model.m_stocks;
    const int count = static_cast<int>(stocks.size());
    for (int s = 0; s < count; ++s) {
        if (m_host.IsStopRequested()) return kStopped;
        const StockKey key = KeyOf(stocks[s]);
        ExchStockTrades* book = m_rules.GetBook(key, stocks[s]);
        record.SetStock(key);
        const int answer = m_host.LoadStock(record.Request());
        const int32_t n = record.GetBarCount();
        // At least one bar is needed below, where bars[0] and bars[n - 1] are read.
        if (answer != 0 || n < 1 || book == nullptr) continue;
        m_rules.SetPriceUnit(m_host.GetPriceUnit(key));
        const BarRecord* bars = record.GetBars();
        m_rules.RecordPriceRange(key, bars[0], true, n);
        m_rules.RecordPriceRange(key, bars[n - 1], false, n);
        bool held = false;
        int repeats = 0;
        int32_t tally = 0;
        // The buy test comes before the close rules, so a position opened on bar j can be closed
        // on that same bar.
        for (int j = 0; j < n; ++j) {
            if (m_host.IsStopRequested()) return kStopped;
            m_rules.UpdateOpenPositions(key, bars[j]);
            if (m_rules.IsBuy(record.Request(), j)) {
                // The tally counts signals, not trades: a buy signal without the cash for it still
                // counts, and a bar with both a buy and a close signal adds two.
                ++tally;
                m_rules.RecordSignalStatistics(key, bars, j, n);
                // What 100 units cost at this close. A close of 1050 with a price unit of 100 is
                // 10.50 each, so 1050 must be available.
                const double hundred = static_cast<double>(bars[j].close) * 100 / m_rules.GetPriceUnit();
                if (m_rules.GetAvailableCapital(nullptr) >= hundred) {
                    if (repeats > 0) {
                        // Counts the affordable buy signals since the last close signal. With
                        // m_ignoreRepeats set and m_ignorePeriods 3, the first signal buys, the
                        // second makes repeats 2 and is ignored, the third makes it 3 and buys,
                        // and so do later ones until a close signal resets the count.
                        ++repeats;
                        if (buy.m_ignoreRepeats == 0 || repeats >= buy.m_ignorePeriods) {
                            m_rules.Buy(key, bars, j, false);
                            held = true;
                        }
                    } else {
                        repeats = 1;
                        m_rules.Buy(key, bars, j, true);
                        held = true;
                    }
                }
            }
            const int r = m_rules.CheckCloseRules(record.Request(), j, key);
            if (r > 0) {
                ++tally;
                repeats = 0;
                if (held) {
                    m_rules.Sell(key, bars, j, r);
                    held = false;
                }
            }
            // The part of the current security already walked counts too: with 4 securities, s 1
            // and bar 50 of 100, this is 1.5 / 4, or 37.5 per cent of the run's share.
            m_host.ReportProgress(base + share * (s + static_cast<double>(j) / n) / count);
        }
        // Whatever is still held is sold on the last bar, before the statistics are computed from
        // the books.
        if (held) m_rules.Sell(key, bars, n - 1, kExchTradeForcedClose);
        book->m_signalTally = tally;
        m_host.ReportProgress(base + share * (s + 1) / count);
    }
    // When the statistics fail while a stop is asked for, the run is reported as stopped, not as
    // failed.
    if (CalcStatistics()) return 0;
    return m_host.IsStopRequested() ? kStopped : kStatisticsFailed;
}

// Loads all securities, then handles bar j of every one before bar j + 1 of any, because they
// compete for the same cash. Securities without bars are left out of the walk.
int ExchRunLoops::RunWholeMarket(int run, int runCount) {
    if (!HasSettings()) return kNoData;
    const double share = 100.0 / std::max(runCount, 1);
    const double base = run * share;
    ExchRecordBuffer& record = m_record;
    if (!record.Prepare(m_settings)) return kNoRecord;
    const auto& stocks = m_settings.model.m_stocks;
    const int count = static_cast<int>(stocks.size());
    if (count == 0) return kNoData;
    m_rules.ClearHeld();

    // Every loaded security keeps its own copy of bars and lines for the run, sized by its counts.
    // Side by side, in the order of the test list: the walk over every security on every bar
    // reads them all.
    struct Kept {
        // Not owned: it points to an entry of m_copies or to m_record. The copies are held by
        // unique_ptr, so their addresses stay put when m_copies grows.
        ExchRecordBuffer* record;
        StockKey key;
        // Of the copy, read on every bar.
        int32_t count = 0;
        const BarRecord* bars = nullptr;
        ExchStockTrades* book = nullptr;
        int32_t priceUnit = 1;
        // What the first pass found on this bar: 0 nothing, 100 buy, any other value the close
        // rule's code, later passed to Sell. Close codes must therefore fit a byte and stay clear
        // of 100.
        uint8_t mark = 0;
        // Buys since the last close; 0 means nothing is held. It stops at 255, since wrapping to 0
        // would make a held position look closed.
        uint8_t positions = 0;
        int32_t tally = 0;
    };
    std::vector<Kept> kept;
    kept.reserve(static_cast<size_t>(count));
    size_t copies = 0;
    int32_t longest = 0;
    try {
        for (int s = 0; s < count; ++s) {
            if (m_host.IsStopRequested()) return kStopped;
            // Loading takes the first 30 per cent of the run's share, the walk over the bars the
            // other 70.
            m_host.ReportProgress(base + share * 0.3 * s / count);
            const StockKey key = KeyOf(stocks[s]);
            ExchStockTrades* book = m_rules.GetBook(key, stocks[s]);
            record.SetStock(key);
            const int answer = m_host.LoadStock(record.Request());
            const int32_t n = record.GetBarCount();
            if ((answer != 0 && n < 1) || book == nullptr || n < 1) continue;
            // The last security's record is loaded into nothing after it: it serves as it is.
            const bool last = s == count - 1;
            // copies counts the buffers used in this run, while m_copies may hold more from an
            // earlier one. A new buffer is made only when all are taken: five loaded securities
            // need four copies, the fifth staying in m_record.
            if (!last && copies == m_copies.size()) m_copies.push_back(std::make_unique<ExchRecordBuffer>());
            Kept copy{last ? &record : m_copies[copies].get(), key};
            if (!last) {
                copy.record->CopyFrom(record);
                ++copies;
            }
            copy.count = copy.record->GetBarCount();
            copy.bars = copy.record->GetBars();
            copy.book = book;
            copy.priceUnit = m_host.GetPriceUnit(key);
            // The unit is a divisor in the cash test, so it is kept at 1 or more.
            if (copy.priceUnit < 1) copy.priceUnit = 1;
            longest = std::max(longest, n);
            kept.push_back(copy);
        }
    } catch (const std::bad_alloc&) {
        return kNoRecord;
    }
    if (longest < 1) return kNoData;

    const ExchBuySetting& buy = m_settings.buy;
    // A security with fewer bars drops out once j reaches its count, while the others go on up to
    // the longest.
    for (int j = 0; j < longest; ++j) {
        if (m_host.IsStopRequested()) return kStopped;
        m_host.ReportProgress(base + share * 0.3 + share * 0.7 * j / longest);
        // First pass: signals only. The cash test thus sees the pool as it stood before this bar's
        // buys and sells, whatever the place of the security in the list.
        for (auto& k : kept) {
            const int32_t n = k.count;
            if (j >= n) continue;
            const StockKey& key = k.key;
            const BarRecord* bars = k.bars;
            // The rules keep one unit and one current book, so both passes set them again for each
            // security; otherwise the previous one's would apply.
            m_rules.SetPriceUnit(k.priceUnit);
            m_rules.SetCurrentBook(key, k.book);
            // The same first and last bar on every bar: the range is recorded once.
            if (j == 0) {
                m_rules.RecordPriceRange(key, bars[0], true, n);
                m_rules.RecordPriceRange(key, bars[n - 1], false, n);
            }
            m_rules.UpdateOpenPositions(key, bars[j]);
            k.mark = 0;
            const int r = m_rules.CheckCloseRules(k.record->Request(), j, key);
            if (r > 0) {
                ++k.tally;
                k.mark = static_cast<uint8_t>(r);
            }
            // Tested after the close rules, so an affordable buy signal replaces a close mark: a
            // mark of 3 becomes 100 and this bar's sale is dropped. Both signals stay in the
            // tally.
            if (m_rules.IsBuy(k.record->Request(), j)) {
                ++k.tally;
                m_rules.RecordSignalStatistics(key, bars, j, n);
                if (m_rules.GetAvailableCapital(nullptr) >= static_cast<double>(bars[j].close) / k.priceUnit)
                    k.mark = 100;
            }
        }
        // Starts again at zero on every bar and runs across all securities; CanBuyMore gets it to
        // judge the next buy.
        int buys = 0;
        for (auto& k : kept) {
            if (j >= k.count || k.mark == 0) continue;
            const StockKey& key = k.key;
            const BarRecord* bars = k.bars;
            m_rules.SetPriceUnit(k.priceUnit);
            m_rules.SetCurrentBook(key, k.book);
            if (k.mark == 100) {
                if (!m_rules.CanBuyMore(key, buys)) continue;
                if (k.positions > 0) {
                    if (buy.m_ignoreRepeats == 0 || k.positions >= buy.m_ignorePeriods) {
                        m_rules.Buy(key, bars, j, false);
                        ++buys;
                        if (k.positions < 255) ++k.positions;
                    }
                } else {
                    ++buys;
                    // Only a first buy that went through opens the position, so a refused one
                    // leaves nothing for a later close mark to sell.
                    if (m_rules.Buy(key, bars, j, true)) k.positions = 1;
                }
            } else if (k.mark != 0 && k.positions > 0) {
                m_rules.Sell(key, bars, j, k.mark);
                k.positions = 0;
            }
        }
    }
    // Reached only when the walk was not stopped. Each position left is sold on that security's
    // own last bar, which for a shorter one lies before the bar where the walk ended.
    for (auto& k : kept) {
        k.book->m_signalTally = k.tally;
        if (k.positions > 0) {
            m_rules.SetPriceUnit(k.priceUnit);
            m_rules.Sell(k.key, k.record->GetBars(), k.record->GetBarCount() - 1,
                         kExchTradeForcedClose);
        }
    }
    kept.clear();
    return CalcStatistics() ? 0 : kStatisticsFailed;
}

// Success is 1 here, while the run methods answer 0 for it, hence the translation at their ends.
// No exception from the statistics leaves this method: each is logged and becomes 0.
int ExchRunLoops::CalcStatistics() {
    ExchRunResult* run = m_rules.GetRun();
    if (run == nullptr) return 0;
    try {
        run->ComputeStatistics(m_settings.model.m_singleStock);
    } catch (CException* e) {
        LogExchException(" other Exception: %s", e);
        e->Delete();
        return 0;
    } catch (...) {
        LogExchError(" other Exception: %s", "");
        return 0;
    }
    return 1;
}
