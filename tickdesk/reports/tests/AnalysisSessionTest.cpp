// The analysis table's side of the calculation's protocol, through a real window that gates
// "Compile Data" as the table does: a stand-in calculation numbers the columns, reports three
// stocks and ends; a second process's messages change nothing.
#include <gtest/gtest.h>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>
#include "FakeAnalysisHost.h"
#include "GuardedBytes.h"
#include "tickdesk/globals/tests/ForeignProcess.h"
#include "tickdesk/globals/InProcessMessages.h"
#include "tickdesk/globals/RegisteredMessages.h"
#include "tickdesk/reports/AnalysisRunKeeper.h"
#include "tickdesk/reports/AnalysisSession.h"
#include "formula/engine/CalcResult.h"
#include "formula/engine/ColumnTable.h"
#include "tickdesk/reports/HeadingClickSort.h"
#include "tickdesk/reports/OpenRequestFields.h"

namespace {

UINT CompileData() { return GetRegisteredMessageId(kMsgCompileData); }

// The table's window: every "Compile Data" goes to the session's gated entry.
class SessionWindow {
public:
    // m_session is set before the window is created, because Proc already runs inside
    // CreateWindowExA.
    explicit SessionWindow(AnalysisSession* session) : m_session(session)
    {
        WNDCLASSA wc = {};
        wc.lpfnWndProc = &SessionWindow::Proc;
        wc.hInstance = ::GetModuleHandleA(nullptr);
        // The class stays registered for the life of the process, so in later tests the
        // registration fails, its result is ignored, and the window is made from the existing
        // class.
        wc.lpszClassName = "ZqReportsSessionWindow";
        ::RegisterClassA(&wc);
        // The object passes itself as the creation parameter, from which Proc recovers it. m_hWnd
        // is still null until this call returns.
        m_hWnd = ::CreateWindowExA(0, wc.lpszClassName, "session", WS_OVERLAPPED, 0, 0, 10, 10, nullptr, nullptr,
                                   wc.hInstance, this);
    }
    ~SessionWindow() { ::DestroyWindow(m_hWnd); }
    HWND Handle() const { return m_hWnd; }
    LRESULT Send(WPARAM wParam, const void* lParam)
    {
        // The send goes through SendInProcess because the session's entry is gated: the plain
        // sends of the second process in the last test are answered 0.
        return SendInProcess(m_hWnd, CompileData(), wParam, reinterpret_cast<LPARAM>(lParam));
    }

private:
    static LRESULT CALLBACK Proc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
    {
        // The creation parameter can be read in this message, so the object is stored here. The
        // message then still goes on to DefWindowProcA, whose answer lets the creation continue.
        if (message == WM_NCCREATE)
            ::SetWindowLongPtrA(hWnd, GWLP_USERDATA,
                                reinterpret_cast<LONG_PTR>(reinterpret_cast<CREATESTRUCTA*>(lParam)->lpCreateParams));
        auto* self = reinterpret_cast<SessionWindow*>(::GetWindowLongPtrA(hWnd, GWLP_USERDATA));
        // Messages that arrive before WM_NCCREATE find no stored object and get the default
        // handling.
        if (self != nullptr && message == CompileData())
            return self->m_session->OnCompileData(hWnd, message, wParam, lParam);
        return ::DefWindowProcA(hWnd, message, wParam, lParam);
    }
    AnalysisSession* m_session;
    HWND m_hWnd = nullptr;
};

// One stock's output as the calculation builds it.
struct StandInResult {
    // The detail points at tables, and tables holds the address of table, all inside this object.
    // It must therefore stay in place, uncopied, until the send that uses it has returned.
    ColumnTable table;
    CPtrArray tables;
    CalcResultDetail result;

