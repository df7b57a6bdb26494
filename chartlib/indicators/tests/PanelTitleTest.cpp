#include <gtest/gtest.h>
#include <set>
#include "PainterFixture.h"
#include "chartlib/indicators/tests/SeriesFixture.h"
#include "chartlib/settings/DisplayItems.h"
#include "formula/engine/CalcAttachment.h"
#include "platform/classlib/Pen.h"

namespace {

// A drawing record whose values (and their own records) the test owns.
struct PanelRecord {
    CalcAttachment a;
    std::vector<CalcValue> values;
    std::vector<std::unique_ptr<CalcAttachment>> own;
    // The kind goes to flags[0] and p1 to flags[1], each cut to a byte. With no values the
    // record's elements and count stay as CalcAttachment sets them.
    PanelRecord(int kind, double tag, std::vector<double> v = {}, int p1 = 0)
    {
        a.flags[0] = static_cast<uint8_t>(kind);
        a.flags[1] = static_cast<uint8_t>(p1);
        a.tag = tag;
        for (double d : v)
            values.emplace_back(d);
        if (!values.empty()) {
            // The record borrows the vector's buffer, so values must not grow after this point.
            a.elements = values.data();
            a.count = static_cast<int>(values.size());
        }
    }
    void SetColours(std::vector<COLORREF> colours)
    {
        // Stops at the shorter of the two lists; surplus colours are ignored and surplus values
        // stay without a record.
        for (size_t i = 0; i < colours.size() && i < values.size(); ++i) {
            // Held by unique_ptr so that the addresses stored in the values stay good when own
            // reallocates.
            own.push_back(std::make_unique<CalcAttachment>());
            own.back()->tag = colours[i];
            values[i].attachment = own.back().get();
        }
    }
    ~PanelRecord()
    {
        // This body runs before the members are destroyed, so the lent pointers are gone by the
        // time the vectors release the memory behind them.
        for (CalcValue& v : values)
            v.attachment = nullptr;
        a.elements = nullptr;
        a.count = 0;
    }
};

// A line of n elements whose last one carries the record.
struct PanelLine {
    IndicatorLine line;
    // n must be at least 1, because element n - 1 receives the record. The other elements carry
    // the same value and no record.
    PanelLine(int n, CalcAttachment* last, double value = 5)
    {
        line.SetElements(n, 0);
        for (int i = 0; i < n; ++i)
            line.elements[i].value = value;
        line.elements[n - 1].attachment = last;
    }
    ~PanelLine()
    {
        // The records belong to the test, so the line lets go of them before its own elements are
        // destroyed.
        for (int i = 0; i < line.count; ++i)
            line.elements[i].attachment = nullptr;
    }
};

// A picture of w x h; the plot starts at (50, 20) and leaves 50 right and 80 below.
struct PanelScene {
    MemoryPicture pic;
    CFigurePainter p;
    StubOwner owner;
    RecordingIcons icons;
    ColorItem white;
    CPen pen{PS_SOLID, 1, RGB(255, 255, 255)};
    HGDIOBJ oldPen = nullptr;
    // Margins are set before Layout, which needs them to place the plot: 400 x 300 gives (50,
    // 20)-(350, 220). The white pen is selected before BeginPaint, and the destructor undoes the
    // two in reverse order while pen is still alive.
    PanelScene(int w, int h) : pic(w, h)
    {
        white.color = RGB(255, 255, 255);
        white.penStyle = PS_SOLID;
        white.penWidth = 1;
        owner.painter = &p;
        p.SetOwner(&owner);
        p.SetIcons(&icons);
        p.m_flags = 0;
        p.SetSubArea(0, 0, 0, 0);
        p.m_marginLeft = 50;
        p.m_marginTop = 20;
        p.m_marginRight = 50;
        p.m_marginBottom = 80;
        p.SetScale(0, 100, -1, -1, -1, 2, -1);
        p.SetWorldRect(0, 0, 100, 100);
        p.Layout(RECT{0, 0, w, h});
        oldPen = ::SelectObject(pic.dc()->GetSafeHdc(), pen.m_hObject);
        p.BeginPaint(pic.dc());
    }
    ~PanelScene()
    {
        p.EndPaint(pic.dc());
        ::SelectObject(pic.dc()->GetSafeHdc(), oldPen);
    }
    int Draw(const IndicatorLine* line, const CalcAttachment* record, int bar, double value = 5)
    {
        // Both points are (60, 100), inside the plot of the sizes used here. record stands for the
        // bar's own record, apart from the one on the line's last element.
        return p.DrawOutputPanel(line, &white, POINT{60, 100}, POINT{60, 100}, value, record, bar);
    }
};

TEST(ChartPainterPanels, ResultsByKindRecordAndBar)
{
    // The pairs three/two and six/five differ mainly in their number of values, to test the least
    // count that kinds 14 and 18 accept.
    PanelRecord nine(9, 2, {1, 2}), ten(10, 0.5), thirteen(13, 0), three(14, 0, {0xFF, 0xFF00, 0}),
        two(14, 0, {0xFF, 0xFF00}), six(18, 0, {1, 2, 3, 4, 5, 6}), five(18, 0, {1, 2, 3, 4, 5}), other(4, 0);
    // The line has four elements, so bar index 3 is the last bar. Kinds 9 and 10 report 1 at bar 1
    // already, while kind 14 reports 1 at index 3 and 0 at index 2.
    struct Case {
        const char* what;
        CalcAttachment* last;   // the line's last element's record
        CalcAttachment* bar;    // the bar's own record
        int barIndex;
        double value;
        int result;
    } cases[] = {
        {"no record at all", nullptr, nullptr, 3, 5, 0},
        {"another kind", &other.a, nullptr, 3, 5, 0},
        {"kind 9 from the last record", &nine.a, nullptr, 1, 5, 1},
        {"kind 9 with an invalid value", &nine.a, nullptr, 1, 2147483647.0, 1},
        {"kind 10 needs the last record", nullptr, &ten.a, 1, 5, 0},
        {"kind 10", &ten.a, nullptr, 1, 5, 1},
        {"kind 13 draws nothing", &thirteen.a, nullptr, 3, 5, 1},
        {"kind 14 at the last bar", &three.a, nullptr, 3, 5, 1},
        {"kind 14 before the last bar", &three.a, nullptr, 2, 5, 0},
        {"kind 14 with two values", &two.a, nullptr, 3, 5, 0},
        {"kind 18 with six values", &six.a, nullptr, 3, 5, 1},
        {"kind 18 with five values", &five.a, nullptr, 3, 5, 0},
    };
    for (const Case& c : cases) {
        // A new scene for each case keeps painter state from one kind out of the next.
        PanelScene scene(400, 300);
        PanelLine line(4, c.last);
        EXPECT_EQ(c.result, scene.Draw(&line.line, c.bar, c.barIndex, c.value)) << c.what;
    }
}

TEST(ChartPainterPanels, RowHistogramStopsAtThePlotHeight)
{
    PanelScene scene(400, 400);  // plot rows 20..319
    // 500 values against 300 plot rows, so the drawing has to stop early.
    std::vector<double> v(500, 3);
    PanelRecord record(9, 3, v, 1);
    PanelLine line(2, &record.a);
    ASSERT_EQ(1, scene.Draw(&line.line, nullptr, 1));
    const RECT plot = scene.p.GetPlotRect();
    std::set<int> rows;
    for (auto [x, y] : scene.pic.Pixels())
        rows.insert(y);
    // 300 distinct rows whose first is top and whose last is top + 299 leave no room for a gap:
    // every plot row has a pixel.
    EXPECT_EQ(300u, rows.size());
    EXPECT_EQ(plot.top, *rows.begin());
    EXPECT_EQ(plot.top + 299, *rows.rbegin());
    // p1 set: the bars reach from the right edge a third of the width in.
    EXPECT_TRUE(scene.pic.Set(plot.right - 50, plot.top + 10));
    // The plot runs from 50 to 350, so a third of it is 100 and the bars start near 250. Column
    // 300 must be set and column 247, three pixels beyond, must not.
    EXPECT_FALSE(scene.pic.Set(plot.right - (plot.right - plot.left) / 3 - 3, plot.top + 10));
}

TEST(ChartPainterPanels, RaysWithHugeSlopesEndInsideThePlot)
{
    // The first two slopes are far beyond the int range in pixels and the third is not a number;
    // 0.25 is the ordinary case.
    for (double s : {1e300, -1e300, std::nan(""), 0.25}) {
        PanelScene scene(400, 300);
        PanelRecord record(10, s);
        PanelLine line(3, &record.a);
        ASSERT_EQ(1, scene.Draw(&line.line, nullptr, 1)) << s;
        const RECT plot = scene.p.GetPlotRect();
        const RECT b = scene.pic.Bounds();
        // 60 is the x of the start point that Draw passes in, so the ray may not run backwards
        // from it.
        EXPECT_GE(b.left, 60) << s;
        EXPECT_GE(b.top, plot.top) << s;
        EXPECT_LE(b.bottom, plot.bottom) << s;
        EXPECT_LE(b.right, plot.right) << s;
    }
}

TEST(ChartPainterPanels, GradientFillsTheWholePlot)
{
    PanelScene scene(400, 300);
    PanelRecord record(14, 0, {RGB(0, 0, 255), RGB(255, 0, 0), 0});
    PanelLine line(3, &record.a);
    // Bar 2 is the last of the three elements, which kind 14 needs in order to draw.
    ASSERT_EQ(1, scene.Draw(&line.line, nullptr, 2));
    const RECT plot = scene.p.GetPlotRect();
    EXPECT_TRUE(scene.pic.Set(plot.left + 5, plot.top));
    // Row 219 is the last one inside a plot ending at 220, and row 225 below must stay black. Set
    // tests for a colour other than black, not for which one.
    EXPECT_TRUE(scene.pic.Set(plot.left + 5, plot.bottom - 1));
    EXPECT_FALSE(scene.pic.Set(plot.left + 5, plot.bottom + 5));
}

// The texts the order panel writes, by a text-out hook over its DC.
TEST(ChartPainterPanels, OrderPanelWithoutSmallOrdersListsThemOnTheRightOnly)
{
    PanelScene scene(600, 400);
    // The first pair is zero and the other two pairs each add up to 100, so a share exists for
    // them but not for the first.
    PanelRecord record(18, 0, {0, 0, 30, 70, 40, 60});
    record.SetColours({RGB(255, 0, 0), RGB(0, 255, 0), RGB(0, 0, 255), RGB(255, 255, 0), RGB(0, 255, 255),
                       RGB(255, 0, 255)});
    PanelLine line(3, &record.a);
    ASSERT_EQ(1, scene.Draw(&line.line, nullptr, 2));
    const RECT plot = scene.p.GetPlotRect();
    // Half the width, not the middle column: the plot (50, 20)-(550, 320) gives 250, and the
    // squares are probed from there at x = 250 + 90 + 2 = 342, y = 42.
    const int hw = (plot.right - plot.left) / 2;
    // The right half's first row: the two small squares in their colours.
    const int row = plot.top + 20;
    EXPECT_TRUE(scene.pic.Set(hw + 90 + 2, row + 2));
    // Left half: no share text beside the empty small bars (23 pixels left of the first).
    const int s = (hw - plot.left) / 3;
    // With s = (250 - 50) / 3 = 66 the first bar starts at 116, so columns 93 to 113 are searched.
    // The scan ends two pixels short of the bar, and 20 rows above the plot's bottom, to keep
    // other drawing out.
    const int firstLeft = plot.left + s;
    bool text = false;
    for (int x = firstLeft - 23; x < firstLeft - 2; ++x)
        for (int y = plot.top; y < plot.bottom - 20; ++y)
            text = text || scene.pic.Set(x, y);
    EXPECT_FALSE(text) << "no share text for a pair of zeros";
    // The big pair has a share text beside its first bar.
    const int bigLeft = plot.left + 2 * s;
    bool bigText = false;
    for (int x = bigLeft - 23; x < bigLeft - 2; ++x)
        for (int y = plot.top; y < plot.bottom - 20; ++y)
            bigText = bigText || scene.pic.Set(x, y);
    EXPECT_TRUE(bigText);
}

TEST(ChartPainterTitle, ButtonHitsFollowTheDrawnOrder)
{
    PanelScene scene(400, 300);
    // The button area depends on this flag, as the last check shows by clearing it. The sub-area
    // and plot left are set directly, without a Layout.
    scene.p.m_flags |= kPainterLeftMargin;
    scene.p.SetSubArea(30, 0, 400, 300);
    scene.p.m_plotLeft = 90;
    const RECT area = scene.p.GetButtonArea(2);
    EXPECT_EQ(31, area.left) << "the area's start point is the sub-area's left + 1";
    const int y = area.top + 5;
    // The hit is the flag of the button under x, or -1. Buttons are 16 pixels wide and packed from
    // x = 31: with 0x20, 0x100 and 0x80 set, x = 47 is the second and gives 256. An absent button
    // leaves no gap, so 0x40 alone is hit at 31 but follows 0x200 at 47.
    struct Case {
        uint32_t flags;
        int x;
        int hit;
    } cases[] = {
        {0x20 | 0x100 | 0x80, 31, 32},  {0x20 | 0x100 | 0x80, 31 + 16, 256}, {0x20 | 0x100 | 0x80, 31 + 32, 128},
        {0x200 | 0x40, 31, 512},        {0x200 | 0x40, 31 + 16, 64},         {0x40, 31, 64},
        {0x20, 31 + 16, -1},            {0x20, 30, -1},                       {0, 31, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.hit, scene.p.HitTestTitleButtons(c.x, y, c.flags)) << std::hex << c.flags << " " << c.x;
    // Drops icons recorded earlier, so that the comparison sees this one call.
    scene.icons.icons.clear();
    scene.p.DrawTitleButtons(0x20 | 0x200 | 0x40);
    // Three flags give three icons from left to right, in the same order as the hit test walks
    // them.
    EXPECT_EQ((std::vector<int>{12, 70, 49}), scene.icons.icons);
    scene.p.m_flags &= ~kPainterLeftMargin;
    // The same point gave 32 above; without the margin flag there is nothing to hit even though
    // the button's flag is passed.
    EXPECT_EQ(-1, scene.p.HitTestTitleButtons(31, y, 0x20)) << "no area";
}

TEST(ChartPainterTitle, StripShowsNameParametersAndLineValues)
{
    SeriesFormulas formulas;
    // The parameters' values become the text "(12,26,9)", which the strip later shows as its
    // second item.
    formulas.Add("MACD", 1, "DIF:EMA(CLOSE,SHORT)-EMA(CLOSE,LONG);DEA:EMA(DIF,M);MACD:(DIF-DEA)*2;",
                 {{"SHORT", 12}, {"LONG", 26}, {"M", 9}});
    StandInFigure figure(std::make_unique<CTechAnalysisObj>());
    std::vector<std::array<int32_t, 3>> bars;
    for (int i = 0; i < 60; ++i)
        bars.push_back({10100 + 30 * i, 9900 + 30 * i, 10000 + 30 * i});
    figure.SetBars(bars);
    CTechAnalysisObj& s = *figure.Series();
    ASSERT_EQ(1, s.SetFormula("MACD", 1));
    EXPECT_EQ(CString("(12,26,9)"), s.m_formulaRef.paramText);
    s.SetDataCount(60);
    // Must come before DrawTitle, which shows the line values of bar 59, the last of the 60.
    s.Evaluate(figure.GetBars(), 0, 60, nullptr, nullptr);
    MemoryPicture pic(600, 200);
    CFigurePainter& p = *figure.GetFigurePainter();
    // The layout is written straight into the painter: the strip lies in the 24 rows above the
    // plot and starts at x = 10.
    p.m_subArea = RECT{0, 0, 600, 200};
    p.m_plotLeft = 10;
    p.m_plotTop = 24;
    p.m_plotRight = 590;
    p.m_plotWidth = 580;
    const int end = s.DrawTitle(pic.dc(), &figure, 59, 3, 0, 0, 0, 0);
    std::vector<CString> texts;
    for (const TitleItem& item : p.GetTitleItems())
        texts.push_back(item.text);
    ASSERT_GE(texts.size(), 4u);
    EXPECT_EQ(CString("MACD"), texts[0]);
    EXPECT_EQ(CString("(12,26,9)"), texts[1]);
    EXPECT_EQ(CString("DIF:"), texts[2]);
    CString dif;
    // The expected text is formatted from the calculated element itself, so the test does not
    // depend on what the formula yields.
    dif.Format("%.3f", s.GetLine(0)->elements[59].value);
    EXPECT_EQ(dif, texts[3]);
    // For whole pixels this means that end is at or past the right edge of the last item.
    EXPECT_GT(end, p.GetTitleItems().back().rect.right - 1);
    EXPECT_FALSE(pic.Pixels().empty());
    // Hit test and tip over the drawn name.
    const RECT name = p.GetTitleItems()[0].rect;
    EXPECT_EQ(1, s.HitTestTitle(&figure, POINT{name.left + 1, name.top + 1}));
    // Asked right after the hit on the name and before the miss below, so the tip belongs to that
    // hit.
    EXPECT_EQ(CString("MACD"), s.GetTitleTip(&figure));
    EXPECT_EQ(-1, s.HitTestTitle(&figure, POINT{599, 199}));

    // A narrow strip drops what does not fit.
    p.m_plotWidth = 120;
    s.DrawTitle(pic.dc(), &figure, 59, 3, 0, 0, 0, 0);
    const size_t narrow = p.GetTitleItems().size();
    // Fewer items than before also shows that DrawTitle rebuilds the list rather than adding to
    // it.
    EXPECT_LT(narrow, texts.size());
    for (const TitleItem& item : p.GetTitleItems())
        EXPECT_LE(item.rect.right, p.m_plotLeft + 121);
}

}  // namespace

namespace {

TEST(FigurePainterSeries, PolylineThroughValidElementsAndSticksAboutZero)
{
    PanelScene scene(400, 300);  // plot (50, 20)-(350, 220), scale 0..100
    ColorItem style;
    style.color = RGB(255, 255, 255);
    style.penStyle = PS_SOLID;
    style.penWidth = 1;
    std::vector<CalcValue> values;
    // The invalid value at index 2 splits the line into 10-20 and 40-50-60.
    for (double v : {10.0, 20.0, kInvalidValue, 40.0, 50.0, 60.0})
        values.emplace_back(v);
    scene.p.SetWorldRect(0, 0, scene.p.m_plotWidth, scene.p.m_plotHeight);
    // Gives n bar slots at the columns BarX computes, the same function the checks use. The
    // returned vector is a temporary that lives to the end of the DrawSeries statement, so its
    // data() is good for that call but must not be kept.
    auto slots = [&](int n) {
        std::vector<ChartXPosition> xs;
        for (int k = 0; k < n; ++k)
            xs.push_back(ChartXPosition{static_cast<float>(scene.p.BarX(k, n)), k});
        return xs;
    };
    SeriesPens pens{&style, &style, &style, &style, &style};
    scene.p.DrawSeries(0, slots(6).data(), 0, 6, values.data(), 6, 0, 6, 1, pens, 1, nullptr, nullptr);
    const RECT b = scene.pic.Bounds();
    EXPECT_EQ(scene.p.BarX(0, 6), b.left);
    // The row of 60 is the top and the row of 10 the bottom, since larger values lie higher.
    EXPECT_EQ(scene.p.ValueRow(60), b.top);
    EXPECT_EQ(scene.p.ValueRow(10), b.bottom);
    // Nothing between the bars around the invalid one.
    const int gapX = (scene.p.BarX(1, 6) + scene.p.BarX(3, 6)) / 2;
    bool gap = false;
    for (int y = 0; y < 300; ++y)
        gap = gap || scene.pic.Set(gapX, y);
    EXPECT_FALSE(gap);

    // Without this the polyline's pixels would count in the stick checks.
    scene.pic.Clear();
    // Zero now lies in the middle of the plot, which leaves room for a stick on either side.
    scene.p.SetScale(-50, 50, -1, -1, -1, 2, -1);
    std::vector<CalcValue> sticks;
    for (double v : {20.0, -30.0})
        sticks.emplace_back(v);
    scene.p.DrawSeries(kSeriesColorStick, slots(2).data(), 0, 2, sticks.data(), 2, 0, 2, 1, pens, 1, nullptr, nullptr);
    const int x0 = scene.p.BarX(0, 2), x1 = scene.p.BarX(1, 2);
    // The stick of 20 covers the row of 10 but not that of -10; the stick of -30 covers -20 but
    // not 10. So both start at zero and not at the plot's bottom.
    EXPECT_TRUE(scene.pic.Set(x0, scene.p.ValueRow(10)));
    EXPECT_FALSE(scene.pic.Set(x0, scene.p.ValueRow(-10)));
    EXPECT_TRUE(scene.pic.Set(x1, scene.p.ValueRow(-20)));
    EXPECT_FALSE(scene.pic.Set(x1, scene.p.ValueRow(10)));
}

}  // namespace

#include "chartlib/indicators/bench/ChartFigureStandIn.h"

namespace {

TEST(FigurePainterSeries, AFigurePaintsItsSeriesLinesAndCandles)
{
    // The display settings' colours: the figure's background is filled.
    GetPublicData()->LoadDefaults();
    SeriesFormulas formulas;
    formulas.Add("X", 1, "X:C;");
    std::vector<BarRecord> bars(50, BarRecord{});
    for (int i = 0; i < 50; ++i) {
        bars[i].open = 10000 + 20 * i;
        // Odd bars rise and even bars fall, which gives candles of both directions. Bar 1 opens at
        // 10020, closes at 10070 and ranges from 9920 to 10120.
        bars[i].close = bars[i].open + (i % 2 ? 50 : -50);
        bars[i].high = bars[i].open + 100;
        bars[i].low = bars[i].open - 100;
    }
    CZqDataSource source;
    source.SetBars(bars.data(), 50, 1, 1, 0, 1000, 2, 0, false);
    CTechAnalysisObj line;
    ASSERT_EQ(1, line.SetFormula("X", 1));
    std::unique_ptr<CTechAnalysisObj> kline(CreateTechAnalysisObj("KLINE", true));
    // The same checks run for a formula line and for the K-line series. The bars and the source
    // are declared outside the loop because the figure is handed pointers to them.
    for (CTechAnalysisObj* main : {&line, kline.get()}) {
        MemoryPicture pic(400, 300);
        ChartFigureStandIn figure(main, &bars, &source);
        figure.SetRect(RECT{0, 0, 400, 300}, pic.dc());
        figure.ShowLast(30);
        figure.Recalculate();
        const RECT plot = figure.GetFigurePainter()->GetPlotRect();
        // Removes whatever the set-up left in the picture, so the count below is of Paint's
        // pixels.
        pic.Clear();
        figure.Paint(pic.dc());
        int inside = 0;
        // Adds 1 for a pixel at least three pixels inside the plot, which keeps the frame out of
        // the count.
        for (auto [x, y] : pic.Pixels())
            inside += x > plot.left + 2 && x < plot.right - 2 && y > plot.top + 2 && y < plot.bottom - 2;
        // With 30 bars shown, this asks for more than one pixel a bar on average.
        EXPECT_GT(inside, 30) << main->IsPriceSeries();
    }
}

}  // namespace
