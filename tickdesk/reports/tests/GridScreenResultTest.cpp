// The screening result table: made inside the dialog, the screening record copied, the
// summary, the block filled once at the end, the template columns and their fall-back.
#include "AnalysisTableFixture.h"
#include "chartlib/settings/PublicData.h"
#include "tickdesk/grid/ColumnDescriptor.h"
#include "tickdesk/grid/GridPageServices.h"
#include "tickdesk/globals/tests/ForeignProcess.h"
#include "tickdesk/reports/GridScreenResult.h"
#include "formula/engine/RangeItem.h"
#include "tickdesk/tools/RangeStocks.h"

namespace {

// Records what the table stores in blocks.
class RecordingScreenResult : public CGridScreenResult {
public:
    // One pair for each call: the block's name and the number of stocks handed over.
    std::vector<std::pair<std::string, int>> stored;

protected:
    // Takes the place of the real storing, so the tests can see what would be stored without
    // changing a block.
    void AddStocksToBlock(const CString& block, CPtrArray& stocks) override
    {
        stored.push_back({std::string(block), static_cast<int>(stocks.GetSize())});
    }
};

class GridScreenResultTest : public AnalysisTableFixture<RecordingScreenResult> {
protected:
    // The ids in the order of the columns, so that a comparison also checks their order.
    std::vector<int> ColumnIds()
    {
        std::vector<int> ids;
        for (const AnalysisGridColumn& column : Columns())
            ids.push_back(column.id);
        return ids;
    }
};

TEST(GridScreenResultSummary, PatternsAndPercent)
{
    // 12 × 100 / 400 gives 3. The code at the front chooses the words the text begins with.
    EXPECT_EQ("指标选股,共选中 12 个，选中率 3%。 ", std::string(CGridScreenResult::FormatSummary(30076, 12, 400)));
    // With nothing searched the rate is 0 and no division takes place.
    EXPECT_EQ("条件选股,共选中 0 个，选中率 0%。 ", std::string(CGridScreenResult::FormatSummary(30074, 0, 0)));
    EXPECT_EQ("插件选股,共选中 5 个，选中率 0%。 ", std::string(CGridScreenResult::FormatSummary(30078, 5, 0)));
    // 64 bits: count × 100 does not overflow.
    EXPECT_EQ("智能选股,共选中 30000000 个，选中率 100%。 ",
              std::string(CGridScreenResult::FormatSummary(30077, 30000000, 30000000)));
    // A code that is no kind of screening gives an empty text, not a summary without a title.
    EXPECT_EQ("", std::string(CGridScreenResult::FormatSummary(-1, 1, 2)));
}

TEST_F(GridScreenResultTest, WithoutATemplateTheNineteenDefaultColumns)
{
    EXPECT_EQ(std::vector<int>(std::begin(kScreenDefaultColumns), std::end(kScreenDefaultColumns)), ColumnIds());
    EXPECT_EQ("缺省", std::string(table->GetDisplayMode().IsEmpty() ? "缺省" : table->GetDisplayMode()));
}

// A template source that knows a single name. For that name it returns 3 and the text held in the
// member; for others it returns 0 and an empty text.
struct OneTemplate : GridTemplateSource {
    CString text;
    int LoadTemplateByName(LPCSTR name, CString* columns) override
    {
        *columns = CString(name) == "我的" ? text : CString();
        return CString(name) == "我的" ? 3 : 0;
    }
};

TEST_F(GridScreenResultTest, ATemplatesColumnsInOrderAndAnEmptyOneFallsBack)
{
    auto source = std::make_unique<OneTemplate>();
    // The plain pointer is kept because the unique_ptr is moved away below. It stays usable as
    // long as the source is installed.
    OneTemplate* own = source.get();
    own->text = "10058,10047,10057";
    auto previous = ReplaceGridTemplateSource(std::move(source));
    table->SetColumns("我的");
    // The columns follow the order of the template's text, not the order of their ids.
    EXPECT_EQ((std::vector<int>{10058, 10047, 10057}), ColumnIds());
    // The template is still found, but it lists no columns, so the nineteen default ones come
    // back.
    own->text = "";
    table->SetColumns("我的");
    EXPECT_EQ(19u, ColumnIds().size());
    // The source serves the whole process, so the earlier one is put back. The pointer own isn't
    // used after this.
    ReplaceGridTemplateSource(std::move(previous));
}

TEST_F(GridScreenResultTest, TheRecordIsCopiedAndTheBlockFilledOnceAtTheEnd)
{
    table->Session().SetKind(30076);
    RangeItem market;
    market.name = "上证A股";
    market.code = 0x1101;
    CPtrArray range;
    range.Add(&market);
    CString block = "选股结果";
    UnionItem item;
    item.m_formulaName = "KDJ";
    UnionCondition condition;
    // The record holds only addresses of local objects, as the dialog's record would.
    ScreeningRecord record = {0x0100, &range, &block, &item, &condition, 20240301, 20240201};
    auto* request = reinterpret_cast<CalcRequest*>(Send(30076, reinterpret_cast<LPARAM>(&record)));
    ASSERT_NE(nullptr, request);
    EXPECT_EQ(0x0100, request->flags);
    // The request points to the table's own condition objects and not to those of the record, so
    // it stays usable when the record's objects change.
    EXPECT_EQ(&table->GetConditionItem(), request->condition);
    EXPECT_EQ(&table->GetCondition(), request->combined);
    EXPECT_EQ(nullptr, request->columns);
    EXPECT_EQ(20240301, request->endDate);
    EXPECT_EQ("KDJ", std::string(table->GetConditionItem().m_formulaName));
    EXPECT_EQ("股票:上证A股", std::string(table->Session().GetRangeText()));
    EXPECT_EQ("选股结果", std::string(table->GetBlockName()));
    // A request has been handed out, yet the session doesn't count as running, unlike after a
    // start of the interval report.
    EXPECT_FALSE(table->Session().IsRunning());
    // The record is the dialog's: nothing of it is kept by address.
    block = "别的";
    // With the block's name and the formula's name changed here, the block stored at the end must
    // still carry the name that was copied.
    item.m_formulaName = "MACD";

    CPtrArray stocks;
    stocks.Add(Stock("600000"));
    stocks.Add(Stock("600001"));
    stocks.Add(Stock("600004"));
    // This array is shared by the process, and its size is the number of stocks searched, the base
    // of the rate.
    RangeStockArray().RemoveAll();
    RangeStockArray().Append(stocks);
    SendStock(Stock("600004"), {});
    SendStock(Stock("600000"), {});
    ASSERT_EQ(1, Send(kAnalysisEnd, 0));
    // 2 of 3 is 2 × 100 / 3, cut to 66 and not rounded to 67.
    EXPECT_EQ("指标选股,共选中 2 个，选中率 66%。 ", LastInfo(kInfoTextSummary));
    EXPECT_TRUE(table->GetBlockName().IsEmpty()) << "forgotten after the run";
    ASSERT_EQ(1u, table->stored.size());
    EXPECT_EQ("选股结果", table->stored[0].first);
    EXPECT_EQ(2, table->stored[0].second);
    // A later end stores nothing more.
    table->EndCalculation();
    EXPECT_EQ(1u, table->stored.size());

    // A cancelled screening leaves the table as it was.
    EXPECT_EQ(0, Send(30076, -1));
    EXPECT_EQ(2u, RowCodes().size());
    // The shared array is emptied so that it doesn't keep addresses of this test's stocks.
    RangeStockArray().RemoveAll();
}

TEST_F(GridScreenResultTest, ABlockNameThatIsNoPlainNameIsNotFilled)
{
    // The name contains path separators and steps to parent folders, so it could lead out of the
    // folder if it became part of a file name.
    CString block = "..\\..\\evil";
    ScreeningRecord record = {0, nullptr, &block, nullptr, nullptr, 20240301, 0};
    // The screening itself still starts, here with no range and no conditions. Only the block name
    // is dropped, so the end of the run has nowhere to store its result.
    ASSERT_NE(0, Send(30074, reinterpret_cast<LPARAM>(&record)));
    SendStock(Stock("600000"), {});
    ASSERT_EQ(1, Send(kAnalysisEnd, 0));
    EXPECT_TRUE(table->GetBlockName().IsEmpty());
    EXPECT_TRUE(table->stored.empty());
}

TEST(GridScreenResultDialog, ServiceThirtySevenMakesChildOneThousandAndOne)
{
    BuildColumnDictionary();
    CWnd dialog;
    ASSERT_TRUE(dialog.CreateEx(0, nullptr, "选股", WS_OVERLAPPEDWINDOW, 0, 0, 500, 400, NULL, NULL));
    // The caller owns the returned table, hence the unique_ptr.
    std::unique_ptr<CGridScreenResult> table(CreateScreenResultTable(&dialog));
    ASSERT_NE(nullptr, table);
    EXPECT_EQ(kScreenControlId, ::GetDlgCtrlID(table->GetSafeHwnd()));
    // The mask keeps the upper half of the style, where the general window bits are; the lower
    // half belongs to the control itself.
    EXPECT_EQ(kScreenControlStyle, static_cast<DWORD>(::GetWindowLongA(table->GetSafeHwnd(), GWL_STYLE)) & 0xFFFF0000);
    CRect client, rect;
    dialog.GetClientRect(&client);
    table->GetWindowRect(&rect);
    EXPECT_EQ(client.Width(), rect.Width());
    EXPECT_EQ(19u, table->GetShownColumns().size());
    // The window is destroyed while its object is still alive, and the object is freed after that.
    table->DestroyWindow();
    table.reset();
    dialog.DestroyWindow();
}

}  // namespace

namespace {

TEST_F(GridScreenResultTest, CompileDataFromASecondProcessChangesNothing)
{
    CString block = "我的选股";
    ScreeningRecord record = {0, nullptr, &block, nullptr, nullptr, 20240301, 0};
    ASSERT_NE(0, Send(30074, reinterpret_cast<LPARAM>(&record)));
    // Starting the screening may have recorded texts of its own. They are cleared so that whatever
    // is found later comes from the second process.
    RecordedInfoTexts().clear();
    ASSERT_EQ(0, foreign::Run("ReportTablesForeignSender.PostsAnalysisCodes", table->GetSafeHwnd(), 7));
    MSG msg;
    while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
        ::DispatchMessageA(&msg);
    // The name is forgotten when a run ends, so finding it here shows that the end code wasn't
    // acted on either.
    EXPECT_EQ("我的选股", std::string(table->GetBlockName()));
    EXPECT_TRUE(RecordedInfoTexts().empty()) << "a forged 30074 would show texts";
    EXPECT_TRUE(table->stored.empty());
}

}  // namespace
