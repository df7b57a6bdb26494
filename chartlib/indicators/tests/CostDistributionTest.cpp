/*
 * Checks the cost distribution of the chart, which spreads the volume of recent bars over the
 * pixel rows of their price range and sums it per row and age layer. ComputeCostDistribution reads
 * the settings, the display flags and the stock's float, fills one shared table and notes in the
 * state that it has run; the legend and DrawCostDistribution use those results. Further tests
 * cover the colour steps and the loading and saving of the settings block. Settings, flags and
 * table are process-wide, so tests save and restore what they change.
 */
#include <gtest/gtest.h>
#include <cmath>
#include <cstring>
#include <numeric>
#include <random>
#include "PainterFixture.h"
#include "chartlib/indicators/ColourSteps.h"
#include "chartlib/indicators/CostDistribution.h"
#include "chartlib/indicators/MoveCostSettings.h"
#include "chartlib/settings/PublicData.h"
#include "formula/engine/ZqDataSource.h"
#include "platform/classlib/WinApp.h"
#include "shared/market/BarRecord.h"

namespace {

// The settings, display flags and float of one test, put back afterwards. The painter's plot
// is H rows high over the range 0..100, so that a price p lies on row H x (100 - p) / 100.
struct CostFixture {
    // Members are initialised in the order of declaration, so the display defaults exist before
    // the two saved copies below are taken. The comma expression is there to run the call.
    bool defaults = (EnsureDisplayDefaults(), true);
    MoveCostSettings savedSettings = *GetMoveCostSettings();
    uint32_t savedFlags = GetPublicData()->m_displayFlags[0];
    CFigurePainter p;
    CZqDataSource source;
    CostDistributionState state;
    std::vector<BarRecord> bars;

    explicit CostFixture(uint32_t displayFlags, int spread, int height = 100)
    {
        GetMoveCostSettings()->SetDefaults();
        // Spread 2 divides a bar's volume evenly over its rows; spread 1 gives it the shape of a
        // triangle.
        GetMoveCostSettings()->mode = spread;
        GetPublicData()->m_displayFlags[0] = displayFlags;
        p.m_plotLeft = 10;
        p.m_plotTop = 0;
        p.m_plotRight = 310;
        p.m_plotWidth = 300;
        p.m_plotBottom = height;
        p.m_plotHeight = height;
        // Sets the range 0..100, divisor 1 and 2 decimals; each -1 leaves its field as it was.
        p.SetScale(0, 100, -1, -1, 1, 2, -1);
        p.m_barPriceUnit = 10;  // bar prices in tenths
        SetFloat(-1);
    }
    ~CostFixture()
    {
        *GetMoveCostSettings() = savedSettings;
        GetPublicData()->m_displayFlags[0] = savedFlags;
    }
    // The float in ten thousands of shares; negative: not known.
    void SetFloat(double tenThousands)
    {
        float record[kFinanceFloatCount] = {};
        record[0] = 1;
        // An unknown float is stored as the invalid marker and not as 0, which makes the
        // computation fall back on a number of days.
        record[3] = tenThousands < 0 ? static_cast<float>(kInvalidValue) : static_cast<float>(tenThousands);
        source.SetStockRecord(nullptr, record);
    }
    void Add(double high, double low, double close, uint32_t volume)
    {
        BarRecord b{};
        b.date = 20240101 + static_cast<int32_t>(bars.size());
        // Rounding rather than cutting keeps tenths such as 49.5 exact when the product is
        // slightly below a whole number.
        b.high = static_cast<int32_t>(std::lround(high * 10));
        b.low = static_cast<int32_t>(std::lround(low * 10));
        b.close = static_cast<int32_t>(std::lround(close * 10));
        b.volume = volume;
        bars.push_back(b);
    }
    int Compute()
    {
        // The last bar is the reference: the window runs back from it, and its close and date go
        // into the table.
        return p.ComputeCostDistribution(state, bars.data(), static_cast<int>(bars.size()),
                                         static_cast<int>(bars.size()) - 1, &source);
    }
    // The table is shared, so these amounts are those of the latest successful computation,
    // whichever fixture made it.
    static const double* Layer(int j) { return GetCostDistributionTable().amounts[j]; }
    static double Sum(int j) { return std::accumulate(Layer(j), Layer(j) + kCostRowCount, 0.0); }
};

}  // namespace

