// The technical sort over the demo market: the window each stock's statistic columns see, the
// text and number answers, and the indicators' line columns.
#include <gtest/gtest.h>
#include <cmath>
#include "CalcTestSupport.h"
#include "chartlib/indicators/CalcNotices.h"
#include "chartlib/indicators/CalcWorkers.h"
#include "datastore/LocalDataSource.h"
#include "formula/engine/BlockColumn.h"
#include "formula/engine/ExprNode.h"
#include "formula/engine/FormulaArgs.h"
#include "formula/engine/FormulaMarkers.h"
#include "formula/engine/FormulaOpCodes.h"
#include "formula/engine/FormulaSeries.h"
#include "formula/engine/FunExpresion.h"
#include "formula/engine/UnionItem.h"

namespace {

// What the probe column saw at each call: its first argument and the bar it was asked for.
struct ProbeCall {
    double firstArgument = 0;
    // Stays -1 when the routine is called without a series, so a test comparing bars also notices
    // a call that had none.
    int32_t bar = -1;
    int32_t bars = 0;
};
// Grows by one entry per probe call. SetUp empties it, and a test that runs more than once clears
// it before each run so that index 0 is that run's first call.
std::vector<ProbeCall> g_calls;
int g_probeStatus = -10000;
double g_probeAnswer = 0;  // added to the bar index

// Evaluates the argument at call time rather than reading the node, so the record shows what the
// run had put there. The answer is g_probeAnswer plus the bar: with g_probeAnswer 0 and bar 30 the
// column's value is 30, which lets a test tell from the result message alone which bar was asked
// for.
CalcValue ProbeRoutine(CExpression* formula, FormulaArgs* args, FormulaSeries* series, int* status) {
    ProbeCall call;
    if (args != nullptr && args->GetCount() > 0) call.firstArgument = formula->Evaluate(args->GetAt(0), series);
    call.bar = series != nullptr ? series->barIndex : -1;
    if (CZqDataSource* source = formula->GetActiveDataSource()) call.bars = source->m_barCount;
    g_calls.push_back(call);
    *status = g_probeStatus;
    return CalcValue(g_probeAnswer + call.bar);
}

// Owns the whole chain the request points into: request, columns, columnList, probe, argument. The
// calculation works on these members through pointers, so it must be idle before the fixture is
// destroyed.
class TechSortRun : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure here makes gtest skip the test body but still call TearDown.
        ASSERT_TRUE(DemoEnvironment::Get().Ready()) << "the demo market could not be written";
        g_calls.clear();
        g_probeStatus = -10000;
        g_probeAnswer = 0;
        argument.operation = kOpConstant;
        // A starting value for the day span test to see replaced by the window length.
        argument.number = 99;
        probe.name = "探针";
        probe.routine = &function;
        probe.arguments = new CPtrArray;
        probe.arguments->Add(&argument);
        columnList.Add(&probe);
        columns.columns = &columnList;
        request.flags = kCalcTechSort;
        // The block list stays empty; Run puts the stocks straight into the calculation state's
        // range.
        request.range = &blocks;
        request.endDate = DemoEnvironment::Get().EndDate();
        request.columns = &columns;
    }
    void TearDown() override {
        // The wait comes first because a running calculation may still use the request and window
        // that the next lines take away. The state outlives the test, so without the reset it
        // would keep pointers to destroyed objects.
        EXPECT_TRUE(WaitForCalcIdle());
        GetCalcState().request = nullptr;
        GetCalcState().window = nullptr;
        GetCalcState().range.RemoveAll();
    }
    // Does one whole run: replaces the range, hooks up request and window, starts, and returns
    // once the calculation is idle, so the caller can read g_calls and the window's messages
    // directly. A failed ASSERT in here leaves only this helper, not the test that called it.
    void Run(CalcWindow& window, const std::vector<StockEntry*>& stocks) {
        GetCalcState().range.RemoveAll();
        for (StockEntry* stock : stocks) GetCalcState().range.Add(stock);
        GetCalcState().request = &request;
        GetCalcState().window = window.Handle();
        ASSERT_EQ(1, StartFormulaCalc());
        ASSERT_TRUE(WaitForCalcIdle());
    }
    // The results (4) in order.
    static std::vector<SeenMessage> Results(const CalcWindow& window) {
        std::vector<SeenMessage> out;
        for (const SeenMessage& m : window.messages)
            if (m.code == 4) out.push_back(m);
        return out;
    }
    // Gives the first stock with enough day bars, or null if there is none, which is why callers
    // assert on it before use.
    StockEntry* StockWithBars(size_t minimum) {
        for (StockEntry* stock : DemoEnvironment::Get().Stocks())
            if (DemoDayBars(stock).size() >= minimum) return stock;
        return nullptr;
    }

    CFunExpresion function{65535, "PROBE", 1, &ProbeRoutine};
    ExprNode argument;
    BlockColumn probe;
    CPtrArray columnList;
    CalcColumnRequest columns;
    CPtrArray blocks;
    CalcRequest request;
};

