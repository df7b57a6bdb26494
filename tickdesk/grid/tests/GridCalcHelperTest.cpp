// The calculation mix-in: binding a public formula's lines, the formula that is not compiled
// yet, the drawing parameters' bounds, runs over stocks with and without a notice window, and
// a worker stopped while it sends notices.
#include <gtest/gtest.h>
#include <windows.h>
#include <atomic>
#include <cstring>
#include <memory>
#include <string>
#include <tuple>
#include <vector>
#include "chartlib/settings/FormulaRef.h"
#include "chartlib/settings/PublicData.h"
#include "formula/engine/IndicatorLine.h"
#include "platform/classlib/Wnd.h"
#include "shared/market/StockEntry.h"
#include "chartlib/indicators/tests/SeriesFixture.h"
#include "tickdesk/grid/ColumnDescriptor.h"
#include "tickdesk/grid/ColumnDictionary.h"
#include "tickdesk/grid/ColumnProperty.h"
#include "tickdesk/grid/GridCalcHelper.h"
#include "shared/market/MarketTables.h"
#include "shared/market/tests/MarketFixture.h"
#include "tickdesk/grid/tests/GridTableFixtures.h"
#include "tickdesk/grid/tests/QuoteRecordBuilder.h"

namespace {

// Records what the mix-in hands the table.
class RecordingHelper : public CGridCalcHelper {
public:
    using CGridCalcHelper::CGridCalcHelper;
    void OnLinesChanged(const std::vector<IndicatorLine*>* lines) override
    {
        // A null array, which takes the columns away, is logged as -1 to keep it apart from an
        // array with no lines, logged as 0.
        changes.push_back(lines != nullptr ? static_cast<int>(lines->size()) : -1);
        drawn = 0;
        for (size_t i = 0; lines != nullptr && i < lines->size(); ++i)
            drawn += (*lines)[i]->TestFlags(0x200000) ? 1 : 0;
    }
    // Replaces the real calculation, so a run shows only its order and flags. The pause makes a
    // run long enough to be stopped midway.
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
    // Created without WS_VISIBLE, so nothing appears. Its messages are handled on the thread that
    // built it, which matters once a worker sends to it.
    NoticeWindow() { CreateEx(0, nullptr, "notices", WS_POPUP, 0, 0, 10, 10, NULL, NULL); }
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == GetCalcNoticeMessage() && wParam == 2) {
            const auto* notice = reinterpret_cast<const GridCalcNotice*>(lParam);
            kinds.push_back(notice->kind);
            // Clears the flag while the step notice is still being handled, so the run can see the
            // 0 before it takes the next stock.
            if (notice->kind == kCalcNoticeStep && stopAfter >= 0 && notice->current >= stopAfter)
                flag = 0;
            // Only the begin notice, known by its total of -1, is answered with the flag's
            // address. Any other notice gets 0, and so does the begin when giveFlag is off.
            return notice->kind == kCalcNoticeBeginEnd && notice->total == -1 && giveFlag
                       ? reinterpret_cast<LRESULT>(&flag)
                       : 0;
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }
    std::vector<int> kinds;
    // Any value but 0 lets the run go on; 7 also shows whether someone wrote to the flag.
    int flag = 7;
    int stopAfter = -1;
    bool giveFlag = true;
};

// Codes count up from 600000, so four stocks end at 600003. Each entry is allocated by itself, so
// its address holds while the vector grows.
std::vector<std::unique_ptr<StockEntry>> OwnedStocks(int n)
{
    std::vector<std::unique_ptr<StockEntry>> stocks;
    for (int i = 0; i < n; ++i) {
        auto s = std::make_unique<StockEntry>();
        s->key.type = 0x1101;
        // Room for six digits and the terminator.
        char code[8];
        wsprintfA(code, "%06d", 600000 + i);
        s->key.SetCode(code);
        stocks.push_back(std::move(s));
    }
    return stocks;
}

