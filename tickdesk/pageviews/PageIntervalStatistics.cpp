/*
 * Opens the modal area statistics dialog for one chart pane of a page. The caller names the pane
 * by a bare number, which is first matched against the page's active, own and shared panes; the
 * pane's run-time type then picks the K-line or the tick variant. Each variant turns the pane's
 * selection into an interval, passes zeros when there is none, and returns 1 once the dialog has
 * closed.
 */
#include "tickdesk/pageviews/PageIntervalStatistics.h"
#include <ctime>
#include "chartlib/objects/DrawTechKLine.h"
#include "chartlib/objects/IntervalRecord.h"
#include "chartlib/panes/CutStockTrend.h"
#include "chartlib/panes/CutTechAnalysis.h"
#include "chartlib/panes/KLineDataSet.h"
#include "platform/classlib/WinApp.h"
#include "shared/market/MarketTables.h"
#include "shared/market/StockEntry.h"
#include "tickdesk/pageviews/PageChartRequests.h"
#include "tickdesk/pageviews/ViewCutPage.h"
#include "tickdesk/tools/AreaStatisticsDlg.h"

namespace {

// The pane the request names, when it is one of the page's: the address alone is never
// followed before that.
CCutBase* PageChartPane(CViewCutPage* pPage, LPARAM pane)
{
    if (pane == 0)
        return nullptr;
    if (reinterpret_cast<LPARAM>(pPage->GetActivePane()) == pane)
        return pPage->GetActivePane();
    for (int slot = 0; slot < kPaneSlotCount; ++slot) {
        if (reinterpret_cast<LPARAM>(pPage->OwnPane(slot)) == pane)
            return pPage->OwnPane(slot);
        if (reinterpret_cast<LPARAM>(pPage->SharedPane(slot)) == pane)
            return pPage->SharedPane(slot);
    }
    return nullptr;
}

// The selected bars' first and last dates as the figure stores them; false without a selection.
bool SelectedBarDates(CCutTechAnalysis* pTech, int32_t* start, int32_t* end)
{
    // The order is the priority: the hovered figure, then the focused one, then the main K-line.
    // The first that fills the record decides, and the others are not asked.
    for (CDrawTechKLine* figure : {pTech->hoverFigure, pTech->focusFigure, pTech->GetFigure(kFigureMainKLine)}) {
        if (figure == nullptr)
            continue;
        IntervalRecord record{};
        record.startDate = record.endDate = -1;
        record.requester[0] = record.requester[1] = -1;
        if (figure->FillIntervalRecord(&record) != 0) {
            *start = record.startDate;
            *end = record.endDate;
            return true;
        }
    }
    return false;
}

int RunKLineStatistics(CViewCutPage* pPage, CCutTechAnalysis* pTech)
{
    const StockEntry* pStock = pTech->stock;
    if (pStock == nullptr || pTech->mainDataSet == nullptr)
        return 0;
    int32_t start = 0, end = 0;
    int mode = 1;
    if (SelectedBarDates(pTech, &start, &end)) {
        // The number of days in a multi-day period is a stored program setting; 0 is passed on
        // when there is no application object.
        const int multiKind = AfxGetApp() != nullptr ? static_cast<int>(AfxGetApp()->GetProfileInt("多日线天数", "多周期类型", 0)) : 0;
        const MarketInfo* market = GetMarketInfo(pStock->key.type);
        const IntervalDates dates =
            IntervalDateForm(pTech->GetPeriodType(), start, end, multiKind, market != nullptr ? market->block.tradingDate : 0);
        start = dates.start;
        end = dates.end;
        mode = dates.mode;
    } else {
        // No selection: every bar of the pane.
        const IntervalDates dates = IntervalDateForm(pTech->GetPeriodType(), 0, 0, 0, 0);
        // Only the mode is taken here, because it still depends on the pane's period; start and
        // end stay 0.
        mode = dates.mode;
    }
    CAreaStatisticsDlg dialog(pStock, pTech->mainDataSet, mode, pPage);
    // Negative dates, such as a -1 the figure left in the record, go to the dialog as 0: -1 and
    // 500 become 0 and 500.
    dialog.SetInterval({start > 0 ? start : 0, end > 0 ? end : 0, 0, 0});
    dialog.DoModal();
    return 1;
}

// Local time as hours times 100 plus minutes: 09:35:40 gives 935. A time that is not positive or
// cannot be converted gives 0, the same value as midnight.
int ClockOf(time_t time)
{
    tm local{};
    if (time <= 0 || localtime_s(&local, &time) != 0)
        return 0;
    return local.tm_hour * 100 + local.tm_min;
}

int RunTickStatistics(CViewCutPage* pPage, CCutStockTrend* pTrend)
{
    const StockEntry* pStock = pTrend->stock;
    if (pStock == nullptr)
        return 0;
    ChartIntervalInfo interval;
    IntervalRecord record{};
    record.startDate = record.endDate = -1;
    record.requester[0] = record.requester[1] = -1;
    // The selected minutes' window; without one the whole day.
    if (pTrend->GetIntervalRecord(&record) != 0) {
        interval.windowStart = ClockOf(record.firstTime);
        interval.windowEnd = ClockOf(record.lastTime);
        // An unusable window is dropped as a whole: 1300 to 1130 becomes 0 to 0. Equal ends, such
        // as 935 to 935, are kept.
        if (interval.windowStart <= 0 || interval.windowEnd < interval.windowStart)
            interval.windowStart = interval.windowEnd = 0;
    }
    CAreaStatisticsDlg dialog(pStock, pPage);
    dialog.SetInterval(interval);
    dialog.DoModal();
    return 1;
}

}  // namespace

int RunIntervalStatistics(CViewCutPage* pPage, LPARAM pane)
{
    CCutBase* pPane = pPage != nullptr ? PageChartPane(pPage, pane) : nullptr;
    // A refused pane is null here; both casts then give null and the function ends with 0.
    if (auto* pTech = dynamic_cast<CCutTechAnalysis*>(pPane))
        return RunKLineStatistics(pPage, pTech);
    if (auto* pTrend = dynamic_cast<CCutStockTrend*>(pPane))
        return RunTickStatistics(pPage, pTrend);
    return 0;
}
