// The forecast dialog as a real window over a stand-in series: the date steps, the ties of
// prices and percentages, the bar read back and the bar stored once per date.
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>
#include <string>
#include <vector>
#include "shared/market/BarDateSteps.h"
#include "shared/market/MarketTables.h"
#include "shared/market/tests/MarketFixture.h"
#include "tickdesk/tools/ForecastSeries.h"
#include "tickdesk/tools/FutureDlg.h"
#include "tickdesk/tools/tests/ModalDriver.h"

namespace {

// Keeps its bars in memory in place of a real series. Bars() hands out a copy, so what the dialog
// does to its own copy reaches this object through StoreBar alone. The members are public so that
// a test can read the stored bars back while the dialog is still open.
class StandInSeries : public ForecastSeries {
public:
    StandInSeries(StockKey key, int period, std::vector<BarRecord> bars) : key(key), period(period), bars(std::move(bars)) {}
    StockKey Key() const override { return key; }
    int PeriodType() const override { return period; }
    std::vector<BarRecord> Bars() const override { return bars; }
    void StoreBar(const BarRecord& bar) override
    {
        // The comparison is with the last bar alone. A bar for the last date replaces it, so
        // applying twice on one date leaves one bar; a bar for an earlier date would be appended
        // at the end, even if the series already holds that date.
        if (!bars.empty() && bars.back().date == bar.date)
            bars.back() = bar;
        else
            bars.push_back(bar);
        // Counts replacements as well as appends, which the size of bars cannot show.
        ++stores;
    }
    StockKey key;
    int period;
    std::vector<BarRecord> bars;
    int stores = 0;
};

// Prices are in thousandths: 9800 shows as 9.80. The four prices start equal, so a test that later
// sees them differ knows the dialog changed them. Fields not set here are zero from the braces.
BarRecord Bar(int32_t date, int32_t close, int32_t amount = 50, uint32_t volume = 1000)
{
    BarRecord bar{};
    bar.date = date;
    bar.open = bar.high = bar.low = bar.close = close;
    bar.amount = amount;
    bar.volume = volume;
    return bar;
}

std::string Text(HWND window, int id)
{
    char text[256] = {};
    ::GetDlgItemTextA(window, id, text, sizeof text);
    return text;
}

// The command goes straight to the dialog with the control's handle, and the handler has finished
// when this returns. No mouse input is involved, so a disabled button would not hold the command
// back.
void Click(HWND window, int id) { ::SendMessageA(window, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), (LPARAM)::GetDlgItem(window, id)); }

// Sets an edit's text as typing does: the change notice follows.
void Type(HWND window, int id, const char* text) { ::SetDlgItemTextA(window, id, text); }

// Runs step once against the open dialog and returns what DoModal returned. The step has to end
// with IDOK or IDCANCEL, because DoModal does not return until the dialog is closed.
template <class Step>
INT_PTR RunDialog(CFutureDlg& dialog, Step step)
{
    dialog.m_nShowMode = 2;
    // A value that is neither IDOK, IDCANCEL nor the -1 of a dialog that could not be made, so a
    // result left unset stands out.
    INT_PTR result = -2;
    bool ran = false;
    ModalDriver::During(
        [&](HWND window) {
            // Keeps the step from running a second time should the driver call back again; a
            // repeated Next or Apply would store further bars.
            if (!ran) {
                ran = true;
                step(window);
            }
            return true;
        },
        [&] { result = dialog.DoModal(); });
    // Without this, a dialog that did not open would skip the expectations inside the step and the
    // test could pass.
    EXPECT_TRUE(ran);
    return result;
}

class Forecast : public ::testing::Test {
protected:
    void SetUp() override { RegisterFixtureMarkets(); }
    void TearDown() override
    {
        for (MarketType word : {0x1100, 0x1200, 0x4100, 0x5900, 0x8100})
            RemoveMarketInfo(word);
    }
};

}  // namespace

