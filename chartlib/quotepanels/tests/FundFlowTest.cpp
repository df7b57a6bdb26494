// The fund-flow figure: its requests, the amounts and shares an answer gives, the pie's
// slices at known angles and the two panels.
#include <cmath>
#include <cstring>
#include "TableFixture.h"
#include "chartlib/quotepanels/DrawRFundFlow.h"
#include "chartlib/settings/GdiPlusFlat.h"
#include "chartlib/settings/MainDataObject.h"
#include "shared/market/CommNotify.h"
#include "shared/market/PacketBytes.h"
#include "shared/market/tests/MarketFixture.h"

namespace {

constexpr COLORREF kBlack = RGB(0, 0, 0);

// A fund-flow answer of the type for the key, amounts in yuan.
std::vector<uint8_t> FlowAnswer(uint16_t type, const StockKey& key, const float (&in)[4], const float (&out)[4])
{
    // 20 bytes of head, 10 that begin with the key, and four groups of 30 bytes: 150 in all.
    // Inside a group the inflow amount is at +8 and the outflow amount at +12.
    std::vector<uint8_t> p(20 + 10 + 4 * 30, 0);
    PutValue(p.data(), 0, type);
    PutValue(p.data(), 8, key);
    PutValue<int32_t>(p.data(), 16, 1);
    PutValue(p.data(), 20, key);
    for (int i = 0; i < 4; ++i) {
        const size_t at = 30 + 30 * static_cast<size_t>(i);
        // The two integers differ by group and by side: 100 + i must come out as outflowExtra and
        // 200 + i as inflowExtra, so mixed-up sides or groups show.
        PutValue<int32_t>(p.data(), at, 100 + i);
        PutValue<int32_t>(p.data(), at + 4, 200 + i);
        PutValue<float>(p.data(), at + 8, in[i]);
        PutValue<float>(p.data(), at + 12, out[i]);
    }
    return p;
}

class FundFlow : public ::testing::Test {
protected:
    void SetUp() override
    {
        LoadSettingsOnce();
        RegisterFixtureMarkets();
        key = FixtureKey(0x1101, "600000");
        StockEntry* share = FindStockOrDefault(&key, false);
        ASSERT_NE(nullptr, share);
        figure.SetHost(&host);
        figure.SetStock(share);
    }
    bool Update(const std::vector<uint8_t>& packet)
    {
        return TakeAnswer(figure, packet, &host);
    }
    // The pie's pixel at the angle (GDI+ degrees, clockwise from the right) and radius.
    COLORREF PieAt(MemoryCanvas& canvas, double degrees, double radius = 40)
    {
        // The pie area is the figure's top third; its square as the figure places it.
        const int r0 = std::min(240 / 2, (150 - 24) / 2) - 6;
        // With r0 = min(120, 63) - 6 = 57 the side is 89 * 1.4 = 124.6, which puts the centre at x
        // = 120 - 57 + 62.3 = 125.3 and y = 63 - 57 + 62.3 = 68.3. The default radius of 40 lies
        // well inside the half side of 62.3.
        const double side = (r0 + 32) * 1.4;
        const double cx = 120 - r0 + side / 2;
        const double cy = (150 - 24) / 2 - r0 + side / 2;
        // y grows downward on the canvas, so a growing angle turns clockwise: 0 is right, 90 the
        // bottom and -90 the top.
        const double a = degrees * 3.14159265358979 / 180;
        return canvas.dc.GetPixel(static_cast<int>(std::lround(cx + radius * std::cos(a))),
                                  static_cast<int>(std::lround(cy + radius * std::sin(a))));
    }