    StandInResult(StockEntry* stock, std::initializer_list<std::pair<int, double>> numbers)
    {
        for (const auto& [column, value] : numbers)
            table.SetValue(column, value);
        tables.Add(&table);
        result.columnTables = &tables;
        result.item = stock;
    }
};

// Message 30 as the calculation sends it: every name of the run in the table, the new ones
// from first id to end id.
struct NamingRecord {
    // The record points at the table beside it, so the object must not be moved or copied before
    // it is sent.
    ColumnTable table;
    ColumnNamingRecord record;
    NamingRecord(std::initializer_list<std::pair<int, const char*>> columns)
    {
        for (const auto& [id, caption] : columns)
            table.AddName(id, caption);
        record.table = &table;
        // The id span is taken from the first and last pair listed, so the pairs must stand in
        // rising id order unless the test sets the span itself. The end id here is the last id,
        // not one past it: four columns give 101 to 104.
        record.firstId = columns.size() ? columns.begin()->first : 0;
        record.endId = columns.size() ? (columns.end() - 1)->first : 0;
    }
};

const CalcColumnRequest* Columns(const CalcRequest* request)
{
    return static_cast<const CalcColumnRequest*>(request->columns);
}

// The ids rise in the order in which RunStandIn names the columns, as NamingRecord's span needs.
constexpr int kClose = 101, kGain = 102, kAmount = 103, kHigh = 104;

// The session works against a fake host that records what it is told, so the tests read rows,
// columns, texts and sort state from the host and cells from the session.
class AnalysisSessionTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        session.SetHost(&host);
        for (int i = 0; i < 3; ++i) {
            char code[8], name[16];
            std::snprintf(code, sizeof code, "60000%d", i);
            std::snprintf(name, sizeof name, "演示股%d", i);
            // Previous closes 10, 11 and 12 in the price unit of an unregistered category (1).
            stocks.push_back(MakeStock(0x1101, code, name, 10 + i));
        }
    }
    // 30, then 4 for each stock, then 5.
    void RunStandIn(SessionWindow& window, const std::vector<std::vector<std::pair<int, double>>>& perStock)
    {
        // The position in this list matters later: 涨幅(%) stands second, so the sort column
        // reported at the end is 1, a position and not the id 102.
        NamingRecord columns({{kClose, "收盘价"}, {kGain, "涨幅(%)"}, {kAmount, "成交额"}, {kHigh, "最高价"}});
        ASSERT_EQ(1, window.Send(kAnalysisColumns, &columns.record));
        for (size_t i = 0; i < perStock.size(); ++i) {
            StandInResult result(stocks[i].get(), {});
            for (const auto& [column, value] : perStock[i])
                result.table.SetValue(column, value);
            CalcResult progress;
            progress.count = static_cast<int32_t>(perStock.size());
            // The index counts from 1, so the last stock reports n of n and the progress fraction
            // ends at 1.0.
            progress.index = static_cast<int32_t>(i + 1);
            // The detail lives on this frame just for one pass, which is enough because the send
            // returns after the session has handled it.
            progress.detail = &result.result;
            ASSERT_EQ(1, window.Send(kAnalysisProgressCode, &progress));
        }
        ASSERT_EQ(1, window.Send(kAnalysisEnd, nullptr));
    }

    // The host is declared before the session that holds its address, so it is destroyed after it.
    FakeAnalysisHost host;
    AnalysisSession session;
    std::vector<std::unique_ptr<StockEntry>> stocks;
};

