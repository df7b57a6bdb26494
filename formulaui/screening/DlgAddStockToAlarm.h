// CDlgAddStockToAlarm: "将股票...加入现有或新建的预警中", the first stock of the main program's
// active view added to an alert (and the alerts started), or a new alert made with it.
#pragma once
#include <vector>
#include "formulaui/screening/AlarmTargets.h"
#include "shared/market/StockKey.h"
#include "shared/skin/VelBaseDialog.h"

class StockEntry;

inline constexpr UINT kAddStockToAlarmTemplate = 7110;

class CDlgAddStockToAlarm : public CVelBaseDialog {
public:
    enum : UINT { kList = 7040, kStartToo = 7085, kAdd = 1, kAddAndStart = 4, kNew = 3, kView = 5, kCancel = 2 };
    static constexpr WPARAM kServiceViewStocks = 32;
    static constexpr WPARAM kServiceStock = 19;
    static constexpr WPARAM kStocksDelivered = 0;

    CDlgAddStockToAlarm(AlarmTargets* targets, CWnd* parent);

    void SetMainWindow(HWND window) { m_mainWindow = window; }
    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;

    // 加入 (start: 加入并启动, or 加入 with the start box).
    void Add(bool start);
    void NewAlert();
    // The row's alert becomes the manager's current one; the buttons follow.
    void ChooseRow(int row);
    const std::vector<StockKey>& GetStocks() const { return m_stocks; }
    const std::vector<int>& GetRowAlerts() const { return m_rows; }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    StockEntry* FirstStock() const;
    CString StockText(const StockEntry* stock) const;
    void EnableButtons(int row);
    LRESULT SendService(WPARAM code, LPARAM value) const;
    LRESULT SendManager(WPARAM code, LPARAM value) const;
    // Ends the modal run, or the window when it runs modeless.
    void Close();

    AlarmTargets* m_targets;
    std::vector<int> m_rows;
    std::vector<StockKey> m_stocks;
    HIMAGELIST m_images = NULL;
    HWND m_mainWindow = NULL;
};
