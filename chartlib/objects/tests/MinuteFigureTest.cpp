// The figure base: construction and geometry, and its mouse loop for zoom rectangles and
// interval selection in a real window driven by posted messages; the minute mode's layout.
#include <gtest/gtest.h>
#include <windows.h>
#include <vector>
#include "FigureFakes.h"
#include "chartlib/objects/CutBase.h"

namespace {

struct Call {
    int x1, y1, x2, y2, kind;
};

// A K-line figure that records what the mouse loop hands it.
class RecordingFigure : public CDrawTechKLine {
public:
    explicit RecordingFigure(CZqView* host) : CDrawTechKLine(CRect(0, 0, 400, 400), host, 0, 6) {}
    int OnSelection(int x1, int y1, int x2, int y2, int kind) override
    {
        selections.push_back({x1, y1, x2, y2, kind});
        return selectionAnswer;
    }
    int OnDrag(int, int x1, int y1, int x2, int y2, FigureSelection* record) override
    {
        drags.push_back({x1, y1, x2, y2, record != nullptr ? record->kind : -1});
        return 0;
    }
    std::vector<Call> selections, drags;
    int selectionAnswer = 1;
};

class FigureDragTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_NE(host.window, nullptr);
        host.activePane = nullptr;
        host.viewRect = CRect(0, 0, 400, 400);
        host.drawTool = 30300;
    }
    void TearDown() override { host.activePane = nullptr; }
    void Post(UINT message, WPARAM w, int x, int y) { ::PostMessageA(host.window, message, w, MAKELPARAM(x, y)); }

    TestHost& host = SharedHost();
    RecordingFigure figure{&host};
};

}  // namespace

TEST(MinuteFigureBase, ConstructionAndGeometry)
{
    CZqMinuteFigure f(CRect(10, 20, 310, 240), CRect(5, 10, 5, 10));
    EXPECT_EQ(f.plotRect, CRect(15, 30, 305, 230));
    EXPECT_EQ(f.barCount, 241);
    EXPECT_EQ(f.rowHeight, 18);
    EXPECT_EQ(f.priceDivisor, 1000);
    EXPECT_EQ(f.priceDecimals, 2);
    EXPECT_EQ(f.cursorIndex, -1);
    EXPECT_NE(f.TestStyle(kZqStyleNoIntersect), 0u);
    ASSERT_NE(f.GetPainter(), nullptr);
    f.SetRows(4, 1);
    EXPECT_EQ(f.rowHeight, 50);
    // A negative right edge empties the horizontal axis, a negative bottom the vertical one.
    CZqMinuteFigure off(CRect(-300, -300, -10, -10), CRect(0, 0, 0, 0));
    EXPECT_EQ(off.plotRect, CRect(0, 0, 0, 0));
    f.SetTag(7);
    f.SetTitleFromName("VOL");
    EXPECT_EQ(f.title, "VOL7");
    EXPECT_EQ(f.HasTitleText("OL"), 1);
    EXPECT_EQ(f.HasTitleText("MACD"), 0);
    // No host: no formula title.
    f.SetFormulaName("MACD");
    EXPECT_EQ(f.ShowsFormulaTitle(), 0);
    // The step rule: nothing for a row count of 0 or an empty range.
    double step = -1;
    f.rowCount = 0;
    EXPECT_EQ(f.StepRule(120, &step), 120);
    EXPECT_EQ(step, 0);
    f.rowCount = 4;
    f.StepRule(120, &step);
    EXPECT_EQ(step, 30);
    f.StepRule(-4294967295.0, &step);
    EXPECT_EQ(step, 0);
}

TEST(MinuteFigureBase, FieldHelpersSkipInvalidValues)
{
    BarRecord bars[4] = {};
    for (int i = 0; i < 4; ++i) {
        bars[i].date = 20240101 + i;
        bars[i].high = 100 + i * 10;
        bars[i].low = 50 - i;
        bars[i].volume = 10;
    }
    bars[2].high = 2147483647;
    bars[3].date = 0;
    CZqMinuteFigure f;
    int hi = 0, lo = 0;
    double high = 0, low = 0;
    f.FieldHighLow(2, bars, 0, 4, &hi, &lo, &high, &low);
    EXPECT_EQ(hi, 1);
    EXPECT_EQ(high, 110);
    double sum = 0;
    f.FieldSum(5, bars, 0, 4, &sum);
    EXPECT_EQ(sum, 40);
    const int32_t values[] = {5, 2147483647, -3, 9};
    double min = 1e9;
    EXPECT_EQ(CZqMinuteFigure::ExtendRange(values, 0, 4, -100, &min), 9);
    EXPECT_EQ(min, -3);
    EXPECT_EQ(CZqMinuteFigure::MaxDeviation(values, 0, 4, 0, 0), 9);
}

