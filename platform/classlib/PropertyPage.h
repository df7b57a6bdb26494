// CPropertyPage: one page of a CPropertySheet, a child dialog made from its template inside
// the sheet. The sheet asks it before leaving it (OnKillActive validates its controls) and
// tells it on OK, Cancel and Apply.
#pragma once
#include <windows.h>
#include <commctrl.h>
#include <vector>
#include "platform/classlib/Dialog.h"
#include "platform/classlib/String.h"

class CPropertySheet;

class CPropertyPage : public CDialog {
    DECLARE_DYNAMIC(CPropertyPage)
    friend class CPropertySheet;
public:
    CPropertyPage();
    // nSize: the size of the page record kept in m_psp (the record this system knows).
    explicit CPropertyPage(UINT nIDTemplate, UINT nIDCaption = 0, UINT nSize = sizeof(PROPSHEETPAGEA));

    // Called when the page becomes the shown one; FALSE keeps it hidden.
    virtual BOOL OnSetActive();
    // Called before another page is shown or the sheet closes with OK: moves and checks the
    // controls' values; FALSE keeps the page.
    virtual BOOL OnKillActive();
    void OnOK() override;
    void OnCancel() override;
    virtual BOOL OnApply();
    // PSN_KILLACTIVE from the sheet: the result is TRUE when OnKillActive refuses.
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
    // Keys of a page on a live sheet are the sheet's (its PSM_ISDIALOGMESSAGE).
    BOOL PreTranslateMessage(MSG* pMsg) override;
    // Enables the sheet's Apply button while changes wait.
    void SetModified(BOOL bChanged = TRUE);
    BOOL IsModified() const { return m_bModified; }

    // The tab's text: the caption string, else the template's caption.
    CString GetCaption() const;
    CPropertySheet* GetSheet() const { return m_pSheet; }

    PROPSHEETPAGEA m_psp;
    CString m_strCaption;

private:
    // Makes the page as a child of the sheet from a copy of its template with a child's style.
    BOOL CreatePage(CWnd* pSheet);

    CPropertySheet* m_pSheet;
    BOOL m_bModified;
};
