/*
 * Checks the texts of scale values and units, where scales, grids, borders and title items are
 * drawn, and the value read back at the cursor. ScalePainter lays out a figure; a test then sets
 * the scale and units, draws through Paint and reads the recorded labels by side or the pixels.
 * The display flags are shared by the whole process, so DisplayFlags changes them for one scope.
 * Pixels stay in the picture from one Paint to the next, so a test that needs the second drawing
 * alone clears the picture in between.
 */
#include <gtest/gtest.h>
#include <algorithm>
#include <set>
#include "PainterFixture.h"
#include "chartlib/indicators/ColoredText.h"
#include "chartlib/objects/CutBase.h"
#include "chartlib/objects/FigureGroup.h"
#include "chartlib/settings/DisplayItems.h"
#include "chartlib/settings/PublicData.h"
#include "platform/classlib/Font.h"

namespace {

// ScalePainter adds all four to the flags it is given, so a test that wants one absent clears it
// after construction, as the first border case does.
constexpr uint32_t kMargins = kPainterLeftMargin | kPainterRightMargin | kPainterTopMargin | kPainterBottomMargin;

// A 500 x 300 figure with the plot at (60, 20)-(440, 275), painted into a black picture.
struct ScalePainter {
    MemoryPicture picture{500, 300};
    StubOwner owner;
    CFigurePainter p;
    // With an owner, the owner's figure leads the first series, as a K-line figure's does.
    CCutBase pane;
    CZqBase figure;
    // Takes the address of pane, and seriesList that of series, so these members must stay in this
    // order.
    CFigureGroup series{RECT{}, nullptr, &pane};
    std::vector<CFigureGroup*> seriesList{&series};
    explicit ScalePainter(uint32_t flags, bool withOwner = false)
    {
        EnsureDisplayDefaults();
        p.Reset();
        p.m_flags = flags | kMargins;
        p.m_marginLeft = 60;
        p.m_marginRight = 60;
        p.m_marginTop = 20;
        p.m_marginBottom = 25;
        // Turns the margins into the plot: 500 - 60 = 440 on the right and 300 - 25 = 275 at the
        // bottom. A test that changes a margin later has to call Layout again.
        p.Layout(RECT{0, 0, 500, 300});
        if (withOwner) {
            owner.painter = &p;
            p.SetOwner(&owner);
            // The group names the figure by its id while the owner returns its address; the two
            // must mean the same object for the owner to lead the first series.
            series.AddMember(figure.id, false);
            owner.ownerObject = &figure;
            p.SetFigureLists(nullptr, &seriesList);
        }
    }
    template <class F>
    void Paint(F draw)
    {
        // The draw functions are run between BeginPaint and EndPaint on the picture's DC. The
        // picture is not cleared here.
        p.BeginPaint(picture.dc());
        draw();
        p.EndPaint(picture.dc());
    }
    // Side 0 is the left scale, 1 the right, 2 the bottom axis and 3 the unit text. The drawing
    // order is kept, so front() and back() mean the first and last label drawn.
    std::vector<ScaleLabel> Labels(int side) const
    {
        std::vector<ScaleLabel> out;
        for (const ScaleLabel& l : p.GetScaleLabels())
            if (l.side == side)
                out.push_back(l);
        return out;
    }
    // The rows of the column with a set pixel.
    std::set<int> RowsAt(int x) const
    {
        std::set<int> rows;
        for (auto [px, py] : picture.Pixels())
            if (px == x)
                rows.insert(py);
        return rows;
    }
};

// Display flags for one test, put back afterwards.
struct DisplayFlags {
    uint32_t saved;
    // Saves the old flags before overwriting them. Nested objects unwind in reverse order, so the
    // flags from before the outermost one come back.
    explicit DisplayFlags(uint32_t flags) : saved(GetPublicData()->m_displayFlags[0])
    {
        GetPublicData()->m_displayFlags[0] = flags;
    }
    ~DisplayFlags() { GetPublicData()->m_displayFlags[0] = saved; }
};

// Measures text in the painter's own font of that kind, so that expected positions follow the font
// and are not fixed numbers.
SIZE TextSize(CChartPainter& p, CDC* dc, int kind, const CString& text)
{
    CFont font;
    font.CreateFontIndirect(&p.SetFontHeight(kind));
    // The old font is selected again before return, because the CFont is destroyed at the end of
    // the function and must not still be in the DC.
    HGDIOBJ old = ::SelectObject(dc->GetSafeHdc(), font.m_hObject);
    SIZE size{};
    ::GetTextExtentPoint32A(dc->GetSafeHdc(), text, text.GetLength(), &size);
    ::SelectObject(dc->GetSafeHdc(), old);
    return size;
}

}  // namespace

