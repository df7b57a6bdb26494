#include <gtest/gtest.h>
#include <climits>
#include "chartlib/indicators/TechAnalysisKLine.h"
#include "chartlib/indicators/TechAnalysisMIKE.h"
#include "chartlib/indicators/tests/SeriesFixture.h"

namespace {

std::unique_ptr<CTechAnalysisObj> Plain() { return std::make_unique<CTechAnalysisObj>(); }

// Closes rise by 10 per bar, which is 0.01 at the unit 1000: bar 9 closes at 10090, or 10.09. High
// and low lie 100 above and below.
std::vector<std::array<int32_t, 3>> Rising(int n)
{
    std::vector<std::array<int32_t, 3>> bars;
    for (int i = 0; i < n; ++i)
        bars.push_back({10100 + 10 * i, 9900 + 10 * i, 10000 + 10 * i});
    return bars;
}

// Counts only lines flagged as drawn. Those of a REFLINE statement are part of GetLineCount but
// not of this number.
int DrawnLines(const CTechAnalysisObj& s)
{
    int n = 0;
    for (int i = 0; i < s.GetLineCount(); ++i)
        n += s.GetLine(i)->TestFlags(kLineDrawn) != 0;
    return n;
}

TEST(SeriesBinding, BindsOnceRebindsInOtherCaseAndRefusesTheRest)
{
    SeriesFormulas formulas;
    formulas.Add("TWO", 1, "A:CLOSE;B:A*2;");
    formulas.Add("OTHER", 1, "X:CLOSE;");
    formulas.Add("QUIET", 1, "X:=CLOSE;");
    struct Case {
        const char* name;
        int type;
        int result;
        int lines;
    };
    CTechAnalysisObj s;
    // The steps run in order on one series, so each meets the binding left by those before it. A
    // refusal must leave both the lines and the bound name as they were.
    const Case steps[] = {
        {"TWO", 1, 1, 2},    // bind
        {"two", 1, 1, 2},    // same name in other case, same type bit: rebinds
        {"OTHER", 1, 0, 2},  // another name: refused, lines unchanged
        {"TWO", 5, 0, 2},    // type 5
        {"", 1, 0, 2},       // empty name
        {"TWO", 2, 0, 2},    // the type bit was not bound
    };
    for (const Case& c : steps) {
        EXPECT_EQ(c.result, s.SetFormula(c.name, c.type)) << c.name << " " << c.type;
        EXPECT_EQ(c.lines, DrawnLines(s)) << c.name;
        // Compared in upper case, because the second step binds with the spelling "two".
        EXPECT_EQ(CString("TWO"), s.m_formulaRef.name.MakeUpper());
    }
    CTechAnalysisObj quiet;
    EXPECT_EQ(1, quiet.SetFormula("TWO", 1));
    CTechAnalysisObj none;
    EXPECT_EQ(0, none.SetFormula("QUIET", 1)) << "no drawn lines";
    EXPECT_EQ(0, none.GetLineCount());
    // The failed first binding still leaves its name behind, so a result of 0 does not mean that
    // the series has no name.
    EXPECT_EQ(CString("QUIET"), none.m_formulaRef.name);
}

TEST(SeriesBinding, AMissingFormulaIsBoundByNameAndPickedUpByTheNextEvaluation)
{
    SeriesFormulas formulas;
    StandInFigure figure(Plain());
    figure.SetBars(Rising(10));
    CTechAnalysisObj& s = *figure.Series();
    // An unknown name is accepted: the result is 1, but there are no lines and the missing flag is
    // set.
    EXPECT_EQ(1, s.SetFormula("LATER", 1));
    EXPECT_NE(0, s.m_formulaRef.typeFlags & kFormulaRefMissing);
    EXPECT_EQ(0, s.GetLineCount());
    // The length is set while there are no lines yet. The line that Evaluate creates later has to
    // take these 10 elements from it.
    s.SetDataCount(10);
    formulas.Add("LATER", 1, "X:CLOSE+1;");
    s.Evaluate(figure.GetBars(), 0, 10, nullptr, nullptr);
    EXPECT_EQ(0, s.m_formulaRef.typeFlags & kFormulaRefMissing);
    ASSERT_EQ(1, s.GetLineCount());
    ASSERT_EQ(10, s.GetLine(0)->count);
    // Bar 9 closes at 10090 / 1000 = 10.09, and the formula adds 1.
    EXPECT_DOUBLE_EQ(11.09, s.GetLine(0)->elements[9].value) << "prices in yuan";
}

TEST(SeriesBinding, ColourlessLinesTakeTheLineStylesInOrderThenRandomColours)
{
    SeriesFormulas formulas;
    formulas.Add("FIVE", 1, "A:C;B:C;D:C;E:C;F:C;");
    // As the checks below show, the second value after the expression is the colour, the third the
    // pen style, the fourth the width and the fifth attribute4.
    formulas.Add("STYLED", 1, "A:C,-1,255,6,11;B:C,-1,-1,-1,-1;G:C,0,-1,3,4,1;");
    std::vector<ColorItem> items(5);
    // Each item differs from the others in colour, pen style and width, so a wrong item or a
    // mixed-up field shows.
    for (int i = 0; i < 5; ++i) {
        items[i].id = static_cast<int16_t>(100 + i);
        items[i].color = RGB(10 * (i + 1), 0, 0);
        items[i].penStyle = i;
        items[i].penWidth = i + 1;
    }
    CTechAnalysisObj::LineStyleList five{&items[0], &items[1], &items[2], &items[3], &items[4]};
    CTechAnalysisObj::LineStyleList four{&items[0], &items[1], &items[2], &items[3]};
    // The list is static and shared by all series, and it is read when a formula is bound, so it
    // has to be set before SetFormula.
    CTechAnalysisObj::SetLineStyleList(&five);
    CTechAnalysisObj a;
    ASSERT_EQ(1, a.SetFormula("FIVE", 1));
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(items[i].color, a.GetLine(i)->color) << i;
        EXPECT_EQ(items[i].penStyle, a.GetLine(i)->penStyle) << i;
        EXPECT_EQ(items[i].penWidth, a.GetLine(i)->penWidth) << i;
    }
    CTechAnalysisObj::SetLineStyleList(&four);
    CTechAnalysisObj b;
    ASSERT_EQ(1, b.SetFormula("FIVE", 1));
    // With four styles for five lines, the fourth line still gets the last style. The fifth has
    // none left and takes a random colour, so its colour can't be compared.
    EXPECT_EQ(items[3].color, b.GetLine(3)->color);
    EXPECT_EQ(0, b.GetLine(4)->penStyle) << "a random colour draws solid";
    CTechAnalysisObj c;
    ASSERT_EQ(1, c.SetFormula("STYLED", 1));
    const IndicatorLine* l0 = c.GetLine(0);
    EXPECT_EQ(COLORREF(255), l0->color);
    EXPECT_EQ(0, l0->penStyle) << "pen style 6 becomes 0";
    EXPECT_EQ(0, l0->penWidth) << "width 11 becomes 0";
    const IndicatorLine* l1 = c.GetLine(1);
    // Line A has a colour of its own and uses up no style, so line B gets the first item, not the
    // second.
    EXPECT_EQ(items[0].color, l1->color) << "-1 colour: the next line style";
    EXPECT_EQ(items[0].penStyle, l1->penStyle) << "-1 keeps the style's pen";
    EXPECT_EQ(items[0].penWidth, l1->penWidth);
    const IndicatorLine* l2 = c.GetLine(2);
    // Line G also takes its colour from the list, yet the pen style 3 and width 4 of its source
    // win over those of the style.
    EXPECT_EQ(3, l2->penStyle);
    EXPECT_EQ(4, l2->penWidth);
    EXPECT_EQ(1, l2->attribute4);
    // The list points to items local to this test, so it must be taken out before they go.
    CTechAnalysisObj::SetLineStyleList(nullptr);
}

