// CPropertySheet: a dialog of tabs over pages (CPropertyPage) with OK, Cancel, Apply and Help
// buttons. It is our own tab-and-pages dialog made from a template in memory, run modal with
// DoModal or modeless with Create (then without the button row).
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
    // Shows the page: the shown page must let go first (OnKillActive).
    BOOL SetActivePage(int nPage);
    BOOL SetActivePage(CPropertyPage* pPage);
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

    CString m_strCaption;
    DWORD m_dwSheetStyle;  // the sheet's window style, used for the template

protected:
    afx_msg LRESULT OnCloseSheet(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    LPCDLGTEMPLATEA BuildTemplate(DWORD dwStyle, DWORD dwExStyle);
    void LayOut();
    // Moves every page's values and asks each page to take them; FALSE when one refused.
    BOOL CommitPages(bool bApplyOnly);

    std::vector<CPropertyPage*> m_pages;
    std::vector<WORD> m_template;
    UINT m_nStartPage;
    int m_nActive;
    BOOL m_bModeless;
};
