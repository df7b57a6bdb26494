// Selections and history scans over the demo market read from the local store, checked
// against evaluating each condition directly on each stock's bars.
#include <gtest/gtest.h>
#include <cmath>
#include <cstring>
#include <map>
#include <mutex>
#include <random>
#include <set>
#include <thread>
#include "CalcTestSupport.h"
#include "chartlib/indicators/CalcGroup.h"
#include "chartlib/indicators/CalcItem.h"
#include "chartlib/indicators/CalcNotices.h"
#include "chartlib/indicators/CalcStockItems.h"
#include "chartlib/indicators/CalcWorkers.h"
#include "chartlib/indicators/CodeMatches.h"
#include "datastore/LocalDataSource.h"
#include "formula/engine/BlockColumn.h"
#include "formula/engine/ElementPool.h"
#include "formula/engine/FormulaDataSources.h"
#include "formula/engine/FormulaMarkers.h"
#include "formula/engine/IndicatorLine.h"
#include "formula/engine/StockEvaluationLock.h"
#include "formula/engine/UnionCondition.h"
#include "formula/engine/UnionGroup.h"
#include "formula/engine/UnionItem.h"
#include "shared/market/ProgramFolders.h"

namespace {

constexpr int kDayPeriod = 6;
const char* const kScreening =
    "C>MA(C,5) AND MA(C,5)>MA(C,10) AND V>MA(V,5) AND CROSS(MA(C,5),MA(C,10)) AND C>REF(C,1);";

// The formula's last line over the first count bars: its value at the last bar.
double LastValueDirect(CExpression* formula, const BarBlock& bars, int count) {
    CZqDataSource source(nullptr, 0);
    source.SetBars(bars.data(), count, 1, 1, 0, 1000, 2, 0, false);
    ThreadDataSourceScope own(&source);
    CExpressionMap* lines = formula->GetVariableMap();
    std::vector<std::unique_ptr<IndicatorLine>> records;
    for (int i = 0; i < lines->GetOrderCount(); ++i) {
        records.push_back(std::make_unique<IndicatorLine>());
        static_cast<CValue*>(lines->GetOrderAt(i))->Calculate(records.back().get(), 0, 0, nullptr);
    }
    const IndicatorLine& last = *records.back();
    return last.count > 0 ? last.elements[last.count - 1].value : kInvalidValue;
}

bool HoldsDirect(CExpression* formula, const BarBlock& bars, int count) {
    const double v = LastValueDirect(formula, bars, count);
    return !IsInvalidValue(v) && v != 0.0;
}

std::unique_ptr<UnionItem> Condition(const char* name, int formulaKind, int kind, const char* line = "",
                                     const char* text2 = "", const char* text3 = "") {
    auto item = std::make_unique<UnionItem>();
    item->m_formulaName = name;
    item->m_formulaKind = formulaKind;
    item->m_period = kDayPeriod;
    item->m_comparison = static_cast<uint8_t>(kind);
    item->m_lineName = line;
    item->m_firstValue = text2;
    item->m_secondValue = text3;
    return item;
}

class ScreeningRun : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(DemoEnvironment::Get().Ready()) << "the demo market could not be written";
        for (StockEntry* stock : DemoEnvironment::Get().Stocks()) GetCalcState().range.Add(stock);
        request.range = &blocks;
        request.endDate = DemoEnvironment::Get().EndDate();
        screening = book.Add("SEL1", 2, kScreening);
        ASSERT_NE(nullptr, screening);
    }
    void TearDown() override {
        EXPECT_TRUE(WaitForCalcIdle());
        GetCalcState().request = nullptr;
        GetCalcState().window = nullptr;
        GetCalcState().range.RemoveAll();
        SetCalcLastBarsEnabled(true);
    }
    // Starts the request with the window as requesting window and waits for its end.
    void Run(CalcWindow& window) {
        GetCalcState().request = &request;
        GetCalcState().window = window.Handle();
        ASSERT_EQ(1, StartFormulaCalc());
        ASSERT_TRUE(WaitForCalcIdle());
    }
    const std::vector<StockEntry*>& Stocks() const { return DemoEnvironment::Get().Stocks(); }

    FormulaBook book;
    CExpression* screening = nullptr;
    CPtrArray blocks;
    CalcRequest request;
};