TEST(SeriesBinding, RefLineValuesBecomeLevelsOfThePainterUnlessDrawnOverTheMainChart)
{
    SeriesFormulas formulas;
    // The closes are 10.00 to 10.04, so K runs from 50 to 50.2. Levels of 20 and 80 lie well
    // outside it and show in the range if they count.
    formulas.Add("LEVELS", 1, "K:C*5;REFLINE:20,80;");
    // The last argument, 8, is the flag that puts a formula over the main chart.
    formulas.Add("OVERLAID", 1, "K:C/1000;REFLINE:20,80;", {}, 8);
    StandInFigure figure(Plain());
    figure.SetBars(Rising(5));
    CTechAnalysisObj& s = *figure.Series();
    ASSERT_EQ(1, s.SetFormula("LEVELS", 1));
    EXPECT_EQ(0u, s.GetLine(1)->TestFlags(kLineDrawn));
    // The levels reach the painter on binding, before anything is evaluated.
    EXPECT_EQ((std::vector<double>{20, 80}), figure.GetFigurePainter()->m_levels);
    s.SetDataCount(5);
    s.Evaluate(figure.GetBars(), 0, 5, nullptr, nullptr);
    s.CalcRange(&figure, 0, 5, 1);
    EXPECT_DOUBLE_EQ(80, s.m_max) << "the levels take part in the range";
    EXPECT_DOUBLE_EQ(20, s.m_min);

    StandInFigure over(Plain());
    over.SetBars(Rising(5));
    ASSERT_EQ(1, over.Series()->SetFormula("OVERLAID", 1));
    // The binding succeeds as before, but this formula hands no levels to the painter.
    EXPECT_TRUE(over.GetFigurePainter()->m_levels.empty());
}

