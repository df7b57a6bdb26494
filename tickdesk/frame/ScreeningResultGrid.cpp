#include "tickdesk/frame/ScreeningResultGrid.h"
#include "platform/classlib/Rect.h"
#include "platform/classlib/Wnd.h"
#include "tickdesk/reports/GridReportAnalysisBase.h"

namespace {

// Kept as a handle: the grid deletes itself with its window, which the library owns.
HWND g_grid = NULL;

}  // namespace

CZqGridTable* FindScreeningResultGrid()
{
    if (g_grid == NULL || !::IsWindow(g_grid))
        return nullptr;
    return dynamic_cast<CZqGridTable*>(CWnd::FromHandlePermanent(g_grid));
}

HWND CreateScreeningResultGrid(HWND hParent, HWND hScreening)
{
    if (hScreening == NULL || !::IsWindow(hScreening) || hParent == NULL || !::IsWindow(hParent))
        return NULL;
    CRect client;
    ::GetClientRect(hScreening, &client);
    auto* pGrid = new CGridReportAnalysisBase;
    if (pGrid->Create(client, CWnd::FromHandle(hParent), kScreeningGridId, kScreeningGridStyle) == 0) {
        delete pGrid;
        return NULL;
    }
    pGrid->MoveWindow(client, TRUE);
    ReportTabSetting setting;
    pGrid->InitTable(&setting);
    g_grid = pGrid->m_hWnd;
    return g_grid;
}

int ClearScreeningResultGrid()
{
    CZqGridTable* pGrid = FindScreeningResultGrid();
    if (pGrid == nullptr)
        return 0;
    pGrid->DeleteNonFixedRows();
    pGrid->Invalidate(FALSE);
    return 1;
}
