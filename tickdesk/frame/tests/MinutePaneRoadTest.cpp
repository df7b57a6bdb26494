// End to end against the loopback quote server: a page view shows the minute pane for 600000;
// the pane's day-chart request goes through the page frame's road and the server logs the
// security of the minute request it received.
#include "tickdesk/frame/tests/QuoteServerProgramFixture.h"
#include <string>
#include "chartlib/objects/PaneFactory.h"
#include "chartlib/panes/CutStockTrend.h"
#include "chartlib/settings/MainDataObject.h"
#include "shared/market/MarketTables.h"
#include "shared/market/StockEntry.h"
#include "tickdesk/pageviews/ZqBaseView.h"

namespace {
class MinutePaneRoad : public loopback::ServerProgramFixture {
protected:
    void SetUp() override
    {
        loopback::ServerProgramFixture::SetUp();
        if (!HasFatalFailure())
            InstallStockTrendPane();
    }
    void TearDown() override
    {
        SetPaneMaker(kPaneTrend, nullptr);
        loopback::ServerProgramFixture::TearDown();
    }
};
}  // namespace

TEST_F(MinutePaneRoad, TheDayChartRequestReachesTheServer)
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

    // The pane reads its market through the page's data object.
    MainDataObject pageData;
    if (view->GetDataObject() == nullptr)
        view->SetDataObject(&pageData);
    const size_t from = log.size();
    ASSERT_EQ(1, view->OpenTrendPane(FindStock(&key, false)));
    auto* pane = dynamic_cast<CCutStockTrend*>(view->GetActivePane());
    ASSERT_NE(nullptr, pane);
    ASSERT_EQ(241, pane->pointCapacity);
    pane->RequestData();
    ASSERT_TRUE(Pump([&] { return log.find(" minutes: key 1101:600000", from) != std::string::npos; }, 10000))
        << log.substr(from);
    EXPECT_NE(log.find(" 0x0301", from), std::string::npos) << log.substr(from);
    view->SetDataObject(nullptr);
}
