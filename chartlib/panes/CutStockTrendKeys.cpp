// The keys of the minute pane: Tab for the tick chart, Up and Down for the number of days,
// Delete for the overlays and Ctrl+Enter for the information mines.
#include <windows.h>
#include "chartlib/objects/ZqView.h"
#include "chartlib/panes/CutStockTrend.h"

namespace {
constexpr UINT kDayChartCommand = 30068;
constexpr int kFirstDaysCommand = 30147;
constexpr int kLastDaysCommand = 30157;
}  // namespace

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
    const int d = pastDays + kFirstDaysCommand - 2;
    if (d > kFirstDaysCommand - 1 && d <= kLastDaysCommand) {
        style |= kTrendMultiDay;
        OnChartCommand(static_cast<UINT>(d));
    } else if ((style & kTrendMultiDay) != 0) {
        style &= ~kTrendMultiDay;
        pastDays = 0;
        if (host != nullptr) {
            CRect client;
            host->GetDrawRect(client);
            SetBounds(&client, host);
        }
        OnChartCommand(kDayChartCommand);
        RequestData();
    }
}

int CCutStockTrend::OnKeyDown(UINT key, UINT, UINT, CZqView* pHost)
{
    if (pHost != nullptr && host == nullptr)
        host = pHost;
    switch (key) {
    case VK_TAB:
        ToggleTickChart();
        return 1;
    case VK_UP:
        StepDays(-1);
        return 1;
    case VK_DOWN:
        StepDays(1);
        return 1;
    case VK_DELETE:
        RemoveOverlays(-1, nullptr, 1);
        Repaint();
        return 1;
    case VK_RETURN:
        if ((::GetKeyState(VK_CONTROL) & 0x8000) == 0)
            return 0;
        OpenCursorInfoMine();
        return 2;
    default:
        return 0;
    }
}