TEST_F(AnalysisSessionTest, StandInCalculationFillsSortsAndEndsTheRun)
{
    SessionWindow window(&session);
    // Handing out the request is what marks the session as running; message 5 at the end of
    // RunStandIn clears the mark.
    session.HandOutRequest(kAnalysisColumnCalculation, true);
    ASSERT_TRUE(session.IsRunning());
    RunStandIn(window, {{{kClose, 11.0}, {kGain, 1.5}, {kAmount, 2.5e8}, {kHigh, 2.5e8}},
                        {{kClose, 9.5}, {kGain, -2.0}, {kAmount, 1.5e4}},
                        {{kClose, 12.0}, {kGain, 3.25}, {kAmount, 2147483647.0}}});

    ASSERT_EQ(3u, host.progressTexts.size());
    EXPECT_EQ(std::string("进行中: 2 / 3 ") + "演示股1", host.progressTexts[1]);
    EXPECT_DOUBLE_EQ(1.0, host.lastFraction);
    EXPECT_EQ(3, host.laidOutRows);
    EXPECT_EQ(1, host.progressClosed);
    EXPECT_FALSE(session.IsRunning());
    // The end sorts by 涨幅(%), descending.
    EXPECT_EQ(1, host.sortColumn);
    EXPECT_FALSE(host.ascending);
    ASSERT_EQ(3u, host.rows.size());
    // The gains are 1.5, -2.0 and 3.25 for stocks 0, 1 and 2, so the descending order is 2, 0, 1.
    EXPECT_EQ(stocks[2].get(), host.rows[0]);
    EXPECT_EQ(stocks[0].get(), host.rows[1]);
    EXPECT_EQ(stocks[1].get(), host.rows[2]);

    AnalysisResults& results = session.GetResults();
    // A price column: 2.5e8 shows 2.50 with 亿; a close above the previous close is a rise.
    const AnalysisCell* high = results.FindCell(stocks[0].get(), kHigh);
    ASSERT_NE(nullptr, high);
    EXPECT_EQ("+2.50", std::string(high->value));
    EXPECT_EQ("亿", std::string(high->unit));
    const AnalysisCell* close0 = results.FindCell(stocks[0].get(), kClose);
    const AnalysisCell* close1 = results.FindCell(stocks[1].get(), kClose);
    ASSERT_TRUE(close0 && close1);
    EXPECT_EQ("+11.00", std::string(close0->value));  // against 10
    EXPECT_EQ("-9.50", std::string(close1->value));   // against 11: the fall marker
    // An amount is not a price: unit steps, no reference; the invalid value makes no cell.
    EXPECT_EQ("1.50", std::string(results.FindCell(stocks[1].get(), kAmount)->value));
    EXPECT_EQ("万", std::string(results.FindCell(stocks[1].get(), kAmount)->unit));
    EXPECT_EQ(nullptr, results.FindCell(stocks[2].get(), kAmount));
    // The number is rebuilt from the shown text and unit, 1.50 times 10000, so sorting sees the
    // value with the digits the cell kept.
    EXPECT_DOUBLE_EQ(15000.0, session.GetCellNumber(results.FindStockCells(stocks[1].get()), kAmount));
    // The stock has a row of cells but none for the amount; a missing cell counts as 0.
    EXPECT_EQ(0, session.GetCellNumber(results.FindStockCells(stocks[2].get()), kAmount));
}

TEST_F(AnalysisSessionTest, EndWithoutResultsMakesNoRowsAndProgressWithoutRecordOnlyUpdatesTheDialog)
{
    SessionWindow window(&session);
    NamingRecord columns({{kClose, "收盘价"}});
    window.Send(kAnalysisColumns, &columns.record);
    // Without a detail there is no stock to add cells for, and the text carries the two numbers
    // without a name.
    CalcResult progress;
    progress.count = 3;
    progress.index = 1;
    EXPECT_EQ(1, window.Send(kAnalysisProgressCode, &progress));
    EXPECT_EQ("进行中: 1 / 3", host.progressTexts.back());
    EXPECT_EQ(1, window.Send(kAnalysisEnd, nullptr));
    // 0 shows that the end laid out an empty table; the fake host holds -1 as long as no layout
    // has reached it.
    EXPECT_EQ(0, host.laidOutRows);
    EXPECT_TRUE(host.rows.empty());
    // Without 涨幅(%) the last column is the sort column, descending.
    EXPECT_EQ(0, host.sortColumn);
    EXPECT_FALSE(host.ascending);
}

