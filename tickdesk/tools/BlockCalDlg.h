// CBlockCalDlg "板块组合计算": combines two blocks chosen with the add-to-block dialog by union,
// difference or intersection, lists the result, removes stocks from it and adds it to a block.
#pragma once
#include <windows.h>
#include <cstdint>
#include <vector>
#include "platform/classlib/ImageList.h"
#include "platform/classlib/ListCtrl.h"
#include "platform/classlib/String.h"
#include "shared/skin/VelBaseDialog.h"

class StockEntry;

constexpr UINT kBlockCalDialog = 30843;
constexpr UINT kBlockCalStatus = 10202;
constexpr UINT kBlockCalResult = 10193;
constexpr UINT kBlockCalChoose1 = 10194;
constexpr UINT kBlockCalChoose2 = 10195;
constexpr UINT kBlockCalOperation = 10196;
constexpr UINT kBlockCalName1 = 10200;
constexpr UINT kBlockCalName2 = 10201;
constexpr UINT kBlockCalCompute = 10197;
constexpr UINT kBlockCalDeleteStocks = 10199;
constexpr UINT kBlockCalSave = 10198;

class CBlockCalDlg : public CVelBaseDialog {
    DECLARE_DYNAMIC(CBlockCalDlg)
public:
    enum PendingChoice { kChooseGroup1 = 1, kChooseGroup2 = 2, kSaveResult = 3 };

    explicit CBlockCalDlg(CWnd* pParent);

    BOOL OnInitDialog() override;

    // The add-to-block dialog's answer for the pending choice: a group's name, or the block
    // that takes the result (answer 1).
    LRESULT TakeBlockName(int choice, const CString& name);
    void Compute();
    void DeleteStocks();
    void SaveResult();
    std::vector<const StockEntry*> ResultStocks() const;

protected:
    afx_msg void OnChooseGroup1();
    afx_msg void OnChooseGroup2();
    afx_msg void OnOperationChanged();
    afx_msg LRESULT OnCompileData(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    // Runs the add-to-block dialog in the mode for the choice; true after IDOK.
    bool RunBlockDialog(int choice, uint32_t mode);
    void EnableControl(UINT id, BOOL enable) { ::EnableWindow(::GetDlgItem(m_hWnd, id), enable); }
    void SetStatus(LPCSTR text) { ::SetDlgItemTextA(m_hWnd, kBlockCalStatus, text); }
    void EnableComputeWhenChosen();
    void ShowResult(const std::vector<const StockEntry*>& stocks);

    int m_nOperation = 0;
    int m_nPending = 0;
    bool m_bChosen1 = false;
    bool m_bChosen2 = false;
    CListCtrl m_list;
    CImageList m_images;
};
