// CDlgStockList: the test securities of a back-test ("测试股票"). A fixed security, when given,
// stays in row 0 and cannot be removed; 加入 asks the main program's keyboard wizard for a
// security, which comes back as "Compile Drag Data".
#pragma once
#include <vector>
#include "shared/skin/VelBaseDialog.h"
#include "shared/skin/VelListCtrlBase.h"

class StockEntry;
struct StockKey;

inline constexpr UINT kStockListTemplate = 7125;

class CDlgStockList : public CVelBaseDialog {
public:
    enum : UINT { kList = 7040, kOk = 1, kAdd = 2, kRemove = 3, kCancel = 6 };
    // The list's kind in the skinned list.
    static constexpr BYTE kListKind = 2;
    // Services of the main window.
    static constexpr WPARAM kServiceStockOfKey = 19;
    static constexpr WPARAM kServiceKeyboardWizard = 23;

    explicit CDlgStockList(CWnd* owner);

    // The dialog's list becomes a copy of the given one (the records stay the caller's).
    void SetStocks(StockEntry* fixedStock, const std::vector<StockEntry*>& stocks);
    // The dialog's list, without the fixed security, replaces the given one.
    void GetStocks(std::vector<StockEntry*>& target) const { target = m_stocks; }

    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    // A security chosen in the main program: 0 when it was added or refused as listed already,
    // -1 when there was none or the main program does not know it.
    LRESULT OnStockChosen(WPARAM wParam, LPARAM lParam);

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void FillList();
    void AppendRow(const StockEntry* entry);
    void AskForStock();
    void RemoveSelected();
    bool IsListed(const StockKey& key) const;

    std::vector<StockEntry*> m_stocks;
    StockEntry* m_fixedStock = nullptr;
    CVelListCtrlBase m_list;
};