TEST_F(AnalysisSessionTest, SortByColumnOrdersByCellNumbersAndSkipsMarkColumns)
{
    // The cells are filled by hand and no run takes place, so the test covers the ordering alone.
    host.columns = {{kGain, "涨幅(%)"}, {11000, "时间"}};
    auto& results = session.GetResults();
    // As text 9:59:59 would stand after the other two; as numbers the times are 103105, 95959 and
    // 140000.
    const char* times[] = {"10:31:05", "9:59:59", "14:00:00"};
    const char* values[] = {"1.5", "16000", "-3"};
    const char* units[] = {"万", "", ""};
    for (int i = 0; i < 3; ++i) {
        // GetStockCells makes the stock's cell map when there is none yet, while FindStockCells
        // below just looks it up.
        StockCellMap* cells = results.GetStockCells(stocks[i].get());
        (*cells)[11000].value = times[i];
        (*cells)[kGain].value = values[i];
        (*cells)[kGain].unit = units[i];
        host.rows.push_back(stocks[i].get());
    }
    EXPECT_DOUBLE_EQ(103105.0, session.GetCellNumber(results.FindStockCells(stocks[0].get()), 11000));

    host.ascending = true;
    // The keys are 15000, 16000 and -3. The unit counts, so 1.5 with 万 stands below 16000, and the
    // ascending order is 2, 0, 1.
    session.SortByColumn(kGain);
    EXPECT_EQ((std::vector<StockEntry*>{stocks[2].get(), stocks[0].get(), stocks[1].get()}), host.rows);
    host.absoluteColumns = {kGain};
    session.SortByColumn(kGain);  // |−3| < 15000 < 16000
    EXPECT_EQ((std::vector<StockEntry*>{stocks[2].get(), stocks[0].get(), stocks[1].get()}), host.rows);
    host.ascending = false;
    // Descending by time gives 140000, 103105, 95959, which is again 2, 0, 1.
    session.SortByColumn(11000);
    EXPECT_EQ((std::vector<StockEntry*>{stocks[2].get(), stocks[0].get(), stocks[1].get()}), host.rows);

    const auto before = host.rows;
    // Columns 10073 and 10075 leave the rows as they are.
    session.SortByColumn(10073);
    session.SortByColumn(10075);
    EXPECT_EQ(before, host.rows);
    // Column 10047 is handed to the host's own name or code sort, which counts the call.
    session.SortByColumn(10047);
    EXPECT_EQ(1, host.nameOrCodeSorts);
}

TEST(HeadingClick, TwoClicksReverseAndAnotherColumnStartsWithTheTablesDirection)
{
    // Column -1 matches no heading, so the first click on 4 counts as a new column and takes the
    // direction passed last.
    HeadingSort sort{-1, true};
    sort = ApplyHeadingClick(sort, 4, -1, true);
    EXPECT_EQ(4, sort.column);
    EXPECT_TRUE(sort.ascending);
    // A second click on the same column flips the direction and ignores the last argument: true is
    // passed, yet the sort becomes descending.
    sort = ApplyHeadingClick(sort, 4, -1, true);
    EXPECT_FALSE(sort.ascending);
    sort = ApplyHeadingClick(sort, 4, -1, true);
    EXPECT_TRUE(sort.ascending);
    sort = ApplyHeadingClick(sort, 6, -1, false);  // the quote report sorts a new column descending
    EXPECT_EQ(6, sort.column);
    EXPECT_FALSE(sort.ascending);
    // The third argument is a given direction, with -1 meaning none; 1 asks for ascending.
    sort = ApplyHeadingClick(sort, 6, 1, true);  // a given direction is used as it is
    EXPECT_TRUE(sort.ascending);
}

TEST_F(AnalysisSessionTest, RangeMessagesReplaceTheRangeUnlessARunReadsIt)
{
    SessionWindow window(&session);
    AnalysisRangeChoice first{"演示板块", -1}, second{"上海A股", 0x1101};
    CPtrArray choices;
    choices.Add(&first);
    // A null entry is passed over: the range text joins the two real names with one comma.
    choices.Add(nullptr);
    choices.Add(&second);
    EXPECT_EQ(1, window.Send(kAnalysisSetRange, &choices));
    EXPECT_EQ("股票:演示板块,上海A股", std::string(session.GetRangeText()));
    // The answer is the address of the session's own array, not a copy, so a caller holding it
    // sees later changes to the range.
    EXPECT_EQ(reinterpret_cast<LRESULT>(&session.GetRange()), window.Send(kAnalysisGetRange, nullptr));
    EXPECT_EQ(0, window.Send(kAnalysisSetRange, nullptr));

    const CalcRequest* request = session.HandOutRequest(kAnalysisColumnCalculation, true);
    // The request points at that same array, which is why the range must not be replaced between
    // the hand-out and the end of the run.
    EXPECT_EQ(&session.GetRange(), request->range);
    AnalysisRangeChoice third{"别的", -1};
    CPtrArray other;
    other.Add(&third);
    EXPECT_EQ(0, window.Send(kAnalysisSetRange, &other));
    EXPECT_EQ("股票:演示板块,上海A股", std::string(session.GetRangeText()));
    // During a run the command answers -1 and the host is given the busy text; once EndCalculation
    // has cleared the run the same command answers 1.
    EXPECT_EQ(-1, session.OnReportCommand(30131));
    ASSERT_EQ(1u, host.warnings.size());
    EXPECT_EQ(kAnalysisBusyText, host.warnings[0]);
    session.EndCalculation();
    EXPECT_EQ(1, session.OnReportCommand(30131));
}