// The pointers are borrowed: the owning vector must outlive every run over the view, a worker's
// run included.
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
    // Holds the formulas for as long as the helper refers to them, so it is declared first and
    // destroyed last.
    SeriesFormulas formulas;
    formulas.Add("TWO", 1, "A:CLOSE;B:A*N;", {{"N", 2}});
    formulas.Add("LEVELS", 1, "K:C*5;REFLINE:20,80;");
    formulas.Add("STYLED", 1, "A:C,-1,-1,7,11;B:C,-1,-1,-2,-3;");
    RecordingHelper helper;
    // Three refusals: an empty name, a known name under the wrong type, and an unknown name.
    EXPECT_EQ(helper.SetFormula("", 1), 0);
    EXPECT_EQ(helper.SetFormula("TWO", 3), 0);
    EXPECT_EQ(helper.SetFormula("NOSUCH", 1), 0);
    EXPECT_EQ(helper.changes, (std::vector<int>{-1, -1, -1}));  // every call removed the columns
    ASSERT_EQ(helper.SetFormula("TWO", 1), 1);
    EXPECT_EQ(helper.changes.back(), 2);
    EXPECT_EQ(helper.drawn, 2);
    EXPECT_EQ(helper.GetFormulaRef().paramText, "(2.000)");
    // The low byte holds the formula type; the mark for a formula that is not compiled lies
    // outside it.
    EXPECT_EQ(helper.GetFormulaRef().typeFlags & 0xFF, 1);
    EXPECT_EQ(helper.GetFormulaRef().typeFlags & kFormulaRefNotCompiled, 0);
    // REFLINE gives no column.
    ASSERT_EQ(helper.SetFormula("LEVELS", 1), 1);
    EXPECT_EQ(helper.drawn, 1);
    // Style 7 and -2, width 11 and -3: 0.
    ASSERT_EQ(helper.SetFormula("STYLED", 1), 1);
    // Out-of-range styles and widths do not cost a line its place: both lines stay bound.
    ASSERT_EQ(helper.GetLineCount(), 2);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(helper.GetLine(i)->penStyle, 0) << i;
        EXPECT_EQ(helper.GetLine(i)->penWidth, 0) << i;
    }
}