// With a column request every result waits for the window; without, results go ahead as
// notices, each with records of its own.
TEST_F(ScreeningRun, SelectionReportsEveryStockInOrderAndMatchesDirectEvaluation) {
    auto condition = Condition("SEL1", 2, 8);
    request.flags = kCalcSingle;
    request.condition = condition.get();
    BlockColumn close, volume;
    close.name = "收盘";
    volume.name = "成交量";
    CPtrArray columnList;
    columnList.Add(&close);
    columnList.Add(&volume);
    CalcColumnRequest columns;
    columns.columns = &columnList;
    std::set<StockEntry*> direct;
    for (StockEntry* stock : Stocks()) {
        const BarBlock bars = DemoDayBars(stock);
        if (!bars.empty() && HoldsDirect(screening, bars, static_cast<int>(bars.size()))) direct.insert(stock);
    }
    EXPECT_FALSE(direct.empty());
    for (const bool withColumns : {true, false}) {
        SCOPED_TRACE(withColumns ? "with columns" : "without columns");
        request.columns = withColumns ? &columns : nullptr;
        GetCalcState().columnCounter = 11400;
        CalcWindow window;
        Run(window);

        const int n = static_cast<int>(Stocks().size());
        const size_t first = withColumns ? 1 : 0;
        ASSERT_EQ(static_cast<size_t>(n) + first + 1, window.messages.size());
        if (withColumns) {
            const SeenMessage& named = window.messages.front();
            EXPECT_EQ(30u, named.code);
            EXPECT_EQ(11400, named.firstId);
            EXPECT_EQ(11402, named.endId);
            EXPECT_EQ((std::vector<CString>{"收盘", "成交量"}), named.columnNames);
        }
        EXPECT_EQ(kResetColumnId, GetCalcState().columnCounter);
        EXPECT_EQ(5u, window.messages.back().code);
        std::set<StockEntry*> matched;
        int matchedSoFar = 0;
        for (int i = 0; i < n; ++i) {
            const SeenMessage& m = window.messages[static_cast<size_t>(i) + first];
            ASSERT_TRUE(m.code == 4 || m.code == 99) << i;
            EXPECT_TRUE(m.inProcess);
            EXPECT_EQ(i, m.index);
            EXPECT_EQ(n, m.count);
            EXPECT_EQ(Stocks()[static_cast<size_t>(i)], m.item);
            if (m.code == 4) {
                EXPECT_EQ(++matchedSoFar, m.matchedSoFar);
                EXPECT_EQ(m.item, m.stock);
                matched.insert(m.stock);
                const BarBlock bars = DemoDayBars(m.stock);
                EXPECT_FLOAT_EQ(static_cast<float>(bars.back().date), m.snapshotDate);
                // Fields the condition never reads too: the source still holds the stock's bars.
                const BarRecord& last = bars.back();
                EXPECT_FLOAT_EQ(static_cast<float>(last.open / 1000.0), m.snapshot.open) << i;
                EXPECT_FLOAT_EQ(static_cast<float>(last.high / 1000.0), m.snapshot.high) << i;
                EXPECT_FLOAT_EQ(static_cast<float>(last.low / 1000.0), m.snapshot.low) << i;
                EXPECT_FLOAT_EQ(static_cast<float>(last.close / 1000.0), m.snapshot.close) << i;
            } else {
                EXPECT_EQ(matchedSoFar, m.matchedSoFar);
            }
            // Every match of one group has a snapshot: the array holds the matches so far.
            EXPECT_EQ(matchedSoFar, m.matchedStocks) << i;
        }
        EXPECT_EQ(direct, matched);
    }
    CalcWindow window;
    // A sender of another process is not read: the window's gate answers 0.
    CalcResult fake;
    EXPECT_EQ(0, SendMessageA(window.Handle(), g_msgCompileData, 4, reinterpret_cast<LPARAM>(&fake)));
}

