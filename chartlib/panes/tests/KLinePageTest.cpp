// The K-line pane with the chart's own painters and formulas over a market of price unit 1000,
// in a memory DC as the page paints it: the averages of "MA" over the candles.
#include <gtest/gtest.h>
#include <windows.h>
#include <cstring>
#include <memory>
#include <vector>
#include "chartlib/indicators/ChartFigureServices.h"
#include "chartlib/indicators/bench/IndicatorShelf.h"
#include "chartlib/objects/DataRequestDispatch.h"
#include "chartlib/objects/tests/ChartTestHost.h"
#include "chartlib/objects/tests/MemoryDC.h"
#include "chartlib/panes/CutTechAnalysis.h"
#include "chartlib/panes/KLineDataSet.h"
#include "chartlib/settings/MainDataObject.h"
#include "chartlib/settings/PublicData.h"
#include "formula/engine/ElementPool.h"
#include "shared/market/MarketTables.h"
#include "shared/market/PacketBytes.h"
#include "shared/market/StockEntry.h"
#include "shared/market/tests/MarketFixture.h"

namespace {

class KLinePage : public ::testing::Test {
protected:
    void SetUp() override
    {
        FreeAllMarkets();
        RegisterMarketInfo(BuildMarket(0x1100, 20150105, {{"A股", 0x1101, 1000, 2, {{"600000", "浦发银行", "PFYH", 10000}}}}));
        StockKey key = FixtureKey(0x1101, "600000");
        security = FindStock(&key, false);
        ASSERT_NE(nullptr, security);
        GetPublicData()->LoadDefaults();
        FlushPendingRequests();
        SetDataRequestSender([](const void*, int, uint32_t, int) {});
        InstallChartFigureServices();
        host.SetDataObject(&data);
        pane = std::make_unique<CCutTechAnalysis>(RECT{0, 0, 600, 400}, &host, security, 3, 6, 0, 0, nullptr);
    }
    void TearDown() override
    {
        pane.reset();
        host.SetDataObject(nullptr);
        FlushPendingRequests();
        SetDataRequestSender(nullptr);
        SetFigureServices(nullptr);
        FreeAllMarkets();
    }
    // Day bars in 30-day waves of 1.00 a day, answered as the server sends them.
    void Answer(int count)
    {
        std::vector<uint8_t> packet(20 + static_cast<size_t>(count) * kBarWireSize, 0);
        PutValue<uint16_t>(packet.data(), 0, 0x0402);
        PutValue(packet.data(), 8, security->key);
        PutValue<int32_t>(packet.data(), 16, count);
        for (int i = 0; i < count; ++i) {
            BarRecord b{};
            b.date = 20100105 + (i / 240) * 10000 + (i / 20 % 12) * 100 + i % 20;
            const int wave = i % 60 < 30 ? i % 60 : 60 - i % 60;
            b.close = 10000 + wave * 1000;
            b.open = b.close - 200;
            b.high = b.close + 100;
            b.low = b.close - 300;
            b.volume = 1000 + i;
            b.amount = 100000;
            std::memcpy(packet.data() + 20 + static_cast<size_t>(i) * kBarWireSize, &b, kBarWireSize);
        }
        pane->TakeKLineAnswer(packet.data(), static_cast<int>(packet.size()), &host, nullptr);
    }
    // As the page view paints the pane: its figures in order, then what the pane draws.
    void Paint(MemoryDC& dc)
    {
        ElementPoolScope pool;
        const CRect all(0, 0, dc.w, dc.h);
        for (INT_PTR i = 0; i < pane->figures.GetSize(); ++i) {
            auto* figure = static_cast<CZqDrawObj*>(static_cast<CZqBase*>(pane->figures.GetAt(i)));
            if (figure->IsVisible() != 0)
                figure->Draw(&dc.cdc, all);
        }
        pane->Draw(&dc.cdc, all);
    }
    CDrawTechKLine* Averages()
    {
        CDrawTechKLine* main = pane->GetMainFigure();
        for (CDrawTechKLine* f : pane->GetFigureGroup(main))
            if (f != main && f->IsVisible() != 0)
                return f;
        return nullptr;
    }

    IndicatorShelf shelf;
    PlainHost host{CRect(0, 0, 600, 400)};
    MainDataObject data;
    StockEntry* security = nullptr;
    std::unique_ptr<CCutTechAnalysis> pane;
};

}  // namespace

