// Seeded random minute series through every minute figure's setter and drawing: the arrays end
// at an inaccessible page, so a read past them traps.
#include <gtest/gtest.h>
#include <memory>
#include <random>
#include "MinuteTestKit.h"
#include "chartlib/objects/DrawTBuySellForce.h"
#include "chartlib/objects/DrawTIndexADL.h"
#include "chartlib/objects/DrawTIndexLongShort.h"
#include "chartlib/objects/DrawTMajorIndexTrend.h"
#include "chartlib/objects/DrawTOpenInterest.h"
#include "chartlib/objects/DrawTOverlayTrend.h"
#include "chartlib/objects/DrawTStockTrend.h"
#include "chartlib/objects/DrawTVolume.h"
#include "chartlib/objects/DrawTVolumeRatio.h"

namespace {

// Half of the draws, the default branch, are plausible values from 9000 to 10999, so many rounds
// get a usable scale. The other four cases take one draw in eight each: the invalid marker, zero,
// a negative down to -99999, and any 32-bit pattern including the extremes.
int32_t RandomValue(std::mt19937& rng)
{
    switch (rng() % 8) {
    case 0: return kMinuteInvalid;
    case 1: return 0;
    case 2: return -static_cast<int32_t>(rng() % 100000);
    case 3: return static_cast<int32_t>(rng());
    default: return 9000 + static_cast<int32_t>(rng() % 2000);
    }
}

TEST(MinuteFiguresFuzz, RandomSeriesNeverReadPastTheirArrays)
{
    // The fixed seed makes a failing round come back on the next run. Each draw advances the one
    // generator, so adding or removing a draw changes the input of everything after it.
    std::mt19937 rng(20261219);
    PlainHost host;
    TrendPane pane;
    Canvas canvas(320, 200);
    const RECT rect{0, 0, 320, 200};
    for (int round = 0; round < 300; ++round) {
        const int count = static_cast<int>(rng() % 300);
        // A count of 0 still gets arrays of one element, so the pointers are real while the series
        // says it is empty.
        const size_t n = static_cast<size_t>(std::max(count, 1));
        GuardedArray<MinutePricePoint> prices(n);
        GuardedArray<int32_t> a(n), b(n), c(n);
        for (size_t i = 0; i < n; ++i) {
            SetPointPrice(prices.data, static_cast<int>(i), RandomValue(rng), static_cast<uint16_t>(rng() & 1));
            a.data[i] = RandomValue(rng);
            b.data[i] = RandomValue(rng);
            c.data[i] = RandomValue(rng);
        }
        ExtraLine line{c.data, 0, nullptr};
        ExtraLine empty{nullptr, 0, nullptr};
        ExtraLineMap lines{{1, &line}, {2, &empty}};
        void* entries[4] = {prices.data, a.data, rng() % 3 == 0 ? static_cast<void*>(&lines) : nullptr,
                            rng() % 2 == 0 ? b.data : nullptr};
        // One round in five loses one of its four entries, which can be the price points
        // themselves.
        if (rng() % 5 == 0)
            entries[rng() % 4] = nullptr;
        MinuteSeries series;
        series.count = count;
        // Runs from -5 to count + 4: with 20 minutes, -5 to 24. The cast comes before the
        // subtraction so that the result can be negative.
        series.first = static_cast<int>(rng() % (count + 10)) - 5;
        series.reference = RandomValue(rng);
        series.high = rng() % 3 == 0 ? 0 : RandomValue(rng);
        // In at least a third of the rounds low equals high, which gives a range of zero.
        series.low = rng() % 3 == 0 ? series.high : RandomValue(rng);
        // Drawn independently of the nulls above, so an entry inside the count may be null and one
        // beyond it may be set.
        series.entryCount = 1 + static_cast<int>(rng() % 4);
        series.entries = entries;
        // The slots do not follow the minute count, so a series can be longer or shorter than the
        // figure is wide. The rows include 0.
        const int bars = 1 + static_cast<int>(rng() % 300);
        const int rows = static_cast<int>(rng() % 7);
        pane.mode = static_cast<uint8_t>(rng() % 3);
        pane.fraction = (rng() % 100) / 100.0;

        CDrawTStockTrend trend(rect, &host, 0);
        CDrawTOverlayTrend overlay(rect, &host, 0);
        CDrawTVolume volume(rect, &host, 0);
        CDrawTMajorIndexTrend index(rect, &host, 0);
        CDrawTIndexADL adl(rect, &host);
        CDrawTIndexLongShort longShort(rect, &host);
        CDrawTBuySellForce force(rect, &host);
        CDrawTVolumeRatio ratio(rect, &host);
        CDrawTOpenInterest interest(rect, &host);
        CDrawTechKLine* all[] = {&trend, &overlay, &volume, &index, &adl, &longShort, &force, &ratio, &interest};
        for (CDrawTechKLine* figure : all) {
            figure->owner = &pane;
            figure->SetBarCount(bars);
            figure->SetRows(rows, 1);
            figure->priceDecimals = static_cast<int>(rng() % 4);
        }
        // The price points go to the volume figure as its second entry.
        void* volumeEntries[2] = {a.data, prices.data};
        MinuteSeries volumeSeries = series;
        volumeSeries.entries = volumeEntries;
        // The copied count can be as high as 4, but this entry array holds two pointers, so it is
        // drawn again as 1 or 2.
        volumeSeries.entryCount = 1 + static_cast<int>(rng() % 2);
        int32_t* pair[2] = {a.data, b.data};
        MinuteDataDescriptor data;
        data.count = count;
        data.first = series.first;
        data.arrays = pair;

        trend.SetTrendSeries(series, &pane.fraction, &host);
        overlay.SetTrendSeries(series, &pane.fraction, &host);
        volume.SetVolumeSeries(volumeSeries, &host);
        index.SetMinuteSeries(series, &host);
        MinuteSeries band = volumeSeries;
        // The band figures get one entry, the plain values; the price points behind it stay
        // outside the count.
        band.entryCount = 1;
        adl.SetIndicatorSeries(band, &host);
        longShort.SetIndicatorSeries(band, &host);
        force.SetData(data, &host);
        ratio.SetData(data, &host);
        interest.SetData(data, &host);
        for (CDrawTechKLine* figure : all) {
            figure->Draw(&canvas.cdc, CRect());
            // From -2 to count + 2, past both ends. It is set after the figure's own Draw, so it
            // matters to the replay calls below.
            figure->cursorIndex = static_cast<int>(rng() % (count + 5)) - 2;
        }
        force.SetCursorAndTitle(static_cast<int>(rng() % (count + 5)) - 2, &host, &canvas.cdc);
        ratio.SetCursorAndTitle(-1, &host, &canvas.cdc);
        interest.SetCursorAndTitle(static_cast<int>(rng() % (count + 5)), &host, &canvas.cdc);
        adl.SetCursor(static_cast<int>(rng() % (count + 5)) - 2, &host, &canvas.cdc);
        trend.DrawReplay(&canvas.cdc, 0);
        volume.DrawReplay(&canvas.cdc, 0);
        index.DrawReplay(&canvas.cdc, 0);

        // These bounds hold for whatever input was drawn, and a NaN in a floating-point scale
        // fails them too, because its comparisons are false.
        EXPECT_GE(trend.halfRange, 0);
        EXPECT_GE(volume.scaleMax, 0.0);
        EXPECT_GE(index.halfRange, 0);
        // The casts give the braced list one element type; two different pointer types would not
        // deduce.
        for (MinuteSubFigure* sub : {static_cast<MinuteSubFigure*>(&force), static_cast<MinuteSubFigure*>(&ratio)})
            EXPECT_LE(sub->scaleMin, sub->scaleMax);
        canvas.Clear();
    }
}

}  // namespace