// Another scanning thread (an alert scan's or a history scan's evaluation) loading its own stock
// into the shared calculation source between a selection's evaluation of a stock and its match
// snapshot: the snapshot still shows the selected stock's bar.
struct Interleaver {
    std::mt19937 random{20261230};
    std::map<const StockEntry*, BarBlock> bars;
    std::vector<StockEntry*> stocks;
    UnionItem* condition = nullptr;
    int loads = 0;

    static Interleaver* current;
    static void Hook(const StockEntry* selected) { current->LoadAnother(selected); }

    void LoadAnother(const StockEntry* selected) {
        const int choice = static_cast<int>(random() % 4);
        if (choice == 0) return;  // no other load this time
        StockEntry* other = nullptr;
        while (other == nullptr || other->GetCode() == selected->GetCode() || bars[other].empty())
            other = stocks[random() % stocks.size()];
        // Lent and given back within its lock as the alert and history scans do, or copied.
        const ItemBarsLoan loan = choice == 3 ? ItemBarsLoan::kCopied : ItemBarsLoan::kForTheEvaluation;
        std::thread scan([&] {
            ElementPoolScope pool;  // as the scanning threads set themselves up
            ThreadDataSourceScope own(GetCalcDataSource());
            CalcItem item(condition, false);
            item.SetPeriod(kDayPeriod);
            item.SetStockKey(other->key);
            item.bars = bars[other];
            RunItemOverBars(item, other, 0, static_cast<int>(item.bars.size()), false, nullptr, loan);
        });
        scan.join();
        ++loads;
    }
};
Interleaver* Interleaver::current = nullptr;

TEST_F(ScreeningRun, SnapshotShowsTheSelectedStocksBarWhenAnotherThreadLoadsBetween) {
    auto condition = Condition("SEL1", 2, 8);
    auto scanCondition = Condition("SEL1", 2, 8);
    request.flags = kCalcSingle | kCalcAllBars;  // every matching bar of a stock is a candidate
    request.condition = condition.get();
    Interleaver interleaver;
    interleaver.condition = scanCondition.get();
    interleaver.stocks = Stocks();
    for (StockEntry* stock : Stocks()) interleaver.bars[stock] = DemoDayBars(stock);
    Interleaver::current = &interleaver;
    SetSelectionSnapshotHook(&Interleaver::Hook);
    int checked = 0;
    for (int round = 0; round < 4; ++round) {
        SCOPED_TRACE(round);
        CalcWindow window;
        Run(window);
        for (const SeenMessage& m : window.messages) {
            if (m.code != 4) continue;
            const BarBlock& bars = interleaver.bars[m.stock];
            const BarRecord* bar = nullptr;
            for (const BarRecord& b : bars)
                if (static_cast<float>(b.date) == m.snapshotDate) bar = &b;
            ASSERT_NE(nullptr, bar) << m.stock->GetCode() << " " << m.snapshotDate;
            EXPECT_FLOAT_EQ(static_cast<float>(bar->open / 1000.0), m.snapshot.open) << m.stock->GetCode();
            EXPECT_FLOAT_EQ(static_cast<float>(bar->high / 1000.0), m.snapshot.high) << m.stock->GetCode();
            EXPECT_FLOAT_EQ(static_cast<float>(bar->low / 1000.0), m.snapshot.low) << m.stock->GetCode();
            EXPECT_FLOAT_EQ(static_cast<float>(bar->close / 1000.0), m.snapshot.close) << m.stock->GetCode();
            ++checked;
        }
    }
    SetSelectionSnapshotHook(nullptr);
    Interleaver::current = nullptr;
    EXPECT_GT(checked, 8);
    EXPECT_GT(interleaver.loads, checked / 2);
}