TEST_F(TechSortRun, DaySpanSetsTheFirstArgumentToTheWindowLength) {
    StockEntry* stock = StockWithBars(20);
    ASSERT_NE(nullptr, stock);
    const BarBlock bars = DemoDayBars(stock);
    const int n = static_cast<int>(bars.size());
    const int end = FindBarByDate(request.endDate, 0, bars.data(), n, 0);
    // Keeps bars in front of the end bar, so that a five-day window and one starting at bar 1 are
    // different windows.
    ASSERT_GT(end, 5);
    struct Case {
        int32_t daySpan;
        int expectedLength;
    };
    const int start5 = FindBarByDate(PackedDateLessDays(request.endDate, 5), 0, bars.data(), n, 1);
    // A start at bar 2 or later keeps the first case on the plain count, end - start + 1; a start
    // at bar 1 is the special case tested second.
    ASSERT_GE(start5, 2);
    // With the end at bar 30 and the five-day start at bar 27, the first case expects 30 - 27 + 1
    // = 4. The second starts at bar 1 but expects 31 rather than 30, because the start is taken as
    // bar 0.
    const Case cases[] = {
        {5, end - start5 + 1},
        // The window starts at bar 1, which counts as 0.
        {DaysBetweenPackedDates(bars[1].date, request.endDate), end + 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.daySpan);
        g_calls.clear();
        request.daySpan = c.daySpan;
        CalcWindow window;
        Run(window, {stock});
        ASSERT_EQ(1u, g_calls.size());
        EXPECT_EQ(c.expectedLength, g_calls[0].firstArgument);
        EXPECT_EQ(end, g_calls[0].bar);
        EXPECT_EQ(end + 1, g_calls[0].bars) << "the bars through the end bar are loaded";
        const std::vector<SeenMessage> results = Results(window);
        ASSERT_EQ(1u, results.size());
        ASSERT_EQ(1u, results[0].tableValues.size());
        // The probe answered bar + 0, so the end bar's index must come back as the value in table
        // 0, the statistic columns' table.
        EXPECT_EQ(static_cast<double>(end), results[0].tableValues[0].at(kResetColumnId));
    }
    // Without a day span the argument is left as it is.
    g_calls.clear();
    request.daySpan = 0;
    // Set afresh, so that a length written by the runs above cannot pass for an argument left
    // alone.
    argument.number = 42;
    CalcWindow window;
    Run(window, {stock});
    ASSERT_EQ(1u, g_calls.size());
    EXPECT_EQ(42, g_calls[0].firstArgument);
}

TEST_F(TechSortRun, EndDateAfterTheLastBarNeedsTheOnOrAfterFlag) {
    StockEntry* stock = StockWithBars(10);
    ASSERT_NE(nullptr, stock);
    const BarBlock bars = DemoDayBars(stock);
    // Taking away -10 days gives a date ten days after the last bar, so no bar lies on or after
    // it.
    request.endDate = PackedDateLessDays(bars.back().date, -10);
    for (const bool onOrAfter : {true, false}) {
        SCOPED_TRACE(onOrAfter);
        g_calls.clear();
        // The | works on int, hence the cast back to the 16-bit flags field.
        request.flags = static_cast<uint16_t>(kCalcTechSort | (onOrAfter ? kCalcSortFirstOnOrAfter : 0));
        CalcWindow window;
        Run(window, {stock});
        const std::vector<SeenMessage> results = Results(window);
        ASSERT_EQ(1u, results.size()) << "the stock is reported either way";
        EXPECT_EQ(stock, results[0].item);
        if (onOrAfter) {
            ASSERT_EQ(1u, g_calls.size());
            // With the flag the run falls back to the last bar the stock has.
            EXPECT_EQ(static_cast<int>(bars.size()) - 1, g_calls[0].bar);
            EXPECT_EQ(1u, results[0].tableValues[0].count(kResetColumnId));
        } else {
            EXPECT_TRUE(g_calls.empty());
            EXPECT_EQ(0u, results[0].tableValues[0].count(kResetColumnId)) << "no values";
        }
    }
}

TEST_F(TechSortRun, WholeNumberStatusStoresTextOnly) {
    StockEntry* stock = StockWithBars(10);
    ASSERT_NE(nullptr, stock);
    g_probeStatus = -30000;
    g_probeAnswer = 12345.6;
    CalcWindow window;
    Run(window, {stock});
    const std::vector<SeenMessage> results = Results(window);
    ASSERT_EQ(1u, results.size());
    ASSERT_EQ(1u, g_calls.size());
    CString expected;
    // Rounds to a whole number: at bar 9 the answer is 12354.6 and the expected text is "12355".
    expected.Format("%.0f", 12345.6 + g_calls[0].bar);
    EXPECT_EQ(expected, results[0].tableTexts[0].at(kResetColumnId));
    const auto& values = results[0].tableValues[0];
    const auto found = values.find(kResetColumnId);
    // Both a missing entry and one holding the invalid marker count as no number.
    EXPECT_TRUE(found == values.end() || IsInvalidValue(found->second));
}

