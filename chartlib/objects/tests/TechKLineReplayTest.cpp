// Scrolling, drag zoom and history replay of the K-line figure, and its interval statistics
// into plain controls and the packed record.
#include <windows.h>
#include <commctrl.h>
#include <gtest/gtest.h>
#include <cstring>
#include <ctime>
#include <string>
#include "KLineFigureFixture.h"
#include "chartlib/objects/IntervalRecord.h"
#include "chartlib/settings/MainDataObject.h"

// Drives the K-line figure's view from outside, through zoom, drag, scroll and replay calls, and
// compares the resulting unit width, first bar, slots and scale with values worked out by hand.
// The replay tests also follow how entering and leaving replay resizes the series' lines and
// computes them again. The statistics tests set a selection or a pair of dates, let the figure sum
// up those bars, and read the result from window controls or from a packed record. Layout state
// lives in the figure, so steps within a test build on one another and their order matters.
TEST(KLineZoom, DragZoomIsRefusedAboveTheLargestUnitAndWhenUnchanged)
{
    FigureRig rig(300, 6);
    const int shown = rig.figure->VisibleEnd() - rig.figure->firstVisible;
    FigureSelection request;
    request.kind = 3;
    // A zoom drag is given as total pixels over the bars in view, so the unit grows by the value
    // divided by that count. With 194 bars showing, 75 * 194 = 14550 pixels would lead from 6 to
    // 81, one above the limit of 80.
    request.value = (81.0f - 6.0f) * shown;
    EXPECT_EQ(rig.figure->OnZoomRequest(&request), 0);
    EXPECT_EQ(rig.figure->unitWidth, 6.0f);
    request.value = 0;
    EXPECT_EQ(rig.figure->DragZoom(&request), 0);
    // The refused requests left the view alone, so the count taken at the start still converts
    // correctly. The limit of 80 itself is accepted and leaves 1168 / 80 = 14 bars in view.
    request.value = (80.0f - 6.0f) * shown;
    EXPECT_EQ(rig.figure->DragZoom(&request), 1);
    EXPECT_EQ(rig.figure->unitWidth, 80.0f);
    EXPECT_EQ(rig.figure->visibleCount, (1170 - 2) / 80);
}

// A drag of kind 4 holds the right edge: the last slot sits exactly on the plot's right side and
// the others are counted back from it, 10 pixels each.
TEST(KLineZoom, DragZoomFromTheRightKeepsTheRightEnd)
{
    FigureRig rig(300, 6);
    DisplayGuard::SetOptions(0x20);
    const int shown = rig.figure->VisibleEnd() - rig.figure->firstVisible;
    FigureSelection request;
    request.kind = 4;
    request.value = 4.0f * shown;  // to 10 pixels a bar
    request.index = 250;
    ASSERT_EQ(rig.figure->DragZoom(&request), 1);
    EXPECT_EQ(rig.figure->unitWidth, 10.0f);
    const int visible = rig.figure->visibleCount;
    EXPECT_EQ(rig.figure->barSlots[static_cast<size_t>(visible - 1)].x, static_cast<float>(rig.figure->plotRect.right));
    EXPECT_EQ(rig.figure->barSlots[0].x, static_cast<float>(rig.figure->plotRect.right - (visible - 1) * 10));
    // The index is an exclusive end. With 116 bars in view the first is 250 - 116 = 134 and the
    // last 249, while the cursor goes to 250.
    EXPECT_EQ(rig.figure->firstVisible, 250 - visible);
    EXPECT_EQ(rig.figure->cursorIndex, 250);
}

