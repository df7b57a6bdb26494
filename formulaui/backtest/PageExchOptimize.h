// 参数优化: one row per run of an optimised back-test, sorted by a clicked column, a row's details
// in 评测结果, and 重新优化 with new ranges.
#pragma once
#include "formulaui/backtest/PageExchBase.h"
#include "platform/classlib/ListCtrl.h"

class CPageExchOptimize : public CPageExchBase {
public:
    enum : UINT { kList = 7040, kReoptimize = 7092, kSave = 7093 };

    explicit CPageExchOptimize(CSheetExchMain* sheet);

    BOOL OnInitPage() override;
    BOOL OnKillActive(int direction) override;
    void OnBeforeShow() override;

    bool IsListReady() const { return m_listReady; }
    // The list emptied and filled again from the runs (only once the run has ended).
    void FillRows();
    // 详情 and the double click: the selected row's run in 评测结果.
    void ShowSelectedRun();
    void SortByColumn(int column);
    void OnReoptimize();
    CListCtrl& List() { return m_list; }

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;

private:
    static int CALLBACK CompareRows(LPARAM first, LPARAM second, LPARAM context);

    CListCtrl m_list;
    bool m_listReady = false;
    int m_sortColumn = 0;
};
