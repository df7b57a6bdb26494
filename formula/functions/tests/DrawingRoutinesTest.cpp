// The records the drawing routines hang on bars: kinds, parameters, numbers and texts, the
// condition-and-price combinations, the failure scalars, and the allocator balance of every
// routine of this share over random arguments.
#include <gtest/gtest.h>
#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <vector>
#include "formula/engine/CalcAttachment.h"
#include "formula/engine/tests/CountingAllocator.h"
#include "formula/functions/BlockFunctions.h"
#include "formula/functions/DrawingFunctions.h"
#include "formula/functions/QuoteDataFunctions.h"
#include "formula/functions/SoundAlert.h"
#include "formula/functions/TextSoundFunctions.h"
#include "formula/functions/ZigzagFunctions.h"
#include "formula/functions/tests/CoreRoutineKit.h"

namespace {

// One bar of a result: its value and, when marked, its record's fields.
struct Bar {
    double value = INV;
    bool marked = false;
    int kind = -1, p1 = 0, p2 = 0, p3 = 0;
    double number = 0;
    std::string text;
};

// Copies the record's fields and its characters, so the bars can still be read after Draw's local
// series is destroyed. A record with nested elements of its own fails the test here.
std::vector<Bar> BarsOf(const FormulaSeries& s) {
    std::vector<Bar> out;
    for (int32_t i = 0; i < s.count; ++i) {
        Bar b;
        b.value = s.elements[i].value;
        if (const CalcAttachment* a = s.elements[i].attachment) {
            b.marked = true;
            b.kind = a->flags[0], b.p1 = a->flags[1], b.p2 = a->flags[2], b.p3 = a->flags[3];
            b.number = a->tag;
            if (a->text != nullptr) b.text = a->text->GetString();
            EXPECT_EQ(0, a->count);
            EXPECT_EQ(nullptr, a->elements);
        }
        out.push_back(b);
    }
    return out;
}

class DrawingRoutines : public ::testing::Test {
protected:
    // Runs after the test body has returned, so the result series local to the test are already
    // gone, while counting_ and kit are still alive. A record that survives its series shows up
    // here.
    void TearDown() override { counting_.ExpectBalanced(); }
    // Runs the routine; its bars (the scalar must be the series marker).
    std::vector<Bar> Draw(FormulaRoutine routine, std::initializer_list<ExprNode*> args, uint32_t flags = kSeriesDrawing) {
        FormulaSeries result;
        EXPECT_EQ(kSeriesMarker, kit.Run(routine, args, result));
        // The whole flag word is compared, so a surplus flag fails as much as a lacking one.
        EXPECT_EQ(flags, result.flags);
        return BarsOf(result);
    }
    CountingAllocator counting_;
    RoutineKit kit{10};
};

TEST_F(DrawingRoutines, DrawLineStartsFindTheFirstEnd) {
    Values start(12, 0), end(12, 0), price(12), endPrice(12);
    // Prices climb by one per bar from 100 and from 200, so a number names the bar it was read
    // from: 103 is the start price of bar 3, 209 the end price of bar 9.
    for (int i = 0; i < 12; ++i) price[i] = 100 + i, endPrice[i] = 200 + i;
    start[3] = start[4] = 1;
    end[9] = 1;
    start[10] = 1;  // no end after it
    const auto bars = Draw(&DrawLineRoutine, {kit.Series(start), kit.Series(price), kit.Series(end),
                                              kit.Series(endPrice), kit.Const(1.9)});
    ASSERT_EQ(12u, bars.size());
    for (int i = 0; i < 12; ++i) EXPECT_EQ(i == 3 || i == 4, bars[i].marked) << i;
    EXPECT_EQ(103, bars[3].value);
    // The length runs from the start to the first end after it. Bars 3 and 4 both reach the end at
    // bar 9, which gives 6 and 5, and both carry that bar's end price.
    EXPECT_EQ(6, bars[3].p1);
    EXPECT_EQ(5, bars[4].p1);
    // The last argument is cut to an integer: 1.9 becomes 1.
    EXPECT_EQ(1, bars[3].p3);
    EXPECT_EQ(kDrawLine, bars[4].kind);
    EXPECT_EQ(209, bars[3].number);
    EXPECT_EQ(209, bars[4].number);
    EXPECT_EQ(INV, bars[10].value);

    // The length is kept in one byte of the record. A start at bar 0 and an end at bar 300 give
    // 300, and 300 - 256 leaves 44.
    Values longStart(302, 0), longEnd(302, 0);
    longStart[0] = 1, longEnd[300] = 1;
    const auto span = Draw(&DrawLineRoutine, {kit.Series(longStart), kit.Const(5), kit.Series(longEnd), kit.Const(6), kit.Const(0)});
    EXPECT_EQ(44, span[0].p1) << "300 bars in the low 8 bits";
    EXPECT_EQ(6, span[0].number);
}

TEST_F(DrawingRoutines, IconTextAndNumberCombinations) {
    const Values cond = {1, 0, INV, 2};
    const Values price = {10, 11, 12, INV};
    // With condition and price both series, the result takes the price at each bar and the
    // condition alone decides the marks. Bar 3 is therefore marked although its price is invalid,
    // while the invalid condition at bar 2 counts as false. The icon number 7.8 is cut to 7.
    auto both = Draw(&DrawIconRoutine, {kit.Series(cond), kit.Series(price), kit.Const(7.8), kit.Const(3)});
    EXPECT_EQ((std::vector<bool>{true, false, false, true}), (std::vector<bool>{both[0].marked, both[1].marked, both[2].marked, both[3].marked}));
    EXPECT_EQ(10, both[0].value);
    EXPECT_EQ(11, both[1].value) << "a copy of the price";
    EXPECT_EQ(kDrawIcon, both[0].kind);
    EXPECT_EQ(7, both[0].p1);
    EXPECT_EQ(3, both[0].number);

    // With a constant price the result starts from the condition's values, and marked bars are
    // overwritten with the price: {1, 0, INV, 2} becomes {50, 0, INV, 50}.
    auto constantPrice = Draw(&DrawTextRoutine, {kit.Series(cond), kit.Const(50), kit.Text("买")});
    EXPECT_EQ(50, constantPrice[0].value);
    EXPECT_EQ(0, constantPrice[1].value) << "unmarked bars keep the condition's value";
    EXPECT_EQ(INV, constantPrice[2].value);
    EXPECT_EQ(50, constantPrice[3].value);
    EXPECT_EQ("买", constantPrice[3].text);
    EXPECT_EQ(kDrawTextAt, constantPrice[3].kind);
    EXPECT_EQ(0, constantPrice[3].number) << "number 0 when absent";

    // With a constant condition the validity of the price decides instead: a constant 0 still
    // marks bars 0 to 2, and bar 3 drops out because its price is invalid. That is the reverse of
    // the two-series case above.
    auto constantFalse = Draw(&DrawTextRoutine, {kit.Const(0), kit.Series(price), kit.Text("t"), kit.Const(4)});
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(constantFalse[i].marked) << "a constant condition is not tested";
    EXPECT_FALSE(constantFalse[3].marked);
    EXPECT_EQ(4, constantFalse[0].number);

    // With neither condition nor price a series there is no bar count to size the result by, so
    // the scalar is invalid and no element array is made.
    FormulaSeries none;
    EXPECT_EQ(INV, kit.Run(&DrawTextRoutine, {kit.Const(1), kit.Const(2), kit.Text("t")}, none));
    EXPECT_EQ(nullptr, none.elements);

    // A mark needs a condition whose integer part is not zero and a valid number. Bar 1 fails the
    // first test, bar 2 the second. The two decimals turn 4 into 4.00, and the fifth argument ends
    // up as the record's number.
    auto numbers = Draw(&DrawNumberRoutine, {kit.Series({1, 0.5, 1, 1}), kit.Series(price), kit.Series({1.25, 2, INV, 4}),
                                             kit.Const(2), kit.Const(9)});
    EXPECT_EQ("1.25", numbers[0].text);
    EXPECT_EQ("4.00", numbers[3].text) << "marked by its condition whatever its price";
    EXPECT_FALSE(numbers[1].marked) << "integer truth: 0.5 is false";
    EXPECT_FALSE(numbers[2].marked) << "the number must be valid";
    EXPECT_EQ(9, numbers[0].number);
    auto wide = Draw(&DrawNumberRoutine, {kit.Series({1}), kit.Series({1}), kit.Const(1.0 / 3), kit.Const(1e9)});
    EXPECT_EQ("0.333333333333333", wide[0].text) << "decimals clamped to 15";
}

TEST_F(DrawingRoutines, PolyLineVertLinePartLine) {
    const Values price = {10, INV, 12, 13};
    // Here a constant condition does count, unlike for DRAWTEXT: 0 switches the whole line off,
    // and 1 marks each bar with a valid price.
    auto off = Draw(&PolyLineRoutine, {kit.Const(0), kit.Series(price)});
    for (const Bar& b : off) EXPECT_FALSE(b.marked);
    auto on = Draw(&PolyLineRoutine, {kit.Const(1), kit.Series(price)});
    EXPECT_TRUE(on[0].marked && !on[1].marked && on[2].marked && on[3].marked);
    EXPECT_EQ(kDrawPolyLine, on[2].kind);
    EXPECT_EQ(12, on[2].value);

    kit.SetBarSeries(kSeriesClose, {5, 6, 7, 8});
    // Six conditions meet four closes, so the result has four bars. The condition is cut to an
    // integer before the test: 0.5 becomes 0 and is false, -1.5 becomes -1 and is true. The value
    // of a marked bar is its close, hence 6 at bar 1.
    auto vert = Draw(&VertLineRoutine, {kit.Series({0.5, 1, -1.5, 0, 1, 1})}, kSeriesDrawing | kSeriesVerticalLine);
    ASSERT_EQ(4u, vert.size()) << "the smaller of the condition's and the bars' counts";
    EXPECT_FALSE(vert[0].marked) << "0.5 has no integer truth";
    EXPECT_TRUE(vert[1].marked && vert[2].marked && !vert[3].marked);
    EXPECT_EQ(6, vert[1].value);
    EXPECT_EQ(kDrawVertLine, vert[2].kind);

    auto part = Draw(&PartLineRoutine, {kit.Const(1), kit.Series({1, 2, 3, INV, 5})});
    // The first parameter is 2 where no valid price comes just before the bar and 1 where one
    // does. The invalid price at bar 3 breaks the line, so bar 4 opens a new part with 2 again.
    // The -1 stands for an unmarked bar.
    const int flags[] = {2, 1, 1, -1, 2};
    for (int i = 0; i < 5; ++i) EXPECT_EQ(flags[i], part[i].marked ? part[i].p1 : -1) << i;
    EXPECT_EQ(2, part[2].number) << "the previous price";
    EXPECT_EQ(kDrawPartLine, part[4].kind);
}

TEST_F(DrawingRoutines, SticksAndRegions) {
    const Values cond = {1, 1, 1, 0};
    // Both prices are constants, yet the two ends change places at the first bar: bar 0 has value
    // 20 and number 10, bar 1 has value 10 and number 20. A change to how the ends are stored must
    // keep this difference. The width 2 is stored as 20.
    auto sticks = Draw(&StickLineRoutine, {kit.Series(cond), kit.Const(10), kit.Const(20), kit.Const(2), kit.Const(0)});
    EXPECT_EQ(20, sticks[0].value);
    EXPECT_EQ(10, sticks[0].number);
    EXPECT_EQ(10, sticks[1].value);
    EXPECT_EQ(20, sticks[1].number);
    EXPECT_EQ(20, sticks[1].p1) << "width in tenths";
    EXPECT_EQ(0, sticks[1].p2);
    EXPECT_EQ(kDrawStick, sticks[1].kind);
    EXPECT_FALSE(sticks[3].marked);

    // With two price series a bar is marked if its condition holds and both prices are valid, so
    // bar 1 fails on the first series and bar 2 on the second.
    auto region = Draw(&FillRgnRoutine, {kit.Series(cond), kit.Series({1, INV, 3, 4}), kit.Series({5, 6, INV, 8})});
    EXPECT_TRUE(region[0].marked && !region[1].marked && !region[2].marked);
    EXPECT_EQ(kDrawFillRegion, region[0].kind);
    EXPECT_EQ(5, region[0].number);
    // With one constant price the series supplies the value and the constant the number. The
    // condition alone marks the bar, so bar 0 carries a record together with an invalid value.
    auto oneSeries = Draw(&FillRgnRoutine, {kit.Series(cond), kit.Const(9), kit.Series({INV, 6, 7, 8})});
    EXPECT_TRUE(oneSeries[0].marked) << "the series' value is not tested";
    EXPECT_EQ(INV, oneSeries[0].value);
    EXPECT_EQ(9, oneSeries[1].number);
    FormulaSeries none;
    EXPECT_EQ(INV, kit.Run(&StickLineRoutine, {kit.Const(1), kit.Const(1), kit.Const(2), kit.Const(1), kit.Const(0)}, none));
}

TEST_F(DrawingRoutines, BackgroundBandAndHorizontalLine) {
    FormulaSeries gbk;
    // Draw can't be used here, because it insists on the series marker and this routine answers
    // the invalid scalar even when it has filled the series. The bars are read from the result
    // directly.
    EXPECT_EQ(INV, kit.Run(&DrawGbkRoutine, {kit.Series({1, 0, 1}), kit.Series({4, 5, 6}), kit.Const(0x123456), kit.Const(3)}, gbk));
    auto bg = BarsOf(gbk);
    ASSERT_EQ(3u, bg.size());
    EXPECT_TRUE(bg[0].marked && !bg[1].marked && bg[2].marked) << "records although the scalar is invalid";
    EXPECT_EQ(6, bg[2].value);
    // The colour is split from the low byte up: 0x123456 gives 0x56, 0x34 and 0x12 in the three
    // parameters.
    EXPECT_EQ(0x56, bg[2].p1);
    EXPECT_EQ(0x34, bg[2].p2);
    EXPECT_EQ(0x12, bg[2].p3);
    EXPECT_EQ(3, bg[2].number);

    // A record at bar i joins the bar with the one before it. At bar 1 the number is the first
    // series' previous value, 1, and the text holds both colours and the second series' values at
    // bars 0 and 1, 4 and 5. The colours keep 24 bits, so 0x1FF0000 prints as 0xFF0000.
    auto band = Draw(&DrawBandRoutine, {kit.Series({1, 2, 3, INV}), kit.Const(0x1FF0000), kit.Series({4, 5, 6, 7}), kit.Const(255)});
    EXPECT_FALSE(band[0].marked) << "bar 0 never carries a record";
    EXPECT_EQ(1, band[0].value);
    EXPECT_EQ("0xFF0000 0x0000FF 4.000000 5.000000", band[1].text);
    EXPECT_EQ(1, band[1].p1);
    EXPECT_EQ(1, band[1].number);
    EXPECT_TRUE(band[3].marked);
    EXPECT_EQ(0, band[3].p1) << "an invalid neighbour: band flag 0 and no text";
    EXPECT_EQ("", band[3].text);

    // The starts at bars 0 and 2 share the end at bar 3 and get lengths 3 and 1. The start at bar
    // 4 finds no end: it keeps its price but gets no record, and bar 5 is left at its initial
    // invalid value.
    auto line = Draw(&HoriLineRoutine, {kit.Series({1, 0, 1, 0, 1, 0}), kit.Series({10, 11, 12, 13, 14, 15}),
                                        kit.Series({0, 0, 0, 1, 0, 0}), kit.Const(2)});
    EXPECT_EQ(3, line[0].p1);
    EXPECT_EQ(10, line[0].number);
    EXPECT_EQ(2, line[0].p3);
    EXPECT_EQ(1, line[2].p1);
    EXPECT_EQ(kDrawHorizLine, line[2].kind);
    EXPECT_FALSE(line[4].marked) << "no end after it";
    EXPECT_EQ(14, line[4].value);
    EXPECT_EQ(INV, line[5].value) << "the scan stopped";
}

TEST_F(DrawingRoutines, PositionedTexts) {
    kit.SetBarSeries(kSeriesLow, {1, 2, 3, 4, 5});
    // The value and the record are placed independently: the second and the last bar get a value,
    // while the record hangs on bar 2, where the condition holds and the value stays invalid.
    // Positions are stored in tenths, cut toward zero, one byte each: 123 gives 12 and -45 gives
    // -4.
    auto abs = Draw(&DrawTextAbsRoutine, {kit.Series({0, 0, 1, 0, 0}), kit.Const(123), kit.Const(-45), kit.Text("标题")});
    EXPECT_EQ((Values{INV, 3, INV, INV, 3}), (Values{abs[0].value, abs[1].value, abs[2].value, abs[3].value, abs[4].value}));
    EXPECT_EQ(kDrawTextAbs, abs[2].kind);
    EXPECT_EQ(12, abs[2].p2);
    EXPECT_EQ(static_cast<uint8_t>(-4), abs[2].p3);
    EXPECT_EQ("标题", abs[2].text);
    // The relative form stores its position undivided, again in one byte: 300 - 256 leaves 44.
    auto rel = Draw(&DrawTextRelRoutine, {kit.Series({1}), kit.Const(300), kit.Const(7), kit.Text("r")});
    EXPECT_EQ(kDrawTextRel, rel[0].kind);
    EXPECT_EQ(44, rel[0].p2);
    EXPECT_EQ(3, rel[0].value) << "the one bar is both the second and the last";

    struct Case { double number; const char* text; };
    // The number is rounded to two decimals, and the decimals are dropped when both are zero:
    // 2.999 rounds to 3.00 and prints as 3, while 3.05 keeps its digits. An invalid number prints
    // as 0.
    for (const Case& c : {Case{-3.456, "a-3.46b"}, Case{2.999, "a3b"}, Case{3.05, "a3.05b"}, Case{3.004, "a3b"},
                          Case{0.07, "a0.07b"}, Case{INV, "a0b"}}) {
        auto ex = Draw(&DrawTextExRoutine, {kit.Series({1}), kit.Const(10), kit.Const(20), kit.Text("a"), kit.Const(c.number), kit.Text("b")});
        EXPECT_EQ(c.text, ex[0].text) << c.number;
        EXPECT_EQ(kDrawTextEx, ex[0].kind);
        EXPECT_EQ(1, ex[0].p2);
        EXPECT_EQ(2, ex[0].p3);
    }
    // The record sits on bar 0, yet its text shows 2.50, taken from bar 1 of the number series,
    // and not the 1 at its own bar.
    auto lastOfSeries = Draw(&DrawTextExRoutine, {kit.Series({1, 1}), kit.Const(0), kit.Const(0), kit.Text(""),
                                                  kit.Series({1, 2.5}), kit.Text("%")});
    EXPECT_EQ("2.50%", lastOfSeries[0].text) << "the number is the last element of a series";

    // The three texts are joined with @ signs. The number between them is stored in tenths, 1.5 as
    // 15, but the positions 5 and 6 are kept as given, unlike those of DRAWTEXTEX.
    auto web = Draw(&SetWebUrlRoutine, {kit.Series({1, 0}), kit.Const(5), kit.Const(6), kit.Text("a"), kit.Text("b"),
                                        kit.Const(1.5), kit.Text("c")});
    EXPECT_EQ(kDrawWebUrl, web[0].kind);
    EXPECT_EQ("a@b@c", web[0].text);
    EXPECT_EQ(15, web[0].number);
    EXPECT_EQ(5, web[0].p2);
    EXPECT_EQ(6, web[0].p3);

    // When x is a series too, the arguments shift their meaning: x becomes the price and the third
    // argument the text, so the fourth is not what gets drawn.
    auto asText = Draw(&DrawTextAbsRoutine, {kit.Series({1, 0}), kit.Series({7, 8}), kit.Text("y"), kit.Text("t")});
    EXPECT_EQ(kDrawTextAt, asText[0].kind) << "condition and x both series: placed as DRAWTEXT";
    EXPECT_EQ("y", asText[0].text);
    EXPECT_EQ(8, asText[1].value);

    FormulaSeries none;
    EXPECT_EQ(INV, kit.Run(&DrawTextAbsRoutine, {kit.Const(1), kit.Series({1}), kit.Const(1), kit.Text("t")}, none));
    // A series condition is not enough without bars: an empty low series leaves the source with a
    // bar count of 0, and the scalar is invalid.
    RoutineKit noBars(0);
    noBars.SetBarSeries(kSeriesLow, {});
    EXPECT_EQ(INV, noBars.Run(&DrawTextAbsRoutine, {noBars.Series({1}), noBars.Const(1), noBars.Const(1), noBars.Text("t")}, none));
}

TEST_F(DrawingRoutines, FailureScalarsAndStatus) {
    // minimum is the argument count below which a routine reports status 0, and nodes is how many
    // it needs to draw. Where the two are equal, the second half of the loop is skipped.
    struct Case { FormulaRoutine routine; int minimum; int nodes; double failure; const char* name; };
    const Case cases[] = {
        {&DrawIconRoutine, 3, 3, 0, "DRAWICON"},     {&DrawLineRoutine, 2, 5, 0, "DRAWLINE"},
        {&DrawTextRoutine, 3, 3, 0, "DRAWTEXT"},     {&PolyLineRoutine, 1, 2, INV, "POLYLINE"},
        {&StickLineRoutine, 2, 5, 0, "STICKLINE"},   {&DrawNumberRoutine, 4, 4, 0, "DRAWNUMBER"},
        {&FillRgnRoutine, 2, 3, 0, "FILLRGN"},       {&DrawGbkRoutine, 2, 4, 0, "DRAWGBK"},
        {&PartLineRoutine, 2, 2, INV, "PARTLINE"},   {&DrawBandRoutine, 4, 4, INV, "DRAWBAND"},
        {&VertLineRoutine, 1, 1, INV, "VERTLINE"},   {&HoriLineRoutine, 4, 4, 0, "HORILINE"},
        {&DrawTextAbsRoutine, 2, 4, 0, "DRAWTEXTABS"}, {&DrawTextRelRoutine, 2, 4, 0, "DRAWTEXTREL"},
        {&DrawTextExRoutine, 2, 6, 0, "DRAWTEXTEX"}, {&SetWebUrlRoutine, 2, 7, 0, "SETWEBURL"},
    };
    for (const Case& c : cases) {
        std::vector<ExprNode*> args;
        // One argument short of the minimum: for POLYLINE that is an empty list, for DRAWLINE a
        // single series.
        for (int i = 0; i < c.minimum - 1; ++i) args.push_back(kit.Series({1, 2}));
        FormulaSeries result;
        int status = -1;
        EXPECT_EQ(c.failure, kit.Run(c.routine, args, result, &status)) << c.name;
        EXPECT_EQ(0, status) << c.name << ": too few arguments";
        EXPECT_EQ(nullptr, result.elements) << c.name;
        // One more argument reaches the minimum exactly. The count check now passes and the status
        // stays -1, but a required node is still absent, so the same failure scalar comes back.
        // DRAWLINE with 2 of its 5 arguments answers 0 this way.
        if (c.nodes > c.minimum) {
            args.push_back(kit.Series({1, 2}));
            status = -1;
            EXPECT_EQ(c.failure, kit.Run(c.routine, args, result, &status)) << c.name << ": a required node missing";
            EXPECT_EQ(-1, status) << c.name;
        }
    }
}

TEST_F(DrawingRoutines, EveryRoutineOverRandomArgumentsLeavesNoRecordBehind) {
    const FormulaRoutine routines[] = {
        &DrawIconRoutine, &DrawLineRoutine, &DrawTextRoutine, &PolyLineRoutine, &StickLineRoutine,
        &DrawNumberRoutine, &FillRgnRoutine, &DrawGbkRoutine, &PartLineRoutine, &DrawBandRoutine,
        &VertLineRoutine, &HoriLineRoutine, &DrawTextAbsRoutine, &DrawTextRelRoutine, &DrawTextExRoutine,
        &SetWebUrlRoutine, &StrOutRoutine, &NumToStrRoutine, &DateToStrRoutine, &PlaySoundRoutine, &PowRoutine,
        &ZigRoutine, &PeakRoutine, &PeakBarsRoutine, &TroughRoutine, &TroughBarsRoutine, &CapitalRoutine,
        &DynaInfoRoutine, &FinanceRoutine, &ZhangDieFuDuRoutine, &HuanShouLvRoutine, &ZhengDangFuDuRoutine,
        &BetweenShiChangBiLiRoutine, &BkVolRoutine, &BkDealRoutine, &BkZhangDieFuDuRoutine, &BkLingZhangRoutine,
        &BkNumRoutine, &IndexCloseRoutine,
    };
    // PLAYSOUND is among the routines, so its hooks are replaced by ones that do nothing. The
    // table is static because its address is handed over and has to stay valid until the hooks are
    // removed.
    static const SoundAlertHooks silent = {[](const char*) {}, []() -> DWORD { return 0; }};
    InstallSoundAlertHooks(&silent);
    // A fixed seed gives the same sequence in each run, so the round number in a failure message
    // is enough to find the arguments again.
    std::mt19937 random(201);
    for (int round = 0; round < 3000; ++round) {
        RoutineKit k(static_cast<int32_t>(random() % 8));
        const int bars = static_cast<int>(random() % 8);
        Values lows;
        // About one bar in five is invalid and the others lie between 1 and 9. Bar counts run from
        // 0 to 7, so a source with no bars comes up as well.
        for (int i = 0; i < bars; ++i) lows.push_back(random() % 5 ? 1.0 + random() % 9 : INV);
        k.SetBarSeries(kSeriesLow, lows);
        k.SetBarSeries(kSeriesClose, lows);
        std::vector<ExprNode*> args;
        const int count = static_cast<int>(random() % 8);
        for (int a = 0; a < count; ++a) {
            // About a quarter of the arguments are constants, a quarter texts and half series.
            // Kinds and counts ignore what the routine expects, so texts land where numbers belong
            // and lists come out too short or too long.
            const unsigned pick = random() % 4;
            if (pick == 0) {
                args.push_back(k.Const(random() % 3 == 0 ? INV : static_cast<double>(random() % 5) - 1.5));
            } else if (pick == 1) {
                args.push_back(k.Text(random() % 2 ? "text" : ""));
            } else {
                Values v;
                // The length, 0 to 8, is drawn apart from the bar count and from the other
                // arguments, so routines must cope with series of unequal or zero length.
                const int n = static_cast<int>(random() % 9);
                for (int i = 0; i < n; ++i) v.push_back(random() % 4 == 0 ? INV : static_cast<double>(random() % 7) - 2);
                args.push_back(k.Series(v));
            }
        }
        FormulaRoutine routine = routines[random() % std::size(routines)];
        // Declared after k, so it is destroyed first, while the source it points to still exists.
        FormulaSeries result;
        result.dataSource = &k.source;
        int status = -1;
        const double v = k.Run(routine, args, result, &status);
        // The outcome itself is not predicted, just that no infinity or NaN escapes. kInvalidValue
        // is an ordinary finite number and passes.
        ASSERT_TRUE(std::isfinite(v)) << round;
        for (int32_t i = 0; i < result.count; ++i) ASSERT_TRUE(std::isfinite(result.elements[i].value)) << round;
    }
    // The hooks and the alert state are global to the process, so they are put back for the tests
    // that follow.
    InstallSoundAlertHooks(nullptr);
    ResetSoundAlertState();
}

}  // namespace
