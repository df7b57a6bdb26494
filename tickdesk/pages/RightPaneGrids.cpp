#include "tickdesk/pages/RightPaneGrids.h"
#include "tickdesk/grid/ReportTabSetting.h"
#include "tickdesk/reports/GridFinance.h"
#include "tickdesk/reports/GridRightPlacing.h"

namespace {

// The pane's table settings over the grid's own columns: rows, columns, fixed rows and
// the two values, without a heading.
template <class Grid>
Grid* MakeGrid(CWnd* pane, UINT id, const char* name, int rows, int columns, int fixedRows, int value1)
{
    auto* grid = new Grid;
    grid->SetAutoDelete(false);
    if (name != nullptr)
        grid->SetName(name);
    if (grid->Create(CRect(0, 0, 0, 0), pane, id, kRightPaneGridStyle) == 0) {
        delete grid;
        return nullptr;
    }
    grid->SetColumns(nullptr);
    ReportTabSetting setting;
    setting.flags = kInitColumns;
    setting.rows = rows;
    setting.columns = columns;
    setting.fixedRows = fixedRows;
    setting.value1 = value1;
    setting.value2 = 0;
    grid->InitTable(&setting);
    return grid;
}

}  // namespace

CGridFinance* CreateFinanceGrid(CWnd* pane, UINT id, const char* name)
{
    return MakeGrid<CGridFinance>(pane, id, name, 0, 2, 0, 1);
}

CGridRightPlacing* CreatePlacingGrid(CWnd* pane, UINT id)
{
    return MakeGrid<CGridRightPlacing>(pane, id, nullptr, 1, 1, 0, 3);
}