TEST(ScaleTexts, FormatsWithClampedDecimalsAndNamesEveryUnit)
{
    // Decimals are held to 0..10: -1 acts as 0, which rounds 3.7 to "4", and 99 gives ten places.
    const struct {
        int decimals;
        double value;
        const char* text;
    } formats[] = {
        {2, 3.14159, "3.14"}, {0, 2.0, "2"}, {-1, 3.7, "4"}, {99, 1.5, "1.5000000000"}, {3, -0.5, "-0.500"},
    };
    for (const auto& f : formats)
        EXPECT_EQ(CString(f.text), CChartPainter::FormatScaleValue(f.decimals, f.value)) << f.decimals;
    // The powers of ten from 10 to 1000000000 have names; other multipliers, 1 among them, get the
    // out-of-range text.
    const struct {
        double multiplier;
        const char* text;
    } units[] = {{10, "x10"},         {100, "x百"},       {1000, "x千"},      {10000, "x万"},
                 {100000, "x10万"},   {1000000, "x百万"}, {10000000, "x仟万"}, {100000000, "x亿"},
                 {1000000000, "x10亿"}, {7, "越界"},      {1e10, "越界"},     {1, "越界"}};
    for (const auto& u : units)
        EXPECT_EQ(CString(u.text), CChartPainter::GetUnitText(u.multiplier)) << u.multiplier;
}

TEST(ScaleDrawing, KLineRightScaleThreeCharactersTooWideShowsThousands)
{
    ScalePainter s(kPainterRightScale | kPainterValueScale | kPainterTopLabel, true);
    s.p.SetScale(0, 123456789, -1, -1, 1, 0, -1);
    int length = 0;
    const int width = s.p.MeasureTopLabel(s.picture.dc(), &length);
    ASSERT_EQ(9, length);
    // The label has nine characters, so width / length is one character's width and the margin
    // falls three characters short. Dividing by 1000 saves three digits: 123456789 becomes
    // 123456.789, shown as 123457.
    s.p.m_marginRight = width - 3 * (width / length);
    s.p.Layout(RECT{0, 0, 500, 300});
    s.Paint([&] { s.p.DrawMainRightScale(); });
    const auto labels = s.Labels(1);
    ASSERT_FALSE(labels.empty());
    EXPECT_EQ(CString("123457"), labels.front().text) << "the maximum in thousands";
    EXPECT_EQ(s.p.m_plotTop, labels.front().at.y);
    for (const ScaleLabel& l : labels)
        EXPECT_NE(s.p.m_plotBottom, l.at.y) << "the last major row carries the unit instead";
    const auto unit = s.Labels(3);
    ASSERT_EQ(1u, unit.size());
    EXPECT_EQ(CString("x千"), unit[0].text);
    // The unit text sits one tick gap and a pixel above the plot's bottom, in place of the last
    // label.
    EXPECT_EQ(s.p.m_plotBottom - (s.p.m_tickGaps[3] + 1), unit[0].at.y);

    // With room enough there is no multiplier; with flag 0x200 the bottom row is labelled instead.
    ScalePainter wide(kPainterRightScale | kPainterValueScale | kPainterBottomLabel, true);
    wide.p.SetScale(0, 123456789, -1, -1, 1, 0, -1);
    // The margin is the same as above; the label flag is what differs.
    wide.p.m_marginRight = width - 3 * (width / length);
    wide.p.Layout(RECT{0, 0, 500, 300});
    wide.Paint([&] { wide.p.DrawMainRightScale(); });
    EXPECT_TRUE(wide.Labels(3).empty());
    EXPECT_EQ(CString("0"), wide.Labels(1).back().text);
}

