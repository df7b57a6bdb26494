// Compiles a set of formulas and evaluates them over one series of 1,000,000 bars and over
// 5,000 series of 250 bars; prints the compile time and the nanoseconds per bar (median of
// several runs) of each, side by side with the C indicator library's counterpart when it is
// built in (ZQ_WITH_TULIP), then the screening workload with loading and evaluation apart, over
// every bar and over the last bar only, for the condition in one line and with its averages as
// variables (the screening plans the whole formula across its lines).
#include <windows.h>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <random>
#include <vector>
#include "formula/engine/CompileErrors.h"
#include "formula/engine/ElementPool.h"
#include "formula/engine/ExpValue.h"
#include "formula/engine/ExpressionMap.h"
#include "formula/engine/Expression.h"
#include "formula/engine/FormulaDataSources.h"
#include "formula/engine/FormulaNameMaps.h"
#include "formula/engine/FusedWideKernels.h"
#include "formula/engine/IndicatorLine.h"
#include "formula/engine/ZqDataSource.h"
#include "formula/functions/BuiltinFunctionTable.h"

#if ZQ_WITH_TULIP
extern "C" {
int ti_sma(int size, const double* const* inputs, const double* options, double* const* outputs);
int ti_ema(int size, const double* const* inputs, const double* options, double* const* outputs);
int ti_max(int size, const double* const* inputs, const double* options, double* const* outputs);
int ti_macd(int size, const double* const* inputs, const double* options, double* const* outputs);
int ti_stoch(int size, const double* const* inputs, const double* options, double* const* outputs);
int ti_stddev(int size, const double* const* inputs, const double* options, double* const* outputs);
int ti_linregslope(int size, const double* const* inputs, const double* options, double* const* outputs);
}
#endif

