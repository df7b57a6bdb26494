// CBlockIncludeDlg: the modeless list of the blocks that hold one stock, with each block's
// stock count. A double click shows the block's quotes in the active page frame, "刷新" takes
// the active page's stock. The frame keeps one and reuses it; "关闭" only hides it.
#pragma once
#include <windows.h>
#include "platform/classlib/ImageList.h"
#include "platform/classlib/ListCtrl.h"
#include "shared/skin/VelBaseDialog.h"

class StockEntry;

constexpr UINT kBlockIncludeDialog = 10069;
constexpr UINT kBlockIncludeList = 7062;
constexpr UINT kBlockIncludeRefresh = 3;
constexpr UINT kBlockIconBitmap = 30998;

class CBlockIncludeDlg : public CVelBaseDialog {
    DECLARE_DYNAMIC(CBlockIncludeDlg)
public:
    // Creates the window at once and shows it; the stock belongs to the stock table.
    CBlockIncludeDlg(const StockEntry* pStock, CWnd* pParent);
    ~CBlockIncludeDlg() override;

    // 1 when the stock is non-null and now the dialog's, else 0 (nothing changes).
    int SetStock(const StockEntry* pStock);
    const StockEntry* GetStock() const { return m_pStock; }
    // 1 after filling the caption and rows, 0 without a stock.
    int Fill();

    BOOL OnInitDialog() override;
    void OnCancel() override;

    int GetRowCount() const { return m_list.GetItemCount(); }
    CString GetRowText(int row, int column) const { return m_list.GetItemText(row, column); }

protected:
    afx_msg void OnRefresh();
    afx_msg void OnItemActivate(NMHDR* pNotify, LRESULT* pResult);
    DECLARE_MESSAGE_MAP()

private:
    const StockEntry* m_pStock = nullptr;
    CListCtrl m_list;
    CImageList m_images;
};