    PlainHost host;
    StockKey key{};
    CDrawRFundFlow figure{CRect(0, 0, 240, 450)};
};

TEST_F(FundFlow, RequestsByTheFlagAndNothingWithoutAStock)
{
    int16_t length = 0;
    uint8_t* packet = figure.BuildRequest(0, 9, &length, 1, 0, 0, 0);
    ASSERT_NE(nullptr, packet);
    EXPECT_EQ(28, length);
    // The fourth argument picks the type: 1 gives the Alt request and 0 the plain one.
    EXPECT_EQ(kFundFlowRequestAlt, ValueAt<uint16_t>(packet, 0));
    EXPECT_EQ(9, packet[2]);
    EXPECT_EQ(figure.id, ValueAt<int32_t>(packet, 4));
    EXPECT_TRUE(ValueAt<StockKey>(packet, 8) == key);
    // The key goes both into the head at 8 and into the single entry at 20.
    EXPECT_TRUE(ValueAt<StockKey>(packet, 20) == key);
    EXPECT_EQ(1, ValueAt<uint16_t>(packet, 16));
    delete[] packet;
    packet = figure.BuildRequest(0, 9, &length, 0, 0, 0, 0);
    EXPECT_EQ(kFundFlowRequest, ValueAt<uint16_t>(packet, 0));
    delete[] packet;
    EXPECT_EQ(nullptr, figure.BuildRequest(nullptr, 9, &length, 0));
    // length was written by the requests above, so 0 shows that a request without a stock resets
    // it.
    EXPECT_EQ(0, length);
}

TEST_F(FundFlow, TakesTheAmountsInWanAndTheirShares)
{
    for (float share : figure.inflowShare)
        EXPECT_EQ(0.0f, share);  // SetStock recalculated: totals 0, shares 0
    // Yuan become 万 by dividing by 10000: 100000000 gives 10000, and the outflows give 1, 2, 3 and
    // 4. These add up to 10, so the last has a share of 40 percent.
    ASSERT_TRUE(Update(FlowAnswer(kFundFlowRequest, key, {100000000.0f, 0, 0, 0}, {1e4f, 2e4f, 3e4f, 4e4f})));
    EXPECT_FLOAT_EQ(10000.0f, figure.inflow[0]);
    EXPECT_FLOAT_EQ(100.0f, figure.inflowShare[0]);
    EXPECT_FLOAT_EQ(10.0f, figure.outflowTotal);
    EXPECT_FLOAT_EQ(40.0f, figure.outflowShare[3]);
    EXPECT_FLOAT_EQ(103.0f, figure.outflowExtra[3]);
    EXPECT_FLOAT_EQ(203.0f, figure.inflowExtra[3]);
    EXPECT_STREQ("10000.00万 100.00%", CDrawRFundFlow::RowText(figure.inflow[0], figure.inflowShare[0]));
    EXPECT_STREQ("主力:10000.00万", CDrawRFundFlow::MainText(figure.inflowTotal));
    // Amounts are padded to eight characters, the width of 10000.00, so 10.00 gets three spaces in
    // front.
    EXPECT_STREQ("主力:   10.00万", CDrawRFundFlow::MainText(figure.outflowTotal));
    EXPECT_TRUE(Update(FlowAnswer(kFundFlowRequestAlt, key, {1e4f, 0, 0, 0}, {0, 0, 0, 0})));
    // A new answer replaces the amounts: the total is 1, not 10001.
    EXPECT_FLOAT_EQ(1.0f, figure.inflowTotal);
}

TEST_F(FundFlow, IgnoresOtherStocksTypesEmptyAndShortAnswers)
{
    const float none[4] = {0, 0, 0, 0};
    const float some[4] = {5e4f, 0, 0, 0};
    EXPECT_FALSE(Update(FlowAnswer(kFundFlowRequest, FixtureKey(0x1101, "600001"), some, none)));
    EXPECT_FALSE(Update(FlowAnswer(0x0B0D, key, some, none)));
    std::vector<uint8_t> empty = FlowAnswer(kFundFlowRequest, key, some, none);
    // The entry's bytes are still there, but a count of 0 makes the answer an empty one.
    PutValue<int32_t>(empty.data(), 16, 0);
    EXPECT_FALSE(Update(empty));
    std::vector<uint8_t> cut = FlowAnswer(kFundFlowRequest, key, some, none);
    // With 149 of 150 bytes the last group is incomplete, and the whole answer is refused.
    cut.pop_back();
    EXPECT_FALSE(Update(cut));
    EXPECT_EQ(0.0f, figure.inflowTotal);
}

TEST_F(FundFlow, InflowSlicesRunClockwiseFromTheTop)
{
    ASSERT_TRUE(Update(FlowAnswer(kFundFlowRequest, key, {50e4f, 30e4f, 20e4f, 0}, {0, 0, 0, 0})));
    MemoryCanvas canvas(240, 450);
    figure.Draw(&canvas.dc, figure.bounds);
    if (GetGdiPlusFlat() == nullptr)
        GTEST_SKIP() << "no GDI+";
    // Shares of 50, 30 and 20 percent divide the right half's 180 degrees, from -90 at the top to
    // 90 at the bottom. The borders lie at 0 and 54, and samples two degrees to either side catch
    // a shifted border.
    EXPECT_EQ(kFundInflowColors[0], PieAt(canvas, -45));  // 90 degrees from the top
    EXPECT_EQ(kFundInflowColors[0], PieAt(canvas, -2));
    EXPECT_EQ(kFundInflowColors[1], PieAt(canvas, 2));    // 54 degrees
    EXPECT_EQ(kFundInflowColors[1], PieAt(canvas, 52));
    EXPECT_EQ(kFundInflowColors[2], PieAt(canvas, 56));   // 36 degrees
    EXPECT_EQ(kFundInflowColors[2], PieAt(canvas, 88));
    // No outflow: the left half in the outflow 特大 colour.
    for (double a : {100.0, 180.0, 260.0})
        EXPECT_EQ(kFundOutflowColors[0], PieAt(canvas, a)) << a;
}

TEST_F(FundFlow, NoInflowFillsTheRightHalfWhileTheOutflowSplitsFromTheBottom)
{
    ASSERT_TRUE(Update(FlowAnswer(kFundFlowRequest, key, {0, 0, 0, 0}, {10e4f, 20e4f, 30e4f, 40e4f})));
    MemoryCanvas canvas(240, 450);
    figure.Draw(&canvas.dc, figure.bounds);
    if (GetGdiPlusFlat() == nullptr)
        GTEST_SKIP() << "no GDI+";
    for (double a : {-80.0, 0.0, 80.0})
        EXPECT_EQ(kFundInflowColors[0], PieAt(canvas, a)) << a;
    // Shares of 40, 30, 20 and 10 percent of 180 degrees, counted from 90, end at 162, 216, 252
    // and 270. The sampled angles are the middles of these slices, such as (90 + 162) / 2 = 126.
    EXPECT_EQ(kFundOutflowColors[3], PieAt(canvas, 126));  // 小单 from the bottom, 72 degrees
    EXPECT_EQ(kFundOutflowColors[2], PieAt(canvas, 189));  // 中单, 54
    EXPECT_EQ(kFundOutflowColors[1], PieAt(canvas, 234));  // 大单, 36
    EXPECT_EQ(kFundOutflowColors[0], PieAt(canvas, 261));  // 特大, 18
}

TEST_F(FundFlow, ThePanelsDrawWithoutGdiPlusAndThePieIsLeftOut)
{
    ASSERT_TRUE(Update(FlowAnswer(kFundFlowRequest, key, {50e4f, 30e4f, 20e4f, 0}, {1e4f, 1e4f, 1e4f, 1e4f})));
    SetGdiPlusFlatDisabled(true);
    MemoryCanvas canvas(240, 450);
    figure.Draw(&canvas.dc, figure.bounds);
    // Switched back before the checks, so that later tests have GDI+ again.
    SetGdiPlusFlatDisabled(false);
    // Stops at 148, two pixels above the first panel, to keep clear of that panel's frame.
    EXPECT_EQ(0, canvas.CountNot(CRect(0, 0, 240, 148), kBlack));
    // The frames, the category squares of both panels and the amount texts.
    EXPECT_GT(canvas.Count(CRect(0, 150, 240, 450), kFundFrameColor), 200);
    for (int i = 0; i < 4; ++i) {
        EXPECT_GT(canvas.Count(CRect(0, 150, 240, 300), kFundInflowColors[i]), 50) << i;
        EXPECT_GT(canvas.Count(CRect(0, 300, 240, 450), kFundOutflowColors[i]), 50) << i;
    }
    EXPECT_GT(canvas.Count(CRect(80, 150, 240, 450), kFundAmountColor), 50);
    // The vertical titles in the strips.
    EXPECT_GT(canvas.Count(CRect(0, 150, 25, 300), RGB(255, 255, 255)), 10);
}

TEST_F(FundFlow, TheVerticalTitleFontIsMadeOnce)
{
    MemoryCanvas first(10, 10);
    CFont* font = CDrawRFundFlow::TitleFont(&first.dc);
    ASSERT_NE(nullptr, font);
    HDC printer = ::CreateCompatibleDC(NULL);
    CDC other;
    other.Attach(printer);
    // A different DC gets the same font object back, so the DC of the first call does not tie the
    // font to itself.
    EXPECT_EQ(font, CDrawRFundFlow::TitleFont(&other));
    other.Detach();
    ::DeleteDC(printer);
    LOGFONTA lf{};
    ASSERT_NE(0, ::GetObjectA(font->GetSafeHandle(), sizeof lf, &lf));
    // GDI counts angles in tenths of a degree, so 2700 is 270 degrees and the line of text runs
    // downward. The @ before the face name selects the variant with glyphs turned for vertical
    // writing.
    EXPECT_EQ(2700, lf.lfEscapement);
    EXPECT_EQ(900, lf.lfOrientation);
    EXPECT_STREQ("@宋体", lf.lfFaceName);
}

}  // namespace