namespace {

// One security's prices as the C library takes them.
struct PriceArrays {
    std::vector<double> high, low, close;
};

typedef void (*CRoutine)(const PriceArrays& prices, std::vector<std::vector<double>>& outputs);

#if ZQ_WITH_TULIP
void Outputs(std::vector<std::vector<double>>& outputs, size_t lines, size_t size) {
    outputs.resize(lines);
    for (auto& o : outputs) o.resize(size);
}
void CSma(const PriceArrays& p, std::vector<std::vector<double>>& o) {
    Outputs(o, 1, p.close.size());
    const double* in[] = {p.close.data()};
    const double options[] = {5};
    double* out[] = {o[0].data()};
    ti_sma(static_cast<int>(p.close.size()), in, options, out);
}
void CEma(const PriceArrays& p, std::vector<std::vector<double>>& o) {
    Outputs(o, 1, p.close.size());
    const double* in[] = {p.close.data()};
    const double options[] = {12};
    double* out[] = {o[0].data()};
    ti_ema(static_cast<int>(p.close.size()), in, options, out);
}
void CMax(const PriceArrays& p, std::vector<std::vector<double>>& o) {
    Outputs(o, 1, p.high.size());
    const double* in[] = {p.high.data()};
    const double options[] = {20};
    double* out[] = {o[0].data()};
    ti_max(static_cast<int>(p.high.size()), in, options, out);
}
void CMacd(const PriceArrays& p, std::vector<std::vector<double>>& o) {
    Outputs(o, 3, p.close.size());
    const double* in[] = {p.close.data()};
    const double options[] = {12, 26, 9};
    double* out[] = {o[0].data(), o[1].data(), o[2].data()};
    ti_macd(static_cast<int>(p.close.size()), in, options, out);
}
void CStoch(const PriceArrays& p, std::vector<std::vector<double>>& o) {
    Outputs(o, 2, p.close.size());
    const double* in[] = {p.high.data(), p.low.data(), p.close.data()};
    const double options[] = {9, 3, 3};
    double* out[] = {o[0].data(), o[1].data()};
    ti_stoch(static_cast<int>(p.close.size()), in, options, out);
}
void CStddev(const PriceArrays& p, std::vector<std::vector<double>>& o) {
    Outputs(o, 1, p.close.size());
    const double* in[] = {p.close.data()};
    const double options[] = {20};
    double* out[] = {o[0].data()};
    ti_stddev(static_cast<int>(p.close.size()), in, options, out);
}
void CSlope(const PriceArrays& p, std::vector<std::vector<double>>& o) {
    Outputs(o, 1, p.close.size());
    const double* in[] = {p.close.data()};
    const double options[] = {14};
    double* out[] = {o[0].data()};
    ti_linregslope(static_cast<int>(p.close.size()), in, options, out);
}
#else
constexpr CRoutine CSma = nullptr, CEma = nullptr, CMax = nullptr, CMacd = nullptr, CStoch = nullptr;
constexpr CRoutine CStddev = nullptr, CSlope = nullptr;
#endif

// The floor of a recursive average: a bare C loop of the same division form over plain doubles,
// y = (p * y + q * x) / d, which no layout of the series can beat, for each bar waits on the
// division of the bar before it. The first bar starts y: EMA gives it no value, SMA its own.
void Chain(const std::vector<double>& x, double p, double q, double d, bool headKeepsValue, std::vector<double>& out) {
    out.resize(x.size());
    if (x.empty()) return;
    double y = x[0];
    out[0] = headKeepsValue ? y : 0.0;
    for (size_t i = 1; i < x.size(); ++i) {
        y = (p * y + q * x[i]) / d;
        out[i] = y;
    }
}
void FloorEma(const PriceArrays& p, std::vector<std::vector<double>>& o) {
    o.resize(1);
    Chain(p.close, 11.0, 2.0, 13.0, false, o[0]);
}
void FloorSma(const PriceArrays& p, std::vector<std::vector<double>>& o) {
    o.resize(1);
    Chain(p.close, 8.0, 1.0, 9.0, true, o[0]);
}
// MACD's three averages in one loop, as independent as the formula lets them be: the two of the
// close side by side, the one of their difference a bar behind its input.
void FloorMacd(const PriceArrays& p, std::vector<std::vector<double>>& o) {
    const std::vector<double>& x = p.close;
    o.resize(3);
    for (auto& line : o) line.assign(x.size(), 0.0);
    if (x.size() < 2) return;
    double* dif = o[0].data();
    double* dea = o[1].data();
    double* macd = o[2].data();
    double fast = x[0], slow = x[0];
    fast = (11.0 * fast + 2.0 * x[1]) / 13.0;
    slow = (25.0 * slow + 2.0 * x[1]) / 27.0;
    dif[1] = fast - slow;
    double signal = dif[1];
    for (size_t i = 2; i < x.size(); ++i) {
        fast = (11.0 * fast + 2.0 * x[i]) / 13.0;
        slow = (25.0 * slow + 2.0 * x[i]) / 27.0;
        dif[i] = fast - slow;
        signal = (8.0 * signal + 2.0 * dif[i]) / 10.0;
        dea[i] = signal;
        macd[i] = (dif[i] - signal) * 2.0;
    }
}

struct BenchFormula {
    const char* title;
    const char* source;
    CRoutine counterpart;  // null: no C counterpart
    const char* counterpartName;
    CRoutine floor = nullptr;  // a recursive average's bare loop of its division form
};

const BenchFormula kFormulas[] = {
    {"MA(C,5)", "MA(C,5);", CSma, "sma(5)"},
    {"EMA(C,12)", "EMA(C,12);", CEma, "ema(12)", FloorEma},
    {"SMA(C,9,1)", "SMA(C,9,1);", nullptr, "-", FloorSma},
    {"HHV(H,20)", "HHV(H,20);", CMax, "max(20)"},
    {"MACD", "DIF:EMA(CLOSE,12)-EMA(CLOSE,26);DEA:EMA(DIF,9);MACD:(DIF-DEA)*2;", CMacd, "macd(12,26,9)", FloorMacd},
    {"KDJ", "RSV:=(CLOSE-LLV(LOW,9))/(HHV(HIGH,9)-LLV(LOW,9))*100;K:SMA(RSV,3,1);D:SMA(K,3,1);J:3*K-2*D;", CStoch,
     "stoch(9,3,3)"},
    {"KDJ (ZMTK)", "D:ZMTKJ(19,7,7);J:ZMTKK(19,7,7);", CStoch, "stoch(9,3,3)"},
    {"MACD (ZMTK)", "DIF:ZMTKAR(25,53,19,1);DEA:ZMTKAR(25,53,19,2);MACD:ZMTKAR(25,53,19,3)*2;", CMacd,
     "macd(12,26,9)"},
    {"STD(C,20)", "STD(C,20);", CStddev, "stddev(20)"},
    {"SLOPE(C,14)", "SLOPE(C,14);", CSlope, "linregslope(14)"},
    {"WINNER(C)", "WINNER(C);", nullptr, "-"},
    {"WEEKA(H)", "WEEKA(H);", nullptr, "-"},
    {"FILTER", "FILTER(C>REF(C,1),5);", nullptr, "-"},
};

// The screening condition, in one line and with its averages as variables.
struct ScreeningCondition {
    const char* title;
    const char* source;
};
const ScreeningCondition kScreenings[] = {
    {"one line", "C>MA(C,5) AND MA(C,5)>MA(C,10) AND V>MA(V,5) AND CROSS(MA(C,5),MA(C,10)) AND C>REF(C,1);"},
    {"three lines", "A:=MA(C,5);B:=MA(C,10);C>A AND A>B AND V>MA(V,5) AND CROSS(A,B) AND C>REF(C,1);"},
};
const char* const kScreening = kScreenings[0].source;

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

// What reading the clock itself adds to an interval (the median of back-to-back reads): under
// Wine a read takes some 80 ns, a third of a nanosecond a bar over 250 bars, on both sides of a
// row alike.
double ClockCost() {
    static const double cost = [] {
        std::vector<double> gaps;
        for (int i = 0; i < 2001; ++i) {
            const double a = Now();
            gaps.push_back(Now() - a);
        }
        return Median(gaps);
    }();
    return cost;
}

// The nanoseconds since start, less the clock's own cost.
double Since(double start) { return std::max(0.0, Now() - start - ClockCost()); }

// yyyymmdd of the trading day n (weekdays from Monday 1991-01-07 on, repeating every 7,500
// trading days so that a million bars stay within the calendar the date routines accept).
int32_t TradingDate(int n) {
    n %= 7500;
    long days = 7676 + (n / 5) * 7 + n % 5 + 719468;  // days since 1970, shifted to 0000-03-01
    const long era = days / 146097, doe = days - era * 146097;
    const long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const long mp = (5 * doy + 2) / 153, d = doy - (153 * mp + 2) / 5 + 1, m = mp < 10 ? mp + 3 : mp - 9;
    return static_cast<int32_t>((yoe + era * 400 + (m <= 2)) * 10000 + m * 100 + d);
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
        r[0] = TradingDate(i);
        r[1] = open;
        r[2] = std::max(open, close) + static_cast<int32_t>(random() % 80);
        r[3] = std::min(open, close) - static_cast<int32_t>(random() % 80);
        r[4] = close;
        r[5] = static_cast<int32_t>(random() % 1000000);
        r[6] = static_cast<int32_t>(random() % 100000);
    }
    return records;
}

