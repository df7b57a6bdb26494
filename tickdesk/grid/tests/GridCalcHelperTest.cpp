// The calculation mix-in: binding a public formula's lines, the formula that is not compiled
// yet, the drawing parameters' bounds, runs over stocks with and without a notice window, and
// a worker stopped while it sends notices.
#include <gtest/gtest.h>
#include <windows.h>
#include <atomic>
#include <cstring>
#include <memory>
#include <vector>
#include "chartlib/settings/FormulaRef.h"
#include "chartlib/settings/PublicData.h"
#include "formula/engine/IndicatorLine.h"
#include "platform/classlib/Wnd.h"
#include "shared/market/StockEntry.h"
#include "chartlib/indicators/tests/SeriesFixture.h"
#include "tickdesk/grid/GridCalcHelper.h"
#include "tickdesk/grid/tests/GridTableFixtures.h"

namespace {

// Records what the mix-in hands the table.
class RecordingHelper : public CGridCalcHelper {
public:
    using CGridCalcHelper::CGridCalcHelper;
    void OnLinesChanged(const std::vector<IndicatorLine*>* lines) override
    {
        changes.push_back(lines != nullptr ? static_cast<int>(lines->size()) : -1);
        drawn = 0;
        for (size_t i = 0; lines != nullptr && i < lines->size(); ++i)
            drawn += (*lines)[i]->TestFlags(0x200000) ? 1 : 0;
    }
    int CalculateStock(const StockEntry* stock, int row, int flags) override
    {
        steps.push_back({row, flags});
        if (slow)
            ::Sleep(5);
        return 1;
    }
    std::vector<int> changes;
    int drawn = 0;
    std::vector<std::pair<int, int>> steps;
    bool slow = false;
};

// A notice window on this thread: counts notices and hands back its continue flag.
class NoticeWindow : public CWnd {
public:
    NoticeWindow() { CreateEx(0, nullptr, "notices", WS_POPUP, 0, 0, 10, 10, NULL, NULL); }
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == GetCalcNoticeMessage() && wParam == 2) {
            const auto* notice = reinterpret_cast<const GridCalcNotice*>(lParam);
            kinds.push_back(notice->kind);
            if (notice->kind == kCalcNoticeStep && stopAfter >= 0 && notice->current >= stopAfter)
                flag = 0;
            return notice->kind == kCalcNoticeBeginEnd && notice->total == -1 && giveFlag
                       ? reinterpret_cast<LRESULT>(&flag)
                       : 0;
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }
    std::vector<int> kinds;
    int flag = 7;
    int stopAfter = -1;
    bool giveFlag = true;
};

std::vector<std::unique_ptr<StockEntry>> OwnedStocks(int n)
{
    std::vector<std::unique_ptr<StockEntry>> stocks;
    for (int i = 0; i < n; ++i) {
        auto s = std::make_unique<StockEntry>();
        s->key.type = 0x1101;
        char code[8];
        wsprintfA(code, "%06d", 600000 + i);
        s->key.SetCode(code);
        stocks.push_back(std::move(s));
    }
    return stocks;
}

std::vector<const StockEntry*> View(const std::vector<std::unique_ptr<StockEntry>>& stocks)
{
    std::vector<const StockEntry*> view;
    for (const auto& s : stocks)
        view.push_back(s.get());
    return view;
}

}  // namespace

TEST(GridCalcHelperTest, SetFormulaBindsDrawnLinesAndRefusesWhatIsNotPublic)
{
    SeriesFormulas formulas;
    formulas.Add("TWO", 1, "A:CLOSE;B:A*N;", {{"N", 2}});
    formulas.Add("LEVELS", 1, "K:C*5;REFLINE:20,80;");
    formulas.Add("STYLED", 1, "A:C,-1,-1,7,11;B:C,-1,-1,-2,-3;");
    RecordingHelper helper;
    EXPECT_EQ(helper.SetFormula("", 1), 0);
    EXPECT_EQ(helper.SetFormula("TWO", 3), 0);
    EXPECT_EQ(helper.SetFormula("NOSUCH", 1), 0);
    EXPECT_EQ(helper.changes, (std::vector<int>{-1, -1, -1}));  // every call removed the columns
    ASSERT_EQ(helper.SetFormula("TWO", 1), 1);
    EXPECT_EQ(helper.changes.back(), 2);
    EXPECT_EQ(helper.drawn, 2);
    EXPECT_EQ(helper.GetFormulaRef().paramText, "(2.000)");
    EXPECT_EQ(helper.GetFormulaRef().typeFlags & 0xFF, 1);
    EXPECT_EQ(helper.GetFormulaRef().typeFlags & kFormulaRefNotCompiled, 0);
    // REFLINE gives no column.
    ASSERT_EQ(helper.SetFormula("LEVELS", 1), 1);
    EXPECT_EQ(helper.drawn, 1);
    // Style 7 and -2, width 11 and -3: 0.
    ASSERT_EQ(helper.SetFormula("STYLED", 1), 1);
    ASSERT_EQ(helper.GetLineCount(), 2);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(helper.GetLine(i)->penStyle, 0) << i;
        EXPECT_EQ(helper.GetLine(i)->penWidth, 0) << i;
    }
}

