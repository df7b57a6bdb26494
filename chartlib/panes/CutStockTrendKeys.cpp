// Up and Down of the minute pane: the number of days of the multi-day chart.
#include <windows.h>
#include "chartlib/objects/ZqView.h"
#include "chartlib/panes/CutStockTrend.h"

namespace {
constexpr UINT kDayChartCommand = 30068;
constexpr int kFirstDaysCommand = 30147;
constexpr int kLastDaysCommand = 30157;
}  // namespace

// Stepping up sends kFirstDaysCommand plus pastDays, from 30147 at 0 to 30155 at 8, and does
// nothing beyond that.
void CCutStockTrend::StepDays(int more)
{
    if (more > 0) {
        if ((style & kTrendMultiDay) == 0)
            pastDays = 0;
        if (pastDays < 0 || pastDays > 8)
            return;
        style |= kTrendMultiDay;
        OnChartCommand(static_cast<UINT>(pastDays + kFirstDaysCommand));
        RequestData();
        return;
    }
    // Two below the command a step up would send: pastDays 3 gives 30148, not 30150. With pastDays
    // 1 the result is 30146, under the range, so the multi-day style ends.
    const int d = pastDays + kFirstDaysCommand - 2;
    if (d > kFirstDaysCommand - 1 && d <= kLastDaysCommand) {
        style |= kTrendMultiDay;
        OnChartCommand(static_cast<UINT>(d));
    } else if ((style & kTrendMultiDay) != 0) {
        style &= ~kTrendMultiDay;
        pastDays = 0;
        if (host != nullptr) {
            // The pane takes the host's drawing area again before the day chart command and the
            // request go out.
            CRect client;
            host->GetDrawRect(client);
            SetBounds(&client, host);
        }
        OnChartCommand(kDayChartCommand);
        RequestData();
    }
}

