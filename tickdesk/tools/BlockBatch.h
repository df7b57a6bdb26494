// CBlockBatch "批量操作": the rows the active page's report table shows, each with a mark; the
// marked stocks join a block picked in the add-to-block dialog.
#pragma once
#include "shared/skin/VelBaseDialog.h"
#include "shared/skin/VelListCtrlBase.h"

constexpr UINT kBlockBatchDialog = 10081;
constexpr UINT kBlockBatchList = 10192;
constexpr UINT kBlockBatchAdd = 10191;
constexpr UINT kBlockBatchMarkAll = 5;
constexpr UINT kBlockBatchClearAll = 4;

class CBlockBatch : public CVelBaseDialog {
    DECLARE_DYNAMIC(CBlockBatch)
public:
    explicit CBlockBatch(CWnd* pParent);

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;

    // Every row marked (TRUE) or cleared; the add button follows.
    void SetAllChecks(BOOL bCheck);
    // Appends the marked rows' stocks to the block: what AddStocksToBlock answered.
    int AddMarkedToBlock(const CString& block);
    CVelListCtrlBase& List() { return m_list; }

protected:
    afx_msg void OnAdd();
    afx_msg void OnMarkAll() { SetAllChecks(TRUE); }
    afx_msg void OnClearAll() { SetAllChecks(FALSE); }
    afx_msg LRESULT OnListChanged(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnCompileData(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    void FillStockList();
    void UpdateAddButton();

    CVelListCtrlBase m_list;
};
