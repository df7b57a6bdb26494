// CHtmlAddressDlg: the small dialog in which the editor asks for the address of a hyperlink or
// a picture when the command came without one. Built in memory (no resource of its own).
#pragma once
#include <vector>
#include "platform/classlib/Dialog.h"
#include "platform/classlib/String.h"

class CHtmlAddressDlg : public CDialog {
public:
    static constexpr int kAddressEdit = 1001;

    CHtmlAddressDlg(LPCSTR lpszCaption, CWnd* pParent);
    INT_PTR DoModal() override;
    CString m_strAddress;

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;

private:
    std::vector<WORD> m_template;
};
