// The back-test rules' benchmark: the single-stock and whole-market loops over one synthetic
// security of 1,000,000 bars (a cross of two averages as the signal, every close rule on), the
// bars handed over as the main program's service does. A test of several runs, as an
// optimisation makes them: prints per bar the median of the later runs and the first run, all
// of it and without the main program's load ("rules"), and the target.
#include <windows.h>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <random>
#include <string>
#include <vector>
#include "formula/engine/Expression.h"
#include "formulaui/backtest/ExchRunLoops.h"
#include "formulaui/backtest/ExchRunResult.h"
#include "formulaui/backtest/ExchRunWide.h"
#include "formulaui/backtest/ExchSettings.h"
#include "formulaui/backtest/ExchTradeRules.h"
#include "shared/market/StockEntry.h"

namespace {

constexpr int kBars = 1000000, kRuns = 9;

class SyntheticHost : public ExchRunHost {
public:
    SyntheticHost() {
        std::mt19937 random(111);
        double price = 1000, fast = price, slow = price;
        for (int i = 0; i < kBars; ++i) {
            price = std::max(100.0, price + static_cast<int>(random() % 41) - 20);
            BarRecord bar{};
            bar.date = 20000101 + i % 100;
            bar.close = static_cast<int32_t>(price);
            bar.high = bar.close + 5;
            bar.low = bar.close - 5;
            bars.push_back(bar);
            const double wasAbove = fast > slow;
            fast += (price - fast) / 5;
            slow += (price - slow) / 20;
            enter.push_back(!wasAbove && fast > slow ? 1.0 : 0.0);
            exit.push_back(wasAbove && fast <= slow ? 1.0 : 0.0);
        }
    }
    int LoadStock(ExchCalcRequest& request) override {
        const auto start = std::chrono::steady_clock::now();
        const int answer = Fill(request);
        loadNs += std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count();
        return answer;
    }
    int Fill(ExchCalcRequest& request) {
        request.firstBar = bars.data();
        const std::vector<double>* lines[3] = {&enter, &exit, &exit};
        for (int k = 0; k < 3; ++k) {
            OutputLine& line = request.outputs->lines[k];
            if (line.capacity < kBars) return 1;
            for (int i = 0; i < kBars; ++i) line.elements[i].value = (*lines[k])[i];
            *line.count = kBars;
        }
        return 0;
    }
    int32_t GetPriceUnit(const StockKey&) override { return 100; }
    bool IsStopRequested() override { return false; }
    void ReportProgress(double) override {}
    std::vector<BarRecord> bars;
    std::vector<double> enter, exit;
    double loadNs = 0;  // in LoadStock, the main program's part
};

struct PerBar {
    double all;
    double rules;  // without the main program's part
};

struct Timing {
    PerBar first;   // the test's first run: its memory fresh from the system
    PerBar median;  // of the later runs, which reuse it as an optimisation's runs do
};

// What the run booked, to compare the rules of two builds: the trades, their profit, the cash.
void PrintResult(ExchRunResult& run) {
    double profit = 0, cash = 0, periods = 0;
    long trades = 0;
    for (int b = 0; b < run.m_books.GetCount(); ++b) {
        const ExchStockTrades* book = run.m_books.GetAt(b);
        cash += book->m_cash;
        for (const auto& t : book->m_trades) {
            profit += t->profit;
            periods += t->periods;
            ++trades;
        }
    }
    std::printf("  booked: %ld trades, profit %.6f, periods %.0f, cash %.6f, net profit rate %.6f\n", trades, profit,
                periods, cash, run.m_statistics.GetCount() > 0 ? run.GetValue(1) : 0.0);
}

// One test of kRuns runs, as the engine makes them: the loops and the rules live for the test.
Timing MeasureTest(ExchSettings& settings, SyntheticHost& host, int singleStock) {
    settings.model.m_singleStock = singleStock;
    ExchTradeRules rules(settings, nullptr);
    ExchRunLoops loops(settings, rules, host);
    std::vector<PerBar> runs;
    for (int r = 0; r < kRuns; ++r) {
        GetExchRunWide().poolCash = GetExchRunWide().initialCapital = 100000.0;
        ExchRunResult run;
        rules.SetRun(&run);
        host.loadNs = 0;
        const auto start = std::chrono::steady_clock::now();
        const int answer = singleStock ? loops.RunSingleStock(0, 1) : loops.RunWholeMarket(0, 1);
        const auto end = std::chrono::steady_clock::now();
        if (answer != 0) std::printf("run failed: %d\n", answer);
        const double ns = std::chrono::duration<double, std::nano>(end - start).count();
        runs.push_back({ns / kBars, (ns - host.loadNs) / kBars});
        if (r == 0) PrintResult(run);
        rules.SetRun(nullptr);
    }
    Timing t{runs.front(), {}};
    std::vector<double> all, own;
    for (size_t i = 1; i < runs.size(); ++i) {
        all.push_back(runs[i].all);
        own.push_back(runs[i].rules);
    }
    std::sort(all.begin(), all.end());
    std::sort(own.begin(), own.end());
    t.median = {all[all.size() / 2], own[own.size() / 2]};
    return t;
}

}  // namespace

int main() {
    CExpression formula;
    formula.m_kind = 4;
    ExchSettings settings;
    settings.formula.m_pFormula = &formula;
    settings.buy.m_testDays = kBars;
    settings.buy.m_conditionOp = 9;
    settings.close.m_takeProfitOn = settings.close.m_stopLossOn = 1;
    settings.close.m_retreatOn = settings.close.m_sidewaysOn = 1;
    StockEntry entry{};
    entry.key.type = 0x1101;
    entry.key.SetCode("600000");
    settings.model.m_stocks.push_back(&entry);
    SyntheticHost host;
    std::printf("%-44s %9s %9s %9s\n", "rules over 1,000,000 bars (ns a bar)", "all", "rules", "target");
    const char* names[] = {"whole market", "single stock"};
    for (int single = 1; single >= 0; --single) {
        const Timing t = MeasureTest(settings, host, single);
        std::printf("%-44s %9.1f %9.1f %9.1f\n", (std::string(names[single]) + ", later runs (median)").c_str(),
                    t.median.all, t.median.rules, 30.0);
        std::printf("%-44s %9.1f %9.1f\n", (std::string(names[single]) + ", first run").c_str(), t.first.all,
                    t.first.rules);
    }
    return 0;
}
