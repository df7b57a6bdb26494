// End to end against the loopback quote server: a page view shows the K-line pane for 600000;
// the pane's requests go through the page frame's road, and the server logs the period block
// of each bar request: the day request with the money-flow request, then the week request the
// period key brings, then the five-minute request of the carried period 2.
#include "tickdesk/frame/tests/QuoteServerProgramFixture.h"
#include <string>
#include "chartlib/objects/PaneFactory.h"
#include "chartlib/panes/CutTechAnalysis.h"
#include "chartlib/panes/TechAnalysisPane.h"
#include "shared/market/MarketTables.h"
#include "shared/market/StockEntry.h"
#include "tickdesk/pageviews/ZqBaseView.h"

namespace {
class KLinePaneRoad : public loopback::ServerProgramFixture {
protected:
    void SetUp() override
    {
        loopback::ServerProgramFixture::SetUp();
        if (!HasFatalFailure())
            InstallTechAnalysisPane();
    }
    void TearDown() override
    {
        SetPaneMaker(kPaneKLine, nullptr);
        loopback::ServerProgramFixture::TearDown();
    }
    // Waits for the server to log the text after what was logged so far.
    bool Logged(const std::string& text, size_t from)
    {
        return Pump([&] { return log.find(text, from) != std::string::npos; }, 10000);
    }
};
}  // namespace

TEST_F(KLinePaneRoad, DayWeekAndFiveMinuteRequestsReachTheServer)
{
    World().main->MDIActivate(frame);
    auto* view = new CZqBaseView;
    ASSERT_TRUE(view->Create(NULL, NULL, WS_CHILD | WS_VISIBLE, CRect(0, 0, 600, 400), frame, 0xE900, nullptr));
    frame->SetActiveView(view);
    frame->ConnectToServers();
    StockKey key{};
    key.type = 0x1101;
    key.SetCode("600000");
    ASSERT_TRUE(Pump([&] { return FindStock(&key, false) != nullptr; }, 20000)) << "the login never brought the market";
    Pump([] { return false; }, 500);

    size_t from = log.size();
    ASSERT_EQ(1, view->OpenKLinePane(FindStock(&key, false), 0));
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