TEST(KLineZoom, SlotDragsStayWithinTheAllowedFirstBars)
{
    FigureRig rig(300, 6);
    const uint8_t scroll = 17;
    rig.figure->OnScrollNotify(&rig.host, 2, &scroll);
    ASSERT_EQ(rig.figure->firstVisible, 2);
    const int x5 = static_cast<int>(rig.figure->barSlots[5].x), x10 = static_cast<int>(rig.figure->barSlots[10].x);
    // A drag between slots shifts the first bar by start slot minus end slot: 2 + 5 - 10 = -3 is
    // refused and changes nothing, while the opposite drag gives 2 + 10 - 5 = 7.
    EXPECT_EQ(rig.figure->OnDrag(1, x5, 300, x10, 300, nullptr), 0) << "first bar would be -3";
    EXPECT_EQ(rig.figure->firstVisible, 2);
    EXPECT_EQ(rig.figure->OnDrag(1, x10, 300, x5, 300, nullptr), 1);
    EXPECT_EQ(rig.figure->firstVisible, 7);
    EXPECT_EQ(rig.figure->OnDrag(1, x5, 300, x5, 300, nullptr), 0) << "same slot";
    // Near the end: at most min(count, first + visible) - 3.
    rig.figure->OnScrollNotify(&rig.host, 300 - rig.figure->visibleCount, &scroll);
    const int first = rig.figure->firstVisible;
    const int farX = static_cast<int>(rig.figure->barSlots[static_cast<size_t>(rig.figure->visibleCount - 1)].x);
    // Dragging the last slot onto slot 0 asks for a first bar of first + visible - 1 = 299. The
    // limit here is 300 - 3 = 297, so the drag is refused outright and not cut down to the limit.
    EXPECT_EQ(rig.figure->OnDrag(1, farX, 300, static_cast<int>(rig.figure->barSlots[0].x), 300, nullptr), 0);
    EXPECT_EQ(rig.figure->firstVisible, first);
}

// The scale ends are kept in steps, not in prices: the value span divided by the plot height gives
// the step, and each end is its value over that step. For a height of 400, 9000..13000 would give
// a step of 10 and ends at 900 and 1300. One pixel of drag therefore moves an end by exactly 1.
TEST(KLineZoom, VerticalDragsMoveTheScaleEnds)
{
    FigureRig rig(300, 6);
    rig.series->Evaluate(0, 300);
    ASSERT_EQ(rig.figure->SetScaleFromRange(9000, 13000, 5), 1);
    const double step = 4000.0 / rig.figure->PlotHeight();
    EXPECT_DOUBLE_EQ(rig.figure->valueStep, step);
    EXPECT_NE(rig.figure->dragSpan, 0);
    const float top = rig.figure->scaleTop, bottom = rig.figure->scaleBottom;
    EXPECT_FLOAT_EQ(top, static_cast<float>(9000 / step));
    EXPECT_FLOAT_EQ(bottom, top + rig.figure->PlotHeight());
    FigureSelection request;
    request.kind = 2;
    // The same x at both ends makes the drag purely vertical.
    const int x = static_cast<int>(rig.figure->barSlots[3].x);
    rig.figure->OnDrag(1, x, 300, x, 320, &request);  // 20 pixels down: code 8
    EXPECT_FLOAT_EQ(rig.figure->scaleTop, top + 20);
    EXPECT_FLOAT_EQ(rig.figure->scaleBottom, bottom + 20);
    request.kind = 9;  // the other end only: code 11
    rig.figure->OnDrag(1, x, 300, x, 310, &request);
    // The moves add up: this end has gone 20 and then 10, the other stays at 20 from the first
    // drag.
    EXPECT_FLOAT_EQ(rig.figure->scaleTop, top + 30);
    EXPECT_FLOAT_EQ(rig.figure->scaleBottom, bottom + 20);
    // Code 11 is accepted for a drag but not for setting the scale from a range.
    EXPECT_EQ(rig.figure->SetScaleFromRange(9000, 13000, 11), 0);
}

