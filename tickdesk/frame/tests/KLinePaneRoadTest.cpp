// End to end against the loopback quote server: a page view shows the K-line pane for 600000;
// the pane's requests go through the page frame's road, and the server logs the period block
// of each bar request: the day request with the money-flow request, then the week request the
// period key brings, then the five-minute request of the carried period 2.
#include "tickdesk/frame/tests/PaneRoadFixture.h"
#include "chartlib/panes/CutTechAnalysis.h"
#include "chartlib/panes/TechAnalysisPane.h"

namespace {
class KLinePaneRoad : public loopback::PaneRoadFixture {
protected:
    KLinePaneRoad() : PaneRoadFixture(kPaneKLine, InstallTechAnalysisPane) {}
};
}  // namespace

TEST_F(KLinePaneRoad, DayWeekAndFiveMinuteRequestsReachTheServer)
{
    ASSERT_NO_FATAL_FAILURE(OpenConnectedView());

    size_t from = log.size();
    ASSERT_EQ(1, view->OpenKLinePane(Stock(), 0));
    auto* pane = dynamic_cast<CCutTechAnalysis*>(view->GetActivePane());
    ASSERT_NE(nullptr, pane);
    ASSERT_TRUE(Logged(" bars: multiplier 1 kind 16 key 1101:600000", from)) << log;
    const std::string batch = log.substr(from);
    EXPECT_NE(batch.find(" composite: 0x0B0D 0x0402"), std::string::npos) << "the 28-byte money-flow request first: "
                                                                        << batch;

    from = log.size();
    pane->CyclePeriod(0, 0);
    ASSERT_TRUE(Logged(" bars: multiplier 7 kind 16 key 1101:600000", from)) << log.substr(from);

    from = log.size();
    pane->CyclePeriod(2, 2);
    ASSERT_TRUE(Logged(" bars: multiplier 1 kind 48 key 1101:600000", from)) << log.substr(from);
    EXPECT_EQ(2, pane->periodType);
}