TEST(ScaleDrawing, TopAndBottomRowsGetTicksButLabelsOnlyWithTheirFlags)
{
    // Runs once without and once with both end labels; the ticks are expected in both rounds.
    for (uint32_t labelFlags : {0u, static_cast<uint32_t>(kPainterTopLabel | kPainterBottomLabel)}) {
        ScalePainter s(kPainterLeftScale | kPainterRightScale | kPainterMinuteScales | labelFlags);
        s.p.SetScale(10, 20, -1, 15, 1, 2, -1);
        s.Paint([&] { s.p.DrawFrame(); });
        const RECT plot = s.p.GetPlotRect();
        for (int y : {static_cast<int>(plot.top), static_cast<int>(plot.bottom)}) {
            EXPECT_TRUE(s.picture.Set(plot.left - 2, y)) << "left tick at " << y;
            EXPECT_TRUE(s.picture.Set(plot.right + 1, y)) << "right tick at " << y;
            for (int side : {0, 1}) {
                const auto labels = s.Labels(side);
                const bool labelled =
                    std::any_of(labels.begin(), labels.end(), [&](const ScaleLabel& l) { return l.at.y == y; });
                EXPECT_EQ(labelFlags != 0, labelled) << side << " " << y;
            }
        }
        // The nine inner labels are there either way, and the two flags add the top and bottom
        // rows.
        EXPECT_EQ(labelFlags != 0 ? 11u : 9u, s.Labels(0).size());
    }
}

TEST(ScaleDrawing, MinuteRightScalePercentagesCarryNoSignButTheirColour)
{
    ScalePainter s(kPainterRightScale | kPainterMinuteScales | kPainterTopLabel | kPainterBottomLabel);
    // The base is 100, so two units give the rows 102, 100 and 98. Their percentages are 2, 0 and
    // -2, and the last is also written "2.00%".
    s.p.SetScale(98, 102, -1, 100, 1, 2, -1);
    s.p.SetYUnits(2);
    s.Paint([&] { s.p.DrawFrame(); });
    const auto labels = s.Labels(1);
    ASSERT_EQ(3u, labels.size());
    EXPECT_EQ(CString("2.00%"), labels[0].text);
    EXPECT_EQ(CString("0.00%"), labels[1].text);
    EXPECT_EQ(CString("2.00%"), labels[2].text);
    // As the sign is missing, the colour alone tells a rise from a fall: one for above the base,
    // one for equal and one for below.
    EXPECT_EQ(GetMemberColour(9), labels[0].colour);
    EXPECT_EQ(GetMemberColour(11), labels[1].colour);
    EXPECT_EQ(GetMemberColour(10), labels[2].colour);
    EXPECT_NE(labels[0].colour, labels[2].colour);
    // The left scale of the same figure shows the values themselves.
    ScalePainter left(kPainterLeftScale | kPainterMinuteScales | kPainterTopLabel);
    left.p.SetScale(98, 102, -1, 100, 1, 2, -1);
    left.p.SetYUnits(2);
    left.Paint([&] { left.p.DrawFrame(); });
    // Without the bottom label flag the row of 98 has no label, which leaves 102 and 100.
    ASSERT_EQ(2u, left.Labels(0).size());
    EXPECT_EQ(CString("102.00"), left.Labels(0)[0].text);
}

