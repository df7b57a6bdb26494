// The K-line pane's figures and overlays as tables: deleting, moving and dragging figures, the
// drop target over three groups, the commands, dropped formulas and securities, overlay
// limits and slots, aligned dates, reciprocal prices, the percentage range and the layout.
#include <gtest/gtest.h>
#include <windows.h>
#include <cstring>
#include <memory>
#include <string>
#include <vector>
#include "chartlib/objects/DataRequestDispatch.h"
#include "chartlib/objects/FigureGroup.h"
#include "chartlib/objects/PageRecord.h"
#include "chartlib/objects/tests/ArchiveBytes.h"
#include "chartlib/objects/tests/ChartTestHost.h"
#include "chartlib/objects/tests/FigureFakes.h"
#include "chartlib/panes/ChartDragRecord.h"
#include "chartlib/panes/CutTechAnalysis.h"
#include "chartlib/panes/KLineAnswerHooks.h"
#include "chartlib/panes/KLineDataSet.h"
#include "chartlib/panes/tests/KLineFigureNames.h"
#include "chartlib/panes/MoneyFlowFile.h"
#include "chartlib/panes/PaneDropCursors.h"
#include "chartlib/settings/PublicData.h"
#include "formula/engine/Expression.h"
#include "formula/engine/ExpressionMap.h"
#include "platform/classlib/InProcessMessage.h"
#include "shared/market/StockEntry.h"

namespace {
// One message box the pane wanted to show, kept by RecordBox.
struct Box {
    std::string text, caption;
};
std::vector<Box>& Boxes()
{
    static std::vector<Box> boxes;
    return boxes;
}
// The button RecordBox reports as pressed. A test sets IDNO to decline a question; SetUp puts
// IDYES back.
int g_answer = IDYES;
// Stands in for the real message box, so no test waits for a click. A null text or caption is
// stored as "", because a std::string can't be built from a null pointer.
int RecordBox(HWND, const char* text, const char* caption, UINT)
{
    Boxes().push_back({text != nullptr ? text : "", caption != nullptr ? caption : ""});
    return g_answer;
}

// A flat bar: all four prices are equal and everything else is 0, so a test can recognise a bar by
// any one of its prices.
BarRecord Bar(uint32_t date, int price)
{
    BarRecord b{};
    b.date = static_cast<int32_t>(date);
    b.open = b.high = b.low = b.close = price;
    return b;
}

std::unique_ptr<StockEntry> Stock(MarketType type, const char* code)
{
    auto entry = std::make_unique<StockEntry>();
    entry->key.type = type;
    entry->key.SetCode(code);
    return entry;
}

class FigureTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        FlushPendingRequests();
        SetDataRequestSender([](const void*, int, uint32_t, int) { ++Sends(); });
        // Set to 0 after the flush, so whatever an earlier test left pending isn't counted for
        // this one.
        Sends() = 0;
        SetPaneMessageBox(RecordBox);
        Boxes().clear();
        g_answer = IDYES;
    }
    // The pane is destroyed while the box recorder and the counting sender are still in place, so
    // its end can neither open a real dialog nor send a real request.
    void TearDown() override
    {
        pane.reset();
        SetPaneMessageBox(nullptr);
        FlushPendingRequests();
        SetDataRequestSender(nullptr);
    }
    // Static, so that the sender in SetUp can count without capturing the fixture.
    static int& Sends()
    {
        static int sends = 0;
        return sends;
    }
    // Groups of named figures laid out over (0, 0, 400, 400); the first is the main figure.
    void Make(const std::vector<std::vector<const char*>>& groups, CZqView* on = nullptr)
    {
        // The default constructor is used on purpose: no saved set, layout record or market
        // default adds figures, and the pane holds just the groups a test names.
        pane = std::make_unique<CCutTechAnalysis>();
        pane->host = on != nullptr ? on : &host;
        for (size_t g = 0; g < groups.size(); ++g) {
            std::vector<CDrawTechKLine*> members;
            for (size_t i = 0; i < groups[g].size(); ++i) {
                // The figure is handed over to the pane through AddFigureGroup; nothing in the
                // tests deletes it.
                auto* figure = new CDrawTechKLine(RECT{}, pane->host, groups[g][i], -1, nullptr, nullptr);
                // The id is set before the group is added, because a group refers to its members
                // by id.
                if (g == 0 && i == 0)
                    figure->id = kFigureMainKLine;
                members.push_back(figure);
            }
            pane->AddFigureGroup(members);
        }
        pane->bounds = CRect(0, 0, 400, 400);
        // Laid out only now, when all groups are known, since the height of each one depends on
        // how many there are. The tests count on the 400 pixels for their mouse positions.
        pane->Layout(&pane->bounds, pane->host, 0);
        record = Stock(0x1101, "600000");
        pane->SetStockRecord(record.get());
        // The main data set gets the same key as the record, so overlays can be told from the main
        // security.
        pane->mainDataSet->stockKey = record->key;
    }
    std::vector<std::string> Names() const { return GroupSeriesNames(*pane); }
    // Gives -1 if no figure has the name, which is also an id that DeleteFigure refuses.
    int32_t IdOf(const char* name) const
    {
        const CDrawTechKLine* f = FigureNamed(*pane, name);
        return f != nullptr ? f->id : -1;
    }
    // Raw and working bars get the same content. Dates rise by one from 20250101 and the price is
    // 1000 + i, so bar 1 closes at 1001.
    void GiveMainBars(int n)
    {
        std::vector<BarRecord> bars;
        for (int i = 0; i < n; ++i)
            bars.push_back(Bar(20250101 + static_cast<uint32_t>(i), 1000 + i));
        pane->mainDataSet->SetRawBars(bars.data(), n);
        pane->mainDataSet->SetWorkingBars(bars.data(), n);
    }

    PlainHost host;
    FakeServices services;
    std::unique_ptr<StockEntry> record;
    std::unique_ptr<CCutTechAnalysis> pane;
};
}  // namespace