// Walks one replay from start to finish. Steps beyond either end are cut to the last possible
// position, and leaving the replay restores the width of 40 that was saved on entry.
TEST(KLineReplay, StepsStopAtTheEndsAndTheUnitComesBack)
{
    FigureRig rig(300, 12);  // 40 pixels a bar
    ASSERT_EQ(rig.figure->unitWidth, 40.0f);
    const uint8_t scroll = 17;
    rig.figure->OnScrollNotify(&rig.host, 300 - rig.figure->visibleCount, &scroll);
    const int end = rig.figure->VisibleEnd();
    ASSERT_EQ(end, 300);
    rig.figure->cursorIndex = 299;  // the cursor on the last bar does not pull the layout there
    rig.figure->BeginReplay();
    EXPECT_TRUE(rig.figure->IsInReplay());
    // The former width is kept as the raw bits of the float in an integer field, so the expected
    // word is built with memcpy; a cast would give the number 40 instead.
    EXPECT_EQ(rig.figure->reserved, [] {
        const float unit = 40;
        uint32_t word;
        std::memcpy(&word, &unit, 4);
        return word;
    }());
    EXPECT_EQ(rig.figure->GetReplayLast(), end);
    EXPECT_EQ(rig.figure->unitWidth, 6.0f) << "zoom index 6";
    EXPECT_EQ(rig.figure->firstVisible, 0);
    rig.figure->ReplayStep(10);
    EXPECT_EQ(rig.figure->GetReplayFirst(), 10);
    rig.figure->SetCursor(299, &rig.host, nullptr);  // a pushed quote's cursor on a hidden bar
    EXPECT_EQ(rig.figure->firstVisible, 0) << "the replay keeps its scroll position";
    rig.figure->ReplayStep(100000);
    // An oversized step stops where the replay's own span still fits before the end bar, and the
    // view stops with its last slot on that bar.
    EXPECT_EQ(rig.figure->GetReplayFirst(), end - rig.figure->replayWord2);
    EXPECT_EQ(rig.figure->replayWord4, end - rig.figure->visibleCount);
    // Emptied so that the next check sees just the redraws of the following step.
    rig.host.redrawn.clear();
    rig.figure->ReplayStep(5);
    EXPECT_TRUE(rig.host.redrawn.empty()) << "nothing more past the end";
    rig.figure->ReplayStep(-100000);
    EXPECT_EQ(rig.figure->GetReplayFirst(), 0);
    EXPECT_EQ(rig.figure->firstVisible, 0) << "bar 0 first";
    // Dates by offset from the replay's first bar.
    rig.data.bars[7].date = 20110315;
    ChartDate date;
    ASSERT_TRUE(rig.figure->GetReplayBarDate(7, &date));
    EXPECT_EQ(date.month, 3);
    // The replay starts at bar 0 here, so offset 7 is bar 7. The 14th is no exact match for it,
    // but one day away and nearest.
    EXPECT_EQ(rig.figure->FindNearestByDate(20110314), 7);
    rig.figure->EndReplay();
    EXPECT_FALSE(rig.figure->IsInReplay());
    EXPECT_EQ(rig.figure->unitWidth, 40.0f);
    EXPECT_EQ(rig.figure->GetReplayLast(), 0);
}

namespace {

// Records the order of the resizes, which leave the lines without values, and the
// recalculations that give them their values again.
class ReplayLogSeries : public ScriptedSeries {
public:
    using ScriptedSeries::ScriptedSeries;
    // Together with Recalculate this writes one letter per call. If the log ends in r, no resize
    // came after the last calculation to wipe the values.
    void Resize(int count) override
    {
        ScriptedSeries::Resize(count);
        log.push_back('z');
    }
    int Recalculate(int first, int count) override
    {
        log.push_back('r');
        return ScriptedSeries::Recalculate(first, count);
    }
    std::string log;
};

}  // namespace

TEST(KLineReplay, TheLinesAreComputedAfterTheResizesAndTheEndShowsTheSameBarsAsBefore)
{
    FigureRig rig(300, 12);  // 40 pixels a bar
    // Handed to the figure and not deleted here. The rig's pointer is moved along, because the
    // series it named before is no longer the figure's.
    auto* series = new ReplayLogSeries(rig.figure.get());
    series->name = "KLINE";
    rig.figure->ReplaceSeries(series, &rig.host);
    rig.series = series;
    const uint8_t scroll = 17;
    rig.figure->OnScrollNotify(&rig.host, 300 - rig.figure->visibleCount, &scroll);
    const int shown = rig.figure->visibleCount;
    ASSERT_EQ(rig.figure->VisibleEnd(), 300);

    // Drops the calls made during the set-up, so the log covers BeginReplay alone.
    series->log.clear();
    rig.figure->BeginReplay();
    ASSERT_NE(series->log.find('z'), std::string::npos);
    EXPECT_EQ(series->log.back(), 'r') << "the lines of the replay's bars keep their values";
    // The calculation must span bars 0 to 300, not just those in view, since the replay will
    // scroll through the rest.
    EXPECT_EQ(series->recalculated.back().a, 0);
    EXPECT_EQ(series->recalculated.back().b, 300);
    ASSERT_GT(rig.figure->visibleCount, shown) << "the replay's bars are narrower";
    // Moves the replay away from its start, so that coming back to the last bars afterwards is a
    // real change of position.
    rig.figure->ReplayStep(120);

    series->log.clear();
    series->evaluated.clear();
    rig.figure->EndReplay();
    ASSERT_NE(series->log.find('z'), std::string::npos);
    EXPECT_EQ(series->log.back(), 'r') << "the indicator lines come back";
    EXPECT_EQ(series->recalculated.back().a, 0);
    EXPECT_EQ(series->recalculated.back().b, 300);
    // The same last bars at the width of before, evaluated over what shows.
    EXPECT_EQ(rig.figure->visibleCount, shown);
    // At 40 pixels a bar 29 bars fit, so the view returns to 271 and the last evaluation covers
    // 271 up to 300.
    EXPECT_EQ(rig.figure->firstVisible, 300 - shown);
    ASSERT_FALSE(series->evaluated.empty());
    EXPECT_EQ(series->evaluated.back().a, 300 - shown);
    EXPECT_EQ(series->evaluated.back().b, 300);
    EXPECT_FALSE(rig.host.redrawn.empty());
}

