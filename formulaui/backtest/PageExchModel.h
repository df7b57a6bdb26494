// ④ 市场模型设置: one security at a time or the whole market with its holding limits, the money,
// the fee rate and the test securities, added through the main program's keyboard wizard.
#pragma once
#include <vector>
#include "formula/engine/RangeItem.h"
#include "formulaui/backtest/ExchModelSetting.h"
#include "formulaui/backtest/PageExchBase.h"
#include "platform/classlib/ListCtrl.h"
#include "platform/classlib/PtrArray.h"

class StockEntry;

class CPageExchModel : public CPageExchBase {
public:
    enum : UINT {
        kSingle = 1842,
        kWhole = 1843,
        kHoldLabel = 1888,
        kMaxHold = 1847,
        kHoldUnit = 1889,
        kBuyGroup = 1890,
        kBuyAll = 1166,
        kBuyLimited = 1845,
        kMaxBuy = 1846,
        kBuyUnit = 1892,
        kRandom = 1856,
        kByIndicator = 106,
        kDescending = 1874,
        kAscending = 1794,
        kIndicatorText = 1873,
        kMoneyLabel = 1372,
        kMoney = 1163,
        kFeeRate = 1164,
        kList = 1335,
        kAdd = 1014,
        kRemove = 1016,
        kGroupButton = 1654,
        kGroupNames = 1364,
    };
    // "Compile Data" from the wizard: the test groups replaced, or asked for.
    enum : WPARAM { kSetGroups = 1, kGetGroups = 3 };

    explicit CPageExchModel(CSheetExchMain* sheet);
    ~CPageExchModel() override;

    int LoadFromEngine(const ExchSettingPart* part) override;
    int ValidateAndStore() override;
    BOOL OnInitPage() override;
    BOOL OnKillActive(int direction) override;
    void OnBeforeShow() override;
    BOOL PreTranslateMessage(MSG* pMsg) override;

    // A security picked in the keyboard wizard: 0 added or refused as listed, -1 unknown.
    LRESULT OnStockPicked(LPARAM record);
    void AddStock(StockEntry* entry);
    void RemoveCurrent();
    const std::vector<StockEntry*>& Stocks() const { return m_stocks; }
    const ExchModelSetting& Copy() const { return m_copyPart; }
    CListCtrl& List() { return m_list; }

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void FillRows();
    void ShowModel();
    void UpdateRemoveButton();
    void SelectRow(int row);
    void SetGroups(const CPtrArray* groups);
    void ClearGroups();
    void ShowGroupNames();
    HWND WizardWindow() const;

    ExchModelSetting m_copyPart;
    std::vector<StockEntry*> m_stocks;
    CPtrArray m_groups;  // RangeItem*, owned
    CListCtrl m_list;
    int m_current = -1;
};