// A formula that fails to compile is still accepted, with a mark in its reference. A calculation
// with the restart flag looks at it again and binds the lines once it compiles.
TEST(GridCalcHelperTest, AFormulaThatDoesNotCompileIsMarkedAndTriedAgainOnARestart)
{
    SeriesFormulas formulas;
    CExpression* broken = formulas.Add("LATE", 1, "A:CLOSE+;");
    class Counting : public CGridCalcHelper {
    public:
        // Counts only calls that bring an array, so the removal at the start of SetFormula stays
        // out of the count.
        void OnLinesChanged(const std::vector<IndicatorLine*>* lines) override { calls += lines != nullptr; }
        int calls = 0;
    } helper;
    ASSERT_EQ(helper.SetFormula("LATE", 1), 1);
    EXPECT_NE(helper.GetFormulaRef().typeFlags & kFormulaRefNotCompiled, 0);
    EXPECT_EQ(helper.calls, 1);
    // Mended: the next restart binds it.
    broken->SetSource("A:CLOSE+1;");
    // The formula is mended in place, so the helper's reference by name leads to the same object.
    broken->Compile();
    auto stocks = OwnedStocks(1);
    // Counting does not override CalculateStock, so this runs the real one, where the second try
    // happens.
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
    // Every step carries 16. The first adds 2 and the last adds 4, giving 18 and 20, so a receiver
    // can tell where a run starts and ends.
    EXPECT_EQ(alone.steps, (std::vector<std::pair<int, int>>{{0, 18}, {1, 16}, {2, 16}, {3, 20}}));
    EXPECT_EQ(alone.RunStocks({}, nullptr), 0);

    NoticeWindow window;
    RecordingHelper noticed(&window);
    GridCalcRecord record;
    window.stopAfter = 1;
    EXPECT_EQ(noticed.RunStocks(View(stocks), &record), 2);  // the flag went to 0 after step 1
    // Begin, two steps, end: the closing notice is sent even when the run is stopped early.
    EXPECT_EQ(window.kinds, (std::vector<int>{2, 5, 5, 2}));
    // The record keeps the last stock that ran, here the second of four.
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
    // With a pause of 5 ms each, 400 stocks take at least two seconds, so the stop below comes
    // while the run is still going.
    auto stocks = OwnedStocks(400);
    NoticeWindow window;
    RecordingHelper helper(&window);
    helper.slow = true;
    ASSERT_TRUE(helper.StartStocksWorker(View(stocks)));
    // A second start is refused while the first worker runs.
    EXPECT_FALSE(helper.StartStocksWorker(View(stocks)));
    // Let it reach its sends: they need this thread.
    for (int i = 0; i < 20 && window.kinds.size() < 3; ++i) {
        // The worker's send blocks until this thread handles it. The wait wakes up for sent
        // messages, and PeekMessage delivers them without taking posted ones off the queue. Twenty
        // waits of 50 ms bound the loop.
        MSG msg;
        ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 50, QS_SENDMESSAGE);
        ::PeekMessageA(&msg, NULL, 0, 0, PM_NOREMOVE);
    }
    // This is the thread the worker sends to, so a stop that only waited would leave both sides
    // waiting for each other.
    helper.StopThread();
    EXPECT_FALSE(helper.IsWorkerRunning());
    // Read only after the worker has ended, so the vector is no longer shared between threads.
    EXPECT_LT(helper.steps.size(), 400u);
    // The window goes last, as the worker needs it for its notices.
    window.DestroyWindow();
}

// Lines A (not shown), B and C (shown) of a fake formula.
struct FakeLines {
    FakeLines()
    {
        const char* names[] = {"A", "B", "C"};
        for (int i = 0; i < 3; ++i) {
            auto line = std::make_unique<IndicatorLine>();
            line->name = names[i];
            if (i > 0)
                line->AddFlags(0x200000);
            // Each line gets its own colour, with red at 0, 10 and 20, so a column bound to the
            // wrong line would show.
            line->color = RGB(10 * i, 20, 30);
            // Taken before the move. Moving the unique_ptr leaves the line where it is, so the
            // pointer stays good.
            pointers.push_back(line.get());
            owned.push_back(std::move(line));
        }
    }
    IndicatorLine& operator[](int i) { return *owned[static_cast<size_t>(i)]; }
    std::vector<std::unique_ptr<IndicatorLine>> owned;
    std::vector<IndicatorLine*> pointers;
};

class FormulaTable : public ListTable {
public:
    // Only stores a handle so that the table believes a worker exists. It must be set back to NULL
    // before the table goes, as there is no thread behind it to stop.
    void FakeWorker(HANDLE thread) { m_thread = thread; }
};

class GridFormulaColumnsTest : public GridTableTest {
protected:
    // Goes through every column instead of stopping at the first hit, so a column added twice is
    // noticed.
    int CountColumnsOf(int id)
    {
        int n = 0;
        for (int col = 0; col < table.GetColumnCount(); ++col)
            if (ColumnDescriptor* c = table.GetColumnObject(col); c != nullptr && c->ColumnId() == id)
                ++n;
        return n;
    }
    // Reads the window's own style bit. IsWindowVisible would also depend on the parents being
    // visible.
    static bool Shown(CWnd& wnd) { return (wnd.GetStyle() & WS_VISIBLE) != 0; }
    // Stocks of the stock tables, as a run's targets name them.
    static std::vector<StockEntry*> TableStocks()
    {
        RegisterFixtureMarkets();
        std::vector<StockEntry*> list;
        for (const char* code : {"600000", "600001", "600004"}) {
            const StockKey key = MakeKey(0x1101, code);
            // A code missing from the tables would leave a null in the list, so a caller that
            // reads an entry checks it first.
            list.push_back(FindStock(&key, false));
        }
        return list;
    }
};

