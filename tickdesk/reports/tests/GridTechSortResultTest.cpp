// The indicator ranking: formula items from the chooser (replace, add, no duplicates), the
// summary, the warning without a formula, and the restart that keeps the formulas.
#include "AnalysisTableFixture.h"
#include "formula/engine/Expression.h"
#include "formula/engine/UnionItem.h"
#include "tickdesk/globals/tests/ForeignProcess.h"
#include "tickdesk/reports/GridTechSortResult.h"

namespace {

using GridTechSortResultTest = AnalysisTableFixture<CGridTechSortResult>;

std::unique_ptr<CExpression> Formula(const char* name)
{
    auto formula = std::make_unique<CExpression>();
    formula->SetName(name);
    formula->m_kind = 1;
    return formula;
}

std::vector<std::string> FormulaNames(CGridTechSortResult& table)
{
    std::vector<std::string> names;
    const CPtrArray& items = table.Session().GetFormulas();
    for (INT_PTR i = 0; i < items.GetSize(); ++i)
        names.push_back(std::string(static_cast<const UnionItem*>(items[i])->m_formulaName));
    return names;
}

TEST_F(GridTechSortResultTest, AddKeepsOneItemPerFormulaAndReplaceStartsOver)
{
    auto macd = Formula("MACD");
    auto kdj = Formula("KDJ");
    auto rsi = Formula("RSI");
    auto* request = reinterpret_cast<CalcRequest*>(Send(kTechSortAddCode, reinterpret_cast<LPARAM>(macd.get())));
    ASSERT_NE(nullptr, request);
    EXPECT_EQ(kCalcTechSort, request->flags & ~kCalcReaderOption);
    auto* pair = static_cast<CalcColumnRequest*>(request->columns);
    ASSERT_NE(nullptr, pair);
    EXPECT_EQ(&table->Session().GetColumns(), pair->columns);
    EXPECT_EQ(&table->Session().GetFormulas(), pair->formulas);
    EXPECT_EQ(0, Send(kTechSortAddCode, reinterpret_cast<LPARAM>(kdj.get()))) << "not while it runs";
    table->Session().EndCalculation();

    ASSERT_NE(0, Send(kTechSortAddCode, reinterpret_cast<LPARAM>(kdj.get())));
    table->Session().EndCalculation();
    ASSERT_NE(0, Send(kTechSortAddCode, reinterpret_cast<LPARAM>(macd.get())));
    table->Session().EndCalculation();
    EXPECT_EQ((std::vector<std::string>{"MACD", "KDJ"}), FormulaNames(*table));
    EXPECT_EQ("指标:MACD,KDJ", LastInfo(kInfoTextSummary));

    // The restart's lParam 0 keeps them.
    ASSERT_NE(0, Send(kTechSortReplaceCode, 0));
    table->Session().EndCalculation();
    EXPECT_EQ((std::vector<std::string>{"MACD", "KDJ"}), FormulaNames(*table));

    ASSERT_NE(0, Send(kTechSortReplaceCode, reinterpret_cast<LPARAM>(rsi.get())));
    table->Session().EndCalculation();
    EXPECT_EQ((std::vector<std::string>{"RSI"}), FormulaNames(*table));
    EXPECT_EQ("指标:RSI", LastInfo(kInfoTextSummary));
    EXPECT_TRUE(RecordedWarnings().empty());
}

TEST_F(GridTechSortResultTest, WithoutAFormulaItWarnsAndStartsNothing)
{
    EXPECT_EQ(0, Send(kTechSortReplaceCode, 0));
    ASSERT_EQ(1u, RecordedWarnings().size());
    EXPECT_EQ(kTechSortNoFormulaText, RecordedWarnings()[0]);
    EXPECT_FALSE(table->Session().IsRunning());
    EXPECT_EQ("指标:", LastInfo(kInfoTextSummary));
    // Leaving the chooser starts nothing either.
    EXPECT_EQ(0, Send(kTechSortAddCode, -1));
    EXPECT_FALSE(table->Session().IsRunning());
}

TEST_F(GridTechSortResultTest, TheRunEndsWithTheLastColumnAsTheSortColumn)
{
    auto macd = Formula("MACD");
    ASSERT_NE(0, Send(kTechSortReplaceCode, reinterpret_cast<LPARAM>(macd.get())));
    NameItemColumns();
    SendStock(Stock("600001"), {{1, 2.0}});
    SendStock(Stock("600000"), {{1, 9.0}});
    ASSERT_EQ(1, Send(kAnalysisEnd, 0));
    EXPECT_FALSE(table->Session().IsRunning());
    EXPECT_EQ((std::vector<std::string>{"600001", "600000"}), RowCodes()) << "arrival order";
    EXPECT_EQ(static_cast<int>(table->GetShownColumns().size()) - 1, table->Host().GetSortColumnIndex());
    EXPECT_EQ("指标:MACD", LastInfo(kInfoTextSummary));
}

}  // namespace

namespace {

TEST_F(GridTechSortResultTest, CompileDataFromASecondProcessChangesNothing)
{
    auto macd = Formula("MACD");
    ASSERT_NE(0, Send(kTechSortReplaceCode, reinterpret_cast<LPARAM>(macd.get())));
    table->Session().EndCalculation();
    RecordedWarnings().clear();
    ASSERT_EQ(0, foreign::Run("ReportTablesForeignSender.PostsAnalysisCodes", table->GetSafeHwnd(), 6));
    MSG msg;
    while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
        ::DispatchMessageA(&msg);
    EXPECT_FALSE(table->Session().IsRunning());
    EXPECT_EQ((std::vector<std::string>{"MACD"}), FormulaNames(*table));
    EXPECT_TRUE(RecordedWarnings().empty()) << "a forged 30080 would warn or run";
}

}  // namespace
