// A 5,000-row quote grid in two sections, for a person to look at (run it inside Wine's
// desktop window).
#include <windows.h>
#include <cstdio>
#include <initializer_list>
#include "chartlib/settings/PublicData.h"
#include "DemoGrid.h"
#include "tickdesk/grid/ColumnDescriptor.h"
#include "tickdesk/grid/ColumnDictionary.h"
#include "tickdesk/grid/ColumnProperty.h"
#include "tickdesk/grid/GridCell.h"
#include "tickdesk/grid/ZqGridCtrl.h"

namespace {
constexpr int kRows = 5000;
}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int)
{
    GetPublicData()->LoadDefaults();
    CWnd frame;
    frame.CreateEx(0, nullptr, "报价表", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 10, 760, 540, NULL, NULL);
    RECT client;
    frame.GetClientRect(&client);
    // 总手 as gradient bars, 现手 as 3-D columns; 现价 shows its decimals underlined.
    BuildColumnDictionary();
    // A record without drawing style words reads -1.
    if (ColumnProperty* record = GetColProperty(10051))
        record->styleWord = (record->styleWord == -1 ? 0 : record->styleWord) | kColumnStyleHorizontalDrawing;
    if (ColumnProperty* record = GetColProperty(10052))
        record->styleWord = (record->styleWord == -1 ? 0 : record->styleWord) | 0x4000000;
    DemoGrid* grid = new DemoGrid(kRows);  // deletes itself with its window
    grid->SetSectionCount(2);
    grid->Create(client, &frame, 0);
    grid->FillDemoRows();
    char text[32];
    for (int col : {4, 5}) {
        ColumnDescriptor* column = grid->GetColumnObject(col);
        column->barMin = 0;
        column->barMax = 10;
        grid->SetColumnWidth(col, 80);
        for (int row = 1; row <= kRows; ++row) {
            std::snprintf(text, sizeof(text), "%d.%d", (row * 7 + col) % 10, row % 10);
            grid->SetCellText(row, col, text);
        }
    }
    grid->SetItemState(3, 2, kCellHighlighted);
    grid->ResetScrollBars();
    grid->Invalidate(FALSE);
    MSG msg;
    while (::GetMessageA(&msg, NULL, 0, 0) > 0 && ::IsWindow(frame.m_hWnd)) {
        ::TranslateMessage(&msg);
        ::DispatchMessageA(&msg);
    }
    return 0;
}