// A stock's bars of the period as the selection reads them for an item.
BarBlock ItemBars(const StockEntry* stock, int period) {
    static LocalDataSource source;
    CalcItem item(nullptr, false);
    item.SetPeriod(period);
    item.SetStockKey(stock->key);
    uint8_t packet[40];
    BuildItemBarPacket(item, packet);
    return source.ReadBars(packet, &item.body, kBarsWholeFile, 0);
}

// One group of two items over different bars, the day's and the week's, one holding and one
// not: each match's snapshot is the last bar of the item that matched, though the week item's
// bars were loaded last.
TEST_F(ScreeningRun, SnapshotOfAGroupIsTheBarOfTheItemThatMatched) {
    constexpr int kWeekPeriod = 7;
    ASSERT_NE(nullptr, book.Add("HOLDS", 2, "C>0;"));
    ASSERT_NE(nullptr, book.Add("NEVER", 2, "C<0;"));
    for (const int matching : {kDayPeriod, kWeekPeriod}) {
        SCOPED_TRACE(matching);
        UnionCondition combined;
        auto* group = new UnionGroup;
        group->m_allFlag = 0;  // one item suffices
        for (const int period : {kDayPeriod, kWeekPeriod}) {
            auto item = Condition(period == matching ? "HOLDS" : "NEVER", 2, 8);
            item->m_period = period;
            group->AddItem(item.release());
        }
        combined.AddGroup(group);
        request.flags = kCalcCombined;
        request.combined = &combined;
        CalcWindow window;
        Run(window);
        int checked = 0, lastMatched = -1;
        for (const SeenMessage& m : window.messages) {
            if (m.code == 4 || m.code == 99) lastMatched = m.matchedStocks;
            if (m.code != 4) continue;
            const BarBlock bars = ItemBars(m.stock, matching);
            const BarBlock other = ItemBars(m.stock, matching == kDayPeriod ? kWeekPeriod : kDayPeriod);
            ASSERT_FALSE(bars.empty());
            ASSERT_NE(bars.size(), other.size()) << "the two items' bars would not tell one from the other";
            const BarRecord& last = bars.back();
            EXPECT_FLOAT_EQ(static_cast<float>(last.date), m.snapshotDate) << m.stock->GetCode();
            EXPECT_FLOAT_EQ(static_cast<float>(last.open / 1000.0), m.snapshot.open) << m.stock->GetCode();
            EXPECT_FLOAT_EQ(static_cast<float>(last.high / 1000.0), m.snapshot.high) << m.stock->GetCode();
            EXPECT_FLOAT_EQ(static_cast<float>(last.close / 1000.0), m.snapshot.close) << m.stock->GetCode();
            ++checked;
        }
        int withBars = 0;
        for (StockEntry* stock : Stocks()) withBars += ItemBars(stock, matching).empty() ? 0 : 1;
        EXPECT_GT(checked, 8);
        EXPECT_EQ(withBars, checked) << "every stock with bars holds C>0";
        EXPECT_EQ(checked, lastMatched) << "each match has its snapshot";
    }
}

// Matched stocks and their match dates (from the code map) of one selection.
std::map<std::string, std::vector<int32_t>> MatchesOf(const std::vector<StockEntry*>& stocks) {
    std::map<std::string, std::vector<int32_t>> out;
    for (StockEntry* stock : stocks)
        if (const std::vector<CalcMatch>* list = FindCodeMatches(stock->key)) {
            std::string key(reinterpret_cast<const char*>(&stock->key), sizeof(StockKey));
            for (const CalcMatch& m : *list) out[key].push_back(m.date);
        }
    return out;
}