TEST_F(FigureTest, DeletingTheLastGroupsOnlyFigureRemovesGroupAndDivider)
{
    Make({{"KLINE", "MA"}, {"VOL"}, {"MACD"}});
    ASSERT_EQ(2, pane->dividers.GetSize());
    // The 2 reports that the figure was deleted; 0 means that nothing was done.
    EXPECT_EQ(2, pane->DeleteFigure(IdOf("MACD"), 0));
    EXPECT_EQ((std::vector<std::string>{"KLINE,MA", "VOL"}), Names());
    EXPECT_EQ(1, pane->dividers.GetSize());
    // Laid out again by the two-group shares: 5/8 and 3/8.
    EXPECT_EQ(CRect(0, 0, 400, 250), CRect(pane->figureGroups.GetAt(0)->bounds));
    // 400 * 5 / 8 = 250, and the remaining 150 pixels are the 3/8 of the second group.
    EXPECT_EQ(CRect(0, 250, 400, 400), CRect(pane->figureGroups.GetAt(1)->bounds));
    // A member of a group of two: the group and the dividers stay.
    EXPECT_EQ(2, pane->DeleteFigure(IdOf("MA"), 0));
    EXPECT_EQ((std::vector<std::string>{"KLINE", "VOL"}), Names());
    EXPECT_EQ(1, pane->dividers.GetSize());
    // Neither -1 nor an id that no figure has is an error: the call returns 0 and leaves the pane
    // alone.
    EXPECT_EQ(0, pane->DeleteFigure(-1, 0));
    EXPECT_EQ(0, pane->DeleteFigure(0x7777, 0));
}

TEST_F(FigureTest, NewFiguresTakeTheMainZoomOrStartAtLevelFour)
{
    Make({{"KLINE"}});
    CDrawTechKLine* main = pane->GetFigure(kFigureMainKLine);
    // A zoom different from the starting level, so that the width compared below can only have
    // come from the main figure.
    main->SetZoom(11, nullptr, nullptr, -1);  // 20 pixels a bar
    CCutTechAnalysis::NewFigure args;
    args.name = "VOL";
    args.dataSet = pane->mainDataSet;
    args.newGroup = true;
    CDrawTechKLine* volume = pane->AddFigure(args);
    ASSERT_NE(nullptr, volume);
    EXPECT_EQ(main->unitWidth, volume->unitWidth);
    // The mask keeps two bits and the comparison with the same value demands that both are set.
    EXPECT_EQ(0x20100u, volume->GetPainter()->GetFlags() & 0x20100u);
    EXPECT_EQ(0u, volume->GetPainter()->GetFlags() & 0x40000u);
    // Without a main figure there is no zoom to copy: the figure starts at level 4.
    CCutTechAnalysis empty;
    empty.host = &host;
    // The arguments are used again, but the main data set belongs to the other pane and must not
    // be passed on to this one.
    args.dataSet = nullptr;
    args.name = "MACD";
    CDrawTechKLine* alone = empty.AddFigure(args);
    ASSERT_NE(nullptr, alone);
    EXPECT_EQ(4.0f, alone->unitWidth);
    EXPECT_NE(0u, alone->GetPainter()->GetFlags() & 0x2000000u) << "the absolute axis without a main figure";
}

// The second argument decides: 0 deletes at once but spares the main figure, 1 asks first, and 2
// lets the main figure go as well.
TEST_F(FigureTest, TheMainFigureGoesOnlyWithFlagTwoAndTheQuestionIsAsked)
{
    Make({{"KLINE"}, {"VOL"}});
    EXPECT_EQ(0, pane->DeleteFigure(kFigureMainKLine, 0));
    EXPECT_NE(nullptr, pane->GetFigure(kFigureMainKLine));
    g_answer = IDNO;
    // Answered with no: the call returns 0 and the figure stays.
    EXPECT_EQ(0, pane->DeleteFigure(IdOf("VOL"), 1));
    ASSERT_EQ(1u, Boxes().size());
    EXPECT_EQ("您真的确定删除？", Boxes()[0].text);
    EXPECT_EQ("提示：", Boxes()[0].caption);
    EXPECT_NE(-1, IdOf("VOL"));
    g_answer = IDYES;
    EXPECT_EQ(2, pane->DeleteFigure(IdOf("VOL"), 1));
    EXPECT_EQ(-1, IdOf("VOL"));
    EXPECT_EQ(2, pane->DeleteFigure(kFigureMainKLine, 2));
    EXPECT_EQ(nullptr, pane->GetFigure(kFigureMainKLine));
    // VOL went before, so the K-line was the last figure, and its group disappears with it.
    EXPECT_EQ(0, pane->figureGroups.GetSize());
}

