// CDlgIndexUserDef: the modal dialog "指数条设置" of the status bar's index tickers: the stocks
// of the four groups, whether groups three and four are shown and the seconds between pages.
#pragma once
#include <cstdint>
#include "platform/classlib/DragListBox.h"
#include "platform/classlib/MsgMap.h"
#include "shared/skin/VelBaseDialog.h"

class IndexBarSettings;
class StockEntry;
struct DragStockInfo;

constexpr UINT kIndexUserDefDialog = 10166;
constexpr UINT kIndexGroupLists[4] = {10158, 16134, 10317, 33404};
constexpr UINT kIndexSecondsEdit = 10036;
constexpr UINT kIndexShowThird = 10377;
constexpr UINT kIndexShowFourth = 33405;
constexpr UINT kIndexAddStock = 10066;
constexpr UINT kIndexDeleteStock = 10065;
constexpr int kIndexGroupRows = 6;

class CDlgIndexUserDef : public CVelBaseDialog {
public:
    explicit CDlgIndexUserDef(CWnd* pParent = NULL);

    int* m_pSeconds = nullptr;
    BOOL m_bShowThird = FALSE;
    BOOL m_bShowFourth = FALSE;

    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnAdd();
    void OnDelete();
    // A stock for the current list: 0 when refused, only selected or without a list; the active
    // page frame's window when added.
    LRESULT AddStock(const DragStockInfo* pInfo);

    CDragListBox& GetGroupList(int group) { return m_lists[group]; }
    CDragListBox* GetCurrentList() const { return m_pCurrent; }
    // The list of the group becomes the current list (as when it gains the focus).
    void SetCurrentGroup(int group) { m_pCurrent = group >= 0 && group < 4 ? &m_lists[group] : nullptr; }

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    afx_msg LRESULT OnCompileDragData(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    void AppendStock(CDragListBox& list, const StockEntry* pStock);
    void StoreList(IndexBarSettings& settings, int group);

    CDragListBox m_lists[4];
    CDragListBox* m_pCurrent = nullptr;
    // Filled from the status bar's records; without that OK keeps the records.
    bool m_bFilled = false;
};

// The status bar's runner: the seconds and the two flags in and out; TRUE on OK.
BOOL RunIndexUserDefDialog(CWnd* pParent, int& seconds, uint8_t& showThird, uint8_t& showFourth);
