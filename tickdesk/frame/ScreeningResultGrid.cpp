#include "tickdesk/frame/ScreeningResultGrid.h"
#include "platform/classlib/PtrArray.h"
#include "platform/classlib/Rect.h"
#include "platform/classlib/Wnd.h"
#include "tickdesk/frame/CommNotifyWindowList.h"
#include "tickdesk/reports/GridScreenResult.h"

namespace {

// Kept as a handle: the grid deletes itself with its window, which the library owns.
HWND g_grid = NULL;
// The grid as it entered the answer list; only compared, never reached through.
CWnd* g_listed = nullptr;

// The grid sits in the library's window, on none of the frame's answer roads: it takes the
// answers of the program-wide list, which is how its rows' quotes reach it.
void ListForAnswers(CWnd* grid)
{
    if (g_listed != nullptr)
        RemoveNotifyWindow(g_listed);
    g_listed = grid;
    if (grid != nullptr)
        AddNotifyWindow(grid);
}

CGridScreenResult* LiveGrid()
{
    if (g_grid == NULL || !::IsWindow(g_grid))
        return nullptr;
    return dynamic_cast<CGridScreenResult*>(CWnd::FromHandlePermanent(g_grid));
}

}  // namespace

CZqGridTable* FindScreeningResultGrid() { return LiveGrid(); }

HWND CreateScreeningResultGrid(HWND hParent, HWND hScreening)
{
    if (hScreening == NULL || !::IsWindow(hScreening) || hParent == NULL || !::IsWindow(hParent))
        return NULL;
    CGridScreenResult* pGrid = CreateScreenResultTable(CWnd::FromHandle(hParent));
    if (pGrid == nullptr)
        return NULL;
    // The library's window owns the table: it goes with its window.
    pGrid->SetAutoDelete(true);
    CRect client;
    ::GetClientRect(hParent, &client);
    pGrid->MoveWindow(client, TRUE);
    g_grid = pGrid->m_hWnd;
    ListForAnswers(pGrid);
    return g_grid;
}

void ForgetScreeningResultGrid()
{
    ListForAnswers(nullptr);
    g_grid = NULL;
}

int ClearScreeningResultGrid() { return ShowScreeningResultStocks(nullptr); }

int ShowScreeningResultStocks(const CPtrArray* stocks)
{
    CGridScreenResult* pGrid = LiveGrid();
    if (pGrid == nullptr)
        return 0;
    pGrid->ShowStocks(stocks);
    return 1;
}