// The averages' values are in yuan, the candles' range in stored units: each average is
// drawn on the candles' scale, inside the plot, in the columns between the candles.
TEST_F(KLinePage, TheAveragesCrossTheCandlesPlotOnTheirScale)
{
    Answer(600);
    CDrawTechKLine* main = pane->GetMainFigure();
    CDrawTechKLine* averages = Averages();
    ASSERT_NE(nullptr, averages);
    ASSERT_EQ(1000, main->priceDivisor);
    EXPECT_DOUBLE_EQ(main->GetVisibleMin() / 1000, averages->GetVisibleMin());
    EXPECT_DOUBLE_EQ(main->GetVisibleMax() / 1000, averages->GetVisibleMax());

    MemoryDC dc(600, 400);
    Paint(dc);
    const ColorItem* ma5 = GetPublicData()->GetIndicatorLineColor(0);
    const ColorItem* ma10 = GetPublicData()->GetIndicatorLineColor(1);
    ASSERT_TRUE(ma5 != nullptr && ma10 != nullptr);
    RECT plot = main->plotRect;
    plot.top += 20;  // under the title
    ASSERT_GT(main->barSlots.size(), 10u);
    // A column halfway between two candles holds no candle: only the lines cross it.
    int crossed = 0;
    for (size_t k = 1; k + 1 < main->barSlots.size(); ++k) {
        const int x = static_cast<int>((main->barSlots[k - 1].x + main->barSlots[k].x) / 2);
        crossed += dc.CountInColumn(x, plot.top, plot.bottom, ma10->color) > 0 ? 1 : 0;
    }
    EXPECT_GT(crossed, static_cast<int>(main->barSlots.size()) / 2) << "MA10 crosses the bar-free columns";
    EXPECT_GT(dc.Count(ma5->color, plot), 100);
}

// The averages' title follows the candles' title with the gap between two title lines.
TEST_F(KLinePage, TheAveragesTitleLeavesAGapAfterTheCandlesTitle)
{
    Answer(100);
    CDrawTechKLine* main = pane->GetMainFigure();
    CDrawTechKLine* averages = Averages();
    ASSERT_NE(nullptr, averages);
    MemoryDC dc(600, 400);
    Paint(dc);
    const int leaderEnd = averages->GetPainter()->m_titleStart;
    ASSERT_GT(leaderEnd, main->plotRect.left) << "the averages' title starts after the candles' title";
    const COLORREF ground = dc.At(leaderEnd + 2, 1);
    // Under the grid's top line, across the title's row.
    const RECT gap{leaderEnd, 1, leaderEnd + 8, main->plotRect.top + 14};
    EXPECT_EQ(8 * (gap.bottom - gap.top), dc.Count(ground, gap)) << "nothing drawn in the gap";
    const RECT name{leaderEnd + 8, 1, leaderEnd + 20, main->plotRect.top + 14};
    EXPECT_LT(dc.Count(ground, name), 12 * (name.bottom - name.top)) << "\"MA\" right after the gap";
}

// A click through the pane on a candle's body selects the candles, past the averages laid
// over them; the next paint puts the selection marks on the candles, a click beside clears them.
TEST_F(KLinePage, AClickOnACandleSelectsTheCandlesAndTheNextPaintMarksThem)
{
    Answer(100);
    CDrawTechKLine* main = pane->GetMainFigure();
    ASSERT_NE(nullptr, main);
    MemoryDC before(600, 400);
    Paint(before);
    const FigurePainterPort* port = main->GetPainter();
    const int height = port->m_plot.bottom - port->m_plot.top;
    const int last = main->VisibleEnd() - 1;
    const BarRecord& b = main->bars[last];
    const int closeRow = port->m_plot.bottom -
                         static_cast<int>((b.close - port->m_min) * height / (port->m_max - port->m_min));
    const int x = static_cast<int>(main->GetBarXByIndex(last));
    pane->OnLButtonDown(MK_LBUTTON, x, closeRow, 0);
    EXPECT_EQ(241, main->GetPainter()->GetSelectedSeries());
    MemoryDC after(600, 400);
    Paint(after);
    int changed = 0;
    for (int yy = main->plotRect.top; yy < main->plotRect.bottom; ++yy)
        for (int xx = main->plotRect.left; xx < main->plotRect.right; ++xx)
            changed += before.At(xx, yy) != after.At(xx, yy) ? 1 : 0;
    EXPECT_GE(changed, 6 * 6) << "at least one inverted square";

    pane->OnLButtonDown(MK_LBUTTON, main->plotRect.left + 3, main->plotRect.bottom - 3, 0);
    EXPECT_EQ(-1, main->GetPainter()->GetSelectedSeries());
}