TEST(CostDistribution, TheWindowIsTheLastBarsWhoseVolumesMakeTheFloat)
{
    CostFixture f(kCostOlderLayers, 2);
    // Bar i lies on rows 10 + 5i and 11 + 5i: half its volume goes to row 10 + 5i.
    for (int i = 0; i < 10; ++i)
        f.Add(90 - 5 * i, 89 - 5 * i, 50, 10000);
    f.SetFloat(3);  // 30,000 shares: the last three bars exactly
    ASSERT_EQ(1, f.Compute());
    EXPECT_EQ(1, f.state.computed);
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(i >= 7 ? 5000.0 : 0.0, f.Layer(0)[10 + 5 * i]) << i;
    // Three bars of 10,000 shares with half of each on the row looked at: 3 x 5000.
    EXPECT_EQ(15000.0, f.Sum(0));
    EXPECT_EQ(5000.0, f.state.largest);

    // A float the bars never reach takes every bar.
    f.SetFloat(1000);
    // 10,000,000 shares against a total volume of 100,000: the walk back ends at the first bar and
    // takes 10 x 5000.
    ASSERT_EQ(1, f.Compute());
    EXPECT_EQ(50000.0, f.Sum(0));
    // Without a float the fallback window holds; with none nothing is computed.
    f.SetFloat(-1);
    // A new state has no fallback days and no computed mark, so this call has nothing to set its
    // window by.
    f.state = CostDistributionState{};
    EXPECT_EQ(0, f.Compute());
    EXPECT_EQ(0, f.state.computed);
    f.state.fallbackDays = 2;
    ASSERT_EQ(1, f.Compute());
    EXPECT_EQ(10000.0, f.Sum(0));
}

TEST(CostDistribution, BarsOutsideThePlotAndOnOneRow)
{
    {
        // Each block has its own fixture, whose destructor puts the settings back before the next
        // one changes them.
        CostFixture f(kCostOlderLayers, 2);
        f.state.fallbackDays = 10;
        f.Add(150, 120, 130, 9000);  // wholly above the plot
        f.Add(-5, -20, -10, 9000);   // wholly below it
        // The amounts go on the rows from the high down to the one before the low, so a bar with
        // both on one row adds nothing.
        f.Add(50, 49.5, 50, 9000);   // high and low on row 50
        ASSERT_EQ(1, f.Compute());
        EXPECT_EQ(0.0, f.Sum(0));
    }
    {
        CostFixture f(kCostOlderLayers, 2);
        f.state.fallbackDays = 10;
        // The volume is divided by both rows in whole numbers, 9001 / 2 = 4500, and the row of the
        // low gets no entry.
        f.Add(50, 49, 50, 9001);  // rows 50 and 51: half (rounded down) to row 50
        ASSERT_EQ(1, f.Compute());
        EXPECT_EQ(4500.0, f.Layer(0)[50]);
        EXPECT_EQ(4500.0, f.Sum(0));
    }
    {
        CostFixture f(kCostOlderLayers, 1);
        f.state.fallbackDays = 10;
        f.Add(50, 49.5, 50, 9000);  // the triangle of a bar on one row adds nothing either
        ASSERT_EQ(1, f.Compute());
        EXPECT_EQ(0.0, f.Sum(0));
    }
}