PriceArrays PricesOf(const std::vector<int32_t>& records) {
    PriceArrays p;
    for (size_t i = 0; i + 9 < records.size(); i += 10) {
        p.high.push_back(records[i + 2] / 1000.0);
        p.low.push_back(records[i + 3] / 1000.0);
        p.close.push_back(records[i + 4] / 1000.0);
    }
    return p;
}

// The source converts a series when it is first read; the rows convert all of them here, so
// that their timing is the formula's alone, as the C routines get their prices ready-made.
void LoadBars(CZqDataSource& source, const std::vector<int32_t>& records, int count, bool convertAll = false) {
    source.SetBars(records.data(), count, 1, 1, 0, 1000, 2, 0, false);
    if (convertAll)
        for (WORD key = kSeriesOpen; key <= kSeriesNetValue; ++key) source.LookupSeries(key);
}

// A screening's load: the source reads the security's records in place until ReturnLentBars.
void LendBars(CZqDataSource& source, const std::vector<int32_t>& records, int count) {
    source.SetBars(records.data(), count, 1, 1, 0, 1000, 2, 0, false, true);
}

// The list of a run's lines keeps its storage from run to run, as a chart keeps its list of
// lines, so that the harness's own allocation is not timed with the engine's work.
std::vector<std::unique_ptr<IndicatorLine>>& RunLines() {
    static std::vector<std::unique_ptr<IndicatorLine>> lines;
    return lines;
}