TEST_F(GridFormulaColumnsTest, ShownLinesGetColumnsNumberedOverEveryLine)
{
    Open("10047,10049,10050", MakeStocks(3));
    table.SetFixedColumnCount(2);
    const int columns = table.GetColumnCount();
    // Taken before the lines are bound, to prove at the end that the shared record was not
    // touched.
    const CString sharedHeading = GetColumnName(11326);
    FakeLines lines;
    table.OnLinesChanged(&lines.pointers);
    EXPECT_EQ(lines[0].int32_76, -1);
    EXPECT_EQ(lines[1].int32_76, 11325);
    EXPECT_EQ(lines[2].int32_76, 11326);
    EXPECT_EQ(CountColumnsOf(11324), 0);
    // The last fixed column went, two line columns came, the count rose again.
    EXPECT_EQ(table.GetColumnCount(), columns - 1 + 2);
    EXPECT_LT(table.GetColumnIndexById(10049), 0);
    EXPECT_EQ(table.GetFixedColumnCount(), 2);
    EXPECT_EQ(table.GetRowCount(), table.GetFixedRowCount());  // no data rows
    ColumnDescriptor* b = table.FindColumnObject(11325);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->text, "B");
    // The column points at the colour inside the line, so the lines must live until the column is
    // removed or the table is reset.
    EXPECT_EQ(b->textColour, reinterpret_cast<COLORREF*>(&lines[1].color));
    EXPECT_NE(*b->mask & 0x1000, 0);
    // Heading and width are the table's own: the dictionary's record, which every table
    // shares, stays as it was.
    ColumnDescriptor* c = table.FindColumnObject(11326);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->GetHeadingText(), "C");
    // The width is the heading's length plus one: 2 for "C" here, and 5 for "BETA" below.
    EXPECT_EQ(GetColumnWidthById(c), 2);
    ASSERT_NE(GetColProperty(11326), nullptr);
    EXPECT_EQ(GetColProperty(11326)->headingText, sharedHeading);

    // Again with the same array: no second column, the texts and colour renewed.
    lines[1].name = "BETA";
    const int again = table.GetColumnCount();
    table.OnLinesChanged(&lines.pointers);
    EXPECT_EQ(CountColumnsOf(11325), 1);
    EXPECT_EQ(CountColumnsOf(11326), 1);
    // The two line columns are reused, but the last fixed column is given up again, so the total
    // drops by one.
    EXPECT_EQ(table.GetColumnCount(), again - 1);
    EXPECT_EQ(table.FindColumnObject(11325)->GetHeadingText(), "BETA");
    EXPECT_EQ(GetColumnWidthById(table.FindColumnObject(11325)), 5);

    // The reset leaves the base table's columns but no reference to the lines.
    table.OnLinesChanged(nullptr);
    EXPECT_EQ(table.GetRowCount(), 1);
    EXPECT_EQ(table.GetFixedRowCount(), 1);
    EXPECT_TRUE(table.GetRowStocks().empty());
    for (int col = 0; col < table.GetColumnCount(); ++col)
        if (ColumnDescriptor* c = table.GetColumnObject(col); c != nullptr && c->ColumnId() >= 11324)
            EXPECT_EQ(c->textColour, nullptr);
}