TEST(BarDateStepsTest, DaysMonthsAndSessions)
{
    EXPECT_EQ(AdvanceDays(20240229, 1), 20240301);
    EXPECT_EQ(AdvanceDays(20231231, 1), 20240101);
    EXPECT_EQ(AdvanceDays(20240301, -1), 20240229);
    // The day is clamped to the length of the target month: 31 January plus one month is 29
    // February in a leap year.
    EXPECT_EQ(AdvanceMonths(20240131, 1), 20240229);
    EXPECT_EQ(AdvanceMonths(20241215, 1), 20250115);
    // Periods 1 to 5 are bars of 1, 5, 15, 30 and 60 minutes. Time outside a session does not
    // count: an hour after 11:30 runs from 13:00 to 14:00, half an hour from 12:00 ends at 13:30,
    // and five minutes from 9:00 end at 9:35.
    const struct {
        int hhmm, period, next, nextDay;
    } steps[] = {
        {1130, 1, 1301, 0}, {1000, 1, 1001, 0}, {1125, 2, 1130, 0}, {1130, 5, 1400, 0},
        {1500, 1, 931, 1},  {900, 2, 935, 0},   {1445, 3, 1500, 0}, {1200, 4, 1330, 0},
    };
    for (const auto& s : steps) {
        // 2024-03-15 is a Friday: past the close the next bar is Monday's.
        const MinuteDate from = MakeMinuteDate(2024, 3, 15, s.hhmm / 100, s.hhmm % 100);
        const MinuteDate to = MakeMinuteDate(2024, 3, s.nextDay ? 18 : 15, s.next / 100, s.next % 100);
        EXPECT_EQ(AdvanceBarTime(from, s.period), to) << s.hhmm << " " << s.period;
    }
    EXPECT_EQ(AdvanceBarTime(20240315, 1), 0u) << "a day date is no minute date";
    // Period 6 is the daily one and has no minute step, so the result is 0 here too, even though
    // the date is a valid minute date.
    EXPECT_EQ(AdvanceBarTime(MakeMinuteDate(2024, 3, 15, 10, 0), 6), 0u);

    // Periods 6, 7 and 8 step by a day, a week and a month, and a weekend result moves on to
    // Monday. 9 March 2024 plus seven days is Saturday the 16th, hence the 18th.
    EXPECT_EQ(ForecastNextDate(20240315, 6, 0x1101), 20240318) << "Friday to Monday";
    EXPECT_EQ(ForecastNextDate(20240314, 6, 0x1101), 20240315);
    EXPECT_EQ(ForecastNextDate(20240309, 7, 0x1101), 20240318) << "a Saturday week end skips to Monday";
    EXPECT_EQ(ForecastNextDate(20240131, 8, 0x1101), 20240229);
    EXPECT_EQ(ForecastPercentText(11, 10, 2), "10.00");
    EXPECT_EQ(ForecastPercentText(10, 10, 2), "0.00");
    // A base price of 0 yields "0.00" instead of a division by zero.
    EXPECT_EQ(ForecastPercentText(5, 0, 2), "0.00");
}

TEST_F(Forecast, NextDayFromFridayStepsToMondayAndApplyReplacesTheSameDate)
{
    StandInSeries series(FixtureKey(0x1101, "600000"), 6, {Bar(20240314, 9800), Bar(20240315, 10000, 250000)});
    CFutureDlg dialog({&series}, nullptr);
    std::vector<std::string> seen;
    const INT_PTR result = RunDialog(dialog, [&](HWND w) {
        seen.push_back(Text(w, kFutureSeries));
        seen.push_back(Text(w, kFutureDate));
        // The percentage is taken against the previous bar's close: (10.00 - 9.80) / 9.80 is 2.04
        // %.
        seen.push_back(Text(w, kFutureValueEdits[1]) + " " + Text(w, kFuturePercentEdits[1]));
        seen.push_back(Text(w, kFutureValueEdits[5]) + Text(w, kFutureAmountUnit));
        Click(w, kFutureNext);
        seen.push_back(Text(w, kFutureDate));
        // Read before Apply is pressed: Next itself has already stored the new bar, so the count
        // is 3.
        seen.push_back(std::to_string(series.bars.size()));
        // 10 % on the previous close of 10.00.
        Type(w, kFuturePercentEdits[1], "10");
        seen.push_back(Text(w, kFutureValueEdits[1]));
        // 11.0019 is 11001.9 thousandths and is stored as 11002. Its percentage edit follows at
        // once: 1.0019 on 10.00 rounds to 10.02.
        Type(w, kFutureValueEdits[2], "11.0019");
        seen.push_back(Text(w, kFuturePercentEdits[2]));
        Click(w, kFutureApply);
        Type(w, kFutureValueEdits[3], "9.5");
        Click(w, kFutureApply);
        ::SendMessageA(w, WM_COMMAND, IDCANCEL, 0);
    });
    EXPECT_EQ(result, IDCANCEL);
    EXPECT_EQ(seen, (std::vector<std::string>{"浦发银行/PFYH : 600000", "2024年3月15日", "10.00 2.04", "2.50亿",
                                              "2024年3月18日", "3", "11.00", "10.02"}));
    ASSERT_EQ(series.bars.size(), 3u) << "the same date replaced, not appended again";
    const BarRecord& bar = series.bars.back();
    EXPECT_EQ(bar.date, 20240318);
    EXPECT_EQ(bar.close, 11000);
    EXPECT_EQ(bar.high, 11002) << "rounded to the nearest unit";
    EXPECT_EQ(bar.low, 9500);
    // Not typed, so it keeps the previous close it started from; the amount is likewise carried
    // over from the bar before.
    EXPECT_EQ(bar.open, 10000);
    EXPECT_EQ(bar.amount, 250000);
    // One store from Next and two from Apply; closing with Cancel adds none.
    EXPECT_EQ(series.stores, 3);
}