TEST(CostDistribution, ThreeLayerModesOverFiveBars)
{
    // Bar i (0..4) on rows 10 + 10i and 11 + 10i with volume 1000 (i + 1): half of it on row
    // 10 + 10i. The last bar (age 0) closes at 75, on row 25.
    const uint32_t modes[] = {kCostOlderLayers, kCostRecentLayers, kCostFiveLayers};
    const struct {
        // Layers are cumulative, not separate. The bars leave 500, 1000, 1500, 2000 and 2500 on
        // their rows, 7500 in all. First mode: ages 2 to 4 hold 1500 + 1000 + 500 = 3000, or 40
        // percent. Second: 2500, then 7000, then 7500. Third: layer 4 holds the newest two bars,
        // 4500, layer 3 adds two more for 7000, and layers 2 to 0 hold everything.
        double sums[5];
        float percent[3];
    } expected[] = {
        {{7500, 3000, 0, 0, 0}, {0, 40, 0}},       // B 2, 4: ages 0-1 new, 2-4 in layer 1
        {{2500, 7000, 7500, 0, 0}, {33.3333f, 93.3333f, 0}},  // C 1, 3: age 0, ages 1-3, age 4
        {{7500, 7500, 7500, 7000, 4500}, {0, 0, 0}},    // two bars a layer from the newest
    };
    for (int m = 0; m < 3; ++m) {
        // A fixture for each mode, because the mode is read from the display flags that the
        // constructor sets.
        CostFixture f(modes[m], 2);
        MoveCostSettings& s = *GetMoveCostSettings();
        s.daysB[0] = 2;
        s.daysB[1] = 4;
        s.countB = 2;
        s.daysC[0] = 1;
        s.daysC[1] = 3;
        s.countC = 2;
        f.state.fallbackDays = 5;
        for (int i = 0; i < 5; ++i)
            f.Add(90 - 10 * i, 89 - 10 * i, 75, 1000 * (i + 1));
        ASSERT_EQ(1, f.Compute()) << m;
        for (int j = 0; j < 5; ++j)
            EXPECT_EQ(expected[m].sums[j], f.Sum(j)) << "mode " << m << " layer " << j;
        const CostDistributionTable& t = GetCostDistributionTable();
        // The second mode reports its percentages in percentC. The third reports none, so zeros
        // are expected in percentB.
        const float* percent = modes[m] == kCostRecentLayers ? t.percentC : t.percentB;
        for (int j = 0; j < 3; ++j)
            EXPECT_NEAR(expected[m].percent[j], percent[j], 1e-3) << "mode " << m << " percentage " << j;
        // Rows 10 and 20 (bars 0 and 1) lie above the close: loss 1,500 of 7,500.
        EXPECT_DOUBLE_EQ(0.8, t.profitRatio) << m;
        // Row 100 - 75 = 25 for the close; the date is that of the fifth bar.
        EXPECT_EQ(25.0, t.closeRow);
        EXPECT_EQ(20240105, t.date);
    }
    // Without a layer mode nothing is computed.
    CostFixture none(0, 2);
    none.state.fallbackDays = 5;
    none.Add(50, 40, 45, 100);
    EXPECT_EQ(0, none.Compute());
}

TEST(CostDistribution, TallPlotsAndHugeVolumesStayInTheTable)
{
    {
        // A plot of 1500 rows is taller than the table, which ends at row 999.
        CostFixture f(kCostOlderLayers, 2, 1500);
        f.p.SetScale(0, 150, -1, -1, 1, 2, -1);  // a price p on row 10 x (150 - p)
        f.state.fallbackDays = 10;
        // Rows 990 to 1010: only the ten below 1000 are kept.
        f.Add(51, 49, 30, 2100);
        f.Add(20, 10, 15, 1500);  // rows 1300..1400: none kept
        ASSERT_EQ(1, f.Compute());
        // Rows 990 to 1010 are 21, so each gets 2100 / 21 = 100. The share of the rows past the
        // table is dropped and not moved to others.
        EXPECT_EQ(1000.0, f.Sum(0)) << "10 rows of 100";
        EXPECT_EQ(100.0, f.Layer(0)[999]);
    }
    {
        CostFixture f(kCostOlderLayers, 1, 600);
        f.state.fallbackDays = 10;
        // Prices 90 and 10 lie on rows 60 and 540. This volume times a row number as small as 3 is
        // already more than 32 bits can hold, so an overflow would show as a sum far from the
        // volume.
        f.Add(90, 10, 50, 2000000000u);  // 480 rows of a triangle
        ASSERT_EQ(1, f.Compute());
        // The amounts per row are rounded, so the sum may differ from the volume by one percent.
        EXPECT_NEAR(2e9, f.Sum(0), 2e9 * 0.01);
        EXPECT_GT(f.Layer(0)[300], 0);
    }
}