TEST_F(AnalysisSessionTest, HandOutKeepsTheExactExRightsBitAndPointsAtTheOwnRecords)
{
    // Of the old flags just the exact ex-rights bit survives. The extra 0x8000 is dropped and the
    // kind of calculation takes its place beside the kept bit.
    session.GetRequest().flags = kAnalysisExactExRights | 0x8000;
    const CalcRequest* request = session.HandOutRequest(kAnalysisIntervalCalculation, false);
    EXPECT_EQ(kAnalysisIntervalCalculation | kAnalysisExactExRights, request->flags);
    ASSERT_NE(nullptr, request->columns);
    EXPECT_EQ(&session.GetColumns(), Columns(request)->columns);
    // The second argument of HandOutRequest decides whether the formulas go along: false leaves
    // the pointer null, true points it at the session's own list.
    EXPECT_EQ(nullptr, Columns(request)->formulas);
    EXPECT_EQ(&session.GetFormulas(), Columns(session.HandOutRequest(kAnalysisColumnCalculation, true))->formulas);
}

TEST_F(AnalysisSessionTest, ColumnNamesComeFromTheTableBetweenFirstAndEndId)
{
    SessionWindow window(&session);
    // Names of an earlier message, this message's three (end id inclusive, as a block report
    // sends its columns' own last id) and one beyond the end.
    NamingRecord named({{90, "旧列"}, {kClose, "收盘价"}, {kGain, ""}, {kAmount, "成交额"}, {120, "后列"}});
    // The span is narrowed to 101 through 103, so 90 and 120 stay out although the table holds
    // their names.
    named.record.firstId = kClose;
    named.record.endId = kAmount;
    ASSERT_EQ(1, window.Send(kAnalysisColumns, &named.record));
    ASSERT_EQ(2u, host.columns.size());  // the empty name is skipped
    EXPECT_EQ(kClose, host.columns[0].id);
    EXPECT_EQ("收盘价", std::string(host.columns[0].caption));
    EXPECT_EQ(kAmount, host.columns[1].id);
    EXPECT_EQ("成交额", std::string(host.columns[1].caption));

    // A new-column message ends one past its last id.
    host.columns.clear();
    NamingRecord next({{kClose, "收盘价"}, {130, "指标.线1"}, {131, "指标.线2"}});
    next.record.firstId = 130;
    // The session takes ids up to and including the end id. That also suits an end one past the
    // last, because the table holds no name at 132.
    next.record.endId = 132;
    ASSERT_EQ(1, window.Send(kAnalysisColumns, &next.record));
    ASSERT_EQ(2u, host.columns.size());
    EXPECT_EQ(130, host.columns[0].id);
    EXPECT_EQ("指标.线2", std::string(host.columns[1].caption));

    // Without a record the table's own items are the columns.
    host.columns.clear();
    // The default columns must be built first: a null record makes the session report its own
    // items, six of them here.
    session.BuildDefaultColumns();
    ASSERT_EQ(1, window.Send(kAnalysisColumns, nullptr));
    ASSERT_EQ(6u, host.columns.size());
    EXPECT_EQ("开盘价", std::string(host.columns[0].caption));
}

TEST_F(AnalysisSessionTest, HandOutWritesTheDaySpanAndKeepsTheBeginDate)
{
    // The span counts calendar days: 16 November to 16 December is 30, and a common year is 365.
    // If either date is 0 the span is 0.
    const struct {
        int32_t begin, end, span;
    } cases[] = {{20261116, 20261216, 30}, {20251216, 20261216, 365}, {0, 20261216, 0}, {20261116, 0, 0}};
    for (const auto& c : cases) {
        session.SetBegin(c.begin);
        session.GetRequest().endDate = c.end;
        // The stale 777 proves that the span is written at each hand-out, also when the result is
        // 0.
        session.GetRequest().daySpan = 777;
        const CalcRequest* request = session.HandOutRequest(kAnalysisColumnCalculation, true);
        EXPECT_EQ(c.span, request->daySpan) << c.begin;
        EXPECT_EQ(c.end, request->endDate);
        EXPECT_EQ(c.begin, session.GetBegin());
        session.EndCalculation();
    }
    // The period text still shows the begin date.
    session.SetBegin(20261117);
    // The text takes its begin date from the session and its end date from the request, so both
    // are set before it is shown.
    session.GetRequest().endDate = 20261216;
    session.ShowPeriodText();
    ASSERT_FALSE(host.infoTexts.empty());
    EXPECT_EQ(kInfoTextPeriod, host.infoTexts.back().first);
    EXPECT_EQ(std::string(AnalysisSession::FormatPeriodText(20261117, 20261216)), host.infoTexts.back().second);
}