TEST(ScaleDrawing, BottomLabelsTooCloseAreDroppedAndTheirTicksStay)
{
    ScalePainter s(kPainterBottomAxis);
    s.p.SetSecondaryScale(0, 1000, -1, -1, 1, 0, -1);
    // 20 units over a plot 380 pixels wide put the 21 label places 19 pixels apart.
    s.p.SetXUnits(20);
    s.Paint([&] { s.p.DrawFrame(); });
    const auto labels = s.Labels(2);
    ASSERT_GE(labels.size(), 2u);
    EXPECT_LT(labels.size(), 21u) << "21 labels cannot fit 19 pixels apart";
    // INT_MIN stands for no label yet, so the first one is not compared with anything.
    int previousStart = INT_MIN;
    for (const ScaleLabel& l : labels) {
        const int w = TextSize(s.p, s.picture.dc(), 4, l.text).cx;
        // Labels are centred on their tick, so the start is half a width to the left. Neighbours
        // must start at least the label's width plus one pixel apart.
        const int start = l.at.x - w / 2;
        if (previousStart != INT_MIN) {
            EXPECT_GE(start - previousStart, w + 1) << l.text;
        }
        previousStart = start;
    }
    const RECT plot = s.p.GetPlotRect();
    // Walks the 19 inner ticks, labelled or not: i = 5 is column 60 + 380 * 5 / 100 = 79.
    for (int i = 5; i < 100; i += 5) {
        const int x = plot.left + (plot.right - plot.left) * i / 100;
        EXPECT_TRUE(s.picture.Set(x, plot.bottom + s.p.m_tickGaps[3] - 1)) << "major tick " << i;
    }
}

TEST(ScaleDrawing, TimeAxisLabelsComeFromTheOwnerAndSkipTheFlaggedEnds)
{
    ScalePainter s(kPainterBottomAxis | kPainterTimeAxis | kPainterNoFirstX | kPainterNoLastX, true);
    // The 100 is the offset that is added to a position before the owner is asked for its text.
    s.p.SetSecondaryScale(-1, -1, -1, 100, 1, -1, -1);
    s.p.SetXUnits(2);
    s.Paint([&] { s.p.DrawXAxis(); });
    const auto labels = s.Labels(2);
    // Two units give three positions, and the flags drop the first and the last, so position 1
    // remains.
    ASSERT_EQ(1u, labels.size());
    EXPECT_EQ(CString("3:101"), labels[0].text) << "position 1 plus the offset, format 3";
}

TEST(ScaleDrawing, LogGridLinesFallOnTheRowsOfTheLogLabels)
{
    // Flag 2 alone is enough for the horizontal grid lines that are compared with the labels.
    DisplayFlags display(2);
    for (int type : {4, 5}) {
        ScalePainter s(kPainterLeftScale, true);
        s.p.SetScale(10, 1000, -1, -1, 1, 0, -1);
        s.p.SetScaleType(type);
        s.p.SetYUnits(4);
        s.Paint([&] { s.p.DrawMainLeftScale(); });
        std::set<int> labelRows;
        for (const ScaleLabel& l : s.Labels(0))
            labelRows.insert(l.at.y);
        // Four steps from 10 to 1000 have the ratio 100^(1/4) = 3.162, which gives 31.62, 100 and
        // 316.2 between the ends. The end rows have no label flag here.
        EXPECT_EQ(3u, labelRows.size()) << type;
        // The labels have been collected by now; clearing leaves the grid lines as the only pixels
        // that RowsAt can find.
        s.picture.Clear();
        s.Paint([&] { s.p.DrawGrid(); });
        EXPECT_EQ(labelRows, s.RowsAt(s.p.m_plotLeft + 1)) << type;
        // The rows step by equal ratios: 10 x 3.16^k.
        EXPECT_EQ(CString("31.62"), s.Labels(0).front().text) << type;
    }
    for (int type : {4, 5}) {
        ScalePainter s(kPainterLeftScale, true);
        // With a minimum of 0 the ratio of maximum to minimum does not exist, so neither labels
        // nor grid rows can be placed.
        s.p.SetScale(0, 1000, -1, -1, 1, 0, -1);
        s.p.SetScaleType(type);
        s.p.SetYUnits(4);
        s.Paint([&] {
            s.p.DrawMainLeftScale();
            s.p.DrawGrid();
        });
        EXPECT_TRUE(s.Labels(0).empty()) << "no step without a positive minimum";
        EXPECT_TRUE(s.RowsAt(s.p.m_plotLeft + 1).empty());
    }
}

