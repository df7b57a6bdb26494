// CDefRightChartValue: the value pane ("值") of the right-hand view, a finance grid of the
// stock's day figures. Its grid is the program's current value grid while it lives.
#pragma once
#include <cstdint>
#include "tickdesk/pages/DefRightBase.h"

class CGridFinance;

constexpr UINT kValuePaneGridId = 1002;
constexpr int kValuePaneLabelChars = 10;

// The value grid of the live value pane, or null.
CGridFinance* GetCurrentValueGrid();

class CDefRightChartValue : public CDefRightBase {
    DECLARE_DYNAMIC(CDefRightChartValue)
public:
    ~CDefRightChartValue() override;

    void DeleteGrid() override;
    CZqGridTable* CreateGrid() override;
    // The stock, then its scroll bars and the grid's request for it.
    int ShowStock(const StockEntry* stock) override;
    // The grid's report request when the panel asked for is this one's (new[]), else null.
    uint8_t* MakePanelRequest(int panelId, uint8_t sequence, int* length);
};
