// The back-test rules' benchmark: the single-stock and whole-market loops over one synthetic
// security of 1,000,000 bars (a cross of two averages as the signal, every close rule on), the
// bars handed over as the main program's service does. Prints the median per bar and its target.
#include <windows.h>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <random>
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
};

double MedianNsPerBar(ExchSettings& settings, SyntheticHost& host, int singleStock) {
    std::vector<double> times;
    for (int r = 0; r < kRuns; ++r) {
        GetExchRunWide().poolCash = GetExchRunWide().initialCapital = 100000.0;
        settings.model.m_singleStock = singleStock;
        ExchRunResult run;
        ExchTradeRules rules(settings, nullptr);
        rules.SetRun(&run);
        ExchRunLoops loops(settings, rules, host);
        const auto start = std::chrono::steady_clock::now();
        const int answer = singleStock ? loops.RunSingleStock(0, 1) : loops.RunWholeMarket(0, 1);
        const auto end = std::chrono::steady_clock::now();
        if (answer != 0) std::printf("run failed: %d\n", answer);
        times.push_back(std::chrono::duration<double, std::nano>(end - start).count() / kBars);
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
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
    std::printf("rules, single stock, 1,000,000 bars: %6.1f ns a bar (target 30, the load included)\n",
                MedianNsPerBar(settings, host, 1));
    std::printf("rules, whole market, 1,000,000 bars: %6.1f ns a bar (target 30, the load included)\n",
                MedianNsPerBar(settings, host, 0));
    return 0;
}
