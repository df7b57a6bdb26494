// CDataBuildData: the page "生成数据" of the data management sheet. The user ticks market
// categories and added securities, a data type, a period and an output file; the page puts
// the choice into the shared selection range and hands a build request to the active page
// frame, which writes the file. The page itself writes nothing.
#pragma once
#include <vector>
#include "platform/classlib/MsgMap.h"
#include "shared/market/StockKey.h"
#include "shared/skin/VelListCtrlBase.h"
#include "tickdesk/pages/ZqPropertyPageBase.h"

constexpr UINT kDataBuildPage = 107;
constexpr UINT kDataBuildList = 1002;
constexpr UINT kDataBuildAddStock = 10101;
constexpr UINT kDataBuildReset = 10301;
constexpr UINT kDataBuildDaily = 1319;
constexpr UINT kDataBuildFiveMinute = 1320;
constexpr UINT kDataBuildFile = 1006;
constexpr UINT kDataBuildBrowse = 1010;
constexpr UINT kDataBuildByDates = 1021;
constexpr UINT kDataBuildByDays = 1022;
constexpr UINT kDataBuildFirstDate = 10108;
constexpr UINT kDataBuildLastDate = 10109;
constexpr UINT kDataBuildDays = 1019;
constexpr UINT kDataBuildDaysHint = 1218;
constexpr UINT kDataBuildRun = 1007;

class CDataBuildData : public CZqPropertyPageBase {
    DECLARE_DYNCREATE(CDataBuildData)
public:
    CDataBuildData();

    BOOL OnInitDialog() override;
    BOOL PreTranslateMessage(MSG* pMsg) override;

    // Rows: one per category of the market table, then the securities added.
    void FillCategoryList();
    int RowCount() const;
    void SetRowTicked(int nRow, bool bTicked);
    bool IsRowTicked(int nRow) const;

protected:
    afx_msg void OnAddStock();
    afx_msg void OnReset();
    afx_msg void OnBrowse();
    afx_msg void OnPeriodMode();
    afx_msg void OnBuild();
    afx_msg LRESULT OnCompileDragData(WPARAM wParam, LPARAM lParam);
    afx_msg void OnListItemChanged(NMHDR* pNMHDR, LRESULT* pResult);
    DECLARE_MESSAGE_MAP()

private:
    HWND Control(UINT nId) const { return ::GetDlgItem(m_hWnd, nId); }
    void AddRow(const CString& text, LPARAM data, bool bTicked);
    bool ByDays() const;
    bool BrowseOutput();
    // The ticked rows into the shared selection range; added securities by their full key.
    void CollectRange();
    int Box(LPCSTR text, UINT type);

    CVelListCtrlBase m_list;
    int m_nCategoryRows = 0;
    std::vector<StockKey> m_added;  // the added rows' securities, in row order
};
