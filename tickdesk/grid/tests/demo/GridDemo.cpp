// A 5,000-row quote grid in two sections, for a person to look at (run it inside Wine's
// desktop window).
#include <windows.h>
#include <cstdio>
#include <memory>
#include <vector>
#include "chartlib/settings/PublicData.h"
#include "tickdesk/grid/ColumnDescriptor.h"
#include "tickdesk/grid/GridCell.h"
#include "tickdesk/grid/ZqGridCtrl.h"

namespace {
constexpr int kRows = 5000;
const int kColumnIds[] = {10058, 10049, 10050, 10057, 10051, 10052};

class DemoGrid : public CZqGridCtrl {
public:
    DemoGrid() : CZqGridCtrl(kRows + 1, 6, 1, 1)
    {
        for (int id : kColumnIds)
            m_columns.push_back(std::make_unique<ColumnDescriptor>(static_cast<uint16_t>(id)));
    }
    ColumnDescriptor* GetColumnObject(int col) override
    {
        return col >= 0 && col < static_cast<int>(m_columns.size()) ? m_columns[static_cast<size_t>(col)].get() : nullptr;
    }

private:
    std::vector<std::unique_ptr<ColumnDescriptor>> m_columns;
};
}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int)
{
    GetPublicData()->LoadDefaults();
    CWnd frame;
    frame.CreateEx(0, nullptr, "报价表", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 10, 760, 540, NULL, NULL);
    RECT client;
    frame.GetClientRect(&client);
    DemoGrid* grid = new DemoGrid;  // deletes itself with its window
    grid->SetSectionCount(2);
    grid->Create(client, &frame, 0);
    for (int col = 0; col < 6; ++col)
        grid->SetColumnWidth(col, col == 0 ? 60 : 56);
    char text[32];
    for (int row = 1; row <= kRows; ++row) {
        std::snprintf(text, sizeof(text), "%06d", 600000 + row);
        grid->SetCellText(row, 0, text);
        for (int col = 1; col < 6; ++col) {
            const int value = (row * 37 + col * 11) % 2000 - 1000;
            std::snprintf(text, sizeof(text), "%c%d.%02d", value > 0 ? '+' : value < 0 ? '-' : ' ',
                          (value < 0 ? -value : value) / 100, (value < 0 ? -value : value) % 100);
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