TEST(ScaleDrawing, GridLinesFollowTheDisplayFlagsAndTheMiddleLine)
{
    // Both flags are set, since this test looks for horizontal and vertical lines.
    DisplayFlags display(8 | 2);
    ScalePainter s(kPainterMinuteScales | kPainterZeroLine, true);
    s.p.SetScale(-10, 30, -1, -1, 1, 0, -1);
    s.p.SetYUnits(4);
    s.p.SetXUnits(10);
    s.Paint([&] { s.p.DrawGrid(); });
    const RECT plot = s.p.GetPlotRect();
    const int height = plot.bottom - plot.top;
    // Horizontal lines at the quarters; the middle one solid from the plot's left edge.
    for (int i = 1; i < 4; ++i)
        EXPECT_TRUE(s.picture.Set(plot.left + 1, plot.top + height * i / 4)) << i;
    EXPECT_TRUE(s.picture.Set(plot.left, plot.top + height / 2));
    EXPECT_TRUE(s.picture.Set(plot.left + 2, plot.top + height / 2)) << "solid";
    // Column left + 2 falls between the dots of a dotted line while left + 1 lies on one, so this
    // pair of columns tells dotted from solid.
    EXPECT_FALSE(s.picture.Set(plot.left + 2, plot.top + height / 4)) << "dotted at step 3";
    // The zero line a quarter up from the bottom.
    const int zero = plot.bottom - static_cast<int>(height * 10.0 / 40 + 0.5);
    EXPECT_TRUE(s.picture.Set(plot.left + 2, zero));
    // Vertical lines every tenth of the width.
    EXPECT_TRUE(s.picture.Set(plot.left + (plot.right - plot.left) * 3 / 10, plot.top + 1));

    // Declared while display is still alive, so at the end the flags go back to 8 | 2 first and
    // then to their original value.
    DisplayFlags none(0);
    ScalePainter bare(0, true);
    bare.p.SetScale(0, 40, -1, -1, 1, 0, -1);
    bare.Paint([&] { bare.p.DrawGrid(); });
    EXPECT_TRUE(bare.picture.Pixels().empty()) << "without display flags 2 and 8 nothing is drawn";
}

TEST(ScaleDrawing, ZeroUnitsAndZeroHeightDrawNothing)
{
    ScalePainter s(kPainterLeftScale | kPainterRightScale | kPainterBottomAxis);
    s.p.SetScale(0, 100, -1, -1, 1, 0, -1);
    // Zero units leave no step between rows or columns, so ticks, labels and grid lines must all
    // be left out.
    s.p.SetXUnits(0);
    s.p.SetYUnits(0);
    DisplayFlags display(8 | 2 | 0x10);
    s.Paint([&] {
        s.p.DrawFrame();
        s.p.DrawGrid();
    });
    EXPECT_TRUE(s.picture.Pixels().empty());

    ScalePainter flat(kPainterLeftScale | kPainterRightScale | kPainterMinuteScales);
    // The margins of 150 and 150 use up the 300 rows, which makes the plot height 0.
    flat.p.m_marginTop = 150;
    flat.p.m_marginBottom = 150;
    flat.p.Layout(RECT{0, 0, 500, 300});
    ASSERT_EQ(0, flat.p.m_plotHeight);
    flat.p.SetScale(0, 100, -1, -1, 1, 0, -1);
    flat.Paint([&] {
        flat.p.DrawFrame();
        flat.p.DrawGrid();
    });
    EXPECT_TRUE(flat.picture.Pixels().empty());
    // Starts with text in it, to show that a failed call empties the string as well as returning
    // 0.
    CString text = "x";
    EXPECT_EQ(0, flat.p.GetValueTextAt(text, POINT{100, 150}));
    EXPECT_TRUE(text.IsEmpty());
}

