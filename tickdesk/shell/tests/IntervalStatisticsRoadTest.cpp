// 区间统计 on the road a user walks: bars selected on the demo share's day K-line and the
// frame's 30275 open the K-line variant over the pane's own bars, whose painted figures are
// the pass's over the selected days; 阶段排名 hands the dates to 阶段排序. On the minute page
// the same command opens the tick variant, which takes the day's ticks.
#include "DemoProgramRoad.h"  // first: it brings the sockets header
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <cstring>
#include <string>
#include <vector>
#include "chartlib/objects/DrawTStockTrend.h"
#include "chartlib/objects/DrawTechKLine.h"
#include "chartlib/objects/IntervalRecord.h"
#include "chartlib/panes/CutStockTrend.h"
#include "platform/classlib/InProcessMessage.h"
#include "shared/market/CommNotify.h"
#include "tickdesk/frame/ActiveChildFrame.h"
#include "tickdesk/frame/ZqChildFrame.h"
#include "tickdesk/tools/AreaStatisticsDlg.h"
#include "tickdesk/tools/AreaTickExchange.h"
#include "tickdesk/tools/tests/ModalDriver.h"

namespace {

// Opens the statistics dialog by sending the menu commands to real demo pages and compares what it
// shows with figures worked out from the same data. The dialog is modal, so each test gives
// ModalDriver::During two functions: the second sends the command, and the first is called with
// the open window, returns false until it has what it wants, copies the results into locals and
// posts a cancel. The checks run after the dialog has gone. The tick tests also play the server,
// sending a built packet to the dialog before they read its figures.
std::string Caption(HWND window)
{
    char text[256] = {};
    ::GetWindowTextA(window, text, sizeof text);
    return text;
}

// Gives the date as year, month and day in one number, the form of BarRecord::date: 5 March 2024
// becomes 20240305. The structure starts zeroed, so a picker that does not answer gives 0, which
// matches no bar.
int PickerDate(HWND dialog, int id)
{
    SYSTEMTIME time{};
    ::SendMessageA(::GetDlgItem(dialog, id), DTM_GETSYSTEMTIME, 0, reinterpret_cast<LPARAM>(&time));
    return time.wYear * 10000 + time.wMonth * 100 + time.wDay;
}

bool EndsWith(const std::string& text, const std::string& end)
{
    // The length is tested first, since the unsigned subtraction would wrap for a shorter text and
    // compare would throw.
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// Pixels of a value static's place on the screen that differ from its left end's colour: the
// text the dialog painted there (the static itself is hidden and draws nothing).
int InkInPlace(HWND dialog, int id)
{
    RECT rect{};
    // The client rectangle starts at 0,0 of the control, so both corners are mapped to the dialog,
    // whose device context is read below.
    const HWND control = ::GetDlgItem(dialog, id);
    ::GetClientRect(control, &rect);
    ::MapWindowPoints(control, dialog, reinterpret_cast<POINT*>(&rect), 2);
    const HDC dc = ::GetDC(dialog);
    // The colour is taken one pixel in from the corner, so this point must stay free of text.
    const COLORREF background = ::GetPixel(dc, rect.left + 1, rect.top + 1);
    int ink = 0;
    for (int y = rect.top; y < rect.bottom; ++y)
        for (int x = rect.left; x < rect.right; ++x)
            ink += ::GetPixel(dc, x, y) != background ? 1 : 0;
    ::ReleaseDC(dialog, dc);
    return ink;
}

CAreaStatisticsDlg* DialogOf(HWND window)
{
    // Only windows that already have a lasting CWnd object are found. Another kind of window gives
    // null, on which the callbacks return false and wait.
    return dynamic_cast<CAreaStatisticsDlg*>(CWnd::FromHandlePermanent(window));
}

class IntervalStatisticsRoad : public demo_road::DemoProgramRoad {};

}  // namespace

TEST_F(IntervalStatisticsRoad, SelectedBarsOpenTheKLineStatisticsOfThePanesBarsAndTheStageRanking)
{
    CViewCutPage* page = nullptr;
    CCutTechAnalysis* pane = OpenKLinePage("600000", &page);
    ASSERT_NE(pane, nullptr);
    CDrawTechKLine* candles = pane->GetFigure(kFigureMainKLine);
    ASSERT_NE(candles, nullptr);
    // The layout comes through messages, so they are pumped first. More than 10 bars, shown and
    // loaded, keep the selection in range: visibleEnd is at least 11, so first is at least 4.
    ASSERT_TRUE(demo_road::PumpUntil([&] { return candles->visibleCount > 10 && candles->barCount > 10; }))
        << "the candles laid out";
    // The user's drag over five bars ending two before the last shown one.
    const int visibleEnd = std::min(candles->barCount, candles->firstVisible + candles->visibleCount);
    // With visibleEnd at 100 the last shown bar is 99, last is 97 and first is 93, which makes the
    // five bars 93 to 97.
    const int last = visibleEnd - 3, first = last - 4;
    candles->selection.kind = 1;
    // The index is the right end of the selection and the value is the number of bars counted back
    // from it, the end bar included.
    candles->selection.index = static_cast<float>(last);
    candles->selection.value = 5;
    const BarRecord* bars = pane->mainDataSet->GetBars();
    const int count = pane->mainDataSet->GetBarCount();
    const int firstDay = bars[first].date, lastDay = bars[last].date;
    // The expected figures come from the pass itself, so the test checks which bars, dates and
    // units reach the dialog and what it shows, not the arithmetic.
    const KLineAreaStatistics expected =
        ComputeKLineAreaStatistics(bars, count, AreaDateMode::Day, firstDay, lastDay, AreaStockUnitsOf(pane->stock));
    ASSERT_TRUE(expected.computed);
    ASSERT_EQ(expected.count, 5);

    CZqChildFrame* chart = GetActiveChildFrame();
    ASSERT_NE(chart, nullptr);
    // Two dialogs appear in turn. Step 0 reads the statistics dialog and presses its ranking
    // button; after that the callback waits for the ranking dialog.
    int step = 0;
    std::string caption, stageCaption, countText;
    std::vector<std::string> texts;
    std::vector<int> ink;
    int start = 0, end = 0, stageStart = 0, stageEnd = 0;
    ModalDriver::During(
        [&](HWND window) {
            if (step == 0) {
                CAreaStatisticsDlg* dialog = DialogOf(window);
                if (dialog == nullptr)
                    return false;
                ::UpdateWindow(window);
                // The pass may not have run yet on an early call, so the callback asks to be
                // called again.
                if (!dialog->KLinePass().computed)
                    return false;
                caption = Caption(window);
                start = PickerDate(window, kAreaStartPicker);
                end = PickerDate(window, kAreaEndPicker);
                char text[64] = {};
                ::GetDlgItemTextA(window, kAreaBarCount, text, sizeof text);
                countText = text;
                // The value controls have consecutive ids from kAreaFirstValue, so k picks both
                // the text and its place in the dialog.
                for (int k = 0; k < 10; ++k) {
                    texts.push_back(dialog->KLinePass().texts[k]);
                    ink.push_back(InkInPlace(window, kAreaFirstValue + k));
                }
                // The step moves on before the click is posted, so the dialog is read and the
                // button pressed once. Posting lets the callback return before the ranking dialog
                // opens; a sent click could hold it inside that dialog.
                ++step;
                ::PostMessageA(window, WM_COMMAND, MAKEWPARAM(kAreaStageRanking, BN_CLICKED),
                               reinterpret_cast<LPARAM>(::GetDlgItem(window, kAreaStageRanking)));
                return false;
            }
            // The statistics dialog may still be the window passed in, so only the ranking
            // dialog's caption lets the callback go on.
            if (Caption(window) != "阶段排序")
                return false;
            stageCaption = Caption(window);
            stageStart = PickerDate(window, 1781);
            stageEnd = PickerDate(window, 1782);
            ::PostMessageA(window, WM_COMMAND, IDCANCEL, 0);
            return true;
        },
        [&] { chart->SendMessage(WM_COMMAND, 30275, 0); });
    EXPECT_TRUE(EndsWith(caption, " 区间统计")) << caption;
    EXPECT_EQ(start, firstDay);
    EXPECT_EQ(end, lastDay);
    EXPECT_EQ(countText, "5个");
    // An assertion, because the loop indexes ten entries and the list is empty if the dialog was
    // never read.
    ASSERT_EQ(texts.size(), 10u);
    for (int k = 0; k < 10; ++k) {
        EXPECT_EQ(texts[k], expected.texts[k]) << k;
        // An empty figure has nothing to paint, so ink is asked for only where there is text.
        if (!expected.texts[k].empty())
            EXPECT_GT(ink[k], 0) << "painted: " << k;
    }
    EXPECT_EQ(stageCaption, "阶段排序");
    EXPECT_EQ(stageStart, firstDay);
    EXPECT_EQ(stageEnd, lastDay);
}

TEST_F(IntervalStatisticsRoad, TheMinutePagesCommandOpensTheTickStatisticsOverTheAnsweredTicks)
{
    CViewCutPage* page = OpenMinutePage("600000");
    ASSERT_NE(page, nullptr);
    // The tick variant belongs to a page whose active pane is the minute chart, so the pane's type
    // is checked before the command is sent.
    ASSERT_NE(dynamic_cast<CCutStockTrend*>(page->GetActivePane()), nullptr);
    CZqChildFrame* chart = GetActiveChildFrame();
    ASSERT_NE(chart, nullptr);
    // The day's ticks as the server answers them: running totals, buys at the buy price.
    std::vector<TickRecord> ticks;
    // The 40 ticks lie six minutes apart, at offsets 0 to 234. The raw totals jump about: the
    // first is 90000 and the second only 40000.
    for (int i = 0; i < 40; ++i) {
        TickRecord tick{};
        tick.minute = static_cast<int16_t>(i * 6);
        tick.price = 10000 + (i % 7) * 10;
        tick.total = static_cast<uint32_t>((i + 1) * (i % 5 == 0 ? 90000 : 20000));
        tick.bid = i % 2 == 0 ? tick.price : tick.price - 10;
        ticks.push_back(tick);
    }
    // A running total may not fall, so each is raised to the one before it: 90000, 40000 becomes
    // 90000, 90000.
    for (size_t i = 1; i < ticks.size(); ++i)
        ticks[i].total = std::max(ticks[i].total, ticks[i - 1].total);
    std::string caption, countText;
    int delivered = 0;
    ModalDriver::During(
        [&](HWND window) {
            CAreaStatisticsDlg* dialog = DialogOf(window);
            if (dialog == nullptr)
                return false;
            caption = Caption(window);
            // The answer has a 20-byte head with the type at 0, the dialog's id at 4 and the tick
            // count at 16, followed by the ticks. The vector starts zeroed, so the other head
            // bytes are 0.
            std::vector<uint8_t> packet(20 + ticks.size() * sizeof(TickRecord));
            const uint16_t type = kAreaTicksRequest;
            const uint32_t owner = dialog->OwnerId();
            const int32_t n = static_cast<int32_t>(ticks.size());
            std::memcpy(packet.data(), &type, 2);
            std::memcpy(packet.data() + 4, &owner, 4);
            std::memcpy(packet.data() + 16, &n, 4);
            std::memcpy(packet.data() + 20, ticks.data(), ticks.size() * sizeof(TickRecord));
            CommNotify notify{};
            notify.size = sizeof notify;
            notify.event = kCommReceived;
            notify.subKind = kCommComplete;
            notify.total = notify.done = static_cast<int32_t>(packet.size());
            notify.data = packet.data();
            // The message is sent, not posted, because the packet and the notify are locals of
            // this callback. The result 1, checked below, shows that the dialog took the answer.
            delivered = static_cast<int>(
                AfxSendInProcess(window, ::RegisterWindowMessageA("VEL Comm Data"), 0, reinterpret_cast<LPARAM>(&notify)));
            ::UpdateWindow(window);
            // Entry 13 of the tick pass holds the number of ticks counted.
            countText = dialog->TickPass().texts[13];
            ::PostMessageA(window, WM_COMMAND, IDCANCEL, 0);
            return true;
        },
        [&] { chart->SendMessage(WM_COMMAND, 30275, 0); });
    EXPECT_TRUE(EndsWith(caption, " 区间统计")) << caption;
    EXPECT_EQ(delivered, 1);
    EXPECT_EQ(countText, "40") << "no window: every tick of the day";
}

// Minutes selected on the minute chart: the dialog counts the ticks of their window only.
TEST_F(IntervalStatisticsRoad, SelectedMinutesGiveTheTickStatisticsTheirWindow)
{
    CViewCutPage* page = OpenMinutePage("600000");
    ASSERT_NE(page, nullptr);
    auto* trend = dynamic_cast<CCutStockTrend*>(page->GetActivePane());
    ASSERT_NE(trend, nullptr);
    // The minutes arrive through messages, and the selection below needs its points to be there.
    ASSERT_TRUE(demo_road::PumpUntil([&] { return trend->trendFigure != nullptr && trend->pointCount > 100; }))
        << "the day's minutes reached the pane";
    // The user's drag over 30 minutes of the morning.
    trend->hoverFigure = trend->trendFigure;
    trend->trendFigure->selection.kind = 1;
    trend->trendFigure->selection.index = 58;
    trend->trendFigure->selection.value = 30;
    // The dates and requesters are set to -1 before the pane fills in the record, whose first and
    // last times give the window.
    IntervalRecord record{};
    record.startDate = record.endDate = -1;
    record.requester[0] = record.requester[1] = -1;
    ASSERT_EQ(trend->GetIntervalRecord(&record), 1);
    // Turns a time into local minutes since midnight, so 10:15 becomes 615.
    const auto clock = [](time_t t) {
        tm local{};
        localtime_s(&local, &t);
        return local.tm_hour * 60 + local.tm_min;
    };
    const int from = clock(record.firstTime), to = clock(record.lastTime);
    ASSERT_LT(from, to);
    // 570 is 9:30. A later start shows that the selection, not the whole day, made the window.
    ASSERT_GT(from, 570) << "not the whole day";
    // One tick a minute over the whole day.
    std::vector<TickRecord> ticks;
    // The 242 ticks have offsets 0 to 241 and each adds 100 to the total, so the count depends on
    // the window alone.
    for (int i = 0; i <= 241; ++i) {
        TickRecord tick{};
        tick.minute = static_cast<int16_t>(i);
        tick.price = 10000 + i % 9;
        tick.total = static_cast<uint32_t>(100 * (i + 1));
        tick.bid = tick.price;
        ticks.push_back(tick);
    }
    CZqChildFrame* chart = GetActiveChildFrame();
    ASSERT_NE(chart, nullptr);
    std::string startText, countText;
    // The -1 stays if the dialog never opens, and the check for more than 0 then fails.
    int expected = -1;
    ModalDriver::During(
        [&](HWND window) {
            CAreaStatisticsDlg* dialog = DialogOf(window);
            if (dialog == nullptr)
                return false;
            std::vector<uint8_t> packet(20 + ticks.size() * sizeof(TickRecord));
            const uint16_t type = kAreaTicksRequest;
            const uint32_t owner = dialog->OwnerId();
            const int32_t n = static_cast<int32_t>(ticks.size());
            std::memcpy(packet.data(), &type, 2);
            std::memcpy(packet.data() + 4, &owner, 4);
            std::memcpy(packet.data() + 16, &n, 4);
            std::memcpy(packet.data() + 20, ticks.data(), ticks.size() * sizeof(TickRecord));
            CommNotify notify{};
            notify.size = sizeof notify;
            notify.event = kCommReceived;
            notify.subKind = kCommComplete;
            notify.total = notify.done = static_cast<int32_t>(packet.size());
            notify.data = packet.data();
            AfxSendInProcess(window, ::RegisterWindowMessageA("VEL Comm Data"), 0, reinterpret_cast<LPARAM>(&notify));
            ::UpdateWindow(window);
            // Entry 0 of the tick pass is the start text, which must end in the window's first
            // minute.
            startText = dialog->TickPass().texts[0];
            countText = dialog->TickPass().texts[13];
            // The test counts for itself: each offset is turned into a clock minute with the
            // stock's sessions, and both ends of the window belong to it.
            const TickAreaInput input = TickAreaInputOf(trend->stock);
            expected = 0;
            for (const TickRecord& tick : ticks) {
                const int minute =
                    TickOffsetToClockMinute(input.sessions.data(), static_cast<int>(input.sessions.size()), tick.minute);
                expected += minute >= from && minute <= to ? 1 : 0;
            }
            ::PostMessageA(window, WM_COMMAND, IDCANCEL, 0);
            return true;
        },
        [&] { chart->SendMessage(WM_COMMAND, 30275, 0); });
    char window[16];
    // A start of 605 gives " 10:05"; the leading space makes sure that the whole time is matched.
    std::snprintf(window, sizeof window, " %02d:%02d", from / 60, from % 60);
    EXPECT_TRUE(EndsWith(startText, window)) << startText << " for " << window;
    // Without this an empty window would pass, with 0 on both sides.
    EXPECT_GT(expected, 0);
    EXPECT_EQ(countText, std::to_string(expected));
}

// The chart menu's 阶段统计 (28716) on the K-line page: its pane asks the page, which opens
// the same statistics over the pane's bars.
TEST_F(IntervalStatisticsRoad, TheChartMenusStageStatisticsOpensTheKLineVariant)
{
    CViewCutPage* page = nullptr;
    CCutTechAnalysis* pane = OpenKLinePage("600000", &page);
    ASSERT_NE(pane, nullptr);
    std::string caption;
    // No bar count is -1, so the last check fails if the dialog was never read.
    int bars = -1;
    ModalDriver::During(
        [&](HWND window) {
            CAreaStatisticsDlg* dialog = DialogOf(window);
            if (dialog == nullptr)
                return false;
            ::UpdateWindow(window);
            caption = Caption(window);
            // Nothing was selected on the pane, so the pass has to cover its whole data set.
            bars = dialog->KLinePass().count;
            ::PostMessageA(window, WM_COMMAND, IDCANCEL, 0);
            return true;
        },
        [&] { page->SendMessage(WM_COMMAND, 28716, 0); });
    EXPECT_TRUE(EndsWith(caption, " 区间统计")) << caption;
    EXPECT_EQ(bars, pane->mainDataSet->GetBarCount()) << "no selection: every bar";
}