TEST_F(Forecast, AClosePastTheHighOrLowWidensTheBar)
{
    // The step starts the new bar's open, high and low at the previous close of 10.00.
    StandInSeries series(FixtureKey(0x1101, "600000"), 6, {Bar(20240314, 9800), Bar(20240315, 10000)});
    CFutureDlg dialog({&series}, nullptr);
    std::vector<std::string> shown;
    RunDialog(dialog, [&](HWND w) {
        Click(w, kFutureNext);
        Type(w, kFuturePercentEdits[1], "5");
        Click(w, kFutureApply);
        shown.push_back(Text(w, kFutureValueEdits[2]) + " " + Text(w, kFutureValueEdits[3]));
        ::SendMessageA(w, WM_COMMAND, IDCANCEL, 0);
    });
    ASSERT_EQ(series.bars.size(), 3u);
    // A reference into the vector: the second dialog overwrites this same element, so these values
    // have to be checked before it runs.
    const BarRecord& raised = series.bars.back();
    EXPECT_EQ(raised.close, 10500);
    EXPECT_EQ(raised.high, 10500) << "the high is never below the close";
    EXPECT_EQ(raised.low, 10000);
    EXPECT_EQ(shown, (std::vector<std::string>{"10.50 10.00"})) << "the edits show the bar stored";

    // A close typed under the low lowers the low; an open above the high lifts it.
    CFutureDlg again({&series}, nullptr);
    // Opens on the last bar, 18 March with close 10.50 and low 10.00. Both edits are applied
    // together by OK, with no Apply before it.
    RunDialog(again, [&](HWND w) {
        Type(w, kFutureValueEdits[1], "9.20");
        Type(w, kFutureValueEdits[0], "10.80");
        ::SendMessageA(w, WM_COMMAND, IDOK, 0);
    });
    const BarRecord& lowered = series.bars.back();
    EXPECT_EQ(lowered.date, 20240318);
    EXPECT_EQ(lowered.close, 9200);
    EXPECT_EQ(lowered.low, 9200);
    EXPECT_EQ(lowered.open, 10800);
    EXPECT_EQ(lowered.high, 10800);
}