// A series with one hand-filled drawn line per value list.
void FillLines(CTechAnalysisObj& s, const std::vector<std::vector<double>>& values)
{
    s.m_lines.clear();
    for (const auto& list : values) {
        auto line = std::make_unique<IndicatorLine>();
        line->SetElements(static_cast<int32_t>(list.size()), 0);
        for (size_t i = 0; i < list.size(); ++i)
            line->elements[i].value = list[i];
        // Set by hand, because no formula is bound here that would mark the line as drawn.
        line->AddFlags(kLineDrawn);
        s.m_lines.push_back(std::move(line));
    }
    s.m_dataCount = values.empty() ? 0 : static_cast<int>(values[0].size());
}

TEST(SeriesRange, TheCasesOfTheValueRange)
{
    const double I = kInvalidValue;
    // A range with a single value is widened to reach zero: 5 gives 0 to 5 and -3 gives -3 to 0.
    // Zero itself gives -1 to 1, so the height is not zero. The end is exclusive: bars 1 to 3 of
    // {1, 9, 3, 4} cover 9 and 3 but not 4.
    struct Case {
        std::vector<std::vector<double>> lines;
        int start, end;
        double min, max;
    } cases[] = {
        {{{5}}, 0, 1, 0, 5},
        {{{0}}, 0, 1, -1, 1},
        {{{-3}}, 0, 1, -3, 0},
        {{{I, I, I}, {4, 2, 7}}, 0, 3, 2, 7},  // a first line without values does not stop the next
        {{{1, 9, 3, 4}}, 1, 3, 3, 9},
    };
    for (const Case& c : cases) {
        StandInFigure figure(Plain());
        FillLines(*figure.Series(), c.lines);
        figure.Series()->CalcRange(&figure, c.start, c.end, 1);
        EXPECT_DOUBLE_EQ(c.min, figure.Series()->m_min) << c.lines.size() << " " << c.end;
        EXPECT_DOUBLE_EQ(c.max, figure.Series()->m_max);
    }
    StandInFigure figure(Plain());
    FillLines(*figure.Series(), {{1, 2, 3}});
    CTechAnalysisObj& s = *figure.Series();
    s.CalcRange(&figure, 0, 3, 1);
    // Bars 2 to 5 don't fit a series of 3. The call leaves the bounds of the previous one in
    // place.
    EXPECT_EQ(3, s.CalcRange(&figure, 2, 5, 1)) << "a range outside the series";
    EXPECT_DOUBLE_EQ(1, s.m_min);
    EXPECT_DOUBLE_EQ(3, s.m_max);
    s.GetLine(0)->AddFlags(kLineOutOfRange);
    s.CalcRange(&figure, 0, 3, 1);
    // With its only line left out, the range meets no value, and the maximum keeps its starting
    // mark.
    EXPECT_EQ(kNoMaximum, s.m_max) << "a line left out of the range";
}

