// A 5,000-row quote grid in two sections, for a person to look at (run it inside Wine's
// desktop window), with three rows selected by the mouse and a column being resized.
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
    // The default "加亮背景颜色" is black, as the background is; the demo shows it in blue.
    if (ColorItem* highlight = GetPublicData()->GetColorMember(89))
        highlight->color = RGB(0, 0, 160);
    grid->ResetScrollBars();
    grid->Invalidate(FALSE);
    grid->UpdateWindow();
    // What a person does: a click on row 3, Shift+click on row 5 (three rows selected, the
    // focus row highlighted), then a heading border held and dragged (the resize line).
    auto at = [&](int row, int col, bool border) {
        RECT rect = {};
        grid->GetCellRect(row, col, &rect);
        return MAKELPARAM(border ? rect.right + 1 : (rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
    };
    grid->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, at(3, 2, false));
    grid->SendMessage(WM_LBUTTONUP, 0, at(3, 2, false));
    grid->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON | MK_SHIFT, at(5, 3, false));
    grid->SendMessage(WM_LBUTTONUP, MK_SHIFT, at(5, 3, false));
    grid->UpdateWindow();
    const LPARAM border = at(0, 2, true);
    grid->SendMessage(WM_MOUSEMOVE, 0, border);
    grid->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, border);
    grid->SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(LOWORD(border) + 25, HIWORD(border)));
    MSG msg;
    while (::GetMessageA(&msg, NULL, 0, 0) > 0 && ::IsWindow(frame.m_hWnd)) {
        ::TranslateMessage(&msg);
        ::DispatchMessageA(&msg);
    }
    return 0;
}
