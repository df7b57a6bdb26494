// The interval report: its columns, a run of each kind with a stand-in calculation, the key
// column first and sorted, the formula kind's key caption, the settings record and senders
// of another process.
#include <random>
#include "AnalysisTableFixture.h"
#include "chartlib/settings/PublicData.h"
#include "chartlib/settings/SharedFormulaBuild.h"
#include "formula/engine/ExpValue.h"
#include "formula/engine/Expression.h"
#include "formula/engine/ExpressionMap.h"
#include "formula/engine/ExprNode.h"
#include "formula/engine/UnionItem.h"
#include "tickdesk/globals/tests/ForeignProcess.h"
#include "tickdesk/reports/GridPhaseReport.h"
#include "formula/engine/RangeItem.h"

namespace {

using GridPhaseReportTest = AnalysisTableFixture<CGridPhaseReport>;

// The comparison goes by position, so a column that is added, dropped or moved in the session's
// list fails here.
TEST_F(GridPhaseReportTest, FourteenColumnsEachButTheCloseWithOneConstantNode)
{
    const std::vector<std::string> captions = {"开盘价", "收盘价", "最低价", "最高价", "成交量", "成交额", "涨跌(%)",
                                               "换手(%)", "震荡幅度(%)", "市场比例(%)", "相对强度(%)", "量比幅度",
                                               "开始日期", "结束日期"};
    const CPtrArray& items = table->Session().GetColumns();
    ASSERT_EQ(14, items.GetSize());
    for (INT_PTR i = 0; i < items.GetSize(); ++i) {
        const auto* item = static_cast<const BlockColumn*>(items[i]);
        EXPECT_EQ(captions[static_cast<size_t>(i)], std::string(item->name));
        // Index 1, the close, carries no argument list at all. Without the continue the next steps
        // would read through a null pointer.
        if (i == 1) {
            EXPECT_EQ(nullptr, item->arguments);
            continue;
        }
        ASSERT_NE(nullptr, item->arguments) << captions[static_cast<size_t>(i)];
        ASSERT_EQ(1, item->arguments->GetSize());
        const auto* node = static_cast<const ExprNode*>(item->arguments->GetAt(0));
        // Each of the other thirteen columns has the same single node, told by its operation and
        // the number 1.0.
        EXPECT_EQ(64, node->operation);
        EXPECT_EQ(1.0, node->number);
    }
}

TEST_F(GridPhaseReportTest, TheBeginIsThirtyDaysBeforeTheEnd)
{
    // The end is the weekday before the market's date.
    EXPECT_EQ(20240314, table->Session().GetRequest().endDate);
    // The thirty are calendar days, weekends included: 14 days back from 14 March is 29 February,
    // and 16 more is 13 February.
    EXPECT_EQ(20240213, table->Session().GetBegin());
    // The same count from 15 March lands one day later, on 14 February, because the leap day is
    // counted.
    EXPECT_EQ(20240214, AnalysisSession::GetBeginFromDayCount(30, 20240315));
}

TEST_F(GridPhaseReportTest, TurnoverKindEndsSortedByTurnoverDescendingWithTurnoverFirst)
{
    // The kind is set on the session first and sent again as the message code.
    table->Session().SetKind(kIntervalTurnoverKind);
    // An lParam of 0 starts the run, and the result of the message is the address of the request,
    // hence the cast.
    auto* request = reinterpret_cast<CalcRequest*>(Send(kIntervalTurnoverKind, 0));
    ASSERT_NE(nullptr, request);
    // The reader option is masked out, so the comparison holds whether or not that bit is set.
    EXPECT_EQ(0x480, request->flags & ~kCalcReaderOption);
    // Compared by address: the request refers to the session's own range, not to a copy of it.
    EXPECT_EQ(&table->Session().GetRange(), request->range);
    EXPECT_EQ(30, request->daySpan);
    // The run begun above lasts until kAnalysisEnd, so a second start is answered with 0 instead
    // of a request.
    EXPECT_EQ(0, Send(kIntervalTurnoverKind, 0)) << "no second run while one runs";
    // The item columns are named before their captions are looked up. Their ids count from 1, so
    // the eighth caption, turnover, gets id 8.
    NameItemColumns();
    const int turnover = table->Session().FindColumnByCaption("换手(%)");
    const int gain = table->Session().FindColumnByCaption("涨跌(%)");
    ASSERT_EQ(8, turnover);
    // The two values rank the stocks in opposite orders: turnover gives 600001, 600004, 600000 and
    // gain gives the reverse. A sort by the wrong column therefore can't pass.
    SendStock(Stock("600000"), {{turnover, 1.5}, {gain, 9}});
    SendStock(Stock("600001"), {{turnover, 7.25}, {gain, -3}});
    SendStock(Stock("600004"), {{turnover, 3.0}, {gain, 1}});
    ASSERT_EQ(1, Send(kAnalysisEnd, 0));
    EXPECT_FALSE(table->Session().IsRunning());
    EXPECT_EQ((std::vector<std::string>{"600001", "600004", "600000"}), RowCodes());
    const std::vector<std::string> captions = GridCaptions();
    ASSERT_GE(captions.size(), 5u);
    // Four leading columns take indexes 0 to 3, so the key column stands at 4. The other items
    // keep their order behind it: gain, the seventh item, moves from 10 to 11 because turnover now
    // stands ahead of it.
    EXPECT_EQ("换手(%)", captions[4]);
    EXPECT_EQ("开盘价", captions[5]);
    EXPECT_EQ("涨跌(%)", captions[11]);
    EXPECT_EQ(kKindPercent, table->Session().GetColumnKind(turnover));
    EXPECT_EQ(kKindPrice, table->Session().GetColumnKind(table->Session().FindColumnByCaption("最高价")));
    // Direction 0 is descending and 1 is ascending.
    EXPECT_EQ(0, table->GetSortDirection());

    // lParam -2 takes the kind and sorts again by its key.
    Send(kIntervalGainKind, -2);
    // No new run and no new stocks are needed. The key column changes place and the rows are put
    // in order from the values the table already holds.
    EXPECT_EQ(kIntervalGainKind, table->Session().GetKind());
    EXPECT_EQ("涨跌(%)", GridCaptions()[4]);
    EXPECT_EQ((std::vector<std::string>{"600000", "600004", "600001"}), RowCodes());
}

TEST_F(GridPhaseReportTest, DateTextsSortOnTheirFirstSixtyFourBytes)
{
    table->Session().SetKind(kIntervalGainKind);
    ASSERT_NE(0, Send(kIntervalGainKind, 0));
    NameItemColumns();
    const int begin = table->Session().FindColumnByCaption("开始日期");
    // The common part fills the 64 compared bytes exactly, so the letter added to it is byte 65
    // and has no say in the order.
    const std::string common(64, 'x');
    SendStock(Stock("600000"), {}, {{begin, (common + "b").c_str()}});
    SendStock(Stock("600001"), {}, {{begin, (common + "a").c_str()}});
    SendStock(Stock("600004"), {}, {{begin, "a"}});
    table->Session().EndCalculation();
    // Ascending, so the plain "a" comes before the two texts that begin with x. A comparison of
    // the whole texts would put 600001, which ends in a, ahead of 600000, which ends in b.
    table->SetSortDirection(1);
    table->SortByColumn(begin);
    // Equal in their first 64 bytes: the order in which they came stays.
    EXPECT_EQ((std::vector<std::string>{"600004", "600000", "600001"}), RowCodes());
    table->SetSortDirection(0);
    table->SortByColumn(kColName);
    EXPECT_EQ((std::vector<std::string>{"600000", "600001", "600004"}), RowCodes());  // by GBK bytes, descending
    const std::vector<std::string> before = RowCodes();
    // The row number is no sort key: asking for it leaves the rows in the order of the last sort.
    table->SortByColumn(kColRowNumber);
    EXPECT_EQ(before, RowCodes());
}

// Puts a formula with one variable for each given line into the shared formula map, and returns
// the object that was passed to the map's entry. A line marked true gets kValueOutputLine, the
// flag that makes it a shown line.
CExpression* StoreFormula(const char* name, std::initializer_list<std::pair<const char*, bool>> lines)
{
    CPublicData* data = GetPublicData();
    // The silent reporter has to be set before the shared objects are built, or a failed image
    // load during the build would go to the reporter set earlier.
    SetImageLoadFailureReporter([](const char*) {});
    BuildSharedFormulaObjects(data);
    auto* formula = new CExpression;
    formula->SetName(name);
    formula->m_kind = 1;
    formula->m_scanPosition = -1;
    for (const auto& [line, shown] : lines) {
        auto* value = new CExpValue;
        if (shown)
            value->m_flags |= kValueOutputLine;
        formula->AddVariable(line, value);
    }
    auto* entry = new CExpValue;
    entry->SetFormula(formula);
    // The key is made from the name and the same 1 that m_kind holds.
    data->m_formulaMaps[0]->SetAt(MakeFormulaKey(name, 1), entry);
    return formula;
}

TEST_F(GridPhaseReportTest, TheFormulaKindsKeyIsTheFormulaAndItsFirstShownLine)
{
    CExpression* formula = StoreFormula("MACDX", {{"TMP", false}, {"DIF", true}, {"DEA", true}});
    // TMP comes first but isn't flagged as shown, so the first shown line is DIF.
    EXPECT_EQ("DIF", std::string(CGridPhaseReport::GetFirstShownLine(formula)));
    // The dialog sends the day count; 60 days before 2024-03-01 is 2024-01-01 (a leap February).
    IntervalSettingsRecord settings = {20240301, 60, kIntervalFormulaKind, 1, nullptr, formula};
    // Here lParam is the address of a settings record. The message stores the settings and returns
    // 1; the run itself starts with the separate message below.
    ASSERT_EQ(1, Send(kIntervalFormulaKind, reinterpret_cast<LPARAM>(&settings)));
    EXPECT_EQ(kIntervalFormulaKind, table->Session().GetKind());
    EXPECT_EQ("MACDX.DIF", std::string(table->GetKeyCaption()));
    EXPECT_EQ(20240101, table->Session().GetBegin());
    EXPECT_EQ(20240301, table->Session().GetRequest().endDate);
    EXPECT_NE(0, table->Session().GetRequest().flags & kCalcReaderOption);

    auto* request = reinterpret_cast<CalcRequest*>(Send(kIntervalFormulaKind, 0));
    ASSERT_NE(nullptr, request);
    NameItemColumns();
    ColumnTable names;
    // The lines are named with DEA ahead of DIF, so the key column can't be found by taking the
    // first one of the batch.
    names.AddName(20, "MACDX.DEA");
    names.AddName(21, "MACDX.DIF");
    ColumnNamingRecord record;
    record.firstId = 20;
    // The end id is part of the range: 20 to 21 names two columns.
    record.endId = 21;
    record.table = &names;
    ASSERT_EQ(1, Send(kAnalysisColumns, reinterpret_cast<LPARAM>(&record)));
    // The values go to id 21, the DIF column, and the descending sort puts 2.5 ahead of 0.5.
    SendStock(Stock("600000"), {{21, 0.5}});
    SendStock(Stock("600001"), {{21, 2.5}});
    ASSERT_EQ(1, Send(kAnalysisEnd, 0));
    const std::vector<std::string> captions = GridCaptions();
    // Four leading columns, the fourteen items and the two formula lines.
    ASSERT_EQ(4u + 14u + 2u, captions.size());
    // DIF has left its place at the end for the key position, while DEA stays last.
    EXPECT_EQ("MACDX.DIF", captions[4]);
    EXPECT_EQ("开盘价", captions[5]);
    EXPECT_EQ("MACDX.DEA", captions.back());
    EXPECT_EQ((std::vector<std::string>{"600001", "600000"}), RowCodes());
    EXPECT_EQ(1, table->Session().GetFormulas().GetSize()) << "the formula kind keeps its formula";
}

TEST_F(GridPhaseReportTest, TheKeyCaptionsPartsAreCutToTheirFields)
{
    const CString name(std::string(40, 'N').c_str());
    const CString line(std::string(300, 'L').c_str());
    const CString caption = CGridPhaseReport::FormatFormulaKeyCaption(name, line);
    // Each field size includes a terminating zero, so a part gives at most its size less one; the
    // lone 1 is the dot between them.
    EXPECT_EQ(kIntervalFormulaNameField - 1 + 1 + kIntervalLineNameField - 1, caption.GetLength());
    // A double-byte character across the cut is left out whole.
    const CString wide = CGridPhaseReport::FormatFormulaKeyCaption(CString((std::string(30, 'a') + "涨").c_str()), "X");
    // The name is 30 letters and one character of two bytes. Only the first of the two would fit,
    // and half a character would garble the text, so both go.
    EXPECT_EQ(std::string(30, 'a') + ".X", std::string(wide));
}

TEST_F(GridPhaseReportTest, TheSettingsRecordReplacesRangeKindAndFormulasAndIsRefusedWhileRunning)
{
    RangeItem block;
    block.name = "演示板块";
    block.code = kRangeItemBlock;
    CPtrArray range;
    range.Add(&block);
    // A null entry in the range is passed over: the range text below names the block alone.
    range.Add(nullptr);
    IntervalSettingsRecord settings = {20240301, 29, kIntervalSwingKind, 0, &range, nullptr};
    ASSERT_EQ(1, Send(kIntervalSwingKind, reinterpret_cast<LPARAM>(&settings)));
    EXPECT_EQ("股票:演示板块", std::string(table->Session().GetRangeText()));
    EXPECT_EQ(kIntervalSwingKind, table->Session().GetKind());
    EXPECT_EQ(0, table->Session().GetRequest().flags & kCalcReaderOption);
    EXPECT_EQ(0, table->Session().GetFormulas().GetSize());

    // From here a run is in progress, and it isn't ended before the test is over.
    ASSERT_NE(0, Send(kIntervalSwingKind, 0));
    settings.kind = kIntervalGainKind;
    // The record asks for the gain kind, but during a run it is refused with 0 and one warning,
    // and the session keeps the swing kind.
    EXPECT_EQ(0, Send(kIntervalSwingKind, reinterpret_cast<LPARAM>(&settings)));
    EXPECT_EQ(kIntervalSwingKind, table->Session().GetKind());
    EXPECT_EQ(1u, RecordedWarnings().size());
    EXPECT_EQ(-1, table->OnReportCommand(kIntervalRangeCommand));
}

// This is the sending half of the second-process tests, which start it by its full name. Started
// in any other way it finds no target window and skips itself.
TEST(ReportTablesForeignSender, PostsAnalysisCodes)
{
    const HWND target = foreign::Target();
    if (target == nullptr)
        GTEST_SKIP() << "runs as the second process only";
    // Windows gives the same number for the same string in every process of the session, so this
    // is the message the table listens to.
    const UINT message = ::RegisterWindowMessageA("Compile Data");
    // The seed comes from the starting process, so a run can be repeated with the same values.
    std::mt19937 random(foreign::Seed());
    for (WPARAM code : {30123, 30124, 30127, 30080, 30081, 30074, 30076, 1, 2}) {
        // The value looks like a pointer, a multiple of 16 from 0x13570000 up to 0x1357FFF0, but
        // it means nothing in the receiving process. A table that took it for a record would read
        // through it.
        const LPARAM bogus = static_cast<LPARAM>(0x13570000 + (random() & 0xFFF0));
        DWORD_PTR result = 0;
        ::SendMessageTimeoutA(target, message, code, bogus, SMTO_NORMAL, 3000, &result);
        // Refused codes answer 0. The posts that follow give no answer, so their effect can be
        // seen only on the receiving side.
        EXPECT_EQ(0u, result) << code;
        ::PostMessageA(target, message, code, bogus);
        ::PostMessageA(target, message, code, 0);
    }
}

TEST_F(GridPhaseReportTest, CompileDataFromASecondProcessChangesNothing)
{
    table->Session().SetKind(kIntervalGainKind);
    ASSERT_EQ(0, foreign::Run("ReportTablesForeignSender.PostsAnalysisCodes", table->GetSafeHwnd(), 5));
    // Posted messages wait in this thread's queue after the sender has finished. They have to be
    // dispatched before the checks, or the checks would say nothing about them.
    MSG msg;
    while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
        ::DispatchMessageA(&msg);
    EXPECT_FALSE(table->Session().IsRunning());
    // The codes sent include starts, ends and changes of settings, so an unchanged kind, no run
    // and no warning show that none was acted on.
    EXPECT_EQ(kIntervalGainKind, table->Session().GetKind());
    EXPECT_TRUE(RecordedWarnings().empty());
}

}  // namespace