namespace {

// 22 plain controls with date pickers at 20 and 21.
class StatsControls {
public:
    // The date picker class has to be registered before a window of it can be created, so the
    // common controls come first. The parent is a popup that is not shown.
    StatsControls()
    {
        INITCOMMONCONTROLSEX icc{sizeof(icc), ICC_DATE_CLASSES};
        ::InitCommonControlsEx(&icc);
        parent = ::CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 100, 100, NULL, NULL, nullptr, nullptr);
        for (int i = 0; i < 22; ++i)
            list.push_back(::CreateWindowExA(0, i >= 20 ? DATETIMEPICK_CLASSA : "STATIC", "", WS_CHILD, 0, 0, 90,
                                             20, parent, NULL, nullptr, nullptr));
    }
    // Destroying the parent also destroys its 22 child windows, so the list needs no clean-up of
    // its own.
    ~StatsControls() { ::DestroyWindow(parent); }
    std::string Text(int i) const
    {
        char text[128] = {};
        ::GetWindowTextA(list[static_cast<size_t>(i)], text, sizeof(text));
        return text;
    }
    // Splits the number by decimal places: 20100103 becomes year 2010, month 1, day 3.
    void Pick(int i, int yyyymmdd)
    {
        SYSTEMTIME t{};
        t.wYear = static_cast<WORD>(yyyymmdd / 10000);
        t.wMonth = static_cast<WORD>(yyyymmdd / 100 % 100);
        t.wDay = static_cast<WORD>(yyyymmdd % 100);
        ::SendMessageA(list[static_cast<size_t>(i)], DTM_SETSYSTEMTIME, GDT_VALID, reinterpret_cast<LPARAM>(&t));
    }
    int Picked(int i) const
    {
        SYSTEMTIME t{};
        ::SendMessageA(list[static_cast<size_t>(i)], DTM_GETSYSTEMTIME, 0, reinterpret_cast<LPARAM>(&t));
        return t.wYear * 10000 + t.wMonth * 100 + t.wDay;
    }
    HWND parent;
    std::vector<HWND> list;
};

// 20 bars on every other day of January 2010, with the given amounts.
void StatsBars(FigureRig& rig)
{
    for (int i = 0; i < 20; ++i) {
        BarRecord& b = rig.data.bars[static_cast<size_t>(i)];
        // Resets the whole record first, so flags and attachments from the rig's own bars do not
        // leak into the sums.
        b = BarRecord{};
        // Whole-number division gives the days 1, 2, 4, 5, 7, 8 and so on, which leaves the 3rd,
        // 6th and 9th without a bar for the date lookups.
        b.date = 20100101 + (i * 3 / 2);
        b.open = 10000 + i * 10;
        b.close = b.open + 50;
        // Bar 7 gets the one outstanding high, 10120 + 600 = 10720, and bar 12 the outstanding
        // low, 10120 - 400 = 9720, so both extremes lie inside the range and not at its ends.
        b.high = b.close + 100 + (i == 7 ? 500 : 0);
        b.low = b.open - 100 - (i == 12 ? 300 : 0);
        b.volume = 1000 + i;
        b.amount = 25000;
    }
    rig.Deliver();
}

// A selection is stored as a bar count and its last bar, not as first and last: bars 5 to 14
// become the value 10 and the index 14.
void Select(FigureRig& rig, int first, int last)
{
    rig.figure->selection.kind = 1;
    rig.figure->selection.value = static_cast<float>(last - first + 1);
    rig.figure->selection.index = static_cast<float>(last);
}

}  // namespace