TEST_F(AnalysisSessionTest, AddToBlockHandsTheRowStocksToTheNamedBlock)
{
    SessionWindow window(&session);
    host.rows = {stocks[0].get(), stocks[1].get()};
    CString block = "我的板块";
    // The message carries the address of the CString with the block's name, and the stocks come
    // from the host's current rows.
    EXPECT_EQ(1, window.Send(kAnalysisAddToBlock, &block));
    EXPECT_EQ("我的板块", host.addedToBlock);
    EXPECT_EQ(2, host.addedStocks);
}

// A 72-byte open request naming a market or a block.
std::vector<char> OpenRequest(int32_t subType, MarketType word, const std::string& block)
{
    // The record starts zeroed, so a name shorter than its field is ended by a zero byte.
    std::vector<char> bytes(kOpenRequestSize, 0);
    std::memcpy(bytes.data() + 4, &subType, 4);
    std::memcpy(bytes.data() + 8, &word, 2);
    // Up to 56 bytes are copied, more than the name's 32, so that a test can also fill the bytes
    // behind the name.
    std::memcpy(bytes.data() + kOpenBlockNameOffset, block.data(), std::min<size_t>(block.size(), 56));
    return bytes;
}

TEST_F(AnalysisSessionTest, OwnAddressCarriesAnOpenRequestNamingTheRange)
{
    SessionWindow window(&session);
    // A message whose wParam equals this address is read as an open request instead of as one of
    // the numbered codes.
    session.SetOwnerAddress(&session);
    const WPARAM own = reinterpret_cast<WPARAM>(&session);

    // The block name fills its 32 bytes and the bytes after it are not text: 32 are read.
    const std::string full(32, 'B');
    // The 32 letters B leave no room for a closing zero, and the 24 letters X follow directly. A
    // reader that looked for a zero would take them into the name.
    auto request = OpenRequest(0x200, 0, full + std::string(24, 'X'));
    EXPECT_EQ(1, window.Send(own, request.data()));
    EXPECT_EQ("股票:" + full, std::string(session.GetRangeText()));
    // A range that is accepted restarts the calculation once and refreshes the range text shown.
    EXPECT_EQ(1, host.restarts);
    ASSERT_FALSE(host.infoTexts.empty());
    EXPECT_EQ(kInfoTextRange, host.infoTexts.back().first);

    // An unnamed block answers 0 and keeps the range.
    auto unnamed = OpenRequest(0x300, 0, "");
    EXPECT_EQ(0, window.Send(own, unnamed.data()));
    EXPECT_EQ("股票:" + full, std::string(session.GetRangeText()));
    EXPECT_EQ(0, window.Send(own, nullptr));

    // Kind 0x100 names a market by its word and needs no block name.
    auto market = OpenRequest(0x100, 0x1101, "");
    EXPECT_EQ(1, window.Send(own, market.data()));
    ASSERT_EQ(1, session.GetRange().GetSize());
    EXPECT_EQ(0x1101, static_cast<RangeItem*>(session.GetRange()[0])->code);
    // The word 0x1141 stands for two markets and is split into the entries 0x1101 and 0x1201, in
    // that order.
    auto both = OpenRequest(0x100, 0x1141, "");
    EXPECT_EQ(1, window.Send(own, both.data()));
    ASSERT_EQ(2, session.GetRange().GetSize());
    EXPECT_EQ(0x1101, static_cast<RangeItem*>(session.GetRange()[0])->code);
    EXPECT_EQ(0x1201, static_cast<RangeItem*>(session.GetRange()[1])->code);
}