TEST_F(ScreeningRun, LastBarsGiveTheSameMatchesAsEveryBar) {
    ASSERT_NE(nullptr, book.Add("MA5", 1, "MA(C,5);"));
    ASSERT_NE(nullptr, book.Add("TWO", 1, "A:MA(C,5);B:MA(C,10);"));
    ASSERT_NE(nullptr, book.Add("RSX", 1, "LC:=REF(C,1);SMA(MAX(C-LC,0),6,1)/SMA(ABS(C-LC),6,1)*100;"));
    ASSERT_NE(nullptr, book.Add("UPV", 8, "C>REF(C,1) AND V>REF(V,1);"));
    std::vector<std::unique_ptr<UnionItem>> conditions;
    conditions.push_back(Condition("SEL1", 2, 8));
    conditions.push_back(Condition("MA5", 1, 0, "", "10"));
    conditions.push_back(Condition("TWO", 1, 4, "A", "B"));
    conditions.push_back(Condition("RSX", 1, 3, "", "30", "70"));
    conditions.push_back(Condition("UPV", 8, 10));
    int nonEmpty = 0;
    int64_t lastBarRuns[2] = {};
    for (const auto& condition : conditions) {
        request.flags = kCalcSingle | kCalcKeepCodeMatches;
        request.condition = condition.get();
        std::map<std::string, std::vector<int32_t>> runs[2];
        for (int full = 0; full < 2; ++full) {
            SetCalcLastBarsEnabled(full == 0);
            CalcWindow window;
            const int64_t before = CountCalcLastBarsRuns();
            Run(window);
            lastBarRuns[full] += CountCalcLastBarsRuns() - before;
            runs[full] = MatchesOf(Stocks());
            EXPECT_EQ(static_cast<int>(runs[full].size()), window.Count(4)) << condition->m_formulaName;
        }
        EXPECT_EQ(runs[0], runs[1]) << condition->m_formulaName;
        nonEmpty += !runs[0].empty();
    }
    EXPECT_GE(nonEmpty, 4);
    // Four of the five read the formula's last line only.
    EXPECT_GE(lastBarRuns[0], static_cast<int64_t>(4 * Stocks().size() * 9 / 10));
    EXPECT_EQ(0, lastBarRuns[1]);
}

TEST_F(ScreeningRun, ChartOfTheApplicationThreadKeepsItsValuesDuringARun) {
    auto condition = Condition("SEL1", 2, 8);
    request.flags = kCalcSingle | kCalcAllBars;  // every bar: a longer run
    request.condition = condition.get();
    const std::vector<BarRecord> chartBars = MakeBars({4000, 4100, 4200, 4300});
    CZqDataSource chart(nullptr, 0);
    chart.SetBars(chartBars.data(), 4, 1, 1, 0, 1000, 2, 0, false);
    SetEngineDataSource(&chart);
    CExpression series;
    series.SetName("CHARTC");
    series.SetSource("C*2;");
    ASSERT_EQ(-1, series.Compile());
    CalcWindow window;
    GetCalcState().request = &request;
    GetCalcState().window = window.Handle();
    ASSERT_EQ(1, StartFormulaCalc());
    int evaluations = 0, wrong = 0;
    const DWORD start = GetTickCount();
    while (GetCalcState().state.load() != kCalcIdle && GetTickCount() - start < 60000) {
        IndicatorLine line;
        static_cast<CValue*>(series.GetVariableMap()->GetOrderAt(0))->Calculate(&line, 0, 0, nullptr);
        ++evaluations;
        if (line.count != 4 || std::fabs(line.elements[3].value - 8.6) > 1e-9) ++wrong;
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
    }
    SetEngineDataSource(nullptr);
    ASSERT_TRUE(WaitForCalcIdle());
    EXPECT_GT(evaluations, 10);
    EXPECT_EQ(0, wrong);
    EXPECT_EQ(1, window.Count(5));
}