TEST(KLineStatistics, SelectionIntoTheControls)
{
    MainDataObject mainData;
    FigureRig rig(20, 6);
    StatsBars(rig);
    rig.series->shares = 200000;
    StatsControls controls;
    Select(rig, 5, 14);
    ASSERT_EQ(rig.figure->IntervalStats(controls.list), 1);
    EXPECT_EQ(controls.Text(19), "共10组数据");
    EXPECT_EQ(controls.Text(0), "10.05");
    EXPECT_EQ(controls.Text(1), "10.72") << "bar 7's high";
    EXPECT_EQ(controls.Text(14), "2010-01-11");
    EXPECT_EQ(controls.Text(2), "9.72") << "bar 12's low";
    EXPECT_EQ(controls.Text(3), "10.19");
    // Amounts are in thousands: 250000 of them make 250 million, shown as 2.50 of the unit of a
    // hundred million.
    EXPECT_EQ(controls.Text(5), "2.50亿") << "ten amounts of 25000";
    // Volumes 1005 to 1014 add up to 10095, and 10095 / 200000 gives the turnover of 5.048%.
    EXPECT_EQ(controls.Text(4), "10095");
    EXPECT_EQ(controls.Text(6), "200000");
    EXPECT_EQ(controls.Text(12), "5.048%");
    // From the first open to the last close: 10.19 - 10.05 = 0.14, and 0.14 / 10.05 = 1.39%.
    EXPECT_EQ(controls.Text(7), "1.39%");
    EXPECT_EQ(controls.Text(9), "0.14");
    // A selection also fills the pickers with the dates of its end bars, 5 and 14.
    EXPECT_EQ(controls.Picked(20), 20100108);
    EXPECT_EQ(controls.Picked(21), 20100122);
    // A first open of 0 gives no change and no amplitude; no volume, no weighted average.
    StatsControls second;
    rig.data.bars[5].open = 0;
    for (int i = 5; i <= 14; ++i)
        rig.data.bars[static_cast<size_t>(i)].volume = 0;
    ASSERT_EQ(rig.figure->IntervalStats(second.list), 1);
    EXPECT_EQ(second.Text(7), "");
    EXPECT_EQ(second.Text(8), "");
    EXPECT_EQ(second.Text(11), "");
    // The plain difference needs no division, so it is still shown: 10.19 less an open of 0.
    EXPECT_EQ(second.Text(9), "10.19");
}

TEST(KLineStatistics, PickedDatesUseTheBarBelowAndOutsideDatesClearTheTexts)
{
    MainDataObject mainData;
    FigureRig rig(20, 6);
    StatsBars(rig);
    StatsControls controls;
    ASSERT_EQ(rig.data.bars[1].date, 20100102);
    ASSERT_EQ(rig.data.bars[2].date, 20100104);
    // Each picked date without a bar falls back to the bar before it: the 3rd to bar 1 and the 6th
    // to bar 3, three bars in all.
    controls.Pick(20, 20100103);  // between bars 1 and 2
    controls.Pick(21, 20100106);  // between bars 3 and 4
    ASSERT_EQ(rig.figure->IntervalStatsText(controls.list), 1);
    EXPECT_EQ(controls.Text(13), "2010-01-02");
    EXPECT_EQ(controls.Text(16), "2010-01-05");
    EXPECT_EQ(controls.Text(19), "共3组数据");
    EXPECT_EQ(controls.Text(5), "7500万") << "no decimals for 万 here";
    EXPECT_EQ(controls.Picked(20), 20100103) << "the pickers are not written back";
    // Earlier than the first bar, so there is no bar below to fall back on. The call fails and
    // must also wipe the texts of the previous result.
    controls.Pick(20, 20091201);
    EXPECT_EQ(rig.figure->IntervalStatsText(controls.list), 0);
    EXPECT_EQ(controls.Text(0), "");
    EXPECT_EQ(controls.Text(19), "");
}