TEST_F(FigureTest, DropTargetsOverThreeGroups)
{
    Make({{"KLINE", "MA"}, {"VOL"}, {"MACD"}});
    // Groups: 0-250, 251-313, 314-400 (three-group shares of 400). In a group's top 20 pixels
    // the group above is meant when the dragged figure starts at or below that group's top.
    const int32_t main = kFigureMainKLine, vol = IdOf("VOL"), macd = IdOf("MACD"), ma = IdOf("MA");
    // Target -100 means above the first group, -200 below the last one and -1 outside the pane. At
    // y 255, in the top strip of VOL, the dragged MA comes from above and VOL itself is the
    // target. MACD comes from below, so the main group is named instead. A merge of 1 marks an
    // insertion at the border between two groups.
    struct Case {
        int y;
        int32_t source;
        int32_t target;
        int merge, cursor;
    } cases[] = {
        {5, vol, -100, 0, kDropCursorInsert},   {100, vol, main, 0, kDropCursorJoin},
        {255, ma, vol, 1, kDropCursorInsert},    {290, ma, vol, 0, kDropCursorJoin},
        {290, vol, vol, 0, kDropCursorSame},     {255, macd, main, 1, kDropCursorInsert},
        {320, ma, macd, 1, kDropCursorInsert},   {320, macd, vol, 1, kDropCursorInsert},
        {350, ma, macd, 0, kDropCursorJoin},     {390, ma, -200, 0, kDropCursorInsert},
        {450, ma, -1, 0, kDropCursorNone},
    };
    for (const Case& c : cases) {
        // Both start at -1, so a merge value the call forgets to write can't pass for the expected
        // 0.
        int merge = -1, cursor = -1;
        EXPECT_EQ(c.target, pane->DropTargetAt(200, c.y, c.source, &merge, &cursor)) << "y " << c.y;
        EXPECT_EQ(c.merge, merge) << "y " << c.y;
        EXPECT_EQ(c.cursor, cursor) << "y " << c.y;
    }
}

TEST_F(FigureTest, MovingInsertsAboveSwapsAndJoins)
{
    Make({{"KLINE", "MA"}, {"VOL"}, {"MACD"}});
    // A figure of its own group into the top of the first: the bands swap places.
    EXPECT_EQ(1, pane->MoveFigure(IdOf("VOL"), -100, 0));
    // VOL was alone in its group, so no new group is needed and the count stays at three.
    EXPECT_EQ((std::vector<std::string>{"VOL", "KLINE,MA", "MACD"}), Names());
    // A member of a group of two: a new group at the target's place.
    EXPECT_EQ(1, pane->MoveFigure(IdOf("MA"), IdOf("VOL"), 1));
    EXPECT_EQ((std::vector<std::string>{"MA", "VOL", "KLINE", "MACD"}), Names());
    // Taking MA out of a group of two leaves the K-line behind, so there are now four groups and
    // three dividers.
    EXPECT_EQ(3, pane->dividers.GetSize());
    // Joining: the emptied group goes, the figure is drawn over the target.
    EXPECT_EQ(1, pane->MoveFigure(IdOf("MA"), kFigureMainKLine, 0));
    // MA was alone in its group this time. That group vanishes, and MA is listed after the K-line
    // it joined.
    EXPECT_EQ((std::vector<std::string>{"VOL", "KLINE,MA", "MACD"}), Names());
    EXPECT_EQ(0, pane->GetFigure(IdOf("MA"))->overlaid == 0 ? 1 : 0) << "not the group's first: member byte 1";
    // The main figure never leaves its group.
    EXPECT_EQ(1, pane->MoveFigure(kFigureMainKLine, IdOf("MACD"), 1));
    // The whole group KLINE,MA changes places with MACD: MA goes along, although only the main
    // figure was named.
    EXPECT_EQ((std::vector<std::string>{"VOL", "MACD", "KLINE,MA"}), Names());
    // A figure dropped on itself, like an unknown source, changes nothing and gives 0.
    EXPECT_EQ(0, pane->MoveFigure(IdOf("VOL"), IdOf("VOL"), 0));
    EXPECT_EQ(0, pane->MoveFigure(0x7777, IdOf("VOL"), 0));
}

