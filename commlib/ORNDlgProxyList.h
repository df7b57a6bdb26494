// ORNDlgProxyList: the user's named proxies ("代理" sections of Communication.ini) and the
// choice of the default one, whose copy the settings record keeps. Every change is written
// at once.
#pragma once
#include "platform/classlib/ImageList.h"
#include "platform/classlib/ListCtrl.h"
#include "shared/market/ProxyEntry.h"
#include "shared/market/SiteCommonInfo.h"
#include "shared/skin/VelBaseDialog.h"

constexpr UINT IDD_PROXY_LIST = 11020;

class CDlgProxySet;

class ORNDlgProxyList : public CVelBaseDialog {
public:
    ORNDlgProxyList(CWnd* pParent, SiteCommonInfo& record, const char* commIni);

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;

    // Writes the entry's row (appended for -1); returns the row.
    int SetRow(const ProxyEntry& entry, const char* section, int row, bool insert);

    CListCtrl m_list;

protected:
    afx_msg void OnSetDefault();
    afx_msg void OnAdd();
    afx_msg void OnModify();
    afx_msg void OnDelete();
    afx_msg void UpdateButtons();
    afx_msg void OnListDoubleClick(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnListChanged(NMHDR* pNMHDR, LRESULT* pResult);
    DECLARE_MESSAGE_MAP()

    // The proxy dialog's modal run and the delete question (tests drive both).
    virtual INT_PTR RunProxyDialog(CDlgProxySet& dialog);
    virtual int ConfirmDelete();

private:
    void MarkRow(int row);
    bool ReadRowEntry(int row, ProxyEntry& entry);
    void FillEntry(const CDlgProxySet& dialog, ProxyEntry& entry) const;

    SiteCommonInfo& m_record;
    CString m_commIni;
    CImageList m_markers;
};
