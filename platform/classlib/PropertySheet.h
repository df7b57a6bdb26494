// CPropertySheet: a dialog of tabs over pages (CPropertyPage) with OK, Cancel, Apply and Help
// buttons. It is our own tab-and-pages dialog made from a template in memory, run modal with
// DoModal or modeless with Create (then without the button row). On a live sheet the page
// operations go through the sheet messages (PSM_SETCURSEL, PSM_SETCURSELID, PSM_ADDPAGE,
// PSM_REMOVEPAGE, PSM_ISDIALOGMESSAGE), so a derived sheet can follow them; a page is asked
// with PSN_KILLACTIVE before it is hidden and may refuse. The tab items stay in page order.
#pragma once
#include <windows.h>
#include <vector>
#include "platform/classlib/Dialog.h"
#include "platform/classlib/String.h"

class CPropertyPage;

#define AFX_IDC_TAB_CONTROL 0x3020
#define ID_APPLY_NOW 0x3021

class CPropertySheet : public CDialog {
    DECLARE_DYNAMIC(CPropertySheet)
public:
    CPropertySheet();
    explicit CPropertySheet(LPCSTR pszCaption, CWnd* pParentWnd = NULL, UINT iSelectPage = 0);
    ~CPropertySheet() override;

    void AddPage(CPropertyPage* pPage);
    int GetPageCount() const { return static_cast<int>(m_pages.size()); }
    CPropertyPage* GetPage(int nPage) const;
    CPropertyPage* GetActivePage() const;
    int GetActiveIndex() const;
    // Shows the page: the shown page must let go first (PSN_KILLACTIVE).
    BOOL SetActivePage(int nPage);
    BOOL SetActivePage(CPropertyPage* pPage);
    void RemovePage(int nPage);
    void RemovePage(CPropertyPage* pPage);
    int GetPageIndex(const CPropertyPage* pPage) const;
    HWND GetTabControl() const;
    void SetTitle(LPCSTR pszText);
    void EnableApply(BOOL bEnable);

    INT_PTR DoModal() override;
    // Modeless: no OK, Cancel, Apply and Help (they are hidden and disabled).
    virtual BOOL Create(CWnd* pParentWnd = NULL, DWORD dwStyle = (DWORD)-1, DWORD dwExStyle = 0);
    BOOL IsModeless() const { return m_bModeless; }

    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    virtual void OnApplyNow();
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
    BOOL PreTranslateMessage(MSG* pMsg) override;

    CString m_strCaption;
    DWORD m_dwSheetStyle;  // the sheet's window style, used for the template
    DWORD m_dwFlags = 0;   // PSH_NOAPPLYNOW: no Apply button

protected:
    afx_msg LRESULT OnCloseSheet(WPARAM wParam, LPARAM lParam);
    // The sheet messages' own handling. Page handles in lParam are only compared with the
    // sheet's pages; the pointers of PSM_ADDPAGE and PSM_ISDIALOGMESSAGE are taken only from
    // a sender of this process.
    afx_msg LRESULT OnSetCurSel(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnSetCurSelId(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnAddPage(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnRemovePage(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnIsDialogMessage(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

    // The message of PSM_ISDIALOGMESSAGE, or null when it did not come from this process.
    const MSG* DialogMessageOf(WPARAM wParam, LPARAM lParam) const;
    // Asks the page with PSN_KILLACTIVE; false when it refuses to be left.
    static bool PageLetsGo(CPropertyPage* pPage);

private:
    LPCDLGTEMPLATEA BuildTemplate(DWORD dwStyle, DWORD dwExStyle);
    void LayOut();
    BOOL ActivatePage(int nPage);
    BOOL InsertLivePage(CPropertyPage* pPage);
    int FindPage(LPARAM hPage) const;
    // Moves every page's values and asks each page to take them; FALSE when one refused.
    BOOL CommitPages(bool bApplyOnly);

    std::vector<CPropertyPage*> m_pages;
    std::vector<WORD> m_template;
    UINT m_nStartPage;
    int m_nActive;
    BOOL m_bModeless;
};