TEST(GridCalcHelperTest, AFormulaThatDoesNotCompileIsMarkedAndTriedAgainOnARestart)
{
    SeriesFormulas formulas;
    CExpression* broken = formulas.Add("LATE", 1, "A:CLOSE+;");
    class Counting : public CGridCalcHelper {
    public:
        void OnLinesChanged(const std::vector<IndicatorLine*>* lines) override { calls += lines != nullptr; }
        int calls = 0;
    } helper;
    ASSERT_EQ(helper.SetFormula("LATE", 1), 1);
    EXPECT_NE(helper.GetFormulaRef().typeFlags & kFormulaRefNotCompiled, 0);
    EXPECT_EQ(helper.calls, 1);
    // Mended: the next restart binds it.
    broken->SetSource("A:CLOSE+1;");
    broken->Compile();
    auto stocks = OwnedStocks(1);
    helper.CalculateStock(stocks[0].get(), 0, kCalcRestart);
    EXPECT_EQ(helper.GetFormulaRef().typeFlags & kFormulaRefNotCompiled, 0);
    EXPECT_EQ(helper.calls, 2);
    EXPECT_EQ(helper.GetLineCount(), 1);
}

TEST(GridCalcHelperTest, RunsOverStocksWithAndWithoutANoticeWindow)
{
    auto stocks = OwnedStocks(4);
    RecordingHelper alone;
    EXPECT_EQ(alone.RunStocks(View(stocks), nullptr), 4);
    EXPECT_EQ(alone.steps, (std::vector<std::pair<int, int>>{{0, 18}, {1, 16}, {2, 16}, {3, 20}}));
    EXPECT_EQ(alone.RunStocks({}, nullptr), 0);

    NoticeWindow window;
    RecordingHelper noticed(&window);
    GridCalcRecord record;
    window.stopAfter = 1;
    EXPECT_EQ(noticed.RunStocks(View(stocks), &record), 2);  // the flag went to 0 after step 1
    EXPECT_EQ(window.kinds, (std::vector<int>{2, 5, 5, 2}));
    EXPECT_EQ(record.key.GetCode(), "600001");
    EXPECT_EQ(window.flag, 0);
    // A window that hands back no flag: every stock runs, nothing is written.
    window.kinds.clear();
    window.giveFlag = false;
    window.flag = 7;
    window.stopAfter = -1;
    EXPECT_EQ(noticed.RunStocks(View(stocks), nullptr), 4);
    EXPECT_EQ(window.flag, 7);
    window.DestroyWindow();
}

TEST(GridCalcHelperTest, AWorkerStoppedWhileItSendsNoticesEndsWithoutAHang)
{
    auto stocks = OwnedStocks(400);
    NoticeWindow window;
    RecordingHelper helper(&window);
    helper.slow = true;
    ASSERT_TRUE(helper.StartStocksWorker(View(stocks)));
    EXPECT_FALSE(helper.StartStocksWorker(View(stocks)));
    // Let it reach its sends: they need this thread.
    for (int i = 0; i < 20 && window.kinds.size() < 3; ++i) {
        MSG msg;
        ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 50, QS_SENDMESSAGE);
        ::PeekMessageA(&msg, NULL, 0, 0, PM_NOREMOVE);
    }
    helper.StopThread();
    EXPECT_FALSE(helper.IsWorkerRunning());
    EXPECT_LT(helper.steps.size(), 400u);
    window.DestroyWindow();
}

using GridFormulaColumnsTest = GridTableTest;