TEST(SeriesRange, TheKLineRangeGetsMarginsAndTheExtremeBars)
{
    StandInFigure figure(std::make_unique<CTechAnalysisKLine>());
    figure.SetBars({{100, 95, 98}, {110, 99, 105}, {104, 90, 92}});
    CTechAnalysisObj& s = *figure.Series();
    s.SetDataCount(3);
    s.CalcRange(&figure, 0, 3, 1);
    // The margin is 5 percent of the height: 110 + 0.05 * (110 - 90) = 111.
    EXPECT_DOUBLE_EQ(111, s.m_max);
    // The lower margin works with the maximum already raised: 90 - 0.05 * (111 - 90) = 88.95.
    // Swapping the two steps would change both bounds.
    EXPECT_DOUBLE_EQ(88.95, s.m_min);
    EXPECT_EQ(1, s.GetHighestBar()->bar);
    EXPECT_EQ(2, s.GetLowestBar()->bar);
    EXPECT_EQ(1, s.IsPriceSeries());
}

TEST(SeriesRange, CommonAndPercentBoundsOfASharedAxis)
{
    SeriesFormulas formulas;
    formulas.Add("OVER", 1, "X:C;", {}, 8);
    StandInFigure price(std::make_unique<CTechAnalysisKLine>());
    StandInFigure overlay(Plain());
    price.priceUnit = 1000;
    // The price series holds integers and the overlay holds yuan, so 9500 stands for 9.5 and lies
    // above the overlay's 9.3.
    price.Series()->m_min = 9500;
    ASSERT_EQ(1, overlay.Series()->SetFormula("OVER", 1));
    overlay.Series()->m_min = 9.3;
    price.group = overlay.group = {&price, &overlay};
    // Both series report the same lowest bound, 9.3, each in its own unit: 9.3 * 1000 = 9300 for
    // the price series.
    EXPECT_DOUBLE_EQ(9300, price.Series()->GetCommonMin());
    EXPECT_DOUBLE_EQ(9.3, overlay.Series()->GetCommonMin());

    price.cursorValue = 10000;
    // The bound lies 50 percent below the cursor value: 10000 * (1 - 0.5) = 5000. The overlay gets
    // the same level in yuan, 5.0.
    EXPECT_DOUBLE_EQ(5000, price.Series()->GetScaleMin(&price, -50));
    EXPECT_DOUBLE_EQ(5.0, overlay.Series()->GetScaleMin(&price, -50));
    price.GetFigurePainter()->m_flags |= 0x2000000;
    EXPECT_DOUBLE_EQ(9300, price.Series()->GetScaleMin(&price, -50)) << "the flag falls back to the common bound";
}

TEST(SeriesSizing, TheSameCountKeepsEachBufferAndRefillsIt)
{
    SeriesFormulas formulas;
    formulas.Add("TWO", 1, "A:C;B:A*2;");
    CTechAnalysisObj s;
    ASSERT_EQ(1, s.SetFormula("TWO", 1));
    s.SetDataCount(8);
    CalcValue* first = s.GetLine(0)->elements;
    // A value that must be gone after the next call. The pointer staying the same while the value
    // is wiped shows that the buffer is reused, not kept as it was.
    first[3].value = 42;
    s.SetDataCount(8);
    EXPECT_EQ(first, s.GetLine(0)->elements);
    EXPECT_EQ(kInvalidValue, s.GetLine(0)->elements[3].value);
    s.SetDataCount(9);
    EXPECT_EQ(9, s.GetLine(0)->count);
    EXPECT_EQ(9, s.m_dataCount);
    s.SetDataCount(-1);
    EXPECT_TRUE(s.GetLine(0)->IsEmpty());
    // A negative count empties the lines and is stored as 0, not as -1.
    EXPECT_EQ(0, s.m_dataCount);
}

