// The trading rules of one back-test run: the buy signal, the close rules, buying and closing
// with the cash of either capital model, and the figures each bar adds to a security's book.
#pragma once
#include <cstdint>
#include <functional>
#include <set>
#include "formula/engine/ExchCalcRequest.h"
#include "platform/classlib/String.h"
#include "shared/market/StockKey.h"

struct ExchSettings;
struct StockEntry;
class ExchRunResult;
class ExchStockTrades;

// The formula kind of a trading system (ENTERLONG and EXITLONG lines).
inline constexpr int kTradingSystemKind = 4;

// Keys ordered by their eight bytes: the two markets' 000001 are two securities.
struct ExchKeyLess {
    bool operator()(const StockKey& a, const StockKey& b) const;
};

// The number of bars one trading day holds in a period (240 for 1-minute bars, 1 for a day).
int GetExchBarsPerDay(int period);

class ExchTradeRules {
public:
    // The name of a new book; the code when the main program knows none.
    using NameLookup = std::function<CString(const StockKey&)>;

    ExchTradeRules(ExchSettings& settings, NameLookup names);

    // The run whose books are filled; null leaves every routine at its neutral answer.
    void SetRun(ExchRunResult* run) {
        m_run = run;
        m_lastBook = nullptr;
    }
    ExchRunResult* GetRun() const { return m_run; }
    void SetPriceUnit(int32_t unit) { m_priceUnit = unit > 0 ? unit : 1; }
    int32_t GetPriceUnit() const { return m_priceUnit; }
    bool IsSingleStock() const;

    // The highest bar index + 1 the rules look at for a loaded record: the test length in days
    // for a day and longer, series 0's count for minute bars (many bars a day).
    int32_t GetBarLimit(const ExchCalcRequest& record) const;

    int IsBuy(const ExchCalcRequest& record, int i) const;
    // Operand 0 or 1: a text beginning with a decimal digit is a number, any other text a line.
    double GetOperandValue(const ExchCalcRequest& record, int operand, int i) const;
    // A close type, or -1.
    int CheckCloseRules(const ExchCalcRequest& record, int i, const StockKey& key);

    void UpdateOpenPositions(const StockKey& key, const BarRecord& bar);
    void RecordPriceRange(const StockKey& key, const BarRecord& bar, bool first, int count);
    void RecordSignalStatistics(const StockKey& key, const BarRecord* bars, int i, int n);

    double GetAvailableCapital(const StockKey* key) const;
    int32_t GetBuyDivisor() const;
    void AdjustCapital(double amount, int kind, const StockKey* key);

    int Buy(const StockKey& key, const BarRecord* bars, int i, bool first);
    int Sell(const StockKey& key, const BarRecord* bars, int i, int type);

    void MarkHeld(const StockKey& key);
    void UnmarkHeld(const StockKey& key);
    bool IsHeld(const StockKey& key) const;
    bool CanBuyMore(const StockKey& key, int buysThisBar) const;
    void ClearHeld() { m_held.clear(); }

    // The current run's book of the key; a new one (cash = capital per security) when missing,
    // named from the entry when one is given (the main program's own), else by the lookup.
    ExchStockTrades* GetBook(const StockKey& key, const StockEntry* entry = nullptr);
    // The book the next calls for this key use, as the loop that walks the securities knows it.
    void SetCurrentBook(const StockKey& key, ExchStockTrades* book) {
        m_lastKey = key;
        m_lastBook = book;
    }
    ExchStockTrades* FindBook(const StockKey* key) const;
    int GetHeldPeriods(const StockKey& key) const;
    double GetLastTradePrice(const StockKey& key) const;

private:
    static bool IsTradingDate(int32_t date) { return date > 19700101 && date < 22000101; }

    ExchSettings& m_settings;
    NameLookup m_names;
    ExchRunResult* m_run = nullptr;
    int32_t m_priceUnit = 1;
    std::set<StockKey, ExchKeyLess> m_held;
    // The book found last: the rules ask for the same security's book several times a bar, and
    // books are only added during a run.
    mutable StockKey m_lastKey{};
    mutable ExchStockTrades* m_lastBook = nullptr;
    mutable int32_t m_limitPeriod = -1;
    mutable bool m_minuteBars = false;
};

// An entry's name: its 16 bytes up to the first terminator.
CString GetExchEntryName(const StockEntry& entry);

// A line of a record: its element count and the elements (null when the line is missing).
// Inline: the rules read them several times a bar.
inline int32_t GetExchLineCount(const ExchCalcRequest& record, int line) {
    if (record.outputs == nullptr || line < 0 || line > 2) return 0;
    const OutputLine& out = record.outputs->lines[line];
    if (out.count == nullptr || out.elements == nullptr) return 0;
    const int32_t n = *out.count;
    if (n > out.capacity) return out.capacity > 0 ? out.capacity : 0;
    return n < 0 ? 0 : n;
}
inline const CalcValue* GetExchLine(const ExchCalcRequest& record, int line) {
    if (record.outputs == nullptr || line < 0 || line > 2) return nullptr;
    return record.outputs->lines[line].elements;
}