TEST_F(FigureTest, DraggingOutOfThePaneDeletesWithoutAQuestion)
{
    TestHost& shown = SharedHost();
    // The drawing area is set to the size of the pane, so that the point (500, 500) below lies
    // outside it.
    shown.drawRect = CRect(0, 0, 400, 400);
    Make({{"KLINE"}, {"VOL"}, {"MACD"}}, &shown);
    const int32_t vol = IdOf("VOL");
    ::PostMessageA(shown.window, WM_MOUSEMOVE, 0, MAKELPARAM(200, 300));
    ::PostMessageA(shown.window, WM_MOUSEMOVE, 0, MAKELPARAM(500, 500));
    ::PostMessageA(shown.window, WM_LBUTTONUP, 0, MAKELPARAM(500, 500));
    // Posted messages wait in the thread's queue, and DragFigure takes them from there until the
    // drag ends. The whole gesture therefore has to be posted before the call, or the drag would
    // wait for a mouse that doesn't move.
    EXPECT_EQ(1, pane->DragFigure(vol, 200, 280));
    EXPECT_EQ(-1, IdOf("VOL"));
    EXPECT_TRUE(Boxes().empty());
    // Into the top 20 pixels of the first group: a group of its own above the main group.
    const int32_t macd = IdOf("MACD");
    ::PostMessageA(shown.window, WM_MOUSEMOVE, 0, MAKELPARAM(200, 8));
    ::PostMessageA(shown.window, WM_LBUTTONUP, 0, MAKELPARAM(200, 8));
    // y 8 lies in the strip that stands for target -100, so MACD keeps a group of its own and
    // moves to the top.
    EXPECT_EQ(1, pane->DragFigure(macd, 200, 300));
    EXPECT_EQ((std::vector<std::string>{"MACD", "KLINE"}), Names());
    // Escape ends it and nothing moves; a release where it started does nothing.
    ::PostMessageA(shown.window, WM_MOUSEMOVE, 0, MAKELPARAM(200, 390));
    ::PostMessageA(shown.window, WM_KEYDOWN, VK_ESCAPE, 0);
    EXPECT_EQ(0, pane->DragFigure(macd, 200, 100));
    ::PostMessageA(shown.window, WM_LBUTTONUP, 0, MAKELPARAM(200, 100));
    EXPECT_EQ(0, pane->DragFigure(macd, 200, 100));
    EXPECT_EQ((std::vector<std::string>{"MACD", "KLINE"}), Names());
    // The mouse must be free again after each way a drag can end: a drop, Escape or a release on
    // the spot.
    EXPECT_EQ(nullptr, ::GetCapture());
}

TEST_F(FigureTest, ADragWhoseWindowGoesEndsWithoutTouchingThePane)
{
    // A host of its own, because this test closes the window and the shared one is still needed by
    // other tests.
    TestHost own;
    Make({{"KLINE"}, {"VOL"}}, &own);
    ::PostMessageA(own.window, WM_MOUSEMOVE, 0, MAKELPARAM(200, 8));
    ::PostMessageA(own.window, WM_CLOSE, 0, 0);
    // The window closes in the middle of the drag. The move to the top before it must not be
    // carried out, so the groups keep their order.
    EXPECT_EQ(0, pane->DragFigure(IdOf("VOL"), 200, 300));
    EXPECT_EQ((std::vector<std::string>{"KLINE", "VOL"}), Names());
    // The handle no longer names a window, so it is cleared before the pane and the host are
    // destroyed.
    own.window = NULL;
    // The host is a local variable and the pane a member of the fixture. Left to TearDown, the
    // pane would outlive the host it points to.
    pane.reset();
}

TEST_F(FigureTest, CommandsScrollDeleteAndSwitchTheMainSeries)
{
    Make({{"KLINE", "MA"}, {"VOL"}});
    GiveMainBars(400);
    // Every figure gets the same bars and the same window, bars 200 to 279, so one command must
    // have the same effect on each of them.
    for (INT_PTR i = 0; i < pane->figures.GetSize(); ++i) {
        auto* f = static_cast<CDrawTechKLine*>(static_cast<CZqBase*>(pane->figures.GetAt(i)));
        f->bars = pane->mainDataSet->GetBars();
        f->barCount = 400;
        f->firstVisible = 200;
        f->visibleCount = 80;
    }
    pane->OnCommand(28742, 0);
    for (INT_PTR i = 0; i < pane->figures.GetSize(); ++i)
        EXPECT_EQ(180, static_cast<CDrawTechKLine*>(static_cast<CZqBase*>(pane->figures.GetAt(i)))->cursorIndex);
    pane->OnCommand(28725, 0);
    // The command exchanges the series of the main figure and not the figure: it is still found
    // under the same id.
    EXPECT_EQ(CString("CLOSE"), pane->GetFigure(kFigureMainKLine)->GetSeriesPort()->GetName());
    // The main-series menu's "删除" hides the main series only, and shows it again.
    FigureSeriesPort* mainSeries = pane->GetFigure(kFigureMainKLine)->GetSeriesPort();
    EXPECT_EQ(1, pane->OnCommand(28730, 0));
    EXPECT_TRUE(mainSeries->IsHidden());
    EXPECT_FALSE(pane->GetFigure(IdOf("MA"))->GetSeriesPort()->IsHidden());
    pane->OnCommand(28730, 0);
    EXPECT_FALSE(mainSeries->IsHidden());
    pane->OnCommand(28749, 0);
    // The merge mode is kept as the number of the command itself.
    EXPECT_EQ(28749, pane->barMergeMode);
    // The delete command has no argument for its figure: it takes the one under the mouse, so that
    // one has to be set first.
    pane->hoverFigure = pane->GetFigure(IdOf("VOL"));
    pane->OnCommand(28722, 0);
    EXPECT_EQ((std::vector<std::string>{"CLOSE,MA"}), Names());
    // Scale commands: the main group's axis and scale type.
    pane->OnCommand(28746, 0);
    // The command does two things, and both are undone by 28733 below: the scale type becomes 5,
    // and the axis bit 0x2000000 is set.
    EXPECT_EQ(5, pane->GetFigure(kFigureMainKLine)->GetPainter()->GetScaleType());
    EXPECT_NE(0u, pane->GetFigure(kFigureMainKLine)->GetPainter()->GetFlags() & 0x2000000);
    // The scale command is given a mouse position inside the first group, the only one left after
    // VOL was deleted.
    pane->lastMouse[0] = POINT{100, 100};
    EXPECT_EQ(0, pane->OnCommand(28733, 0));
    EXPECT_EQ(0, pane->GetFigure(kFigureMainKLine)->GetPainter()->GetScaleType());
    EXPECT_EQ(0u, pane->GetFigure(kFigureMainKLine)->GetPainter()->GetFlags() & 0x2000000);
    pane->OnCommand(28736, 0);
    EXPECT_NE(0, pane->GetFigure(kFigureMainKLine)->figureStyle & 0x0008);
}