TEST_F(AnalysisSessionTest, RandomOpenRequestsNeverReadPastTheRecord)
{
    session.SetOwnerAddress(&session);
    // The fixed seed repeats the same sequence on each run, so a failing round can be reproduced.
    std::mt19937 random(33);
    GuardedBytes bytes(kOpenRequestSize);
    for (int i = 0; i < 4000; ++i) {
        // At least about a third of the bytes become zero, so names end early in many rounds and
        // run through their whole field in others.
        for (size_t b = 0; b < bytes.size(); ++b)
            bytes.data()[b] = static_cast<unsigned char>(random() % 3 == 0 ? 0 : random());
        // Four of the five choices are fixed kinds, so most rounds get past the check of the kind,
        // and the fifth tries arbitrary numbers.
        const int32_t kinds[] = {0x100, 0x200, 0x300, 0x400, static_cast<int32_t>(random())};
        const int32_t kind = kinds[random() % 5];
        std::memcpy(bytes.data() + 4, &kind, 4);
        // The handler is called directly, without a window, and may answer just 0 or 1 whatever
        // the bytes hold.
        const LRESULT answer = session.OnAnalysisMessage(reinterpret_cast<WPARAM>(&session),
                                                         reinterpret_cast<LPARAM>(bytes.data()));
        ASSERT_TRUE(answer == 0 || answer == 1);
        for (INT_PTR e = 0; e < session.GetRange().GetSize(); ++e)
            ASSERT_LE(static_cast<RangeItem*>(session.GetRange()[e])->name.GetLength(), 32);
    }
}

TEST(AnalysisPeriodText, PositiveBeginGivesFromAndToAndABadEndShowsNothing)
{
    // A begin date of 0 leaves out the from part, and without an end date the text is empty.
    EXPECT_EQ("时间：从2026年11月17日 到 2026年12月16日",
              std::string(AnalysisSession::FormatPeriodText(20261117, 20261216)));
    EXPECT_EQ("时间：2026年12月16日", std::string(AnalysisSession::FormatPeriodText(0, 20261216)));
    EXPECT_EQ("", std::string(AnalysisSession::FormatPeriodText(0, 0)));
}

TEST(AnalysisPeriodText, TheBeginDateConvertsToAndFromTheDialogsDayCount)
{
    // The cases cross month, year and leap-day borders: 28 February to 1 March is 2 days in 2024
    // but 1 in 2023, and 31 December 1999 to 1 March 2000 is 31 + 29 + 1 = 61.
    struct Case {
        int32_t begin, end;
        int days;
    } cases[] = {{20261117, 20261216, 29}, {20251231, 20260101, 1}, {20240228, 20240301, 2},
                 {20230228, 20230301, 1}, {19991231, 20000301, 61}, {20261216, 20261216, 0}};
    for (const Case& c : cases) {
        EXPECT_EQ(c.days, AnalysisSession::GetBeginDayCount(c.begin, c.end)) << c.begin;
        // A count of 0 cannot be turned back, because 0 means that there is no begin date; the
        // round trip is checked for positive counts.
        if (c.days > 0)
            EXPECT_EQ(c.begin, AnalysisSession::GetBeginFromDayCount(c.days, c.end)) << c.begin;
    }
    EXPECT_EQ(0, AnalysisSession::GetBeginDayCount(0, 20261216));
    EXPECT_EQ(0, AnalysisSession::GetBeginFromDayCount(0, 20261216));
    EXPECT_EQ(0, AnalysisSession::GetBeginFromDayCount(30, 0));
    // A count reaching back beyond any valid date answers 0 instead of wrapping round.
    EXPECT_EQ(0, AnalysisSession::GetBeginFromDayCount(2147483647, 20261216));
}