TEST_F(GridFormulaColumnsTest, FirstLineStyleAndArraysWithoutShownLines)
{
    Open("10047,10049", MakeStocks(1));
    table.SetFixedColumnCount(1);
    FakeLines lines;
    // With A shown as well, the first line takes id 11324, the one whose style bits are set up
    // next.
    lines[0].AddFlags(0x200000);
    *GetColumnStylePtr(11324) |= 0x60000;
    table.OnLinesChanged(&lines.pointers);
    ColumnDescriptor* first = table.FindColumnObject(11324);
    ASSERT_NE(first, nullptr);
    // Binding clears both bits set above and puts 0x80000 in their place.
    EXPECT_EQ(*first->mask & 0x60000, 0);
    EXPECT_NE(*first->mask & 0x80000, 0);

    // No shown line: no column, the last fixed column still goes and the count still rises.
    std::vector<IndicatorLine*> none = {lines.pointers[0]};
    none[0]->RemoveFlags(0x200000);
    const int columns = table.GetColumnCount();
    const int fixed = table.GetFixedColumnCount();
    table.OnLinesChanged(&none);
    EXPECT_EQ(table.GetColumnCount(), columns - 1);
    // One fixed column is lost and the count is raised by one, so it ends where it began.
    EXPECT_EQ(table.GetFixedColumnCount(), fixed);
    // Without a fixed column nothing is deleted and the count becomes 1.
    table.SetFixedColumnCount(0);
    const int plain = table.GetColumnCount();
    std::vector<IndicatorLine*> empty;
    table.OnLinesChanged(&empty);
    EXPECT_EQ(table.GetColumnCount(), plain);
    EXPECT_EQ(table.GetFixedColumnCount(), 1);
}

TEST_F(GridFormulaColumnsTest, NoticesHideWriteAndShowTheTable)
{
    std::vector<StockEntry*> listed = TableStocks();
    ASSERT_NE(listed[1], nullptr);
    Open("10073,10047,10049,10050", listed);
    table.SetFixedColumnCount(3);
    table.ShowWindow(SW_SHOW);
    FakeLines lines;
    table.OnLinesChanged(&lines.pointers);
    ASSERT_TRUE(Shown(table));
    // A position of -1 marks a notice about the run itself, not a line's value. Flag 2 is the
    // begin, which hides the table while rows are written.
    table.OnLineValue(-1, nullptr, nullptr, nullptr, 2);
    EXPECT_FALSE(Shown(table));
    GridCalcRecord target;
    target.key = listed[1]->key;
    // The row variable belongs to the caller: 0 asks for a new row, and the table writes the
    // number back so that the target's other lines land in the same row.
    int row = 0;
    lines[1].SetElements(1, 0);
    lines[1].elements[0].value = 1.25;
    lines[2].SetElements(1, 0);
    lines[2].elements[0].value = 7;
    table.OnLineValue(0, &lines[1], &target, &row, 0x12);
    EXPECT_EQ(row, table.GetFixedRowCount());
    // The row is already set, so no second one is added although the flags are the same.
    table.OnLineValue(1, &lines[2], &target, &row, 0x12);
    EXPECT_EQ(table.GetRowCount(), table.GetFixedRowCount() + 1);
    EXPECT_EQ(table.GetItemText(row, table.GetColumnIndexById(11325)), "1.250");
    EXPECT_EQ(table.GetItemText(row, table.GetColumnIndexById(11326)), "7.000");
    EXPECT_EQ(table.GetItemText(row, table.GetColumnIndexById(kColName)), listed[1]->GetName());
    EXPECT_FALSE(Shown(table));
    // A second target's row follows; with neither flag and no row nothing is written.
    int second = 0;
    table.OnLineValue(0, &lines[1], &target, &second, 0x10);
    EXPECT_EQ(second, row + 1);
    int none = 0;
    table.OnLineValue(0, &lines[1], &target, &none, 0);
    EXPECT_EQ(none, 0);
    EXPECT_EQ(table.GetRowCount(), row + 2);
    // The end: numbered, focused on the first data cell, the heading's height, shown.
    table.SetRowHeight(0, 1);
    table.OnLineValue(-1, nullptr, nullptr, nullptr, 0x14);
    EXPECT_TRUE(Shown(table));
    // Rows are numbered from 1 in the order they were added, and only when the end notice comes.
    EXPECT_EQ(table.GetItemText(row, table.GetColumnIndexById(10073)), "1");
    EXPECT_EQ(table.GetItemText(row + 1, table.GetColumnIndexById(10073)), "2");
    EXPECT_EQ(table.GetFocusCell(), (GridCellId{table.GetFixedRowCount(), table.GetFixedColumnCount()}));
    EXPECT_GT(table.GetRowHeight(0), 1);
}