TEST(CostDistribution, LegendTextsOfProfitLossAndFloat)
{
    CostDistributionTable& t = GetCostDistributionTable();
    // The shared table still holds what an earlier test computed, so it is emptied before single
    // fields are set.
    t = CostDistributionTable{};
    t.profitRatio = 0.25;
    t.date = 20240105;
    // The five-layer mode adds no percentage lines, which leaves date, profit, loss and float. The
    // loss is 1 minus the profit ratio, and an invalid float is shown as a dash.
    auto lines = BuildCostLegend(t, kCostFiveLayers, kInvalidValue);
    ASSERT_EQ(4u, lines.size());
    EXPECT_EQ(CString("成本分布日期：20240105"), lines[0].text);
    EXPECT_EQ(CString("获利盘：25.00%"), lines[1].text);
    EXPECT_EQ(CString("套牢盘：75.00%"), lines[2].text);
    EXPECT_EQ(CString("流通盘：-"), lines[3].text);
    // 3,000,000 prints as 3.00亿, that is 3 x 10^8, so this argument counts hundreds of shares,
    // unlike the ten thousands of SetFloat.
    EXPECT_EQ(CString("流通盘：3.00亿"), BuildCostLegend(t, 0, 3000000).back().text);
    EXPECT_EQ(CString("流通盘：50.00万"), BuildCostLegend(t, 0, 5000).back().text);

    const MoveCostSettings saved = *GetMoveCostSettings();
    GetMoveCostSettings()->SetDefaults();
    t.percentB[1] = 60;
    t.percentB[2] = 30;
    t.percentB[10] = 5;  // the oldest layer; the walk up from it stops at the empty layer 9
    lines = BuildCostLegend(t, kCostOlderLayers, 5000);
    // One layer line plus the four fixed ones. Layers 1 and 2 have values but lie beyond the empty
    // layer 9, so they are not listed.
    ASSERT_EQ(5u, lines.size());
    EXPECT_EQ(CString("100天前5.00%"), lines[0].text);
    EXPECT_EQ(10, lines[0].layer);
    t.percentC[0] = 12.5f;
    t.percentC[1] = 100;
    // This mode lists percentC from index 0 and ignores the percentB values still in the table.
    // Two lines come before the four fixed ones.
    lines = BuildCostLegend(t, kCostRecentLayers, 5000);
    ASSERT_EQ(6u, lines.size());
    EXPECT_EQ(CString("10天内12.50%"), lines[0].text);
    EXPECT_EQ(CString("20天内100.00%"), lines[1].text);
    *GetMoveCostSettings() = saved;
}

TEST(CostDistribution, DrawsLayersOverTheKLineOnlyWhenComputed)
{
    CostFixture f(kCostOlderLayers | kCostOverKLine, 2);
    MemoryPicture picture(320, 200);
    for (int i = 0; i < 5; ++i)
        f.Add(90 - 10 * i, 80 - 10 * i, 75, 1000 * (i + 1));
    ColourStepTable steps;
    BuildColourSteps(steps, GetPublicData()->m_displayFlags[0]);
    f.p.BeginPaint(picture.dc());
    // The state has not been computed yet, so drawing returns 0 and must leave the picture
    // untouched.
    EXPECT_EQ(0, f.p.DrawCostDistribution(f.state, steps, RECT{0, 0, 320, 200}, &f.source));
    f.p.EndPaint(picture.dc());
    EXPECT_TRUE(picture.Pixels().empty());
    f.state.fallbackDays = 5;
    ASSERT_EQ(1, f.Compute());
    f.p.BeginPaint(picture.dc());
    EXPECT_EQ(1, f.p.DrawCostDistribution(f.state, steps, RECT{0, 0, 320, 200}, &f.source));
    f.p.EndPaint(picture.dc());
    // The layers reach left from the plot's right edge, at most a third of the plot wide.
    bool inChips = false;
    for (auto [x, y] : picture.Pixels())
        if (y < 100 && x >= 310 - 100 && x < 310)
            inChips = true;
    EXPECT_TRUE(inChips);
    // Rows 50..59 hold the largest amount, a third of the width; layer 0 on every third row.
    EXPECT_TRUE(picture.Set(310 - 95, 54));
    // A third of the 300-pixel plot is 100, so the longest row begins at column 210: column 215 is
    // covered and 208 is not. Row 54 divides by three and is drawn, row 55 is not.
    EXPECT_FALSE(picture.Set(310 - 102, 54));
    EXPECT_FALSE(picture.Set(310 - 95, 55));
}