TEST(SeriesEvaluation, LinesAreCalculatedOverTheBarsAndDrawnAndTested)
{
    SeriesFormulas formulas;
    formulas.Add("TWO", 1, "A:C;B:A*2;");
    StandInFigure figure(Plain());
    figure.SetBars(Rising(6));
    CTechAnalysisObj& s = *figure.Series();
    ASSERT_EQ(1, s.SetFormula("TWO", 1));
    s.SetDataCount(6);
    // Seven bars are asked of a series of six. The call is refused as a whole, not cut to fit.
    EXPECT_EQ(0, s.Evaluate(figure.GetBars(), 0, 7, nullptr, nullptr)) << "beyond the series";
    s.Evaluate(figure.GetBars(), 0, 6, nullptr, nullptr);
    EXPECT_DOUBLE_EQ(10.05, s.GetLine(0)->elements[5].value);
    EXPECT_DOUBLE_EQ(20.1, s.GetLine(1)->elements[5].value);
    s.CalcRange(&figure, 0, 6, 1);
    // One range serves both lines: the minimum is A on bar 0 and the maximum is B on bar 5, 2 *
    // 10.05.
    EXPECT_DOUBLE_EQ(10, s.m_min);
    EXPECT_DOUBLE_EQ(20.1, s.m_max);

    // The last two numbers are the first bar and the count. 2 + 4 just reaches the end of the six
    // bars, while 3 + 4 below goes past it and draws nothing.
    s.DrawLines(nullptr, RECT{}, &figure, 2, 4);
    ASSERT_EQ(2u, figure.drawn.size());
    EXPECT_EQ(&s.GetLine(1)->elements[2], figure.drawn[1].first);
    EXPECT_EQ(1, figure.drawn[1].position);
    figure.drawn.clear();
    s.DrawLines(nullptr, RECT{}, &figure, 3, 4);
    EXPECT_TRUE(figure.drawn.empty()) << "past the series";

    figure.hitLine = s.GetLine(1);
    // The figure answers 40 plus the position of the line, so 41 names the second line.
    EXPECT_EQ(41, s.HitTest(&figure, 1, 1, 0, 6, 0, 0));
    // With this flag the result is the address of a new record, cast to an integer. The caller has
    // to delete it.
    auto* hit = reinterpret_cast<SeriesHit*>(s.HitTest(&figure, 1, 1, 0, 6, kHitTestWantsRecord, 0));
    ASSERT_NE(nullptr, hit);
    EXPECT_EQ(41, hit->result);
    EXPECT_EQ(s.GetLine(1), hit->line);
    delete hit;
    figure.hitLine = nullptr;
    EXPECT_EQ(-1, s.HitTest(&figure, 1, 1, 0, 6, 0, 0));
}

TEST(SeriesCreation, TheSevenDrawingKindsGiveAPriceSeries)
{
    const struct {
        const char* kind;
        int style;
    } kinds[] = {{"KLINE", 28724}, {"close", 28725}, {"BAR", 28726},    {"TWR", 28727},
                 {"CNDEQV", 28728}, {"NewPrice", 28730}, {"XO", 28731}};
    for (const auto& k : kinds) {
        std::unique_ptr<CTechAnalysisObj> s(CreateTechAnalysisObj(k.kind, true));
        ASSERT_NE(nullptr, s) << k.kind;
        EXPECT_EQ(k.style, s->GetStyle());
        EXPECT_EQ(CString("KLINE"), s->m_formulaRef.name);
    }
    // For a kind outside the table the second argument decides: true gives null, false gives a
    // plain series without a style.
    EXPECT_EQ(nullptr, CreateTechAnalysisObj("MACD", true));
    std::unique_ptr<CTechAnalysisObj> plain(CreateTechAnalysisObj("MACD", false));
    ASSERT_NE(nullptr, plain);
    EXPECT_EQ(0, plain->IsPriceSeries());
    EXPECT_EQ(-1, plain->GetStyle());
    EXPECT_EQ(0, plain->OnCommand(kCmdCopySeriesData, nullptr)) << "no chart view";
}