TEST(AnalysisRunKeeperTest, ARunOutlivesItsTableUntilItEnds)
{
    auto session = std::make_unique<AnalysisSession>();
    FakeAnalysisHost host;
    session->SetHost(&host);
    session->BuildDefaultColumns();
    const CalcRequest* request = session->HandOutRequest(kAnalysisColumnCalculation, true);
    const CPtrArray* columns = Columns(request)->columns;
    // Keep takes over the session by its pointer, so the object does not move and the addresses
    // already handed out through the request stay valid.
    AnalysisRunKeeper::Keep(std::move(session));
    EXPECT_EQ(1, AnalysisRunKeeper::GetKeptCount());
    // What the worker still reads is alive.
    ASSERT_EQ(6, columns->GetSize());
    EXPECT_EQ(6, Columns(request)->columns->GetSize());
    // The request's address identifies the kept run. RunEnded releases the session, so afterwards
    // the pointer serves for comparison alone and must not be followed.
    EXPECT_TRUE(AnalysisRunKeeper::RunEnded(request));
    EXPECT_EQ(0, AnalysisRunKeeper::GetKeptCount());
    // A run that has already been released is no longer found, and the answer is false.
    EXPECT_FALSE(AnalysisRunKeeper::RunEnded(request));

    auto idle = std::make_unique<AnalysisSession>();
    // A session without a run has nothing a worker could still read, so it is not kept.
    AnalysisRunKeeper::Keep(std::move(idle));
    EXPECT_EQ(0, AnalysisRunKeeper::GetKeptCount());
}

TEST(AnalysisRunKeeperTest, ADestroyedTableAsksTheFrameToStopAndKeepsTheRunWhenItCannot)
{
    // The page frame: answers 0 to the stop, as a frame whose calculation cannot stop now.
    AnalysisSession frameSide;
    FakeAnalysisHost frameHost;
    frameSide.SetHost(&frameHost);
    SessionWindow frame(&frameSide);
    auto session = std::make_unique<AnalysisSession>();
    const CalcRequest* request = session->HandOutRequest(kAnalysisColumnCalculation, true);
    // The frame's answer of 0 is passed on and the session is kept, because the calculation may
    // still be reading its records.
    EXPECT_EQ(0, AnalysisRunKeeper::StopAndKeep(std::move(session), frame.Handle()));
    EXPECT_EQ(1, AnalysisRunKeeper::GetKeptCount());
    EXPECT_TRUE(AnalysisRunKeeper::RunEnded(request));
    auto idle = std::make_unique<AnalysisSession>();
    // The same answer for an idle session keeps nothing.
    EXPECT_EQ(0, AnalysisRunKeeper::StopAndKeep(std::move(idle), frame.Handle()));
    EXPECT_EQ(0, AnalysisRunKeeper::GetKeptCount());
}

// Run by the test below as a second process: sends the codes that carry addresses to the
// window it is given, with addresses of its own.
TEST(AnalysisForeignSender, SendsCompileData)
{
    // In an ordinary run there is no target window, so this test skips itself.
    const HWND target = foreign::Target();
    if (target == nullptr)
        GTEST_SKIP() << "runs as the second process only";
    // Registering the same string gives the same message number in both processes, so the id need
    // not be passed over.
    const UINT message = ::RegisterWindowMessageA("Compile Data");
    std::mt19937 random(foreign::Seed());
    for (WPARAM code : {1, 2, 3, 4, 5, 12, 30}) {
        // The made-up addresses end in a zero hex digit, so they look like aligned pointers, but
        // nothing in the receiving process was put there for them.
        const LPARAM bogus = static_cast<LPARAM>(0x13570000 + (random() & 0xFFF0));
        DWORD_PTR result = 0;
        ::SendMessageTimeoutA(target, message, code, bogus, SMTO_NORMAL, 3000, &result);
        EXPECT_EQ(0u, result) << code;
        ::PostMessageA(target, message, code, bogus);
    }
}

TEST_F(AnalysisSessionTest, CompileDataFromASecondProcessChangesNothing)
{
    SessionWindow window(&session);
    session.SetRangeEntries({{"演示板块", -1}});
    ASSERT_EQ(0, foreign::Run("AnalysisForeignSender.SendsCompileData", window.Handle(), 7));
    MSG msg;
    // The posted copies wait in this thread's queue, so they must be dispatched before the checks
    // below can speak for them.
    while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
        ::DispatchMessageA(&msg);
    EXPECT_EQ("股票:演示板块", std::string(session.GetRangeText()));
    EXPECT_TRUE(host.columns.empty());
    EXPECT_TRUE(host.progressTexts.empty());
    // Still -1: no end message got through to lay out rows.
    EXPECT_EQ(-1, host.laidOutRows);
    EXPECT_EQ(0, host.restarts);
}

}  // namespace
