#include "tickdesk/shell/ChartCommandServices.h"
#include "chartlib/panes/CutStockTrend.h"
#include "chartlib/panes/CutTechAnalysis.h"
#include "chartlib/quotepanels/DrawRCrossTip.h"
#include "tickdesk/pageviews/CutPageCommandTarget.h"
#include "tickdesk/pageviews/ReportCommandDialogs.h"
#include "tickdesk/settings/DataOutput.h"

void InstallChartCommandServices()
{
    SetPaneDayCountHandler(RunTrendDayCount);  // 当日分时 and 最近N日
    InstallCrossTipMaker();                     // the panes' value box beside the cross-hair
    SetBarTipSink(ShowBarTipInValueBox);        // the K-line bar under the cursor
    SetDataOutputDialog(RunDataOutputForPage);  // 导出文件 of the pages
}
