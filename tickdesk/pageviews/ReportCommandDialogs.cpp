#include "tickdesk/pageviews/ReportCommandDialogs.h"
#include "shared/market/SeamRegistry.h"

namespace {
AddToBlockDialog g_addToBlock = nullptr;
DataOutputDialog g_dataOutput = nullptr;
ReportTabManagerDialog g_tabManager = nullptr;
LinePropertiesDialog g_lineProperties = nullptr;
DataMaintainDialog g_dataMaintain = nullptr;
MassDataDialog g_massData = nullptr;
ExRightManagerDialog g_exRightManager = nullptr;
DrawLineListDialog g_drawLineList = nullptr;
}  // namespace

ZQ_SEAM(AddToBlockDialog);
void SetAddToBlockDialog(AddToBlockDialog dialog) { ZQ_SEAM_SET(AddToBlockDialog, dialog); g_addToBlock = dialog; }

int RunAddToBlockDialog(CWnd* pParent, int nMode) { return g_addToBlock != nullptr ? g_addToBlock(pParent, nMode) : IDCANCEL; }

ZQ_SEAM(DataOutputDialog);
void SetDataOutputDialog(DataOutputDialog dialog) { ZQ_SEAM_SET(DataOutputDialog, dialog); g_dataOutput = dialog; }

int RunDataOutputDialog(CWnd* pParent, int nOption, CString& path, int& kind)
{
    return g_dataOutput != nullptr ? g_dataOutput(pParent, nOption, path, kind) : IDCANCEL;
}

ZQ_SEAM(ReportTabManagerDialog);
void SetReportTabManagerDialog(ReportTabManagerDialog dialog)
{
    ZQ_SEAM_SET(ReportTabManagerDialog, dialog);
    g_tabManager = dialog;
}

int RunReportTabManagerDialog(CWnd* pParent, bool bTableMode, CStringArray& lines, const CString& group)
{
    return g_tabManager != nullptr ? g_tabManager(pParent, bTableMode, lines, group) : IDCANCEL;
}

ZQ_SEAM(LinePropertiesDialog);
void SetLinePropertiesDialog(LinePropertiesDialog dialog)
{
    ZQ_SEAM_SET(LinePropertiesDialog, dialog);
    g_lineProperties = dialog;
}

int RunLinePropertiesDialog(CWnd* pParent, CZqView* pHost, void* items)
{
    return g_lineProperties != nullptr ? g_lineProperties(pParent, pHost, items) : 0;
}

ZQ_SEAM(DataMaintainDialog);
void SetDataMaintainDialog(DataMaintainDialog dialog)
{
    ZQ_SEAM_SET(DataMaintainDialog, dialog);
    g_dataMaintain = dialog;
}

CWnd* RunDataMaintainDialog(CCutTechAnalysis* pPane, CWnd* pParent, CWnd** ppOwner)
{
    return g_dataMaintain != nullptr ? g_dataMaintain(pPane, pParent, ppOwner) : nullptr;
}

ZQ_SEAM(ExRightManagerDialog);
void SetExRightManagerDialog(ExRightManagerDialog dialog)
{
    ZQ_SEAM_SET(ExRightManagerDialog, dialog);
    g_exRightManager = dialog;
}

int RunExRightManagerDialog(CWnd* pParent, int nMode, const StockEntry* pStock)
{
    return g_exRightManager != nullptr ? g_exRightManager(pParent, nMode, pStock) : IDCANCEL;
}

ZQ_SEAM(MassDataDialog);
void SetMassDataDialog(MassDataDialog dialog)
{
    ZQ_SEAM_SET(MassDataDialog, dialog);
    g_massData = dialog;
}

CWnd* RunMassDataDialog(CWnd* pParent, const StockKey* stock)
{
    return g_massData != nullptr ? g_massData(pParent, stock) : nullptr;
}

ZQ_SEAM(DrawLineListDialog);
void SetDrawLineListDialog(DrawLineListDialog dialog)
{
    ZQ_SEAM_SET(DrawLineListDialog, dialog);
    g_drawLineList = dialog;
}

int RunDrawLineListDialog(CWnd* pParent, CZqView* pHost, CZqMinuteFigure* pFigure)
{
    return g_drawLineList != nullptr ? g_drawLineList(pParent, pHost, pFigure) : IDCANCEL;
}
