// CDefRightChartValue: the value pane ("值") of the right-hand view, a finance grid of the
// stock's day figures. Its grid is the program's current value grid while it lives.
#pragma once
#include <cstdint>
#include <vector>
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
    // The grid's report request (0x0606) when the panel asked for is this one's (new[]),
    // else null; with both lists the grid's limit-price request (0x0207) is appended to them.
    uint8_t* MakePanelRequest(int panelId, uint8_t sequence, int* length, std::vector<uint8_t*>* packets = nullptr,
                              std::vector<int>* lengths = nullptr);
    // The right-hand view's request notice for 40034 is answered with the panel request;
    // everything else goes to the base.
    LRESULT OnGridMessage(WPARAM sender, LPARAM record) override;
};