TEST_F(GridFormulaColumnsTest, EndWithoutDataRowsAndTheWorkerRule)
{
    Open("10047,10049", MakeStocks(1));
    table.ShowWindow(SW_SHOW);
    table.OnLinesChanged(nullptr);
    table.SetRowHeight(0, 1);
    table.OnLineValue(-1, nullptr, nullptr, nullptr, 0x2);
    EXPECT_FALSE(Shown(table));
    // Flag 4 alone, the end, shows the table again even though it has no data rows.
    table.OnLineValue(-1, nullptr, nullptr, nullptr, 0x4);
    EXPECT_TRUE(Shown(table));
    EXPECT_GT(table.GetRowHeight(0), 1);
    // The focus goes to where the first data row would be, though none exists.
    EXPECT_EQ(table.GetFocusCell().row, table.GetFixedRowCount());

    // A table whose mix-in has a worker thread stays shown through a run's begin.
    FormulaTable other;
    // The table is a local variable, so it must not delete itself when its window is destroyed.
    other.SetAutoDelete(false);
    ASSERT_NE(other.Create(CRect(0, 0, 200, 100), &host, 0), 0);
    other.ShowWindow(SW_SHOW);
    // A pseudo handle: it is not null, which is all that is needed here, and it does not have to
    // be closed.
    other.FakeWorker(::GetCurrentThread());
    other.OnLineValue(-1, nullptr, nullptr, nullptr, 0x2);
    EXPECT_TRUE(Shown(other));
    other.FakeWorker(NULL);
    other.OnLineValue(-1, nullptr, nullptr, nullptr, 0x1);  // a restart: hidden, then shown
    EXPECT_TRUE(Shown(other));
    other.DestroyWindow();
}

// Joins the parts that the other tests drive by hand: SetFormula makes the columns, and RunStocks
// adds and fills the rows through the table's own OnLineValue.
TEST_F(GridFormulaColumnsTest, ABoundFormulaRunFillsRowsThroughTheNotifications)
{
    SeriesFormulas formulas;
    formulas.Add("TWO", 1, "A:CLOSE;B:A*N;", {{"N", 2}});
    std::vector<StockEntry*> list = TableStocks();
    Open("10058,10047,10049", list);
    table.ShowWindow(SW_SHOW);
    // Binding comes before the run, because it also clears the data rows.
    ASSERT_EQ(table.SetFormula("TWO", 1), 1);
    EXPECT_EQ(CountColumnsOf(11324), 1);
    EXPECT_EQ(CountColumnsOf(11325), 1);
    std::vector<const StockEntry*> view(list.begin(), list.end());
    EXPECT_EQ(table.RunStocks(view, nullptr), 3);
    EXPECT_TRUE(Shown(table));
    ASSERT_EQ(table.GetRowCount(), table.GetFixedRowCount() + 3);
    // Each binding gives up the last fixed column (here the name); the codes stay.
    const int codeCol = table.GetColumnIndexById(kColCode);
    ASSERT_GE(codeCol, 0);
    EXPECT_LT(table.GetColumnIndexById(kColName), 0);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(table.GetItemText(table.GetFixedRowCount() + i, codeCol), list[static_cast<size_t>(i)]->GetCode());
    // Bound again: the same columns, no rows.
    ASSERT_EQ(table.SetFormula("TWO", 1), 1);
    EXPECT_EQ(CountColumnsOf(11324), 1);
    EXPECT_EQ(table.GetRowCount(), table.GetFixedRowCount());
}