int32_t Buffer(const CTechAnalysisObj& s, int b, int k)
{
    // Read before the unlock, since the pointer is meant for use only between the two calls.
    const int32_t v = s.LockBuffer(b)[k];
    s.UnlockBuffer(b);
    return v;
}

TEST(SeriesMike, SevenBuffersOfHandComputedBars)
{
    StandInFigure figure(std::make_unique<CTechAnalysisMIKE>());
    figure.SetBars({{12, 8, 10}, {15, 9, 12}, {14, 10, 11}, {18, 12, 16}, {17, 13, 14}, {20, 15, 19}});
    CTechAnalysisObj& s = *figure.Series();
    s.m_params[0] = 3;
    s.SetDataCount(6);
    // 19 is the close of bar 5, the last one, which also ends buffer 6.
    EXPECT_EQ(19, s.Evaluate(figure.GetBars(), 0, 6, nullptr, &figure));
    // Bar 3 over bars 0..2: H 15, L 8, S = 10 + 12 + 11 = 33.
    // Bar 4 over bars 1..3: H 18, L 9, S = 12 + 11 + 15 = 38.
    // Bar 5 over bars 2..4: H 18, L 10, S = 11 + 15 + 14 = 40.
    const int32_t expected[6][7] = {
        {0, 0, 0, 0, 0, 0, 0},
        {0, 0, 0, 0, 0, 0, 0},
        {0, 0, 0, 0, 0, 0, 0},
        {(66 - 24) / 3, (21 + 33) / 3, 22, (66 - 45) / 3, (-21 + 33) / 3, 1, 16},
        {(76 - 27) / 3, (27 + 38) / 3, 27, (76 - 54) / 3, (-27 + 38) / 3, 0, 14},
        {(80 - 30) / 3, (24 + 40) / 3, 26, (80 - 54) / 3, (-24 + 40) / 3, 2, 19},
    };
    for (int k = 0; k < 6; ++k)
        for (int b = 0; b < 7; ++b)
            EXPECT_EQ(expected[k][b], Buffer(s, b, k)) << "bar " << k << " buffer " << b;

    s.m_params[0] = 0;
    EXPECT_EQ(0, s.Evaluate(figure.GetBars(), 0, 6, nullptr, &figure)) << "a parameter below 1";
    // Six bars can't fill a window of 7, so nothing is calculated.
    s.m_params[0] = 7;
    EXPECT_EQ(0, s.Evaluate(figure.GetBars(), 0, 6, nullptr, &figure)) << "N above the bar count";
}

TEST(SeriesMike, PricesNearTheTopOfTheRangeDoNotOverflow)
{
    // Two thirds of the int32 maximum, 1431655764. One price fits, but the sum of two does not, so
    // the sums need a wider type.
    const int32_t big = INT32_MAX / 3 * 2;
    StandInFigure figure(std::make_unique<CTechAnalysisMIKE>());
    figure.SetBars({{big, big - 5, big}, {big, big - 5, big}, {big, 1, big}, {big, big, big}});
    CTechAnalysisObj& s = *figure.Series();
    s.m_params[0] = 3;
    s.SetDataCount(4);
    EXPECT_EQ(big, s.Evaluate(figure.GetBars(), 0, 4, nullptr, &figure));
    // The window of bar 3 has the low 1 from bar 2, so 2H - L is 2863311527, above the limit of
    // 2147483647.
    EXPECT_EQ(INT32_MAX, Buffer(s, 2, 3)) << "2H - L clamps to the int32 range";
    // This value comes to about 2.5 billion, which would turn negative if it wrapped, so checking
    // the sign is enough.
    EXPECT_GT(Buffer(s, 0, 3), 0);
}

}  // namespace
