// CHQAlarmSetPageStock: "指定品种", the watched stocks with their break prices and the pop-up
// option. It edits copies and hands them to the engine only on OK.
#pragma once
#include <memory>
#include <vector>
#include "shared/skin/VelPropertyPage.h"
#include "tickdesk/tools/HQAlarmManager.h"

class StockEntry;

constexpr UINT kAlarmStockPage = 10073;
constexpr UINT kAlarmStockRows = 10158;
constexpr UINT kAlarmStockPopUp = 10177;
constexpr UINT kAlarmStockAdd = 4;
constexpr UINT kAlarmStockDelete = 5;
constexpr UINT kAlarmStockEdit = 6;
constexpr UINT kAlarmStockClear = 7;

// Runs the break-price dialog over a record: IDOK when it changed (tests answer it).
using AlarmParamRunner = INT_PTR (*)(CWnd* pParent, HQAlarmStock* pStock);
AlarmParamRunner SetAlarmParamRunner(AlarmParamRunner runner);

class CHQAlarmSetPageStock : public CVelPropertyPage {
public:
    CHQAlarmSetPageStock();
    BOOL OnInitDialog() override;
    BOOL OnSetActive() override;
    // Hands the page's stocks to the engine, only when the page was shown: a stock that stays
    // watched keeps the engine's extremes and last volume and takes the page's break prices.
    void OnOK() override;
    bool WasShown() const { return m_bShown; }
    BOOL PreTranslateMessage(MSG* pMsg) override;

    void CopyFromEngine(CHQAlarmManager* pEngine);
    // Appends a record 5 percent around the previous close; FALSE (with a message) when the
    // stock is already listed.
    BOOL AddStock(const StockEntry* pEntry);
    const std::vector<std::unique_ptr<HQAlarmStock>>& Records() const { return m_records; }
    bool GetPopUp() const { return m_bPopUp; }

protected:
    LRESULT OnCompileDragData(WPARAM wParam, LPARAM lParam);
    void OnAdd();
    void OnDelete();
    void OnEdit();
    void OnClearAll();
    void OnPopUp();
    void OnRowDoubleClick(NMHDR* pNotify, LRESULT* pResult);
    DECLARE_MESSAGE_MAP()

private:
    void FillList();
    void FillRows();
    void LayOut();
    void UpdateButtons();
    int SelectedRecord() const;

    CHQAlarmManager* m_pEngine = nullptr;
    std::vector<std::unique_ptr<HQAlarmStock>> m_records;
    bool m_bPopUp = true;
    bool m_bShown = false;
    HIMAGELIST m_images = NULL;
};
