// End to end against the loopback quote server: a page view shows the minute pane for 600000;
// the pane's day-chart request goes through the page frame's road and the server logs the
// security of the minute request it received, and the answer comes back and is painted.
#include "tickdesk/frame/tests/PaneRoadFixture.h"
#include "chartlib/objects/DrawTStockTrend.h"
#include "chartlib/objects/MinutePlot.h"
#include "chartlib/objects/tests/MemoryDC.h"
#include "chartlib/objects/tests/MinuteTestKit.h"
#include "chartlib/panes/CutRBottom.h"
#include "chartlib/panes/CutRMainManager.h"
#include "chartlib/panes/CutStockTrend.h"
#include "chartlib/quotepanels/DrawRTickDetail.h"
#include "chartlib/settings/MainDataObject.h"

namespace {
class MinutePaneRoad : public loopback::PaneRoadFixture {
protected:
    MinutePaneRoad() : PaneRoadFixture(kPaneTrend, InstallStockTrendPane) {}
};
}  // namespace

TEST_F(MinutePaneRoad, TheDayChartRequestReachesTheServer)
{
    ASSERT_NO_FATAL_FAILURE(OpenConnectedView());

    // The pane reads its market through the page's data object.
    MainDataObject pageData;
    if (view->GetDataObject() == nullptr)
        view->SetDataObject(&pageData);
    const size_t from = log.size();
    ASSERT_EQ(1, view->OpenTrendPane(Stock()));
    auto* pane = dynamic_cast<CCutStockTrend*>(view->GetActivePane());
    ASSERT_NE(nullptr, pane);
    ASSERT_EQ(241, pane->pointCapacity);
    pane->RequestData();
    ASSERT_TRUE(Logged(" minutes: key 1101:600000", from)) << log.substr(from);
    EXPECT_NE(log.find(" 0x0301", from), std::string::npos) << log.substr(from);
    view->SetDataObject(nullptr);
}

// The day chart of the server reaches the pane through the road and is painted: the price line
// passes through the minutes' prices in a memory canvas.
TEST_F(MinutePaneRoad, TheServersDayChartIsPaintedByThePane)
{
    ASSERT_NO_FATAL_FAILURE(OpenConnectedView());
    MainDataObject pageData;
    if (view->GetDataObject() == nullptr)
        view->SetDataObject(&pageData);
    ASSERT_EQ(1, view->OpenTrendPane(Stock()));
    auto* pane = dynamic_cast<CCutStockTrend*>(view->GetActivePane());
    ASSERT_NE(nullptr, pane);
    pane->RequestData();
    ASSERT_TRUE(Pump([&] { return pane->pointCount > 100; }, 10000)) << log;
    const int32_t close = Stock()->previousClose;
    for (int m = 0; m < pane->pointCount; ++m) {
        const int32_t price = PointPrice(pane->Points(), m);
        ASSERT_GE(price, close - close / 10 - 1) << m;
        ASSERT_LE(price, close + close / 10 + 1) << m;
    }

    constexpr COLORREF kPrice = RGB(240, 240, 20);
    FixedColours colours{{{30, kPrice}}};
    const CRect area(0, 0, 600, 400);
    pane->Layout(&area, view, 0);
    MemoryDC canvas(600, 400);
    pane->trendFigure->Draw(&canvas.cdc, area);
    const RECT strip = MinuteTitleStrip(*pane->trendFigure);
    int counted = 0, on = 0;
    for (int m = 1; m < pane->pointCount; ++m) {
        const POINT at = pane->trendFigure->DataToPoint(m, PointPrice(pane->Points(), m));
        if (at.y < strip.bottom + 2)
            continue;  // under the legend
        ++counted;
        const int top = canvas.Top(at.x, kPrice);
        on += top >= 0 && top - 2 <= at.y && at.y <= canvas.Bottom(at.x, kPrice) + 2 ? 1 : 0;
    }
    EXPECT_GT(counted, pane->pointCount / 2);
    EXPECT_EQ(counted, on) << "every minute's price is on the line";
    view->SetDataObject(nullptr);
}

// The server's pushed quotes for 600000 reach the pane: each copies its quote block into the
// day record; one for a minute inside the day moves the newest minute to its price, one for a
// minute past the day's last (the demo server walks on after the close, at minute 241) leaves
// every minute as the day chart drew it.
TEST_F(MinutePaneRoad, TheServersPushesReachTheDayRecordAndMoveOnlyMinutesOfTheDay)
{
    ASSERT_NO_FATAL_FAILURE(OpenConnectedView());
    MainDataObject pageData;
    if (view->GetDataObject() == nullptr)
        view->SetDataObject(&pageData);
    ASSERT_EQ(1, view->OpenTrendPane(Stock()));
    auto* pane = dynamic_cast<CCutStockTrend*>(view->GetActivePane());
    ASSERT_NE(nullptr, pane);
    pane->RequestData();
    ASSERT_TRUE(Pump([&] { return pane->pointCount > 100; }, 10000)) << log;
    const int before = pane->pointCount;
    std::vector<int32_t> drawn;
    for (int m = 0; m < before; ++m)
        drawn.push_back(PointPrice(pane->Points(), m));
    const uint32_t answered = pane->dayRecord.quote.totalVolume;
    // The server pushes its random walk once a second; a push carries more volume.
    ASSERT_TRUE(Pump([&] { return pane->dayRecord.quote.totalVolume > answered; }, 20000))
        << "no pushed quote reached the pane";
    const int32_t pushed = pane->dayRecord.quote.newPrice;
    const int slot = pane->dayRecord.trading[0] & 0xFFFF;
    ASSERT_GT(pushed, 0);
    if (slot >= pane->pointCapacity) {
        ASSERT_EQ(pane->pointCount, before) << "a minute past the day was added";
        for (int m = 0; m < before; ++m)
            ASSERT_EQ(PointPrice(pane->Points(), m), drawn[static_cast<size_t>(m)]) << "minute " << m;
    } else {
        ASSERT_GE(pane->pointCount, before) << "a push never removes minutes";
        EXPECT_EQ(PointPrice(pane->Points(), pane->pointCount - 1), pushed) << "the newest minute takes the push";
    }
    view->SetDataObject(nullptr);
}

// The right-hand column beside the minute pane: the bottom pane's tick-detail request for
// 600000 reaches the server with the rows its detail table shows.
TEST_F(MinutePaneRoad, TheRightColumnsTickRequestReachesTheServer)
{
    ASSERT_NO_FATAL_FAILURE(OpenConnectedView());
    MainDataObject pageData;
    if (view->GetDataObject() == nullptr)
        view->SetDataObject(&pageData);
    auto* group = new CCutRMainManager(3, Stock(), view);
    view->m_objects.AddTail(group);  // the view deletes it with its window
    group->AttachHost(view, 1);
    const CRect column(0, 0, 300, 400);
    group->SetBounds(&column, view);
    CCutRBottom* bottom = group->GetRBottom();
    ASSERT_NE(nullptr, bottom);
    ASSERT_NE(nullptr, bottom->secondTable);
    const size_t from = log.size();
    bottom->SendPageRequests();
    const int shown = bottom->secondTable->rowsPerGroup;
    const std::string rows = std::to_string(shown <= 1 ? 18 : shown + 2);
    ASSERT_TRUE(Logged(" ticks: key 1101:600000 rows " + rows, from)) << log.substr(from);
    EXPECT_NE(log.find(" 0x0603", from), std::string::npos) << log.substr(from);
    view->SetDataObject(nullptr);
}