TEST_F(GridFormulaColumnsTest, DrawnLinesBecomeColumnsAndTheirValuesFillTheRows)
{
    SeriesFormulas formulas;
    formulas.Add("TWO", 1, "A:CLOSE;B:A*N;", {{"N", 2}});
    formulas.Add("LEVELS", 1, "K:C*5;REFLINE:20,80;");
    Open("10047,10049", MakeStocks(3));
    const int before = table.GetColumnCount();
    ASSERT_EQ(table.SetFormula("TWO", 1), 1);
    EXPECT_EQ(table.GetFormulaColumnCount(), 2);
    EXPECT_EQ(table.GetColumnCount(), before + 2);
    EXPECT_EQ(table.GetColumnIndexById(kColFirstFormula), before);
    EXPECT_EQ(table.GetColumnIndexById(kColFirstFormula + 1), before + 1);
    // One line's values from a row: texts "%.3f", an unset value empty.
    IndicatorLine line;
    line.SetElements(2, 0);
    line.elements[0].value = 1.5;
    table.FillFormulaColumn(1, &line, 1, nullptr, 0);
    EXPECT_EQ(table.GetItemText(table.GetFixedRowCount() + 1, before + 1), "1.500");
    EXPECT_EQ(table.GetItemText(table.GetFixedRowCount() + 2, before + 1), "");
    // A formula with a reference line: one column; a name no formula has: none.
    ASSERT_EQ(table.SetFormula("LEVELS", 1), 1);
    EXPECT_EQ(table.GetFormulaColumnCount(), 1);
    EXPECT_EQ(table.SetFormula("NOSUCH", 1), 0);
    EXPECT_EQ(table.GetFormulaColumnCount(), 0);
    EXPECT_EQ(table.GetColumnCount(), before);
}

TEST_F(GridFormulaColumnsTest, TheTextTableNamesItsRowsByTheRunsTextsOthersByTheStock)
{
    SeriesFormulas formulas;
    formulas.Add("TWO", 1, "A:CLOSE;B:A*N;", {{"N", 2}});
    std::vector<StockEntry*> stocks = MakeStocks(2);
    Open("10058,10047,10049", stocks);
    ASSERT_EQ(table.SetFormula("TWO", 1), 1);
    const int nameCol = table.GetColumnIndexById(kColName);
    const int codeCol = table.GetColumnIndexById(kColCode);
    ASSERT_GE(nameCol, 0);
    const int first = table.GetFixedRowCount();
    IndicatorLine line;
    line.SetElements(1, 0);
    line.elements[0].value = 2.0;
    GridCalcRecord record;
    std::memset(record.name, 'X', sizeof record.name);  // all 32 bytes used: no terminator
    const CString full(record.name, 32);
    std::memset(stocks[0]->name, 0, sizeof stocks[0]->name);
    std::memcpy(stocks[0]->name, "浦发银行", sizeof("浦发银行") - 1);

    // An ordinary table: the stock's name, whatever the record says.
    table.FillFormulaColumn(0, &line, 0, stocks[0], 0x10, &record);
    EXPECT_EQ(table.GetItemText(first, nameCol), "浦发银行");
    EXPECT_EQ(table.GetItemText(first, codeCol), "600000");

    // The text table (162 / 30999): the record's text, exactly its 32 bytes; with no stock too.
    ChartOpenRequest request;
    request.openType = 162;
    request.subType = 30999;
    table.SetReportRequest(&request);
    table.FillFormulaColumn(0, &line, 0, stocks[0], 0x10, &record);
    EXPECT_EQ(table.GetItemText(first, nameCol), full);
    std::memset(record.name, 0, sizeof record.name);
    std::memcpy(record.name, "MACD", 4);
    table.FillFormulaColumn(0, &line, 1, nullptr, 0x10, &record);
    EXPECT_EQ(table.GetItemText(first + 1, nameCol), "MACD");
    // Without a record the stock's name stays the rule.
    table.FillFormulaColumn(0, &line, 0, stocks[0], 0x10, nullptr);
    EXPECT_EQ(table.GetItemText(first, nameCol), "浦发银行");
}

// Records the state each line value comes with.
class StateRecordingHelper : public CGridCalcHelper {
public:
    void OnLineValue(int column, IndicatorLine* line, int, void* state, int) override
    {
        if (column >= 0 && line != nullptr)
            states.emplace_back(state, state != nullptr ? static_cast<GridCalcRecord*>(state)->GetName() : CString());
    }
    std::vector<std::pair<void*, CString>> states;
};

TEST(GridCalcHelperTest, ATextRunHandsItsRecordToEveryLineValueAndForgetsItAfterwards)
{
    SeriesFormulas formulas;
    formulas.Add("ONE", 1, "A:CLOSE;");
    StateRecordingHelper helper;
    ASSERT_EQ(helper.SetFormula("ONE", 1), 1);
    GridCalcRecord record;
    const std::vector<CString> names = {"AAA", "BBB"};
    EXPECT_EQ(helper.RunFormulaNames(names, &record), 2);
    ASSERT_EQ(helper.states.size(), 2u);
    EXPECT_EQ(helper.states[0].first, &record);
    EXPECT_EQ(helper.states[0].second, "AAA");
    EXPECT_EQ(helper.states[1].second, "BBB");
    // Outside a run a calculation carries no record.
    helper.states.clear();
    helper.CalculateStock(nullptr, 0, kCalcRestart);
    ASSERT_EQ(helper.states.size(), 1u);
    EXPECT_EQ(helper.states[0].first, nullptr);
}
