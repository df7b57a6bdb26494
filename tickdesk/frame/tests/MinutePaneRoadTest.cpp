// End to end against the loopback quote server: a page view shows the minute pane for 600000;
// the pane's day-chart request goes through the page frame's road and the server logs the
// security of the minute request it received.
#include "tickdesk/frame/tests/PaneRoadFixture.h"
#include "chartlib/panes/CutStockTrend.h"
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