TEST(ColourSteps, EachLayerModeStepsItsBaseColour)
{
    // The base colours are read from the settings, so these must be filled before the look-ups.
    EnsureDisplayDefaults();
    const COLORREF older = GetPublicData()->GetColorMember(80)->color;
    const COLORREF recent = GetPublicData()->GetColorMember(81)->color;
    const COLORREF five = GetPublicData()->GetColorMember(82)->color;
    const auto r = [](COLORREF c) { return static_cast<int>(GetRValue(c)); };
    const auto g = [](COLORREF c) { return static_cast<int>(GetGValue(c)); };
    const auto b = [](COLORREF c) { return static_cast<int>(GetBValue(c)); };
    const struct {
        uint32_t flags;
        int step;
        // For older layers green is 28 x (step - 1): 56 at step 3, 252 at step 10. For recent
        // layers it is 28 x step, with blue at 255 less green: 56 and 199 at step 2. Steps 0 and
        // 10 respectively are fixed at green 255, blue 0. With both flags set the older layers
        // win. The five-layer step 1 adds 231 to every channel, wrapping at 256.
        COLORREF colour;
    } cases[] = {
        {kCostOlderLayers, 0, RGB(r(older), 255, 0)},
        {kCostOlderLayers, 3, RGB(r(older), 56, b(older))},
        {kCostOlderLayers, 10, RGB(r(older), 252, b(older))},
        {kCostRecentLayers, 10, RGB(r(recent), 255, 0)},
        {kCostRecentLayers, 2, RGB(r(recent), 56, 199)},
        {kCostRecentLayers | kCostOlderLayers, 0, RGB(r(older), 255, 0)},
        {kCostFiveLayers, 1, RGB((r(five) + 231) % 256, (g(five) + 231) % 256, (b(five) + 231) % 256)},
        {kCostFiveLayers, 10, GetPublicData()->GetColorMember(11)->color},
    };
    for (const auto& c : cases) {
        ColourStepTable table;
        BuildColourSteps(table, c.flags);
        EXPECT_EQ(c.colour, table.steps[c.step].colour) << std::hex << c.flags << " step " << c.step;
        EXPECT_EQ(c.step, table.steps[c.step].index);
    }
    ColourStepTable unchanged;
    // A table that already holds colours is needed to see that flags without a layer mode leave
    // them alone.
    BuildColourSteps(unchanged, kCostOlderLayers);
    const COLORREF before = unchanged.steps[4].colour;
    BuildColourSteps(unchanged, 0);
    EXPECT_EQ(before, unchanged.steps[4].colour) << "no layer mode leaves the steps";
}