// Every variable and output line of the formula, in order, as the main program runs them: a
// line references the earlier ones through their calculated elements, so all stay alive until
// the run ends. True when the last line ends on a computed (valid) bar, which goes to
// *lastValue when given.
bool RunFormula(CExpression& formula, double* lastValue = nullptr) {
    CExpressionMap* variables = formula.GetVariableMap();
    if (variables == nullptr) return false;
    std::vector<std::unique_ptr<IndicatorLine>>& lines = RunLines();
    for (int i = 0; i < variables->GetOrderCount(); ++i) {
        auto* entry = static_cast<CValue*>(variables->GetOrderAt(i));
        if (entry == nullptr) continue;
        lines.push_back(std::make_unique<IndicatorLine>());
        entry->Calculate(lines.back().get(), 0, 0, nullptr);
    }
    bool valid = false;
    if (!lines.empty()) {
        const IndicatorLine& last = *lines.back();
        if (last.elements != nullptr && last.count > 0) {
            if (lastValue != nullptr) *lastValue = last.elements[last.count - 1].value;
            valid = !IsInvalidValue(last.elements[last.count - 1].value);
        }
    }
    lines.clear();
    return valid;
}

// A screening's run of a condition: the whole formula planned across its lines, each earlier
// line computed only for the bars the later ones read, the last one, the condition, for its last
// bar only. True when that bar is valid.
bool ScreenFormula(CExpression& formula, double* lastValue = nullptr) {
    double value = kInvalidValue;
    int32_t count = 0;
    if (formula.CalculateLastBars(1, &value, &count) != 1 || count <= 0) return false;
    if (lastValue != nullptr) *lastValue = value;
    return !IsInvalidValue(value);
}

// The securities whose last bar differs, bit for bit, between the screening's run and a full one.
int ScreeningMismatches(CExpression& formula, CZqDataSource& source,
                        const std::vector<std::vector<int32_t>>& securities, int bars) {
    int mismatches = 0;
    for (const std::vector<int32_t>& records : securities) {
        // The full run over copied bars, the screening's over lent ones, as a screening lends them.
        source.SetBars(records.data(), bars, 1, 1, 0, 1000, 2, 0, false);
        double full = 1.0, screened = 2.0;
        const bool a = RunFormula(formula, &full);
        LendBars(source, records, bars);
        const bool b = ScreenFormula(formula, &screened);
        source.ReturnLentBars();
        if (a != b || std::memcmp(&full, &screened, sizeof full) != 0) ++mismatches;
    }
    return mismatches;
}

std::unique_ptr<CExpression> CompileFormula(const char* source, double* nanoseconds) {
    ClearCompileErrors();
    auto formula = std::make_unique<CExpression>();
    formula->SetName("BENCH");
    formula->SetSource(source);
    double start = Now();
    int result = formula->Compile();
    *nanoseconds = Since(start);
    if (result != -1 || HasCompileErrors()) return nullptr;
    return formula;
}

// The median compile time of the source in microseconds, and the compiled formula.
std::unique_ptr<CExpression> CompileMedian(const char* source, double* microseconds) {
    std::vector<double> compiles;
    std::unique_ptr<CExpression> formula;
    for (int r = 0; r < kRuns; ++r) {
        double ns = 0;
        formula = CompileFormula(source, &ns);
        compiles.push_back(ns);
        if (formula == nullptr) break;
    }
    *microseconds = Median(compiles) / 1000.0;
    return formula;
}

// Loads and screens every security, pass after pass (for a profiler): condition is the index of
// one of kScreenings; over the last bar only, or over every bar when everyBar.
int ScreeningLoop(CZqDataSource& source, int passes, int condition, bool everyBar) {
    constexpr int kConditions = sizeof kScreenings / sizeof kScreenings[0];
    if (passes <= 0 || condition < 0 || condition >= kConditions) return 2;
    std::vector<std::vector<int32_t>> securities;
    for (int s = 0; s < kShortSeries; ++s) securities.push_back(RandomBars(kShortBars, 100 + s));
    double ns = 0;
    std::unique_ptr<CExpression> formula = CompileFormula(kScreenings[condition].source, &ns);
    if (formula == nullptr) return 1;
    ElementPoolScope pool;
    const double start = Now();
    for (int i = 0; i < passes; ++i)
        for (const std::vector<int32_t>& records : securities) {
            LendBars(source, records, kShortBars);
            if (everyBar) RunFormula(*formula);
            else ScreenFormula(*formula);
            source.ReturnLentBars();
        }
    // The program's load address, for a profiler that sees its addresses only.
    std::printf("screening loop (%s, %s): %.2f ms a pass, loading included (image at %p)\n",
                kScreenings[condition].title, everyBar ? "every bar" : "last bar", Since(start) / passes / 1e6,
                static_cast<void*>(GetModuleHandleA(nullptr)));
    return 0;
}