TEST(ScaleDrawing, CursorValueTextOnLinearAndLogScales)
{
    ScalePainter s(kPainterLeftScale);
    // The plot is 255 rows high, so one row is one unit: 55 rows below the top reads 255 - 55 =
    // 200. Both edge rows still belong to the plot, and one row beyond either gives 0 and an empty
    // text.
    s.p.SetScale(0, 255, -1, -1, 1, 0, -1);
    const RECT plot = s.p.GetPlotRect();
    const struct {
        int y;
        int result;
        const char* text;
    } rows[] = {{plot.top, 1, "255"}, {plot.bottom, 1, "0"}, {plot.top + 55, 1, "200"}, {plot.bottom + 1, 0, ""},
                {plot.top - 1, 0, ""}};
    for (const auto& r : rows) {
        CString text;
        EXPECT_EQ(r.result, s.p.GetValueTextAt(text, POINT{100, r.y})) << r.y;
        EXPECT_EQ(CString(r.text), text) << r.y;
    }
    // The fifth argument is the divisor; with 0 no value can be formed and the call reports 0.
    s.p.SetScale(0, 255, -1, -1, 0, 0, -1);
    CString text;
    EXPECT_EQ(0, s.p.GetValueTextAt(text, POINT{100, plot.top})) << "divisor 0";
    s.p.SetScale(10, 1000, -1, -1, 1, 0, -1);
    s.p.SetScaleType(4);
    EXPECT_EQ(1, s.p.GetValueTextAt(text, POINT{100, plot.top}));
    EXPECT_EQ(CString("1000"), text);
    // Row 148 is 128 rows below the top, so the value is 10^(3 - 2 * 128 / 255), about 99.1.
    EXPECT_EQ(1, s.p.GetValueTextAt(text, POINT{100, (plot.top + plot.bottom) / 2 + 1}));
    EXPECT_EQ(CString("99"), text) << "the middle row of 10..1000 is about 100";
    s.p.SetScale(0, 1000, -1, -1, 1, 0, -1);
    EXPECT_EQ(0, s.p.GetValueTextAt(text, POINT{100, plot.top})) << "no logarithm of 0";
}

TEST(TitleStrip, AnItemOfValueZeroShowsItsTextOnly)
{
    ScalePainter s(0);
    // The second field is the value. At 0 it is left out, so the item takes the text's width and a
    // gap of 4.
    ColoredText name{"MA5", 0, RGB(255, 255, 0), 2, 0, 0};
    const SIZE w = TextSize(s.p, s.picture.dc(), 11, "MA5");
    int x = 0;
    // The items are passed as a list ended by a null pointer; the result is the x where the next
    // item would start.
    s.Paint([&] { x = s.p.DrawTitleItems(&name, nullptr); });
    EXPECT_EQ(s.p.m_plotLeft + 1 + w.cx + 4, x);
    EXPECT_LE(s.picture.Bounds().right, s.p.m_plotLeft + 1 + w.cx);

    ColoredText valued{"MA5", 12.5, RGB(255, 255, 0), 2, kColoredTextArrow, 0};
    const SIZE v = TextSize(s.p, s.picture.dc(), 11, "12.50");
    s.picture.Clear();
    s.Paint([&] { x = s.p.DrawTitleItems(&valued, &name, nullptr); });
    // In order: text and gap 4, 12 pixels for the arrow, the value and gap 4, then the second item
    // with its own gap.
    EXPECT_EQ(s.p.m_plotLeft + 1 + w.cx + 4 + 12 + v.cx + 4 + w.cx + 4, x);
    EXPECT_GT(s.picture.Bounds().right, s.p.m_plotLeft + 1 + w.cx + 4 + 12);

    // A strip too narrow for the item stops before it.
    s.p.m_plotWidth = w.cx + 10;
    s.Paint([&] { x = s.p.DrawTitleItems(&name, nullptr); });
    EXPECT_EQ(s.p.m_plotLeft + 1, x);
}