TEST(MoveCostSettingsBlock, DefaultsAndStoredBytes)
{
    const MoveCostSettings saved = *GetMoveCostSettings();
    MoveCostSettings& s = *GetMoveCostSettings();
    s.SetDefaults();
    EXPECT_EQ(1, s.mode);
    EXPECT_EQ(10, s.countB);
    EXPECT_EQ(100, s.daysC[9]);
    EXPECT_EQ(50, s.valuesA[9]);

    MoveCostSettings stored{};
    stored.mode = 2;
    stored.daysB[0] = 7;
    // Counts beyond the lists are brought back into 0..10 when the block is applied: 200 becomes
    // 10 and -3 becomes 0.
    stored.countB = 200;
    stored.countC = -3;
    // One byte longer than the block, so that a size that is too large can be tried as well.
    uint8_t bytes[149] = {};
    std::memcpy(bytes, &stored, sizeof(stored));
    EXPECT_EQ(0, ApplyMoveCostBytes(bytes, 147));
    EXPECT_EQ(0, ApplyMoveCostBytes(bytes, 149));
    EXPECT_EQ(1, s.mode) << "a block of another size changes nothing";
    EXPECT_EQ(1, ApplyMoveCostBytes(bytes, 148));
    EXPECT_EQ(2, s.mode);
    EXPECT_EQ(7, s.daysB[0]);
    EXPECT_EQ(10, s.countB);
    EXPECT_EQ(0, s.countC);
    // An unknown mode is dealt with on reading: SpreadMode answers 1 for the stored 9.
    s.mode = 9;
    EXPECT_EQ(1, s.SpreadMode());
    *GetMoveCostSettings() = saved;
}

TEST(CostDistribution, RandomSettingsAndBarsStayInsideTheTable)
{
    const MoveCostSettings saved = *GetMoveCostSettings();
    const uint32_t savedFlags = GetPublicData()->m_displayFlags[0];
    // The fixed seed makes every run produce the same cases, so a failing round can be repeated.
    std::mt19937 random(20240105);
    MemoryPicture picture(400, 300);
    const uint32_t modes[] = {0, kCostOlderLayers, kCostRecentLayers, kCostFiveLayers, kCostOlderLayers | kCostFiveLayers};
    for (int round = 0; round < 2000; ++round) {
        uint8_t bytes[148];
        for (uint8_t& byte : bytes)
            byte = static_cast<uint8_t>(random());
        // Purely random bytes seldom form usable day lists. Every third round starts from the
        // defaults instead and varies them: days from -20 to 179 and counts from -5 to 24, on both
        // sides of the valid 0..10.
        if (round % 3 == 0) {
            // Mostly sensible day lists, so that the layer walks run.
            MoveCostSettings s{};
            s.SetDefaults();
            s.mode = static_cast<int32_t>(random() % 4);
            for (int& d : s.daysB)
                d = static_cast<int>(random() % 200) - 20;
            s.countB = static_cast<int32_t>(random() % 30) - 5;
            s.countC = static_cast<int32_t>(random() % 30) - 5;
            std::memcpy(bytes, &s, sizeof(s));
        }
        // Every 50th round passes a size that is refused, so that round runs with the settings of
        // the round before.
        ApplyMoveCostBytes(bytes, round % 50 == 0 ? 147 : sizeof(bytes));
        GetPublicData()->m_displayFlags[0] = modes[random() % 5] | (random() % 2 ? static_cast<uint32_t>(kCostOverKLine) : 0u);
        CFigurePainter p;
        p.m_plotLeft = 10;
        p.m_plotTop = 5;
        // Covers plots without a row as well as heights up to 1599, beyond the last row of the
        // table.
        p.m_plotHeight = static_cast<int>(random() % 1600);
        p.m_plotWidth = static_cast<int>(random() % 400);
        p.m_plotRight = p.m_plotLeft + p.m_plotWidth;
        p.m_plotBottom = p.m_plotTop + p.m_plotHeight;
        // The remainder becomes an int before 5000 is taken off; the generator's type is unsigned
        // and would wrap instead of going negative.
        const double lo = static_cast<double>(static_cast<int>(random() % 20000) - 5000);
        p.SetScale(lo, lo + static_cast<double>(random() % 30000), -1, -1, 1, 2, -1);
        std::vector<BarRecord> bars(1 + random() % 60);
        for (BarRecord& b : bars) {
            b.low = static_cast<int32_t>(random() % 40000) - 10000;
            // The high is never below the low, but the close is drawn on its own and may lie above
            // the high.
            b.high = b.low + static_cast<int32_t>(random() % 5000);
            b.close = b.low + static_cast<int32_t>(random() % 5000);
            b.volume = random();
            b.date = 20240101;
        }
        CZqDataSource source;
        float record[kFinanceFloatCount] = {};
        record[0] = 1;
        record[3] = static_cast<float>(static_cast<int>(random() % 100000) - 1000);
        source.SetStockRecord(nullptr, record);
        CostDistributionState state;
        // Runs from -10 to 69, so it includes useless values as well as more days than there are
        // bars.
        state.fallbackDays = static_cast<int>(random() % 80) - 10;
        const int bar = static_cast<int>(random() % bars.size());
        // Results are checked only when something was computed; a 0 is a valid answer to many of
        // these inputs.
        if (p.ComputeCostDistribution(state, bars.data(), static_cast<int>(bars.size()), bar, &source) == 1) {
            const CostDistributionTable& t = GetCostDistributionTable();
            ASSERT_GE(t.profitRatio, 0.0);
            ASSERT_LE(t.profitRatio, 1.0);
            ASSERT_GT(state.largest, 0.0);
            for (int j = 0; j < kCostLayerCount; ++j) {
                // The small excess over 100 allows for rounding when the layer sums are divided as
                // floats.
                ASSERT_TRUE(std::isfinite(t.percentB[j]) && t.percentB[j] >= 0 && t.percentB[j] <= 100.001f);
                ASSERT_TRUE(std::isfinite(t.percentC[j]) && t.percentC[j] >= 0 && t.percentC[j] <= 100.001f);
            }
            // Drawing every tenth result has no expected picture; the point is that odd plots and
            // layers can be drawn at all.
            if (round % 10 == 0) {
                ColourStepTable steps;
                BuildColourSteps(steps, GetPublicData()->m_displayFlags[0]);
                p.BeginPaint(picture.dc());
                p.DrawCostDistribution(state, steps, RECT{0, 0, 400, 300}, &source);
                p.EndPaint(picture.dc());
            }
        }
    }
    *GetMoveCostSettings() = saved;
    GetPublicData()->m_displayFlags[0] = savedFlags;
}