TEST_F(ScreeningRun, DestroyedWindowGetsNothingMoreAndTheRunEnds) {
    auto condition = Condition("SEL1", 2, 8);
    request.flags = kCalcSingle;
    request.condition = condition.get();
    CalcWindow window;
    window.destroyAfter = 3;
    Run(window);
    EXPECT_EQ(3u, window.messages.size());
    EXPECT_EQ(kCalcIdle, GetCalcState().state.load());
}

TEST_F(ScreeningRun, StopEndsTheRunWithItsEndMessage) {
    auto condition = Condition("SEL1", 2, 8);
    request.flags = kCalcSingle;
    request.condition = condition.get();
    CalcWindow window;
    window.onMessage = [](const SeenMessage& m) {
        if ((m.code == 4 || m.code == 99) && m.index == 2) GetCalcState().state.store(kCalcStopRequested);
    };
    Run(window);
    size_t results = 0;
    for (const SeenMessage& m : window.messages) results += m.code == 4 || m.code == 99;
    // Results go ahead of the window by at most one batch of notices.
    EXPECT_GE(results, 3u);
    EXPECT_LE(results, 3u + CalcNotices::kBatch);
    EXPECT_LT(results, Stocks().size());
    ASSERT_FALSE(window.messages.empty());
    EXPECT_EQ(5u, window.messages.back().code);
    // The stopped run's items go with its groups: the shared source reads none of their bars.
    ASSERT_NE(nullptr, GetCalcDataSource());
    EXPECT_FALSE(GetCalcDataSource()->HoldsLentBars());
}

// A stop that comes inside the group loop, at a known stock, group and item: what the selection's
// thread saw there and when it stopped, the groups' items still holding the stock's bars.
struct StopPoint {
    int stock, group;
};
struct GroupLoopStop {
    static GroupLoopStop* current;
    StopPoint at{};
    bool lentAtStop = false;     // the stop point is one where the stock's bars are lent
    bool stopped = false;
    int stoppedStock = -1, stoppedGroup = -1;
    bool lentAfterStop = true;
    bool recordsAfterStop = true;
    // Per series key after the stop: elements that are valid, and valid ones that are not the
    // stopped stock's own bar (the prices and the date).
    int valid[kSeriesNetValue + 1] = {}, wrong[kSeriesNetValue + 1] = {}, count[kSeriesNetValue + 1] = {};
    const std::vector<StockEntry*>* stocks = nullptr;

    static void Hook(SelectionStep step, int stock, int group, int) { current->Step(step, stock, group); }
    void Step(SelectionStep step, int stock, int group) {
        CZqDataSource* source = GetCalcDataSource();
        if (step == SelectionStep::kItemEvaluated) {
            if (stock != at.stock || group != at.group) return;
            lentAtStop = source->HoldsLentBars();
            GetCalcState().state.store(kCalcStopRequested);
            return;
        }
        stopped = true;
        stoppedStock = stock;
        stoppedGroup = group;
        const BarBlock real = DemoDayBars((*stocks)[static_cast<size_t>(stock)]);
        std::lock_guard<std::mutex> hold(GetStockEvaluationLock());
        lentAfterStop = source->HoldsLentBars();
        recordsAfterStop = source->m_pBarRecords != nullptr;
        // The items' bars are about to be freed: overwritten as a reuse of their memory would. A
        // source still reading them would show the poison.
        for (INT_PTR g = 0; g < GetCalcState().groups.GetSize(); ++g)
            for (auto& item : static_cast<CalcGroup*>(GetCalcState().groups.GetAt(g))->items)
                for (BarRecord& bar : item->bars) std::memset(&bar, 0x5A, sizeof bar);
        for (WORD key = kSeriesOpen; key <= kSeriesNetValue; ++key) {
            const CalcValue* series = source->LookupSeries(key);
            count[key] = series != nullptr ? source->GetSeriesCount(key) : 0;
            for (int i = 0; i < count[key]; ++i) {
                if (IsInvalidValue(series[i].value)) continue;
                ++valid[key];
                if (static_cast<size_t>(i) >= real.size()) {
                    ++wrong[key];
                    continue;
                }
                const BarRecord& bar = real[static_cast<size_t>(i)];
                const double own = key == kSeriesOpen    ? bar.open / 1000.0
                                   : key == kSeriesHigh  ? bar.high / 1000.0
                                   : key == kSeriesLow   ? bar.low / 1000.0
                                   : key == kSeriesClose ? bar.close / 1000.0
                                   : key == kSeriesDate  ? static_cast<double>(bar.date)
                                                         : series[i].value;
                wrong[key] += std::fabs(series[i].value - own) > 1e-6;
            }
        }
    }
};
GroupLoopStop* GroupLoopStop::current = nullptr;