TEST_F(GridFormulaColumnsTest, TheTextTableNamesItsRowsByTheTargetsText)
{
    SeriesFormulas formulas;
    formulas.Add("TWO", 1, "A:CLOSE;B:A*N;", {{"N", 2}});
    std::vector<StockEntry*> list = TableStocks();
    Open("10058,10047,10049", list);
    table.SetFixedColumnCount(3);
    FakeLines lines;
    table.OnLinesChanged(&lines.pointers);
    lines[1].SetElements(1, 0);
    lines[1].elements[0].value = 2.0;
    GridCalcRecord record;
    record.key = list[0]->key;
    // Filled to the last byte on purpose: code that looked for a terminator would read past the
    // field.
    std::memset(record.name, 'X', sizeof record.name);  // all 32 bytes used: no terminator
    const int nameCol = table.GetColumnIndexById(kColName);
    ASSERT_GE(nameCol, 0);
    int row = 0;
    table.OnLineValue(0, &lines[1], &record, &row, 0x10);
    // With an ordinary request the record's text is ignored and the name comes from the stock
    // found by the key.
    EXPECT_EQ(table.GetItemText(row, nameCol), list[0]->GetName());
    EXPECT_EQ(table.GetItemText(row, table.GetColumnIndexById(kColCode)), "600000");
    ChartOpenRequest request;
    // These two values turn the table into the text table, which takes the name from the record
    // instead.
    request.openType = 162;
    request.subType = 30999;
    table.SetReportRequest(&request);
    int textRow = 0;
    table.OnLineValue(0, &lines[1], &record, &textRow, 0x10);
    // The length of 32 is given because the field has no terminator; all of it must arrive in the
    // cell.
    EXPECT_EQ(table.GetItemText(textRow, nameCol), CString(record.name, 32));
}

TEST(GridCalcRecordTest, NameIsTheTextUpToItsFirstZero)
{
    GridCalcRecord record;
    EXPECT_EQ(record.GetName(), "");
    std::memset(record.name, 'Q', sizeof record.name);
    // A full field gives 32 characters and no more.
    EXPECT_EQ(record.GetName(), CString(std::string(32, 'Q').c_str()));
    record.name[5] = 0;
    EXPECT_EQ(record.GetName(), "QQQQQ");
}

// Records the target each line value comes with.
class StateRecordingHelper : public CGridCalcHelper {
public:
    // Skips the begin and end notices, which come with position -1. The name is copied at once,
    // because the run reuses one record for the next text. A missing row reference is logged as
    // -1, apart from 0 for no row yet.
    void OnLineValue(int position, IndicatorLine* line, GridCalcRecord* target, int* rowRef, int) override
    {
        if (position >= 0 && line != nullptr)
            states.emplace_back(target, target != nullptr ? target->GetName() : CString(), rowRef != nullptr ? *rowRef : -1);
    }
    std::vector<std::tuple<GridCalcRecord*, CString, int>> states;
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
    // The caller's own record is passed on, not a copy, so the address must match.
    EXPECT_EQ(std::get<0>(helper.states[0]), &record);
    EXPECT_EQ(std::get<1>(helper.states[0]), "AAA");
    EXPECT_EQ(std::get<1>(helper.states[1]), "BBB");
    EXPECT_EQ(std::get<2>(helper.states[0]), 0);  // no row yet
    // Outside a run a calculation has a target of its own.
    helper.states.clear();
    helper.CalculateStock(nullptr, 0, kCalcRestart);
    ASSERT_EQ(helper.states.size(), 1u);
    // Only the address is compared. The target may be gone by now, so it must not be read.
    EXPECT_NE(std::get<0>(helper.states[0]), &record);
}
