#include <gtest/gtest.h>
#include <memory>
#include "chartlib/indicators/ChartFigureServices.h"
#include "chartlib/objects/FigurePorts.h"
#include "chartlib/objects/PaneFactory.h"
#include "chartlib/panes/CutTechAnalysis.h"
#include "chartlib/panes/TechAnalysisPane.h"
#include "chartlib/quotepanels/ChartThumbnail.h"
#include "platform/classlib/Bitmap.h"
#include "shared/market/PacketBytes.h"
#include "shared/market/StockEntry.h"
#include "tickdesk/frame/ZqChildFrameServices.h"
#include "tickdesk/shell/ChartServices.h"

// What the program start hands the chart library: the figures' painting services, the K-line
// pane of the pane hosts and the stock-list request of the K-line pane.
TEST(ChartServices, StartUpInstallsTheChartMakers)
{
    SetFigureServices(nullptr);
    SetPaneMaker(kPaneKLine, nullptr);
    SetStockListRequestMaker(nullptr);
    InstallChartServices();
    EXPECT_EQ(ChartFigureServices(), GetFigureServices());
    EXPECT_EQ(&MakeTechAnalysisPane, GetPaneMaker(kPaneKLine));
    const StockListRequestMaker maker = GetStockListRequestMaker();
    ASSERT_NE(nullptr, maker);
    StockEntry stock;
    stock.key.type = 0x1101;
    stock.key.SetCode("600000");
    int length = 0;
    std::unique_ptr<uint8_t[]> packet(maker(&stock, 9, &length, 0x1234));
    ASSERT_NE(nullptr, packet);
    EXPECT_EQ(0x0201, ValueAt<uint16_t>(packet.get(), 0));
    EXPECT_EQ(9, packet[2]);
    EXPECT_EQ(0x1234u, ValueAt<uint32_t>(packet.get(), 4));
    // The pane's magnifier box is the chart thumbnail, its picture the box's size.
    const MagnifierBoxMaker boxMaker = GetMagnifierBoxMaker();
    ASSERT_NE(nullptr, boxMaker);
    std::unique_ptr<CZqDrawObj> box(boxMaker(RECT{77, 21, 227, 141}, nullptr));
    auto* thumbnail = dynamic_cast<CChartThumbnail*>(box.get());
    ASSERT_NE(nullptr, thumbnail);
    EXPECT_EQ(CRect(77, 21, 227, 141), thumbnail->bounds);
    ASSERT_NE(nullptr, thumbnail->GetBitmap());
    BITMAP info{};
    ASSERT_NE(0, ::GetObjectA(thumbnail->GetBitmap()->GetSafeHandle(), sizeof info, &info));
    EXPECT_EQ(150, info.bmWidth);
    EXPECT_EQ(120, info.bmHeight);
    SetMagnifierBoxMaker(nullptr);
    SetPaneMaker(kPaneKLine, nullptr);
    SetStockListRequestMaker(nullptr);
    SetFigureServices(nullptr);
}

// The page frame's cost-distribution settings re-run the active page's analysis from here on;
// with no page open that does nothing.
TEST(ChartServices, StartUpLetsTheFrameRecomputeTheCostDistribution)
{
    GetServiceCommandHooks().recalcTechAnalysis = nullptr;
    InstallChartServices();
    ASSERT_NE(GetServiceCommandHooks().recalcTechAnalysis, nullptr);
    GetServiceCommandHooks().recalcTechAnalysis(nullptr);
    GetServiceCommandHooks().recalcTechAnalysis = nullptr;
    SetMagnifierBoxMaker(nullptr);
    SetPaneMaker(kPaneKLine, nullptr);
    SetStockListRequestMaker(nullptr);
    SetFigureServices(nullptr);
}
