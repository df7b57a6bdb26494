#include "tickdesk/shell/ChartServices.h"
#include <vector>
#include "chartlib/indicators/ChartFigureServices.h"
#include "chartlib/panes/CutTechAnalysis.h"
#include "chartlib/panes/CutStockTrend.h"
#include "chartlib/panes/CutMajorIndexTrend.h"
#include "chartlib/panes/CutMajorIndexADLBBI.h"
#include "chartlib/panes/CutRBottom.h"
#include "chartlib/panes/TechAnalysisPane.h"
#include "tickdesk/grid/ZqGridTable.h"
// The minute pane's information mines go through the information library.
#include "chartlib/panes/InfoMineList.h"
#include "tickdesk/frame/FrameServices.h"
// The star field and the several-index panes; the star axes are named by the column dictionary.
#include "chartlib/panes/CutMulIndex.h"
#include "chartlib/panes/CutSHSZIndex.h"
#include "chartlib/panes/CutStarField.h"
#include "chartlib/panes/StarFieldColumns.h"
#include "tickdesk/grid/ColumnDictionary.h"
// The right-hand view's small panes (finance, rights issues, values).
#include "tickdesk/pages/RightPanelMaker.h"
// The right information bar's view (a CViewRight under its strip).
#include "tickdesk/shell/RightBarViewRight.h"
// The cost distribution recomputed after its settings change (the frame and 40008).
#include "tickdesk/info/RecalcActiveTechAnalysis.h"

namespace {
uint8_t* PaneStockListRequest(const StockEntry* stock, uint8_t sequence, int* length, uint32_t requester)
{
    const std::vector<const StockEntry*> stocks{stock};
    return BuildStockListRequest(stocks, sequence, length, requester, nullptr);
}
}  // namespace

void InstallChartServices()
{
    InstallChartFigureServices();
    InstallTechAnalysisPane();
    SetStockListRequestMaker(PaneStockListRequest);
    SetMagnifierBoxMaker(MakeChartThumbnailBox);
    InstallStockTrendPane();
    SetInfoMinePluginSource(GetInfoPlugin);
    InstallRightPanes();
    InstallMajorIndexTrendPane();
    InstallMajorIndexADLBBIPane();
    // Star field and several-index panes.
    InstallStarFieldPane();
    InstallMulIndexPanes();
    InstallSHSZIndexPane();
    SetStarColumnNameSource(GetColumnName);
    InstallRightSmallPanels();
    InstallRightBarView();
    InstallTechAnalysisRecalc();
}