TEST(MinuteFigureLayout, EvenSlotsColumnsAndRows)
{
    FakeServices services;
    services.margins = RECT{0, 0, 0, 0};
    FakeDataSet data;
    data.pane.perDivision = 30;
    data.pane.gridType = 2;
    CountingHost host;
    CDrawTechKLine f(CRect(0, 0, 482, 200), &host, -1, 0);
    EXPECT_EQ(f.series, nullptr);
    EXPECT_EQ(f.minuteZoomIndex, 0);
    f.dataSet = &data;
    f.SetRowHeight(30);  // 200 / 30 = 6 rows: even already
    f.SetBarCount(241);
    EXPECT_EQ(f.visibleCount, 241);
    EXPECT_FLOAT_EQ(f.barSlots[0].x, 1.5f);
    EXPECT_FLOAT_EQ(f.barSlots[1].x, 3.5f);
    EXPECT_FLOAT_EQ(f.barSlots[240].x, 481.5f);
    EXPECT_EQ(f.columnCount, 8);  // 241 / 30, remainder 1
    ASSERT_EQ(f.columnPositions.size(), 9u);
    EXPECT_FLOAT_EQ(f.columnPositions[1], f.barSlots[30].x);
    EXPECT_EQ(f.rowCount, 6);
    f.SetRowHeight(40);  // 5 rows, made even
    EXPECT_EQ(f.rowCount, 4);
    EXPECT_EQ(f.rowHeight, 50);
    // Laid out at heights of an odd count and back: the rows follow the row height set, not
    // the one the even count stretched (which grew at every such layout until no row fitted).
    for (const int height : {150, 120, 190, 90, 150, 200}) {
        const CRect rect(0, 0, 482, height);
        f.SetBounds(&rect, &host);
    }
    EXPECT_EQ(f.rowCount, 4);
    EXPECT_EQ(f.rowHeight, 50);
    // No bars per division: no columns, no division.
    data.pane.perDivision = 0;
    f.SetBarCount(241);
    EXPECT_EQ(f.columnCount, 0);
    EXPECT_TRUE(f.columnPositions.empty());
    // Minute x of a bar, and the exact slot of a point.
    EXPECT_DOUBLE_EQ(f.GetBarX(30), f.barSlots[30].x);
    EXPECT_EQ(f.GetBarX(241), -1.0);
    EXPECT_EQ(f.PointToBar(static_cast<int>(f.barSlots[100].x), 50, 1), 100);
}

TEST_F(FigureDragTest, EscapeChangesNothing)
{
    Post(WM_MOUSEMOVE, MK_RBUTTON, 120, 150);
    Post(WM_KEYDOWN, VK_ESCAPE, 0, 0);
    EXPECT_EQ(figure.TrackDrag(2, 50, 60, nullptr), 0);
    EXPECT_TRUE(figure.selections.empty());
    EXPECT_EQ(host.viewRect, CRect(0, 0, 400, 400));
    EXPECT_EQ(host.drawTool, 0);
    EXPECT_NE(::GetCapture(), host.window);
}

TEST_F(FigureDragTest, RightButtonZoomRectangleSetsTheViewSpan)
{
    Post(WM_MOUSEMOVE, MK_RBUTTON, 90, 100);
    Post(WM_MOUSEMOVE, MK_RBUTTON, 20, 150);
    Post(WM_RBUTTONUP, 0, 20, 150);
    EXPECT_EQ(figure.TrackDrag(2, 50, 60, nullptr), 1);
    ASSERT_EQ(figure.selections.size(), 1u);
    const Call& c = figure.selections[0];
    EXPECT_EQ(c.kind, kSelectZoomRect);
    EXPECT_EQ(c.x1, 20);  // ordered left to right
    EXPECT_EQ(c.y1, 150);
    EXPECT_EQ(c.x2, 50);
    EXPECT_EQ(c.y2, 60);
    EXPECT_EQ(host.viewRect.left, 20);
    EXPECT_EQ(host.viewRect.right, 50);
    EXPECT_EQ(host.drawTool, 0);
    EXPECT_NE(::GetCapture(), host.window);

    // Refused by the figure: the view stays.
    figure.selections.clear();
    figure.selectionAnswer = 0;
    host.viewRect = CRect(0, 0, 400, 400);
    Post(WM_MOUSEMOVE, MK_RBUTTON, 90, 100);
    Post(WM_RBUTTONUP, 0, 90, 100);
    EXPECT_EQ(figure.TrackDrag(2, 50, 60, nullptr), 0);
    EXPECT_EQ(host.viewRect, CRect(0, 0, 400, 400));
    // No movement: a selection of kind 0 at the point.
    figure.selections.clear();
    Post(WM_RBUTTONUP, 0, 50, 60);
    figure.TrackDrag(2, 50, 60, nullptr);
    ASSERT_EQ(figure.selections.size(), 1u);
    EXPECT_EQ(figure.selections[0].kind, kSelectNone);
}

TEST_F(FigureDragTest, QuitDuringTheDragReachesTheOuterLoop)
{
    Post(WM_MOUSEMOVE, MK_RBUTTON, 90, 100);
    ::PostQuitMessage(7);
    EXPECT_EQ(figure.TrackDrag(2, 50, 60, nullptr), 0);
    EXPECT_TRUE(figure.selections.empty());
    EXPECT_NE(::GetCapture(), host.window);
    MSG msg;
    ASSERT_TRUE(::PeekMessageA(&msg, NULL, WM_QUIT, WM_QUIT, PM_REMOVE));
    EXPECT_EQ(msg.wParam, 7u);
}

TEST_F(FigureDragTest, LeftButtonInTheRightDragStartsAnInterval)
{
    CCutBase pane;
    host.activePane = &pane;
    Post(WM_MOUSEMOVE, MK_RBUTTON, 90, 100);
    Post(WM_LBUTTONDOWN, MK_RBUTTON | MK_LBUTTON, 90, 100);
    EXPECT_EQ(figure.TrackDrag(2, 50, 60, nullptr), 1);
    EXPECT_NE(pane.TestStyle(kPaneIntervalMode), 0u);
    ASSERT_FALSE(figure.drags.empty());
    EXPECT_EQ(figure.drags.back().kind, kSelectIntervalStart);
    EXPECT_TRUE(figure.selections.empty());
    EXPECT_EQ(host.drawTool, 0);
}
