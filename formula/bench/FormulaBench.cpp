// Compiles a set of formulas and evaluates them over one series of 1,000,000 bars and over
// 5,000 series of 250 bars; prints the compile time and the nanoseconds per bar (median of
// several runs) of each.
#include <windows.h>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <random>
#include <vector>
#include "formula/engine/CompileErrors.h"
#include "formula/engine/ExpressionMap.h"
#include "formula/engine/Expression.h"
#include "formula/engine/FormulaDataSources.h"
#include "formula/engine/FormulaNameMaps.h"
#include "formula/engine/IndicatorLine.h"
#include "formula/engine/ZqDataSource.h"
#include "formula/functions/BuiltinFunctionTable.h"

namespace {

struct BenchFormula {
    const char* title;
    const char* source;
};

const BenchFormula kFormulas[] = {
    {"MA(C,5)", "MA(C,5);"},
    {"EMA(C,12)", "EMA(C,12);"},
    {"SMA(C,9,1)", "SMA(C,9,1);"},
    {"HHV(H,20)", "HHV(H,20);"},
    {"MACD", "DIF:EMA(CLOSE,12)-EMA(CLOSE,26);DEA:EMA(DIF,9);MACD:(DIF-DEA)*2;"},
    {"KDJ", "RSV:=(CLOSE-LLV(LOW,9))/(HHV(HIGH,9)-LLV(LOW,9))*100;K:SMA(RSV,3,1);D:SMA(K,3,1);J:3*K-2*D;"},
};

constexpr int kRuns = 5;
constexpr int kLongBars = 1000000;
constexpr int kShortSeries = 5000;
constexpr int kShortBars = 250;

double Now() {
    static LARGE_INTEGER frequency = [] {
        LARGE_INTEGER f;
        QueryPerformanceFrequency(&f);
        return f;
    }();
    LARGE_INTEGER t;
    QueryPerformanceCounter(&t);
    return static_cast<double>(t.QuadPart) * 1e9 / static_cast<double>(frequency.QuadPart);
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// 40-byte bar records of a random walk: date, open, high, low, close, amount, volume, net value.
std::vector<int32_t> RandomBars(int count, unsigned seed) {
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> step(-150, 150);
    std::vector<int32_t> records(static_cast<size_t>(count) * 10, 0);
    int32_t close = 20000;
    for (int i = 0; i < count; ++i) {
        int32_t* r = &records[static_cast<size_t>(i) * 10];
        int32_t open = close;
        close = std::max(100, close + step(random));
        r[0] = 20000101 + i;
        r[1] = open;
        r[2] = std::max(open, close) + static_cast<int32_t>(random() % 80);
        r[3] = std::min(open, close) - static_cast<int32_t>(random() % 80);
        r[4] = close;
        r[5] = static_cast<int32_t>(random() % 1000000);
        r[6] = static_cast<int32_t>(random() % 100000);
    }
    return records;
}

void LoadBars(CZqDataSource& source, const std::vector<int32_t>& records, int count) {
    source.SetBars(records.data(), count, 1, 1, 0, 1000, 2, 0, false);
}

// Every variable and output line of the formula, in order, as the main program runs them: a
// line references the earlier ones through their calculated elements, so all stay alive. True
// when the last line ends on a computed (valid) bar.
bool RunFormula(CExpression& formula) {
    CExpressionMap* variables = formula.GetVariableMap();
    if (variables == nullptr) return false;
    std::vector<std::unique_ptr<IndicatorLine>> lines;
    for (int i = 0; i < variables->GetOrderCount(); ++i) {
        auto* entry = static_cast<CValue*>(variables->GetOrderAt(i));
        if (entry == nullptr) continue;
        lines.push_back(std::make_unique<IndicatorLine>());
        entry->Calculate(lines.back().get(), 0, 0, nullptr);
    }
    if (lines.empty()) return false;
    const IndicatorLine& last = *lines.back();
    return last.elements != nullptr && last.count > 0 && !IsInvalidValue(last.elements[last.count - 1].value);
}

std::unique_ptr<CExpression> CompileFormula(const char* source, double* nanoseconds) {
    ClearCompileErrors();
    auto formula = std::make_unique<CExpression>();
    formula->SetName("BENCH");
    formula->SetSource(source);
    double start = Now();
    int result = formula->Compile();
    *nanoseconds = Now() - start;
    if (result != -1 || HasCompileErrors()) return nullptr;
    return formula;
}

}  // namespace

int main() {
    CExpressionMap functions;
    RegisterBuiltinFunctions(&functions);
    SetSharedNameMaps(nullptr, &functions);

    CZqDataSource source(nullptr, kSourceDailyDates);
    SetDefaultDataSources(&source, nullptr);
    const std::vector<int32_t> longBars = RandomBars(kLongBars, 1);
    std::vector<std::vector<int32_t>> shortBars;
    for (int s = 0; s < kShortSeries; ++s) shortBars.push_back(RandomBars(kShortBars, 100 + s));

    std::printf("%-12s %14s %18s %18s\n", "formula", "compile (us)", "1x1000000 (ns/bar)", "5000x250 (ns/bar)");
    int failures = 0;
    for (const BenchFormula& f : kFormulas) {
        std::vector<double> compiles;
        std::unique_ptr<CExpression> formula;
        for (int r = 0; r < kRuns; ++r) {
            double ns = 0;
            formula = CompileFormula(f.source, &ns);
            compiles.push_back(ns);
            if (formula == nullptr) break;
        }
        if (formula == nullptr) {
            std::printf("%-12s does not compile (%d errors)\n", f.title, GetCompileErrorCount());
            ++failures;
            continue;
        }

        std::vector<double> longRuns, shortRuns;
        bool computed = true;
        LoadBars(source, longBars, kLongBars);
        for (int r = 0; r < kRuns; ++r) {
            double start = Now();
            computed = RunFormula(*formula) && computed;
            longRuns.push_back((Now() - start) / kLongBars);
        }
        for (int r = 0; r < kRuns; ++r) {
            double total = 0;
            for (int s = 0; s < kShortSeries; ++s) {
                LoadBars(source, shortBars[s], kShortBars);
                double start = Now();
                computed = RunFormula(*formula) && computed;
                total += Now() - start;
            }
            shortRuns.push_back(total / (static_cast<double>(kShortSeries) * kShortBars));
        }
        std::printf("%-12s %14.1f %18.2f %18.2f%s\n", f.title, Median(compiles) / 1000.0, Median(longRuns),
                    Median(shortRuns), computed ? "" : "  (no valid series computed)");
        if (!computed) ++failures;
    }
    SetDefaultDataSources(nullptr, nullptr);
    SetSharedNameMaps(nullptr, nullptr);
    DestroyMap(&functions, false);
    return failures == 0 ? 0 : 1;
}