// Two groups of one item each: a stop after an item's evaluation leaves the stock's bars lent to
// the shared source, and the run's groups, its items and their bars go once it ends. The source
// gives the loan back first; the stocks finished before the stop keep their results.
TEST_F(ScreeningRun, StopInsideTheGroupLoopReturnsTheLoanAndKeepsTheFinishedResults) {
    ASSERT_NE(nullptr, book.Add("UP3", 2, "C>REF(C,1) AND REF(C,1)>REF(C,2);"));
    UnionCondition combined;
    for (const char* name : {"SEL1", "UP3"}) {
        auto* group = new UnionGroup;
        group->m_allFlag = 0;
        group->AddItem(Condition(name, 2, 8).release());
        combined.AddGroup(group);
    }
    request.flags = kCalcCombined | kCalcKeepCodeMatches;
    request.combined = &combined;
    CalcWindow whole;
    Run(whole);
    const std::map<std::string, std::vector<int32_t>> allMatches = MatchesOf(Stocks());
    ASSERT_EQ(Stocks().size() + 1, whole.messages.size());

    const int n = static_cast<int>(Stocks().size());
    for (const StopPoint at : {StopPoint{0, 0}, StopPoint{3, 1}, StopPoint{n / 2, 0}}) {
        SCOPED_TRACE(testing::Message() << "stock " << at.stock << " group " << at.group);
        GroupLoopStop stop;
        stop.at = at;
        stop.stocks = &Stocks();
        GroupLoopStop::current = &stop;
        SetSelectionStepHook(&GroupLoopStop::Hook);
        CalcWindow window;
        Run(window);
        SetSelectionStepHook(nullptr);
        GroupLoopStop::current = nullptr;

        ASSERT_TRUE(stop.lentAtStop) << "the stop point lends nothing: the test would prove nothing";
        ASSERT_TRUE(stop.stopped);
        EXPECT_EQ(at.stock, stop.stoppedStock);
        EXPECT_EQ(at.group, stop.stoppedGroup);
        EXPECT_FALSE(stop.lentAfterStop);
        EXPECT_FALSE(stop.recordsAfterStop);
        // No condition reads the open, high or low: never converted, they read as invalid bars,
        // not as the freed records. What the evaluation converted is the stock's own.
        for (const WORD key : {kSeriesOpen, kSeriesHigh, kSeriesLow}) {
            EXPECT_GT(stop.count[key], 0) << key;
            EXPECT_EQ(0, stop.valid[key]) << key;
        }
        EXPECT_GT(stop.valid[kSeriesClose], 0);
        for (WORD key = kSeriesOpen; key <= kSeriesNetValue; ++key) EXPECT_EQ(0, stop.wrong[key]) << key;

        // The finished stocks' results, as the whole run gave them; none for the stopped one.
        ASSERT_EQ(static_cast<size_t>(at.stock) + 1, window.messages.size());
        for (int i = 0; i < at.stock; ++i) {
            const SeenMessage& m = window.messages[static_cast<size_t>(i)];
            const SeenMessage& w = whole.messages[static_cast<size_t>(i)];
            EXPECT_EQ(w.code, m.code) << i;
            EXPECT_EQ(i, m.index);
            EXPECT_EQ(w.matchedSoFar, m.matchedSoFar) << i;
            EXPECT_EQ(w.stock, m.stock) << i;
        }
        EXPECT_EQ(5u, window.messages.back().code);
        std::map<std::string, std::vector<int32_t>> finished;
        for (int i = 0; i < at.stock; ++i) {
            const StockEntry* stock = Stocks()[static_cast<size_t>(i)];
            const std::string key(reinterpret_cast<const char*>(&stock->key), sizeof(StockKey));
            if (allMatches.count(key)) finished[key] = allMatches.at(key);
        }
        EXPECT_EQ(finished, MatchesOf(Stocks()));
        EXPECT_FALSE(GetCalcDataSource()->HoldsLentBars());
    }
}

