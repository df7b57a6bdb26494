// CDlgStockList: the test securities of a back-test ("测试股票"): the list it was given, with
// rows to remove; OK hands the list back.
#pragma once
#include <vector>
#include "shared/skin/VelBaseDialog.h"

struct StockEntry;

inline constexpr UINT kStockListTemplate = 7125;

class CDlgStockList : public CVelBaseDialog {
public:
    enum : UINT { kList = 1000, kRemove = 1001, kClear = 1002 };

    explicit CDlgStockList(CWnd* owner);

    // The list is copied: the caller's stays as it is until CopyTo.
    void Prepare(StockEntry* defaultStock, const std::vector<StockEntry*>& stocks);
    // After IDOK: the dialog's list replaces the target's contents.
    void CopyTo(std::vector<StockEntry*>& target) const { target = m_stocks; }
    const std::vector<StockEntry*>& Stocks() const { return m_stocks; }

    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

private:
    void FillList();
    void RemoveSelected();

    StockEntry* m_defaultStock = nullptr;
    std::vector<StockEntry*> m_stocks;
};
