// End to end against the loopback quote server: a page view shows the minute pane of the
// Shanghai composite index (open type 18); its 0x0702 request goes through the page frame's
// road, the server logs the security and requester it received, and the answer comes back and
// is painted.
#include "tickdesk/frame/tests/PaneRoadFixture.h"
#include "chartlib/objects/DrawTMajorIndexTrend.h"
#include "chartlib/objects/tests/MemoryDC.h"
#include "chartlib/objects/tests/MinuteTestKit.h"
#include "chartlib/panes/CutMajorIndexTrend.h"
#include "chartlib/settings/MainDataObject.h"
#include "shared/market/MajorIndex.h"

namespace {
constexpr int kShanghaiComposite = 18;

class IndexPaneRoad : public loopback::PaneRoadFixture {
protected:
    IndexPaneRoad() : PaneRoadFixture(kPaneIndexTrend, InstallMajorIndexTrendPane) {}
};
}  // namespace

TEST_F(IndexPaneRoad, TheCompositeIndexsMinutesComeFromTheServerAndArePainted)
{
    ASSERT_NO_FATAL_FAILURE(OpenConnectedView());
    MainDataObject pageData;
    if (view->GetDataObject() == nullptr)
        view->SetDataObject(&pageData);
    ASSERT_TRUE(Pump([] { return FindMajorIndexEntry(kShanghaiComposite) != nullptr; }, 20000));
    StockEntry* index = FindMajorIndexEntry(kShanghaiComposite);
    ASSERT_NE(nullptr, index) << "the server's market lists 1A0001";
    view->GetOpenRequest()->openType = kShanghaiComposite;
    const size_t from = log.size();
    ASSERT_EQ(1, view->OpenIndexTrendPane(index));
    auto* pane = dynamic_cast<CCutMajorIndexTrend*>(view->GetActivePane());
    ASSERT_NE(nullptr, pane);
    ASSERT_EQ(241, pane->minutes.Capacity());
    pane->RequestData();
    char expected[96];
    std::snprintf(expected, sizeof expected, " index minutes: 0x0702 key %04X:1A0001 from %d", index->key.type, pane->id);
    ASSERT_TRUE(Logged(expected, from)) << log.substr(from);

    ASSERT_TRUE(Pump([&] { return pane->minutes.Filled() > 100; }, 10000)) << log.substr(from);
    ASSERT_TRUE(pane->minutes.HasLead()) << "the composite's answer carries lead and balance";
    EXPECT_EQ(index->previousClose, pane->priceFigure->reference) << "measured against the index's previous close";
    const int32_t close = index->previousClose;
    for (int m = 0; m < pane->minutes.Filled(); ++m) {
        ASSERT_GE(pane->minutes.Price(m), close - close / 10 - 1) << m;
        ASSERT_LE(pane->minutes.Price(m), close + close / 10 + 1) << m;
    }

    // In a memory canvas: the index line, the lead line drawn over it and the balance bars.
    // Each has a colour of its own; the lines cross, so either may cover the other.
    constexpr COLORREF kLine = RGB(240, 240, 20), kLead = RGB(20, 240, 240);
    constexpr COLORREF kUp = RGB(250, 10, 10), kDown = RGB(10, 250, 10);
    FixedColours colours{{{30, kLine}, {32, kLead}, {9, kUp}, {10, kDown}}};
    const CRect area(0, 0, 600, 400);
    pane->Layout(&area, view, 0);
    MemoryDC canvas(600, 400);
    pane->priceFigure->Draw(&canvas.cdc, area);
    int columns = 0, onIndex = 0, lead = 0;
    for (int m = 1; m < pane->minutes.Filled(); m += 3) {
        const int x = static_cast<int>(pane->priceFigure->GetBarX(m));
        ++columns;
        onIndex += canvas.Top(x, kLine) >= 0 ? 1 : 0;
        lead += canvas.Top(x, kLead) >= 0 ? 1 : 0;
    }
    EXPECT_GT(columns, 30);
    EXPECT_GE(onIndex * 10, columns * 6) << onIndex << " of " << columns << " columns";
    EXPECT_GE(lead * 10, columns * 6) << lead << " of " << columns << " columns";
    EXPECT_GT(canvas.Count(kUp) + canvas.Count(kDown), 0) << "the balance bars";
    view->SetDataObject(nullptr);
}
