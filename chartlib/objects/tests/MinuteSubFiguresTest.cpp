// The lower figures of a minute chart and the index figures: scales, zero line, title values
// and pixels.
#include <gtest/gtest.h>
#include "MinuteTestKit.h"
#include "chartlib/objects/DrawTBuySellForce.h"
#include "chartlib/objects/DrawTIndexADL.h"
#include "chartlib/objects/DrawTIndexLongShort.h"
#include "chartlib/objects/DrawTMajorIndexTrend.h"
#include "shared/market/CommNotify.h"
#include "chartlib/objects/DrawTOpenInterest.h"
#include "chartlib/objects/DrawTVolumeRatio.h"

namespace {

// The tests tell the drawn parts apart by exact colour, so these values must stay distinct. The
// three greys differ by a single step in one channel.
constexpr COLORREF kRise = RGB(250, 20, 20);
constexpr COLORREF kFall = RGB(20, 250, 20);
constexpr COLORREF kBuy = RGB(200, 200, 201);
constexpr COLORREF kSell = RGB(200, 201, 200);
constexpr COLORREF kRatio = RGB(201, 200, 200);
constexpr COLORREF kTitle = RGB(0, 255, 255);
constexpr COLORREF kIndex = RGB(240, 240, 20);
constexpr COLORREF kSecond = RGB(20, 200, 240);
constexpr COLORREF kAdl = RGB(100, 100, 250);
constexpr COLORREF kLongShort = RGB(250, 100, 250);
constexpr COLORREF kLongShortText = RGB(255, 128, 0);

class SubFigureTest : public ::testing::Test {
protected:
    // Maps the colour numbers the figures ask for to the constants above. Declared first, it is
    // constructed before the host and the canvas and destroyed after them.
    FixedColours colours{{{9, kRise},
                          {10, kFall},
                          {38, kBuy},
                          {39, kSell},
                          {35, kRatio},
                          {27, kTitle},
                          {16, RGB(255, 0, 255)},
                          {4, RGB(0, 0, 0)},
                          {30, kIndex},
                          {32, kSecond},
                          {36, kAdl},
                          {37, kLongShort},
                          {28, RGB(0, 128, 255)},
                          {29, kLongShortText}}};
    PlainHost host;
    Canvas canvas{400, 240};
};

// A descriptor of one or two arrays.
struct Delivery {
    // The descriptor points into this object's own pair, so a copied Delivery would still refer to
    // the original's. The value arrays belong to the caller and must outlive the use.
    Delivery(int count, int first, int32_t* a, int32_t* b = nullptr)
    {
        pair[0] = a;
        pair[1] = b;
        data.count = count;
        data.first = first;
        data.arrays = pair;
    }
    int32_t* pair[2];
    MinuteDataDescriptor data;
};

// The using declaration makes TitleItems public here, so a test can read the title texts without
// looking at pixels.
struct RatioProbe : CDrawTVolumeRatio {
    using CDrawTVolumeRatio::CDrawTVolumeRatio;
    using CDrawTVolumeRatio::TitleItems;
};
struct ForceProbe : CDrawTBuySellForce {
    using CDrawTBuySellForce::CDrawTBuySellForce;
    using CDrawTBuySellForce::TitleItems;
};

TEST_F(SubFigureTest, DifferenceHistogramZeroLineFollowsTheSigns)
{
    struct Case {
        std::vector<int32_t> buy, sell;
        int zeroRow;  // from the plot bottom
        COLORREF colour;
    };
    // H = 200: a quarter above the bottom without negative differences, three quarters
    // without positive ones.
    const Case cases[] = {{{10, 20, 30, 40, 50}, {5, 5, 5, 5, 5}, 50, kRise},
                          {{5, 5, 5, 5, 5}, {10, 20, 30, 40, 50}, 150, kFall}};
    for (const Case& c : cases) {
        // 215 high less the 15 of the title strip leaves the plot of 200 that the expected rows
        // are computed from.
        CDrawTBuySellForce force(RECT{0, 0, 400, 215}, &host);
        force.SetBarCount(5);
        force.SetRows(4, 1);
        ASSERT_EQ(force.plotRect.top, 15) << "room for the title";
        // The cases are const, while Delivery takes pointers to mutable values, hence the copies.
        std::vector<int32_t> buy = c.buy, sell = c.sell;
        Delivery d(5, 0, buy.data(), sell.data());
        force.SetData(d.data, &host);
        canvas.Clear();
        force.Draw(&canvas.cdc, CRect());
        // Measured from the top of the canvas: 215 - 50 = 165 for the rising case and 215 - 150 =
        // 65 for the falling one.
        const int zero = 215 - c.zeroRow;
        for (int k = 1; k < 5; ++k) {
            const int x = static_cast<int>(force.barSlots[k].x);
            // Rising bars stand on the zero line, so their lowest pixel lies on it; falling bars
            // hang from it, so their highest one does.
            if (c.colour == kRise)
                EXPECT_EQ(canvas.Bottom(x, kRise), zero) << k;
            else
                EXPECT_EQ(canvas.Top(x, kFall), zero) << k;
        }
        EXPECT_GT(canvas.Count(kBuy), 0);
        EXPECT_GT(canvas.Count(kSell), 0);
        EXPECT_GT(canvas.Count(kTitle), 0) << "the title is drawn";
    }
}

TEST_F(SubFigureTest, AllZeroDifferencesDrawNothingAndCursorFallsBackToTheLastMinute)
{
    CDrawTBuySellForce force(RECT{0, 0, 400, 215}, &host);
    force.SetBarCount(5);
    force.SetRows(4, 1);
    std::vector<int32_t> same{10, 20, 30, 40, 50};
    // The same array serves as both sides, so every difference is exactly 0.
    Delivery d(5, 0, same.data(), same.data());
    force.SetData(d.data, &host);
    force.Draw(&canvas.cdc, CRect());
    EXPECT_EQ(canvas.NonBlack(), 0) << "no histogram, lines or title";
    // With -1 the cursor goes to the last of the five minutes, index 4. Neither a host nor a
    // device context is needed for that.
    force.SetCursorAndTitle(-1, nullptr, nullptr);
    EXPECT_EQ(force.cursorIndex, 4);

    ForceProbe probe(RECT{0, 0, 400, 215}, &host);
    probe.priceDivisor = 100;
    // 1250 / 100 gives 12 and 399 / 100 gives 3, so the difference shown is 9. Dividing the raw
    // difference, 851 / 100, would show 8.
    std::vector<int32_t> buy{1250}, sell{399};
    Delivery p(1, 0, buy.data(), sell.data());
    probe.SetData(p.data, &host);
    const std::vector<MinuteTitleItem> items = probe.TitleItems(0);
    ASSERT_EQ(items.size(), 4u);
    EXPECT_EQ(items[0].text, "买卖力道   ");
    EXPECT_EQ(items[1].text, " Buy：12");
    EXPECT_EQ(items[2].text, " Sell：3");
    EXPECT_EQ(items[3].text, " Diff：9") << "integer divisions first";
}

TEST_F(SubFigureTest, ScaleWidensDuringTheDayAndACountOfZeroResets)
{
    RatioProbe ratio(RECT{0, 0, 400, 217}, &host);
    ratio.SetBarCount(5);
    ratio.SetRows(4, 1);
    EXPECT_EQ(ratio.GetName(), "[量比指标]");
    std::vector<int32_t> values{153, 120, kMinuteInvalid, 180, 90};
    // Two minutes from index 0, so only 153 and 120 are seen; the larger 180 must not count yet.
    Delivery d(2, 0, values.data());
    ratio.SetData(d.data, &host);
    EXPECT_EQ(ratio.scaleMax, 153.0);
    EXPECT_EQ(host.redraws.back(), ratio.bounds);
    EXPECT_EQ(ratio.TitleItems(0)[1].text, " 量比：1.53");
    // The count is the total so far and first is where the new part begins: indices 2 and 3, the
    // invalid marker and 180.
    Delivery later(4, 2, values.data());
    ratio.SetData(later.data, &host);
    EXPECT_EQ(ratio.scaleMax, 180.0) << "the invalid value is skipped";
    // Only index 4 is new. Its 90 lies below the maximum, so the scale stays and the plot alone
    // needs repainting.
    Delivery smaller(5, 4, values.data());
    ratio.SetData(smaller.data, &host);
    EXPECT_EQ(ratio.scaleMax, 180.0);
    EXPECT_EQ(host.redraws.back(), CRect(ratio.GetPainter()->GetPlotRect())) << "unchanged bounds: the plot";
    ratio.Draw(&canvas.cdc, CRect());
    EXPECT_GT(canvas.Count(kRatio), 0);
    // A count of 0 drops the scale, the array pointer and the cursor, although the delivery still
    // carries a valid array.
    Delivery none(0, 0, values.data());
    ratio.SetData(none.data, &host);
    EXPECT_EQ(ratio.scaleMax, 0.0);
    EXPECT_EQ(ratio.ratioValues, nullptr);
    EXPECT_EQ(ratio.cursorIndex, -1);
}

TEST_F(SubFigureTest, OpenInterestRestartsAtIndexZeroAndKeepsItsOwnCopy)
{
    CDrawTOpenInterest interest(RECT{0, 0, 400, 220}, &host);
    interest.SetBarCount(5);
    interest.SetRows(4, 1);
    std::vector<int32_t> values{100, 120, 90};
    Delivery d(3, 0, values.data());
    interest.SetData(d.data, &host);
    EXPECT_EQ(interest.scaleMin, 90.0);
    EXPECT_EQ(interest.scaleMax, 120.0);
    values = {500, 510, 505};
    // The delivery starts at index 0 again, so the old scale is discarded. Widening it instead
    // would leave the minimum at 90.
    interest.SetData(d.data, &host);
    EXPECT_EQ(interest.scaleMin, 500.0) << "a new day starts from its first value";
    EXPECT_EQ(interest.scaleMax, 510.0);
    values[1] = 1;
    EXPECT_EQ(interest.interestValues[1], 510) << "a copy, not the pane's array";
    // Fewer slots shrink the figure's copy as well, which keeps one value per slot.
    interest.SetBarCount(3);
    EXPECT_EQ(interest.interestValues.size(), 3u);
    // More minutes than slots: only the slots are kept.
    std::vector<int32_t> many(8, 7);
    Delivery wide(8, 0, many.data());
    interest.SetData(wide.data, &host);
    interest.Draw(&canvas.cdc, CRect());
    // Eight minutes were delivered and three are kept, so a last minute taken from the delivered
    // count would lie outside the copy. Nothing is compared here; the calls just have to return.
    interest.SetCursorAndTitle(-1, nullptr, &canvas.cdc);
}

TEST_F(SubFigureTest, FiguresWithoutRowsDrawNothingAndDoNotTrap)
{
    std::vector<int32_t> a{10, 20, 30}, b{30, 20, 10};
    // SetRows is not called, so the row count of 0 comes from the construction. The value step
    // must then be 0 instead of a division by the row count.
    for (int height : {30, 0}) {
        CDrawTBuySellForce force(RECT{0, 0, 400, height}, &host);
        CDrawTVolumeRatio ratio(RECT{0, 0, 400, height}, &host);
        CDrawTOpenInterest interest(RECT{0, 0, 400, height}, &host);
        EXPECT_EQ(force.rowCount, 0);
        Delivery d(3, 0, a.data(), b.data());
        force.SetData(d.data, &host);
        ratio.SetData(d.data, &host);
        interest.SetData(d.data, &host);
        EXPECT_EQ(force.valueStep, 0.0);
        EXPECT_EQ(ratio.valueStep, 0.0);
        EXPECT_EQ(interest.valueStep, 0.0);
        force.Draw(&canvas.cdc, CRect());
        ratio.Draw(&canvas.cdc, CRect());
        interest.Draw(&canvas.cdc, CRect());
        EXPECT_EQ(canvas.NonBlack(), 0);
    }
}

// For the first case one percent of 300000 is 3000, and 3690 / 3000 = 1.23 goes up to 2, which
// gives 6000. A reference of zero or less has no percentage, so the half range comes back as it
// was.
TEST(IndexHalfRange, RoundsUpToAWholePercentIn64Bits)
{
    struct Case {
        int32_t halfRange, reference;
        double rounded;
    };
    const Case cases[] = {
        {3690, 300000, 6000},          // 1.23 % becomes 2 %
        {6000, 300000, 6000},          // 2 % stays
        {369000, 30000000, 600000},    // 30,000.00 at divisor 1000: 369000 x 10000 passes 2^31
        {2999999, 30000000, 3000000},  // 9.99999 % becomes 10 %
        {500, 0, 500},                 // no reference: unrounded
        {500, -10, 500},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(RoundHalfRangeToPercent(c.halfRange, c.reference), c.rounded) << c.halfRange;
}

// The series keeps a pointer to the vector's storage and its size at this moment. The vector must
// outlive the series and not be resized, but replacing an element shows through.
MinuteSeries IndexSeries(int count, int first, int reference, std::vector<void*>& entries)
{
    MinuteSeries s;
    s.count = count;
    s.first = first;
    s.reference = reference;
    s.entryCount = static_cast<int>(entries.size());
    s.entries = entries.data();
    return s;
}

TEST_F(SubFigureTest, IndexTrendRepaintsThePlotWhenNothingMovedAndDrawsStrengthBars)
{
    CDrawTMajorIndexTrend index(RECT{0, 0, 400, 200}, &host, 0);
    index.SetBarCount(3);
    index.SetRows(4, 1);
    EXPECT_EQ(index.GetName(), "[大盘-分时走势]");
    std::vector<unsigned char> prices = PricePoints({10000, 10100, 9900});
    std::vector<int32_t> second{10000, 10050, 9950};
    std::vector<int32_t> strength{5, -5, 0};
    std::vector<void*> entries{prices.data(), second.data(), strength.data()};
    MinuteSeries series = IndexSeries(3, 0, 10000, entries);
    index.SetMinuteSeries(series, &host);
    // The largest distance from 10000 is 100 either way. The scale then spans 200 over 4 rows,
    // which makes the step 50.
    EXPECT_EQ(index.halfRange, 100) << "exactly 1 % stays";
    EXPECT_EQ(index.valueStep, 50.0);
    EXPECT_EQ(host.redraws.back().top, 0);
    // The same series a second time moves no bound, so the repaint shrinks to the plot.
    index.SetMinuteSeries(series, &host);
    EXPECT_EQ(host.redraws.back(), CRect(index.GetPainter()->GetPlotRect()));

    index.Draw(&canvas.cdc, CRect());
    // The figure is 200 high and the strength bars start from its middle row, up or down by sign.
    const int middle = 100;
    const int x0 = static_cast<int>(index.barSlots[0].x);
    const int x1 = static_cast<int>(index.barSlots[1].x);
    const int x2 = static_cast<int>(index.barSlots[2].x);
    EXPECT_LT(canvas.Top(x0, kRise), middle) << "+5 upwards";
    EXPECT_EQ(canvas.Count(kFall, RECT{x0, 0, x0 + 1, 200}), 0);
    EXPECT_GT(canvas.Bottom(x1, kFall), middle) << "-5 downwards";
    EXPECT_EQ(canvas.Count(kRise, RECT{x1, 0, x1 + 1, 200}), 0);
    // A strength of 0 leaves neither colour in its column.
    EXPECT_EQ(canvas.Count(kRise, RECT{x2, 0, x2 + 1, 200}) + canvas.Count(kFall, RECT{x2, 0, x2 + 1, 200}), 0);
    EXPECT_GT(canvas.Count(kIndex), 0);
    EXPECT_GT(canvas.Count(kSecond), 0);

    // A wider day rounds up to the next whole percent.
    prices = PricePoints({10000, 10123, 9900});
    // The new points live in another buffer, so the entry must be set again; the series sees it
    // through the same entries array. The distance of 123 is 1.23 % of 10000 and becomes 200.
    entries[0] = prices.data();
    index.SetMinuteSeries(series, &host);
    EXPECT_EQ(index.halfRange, 200);
    // The entries are still filled in, so it is the count of 0 alone that clears the scale and the
    // price pointer.
    MinuteSeries empty = IndexSeries(0, 0, 10000, entries);
    index.SetMinuteSeries(empty, &host);
    EXPECT_EQ(index.halfRange, 0);
    EXPECT_EQ(index.prices, nullptr);

    // The page hands its objects every answer notice: the figure keeps its minutes.
    index.SetMinuteSeries(series, &host);
    // A completed notice, 64 of 64 done. It must return 0 and leave both the reference and the
    // price pointer as the series set them.
    CommNotify notice{};
    notice.size = sizeof notice;
    notice.event = kCommReceived;
    notice.total = notice.done = 64;
    EXPECT_EQ(0, index.OnUpdate(&notice, &host));
    EXPECT_EQ(10000, index.reference);
    EXPECT_EQ(reinterpret_cast<MinutePricePoint*>(prices.data()), index.prices);
}

TEST_F(SubFigureTest, FlatLongShortBandDrawsNoLineButTheAdlBandDoes)
{
    std::vector<int32_t> flat{0, 0, 0};
    std::vector<void*> entries{flat.data()};
    MinuteSeries series = IndexSeries(3, 0, 0, entries);
    CDrawTIndexLongShort longShort(RECT{0, 0, 400, 215}, &host);
    CDrawTIndexADL adl(RECT{0, 0, 400, 215}, &host);
    EXPECT_EQ(longShort.GetName(), "[大盘-多空指标]");
    EXPECT_EQ(adl.GetName(), "[大盘-ADL指标]");
    // Both figures share the setter and the scale of the band base, so one loop feeds them; they
    // differ only when drawn.
    for (IndexBandFigure* band : {static_cast<IndexBandFigure*>(&longShort), static_cast<IndexBandFigure*>(&adl)}) {
        band->SetBarCount(3);
        band->SetRows(4, 1);
        band->SetIndicatorSeries(series, &host);
        EXPECT_EQ(band->scaleMax, band->scaleMin);
        EXPECT_EQ(band->cursorIndex, 2);
    }
    longShort.Draw(&canvas.cdc, CRect());
    // The area starts at row 16 to leave out the title, which is still drawn for a flat band.
    EXPECT_EQ(canvas.Count(kLongShort, RECT{0, 16, 400, 215}), 0) << "no line below the title strip";
    EXPECT_GT(canvas.Count(kLongShortText), 0) << "the title values";
    canvas.Clear();
    adl.Draw(&canvas.cdc, CRect());
    EXPECT_GT(canvas.Count(kAdl, RECT{0, 16, 400, 215}), 300);

    // Growing bounds repaint the whole band, unchanged ones the points.
    std::vector<int32_t> rising{0, 50, 120};
    entries = {rising.data()};
    // Built after the entry was replaced. The maximum goes from 0 to 120, which is what makes the
    // first repaint cover the whole band.
    MinuteSeries more = IndexSeries(3, 0, 0, entries);
    adl.SetIndicatorSeries(more, &host);
    EXPECT_EQ(adl.scaleMax, 120.0);
    EXPECT_EQ(host.redraws.back(), adl.bounds);
    adl.SetIndicatorSeries(more, &host);
    EXPECT_NE(host.redraws.back(), adl.bounds);
}

}  // namespace