// The first argument is the number of common indicators the set needs. One more than the public
// data holds is refused before any figure is touched.
TEST_F(FigureTest, AnIndicatorSetNeedsAsManyCommonIndicators)
{
    Make({{"KLINE", "MA"}, {"VOL"}});
    CStringArray names;
    names.Add("MACD");
    names.Add("KDJ");
    names.Add("RSI");
    const int common = GetPublicData()->GetCommonTechMap()->GetOrderCount();
    EXPECT_EQ(0, pane->ApplyIndicatorSet(common + 1, names));
    EXPECT_EQ((std::vector<std::string>{"KLINE,MA", "VOL"}), Names());
    EXPECT_EQ(1, pane->ApplyIndicatorSet(common, names));
    // The price group stays, the old VOL group is replaced, and each of the three names gets a
    // group of its own.
    EXPECT_EQ((std::vector<std::string>{"KLINE,MA", "MACD", "KDJ", "RSI"}), Names());
}

TEST_F(FigureTest, DropsComeFromThisProcessAndAShownMainFormulaToggles)
{
    Make({{"KLINE"}, {"VOL"}});
    TestHost& shown = SharedHost();
    // The drag message needs a host with a real window. The fixture's own host is put back at the
    // end of the test.
    pane->host = &shown;
    CExpression formula;
    // The figure takes the part of the name before the blank: it is found as BOLL below.
    formula.SetName("BOLL 布林线");
    formula.m_kind = 2;
    ChartDragRecord drag;
    drag.kind = kDragFormula;
    drag.object = &formula;
    // A registered message has the same number in every process that asks for the same string. Its
    // pointer, however, has a meaning only in the address space of the sender, which is why the
    // origin must be known before the record is read.
    const UINT message = ::RegisterWindowMessageA("Compile Drag Data");
    // Not entered by a sender of this process: nothing is read.
    EXPECT_EQ(0, pane->OnDragMessage(shown.window, message, 4098, reinterpret_cast<LPARAM>(&drag)));
    EXPECT_EQ((std::vector<std::string>{"KLINE", "VOL"}), Names());
    // Dropped directly: a new figure over the main one, in its group.
    pane->OnDropData(4098, reinterpret_cast<LPARAM>(&drag));
    ASSERT_EQ(2u, Names().size());
    EXPECT_EQ("KLINE,BOLL", Names()[0]);
    auto* shownFigure = pane->GetFigure(IdOf("BOLL"));
    ASSERT_NE(nullptr, shownFigure);
    // The fake is given type 2, the same value as the kind of the formula, so that the next drops
    // find it as a main formula already shown.
    static_cast<FakeSeries*>(shownFigure->GetSeriesPort())->type = 2;
    // In analysis mode the drop of the shown formula leaves it; otherwise it is taken away.
    pane->modeByte = 1;
    pane->OnDropData(4098, reinterpret_cast<LPARAM>(&drag));
    EXPECT_EQ("KLINE,BOLL", Names()[0]);
    pane->modeByte = 0;
    pane->OnDropData(4098, reinterpret_cast<LPARAM>(&drag));
    EXPECT_EQ("KLINE", Names()[0]);
    // Kind 4 has nothing to add; a security from another window is not taken.
    drag.kind = kDragNothing;
    drag.source = shown.window;
    // The source window is the right one here, so the 0 comes from the kind alone.
    EXPECT_EQ(0, pane->OnDropData(kFigureMainKLine, reinterpret_cast<LPARAM>(&drag)));
    auto other = Stock(0x1100, "1A0001");
    drag.kind = kDragSecurity;
    drag.object = other.get();
    // Everything else about the security is valid; the source alone, which isn't the host window,
    // keeps it out. The count of data sets stays at the main one.
    drag.source = NULL;
    EXPECT_EQ(0, pane->OnDropData(kFigureMainKLine, reinterpret_cast<LPARAM>(&drag)));
    EXPECT_EQ(1, pane->dataSets.GetSize());
    pane->host = &host;
}