TEST_F(TechSortRun, WithoutColumnRequestEveryStockIsReportedWithNoTables) {
    request.columns = nullptr;
    // Needs at least five stocks in the demo market; the iterator range is not checked.
    std::vector<StockEntry*> stocks(DemoEnvironment::Get().Stocks().begin(), DemoEnvironment::Get().Stocks().begin() + 5);
    CalcWindow window;
    Run(window, stocks);
    const std::vector<SeenMessage> results = Results(window);
    ASSERT_EQ(5u, results.size());
    for (size_t i = 0; i < results.size(); ++i) {
        EXPECT_EQ(static_cast<int>(i), results[i].index);
        EXPECT_EQ(5, results[i].count);
        EXPECT_EQ(stocks[i], results[i].item);
        // The tables pointer is still delivered, but the list behind it is empty.
        EXPECT_TRUE(results[i].hasTables);
        EXPECT_TRUE(results[i].tableValues.empty());
    }
    EXPECT_EQ(5u, window.messages.back().code);
    EXPECT_TRUE(g_calls.empty());
}

// Ids run on without gaps and the end id is exclusive. The probe takes kResetColumnId, TWOL's two
// lines the next two ids, and ONEL's single line the one after, so TWOL covers +1 up to but not
// including +3.
TEST_F(TechSortRun, IndicatorsGetTheirOwnTablesAndFollowingColumnIds) {
    FormulaBook book;
    ASSERT_NE(nullptr, book.Add("TWOL", 1, "A:C;B:C*2;"));
    ASSERT_NE(nullptr, book.Add("ONEL", 1, "X:O;"));
    UnionItem first, second;
    first.m_formulaName = "TWOL";
    first.m_formulaKind = 1;
    second.m_formulaName = "ONEL";
    second.m_formulaKind = 1;
    CPtrArray formulas;
    formulas.Add(&first);
    formulas.Add(&second);
    columns.formulas = &formulas;
    StockEntry* stock = StockWithBars(10);
    ASSERT_NE(nullptr, stock);
    CalcWindow window;
    // The same stock twice makes two results, which shows that the column names are sent per
    // indicator and not per stock.
    Run(window, {stock, stock});
    std::vector<SeenMessage> named;
    for (const SeenMessage& m : window.messages)
        if (m.code == 30) named.push_back(m);
    ASSERT_EQ(3u, named.size()) << "the statistic columns, then each indicator once";
    EXPECT_EQ(kResetColumnId, named[0].firstId);
    EXPECT_EQ(kResetColumnId + 1, named[0].endId);
    EXPECT_EQ(kResetColumnId + 1, named[1].firstId);
    EXPECT_EQ(kResetColumnId + 3, named[1].endId);
    EXPECT_EQ((std::vector<CString>{"TWOL.A", "TWOL.B"}), named[1].columnNames);
    EXPECT_EQ(kResetColumnId + 3, named[2].firstId) << "follows the first indicator's last id";
    EXPECT_EQ(kResetColumnId + 4, named[2].endId);
    EXPECT_EQ((std::vector<CString>{"ONEL.X"}), named[2].columnNames);
    const std::vector<SeenMessage> results = Results(window);
    ASSERT_EQ(2u, results.size());
    for (const SeenMessage& r : results) {
        ASSERT_EQ(3u, r.tableValues.size());
        // Table 0 belongs to the probe, 1 to TWOL and 2 to ONEL, in the order of the formulas
        // array. B is C*2, so a close of 10.5 in A must give 21 in B.
        const double a = r.tableValues[1].at(kResetColumnId + 1), b = r.tableValues[1].at(kResetColumnId + 2);
        EXPECT_GT(a, 0);
        EXPECT_DOUBLE_EQ(2 * a, b);
        EXPECT_GT(r.tableValues[2].at(kResetColumnId + 3), 0);
        EXPECT_EQ(0u, r.tableValues[2].count(kResetColumnId + 1)) << "each indicator its own table";
    }
}

TEST_F(TechSortRun, StopEndsTheRunWithItsEndMessage) {
    std::vector<StockEntry*> stocks = DemoEnvironment::Get().Stocks();
    CalcWindow window;
    // The hook has to be in place before Run, since the messages arrive while Run is waiting. It
    // asks for the stop on the third result, index 2.
    window.onMessage = [](const SeenMessage& m) {
        if (m.code == 4 && m.index == 2) GetCalcState().state.store(kCalcStopRequested);
    };
    Run(window, stocks);
    const std::vector<SeenMessage> results = Results(window);
    // Results go ahead of the window by at most one batch of notices.
    EXPECT_GE(results.size(), 3u);
    // Together with the batch limit below, this needs a demo market of more than 3 + kBatch stocks
    // to hold dependably.
    EXPECT_LT(results.size(), stocks.size());
    EXPECT_LE(results.size(), 3u + CalcNotices::kBatch);
    // A stopped run closes with the same code 5 as a complete one.
    EXPECT_EQ(5u, window.messages.back().code);
}

}  // namespace