// Builds the expected bytes by hand at fixed offsets, so a change in field order, packing or width
// shows up even if the structure still compiles. Bytes not written here must be zero in the record
// too.
TEST(KLineStatistics, RecordOfTheSelectionByteForByte)
{
    FigureRig rig(20, 6);
    StatsBars(rig);
    rig.series->shares = 5e7;
    rig.data.key.type = 0x1100;
    std::memcpy(rig.data.key.code, "600000", 6);
    rig.data.bars[4].flags = 0x0080;  // a mark word is no price
    Select(rig, 4, 9);
    IntervalRecord record{};
    // With -1 as dates the range comes from the selection, and the dates are then filled in from
    // bars 4 and 9. The requester fields are input and must come back as -1.
    record.startDate = record.endDate = -1;
    record.requester[0] = record.requester[1] = -1;
    record.intervalKind = 1;
    ASSERT_EQ(rig.figure->FillIntervalRecord(&record), 1);

    uint8_t expected[109] = {};
    auto put32 = [&](size_t at, int32_t v) { std::memcpy(expected + at, &v, 4); };
    auto putD = [&](size_t at, double v) { std::memcpy(expected + at, &v, 8); };
    // Times in the record are seconds at local midnight. The daylight saving field of -1 leaves
    // that decision to mktime.
    auto midnight = [](int32_t d) {
        std::tm t{};
        t.tm_year = d / 10000 - 1900, t.tm_mon = d / 100 % 100 - 1, t.tm_mday = d % 100, t.tm_isdst = -1;
        return static_cast<int32_t>(std::mktime(&t));
    };
    const auto& bars = rig.data.bars;
    put32(0, bars[4].date);
    put32(4, bars[9].date);
    put32(8, -1);
    put32(12, -1);
    expected[24] = 1;
    std::memcpy(expected + 25, &rig.data.key, 8);
    put32(33, 6);
    put32(37, bars[4].open);
    put32(41, midnight(bars[4].date));
    put32(45, bars[7].high);
    put32(49, midnight(bars[7].date));
    // The strict comparison keeps the earliest bar when lows are equal. Here it stays at bar 4,
    // whose low is 10040 - 100 = 9940.
    int low = 4;
    for (int i = 4; i <= 9; ++i)
        if (bars[static_cast<size_t>(i)].low < bars[static_cast<size_t>(low)].low)
            low = i;
    put32(53, bars[static_cast<size_t>(low)].low);
    put32(57, midnight(bars[static_cast<size_t>(low)].date));
    put32(61, bars[9].close);
    put32(65, midnight(bars[9].date));
    // The reference is the close of bar 3, the bar just before the range.
    put32(69, bars[3].close);
    double volume = 0, closes = 0;
    for (int i = 4; i <= 9; ++i) {
        volume += bars[static_cast<size_t>(i)].volume;
        closes += bars[static_cast<size_t>(i)].close;
    }
    putD(73, 6 * 25000.0);
    putD(81, volume);
    putD(89, closes);
    putD(97, 5e7);
    EXPECT_EQ(std::memcmp(&record, expected, 109), 0);
    // Names the first differing offset, since memcmp alone does not say which field went wrong.
    for (size_t i = 0; i < 109; ++i)
        if (reinterpret_cast<const uint8_t*>(&record)[i] != expected[i]) {
            ADD_FAILURE() << "byte " << i;
            break;
        }
    // Dates in the request locate the range; an absent start uses the bar below.
    IntervalRecord byDate{};
    // The 3rd has no bar and falls back to bar 1, while the 10th is bar 6, so the count is 6 and
    // the reference is bar 0's close. The requested start date itself is left as given.
    byDate.startDate = 20100103;
    byDate.endDate = 20100110;
    ASSERT_EQ(rig.figure->FillIntervalRecord(&byDate), 1);
    EXPECT_EQ(+byDate.count, 6);
    EXPECT_EQ(+byDate.referenceClose, bars[0].close);
    EXPECT_EQ(+byDate.startDate, 20100103) << "dates from 2010 on stay";
    IntervalRecord early{};
    early.startDate = 20091231;
    early.endDate = 20100110;
    ASSERT_EQ(rig.figure->FillIntervalRecord(&early), 1);
    EXPECT_EQ(+early.startDate, bars[0].date) << "an early date becomes the first bar's";
    EXPECT_EQ(+early.referenceClose, bars[0].open) << "from bar 0: its open";
    // A start later than the end is refused instead of being swapped.
    IntervalRecord backwards{};
    backwards.startDate = 20100110;
    backwards.endDate = 20100104;
    EXPECT_EQ(rig.figure->FillIntervalRecord(&backwards), 0);
}