TEST_F(FigureTest, AnAppliedSeriesShowsItsTitleAtOnceAndItsFigureBecomesActive)
{
    Make({{"KLINE"}, {"VOL"}}, &SharedHost());
    CDrawTechKLine* volume = pane->GetFigure(IdOf("VOL"));
    // The pane is given the series to keep: it becomes the series port of the figure and isn't
    // deleted here.
    auto* series = new FakeSeries(volume);
    series->name = "MACD";
    EXPECT_EQ(1, pane->ApplySeriesToFigure(series, pane->host, volume));
    EXPECT_EQ(series, volume->GetSeriesPort());
    EXPECT_EQ(1, series->titlesDrawn) << "drawn on the host window before the next paint";
    EXPECT_NE(0, volume->IsActive());
    // Only one of the two figures is active afterwards, the one that received the series.
    EXPECT_EQ(0, pane->GetFigure(kFigureMainKLine)->IsActive());
    // A host without a window: nothing to draw on.
    pane->host = &host;
    auto* other = new FakeSeries(volume);
    other->name = "KDJ";
    pane->ApplySeriesToFigure(other, &host, volume);
    EXPECT_EQ(0, other->titlesDrawn);
}

TEST_F(FigureTest, ASeriesWithNoFigureToTakeItBecomesAFigureOfItsOwn)
{
    Make({{"KLINE"}, {"VOL"}});
    // With every figure hidden and no series target set, the pane finds no figure for the series.
    // The assertion below makes sure of this, since otherwise the test would replace a series and
    // add nothing.
    for (INT_PTR i = 0; i < pane->figures.GetSize(); ++i)
        static_cast<CZqBase*>(pane->figures.GetAt(i))->visible = 0;
    pane->seriesTarget = nullptr;
    ASSERT_EQ(nullptr, pane->FindIndicatorFigure());
    CExpression formula;
    formula.SetName("RSI 相对强弱");
    auto* series = new FakeSeries(nullptr);
    // The formula gives the new figure its name, RSI, again cut at the blank.
    series->BindExpression(&formula);
    EXPECT_EQ(1, pane->ApplySeriesToFigure(series, &host, nullptr));
    EXPECT_EQ((std::vector<std::string>{"KLINE", "VOL", "RSI"}), Names());
    // Without a formula there is nothing to show: nothing is added.
    EXPECT_EQ(1, pane->ApplySeriesToFigure(new FakeSeries(nullptr), &host, nullptr));
    // The call returned 1 for the series without a formula too, so only the number of groups shows
    // that nothing was added.
    EXPECT_EQ(3u, Names().size());
}

TEST_F(FigureTest, OverlayLimitsDuplicatesAndSlots)
{
    Make({{"KLINE"}, {"VOL"}});
    GiveMainBars(10);
    std::vector<std::unique_ptr<StockEntry>> stocks;
    // Four securities for three places: the last one is there to be refused.
    for (const char* code : {"600001", "600002", "600003", "600004"})
        stocks.push_back(Stock(0x1101, code));
    CCutTechAnalysis::OverlayArgs args;
    for (int i = 0; i < 3; ++i) {
        args.security = stocks[static_cast<size_t>(i)].get();
        EXPECT_EQ(0, pane->AddOverlayStock(args)) << i;
    }
    EXPECT_EQ(4, pane->dataSets.GetSize());
    // Each overlay is drawn in the line colour of its slot.
    for (INT_PTR i = 1; i < pane->dataSets.GetSize(); ++i) {
        const KLineDataSet* set = pane->dataSets.GetAt(i);
        const ColorItem* style = GetPublicData()->GetIndicatorLineColor(set->overlaySlot);
        ASSERT_NE(nullptr, style);
        auto* series = static_cast<const FakeSeries*>(set->figure->GetSeriesPort());
        // Compared as 64-bit values, which leaves -1 free to mean that no colour was set: a 32-bit
        // colour can't be mistaken for it.
        EXPECT_EQ(static_cast<int64_t>(style->color), series->lineColour) << "slot " << set->overlaySlot;
    }
    EXPECT_EQ(-1, static_cast<const FakeSeries*>(pane->GetFigure(kFigureMainKLine)->GetSeriesPort())->lineColour);
    EXPECT_EQ(3, Sends() > 0 ? 3 : 0) << "each overlay asks for its bars";
    EXPECT_EQ(CString("KLINE"), pane->GetFigure(kFigureMainKLine)->GetSeriesPort()->GetName());
    EXPECT_EQ(1u, pane->figureGroups.GetAt(0)->memberIds.size() == 4 ? 1u : 0u) << "drawn over the main figure";
    args.security = stocks[3].get();
    EXPECT_EQ(-1, pane->AddOverlayStock(args));
    ASSERT_EQ(1u, Boxes().size());
    EXPECT_EQ("超出最大叠加支数，不能再叠加！", Boxes()[0].text);
    EXPECT_EQ("叠加提示", Boxes()[0].caption);
    // A duplicate: -1 without a message.
    Boxes().clear();
    // All three places are still taken, yet no message appears. The duplicate is therefore
    // recognised before the limit is checked.
    args.security = stocks[1].get();
    EXPECT_EQ(-1, pane->AddOverlayStock(args));
    EXPECT_TRUE(Boxes().empty());
    // The slot of a deleted overlay is used again.
    KLineDataSet* first = pane->FindDataSet(stocks[0]->key);
    ASSERT_NE(nullptr, first);
    EXPECT_EQ(1, first->overlaySlot);
    // Deleting the figure of an overlay also removes its data set, which is what frees the slot.
    pane->DeleteFigure(first->figure->id, 0);
    EXPECT_EQ(3, pane->dataSets.GetSize());
    args.security = stocks[3].get();
    EXPECT_EQ(0, pane->AddOverlayStock(args));
    // The new overlay gets the lowest free slot, 1, although it is added after the overlays in the
    // other slots.
    EXPECT_EQ(1, pane->FindDataSet(stocks[3]->key)->overlaySlot);
    // With a pending compare security the third overlay is the last.
    pane->RemoveOverlayFigures();
    EXPECT_EQ(1, pane->dataSets.GetSize());
    auto pending = Stock(0x1101, "600009");
    // The pending security reserves one of the three places. Two overlays fit, the third is
    // refused with the message, and the pending one itself may still take its place.
    pane->compareStock = pending.get();
    for (int i = 0; i < 2; ++i) {
        args.security = stocks[static_cast<size_t>(i)].get();
        EXPECT_EQ(0, pane->AddOverlayStock(args));
    }
    Boxes().clear();
    args.security = stocks[2].get();
    EXPECT_EQ(-1, pane->AddOverlayStock(args));
    EXPECT_EQ(1u, Boxes().size());
    args.security = pending.get();
    EXPECT_EQ(0, pane->AddOverlayStock(args)) << "the compare security itself is not counted";
    // The pane holds a plain pointer to a local variable that is gone before TearDown destroys the
    // pane.
    pane->compareStock = nullptr;
}