TEST(TitleStrip, TheArrowPointsDownForAFallEvenWithAnUnsignedValue)
{
    const COLORREF colour = RGB(0, 255, 0);
    for (const bool down : {false, true}) {
        ScalePainter s(0);
        // The value is 1.5 in both rounds, so the direction can come only from the down flag.
        ColoredText change{"A", 1.5, colour, 2, static_cast<uint8_t>(kColoredTextArrow | (down ? kColoredTextArrowDown : 0)), 0};
        const SIZE w = TextSize(s.p, s.picture.dc(), 11, "A");
        s.Paint([&] { s.p.DrawTitleItems(&change, nullptr); });
        // Text width, the gap of 4 and 4 more pixels lead to the arrow; row below is its middle
        // line.
        const int arrowLeft = s.p.m_plotLeft + 1 + w.cx + 4 + 4;
        const int row = (s.p.m_subArea.top + s.p.m_plotTop) / 2 + 1;
        // The arrow's wide side: the bottom row for an up arrow, the top row for a down one.
        EXPECT_EQ(down, s.picture.Set(arrowLeft + 1, row - 2)) << down;
        EXPECT_EQ(!down, s.picture.Set(arrowLeft + 1, row + 2)) << down;
    }
}

TEST(ScaleDrawing, PlotBorderByTheOwnersModeAndTheRightMargin)
{
    ScalePainter s(0, true);
    // Cleared after the constructor's Layout, which is not run again: the plot keeps its place and
    // just the border drawing sees the change.
    s.p.m_flags &= ~static_cast<uint32_t>(kPainterRightMargin);
    const RECT plot = s.p.GetPlotRect();
    s.Paint([&] { s.p.DrawPlotBorder(); });
    EXPECT_TRUE(s.picture.Set(plot.left, (plot.top + plot.bottom) / 2)) << "left edge";
    // The bottom line starts left of the plot, under the left margin, while the left edge stands
    // at the plot itself.
    EXPECT_TRUE(s.picture.Set(s.p.m_subArea.left + 1, plot.bottom)) << "bottom from the sub-area's left";
    EXPECT_FALSE(s.picture.Set(plot.right, (plot.top + plot.bottom) / 2));

    ScalePainter right(kPainterRightMargin, true);
    right.Paint([&] { right.p.DrawPlotBorder(); });
    // plot was taken from the first painter; it fits here because both have the same size and
    // margins.
    EXPECT_TRUE(right.picture.Set(plot.right, (plot.top + plot.bottom) / 2)) << "right edge";
    EXPECT_TRUE(right.picture.Set(plot.left + 3, plot.top)) << "dotted top";
    EXPECT_FALSE(right.picture.Set(plot.left + 1, plot.top));

    ScalePainter plain(kPainterMinuteScales, true);
    // The owner's mode, together with the minute-scale flag, is the case in which the border is a
    // full rectangle.
    plain.owner.modeBit1 = true;
    plain.Paint([&] { plain.p.DrawPlotBorder(); });
    EXPECT_TRUE(plain.picture.Set(plot.right, (plot.top + plot.bottom) / 2)) << "a rectangle on the plot";

    // Has the same flags as the second case but no owner, and that alone makes DrawPlotBorder draw
    // nothing.
    ScalePainter orphan(kPainterRightMargin);
    orphan.Paint([&] { orphan.p.DrawPlotBorder(); });
    EXPECT_TRUE(orphan.picture.Pixels().empty()) << "only with an owner figure";
}