TEST_F(Forecast, OkAppliesOnlyAChangeAndPreviousDayWalksBack)
{
    StandInSeries series(FixtureKey(0x1101, "600000"), 6, {Bar(20240313, 9000), Bar(20240314, 9800), Bar(20240315, 10000)});
    CFutureDlg dialog({&series}, nullptr);
    std::vector<std::string> seen;
    const INT_PTR result = RunDialog(dialog, [&](HWND w) {
        Click(w, kFuturePrevious);
        seen.push_back(Text(w, kFutureDate) + " " + Text(w, kFutureValueEdits[1]));
        seen.push_back(::IsWindowEnabled(::GetDlgItem(w, kFuturePrevious)) ? "enabled" : "disabled");
        Click(w, kFuturePrevious);
        seen.push_back(::IsWindowEnabled(::GetDlgItem(w, kFuturePrevious)) ? "enabled" : "disabled");
        // The spin adds a tenth to the percentage, keeping its decimals.
        Type(w, kFuturePercentEdits[0], "1.25");
        // The up-down notice is built by hand. A delta of 1 takes 1.25 to 1.35, and the two
        // notices of -1 that follow take it to 1.15.
        NMUPDOWN notice{};
        notice.hdr.hwndFrom = ::GetDlgItem(w, kFutureSpins[0]);
        notice.hdr.idFrom = kFutureSpins[0];
        notice.hdr.code = UDN_DELTAPOS;
        notice.iDelta = 1;
        ::SendMessageA(w, WM_NOTIFY, kFutureSpins[0], reinterpret_cast<LPARAM>(&notice));
        seen.push_back(Text(w, kFuturePercentEdits[0]));
        notice.iDelta = -1;
        ::SendMessageA(w, WM_NOTIFY, kFutureSpins[0], reinterpret_cast<LPARAM>(&notice));
        ::SendMessageA(w, WM_NOTIFY, kFutureSpins[0], reinterpret_cast<LPARAM>(&notice));
        seen.push_back(Text(w, kFuturePercentEdits[0]));
        ::SendMessageA(w, WM_COMMAND, IDOK, 0);
    });
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(seen[0], "2024年3月14日 9.80");
    EXPECT_EQ(seen[1], "enabled");
    EXPECT_EQ(seen[2], "disabled");
    EXPECT_EQ(seen[3], "1.35");
    EXPECT_EQ(seen[4], "1.15");
    // Walking back twice stored nothing; the one store is OK's, caused by the changed percentage.
    EXPECT_EQ(series.stores, 1) << "OK applies the changed bar";
}

TEST_F(Forecast, MinuteBarsStepWithinTheSessionsAndFuturesAmountsStayWhole)
{
    StandInSeries minutes(FixtureKey(0x1101, "600000"), 1,
                          {Bar(static_cast<int32_t>(MakeMinuteDate(2024, 3, 15, 11, 29)), 10000),
                           Bar(static_cast<int32_t>(MakeMinuteDate(2024, 3, 15, 11, 30)), 10010)});
    StandInSeries futures(FixtureKey(0x4100, "CU0703"), 6, {Bar(20240315, 70000, 123456)});
    // Left out of the combo box, so the box counts 2 entries and its entry 1 is the third series
    // passed in, the futures one.
    StandInSeries empty(FixtureKey(0x1101, "600001"), 6, {});
    CFutureDlg dialog({&minutes, &empty, &futures}, nullptr);
    std::vector<std::string> seen;
    RunDialog(dialog, [&](HWND w) {
        seen.push_back(std::to_string(::SendDlgItemMessageA(w, kFutureSeries, CB_GETCOUNT, 0, 0)));
        Click(w, kFutureNext);
        seen.push_back(Text(w, kFutureDate));
        ::SendDlgItemMessageA(w, kFutureSeries, CB_SETCURSEL, 1, 0);
        ::SendMessageA(w, WM_COMMAND, MAKEWPARAM(kFutureSeries, CBN_SELCHANGE), 0);
        // CB_SETCURSEL raises no CBN_SELCHANGE, so the notice was sent by hand above; without it
        // the edits would still show the minute series.
        seen.push_back(Text(w, kFutureValueEdits[5]) + "|" + Text(w, kFutureAmountUnit));
        ::SendMessageA(w, WM_COMMAND, IDCANCEL, 0);
    });
    EXPECT_EQ(seen, (std::vector<std::string>{"2", "2024/03/15 13:01", "123456|"}));
    ASSERT_EQ(minutes.bars.size(), 3u);
    // Minute dates are unsigned but travel in the bar's signed date field, hence the cast back
    // before comparing.
    EXPECT_EQ(static_cast<uint32_t>(minutes.bars.back().date), MakeMinuteDate(2024, 3, 15, 13, 1));
    EXPECT_EQ(minutes.bars.back().open, 10010);
    EXPECT_TRUE(empty.bars.empty()) << "a series without bars is not offered";
}