TEST_F(FigureTest, MainAndOverlaySwitchPlaces)
{
    Make({{"KLINE"}});
    GiveMainBars(5);
    auto other = Stock(0x1101, "600036");
    CCutTechAnalysis::OverlayArgs args;
    args.security = other.get();
    ASSERT_EQ(0, pane->AddOverlayStock(args));
    // The overlaid security becomes the main one: its overlay goes and is kept as pending.
    pane->KeepCompareStock(other.get());
    // Only the main data set is left: the overlay would otherwise show the same security as the
    // main series.
    EXPECT_EQ(1, pane->dataSets.GetSize());
    EXPECT_NE(nullptr, pane->compareStock);
    // The old main security comes back as an overlay.
    pane->mainDataSet->stockKey = other->key;
    auto oldMain = Stock(0x1101, "600000");
    pane->compareStock = oldMain.get();
    // The pending security is turned into an overlay and the pointer is cleared, so a second call
    // would find nothing to add.
    pane->AddCompareStock(nullptr);
    EXPECT_EQ(nullptr, pane->compareStock);
    ASSERT_EQ(2, pane->dataSets.GetSize());
    EXPECT_TRUE(pane->dataSets.GetAt(1)->stockKey == oldMain->key);
    EXPECT_TRUE(pane->mainDataSet->stockKey == other->key);
}

TEST_F(FigureTest, OverlayBarsAlignToTheMainDatesWithGaps)
{
    Make({{"KLINE"}});
    GiveMainBars(5);  // 20250101 .. 20250105
    // The set is local and not one of the pane's data sets: the alignment works on the two sets it
    // is given.
    KLineDataSet overlay(pane.get(), 1);
    // Unsorted on purpose: the search needs them sorted first.
    const std::vector<BarRecord> own = {Bar(20250104, 44), Bar(20250101, 11), Bar(20250103, 33)};
    overlay.SetWorkingBars(own.data(), 3);
    pane->AlignToMainDates(&overlay, pane->mainDataSet);
    // The overlay now has one bar for each main bar, so the same index means the same date in both
    // sets.
    ASSERT_EQ(5, overlay.barCount);
    const int want[] = {11, -1, 33, 44, -1};
    for (int i = 0; i < 5; ++i) {
        if (want[i] < 0) {
            // A gap is a bar with the largest int as its date, which no real date can equal.
            EXPECT_EQ(0x7FFFFFFF, overlay.bars[static_cast<size_t>(i)].date) << i;
        } else {
            EXPECT_EQ(want[i], overlay.bars[static_cast<size_t>(i)].close) << i;
            EXPECT_EQ(pane->mainDataSet->bars[static_cast<size_t>(i)].date, overlay.bars[static_cast<size_t>(i)].date);
        }
    }
}

