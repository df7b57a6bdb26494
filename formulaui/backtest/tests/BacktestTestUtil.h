// Fixtures of the back-test tests: a formula map with parameters, securities, a run result with
// books and trades, and the reset of the shared values.
#pragma once
#include <deque>
#include <memory>
#include "formula/engine/ExpValue.h"
#include "formula/engine/Expression.h"
#include "formula/engine/ExpressionMap.h"
#include "formula/engine/NumericValue.h"
#include "formula/engine/tests/EngineTestUtil.h"
#include "formulaui/backtest/ExchRunResult.h"
#include "formulaui/backtest/ExchRunWide.h"
#include "formulaui/backtest/ExchSettings.h"
#include "shared/market/StockEntry.h"

// The caller gets a bare pointer from new and has to hand it to an owner, as the tests do with
// AddParameter.
inline CNumericValue* MakeParam(double value, double minimum, double maximum, double step = 0) {
    auto* p = new CNumericValue();
    p->SetValue(value);
    p->SetMinimum(minimum);
    p->SetMaximum(maximum);
    p->SetStep(step);
    return p;
}

// A map that owns its formulas (through their holders) and frees them.
class FixtureFormulas {
public:
    ~FixtureFormulas() { DestroyMap(&map, false); }
    // The returned formula belongs to the map through its holder: it is valid while the fixture
    // lives, and a test must not delete it.
    CExpression* Add(const char* name, int kind) {
        auto* formula = new CExpression();
        formula->SetName(name);
        formula->m_kind = static_cast<uint8_t>(kind);
        auto* holder = new CExpValue();
        holder->SetFormula(formula);
        map.SetAt(MakeFormulaKey(name, kind), holder);
        return formula;
    }
    CExpressionMap map;
};

inline StockKey Key(MarketType type, const char* code) {
    // Zeroed first, so that whatever isn't set here has a known value.
    StockKey key{};
    key.type = type;
    key.SetCode(code);
    return key;
}

// Entries standing in for the main program's stock tables.
inline std::deque<StockEntry>& FixtureEntries() {
    // A deque, because emplace_back leaves the addresses of earlier entries valid; the settings'
    // stock lists keep such pointers. Being static, the entries outlast the single test.
    static std::deque<StockEntry> entries;
    return entries;
}

inline StockEntry* FixtureEntry(const StockKey& key) {
    // The same key gives the same entry each time, so repeated calls, also from later tests, don't
    // add duplicates.
    for (StockEntry& entry : FixtureEntries())
        if (entry.key == key) return &entry;
    StockEntry& entry = FixtureEntries().emplace_back();
    entry.key = key;
    return &entry;
}

inline void ResetRunWide() { GetExchRunWide() = ExchRunWide{}; }

inline ExchTrade Trade(int16_t type, int32_t date, double price, int32_t volume, double profit, int32_t periods) {
    return ExchTrade{type, date, price, volume, profit, periods};
}

// Takes the trade by value so that a temporary from Trade() has an address to pass to AddTrade.
inline void AddTo(ExchStockTrades& book, ExchTrade trade) { book.AddTrade(&trade); }

// A run over two securities with a few trades each, statistics computed.
inline std::unique_ptr<ExchRunResult> FixtureRun() {
    auto run = std::make_unique<ExchRunResult>();
    run->m_runNumber = 3;
    run->m_parameterCount = 2;
    // The number of values matches m_parameterCount.
    run->m_parameterValues = {12.0, 26.5};
    auto a = std::make_unique<ExchStockTrades>(Key(0x1101, "600000"), "演示银行", 100000.0);
    a->m_barCount = 250;
    a->m_firstClose = 10.0;
    a->m_lastClose = 12.0;
    a->m_signalCount = 2;
    a->m_successfulSignals = 1;
    a->m_cash = 101000.0;
    // The profits are written in, not computed, and lie below the plain price difference. The
    // first pair gains 1.0 on 1,000 shares, which is 1,000, but books 930; the second loses 0.5 on
    // 800, which is 400, but books -450.
    AddTo(*a, Trade(kExchTradeBuy, 20200105, 10.0, 1000, 0, 3));
    AddTo(*a, Trade(kExchTradeSell, 20200110, 11.0, 1000, 930.0, 3));
    AddTo(*a, Trade(kExchTradeBuy, 20200201, 11.5, 800, 0, 1));
    AddTo(*a, Trade(kExchTradeStopLoss, 20200203, 11.0, 800, -450.0, 2));
    auto b = std::make_unique<ExchStockTrades>(Key(0x1201, "000001"), "演示发展", 100000.0);
    b->m_barCount = 250;
    b->m_firstClose = 20.0;
    b->m_lastClose = 19.0;
    AddTo(*b, Trade(kExchTradeBuy, 20200102, 20.0, 500, 0, 5));
    AddTo(*b, Trade(kExchTradeTargetClose, 20200120, 21.0, 500, 480.0, 5));
    run->m_books.Add(std::move(a));
    run->m_books.Add(std::move(b));
    // Comes after both books were added, so that the statistics cover them. A test that changes
    // trades afterwards has to compute them again.
    run->ComputeStatistics(1);
    return run;
}