double Ratio(double engine, double c) { return c > 0 ? engine / c : 0.0; }

// The median ns per bar of the formula over the long series and over the short ones; false when
// it does not compile or ends without a valid value.
bool TimeFormula(const char* source, CZqDataSource& data, const std::vector<int32_t>& longBars,
                 const std::vector<std::vector<int32_t>>& shortBars, double* eL, double* eS) {
    double compileUs = 0;
    std::unique_ptr<CExpression> formula = CompileMedian(source, &compileUs);
    if (formula == nullptr) return false;
    std::vector<double> longRuns, shortRuns;
    bool computed = true;
    ElementPoolScope pool;
    for (int r = 0; r < kRuns; ++r) {
        LoadBars(data, longBars, kLongBars, true);
        const double start = Now();
        computed = RunFormula(*formula) && computed;
        longRuns.push_back(Since(start) / kLongBars);
    }
    for (int r = 0; r < kRuns; ++r) {
        double total = 0;
        for (const std::vector<int32_t>& bars : shortBars) {
            LoadBars(data, bars, kShortBars, true);
            const double start = Now();
            computed = RunFormula(*formula) && computed;
            total += Since(start);
        }
        shortRuns.push_back(total / (static_cast<double>(shortBars.size()) * kShortBars));
    }
    *eL = Median(longRuns);
    *eS = Median(shortRuns);
    return computed;
}