TEST(MoveCostSettingsBlock, ProfileValueOfExactly148Bytes)
{
    char folder[MAX_PATH] = {};
    ::GetTempPathA(MAX_PATH, folder);
    const std::string path = std::string(folder) + "zq_movecost_test.ini";
    ::DeleteFileA(path.c_str());
    const MoveCostSettings saved = *GetMoveCostSettings();
    MoveCostSettings& s = *GetMoveCostSettings();
    {
        // The profile functions work through the application object, so its scope decides when a
        // profile is available.
        CWinApp app("movecost");
        ASSERT_TRUE(app.SetProfileNameOnce(path.c_str()));
        EXPECT_EQ(0, LoadMoveCostSettings()) << "no value yet";
        s.SetDefaults();
        s.daysB[0] = 3;
        ASSERT_EQ(1, SaveMoveCostSettings());
        char text[400] = {};
        // The 148 bytes are stored as text with two characters each, hence 296.
        EXPECT_EQ(296u, ::GetPrivateProfileStringA("UserData", "MoveCostData", "", text, sizeof(text), path.c_str()));
        // Overwrites the 3 in memory, so that finding it again proves it came from the file.
        s.SetDefaults();
        EXPECT_EQ(1, LoadMoveCostSettings());
        EXPECT_EQ(3, s.daysB[0]);
        // One byte short of the block: loading must return 0 and keep the settings already in
        // memory.
        uint8_t bytes[147] = {};
        ASSERT_TRUE(app.WriteProfileBinary("UserData", "MoveCostData", bytes, sizeof(bytes)));
        EXPECT_EQ(0, LoadMoveCostSettings());
        EXPECT_EQ(3, s.daysB[0]) << "a value of another size is ignored";
    }
    // The application object has gone out of scope, so loading fails even though the file is still
    // there.
    EXPECT_EQ(0, LoadMoveCostSettings()) << "no application, no profile";
    *GetMoveCostSettings() = saved;
    ::DeleteFileA(path.c_str());
}