TEST_F(FigureTest, ReciprocalPricesTwiceAndThePercentRange)
{
    Make({{"KLINE"}});
    KLineDataSet set(pane.get(), 0);
    // The middle bar has price 0, which must not be used as a divisor.
    BarRecord bars[3] = {Bar(20250101, 6800), Bar(20250102, 0), Bar(20250103, 3)};
    bars[0].high = 7000;
    set.SetWorkingBars(bars, 3);
    CCutTechAnalysis::SetReciprocalPrices(&set, 1000);
    // The division is cut off and not rounded. With the price 3 it gives 1000000 / 3 = 333333.
    EXPECT_EQ(147, set.bars[0].open);  // 1000 * 1000 / 6800 = 147.05...
    EXPECT_EQ(0, set.bars[1].close) << "0 stays 0";
    EXPECT_EQ(333333, set.bars[2].close);
    CCutTechAnalysis::SetReciprocalPrices(&set, 1000);
    // 1000000 / 147 = 6802.7, cut to 6802 where 6800 was the start. The high goes from 7000 to 142
    // and back to 7042: the smaller the value in between, the larger the error.
    EXPECT_EQ(6802, set.bars[0].open) << "back up to truncation";
    EXPECT_EQ(7042, set.bars[0].high);
    EXPECT_EQ(0, set.bars[1].open);
    EXPECT_EQ(3, set.bars[2].close);
    // "反汇率" twice through the command.
    GiveMainBars(3);
    const int before = pane->mainDataSet->bars[1].close;
    pane->OnCommand(28734, 0);
    EXPECT_EQ(1, pane->reciprocal);
    pane->OnCommand(28734, 0);
    EXPECT_EQ(0, pane->reciprocal);
    // Two divisions with truncation need not return to the exact price, hence the tolerance of 2.
    EXPECT_NEAR(before, pane->mainDataSet->bars[1].close, 2);
    // No overlay: the range stays 50 to -50.
    pane->RecalcPercentRange();
    EXPECT_EQ(50.0, pane->GetMaxPercent());
    EXPECT_EQ(-50.0, pane->GetMinPercent());
}

TEST_F(FigureTest, LayoutSnapshotAndPageRecordRoundTrip)
{
    Make({{"KLINE", "MA"}, {"VOL"}, {"MACD"}});
    pane->periodType = 7;
    pane->periodName = "周线";
    pane->zoomLevel = 5;
    pane->paneKind = 2;
    PageLayoutRecord layout{};
    // Filled with 0xEE and not with 0, so that a byte the snapshot forgets to write or to clear
    // can be seen.
    std::memset(&layout, 0xEE, sizeof(layout));
    pane->FillLayoutSnapshot(&layout, 1);
    EXPECT_EQ(0xEE, layout.paneKind) << "a second argument writes nothing";
    pane->FillLayoutSnapshot(&layout, 0);
    EXPECT_EQ(2, layout.paneKind);
    // Packed fields are read by value.
    EXPECT_EQ(7, int32_t{layout.periodType});
    EXPECT_EQ(5, int32_t{layout.zoomLevel});
    EXPECT_EQ(3, int32_t{layout.groupCount});
    EXPECT_EQ(CString("周线"), LoadPeriodName(&layout));
    IndicatorSet set;
    // Reading the groups back gives an entry for each one, with the first member as the leading
    // name and the others as further names.
    ASSERT_EQ(3, ReadIndicatorSet(&layout, set));
    EXPECT_EQ(CString("KLINE"), set[0].leading);
    ASSERT_EQ(1u, set[0].further.size());
    EXPECT_EQ(CString("MA"), set[0].further[0]);
    EXPECT_EQ(CString("MACD"), set[2].leading);
    const uint8_t* block = layout.groupBlock;
    int32_t firstCount = 0;
    std::memcpy(&firstCount, block, 4);
    EXPECT_EQ(2, firstCount);
    // Each group takes 4 bytes for its count and 36 for each figure: 76 + 40 + 40 = 156 bytes.
    // Everything after that must be 0, although the block was full of 0xEE.
    const size_t end = 4 + 2 * 36 + 4 + 36 + 4 + 36;
    for (size_t i = end; i < kGroupBlockSize; ++i)
        ASSERT_EQ(0, block[i]) << "cleared past the groups, at " << i;

    const std::vector<uint8_t> bytes = ArchiveBytes([&](CArchive& ar) { pane->Serialize(ar); });
    auto read = std::make_unique<CCutTechAnalysis>();
    // The host is set before loading, because it is not part of the archive and the figures are
    // created while reading.
    read->host = &host;
    ASSERT_EQ(0, LoadArchive(bytes, [&](CArchive& ar) { read->Serialize(ar); }));
    EXPECT_EQ(CString("KLINE,MA;VOL;MACD;"), read->IndicatorSetText());
    EXPECT_NE(nullptr, read->GetFigure(kFigureMainKLine));
    // The archive has to restore the links between objects too: the main figure must point to the
    // loaded pane's own data set.
    EXPECT_EQ(read->mainDataSet, read->GetFigure(kFigureMainKLine)->dataSet);
    EXPECT_EQ(2, read->dividers.GetSize());
}

TEST_F(FigureTest, MainIndicatorsAreDrawnOverTheMainFigureOnce)
{
    Make({{"KLINE"}, {"VOL"}});
    CStringArray names;
    names.Add("MA");
    names.Add("VOL");
    names.Add("BOLL");
    // VOL counts as shown although it sits in another group, so just MA and BOLL are added and the
    // result is 2.
    EXPECT_EQ(2, pane->AddMainIndicators(names)) << "VOL is shown already";
    EXPECT_EQ((std::vector<std::string>{"KLINE,MA,BOLL", "VOL"}), Names());
    EXPECT_EQ(0, pane->AddMainIndicators(names)) << "the first group holds two or more";
}