TEST_F(ScreeningRun, HistoryScanWritesOneSectionPerFormulaWithTheHitCodes) {
    ASSERT_NE(nullptr, book.Add("UP3", 2, "C>REF(C,1) AND REF(C,1)>REF(C,2);"));
    const CString path = GetFolderPath(4) + "IntelligentSelect.ini";
    DeleteFileA(path);
    EXPECT_EQ(0, WriteIntelligentSelectKey("SEL1", "OLD001"));  // only creates the file
    EXPECT_NE(INVALID_FILE_ATTRIBUTES, GetFileAttributesA(path));
    EXPECT_EQ(1, WriteIntelligentSelectKey("SEL1", "OLD001"));
    EXPECT_EQ(1, WriteIntelligentSelectKey("OTHER", "KEEP01"));

    UnionCondition combined;
    auto* group = new UnionGroup;
    group->m_allFlag = 0;  // one item suffices
    group->AddItem(Condition("SEL1", 2, 8).release());
    group->AddItem(Condition("UP3", 2, 8).release());
    combined.AddGroup(group);
    request.flags = kCalcHistoryScan | kCalcCombined;
    request.combined = &combined;
    request.daySpan = 0;
    CalcWindow window;
    Run(window);
    const size_t n = Stocks().size();
    ASSERT_EQ(n + 1, window.messages.size());
    for (size_t i = 0; i < n; ++i) {
        EXPECT_EQ(4u, window.messages[i].code);
        EXPECT_EQ(static_cast<int>(i), window.messages[i].index);
        EXPECT_FALSE(window.messages[i].hasDetail);
    }
    for (const char* name : {"SEL1", "UP3"}) {
        CExpression* formula = std::strcmp(name, "SEL1") == 0 ? screening : nullptr;
        if (formula == nullptr) {
            CObject* object = nullptr;
            ASSERT_TRUE(LookupFormula(&book.Map(), name, 2, object));
            formula = static_cast<CValue*>(object)->GetExpression();
        }
        std::set<std::string> expected;
        for (StockEntry* stock : Stocks()) {
            const BarBlock bars = DemoDayBars(stock);
            const int used = FindBarAtOrAfter(request.endDate, 0, bars.data(), static_cast<int>(bars.size()));
            if (used >= 1 && HoldsDirect(formula, bars, used)) expected.insert(std::string(stock->key.code, 6));
        }
        char keys[65536] = {};
        GetPrivateProfileStringA(name, nullptr, "", keys, sizeof keys, path);
        std::set<std::string> written;
        for (const char* k = keys; *k; k += std::strlen(k) + 1) {
            EXPECT_EQ(6u, std::strlen(k)) << k;
            written.insert(k);
        }
        EXPECT_FALSE(expected.empty()) << name;
        EXPECT_EQ(expected, written) << name;
    }
    char kept[64] = {};
    GetPrivateProfileStringA("OTHER", nullptr, "", kept, sizeof kept, path);
    EXPECT_STREQ("KEEP01", kept);
}

}  // namespace