// A formula's lines over the short series, pass after pass: each series loaded before its run
// (reload), or the first one alone, loaded once.
int LoopFormula(CZqDataSource& source, const std::vector<std::vector<int32_t>>& shortBars, const char* text,
                int passes, bool reload) {
    double ns = 0;
    std::unique_ptr<CExpression> formula = CompileFormula(text, &ns);
    if (formula == nullptr) return 1;
    ElementPoolScope pool;
    const size_t series = reload ? shortBars.size() : 1;
    LoadBars(source, shortBars[0], kShortBars, true);
    double evaluating = 0;
    for (int p = 0; p < passes; ++p)
        for (size_t k = 0; k < series; ++k) {
            if (reload) LoadBars(source, shortBars[k], kShortBars, true);
            const double start = Now();
            RunFormula(*formula);
            evaluating += Since(start);
        }
    std::printf("%.2f ns per bar\n", evaluating / (static_cast<double>(passes) * series * kShortBars));
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    ClockCost();  // calibrated before anything is timed
    // ZQ_FORMULA_NARROW=1: the two-bar SSE2 kernels even where the processor has AVX2, for a
    // side-by-side of both in one build.
    const char* narrow = std::getenv("ZQ_FORMULA_NARROW");
    if (narrow != nullptr && std::strcmp(narrow, "1") == 0) fused::UseWideKernels(false);
    std::printf("kernels: %s\n", fused::WideKernelsInUse() ? "AVX2, four bars at a time" : "SSE2, two bars at a time");
    // "screening": the screening workload alone.
    const bool screeningOnly = argc > 1 && std::strcmp(argv[1], "screening") == 0;
    CExpressionMap functions;
    RegisterBuiltinFunctions(&functions);
    SetSharedNameMaps(nullptr, &functions);

    if (argc > 1 && std::strcmp(argv[1], "compile") == 0) {
        // "compile [N [F]]": compiles F (the screening condition) over and over (for a profiler),
        // with no bars loaded: the compiler's check evaluates every statement over them.
        const int n = argc > 2 ? std::atoi(argv[2]) : 20000;
        const char* source = argc > 3 ? argv[3] : kScreening;
        const double start = Now();
        for (int i = 0; i < n; ++i) {
            double ns = 0;
            if (CompileFormula(source, &ns) == nullptr) return 1;
        }
        std::printf("compile: %.2f us each\n", Since(start) / n / 1000.0);
        return 0;
    }
    CZqDataSource source(nullptr, kSourceDailyDates);
    source.m_finance[9] = 1.0e6f;  // circulating shares for WINNER
    SetDefaultDataSources(&source, nullptr);
    if (argc > 1 && std::strcmp(argv[1], "screenloop") == 0) {
        const int passes = argc > 2 ? std::atoi(argv[2]) : 20;
        const int condition = argc > 3 ? std::atoi(argv[3]) : 0;
        const bool everyBar = argc > 4 && std::strcmp(argv[4], "every") == 0;
        const int result = ScreeningLoop(source, passes, condition, everyBar);
        SetDefaultDataSources(nullptr, nullptr);
        SetSharedNameMaps(nullptr, nullptr);
        DestroyMap(&functions, false);
        return result;
    }
    const std::vector<int32_t> longBars = RandomBars(kLongBars, 1);
    const PriceArrays longPrices = PricesOf(longBars);
    std::vector<std::vector<int32_t>> shortBars;
    std::vector<PriceArrays> shortPrices;
    for (int s = 0; s < kShortSeries; ++s) {
        shortBars.push_back(RandomBars(kShortBars, 100 + s));
        shortPrices.push_back(PricesOf(shortBars.back()));
    }
    // "shortloop F passes": F's lines over every short series, pass after pass (for a profiler);
    // "evalloop F passes": over the first one again and again, with no loading between (the
    // profiler then sees the evaluation alone).
    if (argc > 2 && std::strcmp(argv[1], "shortloop") == 0)
        return LoopFormula(source, shortBars, argv[2], argc > 3 ? std::atoi(argv[3]) : 100, true);
    if (argc > 2 && std::strcmp(argv[1], "evalloop") == 0)
        return LoopFormula(source, shortBars, argv[2], argc > 3 ? std::atoi(argv[3]) : 20000, false);
    if (argc > 1 && std::strcmp(argv[1], "rows") == 0) {
        // "rows F1 F2 ...": the engine's figures of each formula text (parts of a row, say).
        int failures = 0;
        for (int i = 2; i < argc; ++i) {
            double eL = 0, eS = 0;
            const bool ok = TimeFormula(argv[i], source, longBars, shortBars, &eL, &eS);
            std::printf("%9.2f %9.2f %6.2f  %s%s\n", eL, eS, Ratio(eS, eL), argv[i], ok ? "" : "  (failed)");
            if (!ok) ++failures;
        }
        SetDefaultDataSources(nullptr, nullptr);
        SetSharedNameMaps(nullptr, nullptr);
        DestroyMap(&functions, false);
        return failures == 0 ? 0 : 1;
    }
    std::vector<std::vector<double>> cOutputs;

    std::printf("ns per bar, median of %d alternating runs (a clock read of %.0f ns taken off each interval)\n", kRuns,
                ClockCost());
    std::printf("%-11s %8s | %-13s %9s %9s %6s %6s | %9s %9s %6s %6s %7s\n", "formula", "compile", "C routine",
                "engine 1M", "C 1M", "ratio", "floor", "eng 5kx250", "C 5kx250", "ratio", "floor", "5k/1M");
    int failures = 0;
    for (const BenchFormula& f : kFormulas) {
        if (screeningOnly) break;
        double compileUs = 0;
        // Compiled while the data source holds one security, as while a chart shows one: the
        // compiler's check evaluates every statement once over its 250 bars.
        LoadBars(source, shortBars[0], kShortBars, true);
        std::unique_ptr<CExpression> formula = CompileMedian(f.source, &compileUs);
        if (formula == nullptr) {
            std::printf("%-11s does not compile (%d errors)\n", f.title, GetCompileErrorCount());
            ++failures;
            continue;
        }
        std::vector<double> longRuns, shortRuns, cLong, cShort, floorLong, floorShort;
        bool computed = true;
        // The runs of a row hold one pool of element arrays, as a window recalculating its
        // lines or a screening over the market does.
        ElementPoolScope pool;
        for (int r = 0; r < kRuns; ++r) {
            LoadBars(source, longBars, kLongBars, true);
            double start = Now();
            computed = RunFormula(*formula) && computed;
            longRuns.push_back(Since(start) / kLongBars);
            if (f.counterpart != nullptr) {
                start = Now();
                f.counterpart(longPrices, cOutputs);
                cLong.push_back(Since(start) / kLongBars);
            }
            if (f.floor != nullptr) {
                start = Now();
                f.floor(longPrices, cOutputs);
                floorLong.push_back(Since(start) / kLongBars);
            }
        }
        for (int r = 0; r < kRuns; ++r) {
            double total = 0;
            for (int s = 0; s < kShortSeries; ++s) {
                LoadBars(source, shortBars[s], kShortBars, true);
                double start = Now();
                computed = RunFormula(*formula) && computed;
                total += Since(start);
            }
            shortRuns.push_back(total / (static_cast<double>(kShortSeries) * kShortBars));
            if (f.counterpart != nullptr) {
                total = 0;
                for (int s = 0; s < kShortSeries; ++s) {
                    double start = Now();
                    f.counterpart(shortPrices[s], cOutputs);
                    total += Since(start);
                }
                cShort.push_back(total / (static_cast<double>(kShortSeries) * kShortBars));
            }
            if (f.floor != nullptr) {
                total = 0;
                for (int s = 0; s < kShortSeries; ++s) {
                    double start = Now();
                    f.floor(shortPrices[s], cOutputs);
                    total += Since(start);
                }
                floorShort.push_back(total / (static_cast<double>(kShortSeries) * kShortBars));
            }
        }
        const double eL = Median(longRuns), eS = Median(shortRuns);
        const double cL = cLong.empty() ? 0 : Median(cLong), cS = cShort.empty() ? 0 : Median(cShort);
        const double fL = floorLong.empty() ? 0 : Median(floorLong), fS = floorShort.empty() ? 0 : Median(floorShort);
        std::printf("%-11s %6.1fus | %-13s %9.2f %9.2f %6.2f %6.2f | %9.2f %9.2f %6.2f %6.2f %7.2f%s\n", f.title,
                    compileUs, f.counterpartName, eL, cL, Ratio(eL, cL), Ratio(eL, fL), eS, cS, Ratio(eS, cS),
                    Ratio(eS, fS), Ratio(eS, eL), computed ? "" : "  (no valid series computed)");
        if (f.floor != nullptr)
            std::printf("%-11s %8s | %-13s %9.2f %9s %6s %6s | %9.2f %9s %6s %6s\n", "  floor", "", "bare C loop", fL,
                        "", "", "", fS, "", "", "");
        if (!computed) ++failures;
    }

    // The screening workload: one compiled condition over every security's bars, evaluated over
    // every bar and, as a screening does, over the last bar only; the two alternate.
    for (const ScreeningCondition& condition : kScreenings) {
        double compileUs = 0;
        std::unique_ptr<CExpression> screening = CompileMedian(condition.source, &compileUs);
        if (screening == nullptr) {
            std::printf("screening condition (%s) does not compile\n", condition.title);
            ++failures;
            continue;
        }
        ElementPoolScope pool;
        const int mismatches = ScreeningMismatches(*screening, source, shortBars, kShortBars);
        if (mismatches != 0) {
            std::printf("screening (%s): %d securities differ on their last bar from a full evaluation\n",
                        condition.title, mismatches);
            ++failures;
        }
        typedef bool (*Screen)(CExpression&, double*);
        const Screen modes[] = {&RunFormula, &ScreenFormula};
        std::vector<double> loading[2], evaluating[2];
        for (int r = 0; r < kRuns; ++r) {
            for (int m = 0; m < 2; ++m) {
                double load = 0, eval = 0;
                for (int s = 0; s < kShortSeries; ++s) {
                    double start = Now();
                    LendBars(source, shortBars[s], kShortBars);
                    load += Since(start);
                    const double mid = Now();
                    modes[m](*screening, nullptr);
                    source.ReturnLentBars();
                    eval += Since(mid);
                }
                loading[m].push_back(load / 1e6);
                evaluating[m].push_back(eval / 1e6);
            }
        }
        const char* names[] = {"every bar", "last bar"};
        for (int m = 0; m < 2; ++m) {
            const double l = Median(loading[m]), e = Median(evaluating[m]);
            std::printf("screening %dx%d, %s (%s): compile %.1fus, loading %.1f ms, evaluating %.1f ms, "
                        "total %.1f ms\n",
                        kShortSeries, kShortBars, condition.title, names[m], compileUs, l, e, l + e);
        }
    }
    SetDefaultDataSources(nullptr, nullptr);
    SetSharedNameMaps(nullptr, nullptr);
    DestroyMap(&functions, false);
    return failures == 0 ? 0 : 1;
}
